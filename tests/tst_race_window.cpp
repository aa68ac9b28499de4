// The bonus race window, driven as the player drives it: its set-up, the bet
// menu, the betting time and the race from its timer, the payout and leaving.
#include "common/CommonModule.h"
#include "lottery/Form1.h"
#include "race/Form4.h"
#include "rules/RaceRules.h"
#include "ending/Form5.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>
#include <functional>
#include <memory>
#include <random>

using namespace testing_support;

using Ks = std::array<int, 5>;
// Registers the five-int array with the meta-type system so that QTest data columns declared with
// addColumn<Ks> and read back with QFETCH(Ks, ...) accept it. Each entry is one runner's odds
// draw.
Q_DECLARE_METATYPE(Ks)

namespace {

// kOverflowTitle is the message box title that the overflow tests expect whenever a count, a
// payout or the money would pass the 32-bit range.
const QString kOverflowTitle = QStringLiteral("エラー発生");
// kTypedTitle is the title of the typed-amount input box, and also of the message boxes that
// reject an answer typed into it.
const QString kTypedTitle = QStringLiteral("もっと細かく賭ける");
// kShort serves twice. It is the text that rejects a typed amount above the pool, and it is the
// title of the Yes/No question asked when a fixed amount exceeds the pool.
const QString kShort = QStringLiteral("当選金が足りません");
// kBadNumber is the rejection text for a typed answer that is not plain ASCII digits, such as "5
// 00", "-5", "1e3" or full-width digits.
const QString kBadNumber = QStringLiteral("数値が不正です");

// Masks off the alpha byte so that pixels compare on colour alone. For example, 0xFFFFFFFF and
// 0x00FFFFFF both give white, 0xFFFFFF.
QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// A started game whose last draw opened the race with `pool` yen, the main
// window hidden as the prize evaluation leaves it.
class RaceFixture {
public:
    // main.start() must run first; the save fields and the pool are written over what it set.
    // Winnings starts as {400, 0, 0} so the leaving tests can see the third entry take the pool.
    explicit RaceFixture(int32_t pool, int16_t bonusWait = 20) {
        main.start();
        SaveData.BonusWait = bonusWait;
        DrawCount = 3;
        SaveData.Winnings = {400, 0, 0};
        PrizeMoney = pool;
        main.form().hide();
    }
    // Deletes whatever race window is current when the test body ends. cleanup() deletes
    // Form4::Instance() again afterwards.
    ~RaceFixture() { delete Form4::Instance(); }

    // Scripts the next set-up: ground tile t, odds draws k, the favourite's place in the letters.
    void scriptSetUp(int tile, Ks ks, float favouriteR = 0.0f) {
        // pushIndex(i, n) scripts a draw that selects choice i of n. The tests show tile 2 giving
        // TileX 100 and tile 4 giving 200, which is 50 pixels of the sheet per tile.
        random().pushIndex(tile, 5);
        // One odds draw per runner, each within that runner's range size OddsRanges[i].n. The
        // order of pushes must match the order in which the set-up draws them.
        for (int i = 0; i < 5; ++i)
            random().pushIndex(ks[size_t(i)], race::OddsRanges[size_t(i)].n);
        // The favourite draw is pushed as a raw fraction, not an index. The tests pass r = (place
        // − 0.5) / length to land in the middle of one letter.
        random().script.push_back(favouriteR);
    }

    // Opens the race as the prize evaluation does, through the main window.
    Form4& open() {
        // Opens the window through the main form, as the game does, rather than constructing Form4
        // directly. The instance is then fetched for the other helpers.
        main.form().OpenRace();
        form = Form4::Instance();
        return *form;
    }

    // Runs the betting time tick by tick until the race starts.
    int runToStart() {
        // The 100000 cap ends the loop if the race never starts. With the default BonusWait of 20
        // the race starts on tick 210, so the cap is far from reached.
        int ticks = 0;
        while (form->Racing == Form4::RaceState::Betting && ticks < 100000) {
            form->Timer1_Timer();
            ++ticks;
        }
        return ticks;
    }

    // Places a bet through the typed-amount command.
    void bet(int runner, int amount) {
        // The typed amount goes through the same validation as the player's input. An amount above
        // the pool would bring a kShort box instead of a bet.
        form->BetTarget = uint8_t(runner);
        dialogs().inputAnswers.push_back(QString::number(amount));
        form->mnuKakeru_Click();
    }

    // One race tick in which runner `winner` steps from 49 to 48 and wins:
    // the runners before it do not move.
    void finishTick(int winner) {
        // Runners other than the winner are parked at 600. This keeps them far from the finish, so
        // only the winner can end the tick.
        for (int i = 0; i < 5; ++i)
            form->Positions[size_t(i)] = i == winner ? 49 : 600;
        // A 0.0 draw makes a runner stand still, as the "201 may stand" row shows. The runners
        // indexed before the winner therefore stay put.
        for (int i = 0; i < winner; ++i)
            random().script.push_back(0.0f);
        // A step of 1 takes the winner from 49 to 48, which counts as finishing. Runners after it
        // draw nothing, because the first finisher ends the tick.
        random().pushIndex(1, form->Speeds[size_t(winner)]);
        form->Timer1_Timer();
    }

    // Accessors to the fake dialogs, the scripted random source and the fake sound owned by the
    // main window fixture.
    FakeDialogs& dialogs() { return main.doubles.dialogs; }
    ScriptedRandom& random() { return main.doubles.random; }
    FakeSound& sound() { return main.doubles.sound; }

    MainWindowFixture main;
    Form4* form = nullptr;
};

// Delivers pending deleteLater events now, so a test can check that Form4::Instance() is gone once
// the window has closed.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Waits for the bet menu to open, runs `whileOpen`, then chooses `pick` with
// the keyboard as the player would. Records whether a menu opened at all.
struct PopupChooser {
    // Runs while the menu is still open, before the choice. The wait tests use it to let the
    // betting time run out underneath the menu.
    std::function<QAction*()> pick;
    // Set once a popup has been seen, so a test can tell "no menu opened" apart from "menu opened
    // and closed".
    std::function<void()> whileOpen;
    // A 5 ms poll, because QMenu::exec runs its own event loop. The clicking test does not get
    // control back until the menu closes, but timers still fire inside that loop.
    bool opened = false;
    QTimer poll;

    // Must be armed before the click that opens the menu. The first poll that finds an active
    // popup stops the timer, so the chooser acts on one menu only.
    void arm() {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            // Only a QMenu popup counts. Until one is active, each timeout returns and the poll
            // keeps running.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            opened = true;
            if (whileOpen)
                whileOpen();
            // Making the action active and pressing Return triggers it through the menu's own key
            // handling, the same path the player's keyboard takes.
            QAction* action = pick ? pick() : nullptr;
            if (action) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        poll.start();
    }
};

}  // namespace

// QtTest runs each private slot as a test function. Each _data slot supplies the rows for the slot
// of the same name, and cleanup() runs after every test function.
class TestRaceWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    // Set-up and odds.
    void firstViewShowsRunnersStandingBehindTheStartLine();
    void windowLooksAsDesigned();
    void favouriteIsDrawnFromTheWeights_data();
    void favouriteIsDrawnFromTheWeights();
    void nextRaceIsSetUpAnewAfterAFinish();

    // Betting.
    void betMenuHoldsItsFifteenItemsInOrder();
    void clickOnABetLabelOpensTheMenuForItsRunner();
    void clickOnABetLabelDuringARaceDoesNothing();
    void fixedAmount_data();
    void fixedAmount();
    void wholePoolGoesOnTheRunnerEvenWhenEmpty_data();
    void wholePoolGoesOnTheRunnerEvenWhenEmpty();
    void takeBackReturnsBetsToThePool();
    void typedAmount_data();
    void typedAmount();
    void raceStartingDuringAWaitMovesNothing_data();
    void raceStartingDuringAWaitMovesNothing();
    void answerGivenInTheNextBettingTimeMovesNothing_data();
    void answerGivenInTheNextBettingTimeMovesNothing();
    void poolPlusBetsStaysTheSameUnderAnyCommands();

    // Betting time and race.
    void raceStartsOneSecondAfterTheBarIsFull_data();
    void raceStartsOneSecondAfterTheBarIsFull();
    void runnersStepByTheirStretch_data();
    void runnersStepByTheirStretch();
    void startLineShowsOnlyWhileARunnerWasOverIt_data();
    void startLineShowsOnlyWhileARunnerWasOverIt();
    void finishIsAtX48_data();
    void finishIsAtX48();
    void firstFinisherInIndexOrderWinsAndTheResultWaitsOverTheLastFrame();
    void payoutAddsBetTimesOddsToThePool_data();
    void payoutAddsBetTimesOddsToThePool();
    void winnerWithoutABetLosesEveryBet();
    void payoutOverflowPaysNothing_data();
    void payoutOverflowPaysNothing();
    void errorInARaceVoidsItAndReturnsTheStakes();
    void errorInTheBettingTimeStopsTheTimerOnly();
    void failingTickStopsTheTimerBeforeItsReport_data();
    void failingTickStopsTheTimerBeforeItsReport();
    void bonusWaitOfZeroIsReportedAndNoRaceStarts();
    void theRealTimerRunsTheBettingTimeAndTheRace();

    // The explanation text.
    void explanationIsOnlyShownAndTheWindowOpensWithNoControlFocused();

    // Leaving.
    void dropOutEndsTheBonusWithThePool_data();
    void dropOutEndsTheBonusWithThePool();
    void closeBoxDuringARaceIsRefused();
    void standingBetsKeepTheWindowOpen();
    void endingStartsTheFirstTimeMoneyReachesAMillion_data();
    void endingStartsTheFirstTimeMoneyReachesAMillion();
    void moneyOverflowOnLeavingKeepsTheMoneyAndClosesTheWindow();
};

