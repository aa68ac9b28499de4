// Judging a finished draw: counting the hits, the history, the result box, the payout
// and the hand-off to the race or the ending.
#include "support/MainWindowFixture.h"

#include "ending/Form5.h"
#include "platform/Platform.h"
#include "race/Form4.h"

#include <QtTest>

using namespace testing_support;

namespace {

// Drives Form1::Atari_Hazure, the step that judges a finished draw, and checks what it leaves
// behind: the prize-class counts, PrizeMoney, the result box and its sound, the money label, the
// save history, and whether Form4 or Form5 opens. Most tests set the cards through setHits and the
// globals, then call Atari_Hazure once. The last two buy cards, queue the drawn numbers on the
// random double and tick Timer1 by hand through a whole round. init gives each test a freshly
// started fixture. cleanup deletes any Form4 or Form5 instance, because the tests read a non-null
// Instance as proof that their own draw opened that window.
const QString kRule = QStringLiteral("\r") + QString(41, QLatin1Char('-')) + QStringLiteral("\r");
// The whole box text when no card reaches three hits. The rows with zero or two best hits expect
// it; rows that win end with kRule and the total instead.
const QString kNoPrize = QStringLiteral("\r　　　ざんねんでした　　　\r");

// Sets card i bought with the numbers 1..5 + 5i mod 11, its first hits[i] slots hit
// (negated) as the draw leaves them; -1 leaves the card unbought.
void setHits(const QList<int>& hits) {
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // Slot j of card i holds 1 + (j + 5i) % 16. So card 0 holds 1..5, card 3 holds 16, 1,
            // 2, 3, 4, and card 4 wraps round to 5..9. The expected hits follow the negated slots,
            // not DrawnNumbers.
            const int16_t number = static_cast<int16_t>(1 + (j + 5 * i) % 16);
            // A negative hits[i] zeroes all five slots, which is the unbought state. Otherwise the
            // first hits[i] slots are stored negated: 3 on card 0 gives -1, -2, -3, 4, 5.
            Cards[j][i] = hits[i] < 0 ? int16_t(0) : j < hits[i] ? int16_t(-number) : number;
        }
}

}  // namespace

// init rebuilds fx before each test; cleanup releases it after the Form4 and Form5 singletons are
// deleted.
class TestEvaluate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void result_data();
    void result();
    void roundIsAppendedToTheHistory();
    void payoutPastTheLargestAmountKeepsTheMoney();
    void endingOpensOnceWhenThreeHitPrizesReachAMillion_data();
    void endingOpensOnceWhenThreeHitPrizesReachAMillion();
    void aWholeRoundWithAThreeHitCard();
    void aFourHitCardHidesTheWindowForTheRace();

private:
    std::unique_ptr<MainWindowFixture> fx;
    Form1& form() { return fx->form(); }
};

void TestEvaluate::init() {
    fx = std::make_unique<MainWindowFixture>();
    fx->start();
    QVERIFY(fx->form().isVisible());
    // Sounds played during start-up are dropped, so result can expect exactly one sound number
    // from the judgement.
    fx->doubles.sound.clear();
}

void TestEvaluate::cleanup() {
    // Deleting a null instance does nothing, so cleanup is safe to run whether or not a window
    // opened.
    delete Form4::Instance();
    delete Form5::Instance();
    fx.reset();
}

// ---- The result of one draw ------------------------------------------------------------------

