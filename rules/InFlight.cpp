/*
 * Settles whatever a game ended from outside still holds, in a fixed order: it closes an open
 * ending, then pays the race pool, then the race payout, then either the announced prize or a
 * refund of cards. payOrTell runs each payment on its own through ErrorOfSteps. A step that raises
 * an error becomes one line of the returned list, and the steps after it still run.
 */
#include "rules/InFlight.h"

#include "platform/Errors.h"

using namespace platform;

namespace lottery {

namespace {
// Runs one step; an error that stops it is told as what was not paid.
template <typename Step>
void payOrTell(QStringList& unpaid, const QString& what, long long amount, Step&& step) {
    // The 64-bit amount is narrowed inside the step through Checked, so an amount that does not
    // fit in 32 bits becomes a recorded error. For example, a pool of 2,000,000,000 plus stakes of
    // 200,000,000 gives 2.2e9.
    const std::optional<int32_t> error = ErrorOfSteps([&] { step(Checked<int32_t>(amount)); });
    if (error)
        unpaid.append(QStringLiteral("%1 of %2 yen was not paid (error %3: %4)")
                          .arg(what)
                          .arg(amount)
                          .arg(*error)
                          .arg(ErrorDescription(*error)));
}
}  // namespace

QStringList HandBack(SaveRecord& save, int16_t& drawCount, const InFlight& inFlight) {
    QStringList unpaid;
    if (inFlight.endingOpen)
        EndingOver(save);
    if (inFlight.race) {
        const RaceInFlight& race = *inFlight.race;
        // The pool is summed in 64 bits, so adding five stakes cannot overflow before the check.
        // With a payout due the stakes are already spent and are left out.
        long long pool = race.pool;
        if (!race.payoutDue) {
            for (int32_t bet : race.bets)
                pool += bet;
        }
        payOrTell(unpaid, QStringLiteral("the race's pool"), pool, [&](int32_t amount) {
            SettleRound(save, drawCount, amount, EndingState::NotPlayed);
        });
        if (race.payoutDue && *race.payoutDue != 0) {
            payOrTell(unpaid, QStringLiteral("the race's payout"), *race.payoutDue,
                      [&](int32_t amount) { AddToRoundPrize(save, drawCount, amount); });
        }
    }
    if (inFlight.prizeDue) {
        payOrTell(unpaid, QStringLiteral("the round's prize"), *inFlight.prizeDue, [&](int32_t amount) {
            SettleRound(save, drawCount, amount, EndingState::NotPlayed);
        });
    } else if (!inFlight.drawRunning || RecordedRounds(save) < static_cast<size_t>(drawCount)) {
        RefundCards(save, inFlight.boughtCards);
        GiveBackUnrecordedRounds(save, drawCount);
    }
    return unpaid;
}

}  // namespace lottery
