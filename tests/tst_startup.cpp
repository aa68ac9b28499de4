// Start-up of a new game and the main window as the player first sees it.
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "ending/Form5.h"
#include "lottery/Form1.h"
#include "platform/Platform.h"
#include "race/Form4.h"
#include "support/MainWindowFixture.h"
#include "support/Records.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

using namespace testing_support;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void newGameValues();
    void windowCaptionSizeAndPlace();
    void windowPlaceOnSmallScreens_data();
    void windowPlaceOnSmallScreens();
    void everyWindowIsCentredOnAVeryWideScreen_data();
    void everyWindowIsCentredOnAVeryWideScreen();
    void idleBoard();
    void buttonsAndHint();
    void backgroundIsTiledFromTheTopLeftCorner();
    void moneyLabelIsRedAndFollowsActivate();
    void boardResetCentresAndShrinksAMovedWindow();
    void aMaximiseIsUndoneAndTheRoundKeepsTheWindowsShape_data();
    void aMaximiseIsUndoneAndTheRoundKeepsTheWindowsShape();
    void aWidthSetAtTheBorderOutlastsTheRound();
    void settingsAndHistoryStandAboveTheMainWindowWithoutBlockingIt_data();
    void settingsAndHistoryStandAboveTheMainWindowWithoutBlockingIt();
    void errorInLoadEndsTheProgramAndWritesNothing();
};

void TestStartup::newGameValues() {
    MainWindowFixture game;
    game.start();
    QVERIFY(!platform::ProgramEnded());
    QCOMPARE(SaveData.Money, 10000);
    QCOMPARE(DrawCount, int16_t(0));
    QCOMPARE(SaveData.BarSpeed, int16_t(12));
    QCOMPARE(SaveData.BonusWait, int16_t(20));
    QCOMPARE(SaveData.SoundOn, uint8_t(1));
    QCOMPARE(SaveData.EndingState, EndingState::NotPlayed);
    QCOMPARE(SaveData.ChatIndex, int16_t(0));
    QVERIFY(SaveData.Numbers.empty() && SaveData.BestHits.empty() && SaveData.Winnings.empty() &&
            SaveData.Dates.empty());
    QVERIFY(SaveData.MoneyCheck.isEmpty());
    QCOMPARE(game.doubles.random.randomizeCount, 1);
    QCOMPARE(game.form().Label6->text(), QStringLiteral("現在の所持金は1万0000円です"));
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
}

void TestStartup::windowCaptionSizeAndPlace() {
    MainWindowFixture game;
    game.doubles.screen.width = 1024 * 15;
    game.doubles.screen.height = 768 * 15;
    game.start();
    Form1& f = game.form();
    QCOMPARE(f.windowTitle(), QStringLiteral("Fenyra ～ぽるみ～"));
    QCOMPARE(f.WidthTwips(), 9780);
    QCOMPARE(f.HeightTwips(), 5775);
    QCOMPARE(f.size(), QSize(652, 385));
    // (15360 - 9780) / 2 = 2790 twips; (11520 - 5775) / 2 = 2872.5, rounded down.
    QCOMPARE(f.pos(), QPoint(2790 / 15, 2872 / 15));
}

void TestStartup::windowPlaceOnSmallScreens_data() {
    QTest::addColumn<int>("screenW");
    QTest::addColumn<int>("screenH");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("lower than the window") << 1024 * 15 << 300 * 15 << QPoint(2790 / 15, 0);
    QTest::newRow("narrower than the window") << 600 * 15 << 768 * 15 << QPoint(-26, 2872 / 15);
}

void TestStartup::windowPlaceOnSmallScreens() {
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    QFETCH(QPoint, pos);
    MainWindowFixture game;
    game.doubles.screen.width = float(screenW);
    game.doubles.screen.height = float(screenH);
    game.start();
    QCOMPARE(game.form().pos(), pos);
}

