// The real program, ended every way but its own close: by a signal (a shutdown,
// a logout, Ctrl+C), by the X server going away under it, from the question about
// a tampered save, and in a folder it cannot write. Whatever the way, the game is
// saved or left as it was, and its lock never stays behind.
//
// Run under xvfb-run (see tests/CMakeLists.txt); the game runs on the xcb
// platform, and xdotool finds its windows and presses its keys.
#include "common/CommonModule.h"
#include "rules/SaveFile.h"
#include "support/EndSignals.h"
#include "support/Files.h"
#include "support/ReadOnlyFolder.h"
#include "support/Records.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace testing_support;

namespace {

constexpr int kWait = 20000;  // ms

const QString kMainTitle = QStringLiteral("Fenyra ～ぽるみ～");
const QString kTamperTitle = QStringLiteral("異常：ソフトが起動できません");

// xdotool on the given display; its output, trimmed.
QString xdotool(const QString& display, const QStringList& arguments) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // Titles come back as UTF-8.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    run.setProcessEnvironment(env);
    run.start(QStringLiteral("xdotool"), arguments);
    run.waitForFinished(kWait);
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

// The real program in a folder of its own, as a player installs it.
class RealGame {
public:
    RealGame() {
        program_ = folder.filePath(QStringLiteral("fenyra"));
        QFile::copy(QStringLiteral(FENYRA_PROGRAM), program_);
        display_ = qEnvironmentVariable("DISPLAY");
    }
    ~RealGame() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kWait);
        }
    }

    QString save() const { return folder.filePath(QStringLiteral("Save.ini")); }
    QString lock() const { return folder.filePath(QStringLiteral(".Save.ini.lock")); }
    void onDisplay(const QString& display) { display_ = display; }

    bool start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display_);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program_, {});
        return process.waitForStarted(kWait);
    }
    // The visible window of the game whose title is `title`; empty when none came.
    // (Titles are compared here: xdotool's own matching is loose, and takes a
    // window whose title it cannot read for others.)
    QString window(const QString& title) {
        const QStringList search = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(process.processId()), QStringLiteral("--name"), QStringLiteral(".")};
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kWait && process.state() == QProcess::Running) {
            const QStringList found = xdotool(display_, search).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& id : found) {
                if (xdotool(display_, {QStringLiteral("getwindowname"), id}) == title)
                    return id;
            }
            QTest::qWait(100);
        }
        return QString();
    }
    // A key pressed in the window, as the player presses it.
    void press(const QString& window, const QString& key) {
        xdotool(display_, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool(display_, {QStringLiteral("key"), key});
    }
    bool ended() { return process.waitForFinished(kWait); }

    QTemporaryDir folder;
    QProcess process;

private:
    QString program_;
    QString display_;
};

// An X server of the test's own. It picks a free display itself and names it
// once it is ready (-displayfd), so that tests starting at the same moment never
// share one, and the lock a crashed server left behind does not stand in the way.
class OwnXServer {
public:
    OwnXServer() {
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        server.waitForStarted(kWait);
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kWait && server.state() == QProcess::Running && !number.contains('\n')) {
            server.waitForReadyRead(100);
            number += server.readAllStandardOutput();
        }
        if (number.contains('\n'))
            display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~OwnXServer() {
        server.kill();
        server.waitForFinished(kWait);
    }
    bool running() const { return server.state() == QProcess::Running && !display.isEmpty(); }

    QString display;
    QProcess server;
};

}  // namespace

class TestProgramEnds : public QObject {
    Q_OBJECT
private slots:
    void aSignalSavesTheGameAndEndsByIt_data();
    void aSignalSavesTheGameAndEndsByIt();
    void theXServerGoingAwaySavesTheGame_data();
    void theXServerGoingAwaySavesTheGame();
    void theTamperQuestion_data();
    void theTamperQuestion();
    void aFolderTheGameCannotWriteIsToldAtStart();
};

void TestProgramEnds::aSignalSavesTheGameAndEndsByIt_data() { AddEndSignalRows(); }

