// The ending screen: the fade, the banner flying together from its tiles, the
// credits typed out, the banner flying apart, and the closing steps that hand
// back to the main window and keep the ending from playing again.
#include "ending/Form5.h"
#include "lottery/Form1.h"
#include "race/Form4.h"
#include "support/MainWindowFixture.h"

#include <QFile>
#include <QPointer>
#include <QtTest>

#include <array>
#include <climits>
#include <map>
#include <set>

using namespace testing_support;

namespace {

// The credits as listed, one line of the text a line of the file, kept apart from
// the game's own copy.
QString fixtureCredits() {
    QFile file(QStringLiteral(FENYRA_SOURCE_DIR "/tests/fixtures/credits.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

// Opens the ending as the draw or the race window does. With the timer stopped
// the test steps it tick by tick.
Form5* openEnding(uint8_t endingState, bool stopTimer = true) {
    SaveData.EndingState = static_cast<EndingState>(endingState);
    Form5::ShowForm();
    Form5* form = Form5::Instance();
    if (form && stopTimer)
        form->Timer2->stop();
    return form;
}

// Opens the ending as the main window does: after a draw (EndingState 3) over
// itself, after a race (EndingState 2) while it stays hidden until the ending closes.
Form5* openEndingFrom(Form1& main, uint8_t endingState, bool stopTimer = true) {
    SaveData.EndingState = static_cast<EndingState>(endingState);
    main.OpenEnding(endingState == 2);
    Form5* form = Form5::Instance();
    if (form && stopTimer)
        form->Timer2->stop();
    return form;
}

void step(Form5* form, int ticks) {
    for (int i = 0; i < ticks; ++i)
        form->Timer2_Timer();
}

// Runs the ticks that lead up to the first tick of a phase.
void stepToPhase(Form5* form, int phase) {
    const int ticksBefore[] = {0, 256, 256 + 121, 256 + 121 + 119};
    step(form, ticksBefore[phase]);
}

// Random points that put every tile (dx, dy) away from its home, so that the
// banner flies as one piece and stays whole on every frame.
void scriptShiftedPoints(ScriptedRandom& random, int dx, int dy) {
    for (int i = 0; i < Form5::Columns; ++i) {
        for (int j = 0; j < Form5::Rows; ++j) {
            random.pushIndex(Form5::HomeLeft + 5 * i + dx + 100, 673);
            random.pushIndex(Form5::HomeTop + 5 * j + dy + 100, 561);
        }
    }
}

// The grid of tiles as the screen shows it when whole: the banner, black around it.
QImage wholeGrid() {
    const QImage banner = QImage(QStringLiteral(":/pictures/ending.bmp")).convertToFormat(QImage::Format_RGB32);
    QImage grid(320, 75, QImage::Format_RGB32);
    grid.fill(Qt::black);
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.width(); ++x)
            grid.setPixel(x, y, banner.pixel(x, y));
    return grid;
}

// Empty when the picture shows the whole grid at origin on black, else where not.
QString gridMismatch(const QImage& picture, QPoint origin) {
    const QImage grid = wholeGrid();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint g(x - origin.x(), y - origin.y());
            const QRgb expected = grid.rect().contains(g) ? grid.pixel(g) : qRgb(0, 0, 0);
            if ((picture.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF))
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x).arg(y).arg(picture.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    }
    return {};
}

QRgb greyPixel(int g) { return qRgb(g, g, g); }

}  // namespace

class TestEnding : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void tilePathRoundsHalvesToEven_data();
    void tilePathRoundsHalvesToEven();
    void creditsAreTheListedLines();
    void designAndPlace();

    void fadeGoesFromNearWhiteToBlack_data();
    void fadeGoesFromNearWhiteToBlack();
    void tick256OnlySwitchesToTheBanner();
    void bannerFliesInAndOutAsDrawn_data();
    void bannerFliesInAndOutAsDrawn();
    void randomPointsReachBeyondTheScreen();
    void bannerHoldsUntilTick121();
    void creditsAreTypedThenHeld();
    void wholeEndingTakes547TicksAndClosesItself();
    void realTimerRunsTheFade();

