// Real message boxes live as long as the code that waits for them: a window
// that closes, unloads or hides itself while a box stands over it takes nothing
// of the box, and the game goes on when the player answers it. These tests use
// the real boxes, not the doubles, because what a box belongs to is the point.
#include "common/CommonModule.h"
#include "ending/Form5.h"
#include "lottery/Form1.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "race/Form4.h"
#include "rules/SaveFile.h"
#include "support/Files.h"
#include "support/MainWindowFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/Records.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <functional>

using namespace testing_support;

namespace {

// A started game whose boxes are the real ones.
class RealBoxGame {
public:
    RealBoxGame() {
        main.start();
        platform::SetDialogs(nullptr);
    }
    ~RealBoxGame() {
        delete Form4::Instance();
        delete Form5::Instance();
    }
    Form1& form() { return main.form(); }
    MainWindowFixture main;
};

// Watches the real boxes from the event loop: `onBox` runs for every box that
// stands open and visible, and says whether to press its default button now.
class BoxWatcher {
public:
    std::function<bool(QMessageBox*)> onBox;
    QStringList answered;  // titles of the boxes pressed, in order

    BoxWatcher() {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!box->isVisible()) {
                // A box the player can no longer see or answer: press it anyway
                // after a while, so the test fails instead of waiting forever.
                if (++hiddenPolls_ < 500)
                    return;
                answered << QStringLiteral("(hidden) ") + box->windowTitle();
                box->defaultButton()->click();
                return;
            }
            hiddenPolls_ = 0;
            if (!onBox || !onBox(box))
                return;
            answered << box->windowTitle();
            box->defaultButton()->click();
        });
        poll_.start();
    }

private:
    QTimer poll_;
    int hiddenPolls_ = 0;
};

// The player at the real boxes, message and input boxes alike: each box that
// stands open gets the next of the gestures scripted for its title ("Escape",
// "Close" as the window manager's close request, "Enter", or a button's key
// "Y" or "N"); a box with none left gets Enter. Every gesture made is logged as
// "title: gesture", so a box that went away too early shows in the log.
class Player {
public:
    QHash<QString, QStringList> script;
    QStringList log;
    // Runs before each gesture: what the player does meanwhile.
    std::function<void(const QString& title, const QString& gesture)> beforeGesture;

    Player() {
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, [this] { act(); });
        poll_.start();
    }

private:
    void act() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || (box == answered_ && answered_))
            return;
        const QString title = box->windowTitle();
        QStringList& left = script[title];
        const QString gesture = left.isEmpty() ? QStringLiteral("Enter") : left.takeFirst();
        if (beforeGesture)
            beforeGesture(title, gesture);
        log << title + QStringLiteral(": ") + gesture;
        if (gesture == QStringLiteral("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (gesture == QStringLiteral("Close")) {
            QCloseEvent request;
            QCoreApplication::sendEvent(box->windowHandle(), &request);
        } else {
            answered_ = box;
            const Qt::Key key = gesture == QStringLiteral("Y")   ? Qt::Key_Y
                                : gesture == QStringLiteral("N") ? Qt::Key_N
                                                                 : Qt::Key_Return;
            QTest::keyClick(box, key);
        }
    }

    QTimer poll_;
    QPointer<QWidget> answered_;
};

// A box as the player saw it: its size, its text and the captions of its buttons.
struct SeenBox {
    QSize size;
    QString text;
    QStringList buttons;
};

// Opens a real box, a message box of `style` or, for style -1, an input box, and
// answers it with Enter once it has been looked at.
SeenBox openBox(int style, const QString& title, const QString& text) {
    SeenBox seen;
    Player player;
    player.beforeGesture = [&seen](const QString&, const QString&) {
        QWidget* box = QApplication::activeModalWidget();
        seen.size = box->size();
        if (auto* message = qobject_cast<QMessageBox*>(box))
            seen.text = message->text();
        if (auto* input = qobject_cast<QInputDialog*>(box))
            seen.text = input->labelText();
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            seen.buttons << button->text();
    };
    if (style < 0)
        platform::InputBox(text, title, QStringLiteral("2900"));
    else
        platform::MsgBox(text, style, title);
    return seen;
}

}  // namespace

