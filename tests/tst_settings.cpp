// The settings dialog: what it shows, what OK and Cancel keep, the close box,
// and the wipe of the saved game.
#include "dialogs/Form2.h"
#include "support/MainWindowFixture.h"
#include "support/ReadOnlyFolder.h"

#include <QApplication>
#include <QFile>
#include <QStyleOptionButton>
#include <QtTest>
#include <algorithm>

using namespace testing_support;

namespace {

const QString kWipeQuestion = QStringLiteral(
    "すべてを初期化します。\rいまの所持金、これまでの履歴、設定の内容がすべて消去され、ソフトは終了します。\rよろしいですか");

// The index of the one selected option of a group, or -1 when none or more than one is.
int selected(const std::array<QRadioButton*, 4>& group) {
    int found = -1;
    for (int i = 0; i < 4; ++i) {
        if (group[i]->isChecked()) {
            if (found != -1)
                return -2;
            found = i;
        }
    }
    return found;
}

void click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// Opens the dialog the way the player does: the main window's 設定 button.
Form2* openSettings(MainWindowFixture& game) {
    click(game.form().Command7);
    Form2* dialog = Form2::Instance();
    if (dialog == nullptr || !dialog->isVisible())
        return nullptr;
    return dialog;
}

void writeSaveFile(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("saved game");
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void opensCentredWithTheDesign();
    void loadShowsTheStoredSettingsAndOkStoresTheChoice_data();
    void loadShowsTheStoredSettingsAndOkStoresTheChoice();
    void okStoresWhatThePlayerClickedAndUnloads();
    void cancelHidesAndKeepsTheChangedChoiceForTheNextOpening();
    void closeBoxDiscardsAndTheNextOpeningShowsTheStoredSettings();
    void settingsButtonOnAVisibleDialogChangesNothing();
    void okActsAtOnceDuringADrawAndWhileTheMainWindowIsHidden();
    void keyboardHasNoDefaultOrCancelButtonAndFollowsTheTabOrder();
    void tabEntersEachOptionGroupAtItsChosenOption_data();
    void tabEntersEachOptionGroupAtItsChosenOption();
    void wipeThatCannotDeleteIsReportedAndTheGameGoesOn();
    void wipe_data();
    void wipe();
    void aVeryWideScreenStillCentresTheDialog();
};

void TestSettings::cleanup() {
    // No dialog may outlive its test: the main window takes it along.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Form2::Instance(), nullptr);
}

void TestSettings::opensCentredWithTheDesign() {
    MainWindowFixture game;
    game.start();
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Fenyra　～ぽるみ～　設定"));
    // 5640 x 4260 twips centred on a 1024 x 768 screen.
    QCOMPARE(dialog->size(), QSize(376, 284));
    QCOMPARE(dialog->pos(), QPoint((15360 - 5640) / 2 / 15, (11520 - 4260) / 2 / 15));

    // The speeds stand from top to bottom as 一瞬, 速い, ふつう, 遅い; the waiting times in index order.
    auto captionsTopDown = [](const std::array<QRadioButton*, 4>& group) {
        auto sorted = group;
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        QStringList captions;
        for (auto* option : sorted)
            captions << option->text();
        return captions;
    };
    QCOMPARE(captionsTopDown(dialog->Option1),
             QStringList({QStringLiteral("一瞬"), QStringLiteral("速い"), QStringLiteral("ふつう"), QStringLiteral("遅い")}));
    QCOMPARE(captionsTopDown(dialog->Option2),
             QStringList({QStringLiteral("早い（10秒）"), QStringLiteral("やや早い（20秒）"), QStringLiteral("ふつう（30秒）"),
                          QStringLiteral("遅い（50秒）")}));
    QCOMPARE(dialog->Check1->text(), QStringLiteral("効果音"));
    QCOMPARE(dialog->Command3->text(), QStringLiteral("すべて初期化する（再起動が必要）"));

    // The dialog and its frames are light grey; the buttons keep the system's colour.
    const QImage look = dialog->grab().toImage();
    QCOMPARE(look.pixelColor(2, 2), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(dialog->Command1->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
    QVERIFY(dialog->Command1->palette().color(QPalette::Button) != QColor(0xE0, 0xE0, 0xE0));

    // The box of 効果音 and the circles of the options are white inside, so they
    // stand out from the grey.
    QList<QAbstractButton*> choices{dialog->Check1};
    for (auto* option : dialog->Option1)
        choices << option;
    for (auto* option : dialog->Option2)
        choices << option;
    for (QAbstractButton* choice : choices) {
        QStyleOptionButton opt;
        opt.initFrom(choice);
        const bool isCheckBox = qobject_cast<QCheckBox*>(choice) != nullptr;
        const QRect indicator = choice->style()->subElementRect(
            isCheckBox ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, choice);
        const QImage picture = choice->grab().toImage();
        // Inside the edge, below the centre: clear of the tick and the dot.
        const QPoint inside(indicator.left() + 3, indicator.top() + indicator.height() * 3 / 4);
        QVERIFY2(qGray(picture.pixel(inside)) > 0xF0,
                 qPrintable(choice->text() + QStringLiteral(": ") + picture.pixelColor(inside).name()));
    }
}

void TestSettings::loadShowsTheStoredSettingsAndOkStoresTheChoice_data() {
    QTest::addColumn<int>("barSpeed");
    QTest::addColumn<int>("bonusWait");
    QTest::addColumn<int>("soundOn");
    QTest::addColumn<int>("speedShown");
    QTest::addColumn<int>("waitShown");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("barSpeedStored");
    QTest::addColumn<int>("bonusWaitStored");

    // Not the design's ふつう（30秒）: a new game waits 20 seconds.
    QTest::newRow("new game") << 12 << 20 << 1 << 1 << 1 << true << 12 << 20;
    QTest::newRow("fast, 10 s, silent") << 18 << 10 << 0 << 0 << 0 << false << 18 << 10;
    QTest::newRow("slow, 30 s") << 6 << 30 << 1 << 2 << 2 << true << 6 << 30;
    QTest::newRow("instant, 50 s, silent") << 100 << 50 << 0 << 3 << 3 << false << 100 << 50;
    // Outside the lists the design's choices stay selected, and OK stores them.
    QTest::newRow("between the speeds") << 13 << 25 << 1 << 1 << 2 << true << 12 << 30;
    QTest::newRow("zero") << 0 << 0 << 1 << 1 << 2 << true << 12 << 30;
    QTest::newRow("negative") << -12 << -20 << 0 << 1 << 2 << false << 12 << 30;
    QTest::newRow("largest") << 32767 << 32767 << 1 << 1 << 2 << true << 12 << 30;
    QTest::newRow("sound neither on nor off") << 12 << 20 << 2 << 1 << 1 << false << 12 << 20;
}

void TestSettings::loadShowsTheStoredSettingsAndOkStoresTheChoice() {
    QFETCH(int, barSpeed);
    QFETCH(int, bonusWait);
    QFETCH(int, soundOn);
    QFETCH(int, speedShown);
    QFETCH(int, waitShown);
    QFETCH(bool, ticked);
    QFETCH(int, barSpeedStored);
    QFETCH(int, bonusWaitStored);

    MainWindowFixture game;
    game.start();
    SaveData.BarSpeed = int16_t(barSpeed);
    SaveData.BonusWait = int16_t(bonusWait);
    SaveData.SoundOn = uint8_t(soundOn);
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);

    QCOMPARE(selected(dialog->Option1), speedShown);
    QCOMPARE(selected(dialog->Option2), waitShown);
    QCOMPARE(dialog->Check1->isChecked(), ticked);

    click(dialog->Command1);
    QCOMPARE(int(SaveData.BarSpeed), barSpeedStored);
    QCOMPARE(int(SaveData.BonusWait), bonusWaitStored);
    QCOMPARE(int(SaveData.SoundOn), ticked ? 1 : 0);
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
}

void TestSettings::okStoresWhatThePlayerClickedAndUnloads() {
    MainWindowFixture game;
    game.start();
    const int moneyBefore = SaveData.Money;
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);

    click(dialog->Option1[3]);
    click(dialog->Option2[3]);
    click(dialog->Check1);
    // Until OK the choice lives only in the controls.
    QCOMPARE(int(SaveData.BarSpeed), 12);
    QCOMPARE(int(SaveData.BonusWait), 20);
    QCOMPARE(int(SaveData.SoundOn), 1);

    click(dialog->Command1);
    QCOMPARE(int(SaveData.BarSpeed), 100);
    QCOMPARE(int(SaveData.BonusWait), 50);
    QCOMPARE(int(SaveData.SoundOn), 0);
    QCOMPARE(SaveData.Money, moneyBefore);
    QCOMPARE(Form2::Instance(), nullptr);
    QVERIFY(!dialog->isVisible());
    // Only the main window's closing writes the file.
    QVERIFY(!QFile::exists(game.doubles.saveFile()));

    // The next opening loads afresh from what OK stored.
    Form2* again = openSettings(game);
    QVERIFY(again);
    QCOMPARE(selected(again->Option1), 3);
    QCOMPARE(selected(again->Option2), 3);
    QVERIFY(!again->Check1->isChecked());
}

void TestSettings::cancelHidesAndKeepsTheChangedChoiceForTheNextOpening() {
    MainWindowFixture game;
    game.start();
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);
    click(dialog->Option1[0]);
    click(dialog->Option2[0]);

