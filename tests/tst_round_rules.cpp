// A lottery round's rules without a window: hits and prize classes, the prize
// money, the round's entry in the history, settling its prize with the
// one-million mark, giving back a round that was never recorded and the price
// of the cards of a draw that could not be played.
#include "common/CommonModule.h"
#include "rules/InFlight.h"
#include "rules/RoundRules.h"
#include "platform/Errors.h"

#include "support/ErrorOf.h"

#include <QtTest>

using Counts5 = std::array<int, 5>;
// Declaring std::array<int, 5> and lottery::InFlight as metatypes lets QTest::addColumn and QFETCH
// carry them as data columns.
Q_DECLARE_METATYPE(Counts5)
Q_DECLARE_METATYPE(lottery::InFlight)

namespace {

using testsupport::errorOf;

// Cards as the draw leaves them: card i holds five numbers, `marked[i]` of them
// hit (negated), spread over the slots from `firstSlot` on, wrapping round;
// -1 leaves the card unbought.
struct CardsFixture {
    // Indexed [slot][card], so card i is the column cards[0..4][i]; a card left at -1 keeps a
    // column of zeros.
    int16_t cards[5][5]{};
    CardsFixture(const Counts5& marked, int firstSlot) {
        for (int i = 0; i < 5; ++i) {
            if (marked[size_t(i)] < 0)
                continue;
            for (int j = 0; j < 5; ++j) {
                // Numbers run 1 to 16 and are never 0, so a hit always shows as a negative value.
                // The five slots of one card differ by less than 16, so a card never holds a
                // number twice. For example, card 1, slot 2 gives 1 + (2 + 3) % 16 = 6.
                const auto number = static_cast<int16_t>(1 + (j + 3 * i) % 16);
                // The slot's distance from firstSlot, counted forward with wrap-round. The + 5
                // keeps the left side from going negative for any firstSlot from 0 to 4. With
                // firstSlot 3 and 3 marked, slots 3, 4 and 0 are hits and slots 1 and 2 are not.
                const bool hit = (j - firstSlot + 5) % 5 < marked[size_t(i)];
                cards[j][i] = hit ? int16_t(-number) : number;
            }
        }
    }
};

// A history of `rounds` rounds, each array its own length when given.
SaveRecord historyOf(size_t bestHits, size_t winnings, size_t numbers, size_t dates) {
    // Each entry depends on its index (BestHits k % 6, Winnings 400·k, Numbers starting with k +
    // 1, Dates on day k + 1), so an entry moved to another round would no longer compare equal.
    SaveRecord r;
    for (size_t k = 0; k < bestHits; ++k)
        r.BestHits.push_back(uint8_t(k % 6));
    for (size_t k = 0; k < winnings; ++k)
        r.Winnings.push_back(int32_t(400 * k));
    for (size_t k = 0; k < numbers; ++k)
        r.Numbers.push_back(DrawNumbers{{uint8_t(k + 1), 2, 3, 4, 5}});
    for (size_t k = 0; k < dates; ++k)
        r.Dates.push_back(QStringLiteral("2026/12/%1 8:00:00").arg(k + 1));
    return r;
}

}  // namespace

// Each slot with a _data partner runs once per row added there, with that row's values fetched by
// column name.
class TestRoundRules : public QObject {
    Q_OBJECT
private slots:
    void countHits_data();
    void countHits();
    void prizeAmount_data();
    void prizeAmount();
    void recordRoundGrowsTheHistoryTogether_data();
    void recordRoundGrowsTheHistoryTogether();
    void recordRoundWithoutARoundNumberIsAnError();
    void settleRound_data();
    void settleRound();
    void settlingARoundOutsideTheHistoryIsAnError();
    void endingStartsOnlyOnce();
    void giveBackUnrecordedRounds_data();
    void giveBackUnrecordedRounds();
    void refundBoughtCards_data();
    void refundBoughtCards();
    void whatAnEndHandsBack_data();
    void whatAnEndHandsBack();
};

// ---- Hits and prizes --------------------------------------------------------------------------

