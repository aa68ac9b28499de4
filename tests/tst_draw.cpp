// The draw: starting a round, the panel unfolding, the bars, Enter and the reveal.
#include "support/MainWindowFixture.h"

#include "platform/Platform.h"

#include <QApplication>
#include <QtTest>

using namespace testing_support;

namespace {

// The bar tests compare the pixels of bar 0 against this blue.
const QColor kBlue = platform::BgrColor(0x00FF0000);


// Queues the round's five numbers for the draw button.
void scriptNumbers(ScriptedRandom& rnd, const QList<int>& numbers) {
    // pushIndex(n − 1, 16) queues an index out of 16 choices, so number n is index n − 1. The
    // picks are used in the order given.
    for (int n : numbers)
        rnd.pushIndex(n - 1, 16);
}

// Calls the tick handler directly, so tests step the draw one tick at a time whether or not Timer1
// is running.
void ticks(Form1& f, int n) {
    for (int i = 0; i < n; ++i)
        f.Timer1_Timer();
}

// Clicks 抽選 and steps through the opening up to the closed announcement box.
void openDraw(Form1& f) {
    // The 18 ticks are the panel's growth and wait plus the tick that ends the opening and shows
    // the announcement box. The check runs after that box has closed.
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    ticks(f, 18);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
}

// Ticks until the number being revealed changes; returns the ticks it took.
int ticksToNextReveal(Form1& f) {
    const int index = f.DrawIndex;
    for (int n = 1; n <= 5000; ++n) {
        f.Timer1_Timer();
        if (f.DrawIndex != index || f.DrawState == Form1::DrawPhase::None)
            return n;
    }
    return -1;
}

// Reads row 16 of a bar's image at x along the bar; bars fill from x 0 upward.
QColor barPixel(Form1& f, int bar, int x) { return f.Picture5[bar]->surface().image().pixelColor(x, 16); }

// A text box counts as red when its Base palette colour is the red set on matched numbers.
bool isRed(QWidget* box) { return box->palette().color(QPalette::Base) == platform::BgrColor(0x000000FF); }

}  // namespace

class TestDraw : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void drawButtonNumbersTheRoundAndLocksTheBoard();
    void drawnNumbersAreRedrawnUntilDifferent();
    void cardsTakeNoPressesDuringTheDraw();
    void openingUnfoldsThePanelAndAnnouncesTheRound();
    void ticksUnderTheAnnouncementBoxDoNothing();
    void timing_data();
    void timing();
    void barGrowsByItsStepEachTick();
    void enterInEachPhase_data();
    void enterInEachPhase();
    void fiveEntersRevealAllAndEndTheDraw();
    void aNumberHeldByTwoCardsTurnsRedOnBoth();
    void newBarSpeedAppliesFromTheNextTick();
    void damagedBarSpeedStillEndsTheDraw_data();
    void damagedBarSpeedStillEndsTheDraw();
    void afterTheDrawTheBoardIsBackAtRest();
    void roundPastTheLastNumberIsRefused();
    void failedTickResetsTheBoardAndGivesTheRoundBack();
    void enterStartsTheDrawAndRevealsWithTheRealTimer();
    void clickStartsTheDrawAndKeepsEnterOnTheBoard();

private:
    std::unique_ptr<MainWindowFixture> fx;
    Form1& form() { return fx->form(); }
};

// Each test gets a newly started fixture. The start-up sounds are cleared so later sound checks
// see only what the test causes.
void TestDraw::init() {
    fx = std::make_unique<MainWindowFixture>();
    fx->start();
    QVERIFY(fx->form().isVisible());
    fx->doubles.sound.clear();
}

// Dropping the fixture tears down the form before the next init builds another.
void TestDraw::cleanup() { fx.reset(); }

// ---- Starting ------------------------------------------------------------------------------

