// Choosing a card, ticking its numbers on the panel, buying it, and F7.
#include "support/MainWindowFixture.h"

#include "platform/Platform.h"

#include "dialogs/Form2.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

using namespace testing_support;

// Lets QList<int> serve as a QFETCH column type, as in the click lists of
// tickCountEnablesPurchaseAtExactlyFive_data and the expected sounds of f7_data.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Left-clicks a panel box on its tick mark.
void clickBox(Form1& f, int i) {
    // The index is zero-based over the sixteen boxes. Callers holding a number n from 1 to 16 pass
    // n - 1, so number 16 is Check1[15].
    QTest::mouseClick(f.Check1[i], Qt::LeftButton, {}, QPoint(7, f.Check1[i]->height() / 2));
}

// Indices of the checked boxes among the sixteen, in ascending order whatever order they were
// ticked in, so a test can compare the result with a literal list.
QList<int> tickedBoxes(Form1& f) {
    QList<int> out;
    for (int i = 0; i < 16; ++i)
        if (f.Check1[i]->isChecked())
            out.append(i);
    return out;
}

// Cards is indexed [slot][card]. This reads one card's five stored numbers, slot 0 first. An
// unbought card holds zeros, which boughtMask relies on.
QList<int> cardNumbers(int card) {
    QList<int> out;
    for (int j = 0; j < 5; ++j)
        out.append(Cards[j][card]);
    return out;
}

// Each card owns five consecutive number boxes, Text1[5 * card] to Text1[5 * card + 4]. Card 2 has
// boxes 10 to 14, which is why boxes 12 and 14 act on card 2 in cardPress_data.
QStringList cardTexts(Form1& f, int card) {
    QStringList out;
    for (int j = 0; j < 5; ++j)
        out.append(f.Text1[5 * card + j]->text());
    return out;
}

// Buys a card through the window: press on it, 購入, five ticks, the panel's 購入.
void buyByHand(Form1& f, int card, const QList<int>& numbers) {
    // ClickCard toggles the selection, so the card must not already be selected or this press
    // deselects it. The numbers are 1-based and must be five different ones for the panel's 購入 to
    // be enabled.
    ClickCard(f, card);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    for (int n : numbers)
        clickBox(f, n - 1);
    QTest::mouseClick(f.Command1, Qt::LeftButton);
}

// Marks a card bought without going through the panel.
void markBought(int card) {
    // Writes nonzero numbers straight into Cards and leaves the window's texts alone. Cards 0 and
    // 3 get 1 to 5, card 1 gets 6 to 10, and card 2 gets 11 to 15. The window then treats the card
    // as bought, as the bought rows of cardPress show.
    for (int j = 0; j < 5; ++j)
        Cards[j][card] = static_cast<int16_t>(j + 1 + 5 * (card % 3));
}

// Bit i is set when card i's first number is nonzero. With cards 1 and 3 bought, the mask is
// 0b01010, which is 10.
int boughtMask() {
    int mask = 0;
    for (int i = 0; i < 5; ++i)
        if (Cards[0][i] != 0)
            mask |= 1 << i;
    return mask;
}

// Compares the widget's Window palette colour with the one fixed value the tests expect on a
// ticked box. tickCountEnablesPurchaseAtExactlyFive checks that it matches isChecked box by box.
bool isOrange(QWidget* w) { return w->palette().color(QPalette::Window) == platform::BgrColor(0x0080C0FF); }

}  // namespace

class TestPurchase : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cardPress_data();
    void cardPress();
    void doubleClickOnACardIsOnePress();
    void cardsIgnorePressesWhileThePanelIsOpen();
    void openingThePanelUnticksTheBoxesLeftFromTheLastPurchase();
    void tickCountEnablesPurchaseAtExactlyFive_data();
    void tickCountEnablesPurchaseAtExactlyFive();
    void aTickChangeByTheProgramRunsTheTickHandlingOnce();
    void randomPickUnticksThenTicksFiveDifferentBoxes();
    void clearingUnticksAndPlaysOnlyForChangedBoxes();
    void cancelKeepsTheTicksAndEnablesBothMainButtons();
    void purchaseStoresNumbersInAscendingOrderAndTakes200Yen();
    void purchaseLeavesTheCardSelectedUntilPressedAgain();
    void purchaseWithLittleMoneyGoesNegative();
    void purchaseOverflowKeepsTheMoney();
    void purchaseWithNoCardSelectedIsError9();
    void f7_data();
    void f7();
    void f7WhileThePanelIsOpenBuysItsCardAndClosesIt();
    void enterClicksTheDrawButtonUnlessAnotherButtonHasTheFocus();
    void numberPanelFocusOrder();
    void priceLabelDoesNotShowBelowTheBoxes();
    void numberBoxesOnlyShowTheCard_data();
    void numberBoxesOnlyShowTheCard();
    void tabPassesTheNumberBoxesBy_data();
    void tabPassesTheNumberBoxesBy();
    void focusWaitsOnTheCardWhileThePanelIsOpen_data();
    void focusWaitsOnTheCardWhileThePanelIsOpen();

private:
    // Held here so that init can build a fresh, started window for each test slot and cleanup can
    // destroy it.
    std::unique_ptr<MainWindowFixture> fx;
    Form1& form() { return fx->form(); }
};