void TestRoundRules::countHits_data() {
    QTest::addColumn<Counts5>("marked");   // per card; -1 unbought
    QTest::addColumn<int>("firstSlot");
    QTest::addColumn<int>("best");
    QTest::addColumn<Counts5>("classes");  // five-, four-, three-hit cards
    // Only the first three entries of classes are used, for five-, four- and three-hit cards; the
    // last two stay 0 to match the padding in countHits.
    QTest::newRow("no card bought") << Counts5{-1, -1, -1, -1, -1} << 0 << 0 << Counts5{0, 0, 0};
    QTest::newRow("bought, no hit") << Counts5{0, 0, -1, 0, -1} << 0 << 0 << Counts5{0, 0, 0};
    QTest::newRow("two hits at best win nothing") << Counts5{0, 2, -1, 1, 2} << 1 << 2 << Counts5{0, 0, 0};
    QTest::newRow("three hits in the last slots") << Counts5{3, -1, -1, -1, -1} << 2 << 3 << Counts5{0, 0, 1};
    // Card 0 hits slots 3, 4, 0 and 1, a four-hit card; cards 1 and 4 hit slots 3, 4 and 0, two
    // three-hit cards; the best is 4.
    QTest::newRow("hits wrapping round the slots") << Counts5{4, 3, -1, -1, 3} << 3 << 4 << Counts5{0, 1, 2};
    QTest::newRow("a four and a five") << Counts5{4, -1, 5, 2, -1} << 0 << 5 << Counts5{1, 1, 0};
    QTest::newRow("five fives") << Counts5{5, 5, 5, 5, 5} << 0 << 5 << Counts5{5, 0, 0};
    QTest::newRow("the best on the last card") << Counts5{1, 0, 2, 1, 4} << 4 << 4 << Counts5{0, 1, 0};
}

// An unbought card is expected to count 0 hits, not -1. anyPrize should hold for any prize class,
// while startsRace should hold only for four- or five-hit cards.
void TestRoundRules::countHits() {
    QFETCH(Counts5, marked);
    QFETCH(int, firstSlot);
    QFETCH(int, best);
    QFETCH(Counts5, classes);
    const CardsFixture fx(marked, firstSlot);
    const lottery::RoundHits hits = lottery::CountHits(fx.cards);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(int(hits.perCard[size_t(i)]), std::max(marked[size_t(i)], 0));
    QCOMPARE(int(hits.best), best);
    QCOMPARE((Counts5{hits.first, hits.second, hits.third, 0, 0}), classes);
    QCOMPARE(hits.anyPrize(), classes[0] + classes[1] + classes[2] > 0);
    QCOMPARE(hits.startsRace(), classes[0] + classes[1] > 0);
}

void TestRoundRules::prizeAmount_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("third");
    QTest::addColumn<int>("amount");
    // The rows fix 400 for each three-hit card, 2500 for each four-hit card (3300 − 2·400) and
    // 30000 for each five-hit card (32500 − 2500), summed over the cards, so five fives give
    // 5·30000 = 150000.
    QTest::newRow("nothing") << 0 << 0 << 0 << 0;
    QTest::newRow("one three-hit card") << 0 << 0 << 1 << 400;
    QTest::newRow("five three-hit cards") << 0 << 0 << 5 << 2000;
    QTest::newRow("a four and two threes") << 0 << 1 << 2 << 3300;
    QTest::newRow("a four and a five") << 1 << 1 << 0 << 32500;
    QTest::newRow("five fives") << 5 << 0 << 0 << 150000;
}

void TestRoundRules::prizeAmount() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, third);
    QFETCH(int, amount);
    // Only the three class counts are set; perCard and best keep their defaults, so the expected
    // amount follows from the classes alone.
    lottery::RoundHits hits;
    hits.first = uint8_t(first);
    hits.second = uint8_t(second);
    hits.third = uint8_t(third);
    QCOMPARE(lottery::PrizeAmount(hits), amount);
}

// ---- The history ------------------------------------------------------------------------------

void TestRoundRules::recordRoundGrowsTheHistoryTogether_data() {
    QTest::addColumn<int>("before");   // rounds the history holds
    QTest::addColumn<int>("drawCount");
    QTest::newRow("the first round of a new game") << 0 << 1;
    QTest::newRow("the third round") << 2 << 3;
    // 32767 is the largest int16_t. The history grows from 3 entries to 32767, so rounds 4 to
    // 32766 are left empty.
    QTest::newRow("the last round there can be") << 3 << 32767;
}