void TestProgramEnds::aSignalSavesTheGameAndEndsByIt() {
    QFETCH(int, signal);
    RealGame game;
    QVERIFY(game.start());
    QVERIFY(!game.window(kMainTitle).isEmpty());
    QVERIFY(QFile::exists(game.lock()));

    ::kill(static_cast<pid_t>(game.process.processId()), signal);

    QVERIFY(game.ended());
    QCOMPARE(game.process.exitStatus(), QProcess::CrashExit);  // ended by the signal itself
    QVERIFY2(QFile::exists(game.save()), "the game was saved");
    const savefile::SavedGame saved = savefile::Decode(ReadBytes(game.save()));
    QCOMPARE(saved.record.Money, 10000);
    QCOMPARE(saved.drawCount, int16_t{0});
    QVERIFY(!QFile::exists(game.lock()));
}

void TestProgramEnds::theXServerGoingAwaySavesTheGame_data() {
    QTest::addColumn<bool>("crash");
    QTest::newRow("the X server ends (a logout)") << false;
    QTest::newRow("the X server crashes") << true;
}

void TestProgramEnds::theXServerGoingAwaySavesTheGame() {
    QFETCH(bool, crash);
    OwnXServer x;
    QVERIFY(x.running());
    RealGame game;
    game.onDisplay(x.display);
    QVERIFY(game.start());
    QVERIFY(!game.window(kMainTitle).isEmpty());

    if (crash)
        x.server.kill();
    else
        x.server.terminate();

    QVERIFY(game.ended());
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 1);  // the toolkit's own exit, once the game is saved
    QVERIFY2(QFile::exists(game.save()), "the game was saved");
    QCOMPARE(savefile::Decode(ReadBytes(game.save())).record.Money, 10000);
    QVERIFY(!QFile::exists(game.lock()));
}

void TestProgramEnds::theTamperQuestion_data() {
    QTest::addColumn<QStringList>("keys");  // pressed in the question, one at a time
    QTest::addColumn<int>("signal");         // sent instead of the last key, or 0
    QTest::addColumn<bool>("kept");          // the tampered save is still there, as it was
    QTest::newRow("Escape does nothing, Enter (はい) ends") << QStringList{"Escape", "Return"} << 0 << true;
    QTest::newRow("N (いいえ) wipes the save") << QStringList{"n"} << 0 << false;
    QTest::newRow("SIGTERM while it is asked") << QStringList{} << int(SIGTERM) << true;
}

void TestProgramEnds::theTamperQuestion() {
    QFETCH(QStringList, keys);
    QFETCH(int, signal);
    QFETCH(bool, kept);
    RealGame game;
    const QByteArray tampered = EditedSave(10000, 99999999);
    WriteBytes(game.save(), tampered);
    QVERIFY(game.start());
    const QString question = game.window(kTamperTitle);
    QVERIFY(!question.isEmpty());

    for (const QString& key : keys) {
        game.press(question, key);
        if (key == QStringLiteral("Escape")) {
            QTest::qWait(500);
            QCOMPARE(game.window(kTamperTitle), question);
        }
    }
    if (signal != 0)
        ::kill(static_cast<pid_t>(game.process.processId()), signal);
    if (!kept) {
        // 「初期化されました。再び起動してください」
        const QString done = game.window(QStringLiteral("Fenyra"));
        QVERIFY(!done.isEmpty());
        game.press(done, QStringLiteral("Return"));
    }

    QVERIFY(game.ended());
    QCOMPARE(ReadBytes(game.save()), kept ? tampered : QByteArray());
    QVERIFY(!QFile::exists(game.lock()));
}

// A shared install the player cannot write: the game says so before any round
// is played, names the folder, and ends with the folder as it was.
void TestProgramEnds::aFolderTheGameCannotWriteIsToldAtStart() {
    RealGame game;
    const QStringList before = QDir(game.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    ReadOnlyFolder readOnly(game.folder.path());
    if (!readOnly.active())
        QSKIP("no way to make a folder unwritable on this machine");
    QVERIFY(game.start());
    const QString box = game.window(QStringLiteral("起動できません"));
    QVERIFY(!box.isEmpty());

    game.press(box, QStringLiteral("Return"));

    QVERIFY(game.ended());
    QCOMPARE(game.process.exitCode(), 0);
    readOnly.release();
    QCOMPARE(QDir(game.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
}

QTEST_GUILESS_MAIN(TestProgramEnds)
#include "tst_program_ends.moc"
