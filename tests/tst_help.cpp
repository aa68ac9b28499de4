// The help button: the help document beside the program, opened at its contents
// in a window the main window owns; a missing document is the viewer's notice,
// and a failing call is told in the button's own box.
#include "support/MainWindowFixture.h"

#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

using namespace testing_support;

namespace {

// A help service that cannot be reached.
class FailingHelp final : public platform::HelpViewer {
public:
    // Checks the help button and the help document against the game. Command9 passes the program
    // folder's fenyrahelp.HLP, with the main window as owner, to whatever viewer
    // platform::SetHelpViewer has installed. Most tests read those calls from the recording
    // double; RealViewer swaps in the game's own viewer window, and FailingHelp raises an error to
    // reach the help error box. The later tests pull sentences from the document with
    // helpDocumentText and replay the player's steps through perform and playFromCardOne. They
    // then press Enter or F7 and check that the blue edge, the buttons clicked and the cards
    // bought match each sentence.
    void showContents(QWidget*, const QString&) override { platform::Raise(number); }
    // ErrFileNotFound unless a test sets another; showContents raises whatever number this holds.
    int32_t number = platform::ErrFileNotFound;
};

// Puts the game's own viewer in place of the recording double for one test.
class RealViewer {
public:
    // SetHelpViewer returns the viewer it replaces, and nullptr brings in the game's own viewer.
    // The destructor puts the saved viewer back, so the recording double is in place again after
    // the test.
    RealViewer() : previous_(platform::SetHelpViewer(nullptr)) {}
    ~RealViewer() { platform::SetHelpViewer(previous_); }

private:
    platform::HelpViewer* previous_;
};

// Looks up the viewer by its object name among the main window's children; null if no such child
// exists.
QWidget* viewerOf(Form1& form) { return form.findChild<QWidget*>(QStringLiteral("FenyraHelpViewer")); }

QString viewerText(QWidget* viewer) {
    auto* browser = viewer->findChild<QTextBrowser*>();
    // Empty when the viewer holds no QTextBrowser, so any contains check on the result fails.
    return browser ? browser->toPlainText() : QString();
}

// The help document as the reader sees it: its text without the markup.
QString helpDocumentText() {
    // Reads the copy in the source tree, not the game's folder. If the file can't be opened the
    // result is empty, and every sentence check then fails.
    QFile file(QStringLiteral(FENYRA_SOURCE_DIR "/assets/help/fenyrahelp.HLP"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // A simple tag pattern removes the markup; entities stay as written.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // Dropping line breaks lets a sentence that wraps across lines in the file still match as one
    // string.
    return text.remove(QLatin1Char('\n'));
}

// The enabled buttons of the main window that wear the default's blue edge.
QList<QPushButton*> blueButtons(Form1& f) {
    // Disabled buttons are dropped, so only buttons that Enter could press are compared.
    QList<QPushButton*> out = DefaultButtons(&f);
    out.removeIf([](QPushButton* b) { return !b->isEnabled(); });
    return out;
}

// Presses a key where the keyboard is.
void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

// An unbought card has 0 in its first slot, so counting nonzero first slots gives the number of
// bought cards.
int boughtCards() {
    int n = 0;
    for (int i = 0; i < 5; ++i)
        n += Cards[0][i] != 0 ? 1 : 0;
    return n;
}

// What the player does before the keys are tried.
enum Step { Settings, History, Help, PanelRandomPick, PanelClear, PanelTick, Purchase, PanelCancel, PanelPurchase,
            PanelF7, Card };

// Each step acts on the main window and then runs CloseOpenedWindows, so the next step starts with
// none of the windows it opened.
void perform(Form1& f, Step step) {
    switch (step) {
    case Settings: QTest::mouseClick(f.Command7, Qt::LeftButton); break;
    case History: QTest::mouseClick(f.Command8, Qt::LeftButton); break;
    case Help: QTest::mouseClick(f.Command9, Qt::LeftButton); break;
    case PanelRandomPick: QTest::mouseClick(f.Command3, Qt::LeftButton); break;
    case PanelClear: QTest::mouseClick(f.Command4, Qt::LeftButton); break;
    // The tick is clicked 7 pixels from the left edge at half height, not at the widget's centre.
    case PanelTick: QTest::mouseClick(f.Check1[5], Qt::LeftButton, {}, QPoint(7, f.Check1[5]->height() / 2)); break;
    case Purchase: QTest::mouseClick(f.Command5, Qt::LeftButton); break;
    case PanelCancel: QTest::mouseClick(f.Command2, Qt::LeftButton); break;
    case PanelPurchase:
        // Command3_Click, the computer's pick, runs first so the panel holds a choice when its
        // Command1 is clicked.
        f.Command3_Click();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        break;
    case PanelF7: press(Qt::Key_F7); break;
    // Clicks card 3, a different card from the card 1 that playFromCardOne starts with.
    case Card: ClickCard(f, 3); break;
    }
    CloseOpenedWindows();
}

// The player clicks card 1, then takes the steps, the main window active throughout.
bool playFromCardOne(Form1& f, const QList<int>& steps) {
    // A failed activation returns false, and the calling test fails on its QVERIFY.
    if (!ActivateWindow(&f))
        return false;
    ClickCard(f, 1);
    for (int step : steps) {
        perform(f, Step(step));
        // The window is activated again after each step, since a step may have opened and closed
        // another window.
        if (!ActivateWindow(&f))
            return false;
    }
    return true;
}

}  // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void helpFileLiesInTheProgramFolder_data();
    void helpFileLiesInTheProgramFolder();
    void clickingAgainAsksAgain();
    void helpWorksDuringADraw();
    void failingCallShowsTheHelpErrorBox_data();
    void failingCallShowsTheHelpErrorBox();
    void anErrorInTheErrorBoxIsIgnored();
    void viewerShowsTheDocumentOwnedByTheMainWindow_data();
    void viewerShowsTheDocumentOwnedByTheMainWindow();
    void viewerCarriesTheGamesIconAndTitle();
    void everyLinkOfTheDocumentLeadsToAPlaceInIt();
    void missingDocumentIsTheViewersNoticeAlone();
    void blueEdgeSentencesHoldInTheGame_data();
    void blueEdgeSentencesHoldInTheGame();
    void shortcutSentencesHoldInTheGame_data();
    void shortcutSentencesHoldInTheGame();
    void theDrawPanelGivesEnterBackAfterHelp_data();
    void theDrawPanelGivesEnterBackAfterHelp();
};

void TestHelp::helpFileLiesInTheProgramFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    // A root folder gives a single slash before the file name, not two.
    QTest::newRow("root") << "/" << "/fenyrahelp.HLP";
    QTest::newRow("folder") << "/opt/fenyra" << "/opt/fenyra/fenyrahelp.HLP";
    QTest::newRow("japanese folder") << "/home/player/ゲーム" << "/home/player/ゲーム/fenyrahelp.HLP";
}

void TestHelp::helpFileLiesInTheProgramFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    MainWindowFixture game;
    game.start();
    // The folder is changed after start, and the click must still use the new one.
    game.doubles.system.folder = folder;
    const int32_t money = SaveData.Money;
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QCOMPARE(game.doubles.help.calls.size(), 1);
    QCOMPARE(game.doubles.help.calls[0].owner, static_cast<QWidget*>(&game.form()));
    QCOMPARE(game.doubles.help.calls[0].file, path);
    // Nothing else happens: no box, no sound, no change to the game.
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
    QVERIFY(game.doubles.sound.plays.isEmpty());
    QCOMPARE(SaveData.Money, money);
}

void TestHelp::clickingAgainAsksAgain() {
    MainWindowFixture game;
    game.start();
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    // Each click makes a fresh call with the same file and owner as the first.
    QCOMPARE(game.doubles.help.calls.size(), 2);
    QCOMPARE(game.doubles.help.calls[1].file, game.doubles.help.calls[0].file);
    QCOMPARE(game.doubles.help.calls[1].owner, game.doubles.help.calls[0].owner);
}

void TestHelp::helpWorksDuringADraw() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    // The draw has begun (Opening), and Command9 is still enabled.
    QVERIFY(f.Command9->isEnabled());
    QTest::mouseClick(f.Command9, Qt::LeftButton);
    QCOMPARE(game.doubles.help.calls.size(), 1);
    // The draw goes on meanwhile.
    QVERIFY(f.Timer1->isActive());
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    // The timer is stopped so the draw does not keep ticking while the fixture is torn down.
    f.Timer1->stop();
}

