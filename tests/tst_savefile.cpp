// The saved game: a game closed and started again goes on exactly where it was;
// a damaged file is reported and left alone; a failed write keeps the earlier
// save; closing is refused during a draw and while a bought card waits.
#include "dialogs/Form2.h"
#include "lottery/Form1.h"
#include "rules/SaveFile.h"
#include "support/Files.h"
#include "support/Doubles.h"
#include "support/ReadOnlyFolder.h"
#include "support/Records.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

using namespace testing_support;

namespace {

const QString kRetryTitle = QStringLiteral("保存できません");
const QString kRetryText = QStringLiteral("ゲームを保存できませんでした。\r「はい」を押すともう一度保存します\r"
                                          "「いいえ」を押すと保存せずに終了します（今回遊んだ分は失われます）");

// The files a folder shows, hidden ones left out (the game's lock is hidden).
QStringList filesIn(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::System);
    files.sort();
    return files;
}

const QString kCannotStart = QStringLiteral("起動できません");
const QString kRunning = QStringLiteral("Fenyraはこのフォルダですでに起動しています。\r"
                                        "同じフォルダのFenyraは一度にひとつしか起動できません");

// The box of a second start on a save kept in another folder: that folder named.
QString runningIn(const QString& folder) {
    return QStringLiteral("Fenyraはこのフォルダですでに起動しています。\r") + folder +
           QStringLiteral("\r同じフォルダのFenyraは一度にひとつしか起動できません");
}

// The box that a folder which cannot hold the save brings at start.
QString cannotHoldTheSave(const QString& folder) {
    return QStringLiteral("このフォルダにはゲームを保存できません。\r") + folder +
           QStringLiteral("\rFenyraは所持金と履歴をこのフォルダに保存します。\r書き込みのできるフォルダに置いてから起動してください");
}

// The start told the player that the program's folder cannot hold the save,
// and ended with the folder as it was: Save.ini alone, no lock.
void verifyToldTheFolderCannotHoldTheSave(const GameDoubles& doubles, const Form1& form) {
    QVERIFY(platform::ProgramEnded());
    QVERIFY(!form.isVisible());
    QCOMPARE(doubles.dialogs.calls.size(), 1);
    const BoxCall& box = doubles.dialogs.calls.first();
    QCOMPARE(box.title, kCannotStart);
    QCOMPARE(box.style, int(platform::vbExclamation));
    QCOMPARE(box.text, cannotHoldTheSave(doubles.folder.path()));
    QCOMPARE(QDir(doubles.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
             QStringList{QStringLiteral("Save.ini")});
}

// A start of the program on the doubles' folder, as main() does it.
std::unique_ptr<Form1> startGame() {
    ResetCommonModule();
    platform::ResetProgramEnded();
    auto form = std::make_unique<Form1>();
    form->Form_Load();
    if (!platform::ProgramEnded())
        form->show();
    return form;
}

// A history of n rounds whose every element differs from its neighbours.
SaveRecord playedGame(int n, const QString& dateWords = QString()) {
    SaveRecord r;
    r.Money = 123456;
    r.BarSpeed = 6;
    r.BonusWait = 50;
    r.SoundOn = 0;
    r.EndingState = EndingState::Played;
    r.ChatIndex = 169;
    AppendRounds(
        r, n, [](int k) { return k % 7 == 0 ? -k * 1000 : k * 400; },
        [&dateWords](int k) {
            return dateWords.isEmpty() ? QStringLiteral("2026/12/%1 9:05:07").arg(k % 28 + 1)
                                       : dateWords + QString::number(k);
        });
    return r;
}

// playedGame(n) as a close writes it: its check text made for its money.
SaveRecord checkedGame(int n) {
    SaveRecord r = playedGame(n);
    r.MoneyCheck = moneycheck::Encode(r.Money, moneycheck::GameTable());
    return r;
}

// A game of five rounds closed and saved, then started again in `form` with its
// money down to 50: a session that a failed close would lose. Returns the save
// as the first close wrote it.
QByteArray playFiveRoundsThenStartAgain(GameDoubles& doubles, std::unique_ptr<Form1>& form) {
    form = startGame();
    SaveData = playedGame(5);
    DrawCount = 5;
    form->close();
    const QByteArray earlierBytes = ReadBytes(doubles.saveFile());
    form.reset();
    form = startGame();
    SaveData.Money = 50;
    return earlierBytes;
}

qsizetype expectedSize(const SaveRecord& r) {
    qsizetype size = savefile::MinimumSize(static_cast<int16_t>(r.Dates.size()));
    for (const QString& d : r.Dates)
        size += d.toUtf8().size();
    return size + r.MoneyCheck.toUtf8().size();
}

// The record the tests saved, as the file must bring it back.
void verifyRestored(const SaveRecord& saved, int16_t drawCount) {
    QVERIFY(!platform::ProgramEnded());
    QCOMPARE(DrawCount, drawCount);
    QCOMPARE(SaveData.Numbers.size(), saved.Numbers.size());
    QVERIFY(SaveData.Numbers == saved.Numbers);
    QVERIFY(SaveData.BestHits == saved.BestHits);
    QVERIFY(SaveData.Winnings == saved.Winnings);
    QCOMPARE(SaveData.Dates, saved.Dates);
    QCOMPARE(SaveData.Money, saved.Money);
    QCOMPARE(SaveData.BarSpeed, saved.BarSpeed);
    QCOMPARE(SaveData.BonusWait, saved.BonusWait);
    QCOMPARE(SaveData.SoundOn, saved.SoundOn);
    QCOMPARE(SaveData.EndingState, saved.EndingState);
    QCOMPARE(SaveData.MoneyCheck, saved.MoneyCheck);
    QCOMPARE(SaveData.ChatIndex, saved.ChatIndex);
}

}  // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void closedGameStartsAgainExactly_data();
    void closedGameStartsAgainExactly();
    void fileLayoutIsLittleEndianWithoutGaps();
    void textsComeBackByteForByte_data();
    void textsComeBackByteForByte();
    void shorterSaveReplacesLongerFile();
    void saveKeepsThePermissionsOfTheFileItReplaces();
    void damagedFileIsReportedAndLeftAsItWas_data();
    void damagedFileIsReportedAndLeftAsItWas();
    void everyTruncationOfAValidFileIsAnError();
    void failedWriteKeepsTheEarlierSave();
    void writerRefusesARecordItCouldNotReadBack_data();
    void writerRefusesARecordItCouldNotReadBack();
    void longestTextOfEachKindOfCharacter_data();
    void longestTextOfEachKindOfCharacter();
    void closeIsRefusedDuringADrawAndWithABoughtCard_data();
    void closeIsRefusedDuringADrawAndWithABoughtCard();
    void failedSaveCanBeTriedAgain_data();
    void failedSaveCanBeTriedAgain();
    void retryQuestionClosedWithoutAnAnswerKeepsTheSession();
    void readOnlySaveIsNotReplaced();
    void saveGoesThroughALink_data();
    void saveGoesThroughALink();
    void linkToASaveNotMadeYet_data();
    void linkToASaveNotMadeYet();
    void wipeRemovesTheSaveAndKeepsTheLink_data();
    void wipeRemovesTheSaveAndKeepsTheLink();
    void secondGameInTheFolderIsRefusedAndTouchesNothing();
    void twoFoldersLinkedToOneSaveShareOneLock();
    void lockOfAGameNoLongerRunningIsTakenOver();
    void lockThatCannotBeReadIsTakenOverOnceOld_data();
    void lockThatCannotBeReadIsTakenOverOnceOld();
    void folderThatCannotHoldTheSaveIsToldAtStart();
};