// Deletes both windows after every test, so the next one starts with no instance. The check for no
// active popup stops a menu left open by a failed test from swallowing later events.
void TestRaceWindow::cleanup() {
    delete Form4::Instance();
    delete Form5::Instance();
    QVERIFY(!QApplication::activePopupWidget());
}

// ---- Set-up and odds ------------------------------------------------------------------------

void TestRaceWindow::windowLooksAsDesigned() {
    // Checks the static layout, label colours and tiled background as the window is built, with no
    // scripted draws.
    RaceFixture fx(30000);
    Form4& f = fx.open();
    // Each colour is written as 0x00BBGGRR and passed through platform::BgrColor before it is
    // compared. The entries follow runner order 0 to 4.
    const uint32_t colours[5] = {0x00C0C0FF, 0x00FFC0C0, 0x00C0FFC0, 0x00FFC0FF, 0x00C0FFFF};
    for (int i = 0; i < 5; ++i) {
        // Places in twips inside their frame: 120, 360 + 360 i and 2280, 360 + 360 i.
        QCOMPARE(f.Label2[size_t(i)]->geometry(), QRect(8, 24 + 24 * i, 145, 15));
        QCOMPARE(f.Label3[size_t(i)]->geometry().topLeft(), QPoint(152, 24 + 24 * i));
        QCOMPARE(f.Label2[size_t(i)]->palette().color(QPalette::Window), platform::BgrColor(colours[i]));
        QCOMPARE(f.Label3[size_t(i)]->palette().color(QPalette::Window), platform::BgrColor(colours[i]));
        QCOMPARE(f.Label3[size_t(i)]->text(), QStringLiteral("0円"));
    }
    QCOMPARE(f.Command1->text(), QStringLiteral("DropOut"));
    // The race picture is 761 by 289 pixels. The sprite tests rely on its right edge, since
    // sprites drawn at x 705 get only 56 columns.
    QCOMPARE(f.Picture1->geometry(), QRect(16, 72, 761, 289));
    // The window's background is the game's tile, 108 x 27, from the top left.
    const QImage tile = QImage(QStringLiteral(":/pictures/tile.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage& bg = f.Background.image();
    // (108, 27) checks the wrap back to the tile's (0, 0). (108·7 + 5, 27·20 + 9) maps to (5, 9),
    // and (60, 13) lies inside the first tile.
    for (const QPoint& at : {QPoint(0, 0), QPoint(108, 27), QPoint(108 * 7 + 5, 27 * 20 + 9), QPoint(60, 13)})
        QCOMPARE(bg.pixel(at), tile.pixel(at.x() % 108, at.y() % 27));
}

void TestRaceWindow::firstViewShowsRunnersStandingBehindTheStartLine() {
    RaceFixture fx(30000);
    // Tile 2 gives TileX 100. The odds draws {3, 5, 0, 39, 99} give 1.3, 2.5, 3, 8.9 and 25.9, and
    // r 0 makes runner 0 the favourite.
    fx.scriptSetUp(2, {3, 5, 0, 39, 99}, 0.0f);
    Form4& f = fx.open();

    QCOMPARE(f.windowTitle(), QStringLiteral("Fenyra\u3000～ぽるみ～\u3000ボーナス！"));
    QVERIFY(f.isVisible());
    // Centred on the 1024 x 768 screen of the test double: (15360 - 11895) / 2 twips.
    QCOMPARE(f.pos(), QPoint(1732 / 15, (11520 - 8520) / 2 / 15));
    // 50 pixels per tile: tile 2 gives 100.
    QCOMPARE(f.TileX, int16_t(100));
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
    QCOMPARE(f.Tick, 0);
    QVERIFY(f.Timer1->isActive());
    // Ticks every 100 ms, so ten ticks make one second of betting time.
    QCOMPARE(f.Timer1->interval(), 100);
    QVERIFY(f.Command1->isEnabled());
    const QStringList names{QStringLiteral("1番\u3000赤太郎  1.3"), QStringLiteral("2番\u3000青太郎  2.5"),
                            QStringLiteral("3番\u3000緑太郎  3"), QStringLiteral("4番\u3000紫太郎  8.9"),
                            QStringLiteral("5番\u3000黄太郎  25.9")};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(f.Label2[size_t(i)]->text(), names[i]);
        QCOMPARE(f.Label3[size_t(i)]->text(), QStringLiteral("0円"));
        // 705 is the standing place behind the start line. Every runner begins there.
        QCOMPARE(f.Positions[size_t(i)], int16_t(705));
        QCOMPARE(f.Bets[size_t(i)], 0);
    }
    // r = 0 draws the first letter: runner 0.
    QCOMPARE(f.Speeds, (std::array<int16_t, 5>{8, 5, 5, 5, 5}));
    // QTextEdit returns paragraphs joined with \n, so the expected text has its \r\n pairs
    // replaced before the comparison.
    QCOMPARE(f.Text1->toPlainText(), race::ExplanationText(30000).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The pool is shown through FormatYen: 30000 appears as 3万0000.
    QCOMPARE(f.Label1->text(), QStringLiteral("太郎のレースに投票してください  \u3000現在の当選金は3万0000円です"));

    // The race picture: ground from tile 2, both white lines, five standing runners.
    const QImage& pic = f.Picture1->surface().image();
    const QImage& sheet = f.Picture2->surface().image();
    QCOMPARE(pic.size(), QSize(761, 289));
    QCOMPARE(sheet.size(), QSize(450, 249));
    // Ground pixels come from the sheet at x = TileX + x mod 50 and y = 204 + y mod 45. With TileX
    // 100, (300, 3) reads the sheet at (100, 207).
    QCOMPARE(rgb(pic, 300, 3), rgb(sheet, 100 + 300 % 50, 204 + 3));
    // White columns at 40 to 49 (the finish) and 688 to 697 (the start line). Column 698 is ground
    // again, as the next check shows.
    for (int x : {40, 49, 688, 697})
        QCOMPARE(rgb(pic, x, 150), 0xFFFFFFu);
    QCOMPARE(rgb(pic, 698, 150), rgb(sheet, 100 + 698 % 50, 204 + 150 % 45));
    // Each black pixel of the sheet's column block at x 375, in the fourth 51-pixel row band,
    // selects a pixel. That pixel of lane i's cell (x = 75·i) must appear at (705 + x, 51·lane +
    // 10 + y).
    for (int lane = 0; lane < 5; ++lane) {
        int drawn = 0;
        for (int y = 0; y < 51; ++y)
            for (int x = 0; x < 56; ++x)
                if (rgb(sheet, 375 + x, 3 * 51 + y) == 0) {
                    QCOMPARE(rgb(pic, 705 + x, lane * 51 + 10 + y), rgb(sheet, lane * 75 + x, 3 * 51 + y));
                    ++drawn;
                }
        // More than 300 selected pixels per lane makes sure the comparison did not pass vacuously.
        QVERIFY(drawn > 300);
    }
    // The betting bar is empty.
    const QImage& bar = f.Picture3->surface().image();
    QCOMPARE(bar.width(), f.width());
    QCOMPARE(rgb(bar, 0, 5), 0xE0E0E0u);
    QCOMPARE(rgb(bar, bar.width() - 1, 5), 0xE0E0E0u);
    // The bar grows one step per tick. The step is width / BonusWait / 10: with BonusWait 20 that
    // is width / 200, so the bar is full after 200 ticks.
    QCOMPARE(f.BarStep, float(bar.width()) / 20.0f / 10.0f);
}

// Each row names a 1-based letter place in a string of length letters, with each runner holding a
// run of letters as long as its weight. The expected favourite is the runner that owns that place.
void TestRaceWindow::favouriteIsDrawnFromTheWeights_data() {
    QTest::addColumn<Ks>("ks");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("favourite");
    // Weights 17, 16, 15, 13, 2.
    QTest::newRow("lowest odds, last A") << Ks{0, 0, 0, 0, 0} << 63 << 17 << 0;
    QTest::newRow("lowest odds, first B") << Ks{0, 0, 0, 0, 0} << 63 << 18 << 1;
    QTest::newRow("lowest odds, last E") << Ks{0, 0, 0, 0, 0} << 63 << 63 << 4;
    // Weights 26, 25, 24, 22, 2.
    QTest::newRow("25.9, last D") << Ks{0, 0, 0, 0, 99} << 99 << 97 << 3;
    QTest::newRow("25.9, first E") << Ks{0, 0, 0, 0, 99} << 99 << 98 << 4;
    // Weights 16, 14, 12, 9, 2.
    QTest::newRow("highest odds, last C") << Ks{9, 19, 29, 39, 0} << 53 << 42 << 2;
    QTest::newRow("highest odds, first D") << Ks{9, 19, 29, 39, 0} << 53 << 43 << 3;
    // 16.3 with 2.3 gives runner 1 fifteen letters, not sixteen: 17 A, then B 18..32.
    QTest::newRow("16.3 with 2.3, last B") << Ks{0, 3, 0, 0, 3} << 62 << 32 << 1;
    QTest::newRow("16.3 with 2.3, first C") << Ks{0, 3, 0, 0, 3} << 62 << 33 << 2;
    // 16.0 with 8.9 gives runner 3 nine letters: 17 + 16 + 15 = 48, D 49..57.
    QTest::newRow("16.0 with 8.9, last D") << Ks{0, 0, 0, 39, 0} << 59 << 57 << 3;
    QTest::newRow("16.0 with 8.9, first E") << Ks{0, 0, 0, 39, 0} << 59 << 58 << 4;
}

void TestRaceWindow::favouriteIsDrawnFromTheWeights() {
    QFETCH(Ks, ks);
    QFETCH(int, length);
    QFETCH(int, place);
    QFETCH(int, favourite);
    RaceFixture fx(1000);
    // Aims at the middle of the letter. For place 17 of 63, r = 16.5 / 63, and 16.5 falls in the
    // 17th letter, the last of runner 0's 17.
    fx.scriptSetUp(0, ks, (float(place) - 0.5f) / float(length));
    Form4& f = fx.open();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.Speeds[size_t(i)], int16_t(i == favourite ? 8 : 5));
}

// Finishes a race and checks that the finishing tick draws a fresh tile, fresh odds, a fresh
// favourite and a fresh picture before control returns.
void TestRaceWindow::nextRaceIsSetUpAnewAfterAFinish() {
    RaceFixture fx(1000);
    fx.scriptSetUp(0, {0, 0, 0, 0, 0}, 0.0f);
    Form4& f = fx.open();
    fx.runToStart();
    // Queued before the next set-up's draws, because the finishing tick draws the winner's step
    // first and sets up the next race after it.
    fx.random().pushIndex(1, 5);  // the winner's step
    // Tile 4 gives TileX 200. The draws {9, 19, 29, 39, 99} give runner 4 odds of 25.9, and r 0.99
    // falls in the last letter, so runner 4 becomes the favourite.
    fx.scriptSetUp(4, {9, 19, 29, 39, 99}, 0.99f);
    fx.finishTick(0);
    QCOMPARE(f.TileX, int16_t(200));
    QCOMPARE(f.Label2[4]->text(), QStringLiteral("5番\u3000黄太郎  25.9"));
    QCOMPARE(f.Speeds, (std::array<int16_t, 5>{5, 5, 5, 5, 8}));
    // Ground at (3, 3) now reads the sheet at (200 + 3, 204 + 3), which is tile 4.
    QCOMPARE(rgb(f.Picture1->surface().image(), 3, 3), rgb(f.Picture2->surface().image(), 203, 207));
    // The bar is back to its empty grey for the new betting time.
    QCOMPARE(rgb(f.Picture3->surface().image(), 0, 5), 0xE0E0E0u);
}

// ---- Betting -----------------------------------------------------------------------------------------

void TestRaceWindow::betMenuHoldsItsFifteenItemsInOrder() {
    // The menu holds seven fixed amounts, then the whole pool, the two take-back commands and the
    // typed amount, with separators between the groups.
    RaceFixture fx(1000);
    Form4& f = fx.open();
    const QStringList captions{"100円賭ける", "300円賭ける", "500円賭ける", "1000円賭ける", "5000円賭ける",
                               "1万円賭ける", "10万円賭ける", "-", "すべての当選金を賭ける", "-",
                               "賭け金をリセット", "-", "すべての賭け金をリセット", "-", "もっと細かく賭ける"};
    const auto actions = f.Popmenu->actions();
    QCOMPARE(actions.size(), 15);
    for (int i = 0; i < 15; ++i)
        QCOMPARE(actions[i]->isSeparator() ? QStringLiteral("-") : actions[i]->text(), captions[i]);
    QCOMPARE(f.Popmenu->title(), QStringLiteral("Popmenu"));
    // Separators are named actions too. The index checks tie each named member to its place in the
    // menu.
    QCOMPARE(actions[7], f.mnuLine1);
    QCOMPARE(actions[8], f.mnuAll);
    QCOMPARE(actions[10], f.mnuReset);
    QCOMPARE(actions[11], f.mnuline4);
    QCOMPARE(actions[12], f.mnuAllReset);
    QCOMPARE(actions[14], f.mnuKakeru);
}

void TestRaceWindow::clickOnABetLabelOpensTheMenuForItsRunner() {
    RaceFixture fx(30000);
    Form4& f = fx.open();
    // The window must be exposed before the mouse click can reach the label and the popup can
    // open.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    PopupChooser chooser;
    // mnuYen[3] is the fourth fixed amount, 1000 yen. On the 30000 pool this leaves 29000.
    chooser.pick = [&] { return f.mnuYen[3]; };
    chooser.arm();
    // The click returns only after the menu's event loop ends, which happens once the chooser has
    // picked.
    QTest::mouseClick(f.Label3[3], Qt::LeftButton);
    QVERIFY(chooser.opened);
    QCOMPARE(f.BetTarget, uint8_t(3));
    QCOMPARE(f.Bets[3], 1000);
    QCOMPARE(PrizeMoney, 29000);
    QCOMPARE(f.Label3[3]->text(), QStringLiteral("1000円"));
    QCOMPARE(f.Label1->text(), QStringLiteral("太郎のレースに投票してください  \u3000現在の当選金は2万9000円です"));
    // 108 sounds with the click that opens the menu, and 106 with the bet that is placed.
    QCOMPARE(fx.sound().numbers(), (QList<int>{108, 106}));
}

void TestRaceWindow::clickOnABetLabelDuringARaceDoesNothing() {
    RaceFixture fx(30000);
    Form4& f = fx.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    fx.runToStart();
    fx.sound().clear();
    f.BetTarget = 1;
    // Opening no menu also leaves the poll timer running, so qWait gives it about six chances to
    // see a popup.
    PopupChooser chooser;  // closes a menu that should not have opened
    chooser.arm();
    QTest::mouseClick(f.Label3[4], Qt::LeftButton);
    QTest::qWait(30);
    QVERIFY(!chooser.opened);
    // BetTarget keeps its earlier value, so the click during the race did not even choose the
    // runner.
    QCOMPARE(f.BetTarget, uint8_t(1));
    QVERIFY(fx.sound().plays.isEmpty());
}

void TestRaceWindow::fixedAmount_data() {
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("item");
    // The items used are 0 → 100, 1 → 300, 2 → 500, 5 → 10000 and 6 → 100000. A question is asked
    // only when the amount exceeds a pool that is not empty.
    QTest::addColumn<int>("answer");      // to the question, if one comes
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("bet");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("betSound");
    // An empty pool makes an item do nothing at all: no question, no bet and no sound.
    QTest::newRow("empty pool: nothing at all") << 0 << 0 << 0 << false << 0 << "0円" << false;
    QTest::newRow("100 from 30000") << 30000 << 0 << 0 << false << 100 << "100円" << true;
    QTest::newRow("10000 from 30000") << 30000 << 5 << 0 << false << 10000 << "1万0000円" << true;
    QTest::newRow("amount equal to the pool, no question") << 500 << 2 << 0 << false << 500 << "500円" << true;
    // Yes to the question bets all that is left. With 100000 asked against 500, the bet is 500 and
    // the pool drops to 0.
    QTest::newRow("100000 with 500, Yes bets the pool") << 500 << 6 << int(platform::vbYes) << true << 500 << "500円" << true;
    QTest::newRow("100000 with 500, No") << 500 << 6 << int(platform::vbNo) << true << 0 << "0円" << false;
    QTest::newRow("300 with 299, Yes") << 299 << 1 << int(platform::vbYes) << true << 299 << "299円" << true;
}

void TestRaceWindow::fixedAmount() {
    QFETCH(int, pool);
    QFETCH(int, item);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, bet);
    QFETCH(QString, label);
    QFETCH(bool, betSound);
    RaceFixture fx(pool);
    Form4& f = fx.open();
    f.BetTarget = 2;
    fx.sound().clear();
    // A zero answer marks the rows that ask nothing, so no message answer is queued for them.
    if (answer)
        fx.dialogs().messageAnswers.push_back(answer);
    f.mnuYen_Click(item);

    if (asked) {
        QCOMPARE(fx.dialogs().calls.size(), 1);
        const BoxCall& box = fx.dialogs().calls[0];
        QCOMPARE(box.text, QStringLiteral("すべての当選金を賭けますか"));
        // Style 36 is 4 + 32, the Yes/No buttons with the question icon. The title is kShort, not
        // kTypedTitle.
        QCOMPARE(box.style, 36);
        QCOMPARE(box.title, kShort);
    } else {
        QVERIFY(fx.dialogs().calls.isEmpty());
    }
    QCOMPARE(f.Bets[2], bet);
    QCOMPARE(PrizeMoney, pool - bet);
    QCOMPARE(f.Label3[2]->text(), label);
    QCOMPARE(fx.sound().numbers().contains(106), betSound);
    // The caption ends with the pool after the bet, formatted through FormatYen.
    QVERIFY(f.Label1->text().endsWith(FormatYen(pool - bet) + QStringLiteral("円です")));
}