void TestStartup::everyWindowIsCentredOnAVeryWideScreen_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("pos");
    // A 5120 x 1440 screen is 76800 x 21600 twips: most lefts lie beyond 32767 twips.
    QTest::newRow("main window at start-up") << "start" << QPoint(33510 / 15, 7912 / 15);
    QTest::newRow("main window at a draw's opening") << "draw" << QPoint(33510 / 15, 6300 / 15);
    QTest::newRow("race") << "race" << QPoint(32452 / 15, 6540 / 15);
    QTest::newRow("settings") << "settings" << QPoint(35580 / 15, 8670 / 15);
    QTest::newRow("history") << "history" << QPoint(35597 / 15, 8730 / 15);
    QTest::newRow("ending") << "ending" << QPoint(34845 / 15, 8085 / 15);
    // The player may widen the main window beyond 32767 twips, even beyond the screen.
    QTest::newRow("main window widened to 2300 pixels") << "wide 2300" << QPoint(21150 / 15, 7912 / 15);
    QTest::newRow("main window widened to 5200 pixels") << "wide 5200" << QPoint(-600 / 15, 7912 / 15);
}

void TestStartup::everyWindowIsCentredOnAVeryWideScreen() {
    QFETCH(QString, window);
    QFETCH(QPoint, pos);
    MainWindowFixture game;
    game.doubles.screen.width = 5120 * 15;
    game.doubles.screen.height = 1440 * 15;
    game.start();
    QVERIFY(!platform::ProgramEnded());
    Form1& f = game.form();
    QWidget* shown = &f;
    if (window == "draw") {
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        f.Timer1->stop();
        for (int i = 0; i < 18; ++i)
            f.Timer1_Timer();
        QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
        QCOMPARE(f.HeightTwips(), 9000);
    } else if (window == "race") {
        PrizeMoney = 30000;
        f.OpenRace();
        shown = Form4::Instance();
    } else if (window == "settings") {
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        shown = Form2::Instance();
    } else if (window == "history") {
        QTest::mouseClick(f.Command8, Qt::LeftButton);
        shown = Form3::Instance();
    } else if (window == "ending") {
        SaveData.EndingState = EndingState::AfterDraw;
        f.OpenEnding(false);
        shown = Form5::Instance();
    } else if (window.startsWith("wide")) {
        f.resize(window.mid(5).toInt(), f.height());
        f.Cla_Game();
    }
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->pos(), pos);
    // No error was reported: at most the draw's announcement was shown.
    for (const BoxCall& box : game.doubles.dialogs.calls)
        QCOMPARE(box.title, QStringLiteral("抽選開始!"));
    QVERIFY(!platform::ProgramEnded());
    delete Form4::Instance();
    delete Form5::Instance();
    delete Form2::Instance();
    delete Form3::Instance();
}

void TestStartup::idleBoard() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QCOMPARE(SelectedCard, uint8_t(6));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(f.Label4[i]->text(), QStringLiteral("未購入"));
        QCOMPARE(f.Picture2[i]->backColor(), 0x00C0C000u);
        QCOMPARE(f.Picture2[i]->borderStyle(), 0);
        QVERIFY(f.Picture2[i]->isEnabled());
        QCOMPARE(f.Picture2[i]->geometry(), QRect(16 + 104 * i, 136, 97, 169));
        for (int j = 0; j < 5; ++j) {
            QCOMPARE(Cards[j][i], int16_t(0));
            QCOMPARE(f.Text1[5 * i + j]->text(), QStringLiteral("\uFF1F"));
        }
    }
    // What the player sees: teal cards and white number boxes.
    const QImage shot = f.grab().toImage();
    QCOMPARE(QColor(shot.pixel(16 + 5, 136 + 160)), QColor(0x00, 0xC0, 0xC0));
    const QRect box = f.Text1[0]->geometry().translated(f.Picture2[0]->pos());
    QCOMPARE(QColor(shot.pixel(box.left() + 2, box.top() + 2)), QColor(Qt::white));
    // The number panel is built when it is first needed.
    QCOMPARE(f.Picture1, nullptr);
    QVERIFY(!f.NumberPanelOpen());
    // The draw panel is folded, and what it holds is built at the first draw.
    QCOMPARE(f.Picture3->height(), 9);
    QCOMPARE(f.Label5, nullptr);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    QCOMPARE(f.BarColors, (std::array<int32_t, 5>{0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FF00FF, 0x00000000}));
    QVERIFY(!f.Timer1->isActive());
    QVERIFY(f.Timer2->isActive());
    QCOMPARE(f.Timer2->interval(), 9000);
}