    void closeBoxRunsTheClosingSteps_data();
    void closeBoxRunsTheClosingSteps();
    void endingAfterADrawLeavesTheMainWindowToTheRace();
    void showingAgainDoesNotRestart();
    void errorInATickStopsTheTimerAndKeepsTheWindow();
};

void TestEnding::cleanup() {
    delete Form5::Instance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Form5::Instance());
}

void TestEnding::tilePathRoundsHalvesToEven_data() {
    QTest::addColumn<int>("home");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("at");
    QTest::newRow("at home") << 70 << 400 << 0 << 70;
    QTest::newRow("at the point") << 70 << 400 << 50 << 400;
    QTest::newRow("24.5 goes to 24") << 70 << 95 << 49 << 94;
    QTest::newRow("73.5 goes to 74") << 50 << 125 << 49 << 124;
    QTest::newRow("0.5 goes to 0") << 70 << 95 << 1 << 70;
    QTest::newRow("1.5 goes to 2") << 50 << 125 << 1 << 52;
    QTest::newRow("-24.5 goes to -24") << 70 << 45 << 49 << 46;
    QTest::newRow("-1.5 goes to -2") << 120 << 45 << 1 << 118;
    QTest::newRow("-68.6 goes to -69") << 70 << 0 << 49 << 1;
    QTest::newRow("far left corner") << 385 << -100 << 49 << -90;
    QTest::newRow("far right corner") << 70 << 572 << 49 << 562;
    // The whole place is rounded, so the home's own parity decides a half.
    QTest::newRow("odd home, 71.5 goes to 72") << 75 << -100 << 1 << 72;
    QTest::newRow("odd home, 75.5 goes to 76") << 75 << 76 << 25 << 76;
    QTest::newRow("odd row, 56.5 goes to 56") << 55 << 58 << 25 << 56;
    QTest::newRow("odd row, -0.5 goes to 0") << 55 << 0 << 1 << 54;
}

void TestEnding::tilePathRoundsHalvesToEven() {
    QFETCH(int, home);
    QFETCH(int, point);
    QFETCH(int, numerator);
    QFETCH(int, at);
    QCOMPARE(TilePath(home, point, numerator), at);
}

void TestEnding::creditsAreTheListedLines() {
    const QString expected = fixtureCredits();
    QCOMPARE(expected.size(), 89);
    QCOMPARE(EndingCredits(), expected);
}

void TestEnding::designAndPlace() {
    GameDoubles doubles;  // a 1024 x 768 screen
    Form5* form = openEnding(3);
    QVERIFY(form);
    QCOMPARE(form->size(), QSize(474, 362));
    QCOMPARE(form->pos(), QPoint(275, 203));
    QVERIFY(form->windowFlags().testFlag(Qt::Tool));
    // No caption, and not an empty title either, for which the window system
    // would show the program's name.
    QCOMPARE(form->windowTitle(), QStringLiteral(" "));
    QCOMPARE(form->Pic->geometry(), QRect(0, 0, 473, 361));
    QCOMPARE(form->Label1->geometry(), QRect(0, 184, 465, 177));
    QCOMPARE(form->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(form->Label1->text().isEmpty());
    QVERIFY(form->Picture1->isHidden());
    QCOMPARE(form->Picture1->size(), QSize(307, 62));
    QCOMPARE(form->Pic->surface().image().pixel(200, 100) & 0xFFFFFF, 0u);
    QCOMPARE(form->Timer2->interval(), 100);
}

void TestEnding::fadeGoesFromNearWhiteToBlack_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("grey");
    QTest::newRow("tick 1") << 1 << 254;
    QTest::newRow("tick 2") << 2 << 253;
    QTest::newRow("tick 128") << 128 << 127;
    QTest::newRow("tick 254") << 254 << 1;
    QTest::newRow("tick 255") << 255 << 0;
}

void TestEnding::fadeGoesFromNearWhiteToBlack() {
    QFETCH(int, ticks);
    QFETCH(int, grey);
    GameDoubles doubles;
    Form5* form = openEnding(3);
    step(form, ticks);
    QCOMPARE(form->Phase, Form5::EndingPhase::Fade);
    QCOMPARE(form->Tick, ticks);
    QCOMPARE(form->Pic->backColor(), uint32_t(grey | grey << 8 | grey << 16));
    const QImage shown = form->Pic->grab().toImage();
    QCOMPARE(shown.pixel(10, 10) & 0xFFFFFF, greyPixel(grey) & 0xFFFFFF);
    QCOMPARE(shown.pixel(472, 360) & 0xFFFFFF, greyPixel(grey) & 0xFFFFFF);
}