void TestDraw::cardsTakeNoPressesDuringTheDraw() {
    Form1& f = form();
    scriptNumbers(fx->doubles.random, {4, 9, 1, 16, 12});
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    fx->doubles.sound.clear();
    auto pressEverywhere = [&] {
        QTest::mouseClick(f.Picture2[1], Qt::LeftButton, {}, QPoint(4, f.Picture2[1]->height() - 4));
        QTest::mouseClick(f.Label4[2], Qt::LeftButton);
        QTest::mouseClick(f.Text1[17], Qt::RightButton);
    };
    pressEverywhere();  // while the panel unfolds
    // With the real timer stopped, the 20 manual ticks are the only ones, enough to pass the 18 of
    // the opening.
    f.Timer1->stop();
    for (int i = 0; i < 20; ++i)
        f.Timer1_Timer();
    QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
    pressEverywhere();  // while the numbers are revealed
    // The presses changed nothing: SelectedCard still holds 6 and no card shows a border.
    QCOMPARE(int(SelectedCard), 6);
    for (auto* card : f.Picture2)
        QCOMPARE(card->borderStyle(), 0);
    QVERIFY(!f.Command5->isEnabled());
    QVERIFY(!f.Command6->isEnabled());
    // 108 is the click sound, so no press was even heard.
    QVERIFY(!fx->doubles.sound.numbers().contains(108));
}

void TestDraw::drawButtonNumbersTheRoundAndLocksTheBoard() {
    Form1& f = form();
    scriptNumbers(fx->doubles.random, {4, 9, 1, 16, 12});
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    QCOMPARE(DrawCount, int16_t(1));
    QCOMPARE(f.Label5->text(), QStringLiteral("第1回抽選会"));
    QCOMPARE(f.DrawnNumbers, (std::array<uint8_t, 5>{4, 9, 1, 16, 12}));
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    // The draw runs on a 100 ms timer; the test stops it at the end so nothing ticks after the
    // checks.
    QVERIFY(f.Timer1->isActive());
    QCOMPARE(f.Timer1->interval(), 100);
    for (auto* card : f.Picture2)
        QVERIFY(!card->isEnabled());
    for (auto* b : {f.Command5, f.Command6, f.Command7, f.Command8})
        QVERIFY(!b->isEnabled());
    QVERIFY(f.Command9->isEnabled());
    QVERIFY(fx->doubles.dialogs.calls.isEmpty());
    f.Timer1->stop();
}

void TestDraw::drawnNumbersAreRedrawnUntilDifferent() {
    Form1& f = form();
    auto& rnd = fx->doubles.random;
    rnd.drawn = 0;
    // Nine picks give five numbers. The second and third 5, the second 6 and the last 5 repeat
    // earlier picks and are drawn again. That leaves 5, 6, 7, 16, 1 with all nine picks used.
    scriptNumbers(rnd, {5, 5, 6, 5, 6, 7, 16, 5, 1});
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    QCOMPARE(f.DrawnNumbers, (std::array<uint8_t, 5>{5, 6, 7, 16, 1}));
    QCOMPARE(rnd.drawn, 9);
    f.Timer1->stop();
}

// ---- Opening -------------------------------------------------------------------------------