// Clearing the sound log after start-up means each test counts only the plays its own actions
// cause.
void TestPurchase::init() {
    fx = std::make_unique<MainWindowFixture>();
    fx->start();
    QVERIFY(fx->form().isVisible());
    fx->doubles.sound.clear();
}

void TestPurchase::cleanup() { fx.reset(); }

// ---- Card presses ------------------------------------------------------------------------

enum Target { OnCard, OnCaption, OnNumberBox };

// A selection of 6 means no card: cardPress skips the setup press for it, and the deselect rows
// expect 6 after a press on the selected card. The bought column is a card mask, so 0b10 is card 1
// alone. Command5 is expected to be enabled only when the card left selected is unbought.
void TestPurchase::cardPress_data() {
    QTest::addColumn<int>("bought");     // mask of cards bought beforehand
    QTest::addColumn<int>("selected");   // selection before the press
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("index");      // card, caption or number box index
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expectSelected");
    QTest::addColumn<bool>("expectCommand5");

    QTest::newRow("select unbought card") << 0 << 6 << int(OnCard) << 2 << int(Qt::LeftButton) << 2 << true;
    QTest::newRow("deselect") << 0 << 2 << int(OnCard) << 2 << int(Qt::LeftButton) << 6 << false;
    QTest::newRow("select bought card") << 0b10 << 6 << int(OnCard) << 1 << int(Qt::LeftButton) << 1 << false;
    QTest::newRow("move from unbought to bought") << 0b10 << 0 << int(OnCard) << 1 << int(Qt::LeftButton) << 1 << false;
    QTest::newRow("move from bought to unbought") << 0b10 << 1 << int(OnCard) << 4 << int(Qt::LeftButton) << 4 << true;
    QTest::newRow("right button selects") << 0 << 6 << int(OnCard) << 0 << int(Qt::RightButton) << 0 << true;
    // Number box 12 is 5 * 2 + 2 and box 14 is 5 * 2 + 4, so both belong to card 2. A caption
    // index is the card index itself.
    QTest::newRow("number box 12 acts on card 2") << 0 << 6 << int(OnNumberBox) << 12 << int(Qt::LeftButton) << 2 << true;
    QTest::newRow("number box of selected card deselects") << 0 << 2 << int(OnNumberBox) << 14 << int(Qt::MiddleButton) << 6 << false;
    QTest::newRow("caption 3 acts on card 3") << 0 << 6 << int(OnCaption) << 3 << int(Qt::RightButton) << 3 << true;
    QTest::newRow("caption of selected card deselects") << 0 << 3 << int(OnCaption) << 3 << int(Qt::LeftButton) << 6 << false;
}

void TestPurchase::cardPress() {
    QFETCH(int, bought);
    QFETCH(int, selected);
    QFETCH(int, target);
    QFETCH(int, index);
    QFETCH(int, button);
    QFETCH(int, expectSelected);
    QFETCH(bool, expectCommand5);
    Form1& f = form();
    for (int i = 0; i < 5; ++i)
        if (bought & (1 << i))
            markBought(i);
    // There is no setup press when nothing is to be selected. The check after it confirms the
    // starting selection either way.
    if (selected != 6)
        ClickCard(f, selected);
    QCOMPARE(int(SelectedCard), selected);
    // The setup press also plays a sound. Clearing the log here leaves only the tested press in
    // it.
    fx->doubles.sound.clear();

    QWidget* w = target == OnCard ? static_cast<QWidget*>(f.Picture2[index])
                 : target == OnCaption ? static_cast<QWidget*>(f.Label4[index])
                                       : static_cast<QWidget*>(f.Text1[index]);
    // A card is pressed 4 pixels in from its bottom-left corner, and a caption or box at its
    // centre. Press and release are sent separately with the row's button, which may be the right
    // or middle one.
    const QPoint at = target == OnCard ? QPoint(4, w->height() - 4) : QPoint(w->width() / 2, w->height() / 2);
    QTest::mousePress(w, Qt::MouseButton(button), {}, at);
    QTest::mouseRelease(w, Qt::MouseButton(button), {}, at);

    QCOMPARE(int(SelectedCard), expectSelected);
    QCOMPARE(f.Command5->isEnabled(), expectCommand5);
    // Only the selected card has border style 1. With no selection (6), every border is 0.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.Picture2[i]->borderStyle(), i == expectSelected ? 1 : 0);
    // One play of sound 108 per press, whatever the widget or mouse button.
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>{108});
    QVERIFY(!f.NumberPanelOpen());
}

void TestPurchase::doubleClickOnACardIsOnePress() {
    // The second press of a double click does not raise another press, so a
    // quick double click selects the card and leaves it selected.
    Form1& f = form();
    QWidget* card = f.Picture2[3];
    const QPointF at(4, card->height() - 4);
    // What the windowing system delivers for a double click: press, release,
    // press, double click, release, close together in time.
    auto send = [&](QEvent::Type type, ulong time) {
        // A real double click holds the button through the press and the double-click event, and
        // releases it on each release event.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, card->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        e.setTimestamp(time);
        QApplication::sendEvent(card, &e);
    };
    const ulong t = 1000000;
    send(QEvent::MouseButtonPress, t);
    send(QEvent::MouseButtonRelease, t + 40);
    send(QEvent::MouseButtonPress, t + 120);
    // The double-click event carries the second press's timestamp. If either it or the second
    // press were handled as a press, the card would be toggled back off and two or three plays
    // would be logged.
    send(QEvent::MouseButtonDblClick, t + 120);
    send(QEvent::MouseButtonRelease, t + 160);
    QCOMPARE(int(SelectedCard), 3);
    QCOMPARE(f.Picture2[3]->borderStyle(), 1);
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>{108});
}