void TestSaveFile::closedGameStartsAgainExactly_data() {
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("money");
    QTest::addColumn<QString>("dateWords");
    QTest::addColumn<int>("endingByte");
    QTest::newRow("new game closed before its first draw") << 0 << 10000 << QString() << 1;
    QTest::newRow("1000 rounds") << 1000 << 250000 << QString() << 1;
    QTest::newRow("32767 rounds") << 32767 << 999999 << QString() << 1;
    QTest::newRow("dates with Japanese words") << 3 << 10000 << QStringLiteral("2026年12月16日 午前 9時05分 第") << 1;
    QTest::newRow("negative money") << 2 << -4600 << QString() << 1;
    QTest::newRow("largest money") << 1 << 2147483647 << QString() << 1;
    QTest::newRow("smallest money") << 1 << int(-2147483647 - 1) << QString() << 1;
    // A damaged file may hold an ending byte that no game writes; it stays as it was.
    QTest::newRow("ending byte of a damaged file") << 2 << 10000 << QString() << 7;
}

void TestSaveFile::closedGameStartsAgainExactly() {
    QFETCH(int, rounds);
    QFETCH(int, money);
    QFETCH(QString, dateWords);
    QFETCH(int, endingByte);
    GameDoubles doubles;
    auto form = startGame();
    QVERIFY(form->isVisible());
    QCOMPARE(DrawCount, int16_t{0});

    SaveData = playedGame(rounds, dateWords);
    SaveData.Money = money;
    SaveData.EndingState = static_cast<EndingState>(endingByte);
    DrawCount = static_cast<int16_t>(rounds);
    QVERIFY(form->close());
    QVERIFY(platform::ProgramEnded());
    QVERIFY(doubles.dialogs.calls.isEmpty());
    const SaveRecord saved = SaveData;
    QCOMPARE(saved.MoneyCheck.size(), 52);
    // The file is exactly what the record needs, nothing more.
    QCOMPARE(QFileInfo(doubles.saveFile()).size(), expectedSize(saved));

    form.reset();
    form = startGame();
    QVERIFY(doubles.dialogs.calls.isEmpty());
    verifyRestored(saved, static_cast<int16_t>(rounds));
    QVERIFY(form->isVisible());
    QCOMPARE(form->Label6->text(), QStringLiteral("現在の所持金は") + FormatYen(money) + QStringLiteral("円です"));
}

void TestSaveFile::fileLayoutIsLittleEndianWithoutGaps() {
    SaveRecord r;
    r.Numbers = {DrawNumbers{{1, 2, 3, 4, 5}}, DrawNumbers{{16, 9, 8, 7, 6}}};
    r.BestHits = {3, 0};
    r.Money = 0x01020304;
    r.Winnings = {400, -1};
    r.BarSpeed = 100;
    r.BonusWait = -2;
    r.SoundOn = 1;
    r.EndingState = EndingState::AfterDraw;
    r.Dates = {QStringLiteral("A"), QStringLiteral("日")};
    r.MoneyCheck = QStringLiteral("xy");
    r.ChatIndex = 0x1234;
    const QByteArray expected = QByteArray::fromHex(
        "0200"                          // DrawCount
        "0200" "0102030405" "1009080706"  // Numbers
        "0200" "0300"                   // BestHits
        "04030201"                      // Money
        "0200" "90010000" "ffffffff"    // Winnings
        "6400" "feff" "01" "03"         // BarSpeed, BonusWait, SoundOn, EndingState
        "0200" "0100" "41" "0300" "e697a5"  // Dates: "A", "日" in UTF-8
        "0200" "7879"                   // MoneyCheck
        "3412");                        // ChatIndex
    QCOMPARE(savefile::Encode(2, r).toHex(), expected.toHex());
    const savefile::SavedGame back = savefile::Decode(expected);
    QCOMPARE(back.drawCount, int16_t{2});
    QVERIFY(back.record == r);
}