void TestDraw::openingUnfoldsThePanelAndAnnouncesTheRound() {
    Form1& f = form();
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    f.Timer1->stop();
    // The panel grows 20 pixels a tick, reaching 260 on tick 13 and staying there.
    for (int t = 1; t <= 13; ++t) {
        f.Timer1_Timer();
        QCOMPARE(f.Picture3->height(), 20 * t);
    }
    // Those 13 ticks play sound 101 seven times and nothing else.
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>(7, 101));
    ticks(f, 4);
    QCOMPARE(f.Picture3->height(), 260);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    // Until tick 18 the cards stay at y 136 and no box has opened.
    QCOMPARE(f.Picture2[0]->y(), 136);
    QVERIFY(fx->doubles.dialogs.calls.isEmpty());

    // Tick 18 moves every card to y 350, grows the window to 9000 twips and re-centres it. It then
    // switches to Revealing with Tick at 0 and shows the box.
    f.Timer1_Timer();  // tick 18
    for (auto* card : f.Picture2)
        QCOMPARE(card->y(), 350);
    QCOMPARE(f.HeightTwips(), 9000);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
    QCOMPARE(f.Tick, int16_t(0));
    // The window position in pixels is the centring in twips divided by 15.
    QCOMPARE(f.pos(), QPoint(CenterLeft(int16_t(f.WidthTwips())) / 15, CenterTop(9000) / 15));
    const auto boxes = fx->doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("抽選開始!"));
    QCOMPARE(boxes[0].style, 0);
    QCOMPARE(boxes[0].text, QStringLiteral("\r　　　第1回　Loto抽選を開始いたします　　　\r"));
    // The whole grown window is tiled anew: the tile's top left corner repeats down it.
    const QImage bg = f.BackgroundImage();
    const QImage& tile = f.Picture6->surface().image();
    // 27 × 20 + 5 = 545 pixels down lies past the old 385-pixel height (5775 / 15) but inside the
    // new 600 (9000 / 15). This point therefore only matches the tile when the grown window is
    // tiled again.
    QCOMPARE(bg.pixelColor(108 * 3 + 5, 27 * 20 + 5), tile.pixelColor(5, 5));
}

void TestDraw::ticksUnderTheAnnouncementBoxDoNothing() {
    Form1& f = form();
    int ticksSeen = -1;
    // The callback runs while the announcement box is open, so its ticks and Enter happen under
    // the box. They must leave Tick at 0, no number revealed and bar 0 blank.
    fx->doubles.dialogs.whileOpen = [&](const BoxCall& call) {
        if (call.title != QStringLiteral("抽選開始!"))
            return;
        ticks(f, 5);
        f.Picture3->setFocus();
        QTest::keyClick(f.Picture3, Qt::Key_Return);
        ticksSeen = f.Tick;
        QCOMPARE(f.DrawIndex, uint8_t(0));
        QVERIFY(f.Label3[0]->text().isEmpty());
        QCOMPARE(barPixel(f, 0, 0), f.Picture5[0]->surface().background());
    };
    openDraw(f);
    QCOMPARE(ticksSeen, 0);
    // The first tick after the box closes is the first that counts: Tick becomes 1 and bar 0
    // starts to show.
    f.Timer1_Timer();
    QCOMPARE(f.Tick, int16_t(1));
    QCOMPARE(barPixel(f, 0, 0), kBlue);
    f.Timer1->stop();
}

// ---- Revealing -----------------------------------------------------------------------------

void TestDraw::timing_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("barTicks");    // ticks to reveal each of bars 1 to 4
    QTest::addColumn<int>("lastTicks");   // ticks to reveal bar 5
    QTest::addColumn<int>("phaseTicks");  // the whole revealing phase
    QTest::newRow("速い 18") << 18 << 18 << 36 << 148;
    QTest::newRow("ふつう 12") << 12 << 27 << 54 << 202;
    QTest::newRow("遅い 6") << 6 << 54 << 107 << 363;
    QTest::newRow("一瞬 100") << 100 << 4 << 7 << 63;
}

void TestDraw::timing() {
    QFETCH(int, speed);
    QFETCH(int, barTicks);
    QFETCH(int, lastTicks);
    QFETCH(int, phaseTicks);
    Form1& f = form();
    SaveData.BarSpeed = static_cast<int16_t>(speed);
    openDraw(f);
    f.Timer1->stop();
    QList<int> taken;
    for (int bar = 0; bar < 5; ++bar)
        taken << ticksToNextReveal(f);
    // After each reveal a pause of ten ticks comes before the next bar starts.
    QCOMPARE(taken, (QList<int>{barTicks, barTicks + 10, barTicks + 10, barTicks + 10, lastTicks + 10}));
    int total = 0;
    for (int t : taken)
        total += t;
    QCOMPARE(total, phaseTicks);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    // The timer is off once the draw has ended.
    QVERIFY(!f.Timer1->isActive());
}

