// The common procedures: amounts in yen, centring, sound and the error dialogs.
#include "common/CommonModule.h"
#include "support/Doubles.h"

#include <QApplication>
#include <QtTest>
#include <limits>

using namespace testing_support;

// Each slot is a QtTest case. A slot ending in _data fills a table, and the slot of the same name
// reads it with QFETCH, once per row.
class TestCommon : public QObject {
    Q_OBJECT
private slots:
    void formatYen_data();
    void formatYen();
    void centerLeft_data();
    void centerLeft();
    void centerTop_data();
    void centerTop();
    void soundOffPlaysNothingAndDoesNotStop();
    void soundZeroStopsWhateverSoundOnHolds();
    void raceSoundLoopsAndAClickReplacesIt();
    void soundPlaysTheResourceOfItsNumber();
    void soundThatCannotLoadIsReportedUnderItsOwnLabel();
    void reportOverflowShowsOneBox();
    void reportOtherErrorShowsBoxThenInputBox();
    void reportNegativeNumberInTitle();
    void runHandlerReportsUnderItsLabel();
    void checkedArithmeticRaisesOverflow();
    void saveFilePathInRootAndInFolder_data();
    void saveFilePathInRootAndInFolder();
};

// The rows pin grouping by four digits. Below 10000 the plain number is shown; above it come a 万
// group and then an 億 group, and each lower group is padded to four digits. So 32500 splits as 3
// and 2500 into 3万2500, and 123456789 splits as 1, 2345, 6789. A minus sign goes in front of the
// whole text.
void TestCommon::formatYen_data() {
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("200") << 200 << "200";
    QTest::newRow("9999") << 9999 << "9999";
    QTest::newRow("10000") << 10000 << "1万0000";
    QTest::newRow("30000") << 30000 << "3万0000";
    QTest::newRow("32500") << 32500 << "3万2500";
    QTest::newRow("1000000") << 1000000 << "100万0000";
    QTest::newRow("99990001") << 99990001 << "9999万0001";
    QTest::newRow("100000000") << 100000000 << "1億0000万0000";
    QTest::newRow("123456789") << 123456789 << "1億2345万6789";
    QTest::newRow("-200") << -200 << "-200";
    QTest::newRow("-10000") << -10000 << "-1万0000";
    QTest::newRow("-12345") << -12345 << "-1万2345";
    QTest::newRow("max") << 2147483647 << "21億4748万3647";
    // The least int has no positive counterpart in 32 bits, yet its text must still show the
    // magnitude 2147483648 in full.
    QTest::newRow("min") << int(-2147483647 - 1) << "-21億4748万3648";
}

void TestCommon::formatYen() {
    QFETCH(int, amount);
    QFETCH(QString, text);
    QCOMPARE(FormatYen(amount), text);
}

// The rows fit left = (screen − width) / 2 rounded down, with no floor at zero. 9780 on 15360
// leaves 5580, giving 2790, and 9781 leaves 5579, giving 2789. 15362 leaves −2, giving −1, and
// 100000 leaves −84640, giving −42320.
void TestCommon::centerLeft_data() {
    QTest::addColumn<float>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("left");
    QTest::newRow("2 wider than the screen") << 15360.f << 15362 << -1;
    QTest::newRow("1 narrower than the screen") << 15360.f << 15359 << 0;
    QTest::newRow("the screen's width") << 15360.f << 15360 << 0;
    QTest::newRow("main window") << 15360.f << 9780 << 2790;
    QTest::newRow("odd rest rounds down") << 15360.f << 9781 << 2789;
    QTest::newRow("much wider") << 1000.f << 9000 << -4000;
    // A 5120 x 1440 screen is 76800 twips wide: the left lies beyond 16 bits.
    QTest::newRow("5120 px, main window") << 76800.f << 9780 << 33510;
    QTest::newRow("a window wider than 16 bits") << 15360.f << 100000 << -42320;
    // No screen is this wide; the left stays the largest there is.
    QTest::newRow("beyond 32 bits") << 1e10f << 0 << std::numeric_limits<int32_t>::max();
}

void TestCommon::centerLeft() {
    QFETCH(float, screen);
    QFETCH(int, width);
    QFETCH(int, left);
    // The doubles live for the whole test, and the screen width set on them is the one CenterLeft
    // is expected to centre on.
    GameDoubles doubles;
    doubles.screen.width = screen;
    QCOMPARE(CenterLeft(width), left);
}