void TestRaceWindow::wholePoolGoesOnTheRunnerEvenWhenEmpty_data() {
    QTest::addColumn<int>("pool");
    QTest::addColumn<QString>("label");
    QTest::newRow("30000") << 30000 << "3万0000円";
    // The whole-pool command still runs on an empty pool. It rewrites the label with 0円 and plays
    // the bet sound.
    QTest::newRow("empty pool adds 0") << 0 << "0円";
}

void TestRaceWindow::wholePoolGoesOnTheRunnerEvenWhenEmpty() {
    QFETCH(int, pool);
    QFETCH(QString, label);
    RaceFixture fx(pool);
    Form4& f = fx.open();
    f.BetTarget = 4;
    // The stale text shows that the label is rewritten even when nothing is added to the runner.
    f.Label3[4]->setText(QStringLiteral("stale"));
    fx.sound().clear();
    f.mnuAll_Click();
    QCOMPARE(f.Bets[4], pool);
    QCOMPARE(PrizeMoney, 0);
    QCOMPARE(f.Label3[4]->text(), label);
    QVERIFY(f.Label1->text().endsWith(QStringLiteral("現在の当選金は0円です")));
    // The whole-pool command plays 106 only, with no 108.
    QCOMPARE(fx.sound().numbers(), QList<int>{106});
}