void TestDraw::barGrowsByItsStepEachTick() {
    Form1& f = form();
    openDraw(f);
    f.Timer1->stop();
    ticks(f, 2);  // 12 pixels a tick at the new game's speed
    // After two ticks x 24 is already blue and x 26 is not yet.
    QCOMPARE(barPixel(f, 0, 0), kBlue);
    QCOMPARE(barPixel(f, 0, 24), kBlue);
    QCOMPARE(barPixel(f, 0, 26), f.Picture5[0]->surface().background());
    ticks(f, 25);  // the 27th tick reveals
    QCOMPARE(f.DrawIndex, uint8_t(1));
    QCOMPARE(barPixel(f, 0, 279), kBlue);
    // The reveal sets Tick to −10, and ten ticks of pause follow before the next bar draws.
    QCOMPARE(f.Tick, int16_t(-10));
    // The pause draws nothing on the next bar.
    ticks(f, 10);
    QCOMPARE(barPixel(f, 1, 0), f.Picture5[1]->surface().background());
    f.Timer1_Timer();
    // The eleventh tick after the reveal draws bar 1 in its own colour.
    QCOMPARE(barPixel(f, 1, 0), platform::BgrColor(0x0000FF00));
}

// Where Enter lands in the draw, each reached by a tick count from the click.
enum Phase { Opening, Growing, Pause, LastBar };

void TestDraw::enterInEachPhase_data() {
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("expectIndex");
    // expectIndex is DrawIndex after Enter: one more than before while revealing, and back to 0
    // when the fifth reveal ends the draw.
    QTest::newRow("opening") << int(Opening) << 0;
    QTest::newRow("bar growing") << int(Growing) << 1;
    QTest::newRow("pause after a reveal") << int(Pause) << 2;
    QTest::newRow("fifth bar growing ends the draw") << int(LastBar) << 0;
}

void TestDraw::enterInEachPhase() {
    QFETCH(int, phase);
    QFETCH(int, expectIndex);
    Form1& f = form();
    BuyCard(f, 0, {1, 2, 3, 4, 5});
    scriptNumbers(fx->doubles.random, {1, 7, 2, 8, 9});
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    f.Timer1->stop();
    int before = 0;
    switch (phase) {
    case Opening:
        ticks(f, 5);
        break;
    case Growing:
        // 18 ticks of opening plus 3 into bar 0's growth.
        ticks(f, 18 + 3);
        break;
    case Pause:
        // Bar 0 is revealed on tick 27 at the default speed, so 4 more ticks sit inside the pause
        // with DrawIndex at 1.
        ticks(f, 18 + 27 + 4);
        before = 1;
        break;
    case LastBar:
        ticks(f, 18);
        for (int i = 0; i < 4; ++i)
            ticksToNextReveal(f);
        // Ten ticks of pause plus 2 into the fifth bar.
        ticks(f, 12);
        before = 4;
        break;
    }
    QCOMPARE(int(f.DrawIndex), before);
    const int tick = f.Tick;
    f.Picture3->setFocus();
    fx->doubles.sound.clear();
    QTest::keyClick(f.Picture3, Qt::Key_Return);

    QCOMPARE(int(f.DrawIndex), expectIndex);
    // Enter during the opening is ignored: Tick is unchanged and no sound plays.
    if (phase == Opening) {
        QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
        QCOMPARE(f.Tick, int16_t(tick));
        QVERIFY(fx->doubles.sound.plays.isEmpty());
        return;
    }
    // Each reveal by Enter starts with sound 107.
    QCOMPARE(fx->doubles.sound.numbers().first(), 107);
    if (phase == LastBar) {
        QCOMPARE(f.DrawState, Form1::DrawPhase::None);
        // Ending the draw records the round, so one set of numbers is saved.
        QCOMPARE(int(SaveData.Numbers.size()), 1);
        return;
    }
    // The bar revealed early gets its number label, a full bar in its colour out to x 279, and the
    // ten-tick pause.
    QCOMPARE(f.Tick, int16_t(-10));
    const int revealed = expectIndex - 1;
    QCOMPARE(f.Label3[revealed]->text(), QStringLiteral("No%1").arg(f.DrawnNumbers[revealed]));
    QCOMPARE(barPixel(f, revealed, 279), platform::BgrColor(uint32_t(f.BarColors[revealed])));
}