void TestSaveFile::textsComeBackByteForByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");  // what the game reads, where the bytes are UTF-8
    QTest::newRow("ASCII") << QByteArray("2026/12/16 9:05:07") << QStringLiteral("2026/12/16 9:05:07");
    QTest::newRow("Japanese words") << QStringLiteral("2026年12月16日 午前").toUtf8() << QStringLiteral("2026年12月16日 午前");
    QTest::newRow("character beyond 16 bits") << QByteArray::fromHex("f09f8eb2") << QStringLiteral("\U0001F3B2");
    QTest::newRow("byte order mark is kept") << QByteArray::fromHex("efbbbf41") << QStringLiteral("\uFEFFA");
    QTest::newRow("lone continuation byte") << QByteArray::fromHex("3180") << QString();
    QTest::newRow("overlong slash") << QByteArray::fromHex("c0af") << QString();
    QTest::newRow("encoded surrogate") << QByteArray::fromHex("eda080") << QString();
    QTest::newRow("beyond U+10FFFF") << QByteArray::fromHex("f4908080") << QString();
    QTest::newRow("sequence cut short") << QByteArray::fromHex("e69741") << QString();
    QTest::newRow("bytes never in UTF-8") << QByteArray::fromHex("fffec1f5") << QString();
}

void TestSaveFile::textsComeBackByteForByte() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    SaveRecord r = playedGame(1);
    r.Dates[0] = QStringLiteral("#");
    r.MoneyCheck = QStringLiteral("%");
    QByteArray file = savefile::Encode(1, r);
    // The same bytes as the date and as the check text, each with its length.
    QByteArray length(2, '\0');
    length[0] = char(bytes.size());
    file.replace(file.indexOf(QByteArray::fromHex("010023")), 3, length + bytes);
    file.replace(file.indexOf(QByteArray::fromHex("010025")), 3, length + bytes);

    const savefile::SavedGame game = savefile::Decode(file);
    if (!text.isNull())
        QCOMPARE(game.record.Dates[0], text);
    QCOMPARE(game.record.MoneyCheck, game.record.Dates[0]);
    QCOMPARE(savefile::Encode(1, game.record).toHex(), file.toHex());
}

void TestSaveFile::shorterSaveReplacesLongerFile() {
    GameDoubles doubles;
    SaveRecord longer = playedGame(1000);
    longer.MoneyCheck = moneycheck::Encode(longer.Money, moneycheck::GameTable());
    WriteBytes(doubles.saveFile(), savefile::Encode(1000, longer));

    auto form = startGame();
    QCOMPARE(DrawCount, int16_t{1000});
    SaveData = playedGame(1);
    SaveData.Money = 777;
    DrawCount = 1;
    QVERIFY(form->close());
    const SaveRecord saved = SaveData;
    QCOMPARE(ReadBytes(doubles.saveFile()), savefile::Encode(1, saved));

    form.reset();
    form = startGame();
    verifyRestored(saved, 1);
}

void TestSaveFile::saveKeepsThePermissionsOfTheFileItReplaces() {
    using P = QFileDevice;
    GameDoubles doubles;
    auto form = startGame();
    QVERIFY(form->close());
    // A first save is readable by all and writable by its owner.
    QCOMPARE(QFile::permissions(doubles.saveFile()) & (P::ReadUser | P::WriteUser | P::ReadGroup | P::WriteGroup |
                                                      P::ReadOther | P::WriteOther),
             P::ReadUser | P::WriteUser | P::ReadGroup | P::ReadOther);

    const P::Permissions own = P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser;
    QVERIFY(QFile::setPermissions(doubles.saveFile(), own));
    form.reset();
    form = startGame();
    QVERIFY(form->close());
    QCOMPARE(QFile::permissions(doubles.saveFile()), own);
    QCOMPARE(QDir(doubles.folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Save.ini")});
}

void TestSaveFile::damagedFileIsReportedAndLeftAsItWas_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    SaveRecord r = playedGame(3);
    r.MoneyCheck = QStringLiteral("K7pK7pK7pK7pK7p");
    const QByteArray valid = savefile::Encode(3, r);
    const int pastEnd = platform::ErrPastEndOfFile;

    QTest::newRow("empty file") << QByteArray() << pastEnd;
    QTest::newRow("one byte") << valid.left(1) << pastEnd;
    QTest::newRow("DrawCount only") << valid.left(2) << pastEnd;
    QTest::newRow("inside Numbers") << valid.left(9) << pastEnd;
    QTest::newRow("inside Money") << valid.left(26) << pastEnd;
    QTest::newRow("inside a date text") << valid.left(55) << pastEnd;
    QTest::newRow("last byte missing") << valid.chopped(1) << pastEnd;

    QByteArray negative = valid;
    negative[0] = char(0xFF);
    negative[1] = char(0xFF);
    QTest::newRow("DrawCount -1") << negative << int(platform::ErrSubscript);
    negative[0] = char(0x00);
    negative[1] = char(0x80);
    QTest::newRow("DrawCount -32768") << negative << int(platform::ErrSubscript);

    QByteArray mismatch = valid;
    mismatch[2] = 4;  // the Numbers header says 4 rounds, DrawCount 3
    QTest::newRow("array header disagrees") << mismatch << int(platform::ErrSubscript);

    // A small file that claims the largest game: refused before any array is sized.
    QTest::newRow("32767 rounds claimed in 40 bytes")
        << (QByteArray::fromHex("ff7f") + QByteArray(38, '\0')) << pastEnd;

    QByteArray longText = valid;
    const qsizetype checkLength = longText.size() - 2 - 2 - r.MoneyCheck.size();
    longText[checkLength] = char(0xFF);
    longText[checkLength + 1] = char(0xFF);
    QTest::newRow("text length beyond the end") << longText << pastEnd;

    QTest::newRow("garbage") << QByteArray("This is not a saved game at all.\x01\x02\xfe\xff") << pastEnd;
}

void TestSaveFile::damagedFileIsReportedAndLeftAsItWas() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    GameDoubles doubles;
    WriteBytes(doubles.saveFile(), bytes);

    auto form = startGame();
    QVERIFY(platform::ProgramEnded());
    QVERIFY(!form->isVisible());
    const auto boxes = doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Fenyra Error! エラーナンバー：") + QString::number(error));
    const auto inputs = doubles.dialogs.inputs();
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(inputs[0].defaultText, platform::ErrorDescription(error) + QStringLiteral(":Form1_Load"));
    QCOMPARE(ReadBytes(doubles.saveFile()), bytes);
}