class TestRealBoxes : public QObject {
    Q_OBJECT
private slots:
    void endingThatClosesUnderTheDrawsBoxLeavesTheBoxOpen();
    void mainWindowHiddenForTheRaceUnderItsOwnBoxLeavesTheBoxOpen();
    void yesNoBoxIsAnsweredOnlyByItsButtons_data();
    void yesNoBoxIsAnsweredOnlyByItsButtons();
    void escapeOnTheTamperQuestionKeepsTheSave();
    void escapeOnTheRetryQuestionKeepsTheSession();
    void yesNoBoxClosedWithoutAnAnswerGivesNoAnswer_data();
    void yesNoBoxClosedWithoutAnAnswerGivesNoAnswer();
    void boxIsAtLeastAsWideAsItsTitleNeeds_data();
    void boxIsAtLeastAsWideAsItsTitleNeeds();
};

// The ending runs beside the main window after a draw that paid three-hit prizes;
// the player starts the next draw and clicks the ending window just before the
// round's announcement opens over it. The ending ends meanwhile and goes.
void TestRealBoxes::endingThatClosesUnderTheDrawsBoxLeavesTheBoxOpen() {
    RealBoxGame game;
    Form1& f = game.form();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    SaveData.EndingState = EndingState::AfterDraw;
    f.OpenEnding(false);
    QPointer<Form5> ending = Form5::Instance();
    QVERIFY(ending);
    QVERIFY(QTest::qWaitForWindowExposed(ending));
    // The last frame of the scattering: the next tick closes the ending.
    ending->Timer2->stop();
    ending->Phase = Form5::EndingPhase::Scatter;
    ending->Tick = 51;

    f.Command6_Click();
    f.Timer1->stop();
    for (int tick = 0; tick < 17; ++tick)
        f.Timer1_Timer();
    QVERIFY(ActivateWindow(ending));

    bool endingGoneUnderTheBox = false;
    BoxWatcher watcher;
    watcher.onBox = [&](QMessageBox* box) {
        if (box->windowTitle() != QStringLiteral("抽選開始!"))
            return true;
        if (ending) {
            if (!ending->Timer2->isActive())
                ending->Timer2->start();  // its last tick comes while the box waits
            return false;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        endingGoneUnderTheBox = true;
        return true;
    };
    f.Timer1_Timer();  // the announcement: a modal wait

    QVERIFY(endingGoneUnderTheBox);
    QVERIFY(!Form5::Instance());
    QCOMPARE(watcher.answered, QStringList{QStringLiteral("抽選開始!")});
    QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
    QVERIFY(!f.AnnouncementOpen);
}

// The player asks to close the main window during the reveal and leaves the
// refusal open; under it the draw goes on, finds a four-hit card, and the main
// window hides itself for the race.
void TestRealBoxes::mainWindowHiddenForTheRaceUnderItsOwnBoxLeavesTheBoxOpen() {
    RealBoxGame game;
    Form1& f = game.form();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(ActivateWindow(&f));
    SaveData.BarSpeed = 100;
    // The numbers 1 to 5 are drawn; card 0 holds four of them.
    for (int k = 0; k < 5; ++k)
        game.main.doubles.random.pushIndex(k, 16);
    const int16_t card[5] = {1, 2, 3, 4, 16};
    for (int j = 0; j < 5; ++j)
        Cards[j][0] = card[j];
    bool refusalSeenAfterTheRaceOpened = false;
    BoxWatcher watcher;
    watcher.onBox = [](QMessageBox*) { return true; };
    f.Command6_Click();
    f.Timer1->stop();
    for (int tick = 0; tick < 18; ++tick)
        f.Timer1_Timer();
    QCOMPARE(f.DrawState, Form1::DrawPhase::Revealing);
    QCOMPARE(watcher.answered, QStringList{QStringLiteral("抽選開始!")});
    watcher.answered.clear();
    QVERIFY(ActivateWindow(&f));

    watcher.onBox = [&](QMessageBox* box) {
        if (box->windowTitle() == QStringLiteral("終了できません")) {
            if (!Form4::Instance()) {
                if (!f.Timer1->isActive())
                    f.Timer1->start();  // the draw goes on under the refusal
                return false;
            }
            refusalSeenAfterTheRaceOpened = !f.isVisible() && Form4::Instance()->isVisible();
            return true;
        }
        return true;  // the round's result
    };
    QVERIFY(!f.close());

    QVERIFY(refusalSeenAfterTheRaceOpened);
    QCOMPARE(watcher.answered,
             (QStringList{QStringLiteral("当選おめでとう"), QStringLiteral("終了できません")}));
    QVERIFY(Form4::Instance());
    QCOMPARE(PrizeMoney, 2500);
    QCOMPARE(Form4::Instance()->Racing, Form4::RaceState::Betting);
    QVERIFY(!platform::ProgramEnded());
}

void TestRealBoxes::yesNoBoxIsAnsweredOnlyByItsButtons_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("gestures");
    QTest::addColumn<int>("answer");
    const auto list = [](const char* gestures) { return QString::fromLatin1(gestures).split(QLatin1Char(' ')); };
    QTest::newRow("Yes/No: Escape and the close box do nothing, Enter is Yes")
        << int(platform::vbExclamationYesNo) << list("Escape Close Enter") << int(platform::vbYes);
    QTest::newRow("Yes/No: N is No") << int(platform::vbQuestionYesNo) << list("Escape N") << int(platform::vbNo);
    QTest::newRow("Yes/No: Y is Yes") << int(platform::vbExclamationYesNo) << list("Close Y") << int(platform::vbYes);
    QTest::newRow("OK/Cancel: Escape is Cancel") << int(platform::vbQuestionOKCancel) << list("Escape")
                                                 << int(platform::vbCancel);
    QTest::newRow("OK/Cancel: the close box is Cancel") << int(platform::vbQuestionOKCancel) << list("Close")
                                                        << int(platform::vbCancel);
    QTest::newRow("OK: Escape is OK") << int(platform::vbExclamation) << list("Escape") << int(platform::vbOK);
    QTest::newRow("OK: the close box is OK") << int(platform::vbOKOnly) << list("Close") << int(platform::vbOK);
}