void TestRaceWindow::takeBackReturnsBetsToThePool() {
    RaceFixture fx(30000);
    Form4& f = fx.open();
    // A runner without a bet: nothing moves, the label reads 0円, the click sounds.
    f.BetTarget = 0;
    fx.sound().clear();
    // Taking back from a runner without a bet plays 108 and rewrites the label. The pool is
    // unchanged.
    f.mnuReset_Click();
    QCOMPARE(PrizeMoney, 30000);
    QCOMPARE(f.Label3[0]->text(), QStringLiteral("0円"));
    QCOMPARE(fx.sound().numbers(), QList<int>{108});

    fx.bet(1, 5000);
    fx.bet(3, 12000);
    // 30000 − 5000 − 12000 = 13000.
    QCOMPARE(PrizeMoney, 13000);
    f.BetTarget = 1;
    f.mnuReset_Click();
    QCOMPARE(f.Bets[1], 0);
    QCOMPARE(f.Label3[1]->text(), QStringLiteral("0円"));
    QCOMPARE(f.Bets[3], 12000);
    // Only runner 1's 5000 comes back: 13000 + 5000 = 18000, while runner 3 keeps 12000.
    QCOMPARE(PrizeMoney, 18000);

    fx.bet(0, 100);
    fx.sound().clear();
    // The pool before this is 17900 after the 100 bet. It gets back 12000 + 100, giving 30000, and
    // the command sounds 108 once.
    f.mnuAllReset_Click();
    QCOMPARE(PrizeMoney, 30000);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(f.Bets[size_t(i)], 0);
        QCOMPARE(f.Label3[size_t(i)]->text(), QStringLiteral("0円"));
    }
    QCOMPARE(fx.sound().numbers(), QList<int>{108});
    QVERIFY(f.Label1->text().endsWith(QStringLiteral("3万0000円です")));
}

void TestRaceWindow::typedAmount_data() {
    QTest::addColumn<int>("pool");
    // Each element answers one opening of the input box. An empty string acts as Cancel.
    QTest::addColumn<QStringList>("answers");    // one per input box, in order
    QTest::addColumn<QStringList>("messages");   // the texts of the message boxes, in order
    QTest::addColumn<QStringList>("defaults");   // the default text of each input box
    QTest::addColumn<int>("bet");
    QTest::addColumn<bool>("betSound");
    // Cancelling bets nothing and plays no bet sound. The box opens with the whole pool as its
    // default text.
    QTest::newRow("cancel") << 30000 << QStringList{""} << QStringList{} << QStringList{"30000"} << 0 << false;
    QTest::newRow("500") << 30000 << QStringList{"500"} << QStringList{} << QStringList{"30000"} << 500 << true;
    // Leading zeros are accepted: 00500 bets 500.
    QTest::newRow("00500") << 30000 << QStringList{"00500"} << QStringList{} << QStringList{"30000"} << 500 << true;
    QTest::newRow("0 moves nothing but sounds") << 30000 << QStringList{"0"} << QStringList{} << QStringList{"30000"} << 0 << true;
    QTest::newRow("the whole pool") << 30000 << QStringList{"30000"} << QStringList{} << QStringList{"30000"} << 30000 << true;
    // Spaces, signs, decimals, exponents and full-width digits each bring a kBadNumber box. The
    // input box then reopens with empty default text, and 700 is accepted on the second try.
    for (const QString& bad : {QStringLiteral("5 00"), QStringLiteral("-5"), QStringLiteral("+5"), QStringLiteral("5.0"),
                               QStringLiteral("1e3"), QStringLiteral("５００")}) {
        QTest::newRow(qPrintable(QStringLiteral("invalid %1").arg(bad)))
            << 30000 << QStringList{bad, "700"} << QStringList{kBadNumber} << QStringList{"30000", ""} << 700 << true;
    }
    // An amount above the pool brings a kShort box. The input box reopens with the rejected
    // answer, 40000, as its default text.
    QTest::newRow("above the pool keeps the answer") << 30000 << QStringList{"40000", ""} << QStringList{kShort}
                                                     << QStringList{"30000", "40000"} << 0 << false;
    QTest::newRow("too much, then wrong, then right")
        << 30000 << QStringList{"40000", "x", "20000"} << QStringList{kShort, kBadNumber}
        << QStringList{"30000", "40000", ""} << 20000 << true;
    // An empty pool still accepts zeros and sounds the bet. Any positive amount, such as 1, is
    // refused with kShort.
    QTest::newRow("empty pool takes zeros") << 0 << QStringList{"000"} << QStringList{} << QStringList{"0"} << 0 << true;
    QTest::newRow("empty pool refuses 1") << 0 << QStringList{"1", ""} << QStringList{kShort} << QStringList{"0", "1"} << 0 << false;
}

void TestRaceWindow::typedAmount() {
    QFETCH(int, pool);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, defaults);
    QFETCH(int, bet);
    QFETCH(bool, betSound);
    RaceFixture fx(pool);
    Form4& f = fx.open();
    f.BetTarget = 1;
    fx.sound().clear();
    for (const QString& a : answers)
        fx.dialogs().inputAnswers.push_back(a);
    f.mnuKakeru_Click();

    // Every opening of the input box is recorded, so the number of openings must match the number
    // of expected defaults.
    const auto inputs = fx.dialogs().inputs();
    QCOMPARE(inputs.size(), defaults.size());
    for (int i = 0; i < inputs.size(); ++i) {
        QCOMPARE(inputs[i].title, kTypedTitle);
        QCOMPARE(inputs[i].defaultText, defaults[i]);
        // The prompt shows the pool in plain digits, as it is when the box opens.
        QCOMPARE(inputs[i].text, QStringLiteral("金額を入力して下さい \r0～%1円").arg(pool));
    }
    const auto boxes = fx.dialogs().messages();
    QCOMPARE(boxes.size(), messages.size());
    for (int i = 0; i < boxes.size(); ++i) {
        QCOMPARE(boxes[i].text, messages[i]);
        // Style 48 is the rejection box's style, and its title is the input box's title.
        QCOMPARE(boxes[i].style, 48);
        QCOMPARE(boxes[i].title, kTypedTitle);
    }
    QCOMPARE(f.Bets[1], bet);
    QCOMPARE(PrizeMoney, pool - bet);
    QCOMPARE(fx.sound().numbers().contains(106), betSound);
    // The label is checked only when a bet sounded. The cancel rows leave it at its initial 0円.
    if (betSound)
        QCOMPARE(f.Label3[1]->text(), FormatYen(bet) + QStringLiteral("円"));
}

void TestRaceWindow::raceStartingDuringAWaitMovesNothing_data() {
    QTest::addColumn<QString>("wait");
    QTest::newRow("the bet menu") << "menu";
    QTest::newRow("the Yes/No box of a fixed amount") << "question";
    QTest::newRow("the typed-amount box") << "input";
}

void TestRaceWindow::raceStartingDuringAWaitMovesNothing() {
    QFETCH(QString, wait);
    // Pool 500 with a bet of 200 leaves 300. Whatever answer arrives after the race starts must
    // leave both figures as they were.
    RaceFixture fx(500);
    Form4& f = fx.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    fx.bet(0, 200);
    fx.dialogs().clear();
    // Runs the remaining betting time while the menu or box is still open. It returns once the
    // race is running, so the answer arrives during the race.
    auto runBettingTimeOut = [&] {
        while (f.Racing == Form4::RaceState::Betting)
            f.Timer1_Timer();
    };
    if (wait == "menu") {
        PopupChooser chooser;
        chooser.whileOpen = runBettingTimeOut;
        // Taking back every bet after the race has started must not return runner 0's 200.
        chooser.pick = [&] { return f.mnuAllReset; };
        chooser.arm();
        QTest::mouseClick(f.Label3[2], Qt::LeftButton);
        QVERIFY(chooser.opened);
    } else if (wait == "question") {
        fx.dialogs().whileOpen = [&](const BoxCall&) { runBettingTimeOut(); };
        fx.dialogs().messageAnswers.push_back(platform::vbYes);
        f.BetTarget = 2;
        // Item 6 asks for 100000 against the 300 left, so the Yes/No question opens. The Yes
        // answer then arrives after the start.
        f.mnuYen_Click(6);
        QCOMPARE(fx.dialogs().messages().size(), 1);
    } else {
        fx.dialogs().whileOpen = [&](const BoxCall&) { runBettingTimeOut(); };
        fx.dialogs().inputAnswers.push_back(QStringLiteral("100"));
        f.BetTarget = 2;
        // The 100 typed into the box arrives after the start.
        f.mnuKakeru_Click();
        // The box does not come back and no message follows.
        QCOMPARE(fx.dialogs().calls.size(), 1);
    }
    // Both the state and the money show the late answer was ignored.
    QCOMPARE(f.Racing, Form4::RaceState::Running);
    QCOMPARE(PrizeMoney, 300);
    QCOMPARE(f.Bets, (std::array<int32_t, 5>{200, 0, 0, 0, 0}));
}

