// The race's rules without its window: odds and their text, the favourite's
// weights, the payout, the typed bet, the window's texts and one race frame.
#include "common/CommonModule.h"
#include "platform/Errors.h"
#include "platform/Platform.h"
#include "rules/RaceRules.h"

#include "support/ErrorOf.h"

#include <QtTest>

using race::RunnerCount;
using Odds5 = std::array<float, 5>;
using Weights5 = std::array<int, 5>;
// Registers the two array types so favouriteWeights_data can use them as QFETCH columns.
Q_DECLARE_METATYPE(Odds5)
Q_DECLARE_METATYPE(Weights5)

namespace {
using testsupport::errorOf;

// Runner i's odds come from ks[i] through OddsFrom. So {0, 0, 0, 0, 0} gives each runner its
// lowest odds: 1, 2, 3, 5 and 16.
Odds5 oddsOf(std::array<int, 5> ks) {
    Odds5 odds{};
    for (int i = 0; i < 5; ++i)
        odds[size_t(i)] = race::OddsFrom(i, ks[size_t(i)]);
    return odds;
}
}  // namespace

class TestRaceRules : public QObject {
    Q_OBJECT
private slots:
    void oddsText_data();
    void oddsText();
    void everyOddsValueIsWholeTenthsInItsRange();
    void favouriteWeights_data();
    void favouriteWeights();
    void favouritePicksTheRunnerOfTheDrawnLetter_data();
    void favouritePicksTheRunnerOfTheDrawnLetter();
    void payout_data();
    void payout();
    void typedAmount_data();
    void typedAmount();
    void windowTextsReadExactly();
    void startLineShowsWhileARunnerOverlapsIt_data();
    void startLineShowsWhileARunnerOverlapsIt();
    void runnerIsPaintedInItsLaneThroughItsMask();
    void groundCoversThePictureWithOneTile_data();
    void groundCoversThePictureWithOneTile();
    void raceFrameHasGroundLinesAndRunners();
};

// ---- Odds ------------------------------------------------------------------------------------

void TestRaceRules::oddsText_data() {
    // OddsFrom gives the runner's base plus k / 10. Runner 3 with k 20 is 5 + 2.0 = 7, which
    // prints without a decimal point. Runner 4 with k 99 is 16 + 9.9 = 25.9.
    QTest::addColumn<int>("runner");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("text");
    QTest::newRow("runner 0 lowest is whole") << 0 << 0 << "1";
    QTest::newRow("runner 0 at 1.3") << 0 << 3 << "1.3";
    QTest::newRow("runner 0 highest") << 0 << 9 << "1.9";
    QTest::newRow("runner 1 at 2.5") << 1 << 5 << "2.5";
    QTest::newRow("runner 1 at 2.7") << 1 << 7 << "2.7";
    QTest::newRow("runner 2 at 5.9") << 2 << 29 << "5.9";
    QTest::newRow("runner 3 at 8.9") << 3 << 39 << "8.9";
    QTest::newRow("runner 3 whole 7") << 3 << 20 << "7";
    QTest::newRow("runner 4 lowest 16") << 4 << 0 << "16";
    QTest::newRow("runner 4 at 16.3") << 4 << 3 << "16.3";
    QTest::newRow("runner 4 highest 25.9") << 4 << 99 << "25.9";
}

void TestRaceRules::oddsText() {
    QFETCH(int, runner);
    QFETCH(int, k);
    QFETCH(QString, text);
    QCOMPARE(race::OddsText(race::OddsFrom(runner, k)), text);
}

void TestRaceRules::everyOddsValueIsWholeTenthsInItsRange() {
    // Every odds a race can draw: its single-precision value, its text, and the
    // ten-fold value the payout relies on being exact.
    for (int runner = 0; runner < RunnerCount; ++runner) {
        // OddsRanges gives each runner a base and a count n of k values, so tenths runs from base
        // × 10 to base × 10 + n - 1.
        const auto range = race::OddsRanges[size_t(runner)];
        for (int k = 0; k < range.n; ++k) {
            const int tenths = range.base * 10 + k;
            const float odds = race::OddsFrom(runner, k);
            // The float must equal tenths / 10 rounded to single precision. For example, 163 gives
            // the float nearest to 16.3.
            QCOMPARE(odds, float(tenths / 10.0));
            // volatile forces the product to be stored as a float, so no wider intermediate
            // precision can hide a rounding error. Ten times each odds value must come back to its
            // whole tenths exactly.
            volatile float tenFold = odds * 10.0f;
            QCOMPARE(float(tenFold), float(tenths));
            // Whole values print with no decimal part: 70 tenths prints as 7, and 163 as 16.3.
            const QString want = tenths % 10 ? QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10)
                                             : QString::number(tenths / 10);
            QCOMPARE(race::OddsText(odds), want);
        }
    }
}