// The round number is 1-based: recording round n leaves every array n entries long, with the new
// round at index n − 1.
void TestRoundRules::recordRoundGrowsTheHistoryTogether() {
    QFETCH(int, before);
    QFETCH(int, drawCount);
    SaveRecord save = historyOf(size_t(before), size_t(before), size_t(before), size_t(before));
    const SaveRecord old = save;
    const std::array<uint8_t, 5> numbers{16, 3, 9, 1, 12};
    lottery::RecordRound(save, int16_t(drawCount), 4, numbers, QStringLiteral("2026/12/16 9:05:07"));

    const auto rounds = size_t(drawCount);
    QCOMPARE(save.BestHits.size(), rounds);
    QCOMPARE(save.Winnings.size(), rounds);
    QCOMPARE(save.Numbers.size(), rounds);
    QCOMPARE(save.Dates.size(), rounds);
    for (size_t k = 0; k < size_t(before); ++k) {
        QCOMPARE(save.BestHits[k], old.BestHits[k]);
        QCOMPARE(save.Winnings[k], old.Winnings[k]);
        QCOMPARE(save.Numbers[k], old.Numbers[k]);
        QCOMPARE(save.Dates[k], old.Dates[k]);
    }
    QCOMPARE(save.BestHits.back(), uint8_t(4));
    QCOMPARE(save.Numbers.back(), DrawNumbers{numbers});
    QCOMPARE(save.Dates.back(), QStringLiteral("2026/12/16 9:05:07"));
    // The prize is written when it is settled.
    QCOMPARE(save.Winnings.back(), 0);
    // Rounds skipped over (only a damaged save gets there) stand empty.
    if (rounds > size_t(before) + 1) {
        // Index `before` is the first skipped round. In the 3 → 32767 row that is index 3, while
        // the new round sits at index 32766.
        QCOMPARE(save.BestHits[size_t(before)], uint8_t(0));
        QCOMPARE(save.Numbers[size_t(before)], DrawNumbers{});
        QVERIFY(save.Dates[size_t(before)].isEmpty());
    }
    // Recording a round never pays anything; the money moves only when the round is settled.
    QCOMPARE(save.Money, old.Money);
}

void TestRoundRules::recordRoundWithoutARoundNumberIsAnError() {
    SaveRecord save;
    // errorOf's result is compared with an error number, or with 0 where no error is expected.
    // Round 0 has no entry, so the expected error is ErrSubscript, and the save must gain no
    // entry.
    QCOMPARE(errorOf([&] { lottery::RecordRound(save, 0, 2, {1, 2, 3, 4, 5}, QStringLiteral("x")); }),
             int(platform::ErrSubscript));
    QVERIFY(save.BestHits.empty());
}

// ---- Settling ---------------------------------------------------------------------------------

void TestRoundRules::settleRound_data() {
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("endingState");
    QTest::addColumn<int>("prize");
    QTest::addColumn<int>("startedBy");
    QTest::addColumn<int>("moneyAfter");
    QTest::addColumn<int>("winnings");    // of the settled round
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<bool>("endingDue");
    QTest::addColumn<int>("error");
    // By the row names, state 1 is an ending already played, and states 2 and 3 are an ending
    // running after a race or after a draw. startedBy is the state taken when an ending falls due
    // now. For example, 999600 + 400 = 1000000 reaches the mark from state 0, so the state becomes
    // 3 and endingDue is true.
    QTest::newRow("a three-hit prize") << 9600 << 0 << 400 << 3 << 10000 << 400 << 0 << false << 0;
    QTest::newRow("a race lost to nothing") << 9600 << 0 << 0 << 2 << 9600 << 0 << 0 << false << 0;
    QTest::newRow("one yen short of a million") << 969999 << 0 << 30000 << 2 << 999999 << 30000 << 0 << false << 0;
    QTest::newRow("a draw reaches exactly a million") << 999600 << 0 << 400 << 3 << 1000000 << 400 << 3 << true << 0;
    QTest::newRow("a race goes past a million") << 990000 << 0 << 150000 << 2 << 1140000 << 150000 << 2 << true << 0;
    // Money already past a million, with no ending shown yet, still starts the ending at the next
    // settlement.
    QTest::newRow("already above, never shown") << 2000000 << 0 << 400 << 3 << 2000400 << 400 << 3 << true << 0;
    QTest::newRow("ending already played") << 999600 << 1 << 400 << 3 << 1000000 << 400 << 1 << false << 0;
    QTest::newRow("ending running after a race") << 970000 << 2 << 30000 << 3 << 1000000 << 30000 << 2 << false << 0;
    QTest::newRow("ending running after a draw") << 970000 << 3 << 30000 << 2 << 1000000 << 30000 << 3 << false << 0;
    // Past the largest amount: the overflow is reported and nothing changes.
    QTest::newRow("money overflows") << 2147483000 << 0 << 1000 << 2 << 2147483000 << 0 << 0 << false << 6;
}

