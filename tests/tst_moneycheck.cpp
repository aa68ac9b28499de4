// The money check: the code table, the check text of an amount and its reading,
// and the start-up comparison with the tamper dialog.
#include "lottery/Form1.h"
#include "rules/SaveFile.h"
#include "support/Files.h"
#include "support/Doubles.h"
#include "support/MainWindowFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/Records.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace testing_support;

namespace {

// Swaps the case of each character that has one. Digits and symbols come back unchanged.
QString swapCase(const QString& s) {
    QString out;
    for (QChar c : s)
        out += c.isUpper() ? c.toLower() : c.toUpper();
    return out;
}

// Joins the two-character codes of the given groups in order, so codes(t, {0, 12, 34}) is the
// check text of 1234.
QString codes(const moneycheck::Table& t, std::initializer_list<int> groups) {
    QString s;
    for (int k : groups)
        s += t[static_cast<size_t>(k)];
    return s;
}

const QString kTamperTitle = QStringLiteral("異常：ソフトが起動できません");

}  // namespace

class TestMoneyCheck : public QObject {
    Q_OBJECT
private slots:
    void codeTableHoldsHundredDistinctPrintableCodes();
    void checkTextCarriesTheTenDigitsThenFiller_data();
    void checkTextCarriesTheTenDigitsThenFiller();
    void decodeReadsTheFirstFivePairs_data();
    void decodeReadsTheFirstFivePairs();
    void decodeBeyondTheRangeIsOverflow_data();
    void decodeBeyondTheRangeIsOverflow();
    void everyMoneyComesBack();
    void negativeMoneyIsMarkedAndComesBack_data();
    void negativeMoneyIsMarkedAndComesBack();
    void matchingCheckStartsTheGame();
    void editedMoneyBringsTheTamperDialog_data();
    void editedMoneyBringsTheTamperDialog();
    void overflowingCheckEndsStartUpWithTheOverflowMessage();
    void wipeThatCannotDeleteIsReportedAndTheFileStays();
};

void TestMoneyCheck::codeTableHoldsHundredDistinctPrintableCodes() {
    GameDoubles doubles;
    const moneycheck::Table table = moneycheck::GameTable();
    QSet<QString> seen;
    for (const QString& code : table) {
        QCOMPARE(code.size(), 2);
        for (QChar c : code) {
            // Every code character must lie from 0x23 to 0x7D.
            QVERIFY2(c.unicode() >= 0x23 && c.unicode() <= 0x7D, qPrintable(code));
            QVERIFY(c != QLatin1Char('"'));
        }
        seen.insert(code);
    }
    QCOMPARE(seen.size(), 100);
    // The negative mark is not any of the 100 codes, so Decode can never read it as a digit group.
    QVERIFY(!seen.contains(moneycheck::NegativeMark()));
    // The same table at every start: a check text of one run reads in the next.
    // Entry k is the code of group k, built from nothing that differs between runs.
    for (int k = 0; k < 100; ++k)
        QCOMPARE(table[static_cast<size_t>(k)], moneycheck::Code(k));
    // Two windows write the digits of one amount with the same codes.
    Form1 form;
    Form1 next;
    // Only the first 10 characters depend on the amount alone. The 42 characters after them are
    // drawn at random in each call, so only the digit part is compared.
    QCOMPARE(form.EncodeMoneyCheck(123456789).left(10), next.EncodeMoneyCheck(123456789).left(10));
    QCOMPARE(next.DecodeMoneyCheck(form.EncodeMoneyCheck(123456789)), 123456789);
}

void TestMoneyCheck::checkTextCarriesTheTenDigitsThenFiller_data() {
    QTest::addColumn<int>("money");
    QTest::addColumn<QList<int>>("groups");
    // The amount is read as ten decimal digits in five pairs: 10000 is 00 00 01 00 00, and
    // 2147483647 is 21 47 48 36 47.
    QTest::newRow("10,000") << 10000 << QList<int>{0, 0, 1, 0, 0};
    QTest::newRow("2,147,483,647") << 2147483647 << QList<int>{21, 47, 48, 36, 47};
    QTest::newRow("0") << 0 << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("123,456,789") << 123456789 << QList<int>{1, 23, 45, 67, 89};
    QTest::newRow("99") << 99 << QList<int>{0, 0, 0, 0, 99};
}