void TestRealBoxes::yesNoBoxIsAnsweredOnlyByItsButtons() {
    QFETCH(int, style);
    QFETCH(QStringList, gestures);
    QFETCH(int, answer);
    const QString title = QStringLiteral("箱");
    Player player;
    player.script.insert(title, gestures);

    QCOMPARE(platform::MsgBox(QStringLiteral("よろしいですか"), style, title), answer);

    // Every gesture reached the box while it stood open, and nothing after the last.
    QStringList expected;
    for (const QString& gesture : gestures)
        expected << title + QStringLiteral(": ") + gesture;
    QCOMPARE(player.log, expected);
}

// The player presses Escape on the alarming question about a tampered save, then
// tries its close box: neither answers it, and Enter (はい) ends the program with
// the save as it was, to be asked about again at the next start.
void TestRealBoxes::escapeOnTheTamperQuestionKeepsTheSave() {
    MainWindowFixture main;
    platform::SetDialogs(nullptr);
    const QByteArray bytes = EditedSave(10000, 99999999);
    WriteBytes(main.doubles.saveFile(), bytes);
    const QString tamper = QStringLiteral("異常：ソフトが起動できません");
    Player player;
    player.script.insert(tamper, {QStringLiteral("Escape"), QStringLiteral("Close")});

    main.start();

    QVERIFY(platform::ProgramEnded());
    QCOMPARE(player.log, (QStringList{tamper + QStringLiteral(": Escape"), tamper + QStringLiteral(": Close"),
                                      tamper + QStringLiteral(": Enter")}));
    QCOMPARE(ReadBytes(main.doubles.saveFile()), bytes);
}

// The close's save fails; on the question whether to try again the player
// presses Escape and the close box, frees the folder, and presses Enter: the
// session is saved.
void TestRealBoxes::escapeOnTheRetryQuestionKeepsTheSession() {
    RealBoxGame game;
    Form1& f = game.form();
    SaveData.Money = 4321;
    ReadOnlyFolder readOnly(game.main.doubles.folder.path());
    if (!readOnly.active())
        QSKIP("no way to make a folder unwritable on this machine");
    const QString retry = QStringLiteral("保存できません");
    Player player;
    player.script.insert(retry, {QStringLiteral("Escape"), QStringLiteral("Close")});
    player.beforeGesture = [&](const QString& title, const QString& gesture) {
        if (title == retry && gesture == QStringLiteral("Enter"))
            readOnly.release();
    };

    QVERIFY(f.close());

    QVERIFY(platform::ProgramEnded());
    QCOMPARE(player.log, (QStringList{QStringLiteral("Fenyra Error! エラーナンバー：75: Enter"),
                                      QStringLiteral("Fenyra Error: Enter"), retry + QStringLiteral(": Escape"),
                                      retry + QStringLiteral(": Close"), retry + QStringLiteral(": Enter")}));
    QCOMPARE(savefile::Decode(ReadBytes(game.main.doubles.saveFile())).record.Money, 4321);
}

