// The history window: the text of every round, its size rule, and when the
// text is built.
#include "dialogs/Form3.h"
#include "support/MainWindowFixture.h"
#include "support/Records.h"

#include <QtTest>

using namespace testing_support;

namespace {

void click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// Appends one round to the history as the prize evaluation does.
void addRound(const DrawNumbers& numbers, uint8_t best, int32_t winnings, const QString& date) {
    // DrawCount is raised separately from AppendRound, so the tests can also set the count apart
    // from the arrays, as change() does with CountBelowTheArrays.
    AppendRound(SaveData, numbers, best, winnings, date);
    ++DrawCount;
}

// Three rounds: no hit, two three-hit cards, and one that led to a bonus race.
void craftHistory() {
    addRound({{3, 11, 16, 1, 7}}, 0, 0, QStringLiteral("2026/12/16 9:05:07"));
    addRound({{12, 5, 9, 2, 14}}, 3, 800, QStringLiteral("2026/12/16 9:06:40"));
    // The winnings of 1234567890 checks that a ten-digit amount is printed whole, with no grouping
    // or rounding.
    addRound({{16, 15, 10, 4, 8}}, 4, 1234567890, QStringLiteral("2026/12/17 23:59:59"));
}

// Each round in the history text ends with this rule line and a \r\n, including the last round, so
// the text always ends in a line break.
const QString kRule = QStringLiteral("---------------------------------------------------------------------");

const QString kCraftedText =
    QStringLiteral("第1回抽選結果   2026/12/16 9:05:07\r\n"
                   "\r\n"
                   "ナンバー\r\n"
                   "[3]   [11]   [16]   [1]   [7]   \r\n"
                   "当たった個数。最高0個\r\n"
                   "当たった金額0円\r\n") +
    kRule + QStringLiteral("\r\n") +
    QStringLiteral("第2回抽選結果   2026/12/16 9:06:40\r\n"
                   "\r\n"
                   "ナンバー\r\n"
                   "[12]   [5]   [9]   [2]   [14]   \r\n"
                   "当たった個数。最高3個\r\n"
                   "当たった金額800円\r\n") +
    kRule + QStringLiteral("\r\n") +
    QStringLiteral("第3回抽選結果   2026/12/17 23:59:59\r\n"
                   "\r\n"
                   "ナンバー\r\n"
                   "[16]   [15]   [10]   [4]   [8]   \r\n"
                   "当たった個数。最高4個\r\n"
                   "当たった金額1234567890円\r\n") +
    kRule + QStringLiteral("\r\n");

// The text box keeps its lines with the widget's own line ends.
QString shownText(const QString& history) {
    QString text = history;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Returns null when the click leaves no visible instance, so callers can QVERIFY the result
// instead of dereferencing a null pointer.
Form3* openHistory(MainWindowFixture& game) {
    click(game.form().Command8);
    Form3* window = Form3::Instance();
    if (window == nullptr || !window->isVisible())
        return nullptr;
    return window;
}

}  // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void craftedHistoryIsShownWhole();
    void tenthRoundHasItsTwoDigits();
    void emptyHistoryOpensEmptyAndCentred();
    void textBoxSizeRule_data();
    void textBoxSizeRule();
    void textBoxFollowsTheWindow();
    void textIsBuiltOncePerOpening();
    void nextOpeningShowsTheHistoryAsItIsThen_data();
    void nextOpeningShowsTheHistoryAsItIsThen();
    void shortHistoryArrayIsReportedAndKeepsTheDesignText();
};

void TestHistory::cleanup() {
    // A closed Form3 is only deleted once its DeferredDelete event runs; flushing those events
    // here makes the Instance() check see the window actually destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Form3::Instance(), nullptr);
}