void TestMoneyCheck::checkTextCarriesTheTenDigitsThenFiller() {
    QFETCH(int, money);
    QFETCH(QList<int>, groups);
    GameDoubles doubles;
    Form1 form;
    const moneycheck::Table& table = moneycheck::GameTable();
    QString filler;
    for (int i = 0; i < 21; ++i) {
        // Queues 21 known indices into the random double, such as 5 for i = 0 and 42 for i = 1.
        // That makes the filler after the digits predictable.
        const int k = (i * 37 + 5) % 100;
        doubles.random.pushIndex(k, 100);
        filler += table[static_cast<size_t>(k)];
    }
    const QString check = form.EncodeMoneyCheck(money);
    // 10 digit characters plus 21 filler codes of 2 characters each: 10 + 42 = 52.
    QCOMPARE(check.size(), 52);
    QString expected;
    for (int k : groups)
        expected += table[static_cast<size_t>(k)];
    QCOMPARE(check.left(10), expected);
    QCOMPARE(check.mid(10), filler);
    // The encoder draws exactly 21 random indices, one for each filler code.
    QCOMPARE(doubles.random.drawn, 21);
    QCOMPARE(form.DecodeMoneyCheck(check), money);
}

void TestMoneyCheck::decodeReadsTheFirstFivePairs_data() {
    const moneycheck::Table& t = moneycheck::GameTable();
    QTest::addColumn<QString>("check");
    QTest::addColumn<int>("money");
    // Empty input and a lone half-code both decode to 0 without an error.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("one character") << t[5].left(1) << 0;
    // One matched code decodes as just that group, 7, with no padding to five groups.
    QTest::newRow("one code") << codes(t, {7}) << 7;
    QTest::newRow("three codes") << codes(t, {0, 12, 34}) << 1234;
    // Codes 1, 2, 3, 4 give 1020304. The trailing single character does not form a pair and is
    // ignored.
    QTest::newRow("nine characters: the last pair is short") << codes(t, {1, 2, 3, 4}) + t[9].left(1) << 1020304;
    // The unmatched first pair adds nothing and does not shift the groups, so the four codes after
    // it still give 12345678.
    QTest::newRow("unmatched first code, then 12 34 56 78")
        << QStringLiteral("  ") + codes(t, {12, 34, 56, 78}) << 12345678;
    QTest::newRow("no pair matches") << QStringLiteral("日本語のテキスト!!") << 0;
    // If the case-swapped group 20 were read as 20, the result would be 2001. Expecting 1 shows
    // that swapped pairs do not match.
    QTest::newRow("letter case counts") << swapCase(t[0]) + swapCase(t[20]) + codes(t, {1}) << 1;
    // Only the first ten characters are read. 00 00 00 01 00 gives 100, and the three 99 groups
    // after them would otherwise change or overflow the result.
    QTest::newRow("characters after the tenth are not read")
        << codes(t, {0, 0, 0, 1, 0}) + codes(t, {99, 99, 99}) << 100;
}

void TestMoneyCheck::decodeReadsTheFirstFivePairs() {
    QFETCH(QString, check);
    QFETCH(int, money);
    const moneycheck::Table& t = moneycheck::GameTable();
    const QString before = check;
    QCOMPARE(moneycheck::Decode(check, t), money);
    // Decode leaves the string it is given unchanged.
    QCOMPARE(check, before);
}

void TestMoneyCheck::decodeBeyondTheRangeIsOverflow_data() {
    const moneycheck::Table& t = moneycheck::GameTable();
    QTest::addColumn<QString>("check");
    // 2147483648 is one above the largest int32 value, so the decoded total overflows.
    QTest::newRow("2,147,483,648") << codes(t, {21, 47, 48, 36, 48});
    QTest::newRow("9,999,999,999") << codes(t, {99, 99, 99, 99, 99});
    // With the mark, 2147483649 would be -2147483649, one below the smallest int32 value. The
    // smallest value itself, 21 47 48 36 48, still decodes, as the negative test shows.
    QTest::newRow("negative beyond the range")
        << codes(t, {21, 47, 48, 36, 49}) + moneycheck::NegativeMark();
}

void TestMoneyCheck::decodeBeyondTheRangeIsOverflow() {
    QFETCH(QString, check);
    int raised = 0;
    try {
        moneycheck::Decode(check, moneycheck::GameTable());
    } catch (const platform::GameError& e) {
        raised = e.number;
    }
    // raised stays 0 when nothing is thrown, so the check also fails when Decode returns without
    // an error.
    QCOMPARE(raised, int(platform::ErrOverflow));
}

