// Damaged or extreme saves that the reader takes or refuses: whatever a file
// holds, the player can go on or leave, loses no money and no session, and
// the save stays readable. Also the leftovers of a write that was cut off.
#include "common/CommonModule.h"
#include "lottery/Form1.h"
#include "rules/SaveFile.h"
#include "race/Form4.h"
#include "support/Files.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <limits>

using namespace testing_support;

namespace {

enum Play {
    JustClose,        // start and close again
    WinTheRace,       // buy card 0, draw four of its numbers, leave the race with DropOut
    PressF7,          // F7 on a card, then close
    PressF7AndDraw,   // F7, then 抽選
};

// A save with a valid check text whose first date is dateBytes of 0xFF when
// dateBytes is not 0.
QByteArray crafted(int rounds, int32_t money, int16_t bonusWait, int dateBytes = 0) {
    SaveRecord r;
    r.Money = money;
    r.BarSpeed = 100;
    r.BonusWait = bonusWait;
    r.SoundOn = 1;
    for (int k = 0; k < rounds; ++k) {
        r.Numbers.push_back(DrawNumbers{{1, 2, 3, 4, 5}});
        r.BestHits.push_back(1);
        r.Winnings.push_back(0);
        r.Dates.push_back(QStringLiteral("2026/12/16 9:05:07"));
    }
    if (dateBytes > 0)
        r.Dates[0] = QString(dateBytes, QLatin1Char('X'));
    r.MoneyCheck = moneycheck::Encode(money, moneycheck::GameTable());
    QByteArray bytes = savefile::Encode(static_cast<int16_t>(rounds), r);
    if (dateBytes > 0) {
        const qsizetype at = bytes.indexOf(QByteArray(dateBytes, 'X'));
        bytes.replace(at, dateBytes, QByteArray(dateBytes, char(0xFF)));
    }
    return bytes;
}

// Card 0 bought through the panel with the numbers 1 to 5.
void buyCardZero(Form1& f) {
    QTest::mouseClick(f.Picture2[0], Qt::LeftButton, {}, QPoint(4, f.Picture2[0]->height() - 4));
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(f.Check1[i], Qt::LeftButton, {}, QPoint(7, f.Check1[i]->height() / 2));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
}

void pressF7(Form1& f) {
    f.Picture2[0]->setFocus();
    QTest::keyClick(f.Picture2[0], Qt::Key_F7);
}

}  // namespace

class TestDamagedSaves : public QObject {
    Q_OBJECT
private slots:
    void craftedFiles_data();
    void craftedFiles();
    void leftoversOfACutOffWriteAreRemoved();
};

void TestDamagedSaves::craftedFiles_data() {
    QTest::addColumn<QByteArray>("file");       // empty: a folder named Save.ini
    QTest::addColumn<int>("play");
    QTest::addColumn<QString>("errorTitle");    // the one error box, or none
    QTest::addColumn<QString>("errorLabel");    // where it was reported, when it is not an overflow
    QTest::addColumn<int>("moneyAfter");        // in the saved file at the close

    const QString overflow = QStringLiteral("エラー発生");
    const QString errorNumber = QStringLiteral("Fenyra Error! エラーナンバー：");
    const int32_t least = std::numeric_limits<int32_t>::min();

    // A stake of 2,500 for the four-hit card, less the card's 200.
    QTest::newRow("negative betting time: no race, DropOut pays")
        << crafted(2, 10000, -1) << int(WinTheRace) << errorNumber + QStringLiteral("11")
        << QStringLiteral("Form4.BGameCla") << 12300;
    QTest::newRow("21845 bytes of a date that is not UTF-8")
        << crafted(3, 10000, 20, 21845) << int(JustClose) << QString() << QString() << 10000;
    QTest::newRow("21846 bytes of a date that is not UTF-8")
        << crafted(3, 10000, 20, 21846) << int(JustClose) << QString() << QString() << 10000;
    QTest::newRow("largest date that is not UTF-8")
        << crafted(1, 10000, 20, 65535) << int(JustClose) << QString() << QString() << 10000;
    QTest::newRow("Save.ini is a folder")
        << QByteArray() << int(JustClose) << errorNumber + QStringLiteral("75") << QStringLiteral("Form1_Load") << 0;
    QTest::newRow("purchase below the least amount: F7 buys nothing, one box")
        << crafted(0, least, 20) << int(PressF7) << overflow << QString() << int(least);
    QTest::newRow("round past 32767: the cards' money comes back")
        << crafted(32767, 5000, 20) << int(PressF7AndDraw) << overflow << QString() << 5000;
}