    click(dialog->Command2);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(Form2::Instance(), dialog);
    QCOMPARE(int(SaveData.BarSpeed), 12);
    QCOMPARE(int(SaveData.BonusWait), 20);

    // Reopening shows the controls as they were left, not the stored settings.
    SaveData.BarSpeed = 6;
    QCOMPARE(openSettings(game), dialog);
    QCOMPARE(selected(dialog->Option1), 0);
    QCOMPARE(selected(dialog->Option2), 0);
    QVERIFY(dialog->Check1->isChecked());

    click(dialog->Command1);
    QCOMPARE(int(SaveData.BarSpeed), 18);
    QCOMPARE(int(SaveData.BonusWait), 10);
    QCOMPARE(int(SaveData.SoundOn), 1);
}

void TestSettings::closeBoxDiscardsAndTheNextOpeningShowsTheStoredSettings() {
    MainWindowFixture game;
    game.start();
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);
    click(dialog->Option1[2]);
    click(dialog->Option2[3]);
    click(dialog->Check1);

    QVERIFY(dialog->close());
    QCOMPARE(Form2::Instance(), nullptr);
    QCOMPARE(int(SaveData.BarSpeed), 12);
    QCOMPARE(int(SaveData.BonusWait), 20);
    QCOMPARE(int(SaveData.SoundOn), 1);

    Form2* again = openSettings(game);
    QVERIFY(again);
    QCOMPARE(selected(again->Option1), 1);
    QCOMPARE(selected(again->Option2), 1);
    QVERIFY(again->Check1->isChecked());
}