void TestStartup::buttonsAndHint() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    const QList<QPair<QPushButton*, QString>> buttons = {
        {f.Command5, QStringLiteral("購入")}, {f.Command6, QStringLiteral("抽選")},
        {f.Command7, QStringLiteral("設定")}, {f.Command8, QStringLiteral("履歴")},
        {f.Command9, QStringLiteral("ヘルプ")}};
    for (const auto& [button, caption] : buttons) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->isEnabled(), button != f.Command5);
    }
    QVERIFY(f.Command6->isDefault());
    QCOMPARE(f.Label12->text(), QStringLiteral("F7キーを押すと、コンピュータがすべてのカードを購入してくれます"));
    QCOMPARE(f.Label12->pos(), QPoint(16, 320));
}

void TestStartup::backgroundIsTiledFromTheTopLeftCorner() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    const QImage tile = f.Picture6->surface().image();
    QCOMPARE(tile.size(), QSize(108, 27));
    QVERIFY(f.Picture6->isHidden());
    // Seven columns of 24 tiles, as far as the window reaches, and white beyond
    // them; a window made larger shows more of them.
    const auto tiledAsFarAsTheWindow = [&f, &tile] {
        const QImage bg = f.BackgroundImage();
        QCOMPARE(bg.size(), f.size());
        for (int c = 0; c <= 7; ++c)
            for (int r = 0; r <= 24; ++r)
                for (const QPoint& p : {QPoint(0, 0), QPoint(53, 13), QPoint(107, 26), QPoint(20, 10)}) {
                    const QPoint at(108 * c + p.x(), 27 * r + p.y());
                    if (bg.rect().contains(at))
                        QCOMPARE(bg.pixel(at), c < 7 && r < 24 ? tile.pixel(p) : qRgb(255, 255, 255));
                }
    };
    tiledAsFarAsTheWindow();
    f.resize(800, 700);
    tiledAsFarAsTheWindow();
    f.resize(300, 200);
    f.resize(780, 660);
    tiledAsFarAsTheWindow();
}

void TestStartup::moneyLabelIsRedAndFollowsActivate() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QCOMPARE(f.Label6->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(f.Label6->pos(), QPoint(184, 16));
    SaveData.Money = 1234567;
    QCOMPARE(f.Label6->text(), QStringLiteral("現在の所持金は1万0000円です"));
    f.Form_Activate();
    QCOMPARE(f.Label6->text(), QStringLiteral("現在の所持金は123万4567円です"));
    SaveData.Money = -200;
    f.Form_Activate();
    QCOMPARE(f.Label6->text(), QStringLiteral("現在の所持金は-200円です"));
}

void TestStartup::boardResetCentresAndShrinksAMovedWindow() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    const QPoint centred = f.pos();
    f.move(3, 4);
    f.SetHeightTwips(9000);
    f.Cla_Game();
    QCOMPARE(f.pos(), centred);
    QCOMPARE(f.HeightTwips(), 5775);
}

namespace {
// Clicks 抽選 and runs the opening up to the announced round.
void openDraw(Form1& f) {
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    for (int tick = 1; tick <= 18; ++tick)
        f.Timer1_Timer();
    QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
}

// Enter five times: the five numbers at once and the board reset.
void finishDraw(Form1& f) {
    for (int bar = 0; bar < 5; ++bar)
        QTest::keyClick(f.Picture3, Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
}
}  // namespace

// The window has no maximise box. A window manager that maximises it all the
// same (or makes it fill the screen) finds it back at its own size at once:
// the design's width and the height of the moment, 600 pixels while the draw
// panel is open. The round after it leaves the window at 652 x 385, not as wide
// as the screen.
void TestStartup::aMaximiseIsUndoneAndTheRoundKeepsTheWindowsShape_data() {
    QTest::addColumn<bool>("duringDraw");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("height");
    const int maximised = Qt::WindowMaximized, fullScreen = Qt::WindowFullScreen;
    QTest::newRow("maximised between rounds") << false << maximised << 385;
    QTest::newRow("full screen between rounds") << false << fullScreen << 385;
    QTest::newRow("maximised during a draw") << true << maximised << 600;
    QTest::newRow("full screen during a draw") << true << fullScreen << 600;
}

void TestStartup::aMaximiseIsUndoneAndTheRoundKeepsTheWindowsShape() {
    QFETCH(bool, duringDraw);
    QFETCH(int, state);
    QFETCH(int, height);
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    if (duringDraw)
        openDraw(f);

    f.setWindowState(Qt::WindowStates(state));
    QCoreApplication::processEvents();
    QCOMPARE(f.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), Qt::WindowStates());
    QCOMPARE(f.size(), QSize(652, height));