void TestPurchase::cardsIgnorePressesWhileThePanelIsOpen() {
    Form1& f = form();
    ClickCard(f, 1);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    fx->doubles.sound.clear();
    // Text1[20] is card 4's first box, and card 1 is already selected, so each of these presses
    // would normally move or clear the selection. With the panel open, neither changes the
    // selection or plays anything.
    QTest::mouseClick(f.Text1[20], Qt::LeftButton);
    ClickCard(f, 1);
    QCOMPARE(int(SelectedCard), 1);
    QCOMPARE(f.Picture2[1]->borderStyle(), 1);
    QCOMPARE(f.Picture2[4]->borderStyle(), 0);
    QVERIFY(fx->doubles.sound.plays.isEmpty());

    // The ignored presses leave the purchase aimed at card 1, which alone becomes bought with the
    // ticked numbers.
    for (int n : {2, 4, 6, 8, 10})
        clickBox(f, n - 1);
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(cardNumbers(1), (QList<int>{2, 4, 6, 8, 10}));
    QCOMPARE(boughtMask(), 0b10);
}

// ---- The number panel ------------------------------------------------------------------------

void TestPurchase::openingThePanelUnticksTheBoxesLeftFromTheLastPurchase() {
    Form1& f = form();
    buyByHand(f, 0, {1, 2, 3, 4, 5});
    // The panel's 購入 leaves the five boxes it bought with still ticked.
    QCOMPARE(tickedBoxes(f), (QList<int>{0, 1, 2, 3, 4}));
    ClickCard(f, 1);
    fx->doubles.sound.clear();

    // Reopening the panel for card 1 unticks those five boxes, each with its own play of 108, and
    // clears their highlight. With no ticks, the panel's 購入 is disabled, and 購入 and Command6 stay
    // disabled while the panel is open.
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    QVERIFY(f.Picture1->isVisible());
    QVERIFY(tickedBoxes(f).isEmpty());
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>(5, 108));
    QVERIFY(!f.Command1->isEnabled());
    QVERIFY(!f.Command5->isEnabled());
    QVERIFY(!f.Command6->isEnabled());
    for (auto* box : f.Check1)
        QVERIFY(!isOrange(box));
}

// Command1 is enabled only while exactly five boxes are ticked. In "six less one", box 5 is
// clicked twice, leaving 0, 10, 15, 3 and 7 ticked, five in all. "Five less one" leaves four.
void TestPurchase::tickCountEnablesPurchaseAtExactlyFive_data() {
    QTest::addColumn<QList<int>>("clicks");  // boxes clicked in turn; a box twice unticks it
    QTest::addColumn<bool>("enabled");
    QTest::newRow("four") << QList<int>{0, 5, 10, 15} << false;
    QTest::newRow("five") << QList<int>{0, 5, 10, 15, 3} << true;
    QTest::newRow("six") << QList<int>{0, 5, 10, 15, 3, 7} << false;
    QTest::newRow("six less one") << QList<int>{0, 5, 10, 15, 3, 7, 5} << true;
    QTest::newRow("five less one") << QList<int>{0, 5, 10, 15, 3, 3} << false;
    QTest::newRow("all sixteen") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << false;
}

void TestPurchase::tickCountEnablesPurchaseAtExactlyFive() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, enabled);
    Form1& f = form();
    ClickCard(f, 0);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    fx->doubles.sound.clear();
    for (int i : clicks)
        clickBox(f, i);
    QCOMPARE(f.Command1->isEnabled(), enabled);
    // Each click plays 108, whether it ticks or unticks, so the log length equals the click count,
    // for example sixteen for "all sixteen".
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>(clicks.size(), 108));
    for (int i = 0; i < 16; ++i)
        QCOMPARE(isOrange(f.Check1[i]), f.Check1[i]->isChecked());
}

void TestPurchase::aTickChangeByTheProgramRunsTheTickHandlingOnce() {
    Form1& f = form();
    // NumberPanel() builds the boxes without opening the panel, so the setChecked calls below come
    // from code rather than from a click.
    f.NumberPanel();  // built, and still closed
    f.Check1[4]->setChecked(true);
    // A second setChecked(true) changes no state and must not rerun the tick handling, so the log
    // still holds one play.
    f.Check1[4]->setChecked(true);
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>{108});
    QVERIFY(isOrange(f.Check1[4]));
    f.Check1[4]->setChecked(false);
    QCOMPARE(fx->doubles.sound.numbers(), (QList<int>{108, 108}));
    QVERIFY(!isOrange(f.Check1[4]));
}