void TestSettings::settingsButtonOnAVisibleDialogChangesNothing() {
    MainWindowFixture game;
    game.start();
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);
    click(dialog->Option1[2]);
    click(dialog->Check1);
    SaveData.BarSpeed = 100;  // Load would now select 一瞬

    QCOMPARE(openSettings(game), dialog);
    QCOMPARE(selected(dialog->Option1), 2);
    QVERIFY(!dialog->Check1->isChecked());
    QCOMPARE(int(SaveData.BarSpeed), 100);
}

void TestSettings::okActsAtOnceDuringADrawAndWhileTheMainWindowIsHidden() {
    MainWindowFixture game;
    game.start();
    Form1& main = game.form();
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);

    // A draw starts while the dialog is open: the settings button is then off,
    // the dialog still answers, and the draw reads the new speed at its next tick.
    main.DrawState = Form1::DrawPhase::Revealing;
    main.Command7->setEnabled(false);
    main.Timer1->start();
    click(dialog->Option1[3]);
    click(dialog->Command1);
    QCOMPARE(int(SaveData.BarSpeed), 100);
    QVERIFY(main.Timer1->isActive());
    QCOMPARE(main.DrawState, Form1::DrawPhase::Revealing);
    main.Timer1->stop();

    // During a race the main window is hidden; a dialog opened before stays usable.
    main.DrawState = Form1::DrawPhase::None;
    main.Command7->setEnabled(true);
    dialog = openSettings(game);
    QVERIFY(dialog);
    main.hide();
    QVERIFY(dialog->isVisible());
    click(dialog->Option2[2]);
    click(dialog->Command1);
    QCOMPARE(int(SaveData.BonusWait), 30);
    QCOMPARE(int(SaveData.BarSpeed), 100);
}