void TestDamagedSaves::craftedFiles() {
    QFETCH(QByteArray, file);
    QFETCH(int, play);
    QFETCH(QString, errorTitle);
    QFETCH(QString, errorLabel);
    QFETCH(int, moneyAfter);

    MainWindowFixture game;
    const QString path = game.doubles.saveFile();
    const bool folder = file.isEmpty();
    if (folder) {
        QVERIFY(QDir().mkdir(path));
        WriteBytes(path + QStringLiteral("/inside"), "kept");
    } else {
        WriteBytes(path, file);
    }
    // Four of card 0's numbers come up in a draw.
    for (int k : {0, 1, 2, 3, 5})
        game.doubles.random.pushIndex(k, 16);
    game.start();
    Form1& f = game.form();
    const SaveRecord read = SaveData;
    const int16_t rounds = DrawCount;

    if (folder) {
        // Reported at start-up; the program ends and leaves the folder alone.
        QVERIFY(platform::ProgramEnded());
        QVERIFY(!f.isVisible());
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(ReadBytes(path + QStringLiteral("/inside")), QByteArray("kept"));
    } else {
        QVERIFY(!platform::ProgramEnded());
        QVERIFY(f.isVisible());
    }

    // Exactly the one error box the file calls for, where it belongs: the
    // close of a game that could start reports nothing.
    const auto checkErrors = [&] {
        const auto boxes = game.doubles.dialogs.messages();
        QList<BoxCall> errors;
        for (const BoxCall& box : boxes)
            if (box.title == QStringLiteral("エラー発生") || box.title.startsWith(QStringLiteral("Fenyra Error!")))
                errors.append(box);
        if (errorTitle.isEmpty()) {
            QVERIFY(errors.isEmpty());
        } else {
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors[0].title, errorTitle);
        }
        if (!errorLabel.isEmpty()) {
            const auto inputs = game.doubles.dialogs.inputs();
            QCOMPARE(inputs.size(), 1);
            QVERIFY2(inputs[0].defaultText.endsWith(QLatin1Char(':') + errorLabel), qPrintable(inputs[0].defaultText));
        }
    };

    if (folder) {
        checkErrors();
        return;
    }

    if (play == WinTheRace) {
        buyCardZero(f);
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        for (int tick = 0; tick < 1000 && f.DrawState != Form1::DrawPhase::None; ++tick)
            f.Timer1_Timer();
        Form4* race = Form4::Instance();
        QVERIFY(race);
        QCOMPARE(PrizeMoney, 2500);
        QVERIFY(!race->Timer1->isActive());
        QCOMPARE(race->Racing, Form4::RaceState::Betting);
        QVERIFY(race->Command1->isEnabled());
        QTest::mouseClick(race->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Form4::Instance());
        QVERIFY(f.isVisible());
    } else if (play == PressF7 || play == PressF7AndDraw) {
        const int32_t money = SaveData.Money;
        pressF7(f);
        if (play == PressF7AndDraw) {
            QCOMPARE(SaveData.Money, money - 1000);
            QTest::mouseClick(f.Command6, Qt::LeftButton);
        }
        // Nothing is left bought, no numbers shown, the money as before.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(Cards[0][i], int16_t(0));
            QCOMPARE(f.Label4[i]->text(), QStringLiteral("未購入"));
            QCOMPARE(f.Text1[5 * i]->text(), QStringLiteral("？"));
        }
        QCOMPARE(SaveData.Money, money);
        QCOMPARE(f.Label6->text(), QStringLiteral("現在の所持金は") + FormatYen(money) + QStringLiteral("円です"));
        QCOMPARE(f.DrawState, Form1::DrawPhase::None);
        QCOMPARE(DrawCount, rounds);
        QCOMPARE(SaveData.Dates.size(), size_t(rounds));
    }

    // The close saves, and the save reads back.
    QVERIFY(f.close());
    QVERIFY(platform::ProgramEnded());
    checkErrors();
    if (QTest::currentTestFailed())
        return;
    const QByteArray saved = ReadBytes(path);
    const savefile::SavedGame back = savefile::Decode(saved);
    QCOMPARE(back.record.Money, moneyAfter);
    QCOMPARE(moneycheck::Decode(back.record.MoneyCheck, moneycheck::GameTable()), moneyAfter);
    if (play == JustClose) {
        // Every byte up to the check text comes back as it was read.
        const qsizetype beforeCheck = file.size() - 2 - 2 - moneycheck::CheckLength;
        QCOMPARE(back.drawCount, rounds);
        QVERIFY(saved.left(beforeCheck) == file.left(beforeCheck));
        QVERIFY(back.record.Dates == read.Dates);
    }
}