void TestEnding::tick256OnlySwitchesToTheBanner() {
    GameDoubles doubles;
    Form5* form = openEnding(3);
    step(form, 255);
    const QImage before = form->Pic->surface().image().copy();
    const int drawn = doubles.random.drawn;
    form->Timer2_Timer();
    QCOMPARE(form->Phase, Form5::EndingPhase::Banner);
    QCOMPARE(form->Tick, 0);
    QCOMPARE(form->Pic->backColor(), 0u);
    QCOMPARE(form->Pic->surface().image(), before);
    QCOMPARE(doubles.random.drawn, drawn);
    QCOMPARE(form->Timer2->interval(), 100);
}

void TestEnding::bannerFliesInAndOutAsDrawn_data() {
    // Every tile is 50 to the right of and 100 below its home; the banner's top
    // left corner is then 70 + 50 * k / 50, 50 + 100 * k / 50 for the fraction
    // k / 50 of the way out (whole numbers, so the banner moves in one piece;
    // the rounding of halves is checked on TilePath itself).
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("tick");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("assembling, tick 1") << 1 << 1 << QPoint(70 + 49, 50 + 98);
    QTest::newRow("assembling, tick 25") << 1 << 25 << QPoint(70 + 25, 50 + 50);
    QTest::newRow("assembling, tick 50") << 1 << 50 << QPoint(70, 50);
    QTest::newRow("scattering, tick 1") << 3 << 1 << QPoint(70 + 1, 50 + 2);
    QTest::newRow("scattering, tick 50") << 3 << 50 << QPoint(70 + 50, 50 + 100);
}

void TestEnding::bannerFliesInAndOutAsDrawn() {
    QFETCH(int, phase);
    QFETCH(int, tick);
    QFETCH(QPoint, origin);
    GameDoubles doubles;
    Form5* form = openEnding(3);
    stepToPhase(form, phase);
    scriptShiftedPoints(doubles.random, 50, 100);
    step(form, tick);
    QCOMPARE(form->Phase, static_cast<Form5::EndingPhase>(phase));
    QCOMPARE(form->Tick, tick);
    QCOMPARE(form->ScatterX[0][0], int16_t(120));
    QCOMPARE(form->ScatterY[63][14], int16_t(220));
    const QString mismatch = gridMismatch(form->Pic->surface().image(), origin);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // What the window shows is that frame.
    QCOMPARE(form->Pic->grab().toImage().convertToFormat(QImage::Format_RGB32),
             form->Pic->surface().image().convertToFormat(QImage::Format_RGB32));
}

void TestEnding::randomPointsReachBeyondTheScreen() {
    GameDoubles doubles;
    Form5* form = openEnding(3);
    stepToPhase(form, 1);
    // Tile (0, 0) starts at the far left on its own row; every other tile at the
    // far right bottom corner.
    doubles.random.pushIndex(0, 673);
    doubles.random.pushIndex(150, 561);
    for (int t = 1; t < Form5::Columns * Form5::Rows; ++t) {
        doubles.random.pushIndex(672, 673);
        doubles.random.pushIndex(560, 561);
    }
    form->Timer2_Timer();
    QCOMPARE(form->ScatterX[0][0], int16_t(-100));
    QCOMPARE(form->ScatterY[0][0], int16_t(50));
    QCOMPARE(form->ScatterX[63][14], int16_t(572));
    QCOMPARE(form->ScatterY[63][14], int16_t(460));
    // On tick 29 tile (0, 0) is 21/50 of the way out, at x = 70 - 71.4 rounded,
    // -1: its left column is out of sight and the other four show at the edge.
    step(form, 28);
    const QImage shown = form->Pic->surface().image();
    const QImage grid = wholeGrid();
    for (int r = 0; r < 5; ++r) {
        for (int x = 0; x < 4; ++x)
            QCOMPARE(shown.pixel(x, 50 + r) & 0xFFFFFF, grid.pixel(x + 1, r) & 0xFFFFFF);
        QCOMPARE(shown.pixel(4, 50 + r) & 0xFFFFFF, 0u);
    }
}