void TestRaceWindow::answerGivenInTheNextBettingTimeMovesNothing_data() {
    QTest::addColumn<QString>("wait");
    QTest::newRow("the bet menu, whole pool") << "menu";
    QTest::newRow("the bet menu, a fixed amount") << "menu amount";
    QTest::newRow("the Yes/No box of a fixed amount") << "question";
    QTest::newRow("the typed-amount box") << "input";
    QTest::newRow("the typed-amount box's 数値が不正です") << "input error";
}

// The betting time ends, the race runs to its finish and pays, and the next
// betting time begins while the wait is open: the answer belongs to the
// betting time it was asked in, so it moves nothing in the new one.
void TestRaceWindow::answerGivenInTheNextBettingTimeMovesNothing() {
    QFETCH(QString, wait);
    // A BonusWait of 10 shortens each betting time to 110 ticks.
    RaceFixture fx(500, 10);
    Form4& f = fx.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    fx.bet(0, 200);
    fx.dialogs().clear();
    // newPool and soundsBefore are taken once the race has paid. The late answer must not change
    // either.
    int32_t newPool = -1;
    qsizetype soundsBefore = -1;
    bool raced = false;
    auto runARaceOut = [&] {
        // whileOpen also fires for the race's own result box, opened inside runARaceOut. The guard
        // keeps that box from starting a second race within the first.
        if (raced)
            return;  // the result box of the race itself
        raced = true;
        fx.runToStart();
        fx.finishTick(0);
        QCOMPARE(f.Racing, Form4::RaceState::Betting);
        newPool = PrizeMoney;
        soundsBefore = fx.sound().plays.size();
    };
    // "menu" picks the whole pool, and "menu amount" picks mnuYen[0], 100 yen, both chosen in the
    // next betting time.
    if (wait.startsWith("menu")) {
        PopupChooser chooser;
        chooser.whileOpen = runARaceOut;
        chooser.pick = [&] { return wait == "menu" ? f.mnuAll : f.mnuYen[0]; };
        chooser.arm();
        QTest::mouseClick(f.Label3[2], Qt::LeftButton);
        QVERIFY(chooser.opened);
    } else if (wait == "question") {
        fx.dialogs().whileOpen = [&](const BoxCall&) { runARaceOut(); };
        f.BetTarget = 2;
        // 100000 against the 300 left opens the question. The whole race runs while it is open.
        f.mnuYen_Click(6);
        // The question, then the race's result.
        QCOMPARE(fx.dialogs().messages().size(), 2);
        QCOMPARE(fx.dialogs().messages().first().text, QStringLiteral("すべての当選金を賭けますか"));
    } else if (wait == "input") {
        fx.dialogs().whileOpen = [&](const BoxCall&) { runARaceOut(); };
        fx.dialogs().inputAnswers.push_back(QStringLiteral("100"));
        f.BetTarget = 2;
        f.mnuKakeru_Click();
        // The box does not come back.
        QCOMPARE(fx.dialogs().inputs().size(), 1);
    } else {
        // A wrong answer's box stays open over the race: the amount box is not
        // asked again for a betting time that has ended.
        fx.dialogs().whileOpen = [&](const BoxCall& box) {
            if (box.text == kBadNumber)
                runARaceOut();
        };
        // "abc" brings kBadNumber, and the race runs while that box is open. The queued 100 is
        // never asked for.
        fx.dialogs().inputAnswers = {QStringLiteral("abc"), QStringLiteral("100")};
        f.BetTarget = 2;
        f.mnuKakeru_Click();
        QCOMPARE(fx.dialogs().inputs().size(), 1);
    }
    QVERIFY(raced);
    // Runner 0 had 200 on it. With 300 left in the pool, any odds above 1 lift the pool past 500.
    QVERIFY(newPool > 500);  // runner 0 won: its bet was paid
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
    QCOMPARE(PrizeMoney, newPool);
    QCOMPARE(f.Bets, (std::array<int32_t, 5>{0, 0, 0, 0, 0}));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.Label3[size_t(i)]->text(), QStringLiteral("0円"));
    // Ignoring the late answer plays no sound.
    QCOMPARE(fx.sound().plays.size(), soundsBefore);
    // The new betting time takes bets as any other.
    f.BetTarget = 3;
    // Item 0 bets 100, so the new betting time takes the next bet normally.
    f.mnuYen_Click(0);
    QCOMPARE(f.Bets[3], 100);
    QCOMPARE(PrizeMoney, newPool - 100);
}

// Drives 400 random commands and checks three rules after each: the pool plus all bets stays
// 123456, nothing goes negative, and every label shows its runner's bet.
void TestRaceWindow::poolPlusBetsStaysTheSameUnderAnyCommands() {
    RaceFixture fx(123456);
    Form4& f = fx.open();
    // A fixed seed makes every run issue the same command sequence.
    std::mt19937 gen(20261216u);
    auto pick = [&](int n) { return int(gen() % unsigned(n)); };
    // The answers include amounts above the pool, rejected text, Cancel, and 2147483648, which is
    // one past the 32-bit maximum.
    const QStringList typed{"0", "1", "99", "00500", "12345", "123456", "999999", "abc", "", "2147483648"};
    for (int step = 0; step < 400; ++step) {
        f.BetTarget = uint8_t(pick(5));
        // Queued in case the chosen command asks its Yes/No question. Both answer queues are
        // cleared after each step, so leftovers do not answer a later command.
        fx.dialogs().messageAnswers.push_back(pick(2) ? platform::vbYes : platform::vbNo);
        switch (pick(5)) {
        case 0: f.mnuYen_Click(pick(7)); break;
        case 1: f.mnuAll_Click(); break;
        case 2: f.mnuReset_Click(); break;
        case 3: f.mnuAllReset_Click(); break;
        default:
            fx.dialogs().inputAnswers.push_back(typed[pick(typed.size())]);
            fx.dialogs().inputAnswers.push_back(QString());  // ends a second round of the box
            f.mnuKakeru_Click();
            break;
        }
        fx.dialogs().messageAnswers.clear();
        fx.dialogs().inputAnswers.clear();
        // Summed in long long so that the check itself cannot overflow.
        long long total = PrizeMoney;
        QVERIFY(PrizeMoney >= 0);
        for (int i = 0; i < 5; ++i) {
            total += f.Bets[size_t(i)];
            QVERIFY(f.Bets[size_t(i)] >= 0);
            QCOMPARE(f.Label3[size_t(i)]->text(), FormatYen(f.Bets[size_t(i)]) + QStringLiteral("円"));
        }
        QCOMPARE(total, 123456LL);
    }
}

// ---- Betting time and race -----------------------------------------------------------------------------

void TestRaceWindow::raceStartsOneSecondAfterTheBarIsFull_data() {
    QTest::addColumn<int>("bonusWait");
    QTest::addColumn<int>("startTick");
    // The race starts 10 ticks, one second, after the bar fills. With BonusWait 10 the bar is full
    // at tick 100 and the race starts at tick 110.
    QTest::newRow("10 seconds") << 10 << 110;
    QTest::newRow("20 seconds") << 20 << 210;
    QTest::newRow("50 seconds") << 50 << 510;
}

void TestRaceWindow::raceStartsOneSecondAfterTheBarIsFull() {
    QFETCH(int, bonusWait);
    QFETCH(int, startTick);
    RaceFixture fx(1000, int16_t(bonusWait));
    Form4& f = fx.open();
    const QImage& bar = f.Picture3->surface().image();
    const int right = bar.width() - 1;
    const QRgb blue = 0x000080;
    // The first tick paints the bar's left end navy at both checked heights, 5 and 22. The right
    // end is still grey.
    f.Timer1_Timer();
    QCOMPARE(rgb(bar, 0, 5), blue);
    QCOMPARE(rgb(bar, 0, 22), blue);
    QCOMPARE(rgb(bar, right, 5), 0xE0E0E0u);
    // Runs ticks 2 to 10·BonusWait − 1. The bar's right end must still be grey after the last of
    // them.
    for (int tick = 2; tick < 10 * bonusWait; ++tick)
        f.Timer1_Timer();
    QCOMPARE(rgb(bar, right, 5), 0xE0E0E0u);
    f.Timer1_Timer();  // the bar is full after 10 x BonusWait ticks
    QCOMPARE(rgb(bar, right, 5), blue);
    QCOMPARE(rgb(bar, right / 2, 5), blue);
    fx.sound().clear();
    // From the full bar up to one tick before startTick, the window stays in betting time and
    // DropOut stays enabled.
    for (int tick = 10 * bonusWait + 1; tick < startTick; ++tick)
        f.Timer1_Timer();
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
    QVERIFY(f.Command1->isEnabled());
    f.Timer1_Timer();
    QCOMPARE(f.Racing, Form4::RaceState::Running);
    QCOMPARE(f.Tick, 0);
    QVERIFY(!f.Command1->isEnabled());
    // The race sound 105 starts and loops. The 106 and 108 bet sounds are not played here.
    QCOMPARE(fx.sound().numbers(), QList<int>{105});
    QVERIFY(fx.sound().looping);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.Positions[size_t(i)], int16_t(705));
    // The first race tick moves them.
    for (int i = 0; i < 5; ++i)
        fx.random().pushIndex(3, 10);
    f.Timer1_Timer();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.Positions[size_t(i)], int16_t(702));
}