// Unlike the left, the top never goes below zero: any height from the screen's up gives 0.
// Otherwise it is (screen − height) / 2 rounded down. For example 11520 − 5775 = 5745, whose half
// 2872.5 gives 2872, and 75315 − 9779 = 65536 gives 32768, one past the 16-bit range.
void TestCommon::centerTop_data() {
    QTest::addColumn<float>("screen");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("top");
    QTest::newRow("1000 taller than the screen") << 11520.f << 12520 << 0;
    QTest::newRow("1 taller") << 11520.f << 11521 << 0;
    QTest::newRow("1 lower") << 11520.f << 11519 << 0;
    QTest::newRow("main window") << 11520.f << 5775 << 2872;
    QTest::newRow("during a draw") << 11520.f << 9000 << 1260;
    QTest::newRow("1440 px, main window") << 21600.f << 5775 << 7912;
    QTest::newRow("a top beyond 16 bits") << 75315.f << 9779 << 32768;
}

void TestCommon::centerTop() {
    QFETCH(float, screen);
    QFETCH(int, height);
    QFETCH(int, top);
    GameDoubles doubles;
    doubles.screen.height = screen;
    QCOMPARE(CenterTop(height), top);
}

// Sound 105 is started first so the later checks can see it keeps looping, and is not stopped,
// when sound is off.
void TestCommon::soundOffPlaysNothingAndDoesNotStop() {
    GameDoubles doubles;
    SaveData.SoundOn = 1;
    Sound(105);
    QVERIFY(doubles.sound.playing);
    SaveData.SoundOn = 0;
    Sound(106);
    // Only 105 was recorded, because 106 was asked for with SoundOn at 0.
    QCOMPARE(doubles.sound.numbers(), QList<int>{105});
    QCOMPARE(doubles.sound.stops, 0);
    QVERIFY(doubles.sound.looping);
}

void TestCommon::soundZeroStopsWhateverSoundOnHolds() {
    // Sound(0) must stop the playing sound whether SoundOn is 0, 1 or 2. Each value gets fresh
    // doubles and its own looping 105 to stop.
    for (uint8_t on : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        GameDoubles doubles;
        SaveData.SoundOn = 1;
        Sound(105);
        SaveData.SoundOn = on;
        Sound(0);
        QCOMPARE(doubles.sound.stops, 1);
        QVERIFY(!doubles.sound.playing);
    }
}

// 105 plays looping and 108 plays once. After 108 starts nothing is looping, so the race sound
// does not resume after the click.
void TestCommon::raceSoundLoopsAndAClickReplacesIt() {
    GameDoubles doubles;
    SaveData.SoundOn = 1;
    Sound(105);
    Sound(108);
    QCOMPARE(doubles.sound.plays.size(), 2);
    QVERIFY(doubles.sound.plays[0].loop);
    QVERIFY(!doubles.sound.plays[1].loop);
    QCOMPARE(doubles.sound.current, 108);
    QVERIFY(!doubles.sound.looping);
}

void TestCommon::soundPlaysTheResourceOfItsNumber() {
    GameDoubles doubles;
    SaveData.SoundOn = 1;
    for (int n = 101; n <= 108; ++n)
        Sound(int16_t(n));
    QCOMPARE(doubles.sound.numbers(), (QList<int>{101, 102, 103, 104, 105, 106, 107, 108}));
    // Of 101 to 108, only 105 is asked to loop.
    for (const auto& play : doubles.sound.plays)
        QCOMPARE(play.loop, play.number == 105);
}

// 109 fails to load, and the failure goes through the error report with the label Sound. Exactly
// one input box therefore carries the file-not-found description followed by ":Sound".
void TestCommon::soundThatCannotLoadIsReportedUnderItsOwnLabel() {
    GameDoubles doubles;
    SaveData.SoundOn = 1;
    Sound(105);
    Sound(109);  // no such sound among the game's resources
    QCOMPARE(doubles.dialogs.inputs().size(), 1);
    QCOMPARE(doubles.dialogs.inputs()[0].defaultText,
             platform::ErrorDescription(platform::ErrFileNotFound) + QStringLiteral(":Sound"));
    // Nothing was played in its place, and the sound that played goes on.
    QCOMPARE(doubles.sound.numbers(), QList<int>{105});
    QVERIFY(doubles.sound.looping);
}