void TestSaveFile::everyTruncationOfAValidFileIsAnError() {
    SaveRecord r = playedGame(4, QStringLiteral("午後"));
    r.MoneyCheck = QStringLiteral("check");
    const QByteArray valid = savefile::Encode(4, r);
    QVERIFY(savefile::Decode(valid).record == r);
    for (qsizetype cut = 0; cut < valid.size(); ++cut) {
        bool raised = false;
        try {
            savefile::Decode(QByteArrayView(valid).first(cut));
        } catch (const platform::GameError& e) {
            raised = e.number == platform::ErrPastEndOfFile;
        }
        QVERIFY2(raised, qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }
}

void TestSaveFile::failedWriteKeepsTheEarlierSave() {
    GameDoubles doubles;
    std::unique_ptr<Form1> form;
    const QByteArray earlierBytes = playFiveRoundsThenStartAgain(doubles, form);
    const SaveRecord earlier = savefile::Decode(earlierBytes).record;
    ReadOnlyFolder readOnly(doubles.folder.path());
    if (!readOnly.active())
        QSKIP("no way to make a folder unwritable on this machine");
    // The error box, then the question whether to try again: No leaves.
    doubles.dialogs.messageAnswers = {platform::vbOK, platform::vbNo};
    const bool closed = form->close();
    readOnly.release();

    QVERIFY(closed);
    QVERIFY(platform::ProgramEnded());
    const auto inputs = doubles.dialogs.inputs();
    QCOMPARE(inputs.size(), 1);
    QVERIFY2(inputs[0].defaultText.endsWith(QStringLiteral(":Form1_Unload")), qPrintable(inputs[0].defaultText));
    QCOMPARE(ReadBytes(doubles.saveFile()), earlierBytes);
    QCOMPARE(QDir(doubles.folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Save.ini")});

    form.reset();
    doubles.dialogs.clear();
    form = startGame();
    verifyRestored(earlier, 5);
}

void TestSaveFile::writerRefusesARecordItCouldNotReadBack_data() {
    QTest::addColumn<int>("drawCount");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("textBytes");
    QTest::addColumn<int>("error");
    QTest::newRow("history shorter than DrawCount") << 3 << 2 << 10 << int(platform::ErrSubscript);
    QTest::newRow("history longer than DrawCount") << 1 << 2 << 10 << int(platform::ErrSubscript);
    QTest::newRow("negative DrawCount") << -1 << 0 << 10 << int(platform::ErrSubscript);
    QTest::newRow("date text too long for its length") << 1 << 1 << 65536 << int(platform::ErrOverflow);
}

void TestSaveFile::writerRefusesARecordItCouldNotReadBack() {
    QFETCH(int, drawCount);
    QFETCH(int, rounds);
    QFETCH(int, textBytes);
    QFETCH(int, error);
    SaveRecord r = playedGame(rounds);
    if (rounds > 0)
        r.Dates[0] = QString(textBytes, QLatin1Char('x'));
    int raised = 0;
    try {
        savefile::Encode(static_cast<int16_t>(drawCount), r);
    } catch (const platform::GameError& e) {
        raised = e.number;
    }
    QCOMPARE(raised, error);
    // The longest text the length can say still goes through.
    r = playedGame(1);
    r.Dates[0] = QString(65535, QLatin1Char('x'));
    QCOMPARE(savefile::Decode(savefile::Encode(1, r)).record.Dates, r.Dates);
}

void TestSaveFile::longestTextOfEachKindOfCharacter_data() {
    // A character (as the game keeps it) and its bytes in the file.
    QTest::addColumn<QString>("character");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("x") << QByteArray("x");
    QTest::newRow("two bytes") << QStringLiteral("\u00E9") << QByteArray::fromHex("c3a9");
    QTest::newRow("three bytes") << QStringLiteral("日") << QByteArray::fromHex("e697a5");
    QTest::newRow("four bytes, two units") << QStringLiteral("\U0001F3B2") << QByteArray::fromHex("f09f8eb2");
    QTest::newRow("kept byte of a damaged file") << QString(QChar(char16_t(0xDCFF))) << QByteArray::fromHex("ff");
    // No text read from a file holds one; it is written as U+FFFD.
    QTest::newRow("lone high surrogate") << QString(QChar(char16_t(0xD800))) << QByteArray::fromHex("efbfbd");
}

void TestSaveFile::longestTextOfEachKindOfCharacter() {
    QFETCH(QString, character);
    QFETCH(QByteArray, bytes);
    const qsizetype most = 65535 / bytes.size();
    SaveRecord r = playedGame(1);
    // As many as the length can say, then one more, behind an ASCII date.
    r.Dates[0] = QStringLiteral("2026/12/16 ") + character.repeated(most - 11 / bytes.size() - 1);
    r.MoneyCheck = character.repeated(most);
    const QByteArray file = savefile::Encode(1, r);
    const QByteArray check = bytes.repeated(most);
    QVERIFY(file.contains(QByteArray(1, char(check.size() & 0xFF)) + char(check.size() >> 8) + check));
    const savefile::SavedGame game = savefile::Decode(file);
    QCOMPARE(savefile::Encode(1, game.record), file);
    if (bytes != QByteArray::fromHex("efbfbd")) {
        QCOMPARE(game.record.MoneyCheck, r.MoneyCheck);
        QCOMPARE(game.record.Dates, r.Dates);
    }
    r.MoneyCheck += character;
    int raised = 0;
    try {
        savefile::Encode(1, r);
    } catch (const platform::GameError& e) {
        raised = e.number;
    }
    QCOMPARE(raised, int(platform::ErrOverflow));
}

void TestSaveFile::closeIsRefusedDuringADrawAndWithABoughtCard_data() {
    QTest::addColumn<int>("drawState");
    QTest::addColumn<int>("boughtCard");  // -1 none
    QTest::addColumn<QString>("text");
    const QString drawing = QStringLiteral("抽選中は終了できません");
    const QString bought = QStringLiteral("カードを購入しているので終了できません。");
    QTest::newRow("panel opening") << 1 << -1 << drawing;
    QTest::newRow("numbers revealed, cards bought: the draw comes first") << 2 << 2 << drawing;
    QTest::newRow("card 0 bought") << 0 << 0 << bought;
    QTest::newRow("card 4 bought") << 0 << 4 << bought;
}

void TestSaveFile::closeIsRefusedDuringADrawAndWithABoughtCard() {
    QFETCH(int, drawState);
    QFETCH(int, boughtCard);
    QFETCH(QString, text);
    GameDoubles doubles;
    auto form = startGame();
    form->DrawState = static_cast<Form1::DrawPhase>(drawState);
    if (boughtCard >= 0)
        for (int j = 0; j < 5; ++j)
            Cards[j][boughtCard] = static_cast<int16_t>(j == 1 ? -(j + 3) : j + 3);

    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QVERIFY(!platform::ProgramEnded());
    QVERIFY(!QFile::exists(doubles.saveFile()));
    const auto boxes = doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, text);
    QCOMPARE(boxes[0].style, int(platform::vbExclamation));
    QCOMPARE(boxes[0].title, QStringLiteral("終了できません"));
    QVERIFY(doubles.dialogs.inputs().isEmpty());

    // Once the draw is over and the board reset, the same close saves and ends.
    form->Cla_Game();
    QVERIFY(form->close());
    QVERIFY(platform::ProgramEnded());
    QCOMPARE(doubles.dialogs.messages().size(), 1);
    QVERIFY(QFile::exists(doubles.saveFile()));
}

void TestSaveFile::failedSaveCanBeTriedAgain_data() {
    QTest::addColumn<int>("failures");  // writes that fail before the folder is writable again; 0: never
    QTest::newRow("fails once, tried again: the session is saved") << 1;
    QTest::newRow("fails twice, tried again twice") << 2;
    QTest::newRow("always fails: the player leaves, the earlier save as it was") << 0;
}

void TestSaveFile::failedSaveCanBeTriedAgain() {
    QFETCH(int, failures);
    GameDoubles doubles;
    std::unique_ptr<Form1> form;
    const QByteArray earlierBytes = playFiveRoundsThenStartAgain(doubles, form);
    ReadOnlyFolder readOnly(doubles.folder.path());
    if (!readOnly.active())
        QSKIP("no way to make a folder unwritable on this machine");
    int asked = 0;
    doubles.dialogs.whileOpen = [&](const BoxCall& box) {
        if (box.title != kRetryTitle)
            return;
        ++asked;
        // The player frees the folder before answering; or gives up at the third time.
        if (asked == failures)
            readOnly.release();
        if (failures == 0 && asked == 3)
            doubles.dialogs.messageAnswers.push_front(platform::vbNo);
    };
    QVERIFY(form->close());
    readOnly.release();
    QVERIFY(platform::ProgramEnded());

    // Each failed write: the error report, then the question, whose Enter tries again.
    const auto boxes = doubles.dialogs.messages();
    const int failed = failures == 0 ? 3 : failures;
    QCOMPARE(boxes.size(), 2 * failed);
    QCOMPARE(doubles.dialogs.inputs().size(), failed);
    for (int k = 0; k < failed; ++k) {
        QCOMPARE(boxes[2 * k].title, QStringLiteral("Fenyra Error! エラーナンバー：75"));
        QVERIFY(doubles.dialogs.inputs()[k].defaultText.endsWith(QStringLiteral(":Form1_Unload")));
        QCOMPARE(boxes[2 * k + 1].title, kRetryTitle);
        QCOMPARE(boxes[2 * k + 1].text, kRetryText);
        QCOMPARE(boxes[2 * k + 1].style, int(platform::vbExclamationYesNo));
    }
    if (failures == 0) {
        QCOMPARE(ReadBytes(doubles.saveFile()), earlierBytes);
    } else {
        QCOMPARE(savefile::Decode(ReadBytes(doubles.saveFile())).record.Money, 50);
        QCOMPARE(ReadBytes(doubles.saveFile()), savefile::Encode(DrawCount, SaveData));
    }
    QCOMPARE(filesIn(doubles.folder.path()), QStringList{QStringLiteral("Save.ini")});
}

// The question whether to try again goes without an answer (the program ending
// under it): the game neither asks again nor leaves without saving. The close
// does not happen and the session stays open, to be saved by whatever ends the
// program, or by the next close.
void TestSaveFile::retryQuestionClosedWithoutAnAnswerKeepsTheSession() {
    GameDoubles doubles;
    std::unique_ptr<Form1> form;
    playFiveRoundsThenStartAgain(doubles, form);
    ReadOnlyFolder readOnly(doubles.folder.path());
    if (!readOnly.active())
        QSKIP("no way to make a folder unwritable on this machine");
    doubles.dialogs.messageAnswers = {platform::vbOK, platform::vbNoAnswer};

    QVERIFY(!form->close());

    readOnly.release();
    const auto boxes = doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, kRetryTitle);
    QVERIFY(!platform::ProgramEnded());
    QVERIFY(form->isVisible());
    QVERIFY(form->Session.Open);
    QVERIFY(form->close());
    QCOMPARE(savefile::Decode(ReadBytes(doubles.saveFile())).record.Money, 50);
}

void TestSaveFile::readOnlySaveIsNotReplaced() {
    using P = QFileDevice;
    GameDoubles doubles;
    auto form = startGame();
    QVERIFY(form->close());
    const QByteArray earlierBytes = ReadBytes(doubles.saveFile());
    const P::Permissions readOnly = P::ReadOwner | P::ReadUser | P::ReadGroup | P::ReadOther;
    QVERIFY(QFile::setPermissions(doubles.saveFile(), readOnly));

    form.reset();
    form = startGame();
    SaveData.Money = 50;
    doubles.dialogs.clear();
    doubles.dialogs.messageAnswers = {platform::vbOK, platform::vbNo};
    QVERIFY(form->close());
    QVERIFY(platform::ProgramEnded());
    const auto boxes = doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].title, QStringLiteral("Fenyra Error! エラーナンバー：75"));
    QCOMPARE(boxes[1].title, kRetryTitle);
    QCOMPARE(ReadBytes(doubles.saveFile()), earlierBytes);
    const P::Permissions modeBits = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup |
                                    P::ExeGroup | P::ReadOther | P::WriteOther | P::ExeOther;
    QCOMPARE(QFile::permissions(doubles.saveFile()) & modeBits, readOnly & modeBits);
    QCOMPARE(filesIn(doubles.folder.path()), QStringList{QStringLiteral("Save.ini")});
}