void TestDraw::fiveEntersRevealAllAndEndTheDraw() {
    Form1& f = form();
    scriptNumbers(fx->doubles.random, {3, 14, 15, 9, 2});
    QStringList shown;
    // Records the labels while the result box is open, so the check sees what was shown when the
    // draw ended.
    fx->doubles.dialogs.whileOpen = [&](const BoxCall& call) {
        if (call.title == QStringLiteral("当選結果"))
            for (auto* l : f.Label3)
                shown << l->text();
    };
    openDraw(f);
    f.Timer1->stop();
    f.Picture3->setFocus();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(f.Picture3, Qt::Key_Return);
        QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
    }
    // The fifth press ends the draw and the same press does not start the next.
    QTest::keyClick(f.Picture3, Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    // DrawCount stays 1, so the fifth Enter did not start another round.
    QCOMPARE(DrawCount, int16_t(1));
    QVERIFY(!f.Timer1->isActive());
    QCOMPARE(shown, (QStringList{"No3", "No14", "No15", "No9", "No2"}));
    QCOMPARE(fx->doubles.dialogs.messages().last().title, QStringLiteral("当選結果"));
    QVERIFY(f.Command6->isEnabled());
    // The next Enter clicks 抽選 again.
    QTest::keyClick(f.Picture3, Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    QCOMPARE(DrawCount, int16_t(2));
    f.Timer1->stop();
}

void TestDraw::aNumberHeldByTwoCardsTurnsRedOnBoth() {
    Form1& f = form();
    BuyCard(f, 0, {2, 5, 7, 10, 11});
    BuyCard(f, 2, {1, 3, 7, 12, 16});
    BuyCard(f, 3, {1, 2, 3, 4, 5});
    scriptNumbers(fx->doubles.random, {7, 16, 8, 9, 13});
    openDraw(f);
    f.Timer1->stop();
    f.Picture3->setFocus();
    QTest::keyClick(f.Picture3, Qt::Key_Return);

    // Cards is indexed by position first and card second, and a matched number is stored negated:
    // 7 sits at position 2 on cards 0 and 2. Text1 is card × 5 + position, so their boxes are 2
    // and 12.
    QCOMPARE(Cards[2][0], int16_t(-7));
    QCOMPARE(Cards[2][2], int16_t(-7));
    QVERIFY(isRed(f.Text1[2]));
    QVERIFY(isRed(f.Text1[12]));
    for (int k = 0; k < 25; ++k)
        if (k != 2 && k != 12)
            QVERIFY2(!isRed(f.Text1[k]), qPrintable(QString::number(k)));
    // Unbought cards keep their question marks on white; bought boxes keep their numbers.
    QCOMPARE(f.Text1[5 * 4 + 2]->text(), QStringLiteral("？"));
    QCOMPARE(f.Text1[5 * 4 + 2]->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(f.Text1[2]->text(), QStringLiteral("No7"));
    QCOMPARE(f.Label3[0]->text(), QStringLiteral("No7"));
    // The red shows on screen although the cards are disabled for the draw.
    const QImage shot = f.Text1[12]->grab().toImage();
    QCOMPARE(shot.pixelColor(2, 2), platform::BgrColor(0x000000FF));

    QTest::keyClick(f.Picture3, Qt::Key_Return);
    // 16 is at position 4 of card 2, which is box 14.
    QCOMPARE(Cards[4][2], int16_t(-16));
    QVERIFY(isRed(f.Text1[14]));
    f.Timer1->stop();
}

void TestDraw::newBarSpeedAppliesFromTheNextTick() {
    Form1& f = form();
    openDraw(f);
    f.Timer1->stop();
    ticks(f, 10);  // 120 pixels at 12
    SaveData.BarSpeed = 100;
    // Bar length is ticks × the speed read on that tick, not a running sum. So 11 × 100 reveals at
    // once, where 120 + 100 would not.
    f.Timer1_Timer();  // 11 x 100 is past 320
    QCOMPARE(f.DrawIndex, uint8_t(1));
    SaveData.BarSpeed = 6;
    // After that reveal the new speed 6 takes the ten-tick pause plus 54 ticks.
    QCOMPARE(ticksToNextReveal(f), 10 + 54);
}

void TestDraw::damagedBarSpeedStillEndsTheDraw_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<QList<int>>("taken");
    // Speeds of 1 or below still grow a bar at least one pixel a tick, so each bar takes 320
    // ticks, or 330 with the pause. At 3 the first bar takes 107 ticks (107 × 3 = 321), and the
    // fifth, at half speed 1, takes 320 plus the pause.
    QTest::newRow("1: half of it is 0") << 1 << QList<int>{320, 330, 330, 330, 330};
    QTest::newRow("0") << 0 << QList<int>{320, 330, 330, 330, 330};
    QTest::newRow("negative") << -7 << QList<int>{320, 330, 330, 330, 330};
    QTest::newRow("3: half of it is 1") << 3 << QList<int>{107, 117, 117, 117, 330};
}

void TestDraw::damagedBarSpeedStillEndsTheDraw() {
    QFETCH(int, speed);
    QFETCH(QList<int>, taken);
    Form1& f = form();
    SaveData.BarSpeed = static_cast<int16_t>(speed);
    openDraw(f);
    f.Timer1->stop();
    QList<int> actual;
    for (int bar = 0; bar < 5; ++bar)
        actual << ticksToNextReveal(f);
    QCOMPARE(actual, taken);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
}

void TestDraw::afterTheDrawTheBoardIsBackAtRest() {
    Form1& f = form();
    SaveData.BarSpeed = 100;
    BuyCard(f, 1, {1, 2, 3, 4, 5});
    openDraw(f);
    f.Timer1->stop();
    // 63 ticks are the whole revealing phase at speed 100, as in the timing table.
    ticks(f, 63);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    QCOMPARE(f.HeightTwips(), 5775);
    QCOMPARE(f.pos(), QPoint(CenterLeft(int16_t(f.WidthTwips())) / 15, CenterTop(5775) / 15));
    QCOMPARE(f.Picture3->height(), 9);
    for (auto* card : f.Picture2) {
        QCOMPARE(card->y(), 136);
        QVERIFY(card->isEnabled());
    }
    for (auto* b : {f.Command6, f.Command7, f.Command8})
        QVERIFY(b->isEnabled());
    QVERIFY(!f.Command5->isEnabled());
    // Card 1, bought before the draw, is cleared afterwards: its first number is 0 again and its
    // box shows ？.
    QCOMPARE(Cards[0][1], int16_t(0));
    QCOMPARE(f.Text1[5]->text(), QStringLiteral("？"));
    for (auto* l : f.Label3)
        QVERIFY(l->text().isEmpty());
    QCOMPARE(barPixel(f, 0, 10), f.Picture5[0]->surface().background());
}

// ---- Failures ------------------------------------------------------------------------------

void TestDraw::roundPastTheLastNumberIsRefused() {
    Form1& f = form();
    // DrawCount sits at the 16-bit maximum with the four history lists sized to match, so the next
    // round number overflows.
    DrawCount = 32767;
    SaveData.BestHits.resize(32767);
    SaveData.Winnings.resize(32767);
    SaveData.Numbers.resize(32767);
    SaveData.Dates.resize(32767);
    QTest::mouseClick(f.Command6, Qt::LeftButton);

    const auto boxes = fx->doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("エラー発生"));
    // The refused round leaves the count as it was and the timer off.
    QCOMPARE(DrawCount, int16_t(32767));
    QVERIFY(!f.Timer1->isActive());
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    // The board is usable again, so the game can go on and be closed.
    for (auto* card : f.Picture2)
        QVERIFY(card->isEnabled());
    QVERIFY(f.Command6->isEnabled());
}