void TestHistory::craftedHistoryIsShownWhole() {
    MainWindowFixture game;
    game.start();
    craftHistory();
    QCOMPARE(Form3::HistoryText(), kCraftedText);

    Form3* window = openHistory(game);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("これまでの履歴"));
    QCOMPARE(window->Text1->toPlainText(), shownText(kCraftedText));
    // The window only reads the history.
    QCOMPARE(int(DrawCount), 3);
    QCOMPARE(SaveData.Winnings, (std::vector<int32_t>{0, 800, 1234567890}));
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
}

void TestHistory::tenthRoundHasItsTwoDigits() {
    GameDoubles doubles;
    SetNewGameValues();
    // Ten rounds with the same numbers and a negative prize of -5, dated "date 1" to "date 10", so
    // only the round number and date tell them apart.
    for (int i = 0; i < 10; ++i)
        addRound({{1, 2, 3, 4, 5}}, 0, -5, QStringLiteral("date %1").arg(i + 1));

    const QStringList lines = Form3::HistoryText().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 10 * 7 + 1);
    // Index 63 is the first line of the tenth round, so the round number 10 must be written as two
    // digits.
    QCOMPARE(lines[9 * 7], QStringLiteral("第10回抽選結果   date 10"));
    QCOMPARE(lines[9 * 7 + 5], QStringLiteral("当たった金額-5円"));
    QCOMPARE(lines.last(), QString());
}

void TestHistory::emptyHistoryOpensEmptyAndCentred() {
    MainWindowFixture game;
    game.start();
    QCOMPARE(int(DrawCount), 0);
    QCOMPARE(Form3::HistoryText(), QString());

    Form3* window = openHistory(game);
    QVERIFY(window);
    QCOMPARE(window->Text1->toPlainText(), QString());
    // 5610 x 4140 twips outside, centred on a 1024 x 768 screen.
    QCOMPARE(window->WidthTwips(), 365 * 15 + 130);
    QCOMPARE(window->HeightTwips(), 248 * 15 + 420);
    // 15360 x 11520 twips is a 1024 x 768 screen at 15 twips per pixel. The x position is (15360 -
    // 5605) / 2 / 15 = 325 and the y position is 246, both with integer division.
    QCOMPARE(window->pos(), QPoint((15360 - 5605) / 2 / 15, (11520 - 4140) / 2 / 15));
}

void TestHistory::textBoxSizeRule_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QSize>("box");

    // The rule takes 130 from the width and 420 from the height: 5610 - 130 = 5480 and 4140 - 420
    // = 3720.
    QTest::newRow("design size") << 5610 << 4140 << true << QSize(5480, 3720);
    // The result must be at least 1 in both directions, so 131 x 421 is the smallest window that
    // still gives a box.
    QTest::newRow("just over both bounds") << 131 << 421 << true << QSize(1, 1);
    QTest::newRow("width at its bound") << 130 << 4140 << false << QSize();
    QTest::newRow("height at its bound") << 5610 << 420 << false << QSize();
    QTest::newRow("both at their bounds") << 130 << 420 << false << QSize();
    QTest::newRow("width under its bound") << 129 << 4140 << false << QSize();
    QTest::newRow("height under its bound") << 5610 << 419 << false << QSize();
    // 57600 x 32400 twips is 3840 x 2160 pixels. The same subtraction gives 57470 x 31980.
    QTest::newRow("maximised on a wide screen") << 57600 << 32400 << true << QSize(57470, 31980);
}

void TestHistory::textBoxSizeRule() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, fits);
    QFETCH(QSize, box);
    const auto size = Form3::TextBoxSize(width, height);
    QCOMPARE(size.has_value(), fits);
    if (fits)
        QCOMPARE(*size, box);
}

void TestHistory::textBoxFollowsTheWindow() {
    MainWindowFixture game;
    game.start();
    Form3* window = openHistory(game);
    QVERIFY(window);
    // At the design size the box fills the inside of the window: 5480 x 3720 twips.
    QCOMPARE(window->Text1->geometry(), QRect(0, 0, 5480 / 15, 3720 / 15));

    // After a resize the box covers exactly the window's inner area, down to a 1 x 1 window.
    window->resize(500, 300);
    QCOMPARE(window->Text1->geometry(), QRect(0, 0, 500, 300));
    window->resize(1, 1);
    QCOMPARE(window->Text1->geometry(), QRect(0, 0, 1, 1));
    window->showMaximized();
    // Maximising is applied asynchronously by the window system, so the size is polled with QTRY
    // rather than compared at once.
    QTRY_COMPARE(window->Text1->size(), window->size());
}