// The three-round history is settled at round 3, its last entry. Only that entry of Winnings may
// change; the first two stay 400 and 2500.
void TestRoundRules::settleRound() {
    QFETCH(int, money);
    QFETCH(int, endingState);
    QFETCH(int, prize);
    QFETCH(int, startedBy);
    QFETCH(int, moneyAfter);
    QFETCH(int, winnings);
    QFETCH(int, stateAfter);
    QFETCH(bool, endingDue);
    QFETCH(int, error);
    SaveRecord save = historyOf(3, 3, 3, 3);
    save.Winnings = {400, 2500, 0};
    save.Money = money;
    save.EndingState = static_cast<EndingState>(endingState);
    bool due = false;
    QCOMPARE(errorOf([&] { due = lottery::SettleRound(save, 3, prize, static_cast<EndingState>(startedBy)); }), error);
    QCOMPARE(due, endingDue);
    QCOMPARE(save.Money, moneyAfter);
    QCOMPARE(save.Winnings, (std::vector<int32_t>{400, 2500, winnings}));
    QCOMPARE(int(save.EndingState), stateAfter);
}

// Round 3 is settled in a two-round history. The state must stay NotPlayed, although 999000 + 1000
// would reach the mark; Money is not checked here.
void TestRoundRules::settlingARoundOutsideTheHistoryIsAnError() {
    SaveRecord save = historyOf(2, 2, 2, 2);
    save.Money = 999000;
    const std::vector<int32_t> winnings = save.Winnings;
    QCOMPARE(errorOf([&] { lottery::SettleRound(save, 3, 1000, EndingState::AfterDraw); }),
             int(platform::ErrSubscript));
    QCOMPARE(save.Winnings, winnings);
    QCOMPARE(save.EndingState, EndingState::NotPlayed);
}

// 999900 + 400 = 1000300 makes the ending due and sets AfterDraw. EndingOver then marks it Played,
// so the next 30000 (giving 1030300) starts nothing. Winnings become {400, 30000} because each
// settlement writes only its own round.
void TestRoundRules::endingStartsOnlyOnce() {
    SaveRecord save = historyOf(2, 2, 2, 2);
    save.Money = 999900;
    QVERIFY(lottery::SettleRound(save, 1, 400, EndingState::AfterDraw));
    QCOMPARE(save.EndingState, EndingState::AfterDraw);
    lottery::EndingOver(save);
    QCOMPARE(save.EndingState, EndingState::Played);
    QVERIFY(!lottery::SettleRound(save, 2, 30000, EndingState::AfterRace));
    QCOMPARE(save.EndingState, EndingState::Played);
    QCOMPARE(save.Money, 1030300);
    QCOMPARE(save.Winnings, (std::vector<int32_t>{400, 30000}));
}

// ---- A round that was never recorded ----------------------------------------------------------

void TestRoundRules::giveBackUnrecordedRounds_data() {
    QTest::addColumn<int>("drawCount");
    QTest::addColumn<Counts5>("sizes");   // BestHits, Winnings, Numbers, Dates
    QTest::addColumn<int>("drawCountAfter");
    // sizes gives the lengths of BestHits, Winnings, Numbers and Dates; the fifth entry is unused.
    // The rows bring a positive count down to the rounds that every array holds, such as 3 with
    // Numbers at 2 giving 2. Counts of 0 and -1 stay as they are.
    QTest::newRow("every round recorded") << 3 << Counts5{3, 3, 3, 3, 0} << 3;
    QTest::newRow("a new game's first round") << 1 << Counts5{0, 0, 0, 0, 0} << 0;
    QTest::newRow("one round numbered, not recorded") << 4 << Counts5{3, 3, 3, 3, 0} << 3;
    QTest::newRow("a history cut short in one array") << 3 << Counts5{3, 3, 2, 3, 0} << 2;
    QTest::newRow("no round yet") << 0 << Counts5{0, 0, 0, 0, 0} << 0;
    QTest::newRow("a negative count is left to the reader") << -1 << Counts5{0, 0, 0, 0, 0} << -1;
}

