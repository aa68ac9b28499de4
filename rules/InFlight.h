#pragma once
// What the game has in flight when it ends from outside (a shutdown, a logout,
// the display gone), as a small picture the windows fill in from their state,
// and what the end hands back or pays for it before the game is saved.

#include "common/CommonModule.h"
#include "rules/RoundRules.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace lottery {

// The race window is open.
struct RaceInFlight {
    int32_t pool = 0;                        // the pool as it stands (PrizeMoney)
    std::array<int32_t, 5> bets{};           // the stakes on the runners
    // The race's result is out and not yet in the pool: its stakes are spent,
    // and this is what a bet on the winner pays (0 when none was placed).
    std::optional<int32_t> payoutDue;
};

struct InFlight {
    bool endingOpen = false;                 // the ending screen is open
    std::optional<RaceInFlight> race;        // the race window is open
    std::optional<int32_t> prizeDue;         // a prize announced, neither paid nor staked yet
    bool drawRunning = false;                // a draw has begun (its panel, bars or result box)
    int boughtCards = 0;                     // cards bought for the draw that is running or next
};

// Hands back or pays what is in flight, in this order, each step on its own: a
// step that does not fit in a 32-bit amount changes nothing, keeps none of the
// others from running, and is told in the result (one line a step, for a log).
// - An open ending counts as closed.
// - The race: stakes still standing go back to the pool, and the pool is paid as
//   leaving pays it. With its result out, the stakes are spent; the pool is
//   paid first, then the payout on the winner where it fits.
// - A prize announced is paid as the round's prize.
// - Otherwise cards bought for a draw that did not take place, or was not yet
//   recorded, go back with their price, and the round with them.
// An ending that the end itself would make due stays unplayed: there is no time
// to show it, and it comes at the next prize.
QStringList HandBack(SaveRecord& save, int16_t& drawCount, const InFlight& inFlight);

}  // namespace lottery