void TestEnding::bannerHoldsUntilTick121() {
    GameDoubles doubles;
    Form5* form = openEnding(3);
    stepToPhase(form, 1);
    step(form, 50);
    const QImage whole = form->Pic->surface().image().copy();
    QVERIFY(gridMismatch(whole, QPoint(70, 50)).isEmpty());
    step(form, 70);
    QCOMPARE(form->Phase, Form5::EndingPhase::Banner);
    QCOMPARE(form->Tick, 120);
    QCOMPARE(form->Pic->surface().image(), whole);
    QCOMPARE(form->Timer2->interval(), 100);
    form->Timer2_Timer();
    QCOMPARE(form->Phase, Form5::EndingPhase::Credits);
    QCOMPARE(form->Tick, 0);
    QCOMPARE(form->Timer2->interval(), 300);
    QVERIFY(form->Label1->text().isEmpty());
}

void TestEnding::creditsAreTypedThenHeld() {
    const QString credits = fixtureCredits();
    QCOMPARE(credits.size(), 89);
    GameDoubles doubles;
    Form5* form = openEnding(3);
    stepToPhase(form, 2);
    for (int k = 1; k <= 89; ++k) {
        form->Timer2_Timer();
        QString shown = credits.left(k);
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QCOMPARE(form->Label1->text(), shown);
    }
    // The complete credits show in red in the lower half, below the banner.
    const QImage frame = form->grab().toImage();
    int red = 0;
    for (int y = 184; y < 361; ++y)
        for (int x = 0; x < 473; ++x)
            if (qRed(frame.pixel(x, y)) > 150 && qGreen(frame.pixel(x, y)) < 90 && qBlue(frame.pixel(x, y)) < 90)
                ++red;
    QVERIFY2(red > 200, qPrintable(QString::number(red)));

    const QString complete = form->Label1->text();
    step(form, 29);
    QCOMPARE(form->Phase, Form5::EndingPhase::Credits);
    QCOMPARE(form->Tick, 89 + 29);
    QCOMPARE(form->Label1->text(), complete);
    QCOMPARE(form->Timer2->interval(), 300);
    form->Timer2_Timer();
    QCOMPARE(form->Phase, Form5::EndingPhase::Scatter);
    QCOMPARE(form->Tick, 0);
    QVERIFY(form->Label1->text().isEmpty());
    QCOMPARE(form->Timer2->interval(), 100);
}