void TestSaveFile::saveGoesThroughALink_data() {
    // {program} is the program's folder, {other} another one. Each link is
    // "where=>what it says"; `save` is the file the links really lead to.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("save");
    QTest::newRow("to another folder") << QStringList{} << QStringList{"{program}/Save.ini=>{other}/fenyra.sav"}
                                       << QStringLiteral("{other}/fenyra.sav");
    QTest::newRow("relative, to a folder inside") << QStringList{"{program}/saves"}
                                                  << QStringList{"{program}/Save.ini=>saves/fenyra.sav"}
                                                  << QStringLiteral("{program}/saves/fenyra.sav");
    QTest::newRow("a link to a link") << QStringList{}
                                      << QStringList{"{program}/Save.ini=>{other}/second-link",
                                                     "{other}/second-link=>{other}/fenyra.sav"}
                                      << QStringLiteral("{other}/fenyra.sav");
    // The ".." of a link inside a linked folder climbs from where that folder
    // really is, not from where the link to it stands.
    QTest::newRow("a link behind a linked folder, climbing out of it")
        << QStringList{"{other}/sync", "{other}/fenyra", "{program}/fenyra"}
        << QStringList{"{program}/Save.ini=>cloud/Save.ini", "{program}/cloud=>{other}/sync",
                       "{other}/sync/Save.ini=>../fenyra/Save.ini"}
        << QStringLiteral("{other}/fenyra/Save.ini");
}