void TestSettings::keyboardHasNoDefaultOrCancelButtonAndFollowsTheTabOrder() {
    MainWindowFixture game;
    game.start();
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);
    QApplication::setActiveWindow(dialog);

    // The controls that take the focus, in tab order. (Tab enters an option group
    // at one of its options only, as option groups do.)
    const QList<QWidget*> expected = {dialog->Option1[0], dialog->Option1[1], dialog->Option1[2], dialog->Option1[3],
                                      dialog->Option2[0], dialog->Option2[1], dialog->Option2[2], dialog->Option2[3],
                                      dialog->Check1,     dialog->Command1,   dialog->Command2,   dialog->Command3};
    QList<QWidget*> chain;
    QWidget* w = dialog->Option1[0];
    do {
        if (qobject_cast<QAbstractButton*>(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w != dialog->Option1[0] && chain.size() < 40);
    QCOMPARE(chain, expected);

    for (auto* button : {dialog->Command1, dialog->Command2, dialog->Command3})
        QVERIFY(!button->isDefault());

    // Esc presses nothing; Enter on an option presses nothing.
    dialog->Option1[2]->setFocus();
    QTest::keyClick(dialog->Option1[2], Qt::Key_Escape);
    QTest::keyClick(dialog->Option1[2], Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QCOMPARE(Form2::Instance(), dialog);
    QCOMPARE(int(SaveData.BarSpeed), 12);

    // Enter presses the button that has the focus.
    dialog->Option1[0]->setChecked(true);
    dialog->Command1->setFocus();
    QTest::keyClick(dialog->Command1, Qt::Key_Return);
    QCOMPARE(int(SaveData.BarSpeed), 18);
    QCOMPARE(Form2::Instance(), nullptr);
}

void TestSettings::tabEntersEachOptionGroupAtItsChosenOption_data() {
    QTest::addColumn<int>("bar");   // the chosen speed, index into Option1
    QTest::addColumn<int>("wait");  // the chosen waiting time, index into Option2
    QTest::addColumn<bool>("byClick");  // chosen by a click in the open dialog, else stored
    QTest::newRow("stored 速い, 早い") << 0 << 0 << false;
    QTest::newRow("stored ふつう, ふつう") << 1 << 2 << false;
    QTest::newRow("stored 遅い, 遅い（50秒）") << 2 << 3 << false;
    QTest::newRow("stored 一瞬, やや早い") << 3 << 1 << false;
    QTest::newRow("clicked 一瞬, 遅い（50秒）") << 3 << 3 << true;
    QTest::newRow("clicked 速い, 早い") << 0 << 0 << true;
}

// Tab enters a group of options at its chosen one and leaves it with the next
// Tab, in both directions; Space there changes nothing.
void TestSettings::tabEntersEachOptionGroupAtItsChosenOption() {
    QFETCH(int, bar);
    QFETCH(int, wait);
    QFETCH(bool, byClick);
    MainWindowFixture game;
    game.start();
    if (!byClick) {
        SaveData.BarSpeed = Form2::BarSpeeds[bar];
        SaveData.BonusWait = Form2::BonusWaits[wait];
    }
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    if (byClick) {
        click(dialog->Option1[bar]);
        click(dialog->Option2[wait]);
        dialog->Command2->setFocus(Qt::MouseFocusReason);
    }

    const auto walk = [dialog](Qt::Key key, int presses) {
        QList<QWidget*> visited;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            visited << QApplication::focusWidget();
        }
        return visited;
    };
    dialog->Command3->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> forward{dialog->Option1[bar], dialog->Option2[wait], dialog->Check1, dialog->Command1};
    QCOMPARE(walk(Qt::Key_Tab, 4), forward);
    dialog->Command1->setFocus(Qt::BacktabFocusReason);
    const QList<QWidget*> backward{dialog->Check1, dialog->Option2[wait], dialog->Option1[bar], dialog->Command3};
    QCOMPARE(walk(Qt::Key_Backtab, 4), backward);

    // Space on the option that Tab reached keeps the choice.
    dialog->Command1->setFocus(Qt::BacktabFocusReason);
    walk(Qt::Key_Backtab, 2);
    QCOMPARE(QApplication::focusWidget(), dialog->Option2[wait]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(selected(dialog->Option1), bar);
    QCOMPARE(selected(dialog->Option2), wait);
}

void TestSettings::wipeThatCannotDeleteIsReportedAndTheGameGoesOn() {
    MainWindowFixture game;
    game.start();
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);
    const QString path = game.doubles.saveFile();
    writeSaveFile(path);
    ReadOnlyFolder locked(game.doubles.folder.path());
    if (!locked.active())
        QSKIP("this machine gives no way to make a folder unwritable");
    game.doubles.dialogs.messageAnswers = {platform::vbOK};
    click(dialog->Command3);
    locked.release();
    QVERIFY(QFile::exists(path));
    const auto inputs = game.doubles.dialogs.inputs();
    QCOMPARE(inputs.size(), 1);
    QVERIFY(inputs[0].defaultText.endsWith(QStringLiteral(":Form2.Command3_Click")));
    QVERIFY(!platform::ProgramEnded());
    QCOMPARE(game.doubles.system.ends, 0);
}

void TestSettings::wipe_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("duringDraw");

    QTest::newRow("cancel, with a file") << int(platform::vbCancel) << true << false;
    QTest::newRow("cancel, without a file") << int(platform::vbCancel) << false << false;
    QTest::newRow("cancel, during a draw") << int(platform::vbCancel) << true << true;
    QTest::newRow("ok, with a file") << int(platform::vbOK) << true << false;
    QTest::newRow("ok, without a file") << int(platform::vbOK) << false << false;
    QTest::newRow("ok, during a draw") << int(platform::vbOK) << true << true;
}