void TestEnding::wholeEndingTakes547TicksAndClosesItself() {
    MainWindowFixture game;
    game.start();
    game.form().hide();
    QPointer<Form5> form = openEndingFrom(game.form(), 2);
    std::map<int, int> ticks;
    std::map<int, std::set<int>> intervals;
    while (Form5::Instance() && ticks.size() <= 4 && ticks[static_cast<int>(form->Phase)] < 1000) {
        const int phase = static_cast<int>(form->Phase);
        intervals[phase].insert(form->Timer2->interval());
        form->Timer2_Timer();
        ++ticks[phase];
    }
    QCOMPARE(ticks[0], 256);
    QCOMPARE(ticks[1], 121);
    QCOMPARE(ticks[2], 89 + 30);
    QCOMPARE(ticks[3], 51);
    QCOMPARE(intervals[0], std::set<int>{100});
    QCOMPARE(intervals[1], std::set<int>{100});
    QCOMPARE(intervals[2], std::set<int>{300});
    QCOMPARE(intervals[3], std::set<int>{100});
    QVERIFY(!Form5::Instance());
    QCOMPARE(SaveData.EndingState, EndingState::Played);
    QVERIFY(game.form().isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
}

void TestEnding::realTimerRunsTheFade() {
    GameDoubles doubles;
    QPointer<Form5> form = openEnding(3, false);
    QVERIFY(form->Timer2->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(form->Tick >= 3, 10000);
    QCOMPARE(form->Phase, Form5::EndingPhase::Fade);
    const uint32_t grey = static_cast<uint32_t>(255 - form->Tick);
    QCOMPARE(form->Pic->backColor(), grey | grey << 8 | grey << 16);
    form->close();
    QVERIFY(!form->Timer2->isActive());
    QCOMPARE(SaveData.EndingState, EndingState::Played);
}

void TestEnding::closeBoxRunsTheClosingSteps_data() {
    QTest::addColumn<int>("endingState");
    QTest::addColumn<int>("ticks");
    QTest::newRow("after a race, during the fade") << 2 << 10;
    QTest::newRow("after a race, during the credits") << 2 << 256 + 121 + 40;
    QTest::newRow("after a draw, during the fade") << 3 << 10;
    QTest::newRow("after a draw, while scattering") << 3 << 256 + 121 + 119 + 20;
}

void TestEnding::closeBoxRunsTheClosingSteps() {
    QFETCH(int, endingState);
    QFETCH(int, ticks);
    MainWindowFixture game;
    game.start();
    const bool fromRace = endingState == 2;
    if (fromRace)
        game.form().hide();
    QPointer<Form5> form = openEndingFrom(game.form(), static_cast<uint8_t>(endingState), false);
    QVERIFY(form->isVisible());
    step(form, ticks);
    QVERIFY(form->close());
    QVERIFY(!form->Timer2->isActive());
    QVERIFY(game.form().isVisible());
    QCOMPARE(SaveData.EndingState, EndingState::Played);
    QVERIFY(!Form5::Instance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
}

void TestEnding::endingAfterADrawLeavesTheMainWindowToTheRace() {
    // The main window stays usable under an ending started by a draw; a later
    // draw may hide it for a race while the ending still plays. The ending's
    // close must not bring it back over the race: only leaving the race does.
    MainWindowFixture game;
    game.start();
    QPointer<Form5> form = openEndingFrom(game.form(), 3);
    DrawCount = 1;
    SaveData.BestHits = {4};
    SaveData.Winnings = {0};
    SaveData.Numbers = {DrawNumbers{{1, 2, 3, 4, 16}}};
    SaveData.Dates = {QStringLiteral("2026/12/16 9:05:07")};
    PrizeMoney = 2500;
    game.form().OpenRace();
    QPointer<Form4> race = Form4::Instance();
    QVERIFY(race && race->isVisible());
    QVERIFY(!game.form().isVisible());

    QVERIFY(form->close());
    QCOMPARE(SaveData.EndingState, EndingState::Played);
    QVERIFY(!game.form().isVisible());
    QVERIFY(race->isVisible());

    const int32_t money = SaveData.Money;
    QVERIFY(race->close());
    QVERIFY(game.form().isVisible());
    QCOMPARE(SaveData.Money, money + 2500);
    QVERIFY(!Form5::Instance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(race.isNull());
}

void TestEnding::showingAgainDoesNotRestart() {
    GameDoubles doubles;
    Form5* form = openEnding(3);
    step(form, 5);
    Form5::ShowForm();
    QCOMPARE(Form5::Instance(), form);
    QCOMPARE(form->Tick, 5);
    QCOMPARE(form->Phase, Form5::EndingPhase::Fade);
    form->close();
    // Once played, the game's record says so; only a 0 lets the ending start.
    QCOMPARE(SaveData.EndingState, EndingState::Played);
}

void TestEnding::errorInATickStopsTheTimerAndKeepsTheWindow() {
    MainWindowFixture game;
    game.start();
    Form5* form = openEndingFrom(game.form(), 3, false);
    form->Tick = INT_MAX;
    bool tickingUnderTheBox = true;
    game.doubles.dialogs.whileOpen = [&](const BoxCall&) { tickingUnderTheBox = form->Timer2->isActive(); };
    form->Timer2_Timer();
    game.doubles.dialogs.whileOpen = nullptr;
    const auto boxes = game.doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("エラー発生"));
    QVERIFY(!tickingUnderTheBox);
    QVERIFY(!form->Timer2->isActive());
    QCOMPARE(Form5::Instance(), form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->Phase, Form5::EndingPhase::Fade);
    QCOMPARE(form->Tick, INT_MAX);
    QCOMPARE(SaveData.EndingState, EndingState::AfterDraw);
    form->close();
    QCOMPARE(SaveData.EndingState, EndingState::Played);
}

QTEST_MAIN(TestEnding)
#include "tst_ending.moc"