void TestRaceRules::favouriteWeights_data() {
    QTest::addColumn<Odds5>("odds");
    QTest::addColumn<Weights5>("weights");
    // In every row, each weight is the whole part of runner 4's odds minus the runner's own odds,
    // plus 2. "All lowest" gives 16 - 1 = 15, so 17, and 16 - 16 = 0, so 2. Row five gives 16.0 -
    // 8.9 = 7.1, so 9.
    QTest::newRow("all lowest") << oddsOf({0, 0, 0, 0, 0}) << Weights5{17, 16, 15, 13, 2};
    QTest::newRow("longest text, 25.9") << oddsOf({0, 0, 0, 0, 99}) << Weights5{26, 25, 24, 22, 2};
    QTest::newRow("shortest text") << oddsOf({9, 19, 29, 39, 0}) << Weights5{16, 14, 12, 9, 2};
    // Single precision: 16.3 - 2.3 comes out a hair under 14.
    QTest::newRow("16.3 with 2.3 gives 15") << oddsOf({0, 3, 0, 0, 3}) << Weights5{17, 15, 15, 13, 2};
    QTest::newRow("16.0 with 8.9 gives 9") << oddsOf({0, 0, 0, 39, 0}) << Weights5{17, 16, 15, 9, 2};
}

void TestRaceRules::favouriteWeights() {
    QFETCH(Odds5, odds);
    QFETCH(Weights5, weights);
    QCOMPARE(race::FavouriteWeights(odds), weights);
}

void TestRaceRules::favouritePicksTheRunnerOfTheDrawnLetter_data() {
    QTest::addColumn<int>("place");   // 1-based place in the text of letters
    QTest::addColumn<int>("runner");
    // Weights 17, 16, 15, 13, 2: A at 1..17, B 18..33, C 34..48, D 49..61, E 62..63.
    QTest::newRow("first letter") << 1 << 0;
    QTest::newRow("last A") << 17 << 0;
    QTest::newRow("first B") << 18 << 1;
    QTest::newRow("last C") << 48 << 2;
    QTest::newRow("first D") << 49 << 3;
    QTest::newRow("first E") << 62 << 4;
    QTest::newRow("last letter") << 63 << 4;
}

void TestRaceRules::favouritePicksTheRunnerOfTheDrawnLetter() {
    QFETCH(int, place);
    QFETCH(int, runner);
    const Weights5 weights{17, 16, 15, 13, 2};
    // The weights sum to 63, and r is the middle of the place's slot out of 63. For example, place
    // 18 gives 17.5 / 63, just past A's 17 slots, so B.
    const float r = (float(place) - 0.5f) / 63.0f;
    QCOMPARE(race::PickFavourite(weights, r), runner);
}

// ---- Payout ------------------------------------------------------------------------------------

void TestRaceRules::payout_data() {
    QTest::addColumn<int>("runner");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("bet");
    QTest::addColumn<int>("paid");     // -1: overflow
    // The payout is the bet times the odds' tenths, divided by ten with any remainder dropped. For
    // example, 5 × 27 = 135 gives 13.
    QTest::newRow("100 at 1.3") << 0 << 3 << 100 << 130;
    QTest::newRow("5 at 2.7 drops the remainder") << 1 << 7 << 5 << 13;
    QTest::newRow("1000 at 2.5") << 1 << 5 << 1000 << 2500;
    QTest::newRow("1 at 1.9") << 0 << 9 << 1 << 1;
    QTest::newRow("whole odds 16") << 4 << 0 << 30000 << 480000;
    // The overflow comes from bet × tenths. 8291442 × 259 = 2147483478 fits in int32, but 8291443
    // × 259 = 2147483737 does not, even though a tenth of it would.
    QTest::newRow("largest bet at 25.9") << 4 << 99 << 8291442 << 214748347;
    QTest::newRow("one yen more overflows") << 4 << 99 << 8291443 << -1;
    // 2147483647 × 10 overflows even at odds of 1.
    QTest::newRow("whole pool at 1.0 overflows") << 0 << 0 << 2147483647 << -1;
}