void TestRoundRules::giveBackUnrecordedRounds() {
    QFETCH(int, drawCount);
    QFETCH(Counts5, sizes);
    QFETCH(int, drawCountAfter);
    SaveRecord save = historyOf(size_t(sizes[0]), size_t(sizes[1]), size_t(sizes[2]), size_t(sizes[3]));
    const SaveRecord old = save;
    auto count = int16_t(drawCount);
    lottery::GiveBackUnrecordedRounds(save, count);
    QCOMPARE(int(count), drawCountAfter);
    // A count that stays the same must leave the whole save untouched.
    if (drawCountAfter == drawCount) {
        QCOMPARE(save, old);
        return;
    }
    // The history is cut back to the rounds that every array holds, and keeps them.
    const auto rounds = size_t(drawCountAfter);
    QCOMPARE(lottery::RecordedRounds(save), rounds);
    QCOMPARE(save.BestHits.size(), rounds);
    QCOMPARE(save.Winnings.size(), rounds);
    QCOMPARE(save.Numbers.size(), rounds);
    QCOMPARE(save.Dates.size(), rounds);
    for (size_t k = 0; k < rounds; ++k) {
        // Only Numbers and Dates are compared entry by entry; the four lengths and RecordedRounds
        // are checked above.
        QCOMPARE(save.Numbers[k], old.Numbers[k]);
        QCOMPARE(save.Dates[k], old.Dates[k]);
    }
}

// ---- A draw that could not be played --------------------------------------------------------

void TestRoundRules::refundBoughtCards_data() {
    QTest::addColumn<Counts5>("marked");
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("moneyAfter");
    QTest::newRow("no card bought") << Counts5{-1, -1, -1, -1, -1} << 10000 << 10000;
    // Each bought card gives back 200, whether it hit or not: 2 cards turn 9600 into 10000, and 4
    // cards turn 0 into 800.
    QTest::newRow("two cards bought") << Counts5{0, -1, 0, -1, -1} << 9600 << 10000;
    QTest::newRow("cards with hits are bought too") << Counts5{5, 3, 0, 1, -1} << 0 << 800;
    QTest::newRow("all five from a negative amount") << Counts5{0, 0, 0, 0, 0} << -1000 << 0;
    // One card takes 2147483447 exactly to 2147483647. Two cards would pass that limit, so nothing
    // is refunded at all, not even part of it.
    QTest::newRow("up to the largest amount") << Counts5{0, -1, -1, -1, -1} << 2147483447 << 2147483647;
    QTest::newRow("beyond it the money stays") << Counts5{0, 0, -1, -1, -1} << 2147483447 << 2147483447;
}

void TestRoundRules::refundBoughtCards() {
    QFETCH(Counts5, marked);
    QFETCH(int, money);
    QFETCH(int, moneyAfter);
    // The cards are filled from slot 0, and a card with marked -1 stays all zeros, which is how an
    // unbought card is told apart.
    const CardsFixture board(marked, 0);
    SaveRecord save = historyOf(2, 2, 2, 2);
    save.Money = money;
    // The whole record is compared, so the refund may change Money and nothing else.
    SaveRecord expected = save;
    expected.Money = moneyAfter;
    lottery::RefundBoughtCards(save, board.cards);
    QCOMPARE(save, expected);
}

// ---- What an end from outside hands back ------------------------------------------------------

namespace {
// Only the race part of InFlight is set. payoutDue is empty while bets are still open; once the
// result is out it holds the payout, 0 when the bet lost.
lottery::InFlight raceWith(int32_t pool, const std::array<int32_t, 5>& bets, std::optional<int32_t> payoutDue) {
    lottery::InFlight inFlight;
    inFlight.race = lottery::RaceInFlight{pool, bets, payoutDue};
    return inFlight;
}
}  // namespace

