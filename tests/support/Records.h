#pragma once
// Game histories built alike for the tests and the benchmarks: one round
// appended at a time, or a long game whose rounds differ from their neighbours.

#include "common/CommonModule.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace testing_support {

// Appends one round to the four history arrays of a record, as the prize
// evaluation does. DrawCount is the caller's.
void AppendRound(SaveRecord& record, const DrawNumbers& numbers, uint8_t best, int32_t winnings,
                 const QString& date);

// The numbers drawn in round k of a built game: (k + 3i) mod 16 + 1 for
// i = 0..4, five different numbers that change from each round to the next.
DrawNumbers BuiltRoundNumbers(int k);

// Appends `rounds` rounds: round k draws BuiltRoundNumbers(k), its best card
// hit k mod 6 numbers, and it won and was dated what the caller gives for k.
void AppendRounds(SaveRecord& record, int rounds, const std::function<int32_t(int k)>& winnings,
                  const std::function<QString(int k)>& date);

// The file of a new game whose money was changed by hand after its close: its
// check text stands for savedMoney, its Money says editedMoney.
QByteArray EditedSave(int32_t savedMoney, int32_t editedMoney);

}  // namespace testing_support