void TestRaceRules::payout() {
    QFETCH(int, runner);
    QFETCH(int, k);
    QFETCH(int, bet);
    QFETCH(int, paid);
    const float odds = race::OddsFrom(runner, k);
    if (paid < 0) {
        // errorOf runs the call and returns the error code it raised, which must be the overflow
        // code.
        QCOMPARE(errorOf([&] { race::Payout(odds, bet); }), int(platform::ErrOverflow));
    } else {
        QCOMPARE(race::Payout(odds, bet), paid);
    }
}

// ---- Typed amount ------------------------------------------------------------------------------

void TestRaceRules::typedAmount_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");     // for a value; -1 for an overflow
    // Only plain ASCII digits, with any number of leading zeros, make a Value. A blank, sign,
    // decimal point, letter, "&H" prefix or full-width digit makes the answer Invalid, and an
    // empty answer is Empty.
    const int Empty = race::TypedAmount::Empty, Invalid = race::TypedAmount::Invalid, Value = race::TypedAmount::Value;
    QTest::newRow("cancel or empty") << "" << Empty << 0;
    QTest::newRow("500") << "500" << Value << 500;
    QTest::newRow("leading zeros") << "00500" << Value << 500;
    QTest::newRow("zero") << "0" << Value << 0;
    QTest::newRow("zeros") << "0000" << Value << 0;
    QTest::newRow("largest") << "2147483647" << Value << 2147483647;
    QTest::newRow("largest behind zeros") << "0000000000002147483647" << Value << 2147483647;
    // A digits-only answer above 2147483647 raises an overflow error instead of returning a kind.
    QTest::newRow("one above largest") << "2147483648" << Value << -1;
    QTest::newRow("far above largest") << "99999999999999999999999" << Value << -1;
    QTest::newRow("leading blank") << " 500" << Invalid << 0;
    QTest::newRow("trailing blank") << "500 " << Invalid << 0;
    QTest::newRow("minus") << "-5" << Invalid << 0;
    QTest::newRow("plus") << "+5" << Invalid << 0;
    QTest::newRow("decimal point") << "5.0" << Invalid << 0;
    QTest::newRow("exponent") << "1e3" << Invalid << 0;
    QTest::newRow("hex") << "&H10" << Invalid << 0;
    QTest::newRow("full-width digits") << QStringLiteral("５００") << Invalid << 0;
    QTest::newRow("kanji") << QStringLiteral("五百") << Invalid << 0;
    // A letter makes the answer Invalid even after a number too large for int32, so the character
    // check happens before the overflow check.
    QTest::newRow("letter after a huge number") << "99999999999999x" << Invalid << 0;
}

void TestRaceRules::typedAmount() {
    QFETCH(QString, answer);
    QFETCH(int, kind);
    QFETCH(int, value);
    if (value < 0) {
        QCOMPARE(errorOf([&] { race::ParseTypedAmount(answer); }), int(platform::ErrOverflow));
        return;
    }
    const race::TypedAmount typed = race::ParseTypedAmount(answer);
    QCOMPARE(int(typed.kind), kind);
    // value is compared only for a Value. The other kinds leave it unchecked.
    if (kind == race::TypedAmount::Value)
        QCOMPARE(int(typed.value), value);
}

// ---- Texts -----------------------------------------------------------------------------------------

