/*
 * Builds save records for tests. A round is pushed onto the record's four parallel history arrays
 * together, so the arrays keep equal lengths. EditedSave encodes a record whose money check
 * disagrees with its Money field.
 */
#include "support/Records.h"

#include "rules/SaveFile.h"

namespace testing_support {

void AppendRound(SaveRecord& record, const DrawNumbers& numbers, uint8_t best, int32_t winnings,
                 const QString& date) {
    record.Numbers.push_back(numbers);
    record.BestHits.push_back(best);
    record.Winnings.push_back(winnings);
    record.Dates.push_back(date);
}

DrawNumbers BuiltRoundNumbers(int k) {
    DrawNumbers d;
    for (int i = 0; i < 5; ++i)
        d.n[static_cast<size_t>(i)] = static_cast<uint8_t>((k + 3 * i) % 16 + 1);
    return d;
}

void AppendRounds(SaveRecord& record, int rounds, const std::function<int32_t(int k)>& winnings,
                  const std::function<QString(int k)>& date) {
    for (int k = 0; k < rounds; ++k)
        AppendRound(record, BuiltRoundNumbers(k), static_cast<uint8_t>(k % 6), winnings(k), date(k));
}

// Only savedMoney reaches the check text, so the two arguments differ exactly when the file should
// look edited.
QByteArray EditedSave(int32_t savedMoney, int32_t editedMoney) {
    SaveRecord record;
    record.Money = editedMoney;
    record.BarSpeed = 12;
    record.BonusWait = 20;
    record.SoundOn = 1;
    record.MoneyCheck = moneycheck::Encode(savedMoney, moneycheck::GameTable());
    return savefile::Encode(0, record);
}

}  // namespace testing_support