void TestPurchase::randomPickUnticksThenTicksFiveDifferentBoxes() {
    Form1& f = form();
    ClickCard(f, 0);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    for (int i : {0, 1, 2, 3, 4, 5})
        clickBox(f, i);
    auto& rnd = fx->doubles.random;
    // drawn counts the draws the random double hands out. It is zeroed so the count checked below
    // covers only the pick.
    rnd.drawn = 0;
    // 3 twice: the second draw of a ticked box is drawn again; 0 was ticked by
    // hand but the pick unticks everything first.
    for (int k : {3, 3, 7, 0, 15, 15, 3, 9})
        rnd.pushIndex(k, 16);
    fx->doubles.sound.clear();

    // Command3 runs the pick. Traced through the queued draws: 3 ticks, the second 3 is redrawn, 7
    // ticks, 0 ticks, 15 ticks, the second 15 is redrawn, 3 is redrawn again, and 9 ticks, giving
    // five boxes after eight draws.
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QCOMPARE(tickedBoxes(f), (QList<int>{0, 3, 7, 9, 15}));
    QCOMPARE(rnd.drawn, 8);
    QVERIFY(f.Command1->isEnabled());
    // Six unticks and five ticks, each with its click.
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>(11, 108));
}

void TestPurchase::clearingUnticksAndPlaysOnlyForChangedBoxes() {
    Form1& f = form();
    ClickCard(f, 0);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    fx->doubles.sound.clear();
    // With nothing ticked, Command4 unticks nothing and so plays nothing. A play comes only from a
    // box whose state changes.
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    QVERIFY(fx->doubles.sound.plays.isEmpty());

    for (int i : {2, 8, 9, 11, 14})
        clickBox(f, i);
    QVERIFY(f.Command1->isEnabled());
    fx->doubles.sound.clear();
    // Now five boxes change, so there are five plays. The panel stays open and its 購入 becomes
    // disabled again.
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    QVERIFY(tickedBoxes(f).isEmpty());
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>(5, 108));
    QVERIFY(!f.Command1->isEnabled());
    QVERIFY(f.Picture1->isVisible());
}

void TestPurchase::cancelKeepsTheTicksAndEnablesBothMainButtons() {
    Form1& f = form();
    ClickCard(f, 3);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    for (int i : {1, 6, 12})
        clickBox(f, i);
    const int money = SaveData.Money;
    // Command2 closes the panel without buying. The three ticks stay, the money and the selection
    // are kept, and 購入 is enabled again because card 3 is still unbought.
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    QVERIFY(!f.NumberPanelOpen());
    QVERIFY(f.Command5->isEnabled());
    QVERIFY(f.Command6->isEnabled());
    QCOMPARE(tickedBoxes(f), (QList<int>{1, 6, 12}));
    QCOMPARE(boughtMask(), 0);
    QCOMPARE(SaveData.Money, money);
    QCOMPARE(int(SelectedCard), 3);
}

// ---- The purchase ------------------------------------------------------------------------------

void TestPurchase::purchaseStoresNumbersInAscendingOrderAndTakes200Yen() {
    Form1& f = form();
    ClickCard(f, 2);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    // The numbers are ticked out of order. The purchase stores them sorted and shows them as No1
    // to No16 texts in the card's boxes.
    for (int n : {16, 1, 9, 5, 13})
        clickBox(f, n - 1);
    fx->doubles.sound.clear();
    QTest::mouseClick(f.Command1, Qt::LeftButton);

    QCOMPARE(cardNumbers(2), (QList<int>{1, 5, 9, 13, 16}));
    QCOMPARE(cardTexts(f, 2), (QStringList{"No1", "No5", "No9", "No13", "No16"}));
    QCOMPARE(f.Picture2[2]->backColor(), 0x00C0FFC0u);
    QCOMPARE(f.Label4[2]->text(), QStringLiteral("売約"));
    QCOMPARE(f.Label4[2]->property("BackColor").toUInt(), 0x00C0FFC0u);
    QCOMPARE(f.Label4[0]->text(), QStringLiteral("未購入"));
    QCOMPARE(cardTexts(f, 0), QStringList(5, QStringLiteral("？")));
    // From the 10000 a fresh fixture starts with, one card takes 200, and Label6 is rewritten at
    // once.
    QCOMPARE(SaveData.Money, 9800);
    QCOMPARE(f.Label6->text(), QStringLiteral("現在の所持金は9800円です"));
    // The purchase plays 106 once. The click plays were cleared just before it.
    QCOMPARE(fx->doubles.sound.numbers(), QList<int>{106});
    QVERIFY(!f.NumberPanelOpen());
    QVERIFY(f.Command6->isEnabled());
    // 購入 is disabled because the card still selected is now bought. The five boxes stay ticked
    // until the panel next opens.
    QVERIFY(!f.Command5->isEnabled());
    QCOMPARE(tickedBoxes(f), (QList<int>{0, 4, 8, 12, 15}));

    // The bought card shows light green on screen.
    const QImage shot = f.Picture2[2]->grab().toImage();
    // grab renders the widget, so this checks the colour actually painted near the bottom-left
    // corner rather than only the stored property.
    QCOMPARE(shot.pixelColor(3, shot.height() - 3), platform::BgrColor(0x00C0FFC0));
}