void TestEvaluate::result_data() {
    QTest::addColumn<QList<int>>("hits");  // per card; -1 unbought
    QTest::addColumn<QList<int>>("classes");  // five-, four-, three-hit counts
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("prize");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Prizes from a race are not paid here, so race rows keep 10000.
    QTest::addColumn<int>("money");      // after, from 10,000
    QTest::addColumn<bool>("race");

    const QString race = QStringLiteral("   ボーナスレースが始まります\r");
    // Every row presets PrizeMoney to 777. A prize of 777 in a row therefore means the judgement
    // left PrizeMoney untouched.
    QTest::newRow("no card bought") << QList<int>{-1, -1, -1, -1, -1} << QList<int>{0, 0, 0} << 0 << 777
                                    << "当選結果" << kNoPrize << 10000 << false;
    QTest::newRow("two hits at best") << QList<int>{0, 2, -1, 1, 2} << QList<int>{0, 0, 0} << 2 << 777 << "当選結果"
                                      << kNoPrize << 10000 << false;
    // Prize per card in these rows: 400 for three hits, 2500 for four, 30000 for five. Here 2 ×
    // 400 = 800 is paid at once, so money goes from 10000 to 10800.
    QTest::newRow("two three-hit cards") << QList<int>{3, 1, 3, -1, -1} << QList<int>{0, 0, 2} << 3 << 800
                                         << "当選おめでとう"
                                         << QStringLiteral("   ３位　400円×2口　　　\r") + kRule +
                                                QStringLiteral("\r   当選額：800円\r")
                                         << 10800 << false;
    // A four-hit card starts the race. PrizeMoney becomes the whole 400 × 2 + 2500 = 3300 as the
    // stake, money stays 10000, and a race line follows the second-place line.
    QTest::newRow("four and two threes") << QList<int>{3, 4, 3, 0, -1} << QList<int>{0, 1, 2} << 4 << 3300
                                         << "当選おめでとう"
                                         << QStringLiteral("   ３位　400円×2口　　　\r   ２位　2500円×1口　　　\r") + race +
                                                kRule + QStringLiteral("\r   当選額：3300円\r")
                                         << 10000 << true;
    // Each four- or five-hit line is followed by its own race line; 2500 + 30000 = 32500 shows as
    // 3万2500円.
    QTest::newRow("four and five") << QList<int>{4, -1, 5, 2, -1} << QList<int>{1, 1, 0} << 5 << 32500
                                   << "当選おめでとう"
                                   << QStringLiteral("   ２位　2500円×1口　　　\r") + race +
                                          QStringLiteral("   １位　3万0000円×1口　　　\r") + race + kRule +
                                          QStringLiteral("\r   当選額：3万2500円\r")
                                   << 10000 << true;
    // 5 × 30000 = 150000, written 15万0000円.
    QTest::newRow("five fives") << QList<int>{5, 5, 5, 5, 5} << QList<int>{5, 0, 0} << 5 << 150000 << "当選おめでとう"
                                << QStringLiteral("   １位　3万0000円×5口　　　\r") + race + kRule +
                                       QStringLiteral("\r   当選額：15万0000円\r")
                                << 10000 << true;
}

void TestEvaluate::result() {
    QFETCH(QList<int>, hits);
    QFETCH(QList<int>, classes);
    QFETCH(int, best);
    QFETCH(int, prize);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, money);
    QFETCH(bool, race);
    Form1& f = form();
    // 777 is a marker. A row without a prize expects it unchanged, and the sound check uses it to
    // tell the two outcomes apart.
    PrizeMoney = 777;
    DrawCount = 1;
    f.DrawnNumbers = {1, 6, 11, 16, 2};
    setHits(hits);
    f.Atari_Hazure();

    // The three counts are taken in order: five-hit, four-hit, then three-hit cards.
    QCOMPARE((QList<int>{FirstPrizes, SecondPrizes, ThirdPrizes}), classes);
    QCOMPARE(PrizeMoney, prize);
    const auto boxes = fx->doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, title);
    QCOMPARE(boxes[0].text, text);
    QCOMPARE(boxes[0].style, 0);
    // The judgement plays exactly one sound: 104 when nothing was won, 103 otherwise.
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>{prize == 777 ? 104 : 103});
    QCOMPARE(SaveData.Money, money);
    QCOMPARE(f.Label6->text(), QStringLiteral("現在の所持金は%1円です").arg(FormatYen(money)));
    // A race hides the main window; without a race it stays shown.
    QCOMPARE(f.isVisible(), !race);
    // A race prize opens the race window with the whole prize as its stake.
    QCOMPARE(Form4::Instance() != nullptr && Form4::Instance()->isVisible(), race);
    if (race)
        QVERIFY(Form4::Instance()->Label1->text().endsWith(FormatYen(prize) + QStringLiteral("円です")));
    // Index 0 is this draw's entry. On a race its winnings are 0 because the prize is still
    // pending.
    QCOMPARE(int(SaveData.BestHits.at(0)), best);
    QCOMPARE(SaveData.Winnings.at(0), money - 10000);
    QCOMPARE(SaveData.EndingState, EndingState::NotPlayed);
}