    if (!duringDraw) {
        openDraw(f);
        QCOMPARE(f.size(), QSize(652, 600));
    }
    finishDraw(f);
    QCOMPARE(f.size(), QSize(652, 385));
}

// Resizing by the border stays the player's: the game changes only the height.
void TestStartup::aWidthSetAtTheBorderOutlastsTheRound() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    f.resize(800, 500);
    openDraw(f);
    QCOMPARE(f.size(), QSize(800, 600));
    finishDraw(f);
    QCOMPARE(f.size(), QSize(800, 385));
}

void TestStartup::settingsAndHistoryStandAboveTheMainWindowWithoutBlockingIt_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("設定") << 7;
    QTest::newRow("履歴") << 8;
}

// The windows of 設定 and 履歴 belong to the main window: the window manager
// keeps them above it, so a click on the main window leaves them in sight, and
// the main window still takes that click. While the main window hides itself for
// the race they stay on screen; when it comes back, active, they are shown anew
// to stand above it again (a window manager forgets what belonged to a window
// that left the screen), and a settings dialog that キャンセル hid stays hidden.
void TestStartup::settingsAndHistoryStandAboveTheMainWindowWithoutBlockingIt() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QFETCH(int, button);
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.Command7, Qt::LeftButton);
    QTest::mouseClick(Form2::Instance()->Command2, Qt::LeftButton);
    QTest::mouseClick(button == 7 ? f.Command7 : f.Command8, Qt::LeftButton);
    QWidget* opened = button == 7 ? static_cast<QWidget*>(Form2::Instance()) : Form3::Instance();
    QVERIFY(opened && opened->isVisible());
    QVERIFY(StandsAbove(opened, &f));
    QCOMPARE(opened->windowModality(), Qt::NonModal);
    // Its title bar keeps the design's minimise and maximise boxes.
    QVERIFY(opened->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint));

    ClickCard(f, 2);
    QCOMPARE(SelectedCard, uint8_t(2));
    QVERIFY(opened->isVisible());

    // A round whose four-hit card opened the race.
    AppendRound(SaveData, DrawNumbers{{1, 2, 3, 4, 5}}, 4, 0, QStringLiteral("2026/12/17 12:00:00"));
    DrawCount = 1;
    PrizeMoney = 2500;
    f.OpenRace();
    QVERIFY(f.isHidden());
    QVERIFY(opened->isVisible());
    QVERIFY(opened->windowHandle()->isVisible());
    QSignalSpy shown(opened->windowHandle(), &QWindow::visibleChanged);
    QVERIFY(Form4::Instance()->close());
    QVERIFY(f.isVisible());
    QVERIFY(opened->isVisible());
    QCOMPARE(shown.count(), 2);
    QVERIFY(StandsAbove(opened, &f));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f));
    QCOMPARE(Form2::Instance()->isVisible(), button == 7);
    CloseOpenedWindows();
}

void TestStartup::errorInLoadEndsTheProgramAndWritesNothing() {
    MainWindowFixture game;
    game.doubles.random.failRandomizeWith = platform::ErrInvalidCall;
    game.start();
    QVERIFY(platform::ProgramEnded());
    QCOMPARE(game.doubles.system.ends, 1);
    QVERIFY(game.form().isHidden());
    const auto inputs = game.doubles.dialogs.inputs();
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(inputs[0].defaultText, platform::ErrorDescription(platform::ErrInvalidCall) + QStringLiteral(":Form1_Load"));
    QVERIFY(!QFile::exists(SaveFilePath()));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