void TestSaveFile::saveGoesThroughALink() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QString, save);
    GameDoubles doubles;
    QTemporaryDir other;
    const QString program = doubles.folder.path();
    const auto place = [&](QString path) {
        return path.replace(QStringLiteral("{program}"), program).replace(QStringLiteral("{other}"), other.path());
    };
    for (const QString& folder : folders)
        QVERIFY(QDir().mkpath(place(folder)));
    QHash<QString, QString> linkTexts;
    for (const QString& link : links) {
        const QStringList parts = link.split(QStringLiteral("=>"));
        linkTexts.insert(place(parts[0]), place(parts[1]));
        QVERIFY(QFile::link(place(parts[1]), place(parts[0])));
    }
    save = place(save);
    // A file where a tidied, not a real, reading of the links would lead.
    const QString elsewhere = program + QStringLiteral("/fenyra/Save.ini");
    if (folders.contains(QStringLiteral("{program}/fenyra")))
        WriteBytes(elsewhere, "not the game's");
    const SaveRecord earlier = checkedGame(3);
    WriteBytes(save, savefile::Encode(3, earlier));
    // A write through the links that was cut off left its file beside the save.
    const QString leftover = save + QStringLiteral(".fenyra-tmp-AbC123");
    WriteBytes(leftover, "cut off");

    auto form = startGame();
    verifyRestored(earlier, 3);
    QVERIFY(!QFile::exists(leftover));
    // The game holds the save itself, wherever its links start.
    const QString saveFolder = QFileInfo(save).absolutePath();
    QVERIFY(QFile::exists(saveFolder + QStringLiteral("/.") + QFileInfo(save).fileName() + QStringLiteral(".lock")));
    SaveData.Money = 4321;
    QVERIFY(form->close());
    QVERIFY(platform::ProgramEnded());
    QVERIFY(doubles.dialogs.calls.isEmpty());
    form.reset();

    // Every link stays as it was, and the file they lead to holds the new save.
    for (auto link = linkTexts.cbegin(); link != linkTexts.cend(); ++link) {
        QVERIFY2(QFileInfo(link.key()).isSymLink(), qPrintable(link.key()));
        QCOMPARE(QFile::symLinkTarget(link.key()), QFileInfo(QFileInfo(link.key()).absolutePath(), link.value()).absoluteFilePath());
    }
    QCOMPARE(ReadBytes(save), savefile::Encode(3, SaveData));
    QCOMPARE(savefile::Decode(ReadBytes(save)).record.Money, 4321);
    if (folders.contains(QStringLiteral("{program}/fenyra")))
        QCOMPARE(ReadBytes(elsewhere), QByteArray("not the game's"));
    QCOMPARE(filesIn(program), QStringList{QStringLiteral("Save.ini")});
    QStringList beside = filesIn(saveFolder);
    beside.removeAll(QStringLiteral("second-link"));
    QCOMPARE(beside, QStringList{QFileInfo(save).fileName()});
    QVERIFY(QDir(saveFolder).entryList({QStringLiteral(".*.lock")}, QDir::Hidden | QDir::Files).isEmpty());
}

void TestSaveFile::linkToASaveNotMadeYet_data() {
    QTest::addColumn<bool>("folderThere");  // the folder the link leads into exists
    QTest::newRow("in a folder that exists: a new game, saved through the link") << true;
    QTest::newRow("in a folder that is gone: said at start, nothing made") << false;
}