void TestEvaluate::roundIsAppendedToTheHistory() {
    Form1& f = form();
    // Two earlier rounds are in the history and DrawCount 3 follows them. The new entry must go on
    // the end, with the old ones kept in place.
    SaveData.BestHits = {1, 3};
    SaveData.Winnings = {0, 400};
    SaveData.Numbers = {DrawNumbers{{1, 2, 3, 4, 5}}, DrawNumbers{{6, 7, 8, 9, 10}}};
    SaveData.Dates = {QStringLiteral("2026/12/15 8:00:00"), QStringLiteral("2026/12/15 8:01:00")};
    DrawCount = 3;
    f.DrawnNumbers = {16, 3, 9, 1, 12};
    // Card 0 gets two hits and card 2 gets three, so the best is 3 and 400 is won.
    setHits({2, -1, 3, -1, -1});
    f.Atari_Hazure();

    QCOMPARE(SaveData.BestHits, (std::vector<uint8_t>{1, 3, 3}));
    QCOMPARE(SaveData.Winnings, (std::vector<int32_t>{0, 400, 400}));
    QCOMPARE(SaveData.Numbers.size(), size_t(3));
    QCOMPARE(SaveData.Numbers[0], (DrawNumbers{{1, 2, 3, 4, 5}}));
    QCOMPARE(SaveData.Numbers[2], (DrawNumbers{{16, 3, 9, 1, 12}}));
    // A third date string is appended after the two preset ones.
    QCOMPARE(SaveData.Dates,
             (std::vector<QString>{"2026/12/15 8:00:00", "2026/12/15 8:01:00", "2026/12/16 9:05:07"}));
}

void TestEvaluate::payoutPastTheLargestAmountKeepsTheMoney() {
    Form1& f = form();
    // Adding a 400 prize to max - 100 would pass the int32_t limit.
    SaveData.Money = std::numeric_limits<int32_t>::max() - 100;
    DrawCount = 1;
    setHits({3, -1, -1, -1, -1});
    f.Atari_Hazure();

    // The money is kept as it was and the winnings entry stays 0, yet the best hits are still
    // recorded. The result box comes first and an error box follows it.
    QCOMPARE(SaveData.Money, std::numeric_limits<int32_t>::max() - 100);
    QCOMPARE(SaveData.Winnings, std::vector<int32_t>{0});
    QCOMPARE(SaveData.BestHits, std::vector<uint8_t>{3});
    const auto boxes = fx->doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].title, QStringLiteral("当選おめでとう"));
    QCOMPARE(boxes[1].title, QStringLiteral("エラー発生"));
    QCOMPARE(SaveData.EndingState, EndingState::NotPlayed);
}

void TestEvaluate::endingOpensOnceWhenThreeHitPrizesReachAMillion_data() {
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("endingBefore");
    QTest::addColumn<QList<int>>("hits");
    QTest::addColumn<int>("endingAfter");
    // 999600 + 400 = 1000000 exactly, which moves the ending state from 0 to 3.
    QTest::newRow("reaches exactly a million") << 999600 << 0 << QList<int>{3, -1, -1, -1, -1} << 3;
    // 999000 + 400 = 999400 stays below a million, so the state stays 0.
    QTest::newRow("stays below") << 999000 << 0 << QList<int>{3, 0, -1, -1, -1} << 0;
    // A state of 1 is kept, even though 999600 + 800 passes a million.
    QTest::newRow("already shown") << 999600 << 1 << QList<int>{3, 3, -1, -1, -1} << 1;
    // A state of 3 is kept, and since it was not 0, no ending window opens.
    QTest::newRow("started after a draw before") << 2000000 << 3 << QList<int>{3, -1, -1, -1, -1} << 3;
    // A four-hit card pays nothing until the race, so money stays at 999600 and the state stays 0.
    QTest::newRow("a race prize waits for the race") << 999600 << 0 << QList<int>{4, -1, -1, -1, -1} << 0;
}

void TestEvaluate::endingOpensOnceWhenThreeHitPrizesReachAMillion() {
    QFETCH(int, money);
    QFETCH(int, endingBefore);
    QFETCH(QList<int>, hits);
    QFETCH(int, endingAfter);
    Form1& f = form();
    SaveData.Money = money;
    SaveData.EndingState = static_cast<EndingState>(endingBefore);
    DrawCount = 1;
    setHits(hits);
    f.Atari_Hazure();
    QCOMPARE(int(SaveData.EndingState), endingAfter);
    // The three-hit ending opens over the main window, which stays visible behind it.
    const bool endingStarted = endingAfter == 3 && endingBefore == 0;
    QCOMPARE(Form5::Instance() != nullptr && Form5::Instance()->isVisible(), endingStarted);
    if (endingStarted)
        QVERIFY(f.isVisible());
}