void TestRealBoxes::yesNoBoxClosedWithoutAnAnswerGivesNoAnswer_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes/No rejected") << "reject" << int(platform::vbExclamationYesNo) << int(platform::vbNoAnswer);
    QTest::newRow("Yes/No hidden") << "hide" << int(platform::vbQuestionYesNo) << int(platform::vbNoAnswer);
    QTest::newRow("Yes/No under the program's end") << "exit" << int(platform::vbExclamationYesNo)
                                                    << int(platform::vbNoAnswer);
    QTest::newRow("OK/Cancel under the program's end: Cancel") << "exit" << int(platform::vbQuestionOKCancel)
                                                               << int(platform::vbCancel);
    QTest::newRow("OK under the program's end: OK") << "exit" << int(platform::vbExclamation) << int(platform::vbOK);
}

// A box that goes without a click, as when the program ends under it, answers
// neither Yes nor No: the game reads that as the answer that loses nothing.
void TestRealBoxes::yesNoBoxClosedWithoutAnAnswerGivesNoAnswer() {
    QFETCH(QString, how);
    QFETCH(int, style);
    QFETCH(int, answer);
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&poll, how] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        if (how == QStringLiteral("reject"))
            box->reject();
        else if (how == QStringLiteral("hide"))
            box->hide();
        else
            QCoreApplication::exit(0);
    });
    poll.start();

    QCOMPARE(platform::MsgBox(QStringLiteral("よろしいですか"), style, QStringLiteral("箱")), answer);

    if (how == QStringLiteral("exit")) {
        // The end reaches every event loop, and any later one too, until the
        // application's own loop has run: run it once for the tests that follow.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

void TestRealBoxes::boxIsAtLeastAsWideAsItsTitleNeeds_data() {
    QTest::addColumn<int>("style");  // -1: the input box
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("the race's typed amount") << -1 << QStringLiteral("もっと細かく賭ける")
                                             << QStringLiteral("金額を入力して下さい\r0～2900円");
    QTest::newRow("an error's number") << int(platform::vbExclamation)
                                       << QStringLiteral("Fenyra Error! エラーナンバー：75")
                                       << QStringLiteral("ファイルまたはフォルダにアクセスできません\r作者に問い合わせてみてください");
    QTest::newRow("a Yes/No question") << int(platform::vbExclamationYesNo)
                                       << QStringLiteral("異常：ソフトが起動できません") << QStringLiteral("よろしいですか");
    QTest::newRow("an OK/Cancel question") << int(platform::vbQuestionOKCancel)
                                           << QStringLiteral("Fenyra Error! エラーナンバー：-2147483648")
                                           << QStringLiteral("よろしいですか");
    QTest::newRow("a title longer than the screen is wide")
        << int(platform::vbExclamation) << QStringLiteral("当選金").repeated(200) << QStringLiteral("よろしいですか");
}

// A box is at least as wide as its title needs in the title bar, as the
// desktop's own boxes grow to fit their caption, so that no window manager
// shortens the title, though never wider than the screen; its text and buttons,
// and its height, stay those of the same box under a short title.
void TestRealBoxes::boxIsAtLeastAsWideAsItsTitleNeeds() {
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const SeenBox titled = openBox(style, title, text);
    const SeenBox plain = openBox(style, QStringLiteral("x"), text);

    QVERIFY2(titled.size.width() >= platform::TitleBarWidth(title),
             qPrintable(QStringLiteral("%1 < %2").arg(titled.size.width()).arg(platform::TitleBarWidth(title))));
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    QVERIFY2(titled.size.width() <= screenWidth, qPrintable(QStringLiteral("%1 > %2").arg(titled.size.width()).arg(screenWidth)));
    QCOMPARE(titled.size.height(), plain.size.height());
    QCOMPARE(titled.text, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QCOMPARE(titled.buttons, plain.buttons);
    QVERIFY(!titled.buttons.isEmpty());
}

QTEST_MAIN(TestRealBoxes)
#include "tst_real_boxes.moc"