void TestRoundRules::whatAnEndHandsBack_data() {
    QTest::addColumn<lottery::InFlight>("inFlight");
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("drawCount");     // two rounds are recorded
    QTest::addColumn<int>("moneyAfter");
    QTest::addColumn<int>("drawCountAfter");
    QTest::addColumn<int>("lastWinnings");  // of the second round, 0 before
    QTest::addColumn<int>("endingAfter");
    QTest::addColumn<int>("unpaid");        // steps told as not paid

    lottery::InFlight cardsBought;
    cardsBought.boughtCards = 3;
    lottery::InFlight drawNotRecorded;
    drawNotRecorded.drawRunning = true;
    drawNotRecorded.boughtCards = 2;
    lottery::InFlight resultWithoutPrize;
    resultWithoutPrize.drawRunning = true;
    resultWithoutPrize.boughtCards = 1;
    lottery::InFlight prizeAnnounced = resultWithoutPrize;
    prizeAnnounced.prizeDue = 400;
    lottery::InFlight endingOpen;
    endingOpen.endingOpen = true;

    QTest::newRow("nothing in flight") << lottery::InFlight{} << 10000 << 2 << 10000 << 2 << 0 << 0 << 0;
    // Three cards at 200 each bring 9400 back to 10000.
    QTest::newRow("cards bought, not drawn: their price comes back")
        << cardsBought << 9400 << 2 << 10000 << 2 << 0 << 0 << 0;
    // Round 3 has no entry yet among the 2 recorded, so the count drops to 2 and the 2 cards (400)
    // are refunded.
    QTest::newRow("a draw not recorded yet: the cards and the round go back")
        << drawNotRecorded << 9600 << 3 << 10000 << 2 << 0 << 0 << 0;
    QTest::newRow("the result of a round without a prize: the round counts")
        << resultWithoutPrize << 9800 << 2 << 9800 << 2 << 0 << 0 << 0;
    QTest::newRow("a prize announced is paid") << prizeAnnounced << 9800 << 2 << 10200 << 2 << 400 << 0 << 0;
    // 999800 + 400 passes a million, yet endingAfter stays 0: handing back starts no ending.
    QTest::newRow("a prize that reaches a million leaves the ending for later")
        << prizeAnnounced << 999800 << 2 << 1000200 << 2 << 400 << 0 << 0;
    QTest::newRow("an open ending counts as closed") << endingOpen << 1000000 << 2 << 1000000 << 2 << 0 << 1 << 0;
    QTest::newRow("the betting time: the stakes go back to the pool")
        << raceWith(1500, {1000, 0, 0, 0, 500}, std::nullopt) << 9800 << 2 << 12800 << 2 << 3000 << 0 << 0;
    QTest::newRow("the result out, the bet on the winner: the stakes are spent, the payout paid")
        << raceWith(1500, {1000, 0, 0, 0, 500}, 3000) << 9800 << 2 << 14300 << 2 << 4500 << 0 << 0;
    QTest::newRow("the result out, the bet lost") << raceWith(1500, {0, 1000, 0, 0, 0}, 0) << 9800 << 2 << 11300 << 2
                                                  << 1500 << 0 << 0;
    // The pool is paid on its own; the payout that does not fit beside it is told.
    QTest::newRow("a pool near 2^31 and a payout beyond it: the pool is paid")
        << raceWith(2147000000, {1000, 0, 0, 0, 0}, 600000) << 9800 << 2 << 2147009800 << 2 << 2147000000 << 0 << 1;
    QTest::newRow("a payout that fits the pool but not the money") << raceWith(100000000, {1000, 0, 0, 0, 0}, 50000000)
                                                                    << 2000000000 << 2 << 2100000000 << 2 << 100000000
                                                                    << 0 << 1;
    QTest::newRow("a pool beyond the money: nothing of it is paid, the payout is")
        << raceWith(200000000, {1000, 0, 0, 0, 0}, 100) << 2000000000 << 2 << 2000000100 << 2 << 100 << 0 << 1;
}

// Every row starts from two recorded rounds with Winnings {400, 0}. HandBack may change only the
// second round's winnings and must keep both entries. Each line it returns must report an unpaid
// amount.
void TestRoundRules::whatAnEndHandsBack() {
    QFETCH(lottery::InFlight, inFlight);
    QFETCH(int, money);
    QFETCH(int, drawCount);
    QFETCH(int, moneyAfter);
    QFETCH(int, drawCountAfter);
    QFETCH(int, lastWinnings);
    QFETCH(int, endingAfter);
    QFETCH(int, unpaid);
    SaveRecord save = historyOf(2, 2, 2, 2);
    save.Winnings = {400, 0};
    save.Money = money;
    auto count = int16_t(drawCount);

    const QStringList told = lottery::HandBack(save, count, inFlight);

    QCOMPARE(save.Money, moneyAfter);
    QCOMPARE(int(count), drawCountAfter);
    QCOMPARE(lottery::RecordedRounds(save), size_t(2));
    QCOMPARE(save.Winnings, (std::vector<int32_t>{400, lastWinnings}));
    QCOMPARE(int(save.EndingState), endingAfter);
    QCOMPARE(told.size(), unpaid);
    for (const QString& line : told)
        QVERIFY2(line.contains(QStringLiteral("was not paid")), qPrintable(line));
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestRoundRules)
#include "tst_round_rules.moc"