// Error number 6 gets the overflow box alone: one message box with style 48 and fixed text, and no
// input box after it.
void TestCommon::reportOverflowShowsOneBox() {
    GameDoubles doubles;
    ReportError(6, QStringLiteral("Sound"));
    QCOMPARE(doubles.dialogs.calls.size(), 1);
    const BoxCall& box = doubles.dialogs.calls[0];
    QCOMPARE(box.kind, BoxCall::Message);
    QCOMPARE(box.style, 48);
    QCOMPARE(box.title, QStringLiteral("エラー発生"));
    QCOMPARE(box.text, QStringLiteral("数値が大きくなりすぎました。Fenyraで扱える数値の範囲は-2,147,483,648 ～ "
                                      "2,147,483,647となっております"));
    // Pins the exact code point between the two limits, U+FF5E with a space on each side, which
    // the literal above does not show by eye.
    QVERIFY(box.text.contains(QStringLiteral(" \uFF5E ")));
}

// Any other number gives two dialogs in order. First comes a message box titled with the number,
// whose text is the platform description plus a request line. Then comes an input box whose
// default text is the description, a colon and the label, ready to be copied.
void TestCommon::reportOtherErrorShowsBoxThenInputBox() {
    GameDoubles doubles;
    ReportError(9, QStringLiteral("Sound"));
    QCOMPARE(doubles.dialogs.calls.size(), 2);
    const QString description = platform::ErrorDescription(9);
    QVERIFY(!description.isEmpty());
    const BoxCall& box = doubles.dialogs.calls[0];
    QCOMPARE(box.kind, BoxCall::Message);
    QCOMPARE(box.style, 48);
    QCOMPARE(box.title, QStringLiteral("Fenyra Error! エラーナンバー：9"));
    QCOMPARE(box.text, description + QStringLiteral("\r作者に問い合わせてみてください"));
    const BoxCall& input = doubles.dialogs.calls[1];
    QCOMPARE(input.kind, BoxCall::Input);
    QCOMPARE(input.title, QStringLiteral("Fenyra Error"));
    QCOMPARE(input.text, QStringLiteral("お暇ならば、この文をコピーしホームページの掲示板に貼り付けていただけないでしょうか"));
    QCOMPARE(input.defaultText, description + QStringLiteral(":Sound"));
}

// The number goes into the title as signed decimal, so −5 keeps its minus sign.
void TestCommon::reportNegativeNumberInTitle() {
    GameDoubles doubles;
    ReportError(-5, QStringLiteral("X"));
    QCOMPARE(doubles.dialogs.calls[0].title, QStringLiteral("Fenyra Error! エラーナンバー：-5"));
}

// The handler runs only up to the raised error, so stepsRun stops at 1. RunHandler returns false,
// and the report ends with the label it was given.
void TestCommon::runHandlerReportsUnderItsLabel() {
    GameDoubles doubles;
    int stepsRun = 0;
    const bool ok = RunHandler(QStringLiteral("Form1.Command6_Click"), [&] {
        ++stepsRun;
        platform::Raise(platform::ErrSubscript);
        ++stepsRun;
    });
    QVERIFY(!ok);
    QCOMPARE(stepsRun, 1);
    QCOMPARE(doubles.dialogs.inputs().size(), 1);
    QVERIFY(doubles.dialogs.inputs()[0].defaultText.endsWith(QStringLiteral(":Form1.Command6_Click")));
}

void TestCommon::checkedArithmeticRaisesOverflow() {
    // Returns true only when a GameError with the overflow number is thrown. A call that returns
    // normally, or a GameError with another number, gives false.
    auto overflows = [](auto f) {
        try {
            f();
        } catch (const platform::GameError& e) {
            return e.number == platform::ErrOverflow;
        }
        return false;
    };
    QVERIFY(overflows([] { platform::Add32(2147483647, 1); }));
    QVERIFY(overflows([] { platform::Sub32(-2147483647 - 1, 200); }));
    // Add16 is checked against the 16-bit range: 32767 plus 1 overflows although it fits in 32
    // bits.
    QVERIFY(overflows([] { platform::Add16(32767, 1); }));
    QCOMPARE(platform::Add32(2147483646, 1), 2147483647);
    QCOMPARE(platform::Sub32(100, 200), -100);
    // Add32 throws before it returns, so the assignment never happens and target keeps 5.
    int32_t target = 5;
    QVERIFY(overflows([&] { target = platform::Add32(2147483647, target); }));
    QCOMPARE(target, 5);
}

// The root row checks the join: "/" must give "/Save.ini" with no doubled slash.
void TestCommon::saveFilePathInRootAndInFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << "/" << "/Save.ini";
    QTest::newRow("folder") << "/opt/game" << "/opt/game/Save.ini";
}

void TestCommon::saveFilePathInRootAndInFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    GameDoubles doubles;
    doubles.system.folder = folder;
    QCOMPARE(SaveFilePath(), path);
}

QTEST_MAIN(TestCommon)
#include "tst_common.moc"
