#pragma once
// The rules of one lottery round that need no window: the hits on the cards and
// their prize classes, the prize money, the round's place in the history, and the
// settling of its prize with the one-million mark that starts the ending, and
// what a draw that could not be played gives back.

#include "common/CommonModule.h"

#include <QString>
#include <array>
#include <cstdint>

namespace lottery {

constexpr int CardCount = 5;

// What one card costs.
constexpr int32_t CardPrice = 200;

// What one card with five, four or three hits wins.
constexpr int32_t FirstPrize = 30000;
constexpr int32_t SecondPrize = 2500;
constexpr int32_t ThirdPrize = 400;

// The money that starts the ending, the first time it is reached.
constexpr int32_t EndingMoney = 1000000;

// The hits of one draw on the five cards.
struct RoundHits {
    std::array<uint8_t, CardCount> perCard{};  // hits on card i
    uint8_t best = 0;                           // most hits on one card
    uint8_t first = 0;                          // cards with five hits
    uint8_t second = 0;                         // ... four hits
    uint8_t third = 0;                          // ... three hits

    bool anyPrize() const { return first != 0 || second != 0 || third != 0; }
    // A four- or five-hit card makes the whole prize the stake of a bonus race.
    bool startsRace() const { return first != 0 || second != 0; }
};

// Counts the hits that the draw has marked on the cards (the numbers it stored
// negated). cards[slot][card], as Cards holds them; an unbought card holds zeros.
RoundHits CountHits(const int16_t (&cards)[5][CardCount]);

// 400 a three-hit card, 2,500 a four-hit card, 30,000 a five-hit card, in 32-bit
// arithmetic (raises an overflow beyond it).
int32_t PrizeAmount(const RoundHits& hits);

// Records the round numbered drawCount (the history's index drawCount - 1): grows
// BestHits, Winnings, Numbers and Dates together to drawCount elements, keeping
// what they hold, and writes the round's best hits, numbers and date. Its
// Winnings stay 0 until the prize is settled. Raises error 9 when drawCount is
// below 1.
void RecordRound(SaveRecord& save, int16_t drawCount, uint8_t best, const std::array<uint8_t, 5>& numbers,
                 const QString& date);

// Settles the prize of the round numbered drawCount: Money grows by the prize
// (an overflow raises error 6 and changes nothing), then the round's Winnings
// become the prize (error 9 when the history does not hold the round). When the
// money has reached EndingMoney and the ending has never started, EndingState
// becomes startedBy and the result is true: the ending is due.
bool SettleRound(SaveRecord& save, int16_t drawCount, int32_t prize, EndingState startedBy);

// The ending has been played (or closed early): it never starts again.
void EndingOver(SaveRecord& save);

// The cards bought: those whose slots are set, hits included.
int BoughtCards(const int16_t (&cards)[5][CardCount]);

// A draw that could not be played gives the cards bought for it back with their
// price: CardPrice for every bought card goes back to Money. Should that lie
// beyond a 32-bit amount, Money stays as it is.
void RefundCards(SaveRecord& save, int boughtCards);
void RefundBoughtCards(SaveRecord& save, const int16_t (&cards)[5][CardCount]);

// More prize for the round numbered drawCount, settled already: Money and the
// round's Winnings both grow by amount, or neither does (error 6 when either
// would lie beyond a 32-bit amount, error 9 when the history does not hold the
// round).
void AddToRoundPrize(SaveRecord& save, int16_t drawCount, int32_t amount);

// The rounds that the history holds: those that all four arrays hold.
size_t RecordedRounds(const SaveRecord& save);

// A round that was numbered but never recorded (a draw that failed before its
// evaluation) is given back: drawCount and the four arrays go back to the rounds
// that are recorded.
void GiveBackUnrecordedRounds(SaveRecord& save, int16_t& drawCount);

}  // namespace lottery