void TestRaceWindow::runnersStepByTheirStretch_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("speed");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("to");
    // The rows expect a step of up to 9 from odd position 201, and up to Speeds − 1 from even 200:
    // 4 at speed 5, 7 at speed 8. An r of 0.5 at speed 8 gives 4.
    QTest::newRow("201 moves up to 9") << 201 << 5 << 0.999f << 192;
    QTest::newRow("201 may stand") << 201 << 5 << 0.0f << 201;
    QTest::newRow("200 moves up to 4") << 200 << 5 << 0.999f << 196;
    QTest::newRow("200 favourite moves up to 7") << 200 << 8 << 0.999f << 193;
    QTest::newRow("100 favourite, half") << 100 << 8 << 0.5f << 96;
}

void TestRaceWindow::runnersStepByTheirStretch() {
    QFETCH(int, from);
    QFETCH(int, speed);
    QFETCH(float, r);
    QFETCH(int, to);
    RaceFixture fx(1000);
    Form4& f = fx.open();
    fx.runToStart();
    f.Positions[2] = int16_t(from);
    f.Speeds[2] = int16_t(speed);
    // One draw per runner, in index order. Only runner 2 gets r, so the others stand still.
    for (int i = 0; i < 5; ++i)
        fx.random().script.push_back(i == 2 ? r : 0.0f);
    f.Timer1_Timer();
    QCOMPARE(f.Positions[2], int16_t(to));
    // Runner 1 drew 0.0 and stays at 705.
    QCOMPARE(f.Positions[1], int16_t(705));
}

void TestRaceWindow::startLineShowsOnlyWhileARunnerWasOverIt_data() {
    QTest::addColumn<int>("runner");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("line");
    // The line at 688 to 697 appears only when a runner's position before the tick was between 613
    // and 697. 698 stays false even with a step of 8, and 612 stays false.
    QTest::newRow("all at the start") << 0 << 705 << 0 << false;
    QTest::newRow("698 moving onto it") << 0 << 698 << 8 << false;
    QTest::newRow("697") << 0 << 697 << 0 << true;
    QTest::newRow("613") << 0 << 613 << 9 << true;
    QTest::newRow("612") << 0 << 612 << 0 << false;
    QTest::newRow("the last runner over it") << 4 << 650 << 0 << true;
}

void TestRaceWindow::startLineShowsOnlyWhileARunnerWasOverIt() {
    QFETCH(int, runner);
    QFETCH(int, before);
    QFETCH(int, step);
    QFETCH(bool, line);
    RaceFixture fx(1000);
    Form4& f = fx.open();
    fx.runToStart();
    f.Positions[size_t(runner)] = int16_t(before);
    for (int i = 0; i < 5; ++i)
        fx.random().pushIndex(i == runner ? step : 0, 10);
    f.Timer1_Timer();
    const QImage& pic = f.Picture1->surface().image();
    // Above lane 0 nothing but the ground and the lines is drawn.
    QCOMPARE(rgb(pic, 692, 3) == 0xFFFFFFu, line);
    // The finish line at x 40 to 49 is drawn on every frame.
    QCOMPARE(rgb(pic, 44, 3), 0xFFFFFFu);
    // The first race tick shows run frame 1.
    QCOMPARE(f.Tick, 1);
    // For runner 4 the lane-4 sprite check does not apply, since runner 4 was moved off 705.
    if (runner == 4)
        return;
    const QImage& sheet = f.Picture2->surface().image();
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 56; ++x)   // the picture cuts the sprites off at its right edge
            if (rgb(sheet, 375 + x, 51 + y) == 0)
                QCOMPARE(rgb(pic, 705 + x, 4 * 51 + 10 + y), rgb(sheet, 4 * 75 + x, 51 + y));
}

void TestRaceWindow::finishIsAtX48_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("finishes");
    // A runner finishes once its position is 48 or less. 53 − 4 = 49 does not finish, while 52 − 4
    // = 48 and 50 − 4 = 46 do.
    QTest::newRow("lands on 49") << 53 << 4 << false;
    QTest::newRow("lands on 48") << 52 << 4 << true;
    QTest::newRow("lands below 48") << 50 << 4 << true;
}

void TestRaceWindow::finishIsAtX48() {
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(bool, finishes);
    RaceFixture fx(1000);
    Form4& f = fx.open();
    fx.runToStart();
    f.Positions[0] = int16_t(from);
    f.Speeds[0] = 5;
    fx.random().pushIndex(step, 5);
    f.Timer1_Timer();
    QCOMPARE(fx.dialogs().messages().size(), finishes ? 1 : 0);
    QCOMPARE(f.Racing, finishes ? Form4::RaceState::Betting : Form4::RaceState::Running);
    // A finish sets up the next race at once, putting every runner back at 705.
    QCOMPARE(f.Positions[0], int16_t(finishes ? 705 : from - step));
}

void TestRaceWindow::firstFinisherInIndexOrderWinsAndTheResultWaitsOverTheLastFrame() {
    RaceFixture fx(1000);
    // Runner 1's draw of 5 gives it odds of 2.5. Betting 100 on it and 300 on runner 2 leaves the
    // pool at 600.
    fx.scriptSetUp(0, {0, 5, 0, 0, 0});
    Form4& f = fx.open();
    fx.bet(1, 100);
    fx.bet(2, 300);
    fx.runToStart();
    // One race tick draws a frame. The copy lets the finishing tick be checked for drawing nothing
    // new.
    f.Timer1_Timer();
    const QImage before = f.Picture1->surface().image().copy();
    f.Positions = {300, 50, 50, 705, 705};
    f.Speeds = {5, 5, 5, 5, 5};
    // Runner 0 steps 2 from 300. Runner 1 steps 4 from 50 to 46 and wins, so runner 2, also at 50,
    // is never drawn for.
    fx.random().pushIndex(2, 10);  // runner 0
    fx.random().pushIndex(4, 5);   // runner 1 lands on 46
    const int drawnBefore = fx.random().drawn;
    bool checked = false;
    fx.dialogs().whileOpen = [&](const BoxCall& box) {
        if (box.title != QStringLiteral("おめでとう"))
            return;
        checked = true;
        QCOMPARE(fx.random().drawn - drawnBefore, 2);   // runner 2 did not move
        QCOMPARE(f.Positions[2], int16_t(50));
        QVERIFY(!f.Timer1->isActive());
        QCOMPARE(f.Picture1->surface().image(), before);  // no frame drawn on the finishing tick
        QCOMPARE(fx.sound().current, 105);                 // the race sound loops through the box
        // The payout comes after the box: 600 + 100 × 2.5 = 850. Runner 2's 300 is lost.
        QCOMPARE(PrizeMoney, 600);                         // paid after the box
    };
    // The race sound stops only once the next race is set up.
    bool setUpWhenStopped = false;
    // Records the state at the moment the sound stops. It proves the next race was already set up
    // and its timer running by then.
    fx.sound().onStop = [&] { setUpWhenStopped = f.Racing == Form4::RaceState::Betting && f.Tick == 0 && f.Timer1->isActive(); };
    f.Timer1_Timer();
    fx.sound().onStop = nullptr;
    QVERIFY(checked);
    QVERIFY(setUpWhenStopped);
    fx.dialogs().whileOpen = nullptr;
    QCOMPARE(fx.dialogs().messages().size(), 1);
    QVERIFY(fx.dialogs().messages()[0].text.contains(QStringLiteral("青太郎    100円×2.5")));
    QCOMPARE(PrizeMoney, 850);
    // The next race is set up, and only then the sound stops.
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
    QCOMPARE(f.Tick, 0);
    QVERIFY(f.Timer1->isActive());
    QVERIFY(f.Command1->isEnabled());
    QCOMPARE(f.Bets, (std::array<int32_t, 5>{}));
    QVERIFY(!fx.sound().playing);
    QVERIFY(f.Label1->text().endsWith(QStringLiteral("850円です")));
}