// A save kept in a synced folder before its first close: Save.ini already leads
// to a file that is not there yet.
void TestSaveFile::linkToASaveNotMadeYet() {
    QFETCH(bool, folderThere);
    GameDoubles doubles;
    QTemporaryDir other;
    const QString target = other.filePath(QStringLiteral("sync/fenyra.sav"));
    if (folderThere)
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("sync")));
    QVERIFY(QFile::link(target, doubles.saveFile()));

    auto form = startGame();

    if (!folderThere) {
        verifyToldTheFolderCannotHoldTheSave(doubles, *form);
        QVERIFY(!QFile::exists(other.filePath(QStringLiteral("sync"))));
        return;
    }
    QVERIFY(!platform::ProgramEnded());
    QVERIFY(doubles.dialogs.calls.isEmpty());
    QCOMPARE(SaveData.Money, 10000);
    QCOMPARE(DrawCount, int16_t{0});
    SaveData.Money = 8800;
    QVERIFY(form->close());
    QVERIFY(QFileInfo(doubles.saveFile()).isSymLink());
    QCOMPARE(savefile::Decode(ReadBytes(target)).record.Money, 8800);
}

void TestSaveFile::wipeRemovesTheSaveAndKeepsTheLink_data() {
    QTest::addColumn<bool>("fromSettings");  // the settings' wipe; otherwise いいえ to the tamper question
    QTest::newRow("すべて初期化する in the settings") << true;
    QTest::newRow("いいえ to the tampered save's question") << false;
}

// The wipe removes the synced save itself: the link stays, and the next start,
// through the link, is a new game whose close writes the synced file again.
void TestSaveFile::wipeRemovesTheSaveAndKeepsTheLink() {
    QFETCH(bool, fromSettings);
    GameDoubles doubles;
    QTemporaryDir other;
    const QString target = other.filePath(QStringLiteral("fenyra.sav"));
    SaveRecord saved = checkedGame(2);
    if (!fromSettings)
        saved.Money = 10;  // changed by hand: the start asks about it
    WriteBytes(target, savefile::Encode(2, saved));
    QVERIFY(QFile::link(target, doubles.saveFile()));

    std::unique_ptr<Form1> form;
    if (fromSettings) {
        form = startGame();
        QVERIFY(!platform::ProgramEnded());
        form->Command7_Click();
        Form2::Instance()->Command3_Click();
    } else {
        doubles.dialogs.messageAnswers = {platform::vbNo};
        form = startGame();
    }
    QVERIFY(platform::ProgramEnded());
    QVERIFY(!QFile::exists(target));
    QVERIFY(QFileInfo(doubles.saveFile()).isSymLink());
    QCOMPARE(QFile::symLinkTarget(doubles.saveFile()), target);
    form.reset();

    doubles.dialogs.clear();
    form = startGame();
    QVERIFY(!platform::ProgramEnded());
    QCOMPARE(SaveData.Money, 10000);
    QVERIFY(form->close());
    QVERIFY(QFileInfo(doubles.saveFile()).isSymLink());
    QCOMPARE(savefile::Decode(ReadBytes(target)).record.Money, 10000);
}

void TestSaveFile::secondGameInTheFolderIsRefusedAndTouchesNothing() {
    GameDoubles doubles;
    const SaveRecord saved = checkedGame(2);
    const QByteArray bytes = savefile::Encode(2, saved);
    WriteBytes(doubles.saveFile(), bytes);
    auto first = startGame();
    verifyRestored(saved, 2);
    // The first game writes its save meanwhile.
    const QString writing = doubles.saveFile() + QStringLiteral(".fenyra-tmp-QwErTy");
    WriteBytes(writing, "half written");

    auto second = std::make_unique<Form1>();
    second->Form_Load();
    QVERIFY(platform::ProgramEnded());
    const auto boxes = doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, kCannotStart);
    QCOMPARE(boxes[0].text, kRunning);
    QCOMPARE(boxes[0].style, int(platform::vbExclamation));
    QVERIFY(doubles.dialogs.inputs().isEmpty());
    QCOMPARE(ReadBytes(writing), QByteArray("half written"));
    QCOMPARE(ReadBytes(doubles.saveFile()), bytes);
    // Nothing was read over the first game's state either.
    QVERIFY(SaveData == saved);
    QCOMPARE(DrawCount, int16_t{2});
    second.reset();

    // The first game plays on, and its close saves as always.
    QFile::remove(writing);
    platform::ResetProgramEnded();
    SaveData.Money = 777;
    QVERIFY(first->close());
    QCOMPARE(savefile::Decode(ReadBytes(doubles.saveFile())).record.Money, 777);

    // Once it has gone, the folder is free for the next start.
    first.reset();
    doubles.dialogs.clear();
    first = startGame();
    QVERIFY(!platform::ProgramEnded());
    QCOMPARE(SaveData.Money, 777);
    QVERIFY(doubles.dialogs.calls.isEmpty());
}

// Two game folders whose Save.ini lead to one synced save: one game plays it at
// a time, and the second start touches nothing of the first's.
void TestSaveFile::twoFoldersLinkedToOneSaveShareOneLock() {
    GameDoubles doubles;
    QTemporaryDir second;
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("Save.ini"));
    const SaveRecord saved = checkedGame(2);
    const QByteArray bytes = savefile::Encode(2, saved);
    WriteBytes(target, bytes);
    QVERIFY(QFile::link(target, doubles.saveFile()));
    QVERIFY(QFile::link(target, second.filePath(QStringLiteral("Save.ini"))));
    auto first = startGame();
    QVERIFY(!platform::ProgramEnded());
    const QString writing = target + QStringLiteral(".fenyra-tmp-QwErTy");
    WriteBytes(writing, "half written");

    doubles.system.folder = second.path();
    auto other = std::make_unique<Form1>();
    other->Form_Load();

    QVERIFY(platform::ProgramEnded());
    const auto boxes = doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    // The game that plays the save does so from another folder: the save's own is named.
    QCOMPARE(boxes[0].text, runningIn(QFileInfo(target).canonicalPath()));
    QCOMPARE(ReadBytes(writing), QByteArray("half written"));
    QCOMPARE(ReadBytes(target), bytes);
    QVERIFY(SaveData == saved);
    other.reset();
    QVERIFY(QFile::exists(synced.filePath(QStringLiteral(".Save.ini.lock"))));
}