void TestHistory::textIsBuiltOncePerOpening() {
    MainWindowFixture game;
    game.start();
    Form1& main = game.form();
    craftHistory();
    Form3* window = openHistory(game);
    QVERIFY(window);
    const QString firstText = window->Text1->toPlainText();

    // A round drawn and a race prize recorded while the window is open.
    addRound({{6, 7, 8, 9, 10}}, 2, 0, QStringLiteral("2026/12/18 10:00:00"));
    // This changes the prize of the third crafted round while the window is open. The next opening
    // must show 99 in place of 1234567890.
    SaveData.Winnings[2] = 99;
    QCOMPARE(window->Text1->toPlainText(), firstText);
    // The main window hides for a race; the history stays open and unchanged.
    main.hide();
    QVERIFY(window->isVisible());
    main.show();
    // Clicking the button again while the window is open returns the same instance and does not
    // rebuild its text.
    QCOMPARE(openHistory(game), window);
    QCOMPARE(window->Text1->toPlainText(), firstText);

    // What the player types is kept while open, and gone at the next opening.
    window->Text1->moveCursor(QTextCursor::End);
    // Text1 can be edited. Typed text stays only until the window closes, because the next opening
    // builds the text again from the history.
    QTest::keyClicks(window->Text1, QStringLiteral("memo"));
    QCOMPARE(window->Text1->toPlainText(), firstText + QStringLiteral("memo"));

    QVERIFY(window->close());
    // Closing the window clears the singleton at once, so the next click creates a new window, not
    // the earlier one.
    QCOMPARE(Form3::Instance(), nullptr);
    Form3* reopened = openHistory(game);
    QVERIFY(reopened);
    const QString newText = reopened->Text1->toPlainText();
    // The reopened text is the history as it is now, including the fourth round added while the
    // first window was open.
    QCOMPARE(newText, shownText(Form3::HistoryText()));
    QVERIFY(newText.contains(QStringLiteral("第4回抽選結果   2026/12/18 10:00:00\n")));
    QVERIFY(newText.contains(QStringLiteral("当たった金額99円\n")));
    QVERIFY(!newText.contains(QStringLiteral("memo")));
}

namespace {
// What happens to the history between two openings of the window.
enum class Change { RoundDrawn, EarlierPrizeRecorded, EarlierDateChanged, DrawGivenBack, AnotherGameLoaded,
                    LongerGameWithTheSameStartLoaded, GameWiped, CountBelowTheArrays, Nothing };

// Each case changes SaveData or DrawCount the way one game event would. The test then checks that
// the next opening follows the change.
void change(Change what) {
    switch (what) {
    case Change::RoundDrawn:
        addRound({{6, 7, 8, 9, 10}}, 2, 0, QStringLiteral("2026/12/18 10:00:00"));
        break;
    case Change::EarlierPrizeRecorded:
        SaveData.Winnings[1] = 2500;
        break;
    case Change::EarlierDateChanged:
        SaveData.Dates[0] = QStringLiteral("2026/12/16 9:05:08");
        break;
    case Change::DrawGivenBack:
        // Removes the last entry from each of the four arrays and lowers the count, so the arrays
        // and the count stay the same length.
        SaveData.Numbers.pop_back();
        SaveData.BestHits.pop_back();
        SaveData.Winnings.pop_back();
        SaveData.Dates.pop_back();
        --DrawCount;
        break;
    case Change::AnotherGameLoaded:
    case Change::LongerGameWithTheSameStartLoaded: {
        SaveRecord loaded;
        // Starting from a copy of SaveData keeps the three crafted rounds and adds 12 more, 15 in
        // all. AnotherGameLoaded starts from an empty record and holds only the 12.
        if (what == Change::LongerGameWithTheSameStartLoaded)
            loaded = SaveData;
        AppendRounds(loaded, 12, [](int k) { return k * 400; },
                     [](int k) { return QStringLiteral("2027/1/%1 8:00:00").arg(k + 1); });
        SaveData = std::move(loaded);
        // The count is taken from the length of the loaded Dates array, so it matches what was
        // loaded.
        DrawCount = static_cast<int16_t>(SaveData.Dates.size());
        break;
    }
    case Change::GameWiped:
        SetNewGameValues();
        DrawCount = 0;
        break;
    case Change::CountBelowTheArrays:
        DrawCount = 1;
        break;
    case Change::Nothing:
        break;
    }
}
}  // namespace

