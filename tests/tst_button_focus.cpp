// The keyboard focus a player can see: in every window the default-button look
// follows the focus, so the button that Enter presses is the one drawn as the
// default, and a focused button carries a dotted focus mark.
#include "common/CommonModule.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "platform/Look.h"
#include "race/Form4.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>
#include <memory>

using namespace testing_support;

namespace {

enum Focus { NoMove, OnCard, OnNumberBox, OnWindow, OnDrawPanel };

// The main window's buttons by the numbers of their names.
QPushButton* button(Form1& f, int number) {
    switch (number) {
    case 5: return f.Command5;
    case 6: return f.Command6;
    case 7: return f.Command7;
    case 8: return f.Command8;
    case 9: return f.Command9;
    }
    return nullptr;
}

bool bluish(QRgb c) { return qBlue(c) > qRed(c) + 30; }

// Pixels of `focused` that differ from `plain`, both grabs of the same button.
QList<QPoint> differences(const QImage& plain, const QImage& focused) {
    QList<QPoint> out;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != focused.pixel(x, y))
                out << QPoint(x, y);
    return out;
}

}  // namespace

class TestButtonFocus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void mainWindowDefaultFollowsTheFocus_data();
    void mainWindowDefaultFollowsTheFocus();
    void mainWindowShowsTheDefaultAndTheFocusMarkOnTheFocusedButton();
    void settingsDialogDrawsOnlyTheFocusedButtonAsDefault_data();
    void settingsDialogDrawsOnlyTheFocusedButtonAsDefault();
    void raceWindowDropOutIsDefaultWhileFocused();
};

void TestButtonFocus::initTestCase() {
    // The look is the game's own style, as the program sets it.
    qApp->setStyle(platform::CreateGameStyle());
}

void TestButtonFocus::cleanup() {
    CloseOpenedWindows();
    delete Form4::Instance();
}

void TestButtonFocus::mainWindowDefaultFollowsTheFocus_data() {
    QTest::addColumn<int>("clicked");   // the button the player clicks first, 0 for none
    QTest::addColumn<int>("then");      // where the focus goes afterwards
    QTest::addColumn<int>("expected");  // the button drawn as the default, which Enter presses
    QTest::newRow("at start") << 0 << int(NoMove) << 6;
    QTest::newRow("after 設定") << 7 << int(NoMove) << 7;
    QTest::newRow("after 履歴") << 8 << int(NoMove) << 8;
    QTest::newRow("after ヘルプ") << 9 << int(NoMove) << 9;
    QTest::newRow("after 抽選 was pressed with the mouse and the draw ended") << 6 << int(NoMove) << 6;
    QTest::newRow("設定, then a card") << 7 << int(OnCard) << 6;
    QTest::newRow("ヘルプ, then a card's number box") << 9 << int(OnNumberBox) << 6;
    QTest::newRow("履歴, then the window itself") << 8 << int(OnWindow) << 6;
    QTest::newRow("設定, then the draw panel") << 7 << int(OnDrawPanel) << 6;
}

void TestButtonFocus::mainWindowDefaultFollowsTheFocus() {
    QFETCH(int, clicked);
    QFETCH(int, then);
    QFETCH(int, expected);
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QVERIFY(ActivateWindow(&f));

    if (clicked != 0) {
        QTest::mouseClick(button(f, clicked), Qt::LeftButton);
        if (clicked == 6) {
            // Run the draw to its end: the buttons come back enabled.
            f.Timer1->stop();
            f.Cla_Game();
        }
        CloseOpenedWindows();
        QVERIFY(ActivateWindow(&f));
    }
    switch (then) {
    case OnCard: ClickCard(f, 2); break;
    case OnNumberBox: f.Text1[6]->setFocus(Qt::MouseFocusReason); break;
    case OnWindow: f.setFocus(Qt::OtherFocusReason); break;
    case OnDrawPanel: f.Picture3->setFocus(Qt::MouseFocusReason); break;
    }
    QCOMPARE(DefaultButtons(&f), QList<QPushButton*>{button(f, expected)});

    // Enter presses the button that is drawn as the default, and only that one.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (int n = 5; n <= 9; ++n)
        spies << std::make_shared<QSignalSpy>(button(f, n), &QPushButton::clicked);
    game.doubles.help.calls.clear();
    QWidget* focused = f.focusWidget() ? f.focusWidget() : &f;
    QTest::keyClick(focused, Qt::Key_Return);
    for (int n = 5; n <= 9; ++n)
        QCOMPARE(spies[n - 5]->count(), n == expected ? 1 : 0);
    QCOMPARE(f.DrawState, expected == 6 ? Form1::DrawPhase::Opening : Form1::DrawPhase::None);
    QCOMPARE(game.doubles.help.calls.size(), expected == 9 ? 1 : 0);
    f.Timer1->stop();
}

