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
#include "support/Program.h"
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
    explicit RealGame(bool withSound = true) {
        program_ = CopyProgram(folder.path(), withSound);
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

// An X server of the test's own, on the first free display from :60.
class OwnXServer {
public:
    OwnXServer() {
        for (int n = 60; n < 100; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            display = QStringLiteral(":%1").arg(n);
            server.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                  QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                                  QStringLiteral("tcp")});
            server.waitForStarted(kWait);
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < kWait && server.state() == QProcess::Running &&
                   !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                QTest::qWait(50);
            return;
        }
    }
    ~OwnXServer() {
        server.kill();
        server.waitForFinished(kWait);
    }
    bool running() const { return server.state() == QProcess::Running; }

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
    void withoutItsSoundLibraryTheGamePlaysInSilence();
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

// An install without the sound library: the game plays, in silence.
void TestProgramEnds::withoutItsSoundLibraryTheGamePlaysInSilence() {
    RealGame game(/*withSound=*/false);
    QVERIFY(game.start());
    const QString window = game.window(kMainTitle);
    QVERIFY(!window.isEmpty());
    // Cards bought and a draw started: the sounds of a draw are asked for.
    game.press(window, QStringLiteral("F7"));
    game.press(window, QStringLiteral("Return"));
    QTest::qWait(1500);
    QCOMPARE(game.process.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(game.process.processId()), SIGTERM);
    QVERIFY(game.ended());
    QCOMPARE(game.process.exitStatus(), QProcess::CrashExit);  // ended by the signal itself
    QVERIFY2(QFile::exists(game.save()), "the game was saved");
    // The five cards were bought: given back with the draw in flight, or drawn.
    const savefile::SavedGame saved = savefile::Decode(ReadBytes(game.save()));
    QVERIFY(saved.drawCount == 1 || (saved.drawCount == 0 && saved.record.Money == 10000));
    QVERIFY(!QFile::exists(game.lock()));
}

QTEST_GUILESS_MAIN(TestProgramEnds)
#include "tst_program_ends.moc"