void TestRaceWindow::payoutAddsBetTimesOddsToThePool_data() {
    QTest::addColumn<Ks>("ks");
    QTest::addColumn<int>("winner");
    QTest::addColumn<int>("bet");
    QTest::addColumn<int>("pool");       // after the payout
    QTest::addColumn<QString>("text");
    // The result text puts a rule of 56 hyphens between the winner's line and the payout line.
    const QString rule = QString(56, QLatin1Char('-'));
    // Each row bets on the winner from a pool of 10000. For 100 at 1.3: 9900 + 130 = 10030.
    QTest::newRow("100 at 1.3") << Ks{3, 0, 0, 0, 0} << 0 << 100 << 10030
        << QStringLiteral("\r\u3000\u3000\u30001位\u3000赤太郎    100円×1.3\r\r") + rule +
               QStringLiteral("\r\r\u3000\u3000\u3000払戻金：130円\r");
    // The fraction is dropped: 5 × 2.7 = 13.5 pays 13, and 9995 + 13 = 10008.
    QTest::newRow("5 at 2.7") << Ks{0, 7, 0, 0, 0} << 1 << 5 << 10008
        << QStringLiteral("\r\u3000\u3000\u30001位\u3000青太郎    5円×2.7\r\r") + rule +
               QStringLiteral("\r\r\u3000\u3000\u3000払戻金：13円\r");
    QTest::newRow("1000 at 2.5") << Ks{0, 5, 0, 0, 0} << 1 << 1000 << 11500
        << QStringLiteral("\r\u3000\u3000\u30001位\u3000青太郎    1000円×2.5\r\r") + rule +
               QStringLiteral("\r\r\u3000\u3000\u3000払戻金：2500円\r");
    // Runner 4's draw of 0 gives odds of 16. The whole 10000 bet pays 160000 from an empty pool.
    QTest::newRow("10000 at 16") << Ks{0, 0, 0, 0, 0} << 4 << 10000 << 160000
        << QStringLiteral("\r\u3000\u3000\u30001位\u3000黄太郎    1万0000円×16\r\r") + rule +
               QStringLiteral("\r\r\u3000\u3000\u3000払戻金：16万0000円\r");
}

void TestRaceWindow::payoutAddsBetTimesOddsToThePool() {
    QFETCH(Ks, ks);
    QFETCH(int, winner);
    QFETCH(int, bet);
    QFETCH(int, pool);
    QFETCH(QString, text);
    RaceFixture fx(10000);
    fx.scriptSetUp(0, ks);
    fx.open();
    fx.bet(winner, bet);
    fx.runToStart();
    fx.dialogs().clear();
    fx.finishTick(winner);
    const auto boxes = fx.dialogs().messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("おめでとう"));
    QCOMPARE(boxes[0].style, 0);
    QCOMPARE(boxes[0].text, text);
    QCOMPARE(PrizeMoney, pool);
}

void TestRaceWindow::winnerWithoutABetLosesEveryBet() {
    RaceFixture fx(10000);
    Form4& f = fx.open();
    fx.bet(0, 3000);
    fx.bet(2, 4000);
    fx.runToStart();
    fx.dialogs().clear();
    fx.finishTick(1);
    const auto boxes = fx.dialogs().messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("ボーナス結果"));
    QCOMPARE(boxes[0].style, 0);
    QCOMPARE(boxes[0].text, QStringLiteral("\r\u3000\u3000\u3000ざんねんでした\u3000\u3000\u3000\r"));
    // 10000 − 3000 − 4000 = 3000 stays as the pool. Both losing bets are cleared and nothing is
    // paid.
    QCOMPARE(PrizeMoney, 3000);
    QCOMPARE(f.Bets, (std::array<int32_t, 5>{}));
    QCOMPARE(f.Label3[0]->text(), QStringLiteral("0円"));
}

void TestRaceWindow::payoutOverflowPaysNothing_data() {
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("bet");
    QTest::addColumn<QStringList>("titles");   // the boxes in order
    // 100000000 × 25.9 passes 2147483647, so only the kOverflowTitle box appears and the stake is
    // lost.
    QTest::newRow("bet times odds beyond the range") << 100000000 << 100000000
                                                     << QStringList{kOverflowTitle};
    // 2147483647 − 1000 + 25900 passes the maximum by 24900. The result box shows first, then
    // kOverflowTitle, and nothing is added.
    QTest::newRow("payout carries the pool beyond the range") << 2147483647 << 1000
                                                              << QStringList{"おめでとう", kOverflowTitle};
}

void TestRaceWindow::payoutOverflowPaysNothing() {
    QFETCH(int, pool);
    QFETCH(int, bet);
    QFETCH(QStringList, titles);
    RaceFixture fx(pool);
    fx.scriptSetUp(0, {0, 0, 0, 0, 99});
    Form4& f = fx.open();
    fx.bet(4, bet);
    fx.runToStart();
    fx.dialogs().clear();
    const QString caption = f.Label1->text();
    fx.finishTick(4);
    QStringList shown;
    for (const auto& box : fx.dialogs().messages())
        shown << box.title;
    QCOMPARE(shown, titles);
    QCOMPARE(PrizeMoney, pool - bet);
    // The caption was captured after the bets. It stays as it was, so a failed payout does not
    // refresh it.
    QCOMPARE(f.Label1->text(), caption);
    QCOMPARE(f.Bets, (std::array<int32_t, 5>{}));
    // Even after the overflow, the next betting time starts with its timer running.
    QVERIFY(f.Timer1->isActive());
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
}

void TestRaceWindow::errorInARaceVoidsItAndReturnsTheStakes() {
    RaceFixture fx(10000);
    Form4& f = fx.open();
    fx.bet(0, 3000);
    fx.bet(3, 500);
    fx.runToStart();
    // One race tick starts the race sound, which the failure must stop.
    f.Timer1_Timer();
    QVERIFY(fx.sound().playing);
    fx.dialogs().clear();
    f.Tick = 2147483647;   // the next tick cannot count
    f.Timer1_Timer();
    QCOMPARE(fx.dialogs().messages().size(), 1);
    QCOMPARE(fx.dialogs().messages()[0].title, kOverflowTitle);
    // Voiding the race returns both stakes, 3000 + 500, bringing the pool back to 10000. The
    // runners go back to 705.
    QCOMPARE(PrizeMoney, 10000);
    QCOMPARE(f.Bets, (std::array<int32_t, 5>{}));
    QCOMPARE(f.Label3[0]->text(), QStringLiteral("0円"));
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
    QVERIFY(!fx.sound().playing);
    QVERIFY(f.Timer1->isActive());
    QVERIFY(f.Command1->isEnabled());
    QCOMPARE(f.Positions[0], int16_t(705));
    QVERIFY(f.Label1->text().endsWith(QStringLiteral("1万0000円です")));
}

void TestRaceWindow::errorInTheBettingTimeStopsTheTimerOnly() {
    RaceFixture fx(10000);
    Form4& f = fx.open();
    fx.bet(2, 700);
    // Tick sits at the int maximum, so this betting tick's count overflows.
    f.Tick = 2147483647;
    f.Timer1_Timer();
    QCOMPARE(fx.dialogs().messages().last().title, kOverflowTitle);
    QVERIFY(!f.Timer1->isActive());
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
    // A failure in betting time leaves the bets and the pool, 10000 − 700 = 9300, untouched.
    QCOMPARE(f.Bets[2], 700);
    QCOMPARE(PrizeMoney, 9300);
}

void TestRaceWindow::failingTickStopsTheTimerBeforeItsReport_data() {
    QTest::addColumn<bool>("racing");
    QTest::newRow("betting time") << false;
    QTest::newRow("race") << true;
}

void TestRaceWindow::failingTickStopsTheTimerBeforeItsReport() {
    QFETCH(bool, racing);
    RaceFixture fx(10000);
    Form4& f = fx.open();
    fx.bet(1, 1000);
    if (racing)
        fx.runToStart();
    QVERIFY(f.Timer1->isActive());
    fx.dialogs().clear();
    // While a box is open the event loop runs, as under a real modal box: a
    // timer still running there would tick, fail again and stack more boxes.
    QList<bool> timerRunningUnderBox;
    int depth = 0;
    fx.dialogs().whileOpen = [&](const BoxCall&) {
        timerRunningUnderBox << f.Timer1->isActive();
        // Only the outermost box waits 350 ms, long enough for three ticks at 100 ms. The depth
        // counter keeps any nested box from waiting again.
        if (depth++ == 0)
            QTest::qWait(350);
        --depth;
    };
    f.Tick = 2147483647;  // the next tick cannot count
    f.Timer1_Timer();
    fx.dialogs().whileOpen = nullptr;
    QCOMPARE(fx.dialogs().messages().size(), 1);
    QCOMPARE(fx.dialogs().messages()[0].title, kOverflowTitle);
    // One entry only: a single box opened, and the timer had already stopped while it was open.
    QCOMPARE(timerRunningUnderBox, QList<bool>{false});
    // A failed race is void and the next betting time runs; a failed betting time stands still.
    QCOMPARE(f.Timer1->isActive(), racing);
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
}

void TestRaceWindow::bonusWaitOfZeroIsReportedAndNoRaceStarts() {
    // A BonusWait of 0 is passed to set-up, which reports an error box and starts no timer.
    RaceFixture fx(5000, 0);
    Form4& f = fx.open();
    const auto boxes = fx.dialogs().messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Fenyra Error! エラーナンバー：11"));
    // The error report also opens an input box. Its default text ends with the given marker.
    QVERIFY(fx.dialogs().inputs()[0].defaultText.endsWith(QStringLiteral(":Form4.BGameCla")));
    QVERIFY(!f.Timer1->isActive());
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
    // The player can still leave with the pool.
    fx.dialogs().clear();
    // DropOut still works in this state, closing the window and adding the pool to the money.
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    flushDeletes();
    QVERIFY(!Form4::Instance());
    QCOMPARE(SaveData.Money, 15000);
    QVERIFY(fx.main.form().isVisible());
}