void TestRaceRules::windowTextsReadExactly() {
    // The explanation text uses \r\n line breaks, while the other texts use bare \r. Amounts of
    // 30000 and 480000 read with 万 and a four-digit remainder, as in 3万0000円, while 2500, 1000 and
    // 0 stay plain.
    const QString crlf = QStringLiteral("\r\n");
    QCOMPARE(race::ExplanationText(30000),
             crlf + QStringLiteral("あなたのFenyraでの当選金は3万0000円です") + crlf + crlf +
                 QStringLiteral("当選金を使って、太郎レースに投資することができます。") + crlf + crlf +
                 QStringLiteral("当たれば当選金が何倍にもなりますが、") + crlf + crlf +
                 QStringLiteral("外れると当選金は無くなってしまいます。") + crlf + crlf +
                 QStringLiteral("太郎のレースを止めたいときはDropOupを押してください"));
    QCOMPARE(race::PoolCaption(2500),
             QStringLiteral("太郎のレースに投票してください  \u3000現在の当選金は2500円です"));
    QCOMPARE(race::RunnerPrefix(0), QStringLiteral("1番\u3000赤太郎  "));
    QCOMPARE(race::RunnerPrefix(4), QStringLiteral("5番\u3000黄太郎  "));
    QCOMPARE(race::BetLabelText(30000), QStringLiteral("3万0000円"));
    QCOMPARE(race::TypedAmountPrompt(30000), QStringLiteral("金額を入力して下さい \r0～30000円"));
    QCOMPARE(race::LossText(), QStringLiteral("\r\u3000\u3000\u3000ざんねんでした\u3000\u3000\u3000\r"));
    // The first argument is the runner: 1 names 青太郎, and 4 names 黄太郎 as RunnerPrefix(4) does. The
    // place shown is 1位 in both texts, and a rule of 56 dashes separates the bet from the payout.
    QCOMPARE(race::WinText(1, 1000, race::OddsFrom(1, 5), 2500),
             QStringLiteral("\r\u3000\u3000\u30001位\u3000青太郎    1000円×2.5\r\r") + QString(56, QLatin1Char('-')) +
                 QStringLiteral("\r\r\u3000\u3000\u3000払戻金：2500円\r"));
    QCOMPARE(race::WinText(4, 30000, race::OddsFrom(4, 0), 480000),
             QStringLiteral("\r\u3000\u3000\u30001位\u3000黄太郎    3万0000円×16\r\r") + QString(56, QLatin1Char('-')) +
                 QStringLiteral("\r\r\u3000\u3000\u3000払戻金：48万0000円\r"));
    QCOMPARE(race::LeaveSummaryText(30000), QStringLiteral("\r\u3000\u3000\u3000当選金は3万0000円でした   \r"));
    QCOMPARE(race::LeaveSummaryText(0), QStringLiteral("\r\u3000\u3000\u3000当選金は0円でした   \r"));
}

// ---- Drawing -----------------------------------------------------------------------------------------

void TestRaceRules::startLineShowsWhileARunnerOverlapsIt_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("touches");
    // TouchesStartLine is true only for x from 613 to 697. The rows at 698 and 612 are the edges
    // just outside that range.
    QTest::newRow("at the start") << 705 << false;
    QTest::newRow("698 is still behind") << 698 << false;
    QTest::newRow("697") << 697 << true;
    QTest::newRow("650") << 650 << true;
    QTest::newRow("613") << 613 << true;
    QTest::newRow("612 has passed") << 612 << false;
}

void TestRaceRules::startLineShowsWhileARunnerOverlapsIt() {
    QFETCH(int, x);
    QFETCH(bool, touches);
    QCOMPARE(race::TouchesStartLine(x), touches);
}

namespace {
QImage sheet() {
    // Converted to RGB32 so pixel reads use the same format as the pictures the tests build.
    return QImage(QStringLiteral(":/pictures/race.bmp")).convertToFormat(QImage::Format_RGB32);
}
// Drops the alpha byte so only the red, green and blue values are compared.
QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }
}  // namespace

void TestRaceRules::runnerIsPaintedInItsLaneThroughItsMask() {
    EnsureGameResources();
    const QImage s = sheet();
    QVERIFY(!s.isNull());
    const QRgb ground = 0x336699;
    QImage picture(761, 289, QImage::Format_RGB32);
    picture.fill(QColor(ground));
    const int lane = 2, frame = 1, x = 300;
    // A runner cell is 75 × 51. Its colour pixels sit at x lane × 75 and y frame × 51 in the
    // sheet, and its mask sits at x 375, past the five colour columns, on the same rows.
    race::DrawRunner(picture, s, lane, frame, x);
    const int top = race::LaneTop(lane);
    QCOMPARE(top, 112);
    int runnerPixels = 0;
    for (int y = 0; y < 289; ++y) {
        for (int px = 0; px < 761; ++px) {
            const bool inside = px >= x && px < x + 75 && y >= top && y < top + 51;
            const QRgb mask = inside ? rgb(s, 375 + px - x, frame * 51 + y - top) : 0xFFFFFF;
            // A white mask pixel keeps the ground, and a black one takes the runner's colour
            // pixel. Other mask values are not checked.
            if (mask == 0xFFFFFF) {
                QCOMPARE(rgb(picture, px, y), ground);
            } else if (mask == 0x000000) {
                QCOMPARE(rgb(picture, px, y), rgb(s, lane * 75 + px - x, frame * 51 + y - top));
                ++runnerPixels;
            }
        }
    }
    // Requiring more than 500 runner pixels guards against a mask with nothing black in it.
    QVERIFY(runnerPixels > 500);
}

