/*
 * Applies the rules of one lottery round to a SaveRecord. It counts the negated marks on the cards
 * and prices them, grows the four parallel history arrays for the round, and settles the prize
 * into Money and Winnings. It also refunds cards and trims rounds that a failed draw left behind.
 * RecordRound has to run before SettleRound or AddToRoundPrize for the same drawCount, because
 * both index that round's slot through At.
 */
#include "rules/RoundRules.h"

#include "platform/Errors.h"

#include <algorithm>
#include <limits>

using namespace platform;

namespace lottery {

RoundHits CountHits(const int16_t (&cards)[5][CardCount]) {
    RoundHits hits;
    for (int i = 0; i < CardCount; ++i) {
        uint8_t k = 0;
        for (int j = 0; j < 5; ++j)
            k += cards[j][i] < 0 ? 1 : 0;
        hits.perCard[static_cast<size_t>(i)] = k;
        hits.best = std::max(hits.best, k);
        // For example, slots -3, -7, 12, -20 and 5 give k = 3, which is one third prize.
        if (k == 3)
            ++hits.third;
        else if (k == 4)
            ++hits.second;
        else if (k == 5)
            ++hits.first;
    }
    return hits;
}

int32_t PrizeAmount(const RoundHits& hits) {
    // Every Mul32 and Add32 raises on overflow. For example, one five-hit card and two three-hit
    // cards give 30000 + 2 × 400 = 30800.
    return Add32(Add32(Mul32(ThirdPrize, hits.third), Mul32(SecondPrize, hits.second)),
                 Mul32(FirstPrize, hits.first));
}

void RecordRound(SaveRecord& save, int16_t drawCount, uint8_t best, const std::array<uint8_t, 5>& numbers,
                 const QString& date) {
    // A negative drawCount sizes the arrays to zero, and its round index then makes At raise.
    const auto rounds = static_cast<size_t>(std::max<int16_t>(drawCount, 0));
    // Room for all four first, so that they grow together or not at all.
    save.BestHits.reserve(rounds);
    save.Winnings.reserve(rounds);
    save.Numbers.reserve(rounds);
    save.Dates.reserve(rounds);
    save.BestHits.resize(rounds);
    save.Winnings.resize(rounds);
    save.Numbers.resize(rounds);
    save.Dates.resize(rounds);
    const long long round = static_cast<long long>(drawCount) - 1;
    At(save.BestHits, round) = best;
    At(save.Numbers, round).n = numbers;
    At(save.Dates, round) = date;
}

bool SettleRound(SaveRecord& save, int16_t drawCount, int32_t prize, EndingState startedBy) {
    // Add32 raises before anything is stored, so an overflow leaves both Money and Winnings
    // unchanged.
    save.Money = Add32(save.Money, prize);
    At(save.Winnings, static_cast<long long>(drawCount) - 1) = prize;
    if (save.Money >= EndingMoney && save.EndingState == EndingState::NotPlayed) {
        save.EndingState = startedBy;
        return true;
    }
    return false;
}

void EndingOver(SaveRecord& save) { save.EndingState = EndingState::Played; }

int BoughtCards(const int16_t (&cards)[5][CardCount]) {
    int bought = 0;
    for (int i = 0; i < CardCount; ++i)
        bought += cards[0][i] != 0 ? 1 : 0;
    return bought;
}

void RefundCards(SaveRecord& save, int boughtCards) {
    // The sum is taken in 64 bits so that the range check itself cannot overflow. For example,
    // five cards add 1000.
    const long long money = static_cast<long long>(save.Money) + static_cast<long long>(CardPrice) * boughtCards;
    if (money <= std::numeric_limits<int32_t>::max())
        save.Money = static_cast<int32_t>(money);
}

void RefundBoughtCards(SaveRecord& save, const int16_t (&cards)[5][CardCount]) {
    RefundCards(save, BoughtCards(cards));
}

void AddToRoundPrize(SaveRecord& save, int16_t drawCount, int32_t amount) {
    int32_t& winnings = At(save.Winnings, static_cast<long long>(drawCount) - 1);
    // Both sums are taken before either one is stored, so an overflow in either leaves both
    // unchanged.
    const int32_t money = Add32(save.Money, amount);
    winnings = Add32(winnings, amount);
    save.Money = money;
}

size_t RecordedRounds(const SaveRecord& save) {
    return std::min({save.BestHits.size(), save.Winnings.size(), save.Numbers.size(), save.Dates.size()});
}

void GiveBackUnrecordedRounds(SaveRecord& save, int16_t& drawCount) {
    const size_t recorded = RecordedRounds(save);
    // This only ever shrinks the history. A drawCount of zero or below, or one at or below the
    // recorded count, is left as it is.
    if (drawCount > 0 && static_cast<size_t>(drawCount) > recorded) {
        drawCount = static_cast<int16_t>(recorded);
        save.BestHits.resize(recorded);
        save.Winnings.resize(recorded);
        save.Numbers.resize(recorded);
        save.Dates.resize(recorded);
    }
}

}  // namespace lottery