void TestHelp::failingCallShowsTheHelpErrorBox_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("file not found") << int(platform::ErrFileNotFound);
    QTest::newRow("invalid call") << int(platform::ErrInvalidCall);
    // An overflow is told in this box too, not in the game's overflow box.
    QTest::newRow("overflow") << int(platform::ErrOverflow);
}

void TestHelp::failingCallShowsTheHelpErrorBox() {
    QFETCH(int, number);
    MainWindowFixture game;
    game.start();
    FailingHelp failing;
    failing.number = number;
    // The failing viewer is installed for this one click only; the recording double is restored
    // before the checks.
    platform::SetHelpViewer(&failing);
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    platform::SetHelpViewer(&game.doubles.help);
    const auto boxes = game.doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Fenyraヘルプエラー"));
    QCOMPARE(boxes[0].style, 0);
    // The text is "Error", the number, a space, then platform::ErrorDescription for that number.
    QCOMPARE(boxes[0].text, QStringLiteral("Error") + QString::number(number) + QLatin1Char(' ') +
                                platform::ErrorDescription(number));
    // Only the one message box appears; no input box is shown.
    QVERIFY(game.doubles.dialogs.inputs().isEmpty());
}

void TestHelp::anErrorInTheErrorBoxIsIgnored() {
    MainWindowFixture game;
    game.start();
    FailingHelp failing;
    platform::SetHelpViewer(&failing);
    // The error box itself raises while it is open. Command9_Click must absorb that as well, and
    // the box is still recorded once.
    game.doubles.dialogs.whileOpen = [](const BoxCall&) { platform::Raise(platform::ErrOutOfMemory); };
    QVERIFY_THROWS_NO_EXCEPTION(game.form().Command9_Click());
    platform::SetHelpViewer(&game.doubles.help);
    game.doubles.dialogs.whileOpen = nullptr;
    QCOMPARE(game.doubles.dialogs.calls.size(), 1);
}

void TestHelp::viewerShowsTheDocumentOwnedByTheMainWindow_data() {
    QTest::addColumn<bool>("byEscape");  // how the player closes it: Escape, or its close box
    QTest::newRow("closed by its close box") << false;
    QTest::newRow("closed by Escape") << true;
}

void TestHelp::viewerShowsTheDocumentOwnedByTheMainWindow() {
    QFETCH(bool, byEscape);
    MainWindowFixture game;
    game.start();
    // The document is copied into the fixture's program folder so the real viewer can find it. If
    // the copy fails, the test fails here.
    QVERIFY(QFile::copy(QStringLiteral(FENYRA_SOURCE_DIR "/assets/help/fenyrahelp.HLP"),
                        game.doubles.system.folder + QStringLiteral("/fenyrahelp.HLP")));
    RealViewer real;
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QWidget* viewer = viewerOf(game.form());
    QVERIFY(viewer);
    QCOMPARE(viewer->parentWidget(), static_cast<QWidget*>(&game.form()));
    QVERIFY(viewer->isVisible());
    // The viewer must be owned by the main window and stand above it.
    QVERIFY(StandsAbove(viewer, &game.form()));
    const QString text = viewerText(viewer);
    QVERIFY2(text.contains(QStringLiteral("目次")), qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral("ボーナスレース")));

    // Closed and asked for again: the same window comes back.
    if (byEscape) {
        // Escape goes to the focus widget, so the viewer must be active first.
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        viewer->close();
    }
    QVERIFY(!viewer->isVisible());
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    // Asking again shows the same widget, and no second browser is created.
    QCOMPARE(viewerOf(game.form()), viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(game.form().findChildren<QTextBrowser*>().size(), 1);
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
}