void TestHistory::nextOpeningShowsTheHistoryAsItIsThen_data() {
    QTest::addColumn<int>("what");
    QTest::newRow("a round drawn") << int(Change::RoundDrawn);
    QTest::newRow("a race prize of an earlier round recorded") << int(Change::EarlierPrizeRecorded);
    QTest::newRow("an earlier date changed") << int(Change::EarlierDateChanged);
    QTest::newRow("a draw given back") << int(Change::DrawGivenBack);
    QTest::newRow("another game loaded") << int(Change::AnotherGameLoaded);
    QTest::newRow("a longer game with the same start loaded") << int(Change::LongerGameWithTheSameStartLoaded);
    QTest::newRow("the game wiped") << int(Change::GameWiped);
    QTest::newRow("fewer rounds counted than recorded") << int(Change::CountBelowTheArrays);
    QTest::newRow("nothing") << int(Change::Nothing);
}

void TestHistory::nextOpeningShowsTheHistoryAsItIsThen() {
    QFETCH(int, what);
    MainWindowFixture game;
    game.start();
    craftHistory();
    Form3* window = openHistory(game);
    QVERIFY(window);
    QCOMPARE(window->Text1->toPlainText(), shownText(kCraftedText));
    QVERIFY(window->close());

    change(Change(what));
    window = openHistory(game);
    QVERIFY(window);
    // The same text as one written anew from the history.
    QCOMPARE(window->Text1->toPlainText(), shownText(Form3::HistoryText()));
    // Its rounds stay one paragraph each.
    QCOMPARE(window->Text1->document()->blockCount(), std::max<int>(DrawCount, 0) + 1);
    QVERIFY(window->close());
}

void TestHistory::shortHistoryArrayIsReportedAndKeepsTheDesignText() {
    MainWindowFixture game;
    game.start();
    craftHistory();
    // Dates ends up one entry shorter than DrawCount and the other arrays, so building the text
    // during Load raises error number 9.
    SaveData.Dates.pop_back();

    Form3* window = openHistory(game);
    QVERIFY(window);
    // The error shows an input box whose default text ends with the place of the failure,
    // Form3.Form_Load, followed by a message box titled with the error number.
    const auto inputs = game.doubles.dialogs.inputs();
    QCOMPARE(inputs.size(), 1);
    QVERIFY(inputs[0].defaultText.endsWith(QStringLiteral(":Form3.Form_Load")));
    QCOMPARE(game.doubles.dialogs.messages().size(), 1);
    QCOMPARE(game.doubles.dialogs.messages()[0].title, QStringLiteral("Fenyra Error! エラーナンバー：9"));
    // The rest of Load is skipped: design text, design place.
    QCOMPARE(window->Text1->toPlainText(), QStringLiteral("Text1"));
    // 2805 / 15 = 187 and 2565 / 15 = 171 pixels: the window keeps its design position because
    // Load never reaches the centring step.
    QCOMPARE(window->pos(), QPoint(2805 / 15, 2565 / 15));
    // Still sized by the resize rule when it shows.
    QCOMPARE(window->Text1->size(), window->size());
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