void TestButtonFocus::mainWindowShowsTheDefaultAndTheFocusMarkOnTheFocusedButton() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QVERIFY(ActivateWindow(&f));
    const int midY = f.Command7->height() / 2;

    // The focus on a card: 抽選 wears the default's blue edge, 設定 a plain one.
    QTest::mouseClick(f.Picture2[0], Qt::LeftButton, {}, QPoint(4, 4));
    const QImage drawPlain = f.Command6->grab().toImage();
    const QImage settingsPlain = f.Command7->grab().toImage();
    QVERIFY(bluish(drawPlain.pixel(0, midY)));
    QVERIFY(!bluish(settingsPlain.pixel(0, midY)));

    // A click on 設定 and the dialog closed: the blue edge is on 設定, 抽選 is plain.
    QTest::mouseClick(f.Command7, Qt::LeftButton);
    CloseOpenedWindows();
    QVERIFY(ActivateWindow(&f));
    QVERIFY(f.Command7->hasFocus());
    const QImage settingsFocused = f.Command7->grab().toImage();
    QVERIFY(bluish(settingsFocused.pixel(0, midY)));
    QVERIFY(!bluish(f.Command6->grab().toImage().pixel(0, midY)));

    // The focus mark: a dotted rectangle inside the edge, every other pixel dark.
    f.Picture2[0]->setFocus(Qt::MouseFocusReason);
    f.Command7->setDefault(true);  // 設定 as the default without the focus, for comparison
    const QImage settingsDefaultOnly = f.Command7->grab().toImage();
    f.Command7->setFocus(Qt::MouseFocusReason);
    QCOMPARE(f.Command7->grab().toImage(), settingsFocused);
    const QList<QPoint> mark = differences(settingsDefaultOnly, settingsFocused);
    QVERIFY(!mark.isEmpty());
    QRect box;
    for (const QPoint& p : mark)
        box |= QRect(p, QSize(1, 1));
    // A frame just inside the button's edge, on all four sides ...
    QVERIFY2(box.left() <= 5 && box.top() <= 5 && box.right() >= settingsFocused.width() - 6 &&
                 box.bottom() >= settingsFocused.height() - 6,
             qPrintable(QStringLiteral("mark at %1,%2 %3x%4")
                            .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    // ... dotted: along its top line the dark pixels alternate with the button's own.
    int dark = 0;
    for (int x = box.left() + 2; x < box.right() - 2; ++x) {
        const bool isDark = qGray(settingsFocused.pixel(x, box.top())) < 100;
        const bool nextDark = qGray(settingsFocused.pixel(x + 1, box.top())) < 100;
        QVERIFY(isDark != nextDark);
        dark += isDark;
    }
    QVERIFY(dark > 10);
}

void TestButtonFocus::settingsDialogDrawsOnlyTheFocusedButtonAsDefault_data() {
    QTest::addColumn<int>("focus");  // 1 to 3: that button; 0: an option; 4: the sound box
    QTest::newRow("ＯＫ") << 1;
    QTest::newRow("キャンセル") << 2;
    QTest::newRow("すべて初期化する") << 3;
    QTest::newRow("an option") << 0;
    QTest::newRow("the sound box") << 4;
}

void TestButtonFocus::settingsDialogDrawsOnlyTheFocusedButtonAsDefault() {
    QFETCH(int, focus);
    MainWindowFixture game;
    game.start();
    Form2::ShowForm();
    Form2* dialog = Form2::Instance();
    QVERIFY(dialog);
    QVERIFY(ActivateWindow(dialog));
    QPushButton* const buttons[] = {nullptr, dialog->Command1, dialog->Command2, dialog->Command3};
    QWidget* target = focus == 0 ? static_cast<QWidget*>(dialog->Option1[1])
                      : focus == 4 ? static_cast<QWidget*>(dialog->Check1)
                                   : buttons[focus];
    // From another button first, so the look has to move.
    (focus == 2 ? dialog->Command3 : dialog->Command2)->setFocus(Qt::TabFocusReason);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    const QList<QPushButton*> expected =
        focus >= 1 && focus <= 3 ? QList<QPushButton*>{buttons[focus]} : QList<QPushButton*>{};
    QCOMPARE(DefaultButtons(dialog), expected);
}

void TestButtonFocus::raceWindowDropOutIsDefaultWhileFocused() {
    MainWindowFixture game;
    game.start();
    DrawCount = 1;
    SaveData.Winnings = {0};
    PrizeMoney = 2500;
    game.form().hide();
    Form4::ShowForm();
    Form4* race = Form4::Instance();
    QVERIFY(race);
    QVERIFY(ActivateWindow(race));
    race->setFocus(Qt::OtherFocusReason);  // as the window opens
    QCOMPARE(DefaultButtons(race), QList<QPushButton*>{});
    race->Command1->setFocus(Qt::TabFocusReason);
    QCOMPARE(DefaultButtons(race), QList<QPushButton*>{race->Command1});
    // Enter on the focused DropOut leaves the race with the pool.
    game.doubles.dialogs.clear();
    QTest::keyClick(race->Command1, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Form4::Instance(), nullptr);
    QCOMPARE(SaveData.Money, 12500);
}

QTEST_MAIN(TestButtonFocus)
#include "tst_button_focus.moc"