void TestHelp::viewerCarriesTheGamesIconAndTitle() {
    MainWindowFixture game;
    game.start();
    RealViewer real;
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QWidget* viewer = viewerOf(game.form());
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Fenyra ～ぽるみ～ ヘルプ"));
    // The icon is drawn at 32 × 32 and compared pixel for pixel with the mascot resource, which
    // must itself be 32 × 32 to match.
    const QImage icon = viewer->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage mascot = QImage(QStringLiteral(":/pictures/mascot.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon, mascot);
}

void TestHelp::everyLinkOfTheDocumentLeadsToAPlaceInIt() {
    QFile file(QStringLiteral(FENYRA_SOURCE_DIR "/assets/help/fenyrahelp.HLP"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QSet<QString> places;
    // Every named anchor is a place a link may lead to.
    for (const auto& m : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\">")).globalMatch(html))
        places.insert(m.captured(1));
    QVERIFY(places.contains(QStringLiteral("contents")));
    int links = 0;
    // Only links written exactly as <a href="..."> are matched; a link with other attributes, or a
    // different attribute order, escapes this check.
    for (const auto& m : QRegularExpression(QStringLiteral("<a href=\"([^\"]*)\">")).globalMatch(html)) {
        const QString target = m.captured(1);
        // Nothing leads out of the document.
        QVERIFY2(target.startsWith(QLatin1Char('#')), qPrintable(target));
        // The text after '#' must be one of the collected anchor names.
        QVERIFY2(places.contains(target.mid(1)), qPrintable(target));
        ++links;
    }
    // At least one link is required, so a pattern that matches nothing cannot pass.
    QVERIFY(links > 0);
}

void TestHelp::missingDocumentIsTheViewersNoticeAlone() {
    MainWindowFixture game;
    game.start();
    RealViewer real;
    // No document is copied here. The real viewer must show its own notice naming the file, and no
    // message box may appear.
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QWidget* viewer = viewerOf(game.form());
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewerText(viewer).contains(QStringLiteral("fenyrahelp.HLP")));
    QVERIFY(viewerText(viewer).contains(QStringLiteral("見つからない")));
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
}

// ---- The help's sentences on the keyboard, tried in the game ---------------------------------

const QString kButtonsTakeEnter = QStringLiteral(
    "「設定」「履歴」「ヘルプ」や、パネルの「コンピュータに決めてもらう」「すべての選択を解除」を押したあとは、"
    "そのボタンに青い枠と点線の枠が付き、Enterキーでそのボタンが押されます。");
// Each of these sentences must appear word for word in the help document once markup and line
// breaks are removed, and the tests below check the game against them.
const QString kCardGivesBackTheBlueEdge = QStringLiteral("カードをクリックすると、青い枠は「抽選」に戻ります。");
const QString kPanelTakesNoEnter = QStringLiteral(
    "「購入」を押して数字を選ぶパネルが開くと、どのボタンにも青い枠は付かず、Enterキーを押しても何も起こりません。");
const QString kPanelClosedGivesBackTheBlueEdge =
    QStringLiteral("パネルを「キャンセル」か「購入」かF7キーで閉じると、青い枠は「抽選」に戻ります。");
const QString kNoShortcuts = QStringLiteral(
    "「ヘルプ」ボタンや、開いているパネルのチェックやボタンを最後にクリックしたときは、"
    "F7キーとバーを伸ばすEnterキーは効きません。");
const QString kShortcutsAfterACard = QStringLiteral("カードをクリックすると効くようになります。");
const QString kShortcutsAfterThePanel = QStringLiteral("パネルを「キャンセル」か「購入」で閉じたあとも効きます。");
const QString kHelpAgainDuringADraw =
    QStringLiteral("抽選中に「ヘルプ」を押したあとは、Enterキーを押すとヘルプがもう一度開き、バーは伸びません。");
const QString kCardsTakeNoClickDuringADraw =
    QStringLiteral("抽選中のカードはクリックしても何も起こらないので、灰色の抽選パネルをクリックしてください。");
const QString kDrawPanelGivesEnterBack = QStringLiteral(
    "灰色の抽選パネルをクリックしてください。Enterキーでバーが伸びきるようになります。");

void TestHelp::blueEdgeSentencesHoldInTheGame_data() {
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QList<int>>("steps");   // what the player does, in order
    // blue is an index into byNumber: 0 means no button, otherwise the number of CommandN.
    QTest::addColumn<int>("blue");           // the button then wearing the blue edge: 0 none, 6 抽選, ...
    const auto row = [](const char* name, const QString& sentence, QList<int> steps, int blue) {
        QTest::newRow(name) << sentence << steps << blue;
    };
    // Every row starts with a click on card 1, so "at start" means the blue edge after that click
    // alone.
    row("at start", kButtonsTakeEnter, {}, 6);
    row("設定", kButtonsTakeEnter, {Settings}, 7);
    row("履歴", kButtonsTakeEnter, {History}, 8);
    row("ヘルプ", kButtonsTakeEnter, {Help}, 9);
    row("コンピュータに決めてもらう", kButtonsTakeEnter, {Purchase, PanelRandomPick}, 3);
    row("すべての選択を解除", kButtonsTakeEnter, {Purchase, PanelClear}, 4);
    row("設定, then a card", kCardGivesBackTheBlueEdge, {Settings, Card}, 6);
    row("ヘルプ, then a card", kCardGivesBackTheBlueEdge, {Help, Card}, 6);
    // While the panel is open, no button carries the blue edge, even after a tick.
    row("購入", kPanelTakesNoEnter, {Purchase}, 0);
    row("購入, then a tick", kPanelTakesNoEnter, {Purchase, PanelTick}, 0);
    row("キャンセル", kPanelClosedGivesBackTheBlueEdge, {Purchase, PanelCancel}, 6);
    row("the panel's 購入", kPanelClosedGivesBackTheBlueEdge, {Purchase, PanelPurchase}, 6);
    row("F7", kPanelClosedGivesBackTheBlueEdge, {Purchase, PanelF7}, 6);
}

// The sentence stands in the help, and the game does what it says: the blue edge
// is on the button named, and Enter presses that one and no other.
void TestHelp::blueEdgeSentencesHoldInTheGame() {
    QFETCH(QString, sentence);
    QFETCH(QList<int>, steps);
    QFETCH(int, blue);
    // The sentence must first be found in the help document, before the game is started.
    QVERIFY2(helpDocumentText().contains(sentence), qPrintable(sentence));
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QVERIFY(playFromCardOne(f, steps));
    // Index 0 is null, so a blue of 0 expects an empty list.
    QPushButton* const byNumber[] = {nullptr,    f.Command1, f.Command2, f.Command3, f.Command4,
                                     f.Command5, f.Command6, f.Command7, f.Command8, f.Command9};
    QPushButton* expected = byNumber[blue];
    QCOMPARE(blueButtons(f), expected ? QList<QPushButton*>{expected} : QList<QPushButton*>{});

    // A spy on every button in the window checks that Enter clicks the expected button and no
    // other. With no blue button, nothing may be clicked.
    QList<std::shared_ptr<QSignalSpy>> spies;
    const QList<QPushButton*> buttons = f.findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        spies << std::make_shared<QSignalSpy>(b, &QPushButton::clicked);
    game.doubles.help.calls.clear();
    press(Qt::Key_Return);
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(spies[i]->count(), buttons[i] == expected ? 1 : 0);
    // Enter on Command6 can start a draw, so the timer is stopped and any windows opened are
    // closed before the fixture goes.
    f.Timer1->stop();
    CloseOpenedWindows();
}

void TestHelp::shortcutSentencesHoldInTheGame_data() {
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<bool>("works");
    const auto row = [](const char* name, const QString& sentence, QList<int> steps, bool works) {
        QTest::newRow(name) << sentence << steps << works;
    };
    row("ヘルプ", kNoShortcuts, {Help}, false);
    row("a tick on the panel", kNoShortcuts, {Purchase, PanelTick}, false);
    row("a button of the panel", kNoShortcuts, {Purchase, PanelRandomPick}, false);
    // A later card click makes the keys work again after ヘルプ or a tick.
    row("ヘルプ, then a card", kShortcutsAfterACard, {Help, Card}, true);
    row("a tick, then a card", kShortcutsAfterACard, {Purchase, PanelTick, Card}, true);
    row("キャンセル", kShortcutsAfterThePanel, {Purchase, PanelCancel}, true);
    row("the panel's 購入", kShortcutsAfterThePanel, {Purchase, PanelPurchase}, true);
}

// F7 buys the unbought cards, or does nothing, as the sentence says.
void TestHelp::shortcutSentencesHoldInTheGame() {
    QFETCH(QString, sentence);
    QFETCH(QList<int>, steps);
    QFETCH(bool, works);
    QVERIFY2(helpDocumentText().contains(sentence), qPrintable(sentence));
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QVERIFY(playFromCardOne(f, steps));
    // F7 either buys every unbought card, giving 5, or leaves the count as it was.
    const int before = boughtCards();
    press(Qt::Key_F7);
    QCOMPARE(boughtCards(), works ? 5 : before);
}

void TestHelp::theDrawPanelGivesEnterBackAfterHelp_data() {
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("click");  // what the player clicks after ヘルプ: 0 nothing, 1 a card, 2 the draw panel
    QTest::addColumn<bool>("barCompleted");
    QTest::newRow("ヘルプ") << kHelpAgainDuringADraw << 0 << false;
    QTest::newRow("ヘルプ, then a card") << kCardsTakeNoClickDuringADraw << 1 << false;
    QTest::newRow("ヘルプ, then the draw panel") << kDrawPanelGivesEnterBack << 2 << true;
}

// During a draw, after a click on ヘルプ: Enter opens the help again until a
// click on the draw panel, which takes the keys; the disabled cards do not.
void TestHelp::theDrawPanelGivesEnterBackAfterHelp() {
    QFETCH(QString, sentence);
    QFETCH(int, click);
    QFETCH(bool, barCompleted);
    QVERIFY2(helpDocumentText().contains(sentence), qPrintable(sentence));
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QVERIFY(ActivateWindow(&f));
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    // 18 manual ticks bring the draw to its Revealing phase.
    for (int tick = 1; tick <= 18; ++tick)
        f.Timer1_Timer();
    QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
    QTest::mouseClick(f.Command9, Qt::LeftButton);
    // Windows opened by the help click are closed and the main window is activated again, so Enter
    // reaches its focus widget.
    CloseOpenedWindows();
    QVERIFY(ActivateWindow(&f));
    if (click == 1)
        ClickCard(f, 2);
    if (click == 2)  // beside the round's caption, clear of the bar and number boxes
        QTest::mouseClick(f.Picture3, Qt::LeftButton, {}, QPoint(f.Picture3->width() - 10, 10));
    // Only the help calls caused by the Enter below are counted.
    game.doubles.help.calls.clear();

    press(Qt::Key_Return);
    // DrawIndex 1 means the bar completed. Otherwise it stays 0 and Enter pressed ヘルプ again, which
    // shows up as one new help call.
    QCOMPARE(f.DrawIndex, barCompleted ? 1 : 0);
    QCOMPARE(game.doubles.help.calls.size(), barCompleted ? 0 : 1);
    f.Timer1->stop();
    CloseOpenedWindows();
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