void TestRaceWindow::theRealTimerRunsTheBettingTimeAndTheRace() {
    // One second of betting time (a value only a damaged save holds) keeps the wait short.
    RaceFixture fx(1000, 1);
    Form4& f = fx.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // BonusWait 1 gives a bar full after 10 ticks and a start after 20, about two seconds of real
    // time.
    QTRY_COMPARE_WITH_TIMEOUT(f.Racing, Form4::RaceState::Running, 5000);
    QCOMPARE(rgb(f.Picture3->surface().image(), f.Picture3->width() - 1, 5), 0x000080u);
    // Putting every runner at 80 brings a finish within a few real ticks. With no bets, the result
    // is the ボーナス結果 box.
    f.Positions = {80, 80, 80, 80, 80};
    QTRY_COMPARE_WITH_TIMEOUT(fx.dialogs().messages().size(), 1, 10000);
    QCOMPARE(fx.dialogs().messages()[0].title, QStringLiteral("ボーナス結果"));
    // After the result, the new betting time's bar starts filling from its left end.
    QTRY_VERIFY_WITH_TIMEOUT(rgb(f.Picture3->surface().image(), 0, 5) == 0x000080u, 2000);
    QCOMPARE(f.Racing, Form4::RaceState::Betting);
}

// ---- Leaving --------------------------------------------------------------------------------------

// ---- The explanation text --------------------------------------------------------------------

void TestRaceWindow::explanationIsOnlyShownAndTheWindowOpensWithNoControlFocused() {
    RaceFixture fx(2500);
    Form4& f = fx.open();
    // Stopped so that timer ticks cannot change the window while the focus and key checks run.
    f.Timer1->stop();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QString text = f.Text1->toPlainText();
    QVERIFY(text.contains(QStringLiteral("当選金は2500円です")));

    // The window holds the focus itself: neither the text nor DropOut has it, and
    // Enter neither adds lines nor leaves the race.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&f));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Form4::Instance(), &f);
    QCOMPARE(f.Text1->toPlainText(), text);

    // A click on the text gives it no focus, and what is typed at it changes nothing.
    QTest::mouseClick(f.Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!f.Text1->hasFocus());
    QTest::mouseDClick(f.Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!f.Text1->textCursor().hasSelection());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete})
        QTest::keyClick(f.Text1, key);
    QTest::keyClicks(f.Text1, QStringLiteral("77"));
    QCOMPARE(f.Text1->toPlainText(), text);
    QVERIFY(!f.Text1->textCursor().hasSelection());

    // Tab goes to DropOut and from there to no text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Command1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != f.Text1);
}

void TestRaceWindow::dropOutEndsTheBonusWithThePool_data() {
    QTest::addColumn<int>("pool");
    QTest::addColumn<QString>("summary");
    QTest::newRow("30000") << 30000 << QStringLiteral("\r\u3000\u3000\u3000当選金は3万0000円でした   \r");
    QTest::newRow("everything lost") << 0 << QStringLiteral("\r\u3000\u3000\u3000当選金は0円でした   \r");
}

void TestRaceWindow::dropOutEndsTheBonusWithThePool() {
    QFETCH(int, pool);
    QFETCH(QString, summary);
    RaceFixture fx(pool);
    Form4& f = fx.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const int32_t money = SaveData.Money;
    // One tick lets the timer run before the player leaves. The whileOpen check then sees it
    // stopped.
    f.Timer1_Timer();
    fx.sound().playing = true;   // whatever plays is stopped before the box
    bool checked = false;
    fx.dialogs().whileOpen = [&](const BoxCall&) {
        checked = true;
        QVERIFY(!f.Timer1->isActive());
        QVERIFY(!fx.sound().playing);
        // The money is added only after the summary box closes.
        QCOMPARE(SaveData.Money, money);
    };
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QVERIFY(checked);
    const auto boxes = fx.dialogs().messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("ボーナス"));
    QCOMPARE(boxes[0].style, 64);
    QCOMPARE(boxes[0].text, summary);
    QCOMPARE(SaveData.Money, money + pool);
    // The pool is recorded as the third Winnings entry. The first two keep 400 and 0 from the
    // fixture.
    QCOMPARE(SaveData.Winnings, (std::vector<int32_t>{400, 0, pool}));
    QCOMPARE(SaveData.EndingState, EndingState::NotPlayed);
    flushDeletes();
    QVERIFY(!Form4::Instance());
    QVERIFY(fx.main.form().isVisible());
    // QTRY is used because the main form's money label may update after control returns here.
    QTRY_VERIFY(fx.main.form().Label6->text().contains(FormatYen(money + pool)));
}

void TestRaceWindow::closeBoxDuringARaceIsRefused() {
    RaceFixture fx(1000);
    Form4& f = fx.open();
    fx.runToStart();
    fx.dialogs().clear();
    // close() returns false when the close is refused. The window, its timer and the race sound
    // all stay as they were.
    QVERIFY(!f.close());
    const auto boxes = fx.dialogs().messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("レース中は終了できません"));
    QCOMPARE(boxes[0].style, 48);
    QCOMPARE(boxes[0].title, QStringLiteral("ボーナス"));
    flushDeletes();
    QCOMPARE(Form4::Instance(), &f);
    QCOMPARE(f.Racing, Form4::RaceState::Running);
    QVERIFY(f.Timer1->isActive());
    QVERIFY(fx.sound().playing);
    QVERIFY(!fx.main.form().isVisible());
}

void TestRaceWindow::standingBetsKeepTheWindowOpen() {
    RaceFixture fx(1000);
    Form4& f = fx.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    fx.bet(1, 100);
    fx.bet(4, 200);
    fx.dialogs().clear();
    // Leaving is refused while any bet stands, and nothing is recorded in Winnings.
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    const auto boxes = fx.dialogs().messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("もったいない"));
    QCOMPARE(boxes[0].style, 64);
    QCOMPARE(boxes[0].text,
             QStringLiteral("\r\u3000\u3000\u3000賭けっぱなしでボーナスは終われません\u3000\u3000\u3000\r"));
    flushDeletes();
    QCOMPARE(Form4::Instance(), &f);
    QVERIFY(f.Timer1->isActive());
    QCOMPARE(SaveData.Winnings[2], 0);

    // Once all bets are taken back, the 1000 pool is whole again. Leaving then succeeds and
    // records 1000.
    f.mnuAllReset_Click();
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    flushDeletes();
    QVERIFY(!Form4::Instance());
    QCOMPARE(SaveData.Winnings[2], 1000);
}

void TestRaceWindow::endingStartsTheFirstTimeMoneyReachesAMillion_data() {
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("endingState");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<bool>("mainShown");
    // 970000 + 30000 reaches exactly 1000000. With EndingState 0 this moves the state to 2 and
    // keeps the main window hidden. The other states stay as they are.
    QTest::newRow("exactly a million") << 970000 << 0 << 2 << false;
    QTest::newRow("one yen short") << 969999 << 0 << 0 << true;
    QTest::newRow("ending already seen") << 970000 << 1 << 1 << true;
    QTest::newRow("ending running after a race") << 970000 << 2 << 2 << true;
    QTest::newRow("ending started after a draw") << 970000 << 3 << 3 << true;
}

void TestRaceWindow::endingStartsTheFirstTimeMoneyReachesAMillion() {
    QFETCH(int, money);
    QFETCH(int, endingState);
    QFETCH(int, stateAfter);
    QFETCH(bool, mainShown);
    RaceFixture fx(30000);
    SaveData.Money = money;
    SaveData.EndingState = static_cast<EndingState>(endingState);
    Form4& f = fx.open();
    QVERIFY(f.close());
    QCOMPARE(SaveData.Money, money + 30000);
    QCOMPARE(int(SaveData.EndingState), stateAfter);
    QCOMPARE(fx.main.form().isVisible(), mainShown);
    // The ending screen opens exactly when the race started it.
    const bool endingStarted = endingState == 0 && stateAfter == 2;
    QCOMPARE(Form5::Instance() != nullptr && Form5::Instance()->isVisible(), endingStarted);
}

void TestRaceWindow::moneyOverflowOnLeavingKeepsTheMoneyAndClosesTheWindow() {
    RaceFixture fx(1000);
    // 2147483000 + 1000 passes 2147483647 by 353. The summary box appears, then kOverflowTitle,
    // and the money stays as it was.
    SaveData.Money = 2147483000;
    Form4& f = fx.open();
    QVERIFY(f.close());
    const auto boxes = fx.dialogs().messages();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].title, QStringLiteral("ボーナス"));
    QCOMPARE(boxes[1].title, kOverflowTitle);
    QCOMPARE(SaveData.Money, 2147483000);
    // Neither Winnings nor EndingState changes when the money cannot be added. The window closes
    // anyway.
    QCOMPARE(SaveData.Winnings[2], 0);
    QCOMPARE(SaveData.EndingState, EndingState::NotPlayed);
    flushDeletes();
    QVERIFY(!Form4::Instance());
    QVERIFY(fx.main.form().isVisible());
}

// Creates the QApplication that the widget tests need and runs every slot of TestRaceWindow.
QTEST_MAIN(TestRaceWindow)
#include "tst_race_window.moc"