void TestDamagedSaves::leftoversOfACutOffWriteAreRemoved() {
    MainWindowFixture game;
    const QDir folder(game.doubles.folder.path());
    const QByteArray save = crafted(1, 10000, 20);
    WriteBytes(folder.filePath(QStringLiteral("Save.ini")), save);
    // What a write cut off before its end leaves, and names that only look alike,
    // a player's own copy of the save among them.
    WriteBytes(folder.filePath(QStringLiteral("Save.ini.fenyra-tmp-AbC4Ef")), save);
    const QStringList kept = {QStringLiteral("Save.ini.backup"),           QStringLiteral("Save.ini.AbCdEf"),
                              QStringLiteral("Save.ini.fenyra-tmp-AbCdE"), QStringLiteral("Save.ini.fenyra-tmp-AbCdEfG"),
                              QStringLiteral("Save.ini.fenyra-tmp-Ab_dEf"), QStringLiteral("save.ini.fenyra-tmp-AbCdEf"),
                              QStringLiteral("Save.ini.FENYRA-TMP-AbCdEf"), QStringLiteral("Other.ini.fenyra-tmp-AbCdEf"),
                              QStringLiteral("Save.ini.fenyra-tmp-AbCdEf.txt")};
    for (const QString& name : kept)
        WriteBytes(folder.filePath(name), "not the game's");
    QVERIFY(folder.mkdir(QStringLiteral("Save.ini.fenyra-tmp-QwErTy")));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("Other.ini.fenyra-tmp-AbCdEf")),
                        folder.filePath(QStringLiteral("Save.ini.fenyra-tmp-LnKxYz"))));
    const QStringList others = QStringList(kept) << QStringLiteral("Save.ini.fenyra-tmp-QwErTy")
                                                << QStringLiteral("Save.ini.fenyra-tmp-LnKxYz");

    // The next start removes it and goes on with the save.
    game.start();
    QVERIFY(game.form().isVisible());
    QCOMPARE(SaveData.Money, 10000);
    QStringList expected = QStringList(others) << QStringLiteral("Save.ini");
    expected.sort();
    QStringList present = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    present.sort();
    QCOMPARE(present, expected);

    // So does the next save.
    WriteBytes(folder.filePath(QStringLiteral("Save.ini.fenyra-tmp-zY9WvU")), save);
    SaveData.Money = 777;
    QVERIFY(game.form().close());
    present = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    present.sort();
    QCOMPARE(present, expected);
    QCOMPARE(savefile::Decode(ReadBytes(folder.filePath(QStringLiteral("Save.ini")))).record.Money, 777);
    for (const QString& name : kept)
        QCOMPARE(ReadBytes(folder.filePath(name)), QByteArray("not the game's"));
}

QTEST_MAIN(TestDamagedSaves)
#include "tst_damaged_saves.moc"