void TestDraw::failedTickResetsTheBoardAndGivesTheRoundBack() {
    Form1& f = form();
    SaveData.BestHits = {2};
    SaveData.Winnings = {0};
    SaveData.Numbers = {DrawNumbers{{1, 2, 3, 4, 5}}};
    SaveData.Dates = {QStringLiteral("2026/12/15 8:00:00")};
    DrawCount = 1;
    openDraw(f);
    QCOMPARE(DrawCount, int16_t(2));
    f.DrawIndex = 7;  // a state no draw reaches: the bar lookup fails
    f.Timer1_Timer();

    QVERIFY(!f.Timer1->isActive());
    const auto inputs = fx->doubles.dialogs.inputs();
    QCOMPARE(inputs.size(), 1);
    // The failure is reported through the handler under the tick's label, with error number 9 in
    // the title.
    QVERIFY(inputs[0].defaultText.endsWith(QStringLiteral(":Form1.Timer1_Timer")));
    QCOMPARE(fx->doubles.dialogs.messages().last().title, QStringLiteral("Fenyra Error! エラーナンバー：9"));
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    // The failed tick takes back the round openDraw added: DrawCount returns to 1 and the history
    // keeps its one entry.
    QCOMPARE(DrawCount, int16_t(1));
    QCOMPARE(SaveData.Numbers.size(), size_t(1));
    QCOMPARE(SaveData.Dates.size(), size_t(1));
    for (auto* card : f.Picture2)
        QVERIFY(card->isEnabled());
}