void TestSaveFile::lockOfAGameNoLongerRunningIsTakenOver() {
    GameDoubles doubles;
    // The lock a game leaves when it is killed: its content names a process
    // that no longer runs.
    QTemporaryDir elsewhere;
    QLockFile model(elsewhere.filePath(QStringLiteral("model.lock")));
    QVERIFY(model.tryLock(0));
    QFile modelFile(elsewhere.filePath(QStringLiteral("model.lock")));
    QVERIFY(modelFile.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = modelFile.readAll().split('\n');
    modelFile.close();
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    QVERIFY(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    lines[0] = QByteArray::number(deadPid);
    const QString lockPath = doubles.folder.filePath(QStringLiteral(".Save.ini.lock"));
    WriteBytes(lockPath, lines.join('\n'));
    const QString leftover = doubles.saveFile() + QStringLiteral(".fenyra-tmp-AbC123");
    WriteBytes(leftover, "cut off");

    auto form = startGame();
    QVERIFY(!platform::ProgramEnded());
    QVERIFY(form->isVisible());
    QVERIFY(doubles.dialogs.calls.isEmpty());
    QVERIFY(!QFile::exists(leftover));
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QCOMPARE(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
}

void TestSaveFile::lockThatCannotBeReadIsTakenOverOnceOld_data() {
    QTest::addColumn<QString>("kind");    // what stands where the lock goes
    QTest::addColumn<int>("age");         // seconds since it was last changed
    QTest::addColumn<QString>("outcome"); // "taken", "running" or "stuck"
    QTest::newRow("an empty file, left by a power cut") << "empty" << 60 << "taken";
    QTest::newRow("garbage") << "garbage" << 3600 << "taken";
    QTest::newRow("an empty folder") << "folder" << 60 << "taken";
    QTest::newRow("an empty file just made: a game starting now") << "empty" << 0 << "running";
    QTest::newRow("an empty file a game holds and has not yet written") << "held" << 60 << "running";
    QTest::newRow("a folder with something in it") << "full folder" << 60 << "stuck";
    QTest::newRow("a file that cannot be removed") << "immutable" << 60 << "stuck";
}

// A lock no game could have left readable never bars the player for good: once
// it is a few seconds old it is taken over, and one that cannot be removed is
// named, so the player can remove it.
void TestSaveFile::lockThatCannotBeReadIsTakenOverOnceOld() {
    QFETCH(QString, kind);
    QFETCH(int, age);
    QFETCH(QString, outcome);
    GameDoubles doubles;
    const QString lockPath = doubles.folder.filePath(QStringLiteral(".Save.ini.lock"));
    // A game that made its lock and stalls before it writes who it is.
    int holder = -1;
    if (kind == QStringLiteral("empty") || kind == QStringLiteral("held") || kind == QStringLiteral("immutable")) {
        WriteBytes(lockPath, QByteArray());
        if (kind == QStringLiteral("held")) {
            holder = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(holder >= 0);
            QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
    } else if (kind == QStringLiteral("garbage")) {
        WriteBytes(lockPath, QByteArray("\x01\xff\xfe not a lock \n\n\n"));
    } else {
        QVERIFY(QDir().mkdir(lockPath));
        if (kind == QStringLiteral("full folder"))
            WriteBytes(lockPath + QStringLiteral("/kept"), "the player's");
    }
    MakeOld(lockPath, age);
    std::optional<ImmutableFile> kept;
    if (kind == QStringLiteral("immutable")) {
        kept.emplace(lockPath);
        if (!kept->active())
            QSKIP("no way to make an undeletable file on this machine");
    }

    auto form = startGame();
    if (holder >= 0)
        ::close(holder);
    kept.reset();

    const auto boxes = doubles.dialogs.messages();
    if (outcome == QStringLiteral("taken")) {
        QVERIFY(!platform::ProgramEnded());
        QVERIFY(boxes.isEmpty());
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
        form.reset();
        QVERIFY(!QFile::exists(lockPath));
        return;
    }
    QVERIFY(platform::ProgramEnded());
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, kCannotStart);
    if (outcome == QStringLiteral("running")) {
        QCOMPARE(boxes[0].text, kRunning);
        QVERIFY(QFile::exists(lockPath));
    } else {
        // A folder is called one.
        const bool folder = kind == QStringLiteral("full folder");
        QCOMPARE(boxes[0].text, QStringLiteral("Fenyraのロックファイルを削除できません。\r") + lockPath +
                                    (folder ? QStringLiteral("\rこのフォルダを削除してから、もう一度起動してください")
                                            : QStringLiteral("\rこのファイルを削除してから、もう一度起動してください")));
        if (folder)
            QCOMPARE(ReadBytes(lockPath + QStringLiteral("/kept")), QByteArray("the player's"));
    }
}

// A shared install the player cannot write: nothing could be saved at the close,
// so the game says so before a round is played, and ends changing nothing.
void TestSaveFile::folderThatCannotHoldTheSaveIsToldAtStart() {
    GameDoubles doubles;
    const SaveRecord saved = checkedGame(2);
    const QByteArray bytes = savefile::Encode(2, saved);
    WriteBytes(doubles.saveFile(), bytes);
    ReadOnlyFolder readOnly(doubles.folder.path());
    if (!readOnly.active())
        QSKIP("no way to make a folder unwritable on this machine");

    auto form = startGame();
    readOnly.release();

    verifyToldTheFolderCannotHoldTheSave(doubles, *form);
    QCOMPARE(DrawCount, int16_t{0});
    QVERIFY(SaveData == SaveRecord{});
    QCOMPARE(ReadBytes(doubles.saveFile()), bytes);
}

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