void TestMoneyCheck::everyMoneyComesBack() {
    GameDoubles doubles;
    const moneycheck::Table& t = moneycheck::GameTable();
    // Encodes each amount twice, so two different random fillers must both decode to the same
    // amount.
    auto roundTrip = [&t](int32_t money) {
        const QString first = moneycheck::Encode(money, t);
        const QString second = moneycheck::Encode(money, t);
        if (first.size() != 52 || second.size() != 52)
            return false;
        return moneycheck::Decode(first, t) == money && moneycheck::Decode(second, t) == money;
    };
    // Every amount up to 100,000, then strides across the whole range, both signs.
    for (int32_t money = 0; money <= 100000; ++money)
        QVERIFY2(roundTrip(money) && roundTrip(-money), qPrintable(QString::number(money)));
    // Counts in long long so that adding the stride after the last step cannot overflow. Every
    // value reached is at most 2147483647, so -m is always valid.
    for (long long money = 100000; money <= 2147483647LL; money += 104729) {
        const auto m = static_cast<int32_t>(money);
        QVERIFY2(roundTrip(m) && roundTrip(-m), qPrintable(QString::number(money)));
    }
    // The smallest int32 value is checked only here, because negating it would overflow.
    for (int32_t money : {2147483647, 2147483646, 2000000000, int32_t(-2147483647 - 1), -2147483647})
        QVERIFY2(roundTrip(money), qPrintable(QString::number(money)));
}

void TestMoneyCheck::negativeMoneyIsMarkedAndComesBack_data() {
    QTest::addColumn<int>("money");
    QTest::addColumn<QList<int>>("groups");
    QTest::newRow("-1") << -1 << QList<int>{0, 0, 0, 0, 1};
    QTest::newRow("-200") << -200 << QList<int>{0, 0, 0, 2, 0};
    // -2147483648 is written with the digits of 2147483648, the one magnitude that is valid only
    // when it carries the mark.
    QTest::newRow("smallest") << int(-2147483647 - 1) << QList<int>{21, 47, 48, 36, 48};
}

void TestMoneyCheck::negativeMoneyIsMarkedAndComesBack() {
    QFETCH(int, money);
    QFETCH(QList<int>, groups);
    GameDoubles doubles;
    const moneycheck::Table& t = moneycheck::GameTable();
    const QString check = moneycheck::Encode(money, t);
    QCOMPARE(check.size(), 52);
    QString expected;
    for (int k : groups)
        expected += t[static_cast<size_t>(k)];
    QCOMPARE(check.left(10), expected);
    // The mark takes the two characters right after the digits, and the text stays 52 characters
    // long.
    QCOMPARE(check.mid(10, 2), moneycheck::NegativeMark());
    QCOMPARE(moneycheck::Decode(check, t), money);
    // Without its mark the same digits stand for the amount above zero.
    if (money != int(-2147483647 - 1))
        QCOMPARE(moneycheck::Decode(check.left(10), t), -money);
}

void TestMoneyCheck::matchingCheckStartsTheGame() {
    MainWindowFixture fixture;
    QFile file(fixture.doubles.saveFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The saved amount and the written amount are the same, so the check matches and start-up
    // shows no dialog.
    file.write(EditedSave(-600, -600));
    file.close();
    fixture.start();
    QVERIFY(fixture.doubles.dialogs.calls.isEmpty());
    QVERIFY(!platform::ProgramEnded());
    QVERIFY(fixture.form().isVisible());
    QCOMPARE(SaveData.Money, -600);
}

void TestMoneyCheck::editedMoneyBringsTheTamperDialog_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("savedMoney");
    QTest::addColumn<int>("editedMoney");
    QTest::newRow("yes ends and leaves the file") << int(platform::vbYes) << 10000 << 99999999;
    QTest::newRow("closed without an answer: ends as yes does") << int(platform::vbNoAnswer) << 10000 << 99999999;
    QTest::newRow("no deletes the file") << int(platform::vbNo) << 10000 << 99999999;
    QTest::newRow("negative money made positive, no") << int(platform::vbNo) << -200 << 200;
}