void TestPurchase::purchaseLeavesTheCardSelectedUntilPressedAgain() {
    Form1& f = form();
    // After the purchase, card 4 stays selected. The next press deselects it, and the press after
    // that selects it again as a bought card, with 購入 disabled.
    buyByHand(f, 4, {3, 4, 5, 6, 7});
    QCOMPARE(int(SelectedCard), 4);
    QCOMPARE(f.Picture2[4]->borderStyle(), 1);
    ClickCard(f, 4);
    QCOMPARE(int(SelectedCard), 6);
    QCOMPARE(f.Picture2[4]->borderStyle(), 0);
    ClickCard(f, 4);
    QVERIFY(!f.Command5->isEnabled());
}

void TestPurchase::purchaseWithLittleMoneyGoesNegative() {
    Form1& f = form();
    // Taking 200 from 100 gives -100 with no dialog, so the money may go below zero.
    SaveData.Money = 100;
    buyByHand(f, 0, {1, 2, 3, 4, 5});
    QCOMPARE(SaveData.Money, -100);
    QCOMPARE(f.Label6->text(), QStringLiteral("現在の所持金は-100円です"));
    QVERIFY(fx->doubles.dialogs.calls.isEmpty());
}

void TestPurchase::purchaseOverflowKeepsTheMoney() {
    Form1& f = form();
    // Taking 200 from this value would fall below the int32 minimum, so the purchase raises an
    // overflow error instead.
    SaveData.Money = std::numeric_limits<int32_t>::min() + 150;
    f.Update_Label6();
    const QString label = f.Label6->text();
    buyByHand(f, 1, {1, 2, 3, 4, 5});
    QCOMPARE(SaveData.Money, std::numeric_limits<int32_t>::min() + 150);
    QCOMPARE(f.Label6->text(), label);
    // The error shows as a single message box. The money, the label, card 1's caption and its
    // first box, Text1[5], are all unchanged.
    const auto boxes = fx->doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("エラー発生"));
    // Nothing was bought: the card is as it was and the panel still open to cancel.
    QCOMPARE(boughtMask(), 0);
    QCOMPARE(f.Label4[1]->text(), QStringLiteral("未購入"));
    QCOMPARE(f.Text1[5]->text(), QStringLiteral("？"));
    // The panel is still open, so only キャンセル leaves it, after which Command6 is enabled again.
    QVERIFY(!f.Picture1->isHidden());
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    QVERIFY(f.Command6->isEnabled());
}

void TestPurchase::purchaseWithNoCardSelectedIsError9() {
    Form1& f = form();
    ClickCard(f, 0);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    for (int i : {0, 1, 2, 3, 4})
        clickBox(f, i);
    // With the selection cleared behind the panel, the panel's 購入 closes the panel without buying,
    // charging or playing anything, and leaves Command6 disabled.
    SelectedCard = NoCardSelected;  // only reachable if the selection could move while the panel is open
    fx->doubles.sound.clear();
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QVERIFY(!f.NumberPanelOpen());
    QCOMPARE(boughtMask(), 0);
    QCOMPARE(SaveData.Money, 10000);
    QVERIFY(fx->doubles.sound.plays.isEmpty());
    QVERIFY(!f.Command6->isEnabled());
    // The error goes to an input dialog whose default text ends with ":Form1.Command1_Click".
    const auto inputs = fx->doubles.dialogs.inputs();
    QCOMPARE(inputs.size(), 1);
    QVERIFY(inputs[0].defaultText.endsWith(QStringLiteral(":Form1.Command1_Click")));
}

// ---- F7 ----------------------------------------------------------------------------------

enum FocusAt { FocusCard, FocusWindow, FocusNumberBox, FocusCommand7, FocusHelp, FocusPanelBox, FocusDrawPanel };

// Each card F7 buys costs 200 from 10000, so expectMoney is 10000 minus 200 per unbought card. For
// example, with 0b10101 bought, cards 1 and 3 are bought, leaving 9600. When the help button has
// the focus or a draw is running, F7 does nothing: no card is bought and no sound plays.
void TestPurchase::f7_data() {
    QTest::addColumn<int>("bought");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("duringDraw");
    QTest::addColumn<int>("expectBought");
    QTest::addColumn<int>("expectMoney");
    QTest::addColumn<QList<int>>("expectSounds");

    const QList<int> five = QList<int>(5, 108);
    // Each card's random pick first unticks the five boxes of the card before it.
    const auto buys = [&](int cards) {
        // buys(n) is the sound log for n cards. The first card adds five 108 plays, each later
        // card adds ten, a 106 follows each card, and one more 106 comes at the end. So buys(2) is
        // 5 × 108, 106, 10 × 108, 106, 106. With every card already bought, only the final 106
        // remains.
        QList<int> s;
        for (int c = 0; c < cards; ++c)
            s << (c == 0 ? five : five + five) << 106;
        return s << 106;
    };
    QTest::newRow("all bought") << 0b11111 << 2 << int(FocusCard) << 0 << false << 0b11111 << 10000 << QList<int>{106};
    QTest::newRow("cards 1 and 3 unbought, card 0 selected")
        << 0b10101 << 0 << int(FocusCard) << 0 << false << 0b11111 << 9600 << buys(2);
    QTest::newRow("none bought, from the window") << 0 << 6 << int(FocusWindow) << 0 << false << 0b11111 << 9000 << buys(5);
    QTest::newRow("from a number box") << 0b00001 << 6 << int(FocusNumberBox) << 0 << false << 0b11111 << 9200 << buys(4);
    QTest::newRow("from 設定") << 0b11110 << 6 << int(FocusCommand7) << 0 << false << 0b11111 << 9800 << buys(1);
    QTest::newRow("from the draw panel") << 0b11110 << 6 << int(FocusDrawPanel) << 0 << false << 0b11111 << 9800 << buys(1);
    QTest::newRow("shift held") << 0b11110 << 6 << int(FocusCard) << int(Qt::ShiftModifier) << false << 0b11111 << 9800 << buys(1);
    QTest::newRow("ctrl held") << 0b11110 << 6 << int(FocusCard) << int(Qt::ControlModifier) << false << 0b11111 << 9800 << buys(1);
    QTest::newRow("help button has the focus") << 0 << 6 << int(FocusHelp) << 0 << false << 0 << 10000 << QList<int>{};
    QTest::newRow("during a draw") << 0 << 6 << int(FocusDrawPanel) << 0 << true << 0 << 10000 << QList<int>{};
}