void TestSettings::wipe() {
    QFETCH(int, answer);
    QFETCH(bool, withFile);
    QFETCH(bool, duringDraw);

    MainWindowFixture game;
    game.start();
    Form1& main = game.form();
    Form2* dialog = openSettings(game);
    QVERIFY(dialog);
    click(dialog->Option1[0]);
    const QString path = game.doubles.saveFile();
    if (withFile)
        writeSaveFile(path);
    if (duringDraw) {
        // A bought card being drawn.
        for (int slot = 0; slot < 5; ++slot)
            Cards[slot][0] = int16_t(slot + 1);
        main.DrawState = Form1::DrawPhase::Revealing;
        main.Timer1->start();
    }
    const SaveRecord before = SaveData;
    game.doubles.dialogs.messageAnswers = {answer};
    // The file is still there while the question waits.
    bool fileWhileAsking = false;
    game.doubles.dialogs.whileOpen = [&](const BoxCall& box) {
        if (box.title == QStringLiteral("All Clear"))
            fileWhileAsking = QFile::exists(path);
    };

    click(dialog->Command3);

    const auto boxes = game.doubles.dialogs.calls;
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes[0].kind, BoxCall::Message);
    QCOMPARE(boxes[0].title, QStringLiteral("All Clear"));
    QCOMPARE(boxes[0].text, kWipeQuestion);
    QCOMPARE(boxes[0].style, 33);
    QCOMPARE(fileWhileAsking, withFile);
    QCOMPARE(SaveData, before);

    if (answer != platform::vbOK) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(QFile::exists(path), withFile);
        QCOMPARE(game.doubles.system.ends, 0);
        QVERIFY(!platform::ProgramEnded());
        // The dialog stays open as the player left it.
        QCOMPARE(Form2::Instance(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(selected(dialog->Option1), 0);
        QCOMPARE(main.Timer1->isActive(), duringDraw);
        main.Timer1->stop();
        return;
    }
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].kind, BoxCall::Message);
    QCOMPARE(boxes[1].title, QStringLiteral("完了"));
    QCOMPARE(boxes[1].text, QStringLiteral("消去しました。終了します"));
    QCOMPARE(boxes[1].style, 64);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(game.doubles.system.ends, 1);
    QVERIFY(platform::ProgramEnded());
    // Nothing of the game was written back on the way out.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(game.doubles.folder.path()).entryList(QDir::Files), QStringList());
    main.Timer1->stop();
}

void TestSettings::aVeryWideScreenStillCentresTheDialog() {
    MainWindowFixture game;
    game.start();
    SaveData.BarSpeed = 6;
    SaveData.BonusWait = 50;
    SaveData.SoundOn = 0;
    // A screen so wide that the centred left is far beyond 16 bits.
    game.doubles.screen.width = 2000000.f;

    Form2* dialog = openSettings(game);
    QVERIFY(dialog);
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
    QCOMPARE(selected(dialog->Option1), 2);
    QCOMPARE(selected(dialog->Option2), 3);
    QVERIFY(!dialog->Check1->isChecked());
    // (2000000 - 5640) / 2 = 997180 twips; (11520 - 4260) / 2 = 3630.
    QCOMPARE(dialog->pos(), QPoint(997180 / 15, 3630 / 15));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