// ---- With the real timer ---------------------------------------------------------------------

void TestDraw::enterStartsTheDrawAndRevealsWithTheRealTimer() {
    Form1& f = form();
    SaveData.BarSpeed = 6;  // slow enough that the bars wait for Enter
    BuyCard(f, 0, {1, 2, 3, 4, 5});
    scriptNumbers(fx->doubles.random, {1, 2, 3, 9, 10});
    int tickUnderBox = -1;
    fx->doubles.dialogs.whileOpen = [&](const BoxCall& call) {
        if (call.title == QStringLiteral("抽選開始!")) {
            // At 100 ms the timer fires several times in 450 ms, yet Tick must still be 0 when the
            // box closes.
            QTest::qWait(450);  // the timer keeps firing under the box
            tickUnderBox = f.Tick;
        }
    };
    f.Command6->setFocus();
    // Enter on the focused draw button starts the draw just as a click does.
    QTest::keyClick(f.Command6, Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    // The focus left the disabled button for the draw panel, never the help button.
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.Picture3));

    // Waits up to ten seconds for the callback to record the tick.
    QTRY_COMPARE_WITH_TIMEOUT(tickUnderBox, 0, 10000);
    QTRY_VERIFY(f.Tick >= 2);
    QCOMPARE(barPixel(f, 0, 0), kBlue);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    // Card 0 holds 1 to 5 and 1, 2, 3 come up. Three hits make one third prize, so the money is
    // 10000, less the card's 200, plus 400.
    QCOMPARE(ThirdPrizes, uint8_t(1));
    QCOMPARE(SaveData.Money, 10000 - 200 + 400);
}

void TestDraw::clickStartsTheDrawAndKeepsEnterOnTheBoard() {
    Form1& f = form();
    // Speed 100 keeps the real-timer waits short.
    SaveData.BarSpeed = 100;
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    QVERIFY(f.focusWidget() != f.Command9);
    // Enter goes to whatever has focus after the click, or to the form itself when nothing does.
    QWidget* focused = f.focusWidget() ? f.focusWidget() : &f;
    QTRY_COMPARE_WITH_TIMEOUT(f.DrawState, Form1::DrawPhase::Revealing, 10000);
    QTRY_VERIFY(f.Tick >= 1);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(focused, Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    QCOMPARE(SaveData.Numbers.size(), size_t(1));
}

QTEST_MAIN(TestDraw)
#include "tst_draw.moc"