void TestMoneyCheck::editedMoneyBringsTheTamperDialog() {
    QFETCH(int, answer);
    QFETCH(int, savedMoney);
    QFETCH(int, editedMoney);
    {
        GameDoubles doubles;
        const QByteArray bytes = EditedSave(savedMoney, editedMoney);
        QFile file(doubles.saveFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        doubles.dialogs.messageAnswers = {answer};
        // Records whether the main window was visible while the tamper box was open. The test
        // expects it to be hidden.
        bool visibleWhileAsked = true;
        doubles.dialogs.whileOpen = [&visibleWhileAsked](const BoxCall&) {
            visibleWhileAsked = Form1::Instance() && Form1::Instance()->isVisible();
        };

        auto form = std::make_unique<Form1>();
        form->Form_Load();
        QVERIFY(platform::ProgramEnded());
        QVERIFY(!visibleWhileAsked);
        const auto boxes = doubles.dialogs.messages();
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes[0].title, kTamperTitle);
        QCOMPARE(boxes[0].style, int(platform::vbExclamationYesNo));
        QCOMPARE(boxes[0].text,
                 QStringLiteral("保存ファイルが改ざんされた形跡があります。\r「はい」を押すとソフトが終了します\r"
                                "「いいえ」を押すとデータを初期化します。\r"
                                "初期化すると所持金などのデータは消滅しますが、次回起動時正常に動作するようになります"));
        QVERIFY(doubles.dialogs.inputs().isEmpty());
        // Any answer other than No, including closing the box without an answer, ends the program
        // and leaves the file as it was written.
        if (answer != platform::vbNo) {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(ReadBytes(doubles.saveFile()), bytes);
            // The file stays, so the next start asks again.
            form.reset();
            doubles.dialogs.clear();
            // Clears the ended flag, so the second Load runs as a new start and shows the tamper
            // box again.
            platform::ResetProgramEnded();
            form = std::make_unique<Form1>();
            form->Form_Load();
            QCOMPARE(doubles.dialogs.messages().size(), 1);
            QCOMPARE(doubles.dialogs.messages()[0].title, kTamperTitle);
            return;
        }
        // After No, a second box reports that the data was reset, and the save file is deleted.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].text, QStringLiteral("初期化されました。再び起動してください"));
        QCOMPARE(boxes[1].style, int(platform::vbInformation));
        QCOMPARE(boxes[1].title, QStringLiteral("Fenyra"));
        QVERIFY(!QFile::exists(doubles.saveFile()));

        // The start after that is a new game.
        form.reset();
        doubles.dialogs.clear();
        // Resets the shared globals, so the checks below see values from the new game's Load and
        // not from the run before.
        ResetCommonModule();
        platform::ResetProgramEnded();
        form = std::make_unique<Form1>();
        form->Form_Load();
        QVERIFY(!platform::ProgramEnded());
        QVERIFY(doubles.dialogs.calls.isEmpty());
        // A new game starts with 10000 money and no rounds drawn.
        QCOMPARE(SaveData.Money, 10000);
        QCOMPARE(DrawCount, int16_t{0});
    }
}

void TestMoneyCheck::overflowingCheckEndsStartUpWithTheOverflowMessage() {
    MainWindowFixture fixture;
    SaveRecord r;
    r.Money = 5;
    // Five 99 groups are 9999999999, beyond int32, so reading the check at start-up raises the
    // overflow error.
    r.MoneyCheck = codes(moneycheck::GameTable(), {99, 99, 99, 99, 99});
    const QByteArray bytes = savefile::Encode(0, r);
    QFile file(fixture.doubles.saveFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    fixture.start();
    QVERIFY(platform::ProgramEnded());
    QVERIFY(!fixture.form().isVisible());
    const auto boxes = fixture.doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("エラー発生"));
    // Start-up ends with the error box and leaves the save file exactly as it was written.
    QCOMPARE(ReadBytes(fixture.doubles.saveFile()), bytes);
}

void TestMoneyCheck::wipeThatCannotDeleteIsReportedAndTheFileStays() {
    MainWindowFixture fixture;
    const QByteArray bytes = EditedSave(10000, 20000);
    QFile file(fixture.doubles.saveFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    fixture.doubles.dialogs.messageAnswers = {platform::vbNo};
    // Keeps the save file from being deleted, so the No answer's deletion fails. Machines that
    // cannot do this skip the test.
    ImmutableFile kept(fixture.doubles.saveFile());
    if (!kept.active())
        QSKIP("no way to keep a file from being deleted on this machine");
    fixture.start();
    // Released right after start-up, so the file can be removed once the test is done.
    kept.release();

    QVERIFY(platform::ProgramEnded());
    QVERIFY(!fixture.form().isVisible());
    const auto boxes = fixture.doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].title, kTamperTitle);
    // The failed deletion raises error 70. It is reported with an input box naming Form1_Load, the
    // file keeps its bytes, and the program ends.
    QCOMPARE(boxes[1].title, QStringLiteral("Fenyra Error! エラーナンバー：70"));
    const auto inputs = fixture.doubles.dialogs.inputs();
    QCOMPARE(inputs.size(), 1);
    QVERIFY(inputs[0].defaultText.endsWith(QStringLiteral(":Form1_Load")));
    QCOMPARE(ReadBytes(fixture.doubles.saveFile()), bytes);
}

QTEST_MAIN(TestMoneyCheck)
#include "tst_moneycheck.moc"