// ---- Through the real window -------------------------------------------------------------------

void TestEvaluate::aWholeRoundWithAThreeHitCard() {
    Form1& f = form();
    SaveData.BarSpeed = 100;
    // Two cards at 200 each take the money from 10000 to 9600.
    BuyCard(f, 1, {2, 4, 6, 8, 10});
    BuyCard(f, 3, {1, 3, 5, 7, 9});
    QCOMPARE(SaveData.Money, 9600);
    // Each index n - 1 out of 16 is expected to draw n, so the numbers come out 4, 16, 8, 2, 11.
    // Card 1 hits 2, 4 and 8; card 3 hits none.
    for (int n : {4, 16, 8, 2, 11})
        fx->doubles.random.pushIndex(n - 1, 16);
    int redUnderTheBox = 0;
    // whileOpen runs while each box is shown. Only the result box is used, to count the red number
    // boxes beneath it.
    fx->doubles.dialogs.whileOpen = [&](const BoxCall& call) {
        if (call.title != QStringLiteral("当選おめでとう"))
            return;
        // The result stands over the finished board with its red numbers.
        for (auto* box : f.Text1)
            redUnderTheBox += box->palette().color(QPalette::Base) == platform::BgrColor(0x000000FF) ? 1 : 0;
    };
    // Command6 starts the draw. The real timer is then stopped so that only the manual ticks move
    // the draw on.
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    f.Timer1->stop();
    // 18 + 63 manual ticks carry the round through to the judgement; after the first 18 the help
    // test finds the draw in Revealing.
    for (int i = 0; i < 18 + 63; ++i)
        f.Timer1_Timer();

    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    // Three red boxes match card 1's three hits.
    QCOMPARE(redUnderTheBox, 3);
    const auto boxes = fx->doubles.dialogs.messages();
    // The result is the second box of the round.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, QStringLiteral("   ３位　400円×1口　　　\r") + kRule + QStringLiteral("\r   当選額：400円\r"));
    // 9600 + 400 = 10000.
    QCOMPARE(SaveData.Money, 10000);
    QCOMPARE(f.Label6->text(), QStringLiteral("現在の所持金は1万0000円です"));
    QCOMPARE(SaveData.Numbers, (std::vector<DrawNumbers>{DrawNumbers{{4, 16, 8, 2, 11}}}));
    QCOMPARE(SaveData.Winnings, std::vector<int32_t>{400});
    QCOMPARE(SaveData.BestHits, std::vector<uint8_t>{3});
    // The board is cleared after the box closed.
    QCOMPARE(Cards[0][1], int16_t(0));
    // Card 1's label goes back to 未購入 together with its cleared slots.
    QCOMPARE(f.Label4[1]->text(), QStringLiteral("未購入"));
}

void TestEvaluate::aFourHitCardHidesTheWindowForTheRace() {
    Form1& f = form();
    SaveData.BarSpeed = 100;
    BuyCard(f, 0, {1, 2, 3, 4, 5});
    // From the draw 1, 2, 3, 4, 16, card 0 hits four numbers and card 4 hits 1, 2 and 3.
    BuyCard(f, 4, {1, 2, 3, 14, 15});
    for (int n : {1, 2, 3, 4, 16})
        fx->doubles.random.pushIndex(n - 1, 16);
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    f.Timer1->stop();
    for (int i = 0; i < 18 + 63; ++i)
        f.Timer1_Timer();

    QVERIFY(!f.isVisible());
    // The race window is open with the whole prize as its stake.
    Form4* race = Form4::Instance();
    QVERIFY(race && race->isVisible());
    QVERIFY(race->Label1->text().endsWith(QStringLiteral("2900円です")));
    // 2500 + 400 = 2900 is held as the race stake. Money stays at 9600 after the purchases, and
    // the winnings entry is 0.
    QCOMPARE(PrizeMoney, 2900);
    QCOMPARE(SaveData.Money, 9600);
    QCOMPARE(SaveData.Winnings, std::vector<int32_t>{0});
    QCOMPARE(SaveData.BestHits, std::vector<uint8_t>{4});
    // The board was reset on the hidden window.
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    QCOMPARE(Cards[0][0], int16_t(0));
}

QTEST_MAIN(TestEvaluate)
#include "tst_evaluate.moc"