void TestRaceRules::groundCoversThePictureWithOneTile_data() {
    QTest::addColumn<int>("tileX");
    QTest::newRow("light green, the first") << 0;
    QTest::newRow("beige") << 100;
    QTest::newRow("pale yellow, the last") << 200;
}

void TestRaceRules::groundCoversThePictureWithOneTile() {
    QFETCH(int, tileX);
    EnsureGameResources();
    const QImage s = sheet();
    QImage picture(761, 289, QImage::Format_RGB32);
    picture.fill(QColor(0x336699));
    // The tile is 50 × 45 at (tileX, 204) in the sheet and is repeated from the picture's corner,
    // so pixel (x, y) matches tile pixel (x % 50, y % 45).
    race::DrawGround(picture, s, tileX);
    // Every pixel comes from the one tile, its copies meeting edge to edge.
    for (int y = 0; y < 289; ++y)
        for (int x = 0; x < 761; ++x)
            if (rgb(picture, x, y) != rgb(s, tileX + x % 50, 204 + y % 45))
                QFAIL(qPrintable(QStringLiteral("ground differs from the tile at (%1, %2)").arg(x).arg(y)));
}

void TestRaceRules::raceFrameHasGroundLinesAndRunners() {
    EnsureGameResources();
    const QImage s = sheet();
    QImage picture(761, 289, QImage::Format_RGB32);
    const std::array<int16_t, 5> positions{400, 500, 600, 650, 700};
    // Uses tile column 150 with the start line off. The positions are the runners' x values.
    race::DrawRaceFrame(picture, Qt::white, s, 150, false, positions, 0);
    // The tile repeats every 50 x 45 pixels from the corner.
    QCOMPARE(rgb(picture, 3, 3), rgb(s, 153, 207));
    // 253 = 3 + 5 × 50 and 93 = 3 + 2 × 45, so this is the same tile pixel as (3, 3).
    QCOMPARE(rgb(picture, 253, 93), rgb(s, 153, 207));
    // 760 % 50 = 10 and 288 % 45 = 18, so the far corner reads sheet pixel (160, 222).
    QCOMPARE(rgb(picture, 760, 288), rgb(s, 150 + 760 % 50, 204 + 288 % 45));
    // The finish line covers x 40 to 49 from the top to the bottom; the start line is absent.
    for (int y : {0, 5, 288}) {
        QCOMPARE(rgb(picture, 40, y), 0xFFFFFFu);
        QCOMPARE(rgb(picture, 49, y), 0xFFFFFFu);
        // x 50 is the first pixel past the finish line and shows ground. x 692 also shows ground
        // because the start line is off.
        QCOMPARE(rgb(picture, 50, y), rgb(s, 150, 204 + y % 45));
        QCOMPARE(rgb(picture, 692, y), rgb(s, 150 + 692 % 50, 204 + y % 45));
    }
    // With the start line on, the top rows are white from x 688 to 697 and show ground at 687 and
    // 698.
    race::DrawRaceFrame(picture, Qt::white, s, 150, true, positions, 0);
    QCOMPARE(rgb(picture, 688, 2), 0xFFFFFFu);
    QCOMPARE(rgb(picture, 697, 2), 0xFFFFFFu);
    QCOMPARE(rgb(picture, 698, 2), rgb(s, 150 + 698 % 50, 206));
    QCOMPARE(rgb(picture, 687, 2), rgb(s, 150 + 687 % 50, 206));
}

QTEST_MAIN(TestRaceRules)
#include "tst_race_rules.moc"