void TestPurchase::f7() {
    QFETCH(int, bought);
    QFETCH(int, selected);
    QFETCH(int, focus);
    QFETCH(int, modifiers);
    QFETCH(bool, duringDraw);
    QFETCH(int, expectBought);
    QFETCH(int, expectMoney);
    QFETCH(QList<int>, expectSounds);
    Form1& f = form();
    for (int i = 0; i < 5; ++i)
        if (bought & (1 << i))
            markBought(i);
    if (selected != 6)
        ClickCard(f, selected);
    // Command6 starts a draw before the key is pressed, for the "during a draw" row.
    if (duringDraw)
        QTest::mouseClick(f.Command6, Qt::LeftButton);

    QWidget* target = nullptr;
    switch (focus) {
    case FocusCard: target = f.Picture2[4]; break;
    case FocusWindow: target = &f; break;
    case FocusNumberBox: target = f.Text1[7]; break;
    case FocusCommand7: target = f.Command7; break;
    case FocusHelp: target = f.Command9; break;
    case FocusDrawPanel: target = f.Picture3; break;
    }
    // F7 is sent to the target, so this confirms the focus really landed there first.
    target->setFocus();
    QCOMPARE(f.focusWidget(), target);
    fx->doubles.sound.clear();
    QTest::keyClick(target, Qt::Key_F7, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(boughtMask(), expectBought);
    QCOMPARE(SaveData.Money, expectMoney);
    QCOMPARE(fx->doubles.sound.numbers(), expectSounds);
    // F7 buys the cards but leaves the selection and its border as they were.
    QCOMPARE(int(SelectedCard), selected);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(f.Picture2[i]->borderStyle(), i == selected ? 1 : 0);
        // Only cards that F7 itself bought are checked. The cards set by markBought hold its own
        // numbers.
        if (expectBought & ~bought & (1 << i)) {
            // Five different numbers in ascending order, shown on the card.
            const QList<int> numbers = cardNumbers(i);
            for (int j = 0; j < 5; ++j) {
                QVERIFY(numbers[j] >= 1 && numbers[j] <= 16);
                if (j > 0)
                    QVERIFY(numbers[j] > numbers[j - 1]);
                QCOMPARE(f.Text1[5 * i + j]->text(), QStringLiteral("No%1").arg(numbers[j]));
            }
            QCOMPARE(f.Label4[i]->text(), QStringLiteral("売約"));
        }
    }
    // After any purchase, 購入 is disabled, and Command6 and the panel's 購入 are enabled, the latter
    // because five boxes are ticked.
    if (expectBought != bought) {
        QVERIFY(!f.Command5->isEnabled());
        QVERIFY(f.Command6->isEnabled());
        QVERIFY(f.Command1->isEnabled());
        // The hidden boxes hold the ticks of the last card bought.
        const int last = 31 - __builtin_clz(unsigned(expectBought & ~bought));
        QList<int> ticks;
        for (int n : cardNumbers(last))
            ticks << n - 1;
        QCOMPARE(tickedBoxes(f), ticks);
    }
    QVERIFY(!f.NumberPanelOpen());
}

void TestPurchase::f7WhileThePanelIsOpenBuysItsCardAndClosesIt() {
    Form1& f = form();
    markBought(0);
    markBought(1);
    ClickCard(f, 3);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    for (int i : {0, 1, 2})
        clickBox(f, i);
    // F7 on a box of the panel does nothing ...
    f.Check1[1]->setFocus();
    // F7 while a panel box has the focus changes nothing, and the panel stays open.
    QTest::keyClick(f.Check1[1], Qt::Key_F7);
    QCOMPARE(boughtMask(), 0b00011);
    QVERIFY(f.Picture1->isVisible());
    // ... but from a card it buys the panel's card with the others.
    f.Picture2[0]->setFocus();
    // From card 0, F7 buys card 3 (the panel's card) along with cards 2 and 4. That is three
    // cards, so 10000 - 600 = 9400. The five ticks from the pick replace the hand ticks.
    QTest::keyClick(f.Picture2[0], Qt::Key_F7);
    QCOMPARE(boughtMask(), 0b11111);
    QVERIFY(!f.NumberPanelOpen());
    QCOMPARE(SaveData.Money, 9400);
    QCOMPARE(int(SelectedCard), 3);
    QCOMPARE(tickedBoxes(f).size(), 5);
    QVERIFY(f.Command6->isEnabled());
}

// ---- Enter and the focus ---------------------------------------------------------------------

void TestPurchase::enterClicksTheDrawButtonUnlessAnotherButtonHasTheFocus() {
    Form1& f = form();
    // A focused button takes Enter itself: 購入 opens the panel, no draw starts.
    ClickCard(f, 0);
    // Enter on a focused button presses that button, so Command5 opens the panel for card 0.
    f.Command5->setFocus();
    QTest::keyClick(f.Command5, Qt::Key_Return);
    QVERIFY(f.Picture1->isVisible());
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    // 抽選 is disabled while the panel is open: Enter on a panel box starts nothing.
    f.Check1[0]->setFocus();
    QTest::keyClick(f.Check1[0], Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    // From a number box Enter clicks the default button.
    f.Text1[3]->setFocus();
    // A number box does not take Enter, so the default button, Command6, gets it. The draw moves
    // to its Opening phase and DrawCount becomes 1.
    QTest::keyClick(f.Text1[3], Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    QCOMPARE(DrawCount, int16_t(1));
}

// The design's price label 「1枚200円」 lies under the fourth row of boxes, which
// hide it; nothing of it shows below them, where the panel's own yellow is.
void TestPurchase::priceLabelDoesNotShowBelowTheBoxes() {
    Form1& f = form();
    ClickCard(f, 0);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    QVERIFY(f.Picture1->isVisible());
    QCOMPARE(f.Label2->text(), QStringLiteral("1枚200円"));
    QCOMPARE(f.Label2->pos(), QPoint(80, 96));
    const QImage panel = f.Picture1->grab().toImage();
    const QRect label = f.Label2->geometry();
    // Check1[3] ends the fourth row. Each pixel of Label2's rectangle below that row must be the
    // panel's colour, so no part of the label shows there. The QVERIFY after this line makes sure
    // that strip is not empty.
    const int below = f.Check1[3]->geometry().bottom() + 1;
    QVERIFY(label.bottom() >= below);
    const QColor yellow = platform::BgrColor(0x00C0FFFF);
    for (int y = below; y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            QVERIFY2(panel.pixelColor(x, y) == yellow, qPrintable(QStringLiteral("a mark at %1, %2").arg(x).arg(y)));
}

void TestPurchase::numberPanelFocusOrder() {
    Form1& f = form();
    // The panel is built as 購入 first opens it, and takes its place in the chain.
    ClickCard(f, 0);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    // Each widget's nextInFocusChain must be the next one in this list: the panel's 購入 and キャンセル,
    // the sixteen boxes, Command3, Command4, and then card 0's first number box.
    QList<QWidget*> expected{f.Command1, f.Command2};
    for (auto* box : f.Check1)
        expected << box;
    expected << f.Command3 << f.Command4 << f.Text1[0];
    for (int i = 0; i + 1 < expected.size(); ++i)
        QCOMPARE(expected[i]->nextInFocusChain(), expected[i + 1]);
}

// ---- Number boxes and the focus around the panel ---------------------------------------------

void TestPurchase::numberBoxesOnlyShowTheCard_data() {
    QTest::addColumn<bool>("bought");
    QTest::newRow("unbought card") << false;
    QTest::newRow("bought card") << true;
}

// A box takes the focus on a click, as a press on its card, but nothing typed,
// pasted or selected there changes it, and it shows no caret.
void TestPurchase::numberBoxesOnlyShowTheCard() {
    QFETCH(bool, bought);
    Form1& f = form();
    if (bought)
        buyByHand(f, 2, {3, 5, 8, 13, 16});
    ClickCard(f, 0);
    // The window must be active for a widget in it to hold the keyboard focus.
    QVERIFY(ActivateWindow(&f));
    QLineEdit* box = f.Text1[11];
    const QString shown = box->text();
    // Text1[11] is card 2's second box. Card 2 bought with 3, 5, 8, 13 and 16 shows its second
    // number, No5.
    QCOMPARE(shown, bought ? QStringLiteral("No5") : QStringLiteral("？"));
    const QImage unfocused = box->grab().toImage();

    // Clicking the box moves the selection from card 0 to card 2 and gives the box the focus, yet
    // its image stays unchanged, with no caret or focus mark.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QCOMPARE(int(SelectedCard), 2);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->grab().toImage(), unfocused);

    // The clipboard is primed with 99. Ctrl+V must not paste it into the box, and Ctrl+X must not
    // replace it.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClicks(box, QStringLiteral("77"));
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space, Qt::Key_A})
        QTest::keyClick(box, key);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_V, Qt::Key_X, Qt::Key_Z})
        QTest::keyClick(box, key, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(box->text(), shown);
    QVERIFY(!box->hasSelectedText());
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QVERIFY(!box->hasSelectedText());
    QCOMPARE(box->grab().toImage(), unfocused);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("99"));

    // The keys still reach the key handler from the box: F7 buys the rest.
    QTest::keyClick(box, Qt::Key_F7);
    QCOMPARE(boughtMask(), 0b11111);
}

void TestPurchase::tabPassesTheNumberBoxesBy_data() {
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Tab") << false << Qt::Key_Tab;
    QTest::newRow("Shift+Tab") << false << Qt::Key_Backtab;
    QTest::newRow("Tab, panel open") << true << Qt::Key_Tab;
}

void TestPurchase::tabPassesTheNumberBoxesBy() {
    QFETCH(bool, panelOpen);
    QFETCH(Qt::Key, key);
    Form1& f = form();
    ClickCard(f, 1);
    if (panelOpen)
        QTest::mouseClick(f.Command5, Qt::LeftButton);
    QVERIFY(ActivateWindow(&f));
    // The focus is put in a number box as if by a mouse click. Then Tab or Shift+Tab is pressed
    // sixty times, and each widget it lands on is recorded.
    f.Text1[0]->setFocus(Qt::MouseFocusReason);
    QSet<QWidget*> visited;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        visited.insert(QApplication::focusWidget());
    }
    // No Tab step lands in a number box, while the window's buttons are reached. キャンセル is reached
    // only while the panel is open.
    for (QLineEdit* box : f.Text1)
        QVERIFY(!visited.contains(box));
    // The walk does go round the window's buttons.
    QVERIFY(visited.contains(f.Command7));
    QVERIFY(visited.contains(f.Command9));
    QCOMPARE(visited.contains(f.Command2), panelOpen);
}

enum PanelOpening { ByClick, BySpace };
enum PanelClosing { ByCancel, ByPurchase, ByF7 };

void TestPurchase::focusWaitsOnTheCardWhileThePanelIsOpen_data() {
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("closing");
    QTest::addColumn<int>("card");
    QTest::newRow("clicked open, キャンセル") << int(ByClick) << int(ByCancel) << 1;
    QTest::newRow("clicked open, the panel's 購入") << int(ByClick) << int(ByPurchase) << 3;
    QTest::newRow("clicked open, F7") << int(ByClick) << int(ByF7) << 4;
    QTest::newRow("Space on 購入, キャンセル") << int(BySpace) << int(ByCancel) << 0;
    QTest::newRow("Space on 購入, F7") << int(BySpace) << int(ByF7) << 2;
}

// While the panel is open the focus is on no button, so Enter presses none; when
// the panel closes the focus is on the card and 抽選 takes Enter again.
void TestPurchase::focusWaitsOnTheCardWhileThePanelIsOpen() {
    QFETCH(int, opening);
    QFETCH(int, closing);
    QFETCH(int, card);
    Form1& f = form();
    // Card 0 is marked bought, or card 1 when card 0 is the one under test, so the card under test
    // stays unbought.
    markBought(0 == card ? 1 : 0);
    ClickCard(f, card);
    QVERIFY(ActivateWindow(&f));
    if (opening == ByClick) {
        QTest::mouseClick(f.Command5, Qt::LeftButton);
    } else {
        // Space on the focused button clicks it, which opens the panel from the keyboard.
        f.Command5->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.Command5, Qt::Key_Space);
    }
    QVERIFY(f.Picture1->isVisible());
    // Opening the panel moves the focus onto the card, and Command6 remains the only default
    // button.
    QCOMPARE(QApplication::focusWidget(), f.Picture2[card]);
    QCOMPARE(DefaultButtons(&f), QList<QPushButton*>{f.Command6});

    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QPushButton* b : f.findChildren<QPushButton*>())
        spies << std::make_shared<QSignalSpy>(b, &QPushButton::clicked);
    // Enter with the focus on the card clicks no push button, opens no Form2 and starts no draw.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (const auto& spy : spies)
        QCOMPARE(spy->count(), 0);
    QCOMPARE(Form2::Instance(), nullptr);
    QVERIFY(f.Picture1->isVisible());
    QCOMPARE(f.DrawState, Form1::DrawPhase::None);

    switch (closing) {
    case ByCancel: QTest::mouseClick(f.Command2, Qt::LeftButton); break;
    case ByPurchase:
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        break;
    // F7 from the focused card buys the panel's card along with any others. In the 購入 route,
    // Command3 first picks the five numbers.
    case ByF7: QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7); break;
    }
    QVERIFY(!f.NumberPanelOpen());
    // Only キャンセル leaves the card unbought.
    QCOMPARE(boughtMask() & (1 << card), closing == ByCancel ? 0 : 1 << card);
    QCOMPARE(QApplication::focusWidget(), f.Picture2[card]);
    QCOMPARE(DefaultButtons(&f), QList<QPushButton*>{f.Command6});
    for (QLineEdit* box : f.Text1)
        QVERIFY(!box->hasSelectedText());
    // Enter now reaches Command6 as the default button. The draw opens, and no Form2 appears yet.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    QCOMPARE(Form2::Instance(), nullptr);
    // Timer1 is stopped so it fires no more after the checks.
    f.Timer1->stop();
}

QTEST_MAIN(TestPurchase)
#include "tst_purchase.moc"
