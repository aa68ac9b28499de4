// The real program, ended every way but its own close: by a signal (a shutdown,
// a logout, Ctrl+C), by the X server going away under it, from the question about
// a tampered save, and in a folder it cannot write. Whatever the way, the game is
// saved or left as it was, and its lock never stays behind. And two starts on one
// save, one of them held back a moment (hold_back.c): one game plays it.
//
// Run under xvfb-run -noreset (see tests/CMakeLists.txt); the game runs on the xcb
// platform, and xdotool finds its windows and presses its keys.
#include "common/CommonModule.h"
#include "rules/SaveFile.h"
#include "support/EndSignals.h"
#include "support/Files.h"
#include "support/Program.h"
#include "support/ReadOnlyFolder.h"
#include "support/Records.h"
#include "support/XWindows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QtTest>
#include <csignal>
#include <functional>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr int kWait = 20000;  // ms

const QString kMainTitle = QStringLiteral("Fenyra ～ぽるみ～");
const QString kTamperTitle = QStringLiteral("異常：ソフトが起動できません");
const QString kCannotStart = QStringLiteral("起動できません");

// The process that the lock at path names: its first line.
qint64 lockHolder(const QString& path) { return ReadBytes(path).split('\n').value(0).toLongLong(); }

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

// The real program in a folder of its own, as a player installs it, or a second
// start of the program in another game's folder.
class RealGame {
public:
    explicit RealGame(bool withSound = true) : home_(folder.path()) {
        program_ = CopyProgram(folder.path(), withSound);
        display_ = qEnvironmentVariable("DISPLAY");
    }
    explicit RealGame(const RealGame& sameFolder)
        : program_(sameFolder.program_), display_(sameFolder.display_), home_(sameFolder.home_) {}
    ~RealGame() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kWait);
        }
    }

    QString save() const { return home_ + QStringLiteral("/Save.ini"); }
    QString lock() const { return home_ + QStringLiteral("/.Save.ini.lock"); }
    void onDisplay(const QString& display) { display_ = display; }
    // The start is held back for `ms` at its first step of the kind (HOLD_BACK_FLOCK
    // or HOLD_BACK_READ, see hold_back.c) on the game's lock; heldBack() tells
    // when it waits there.
    void holdBackAt(const QString& step, int ms) {
        extra_.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HOLD_BACK));
        extra_.insert(step, QStringLiteral("/.Save.ini.lock"));
        extra_.insert(QStringLiteral("HOLD_BACK_MS"), QString::number(ms));
        extra_.insert(QStringLiteral("HOLD_BACK_MARK"), mark_.filePath(QStringLiteral("held")));
        // A sanitized build wants its runtime first; the shim comes before it here.
        extra_.insert(QStringLiteral("ASAN_OPTIONS"),
                      qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    }
    bool heldBack() const {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kWait && !QFile::exists(mark_.filePath(QStringLiteral("held"))))
            QTest::qWait(20);
        return QFile::exists(mark_.filePath(QStringLiteral("held")));
    }

    // Starts the game; through `launcher` when one is given (nohup, a shell,
    // strace), whose arguments name the game as {game}.
    bool start(const QStringList& launcher = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(extra_);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home_);
        process.setProcessChannelMode(tellsOnStderr ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
        QStringList arguments = launcher;
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("{game}"), program_);
        if (arguments.isEmpty())
            process.start(program_, {});
        else
            process.start(arguments.takeFirst(), arguments);
        if (!process.waitForStarted(kWait))
            return false;
        pid_ = launcher.isEmpty() ? process.processId() : 0;
        return true;
    }
    // The game's own process: the one started, or the one a launcher started.
    qint64 pid() {
        QElapsedTimer waited;
        waited.start();
        while (pid_ == 0 && waited.elapsed() < kWait) {
            pid_ = gameBelow(process.processId());
            if (pid_ == 0)
                QTest::qWait(20);
        }
        return pid_;
    }
    // The game started some other way (from a shell on a terminal).
    void adopt(qint64 below) {
        QElapsedTimer waited;
        waited.start();
        while (pid_ == 0 && waited.elapsed() < kWait) {
            pid_ = gameBelow(below);
            if (pid_ == 0)
                QTest::qWait(20);
        }
    }
    bool running() { return pid_ != 0 && ::kill(static_cast<pid_t>(pid_), 0) == 0 && !zombie(); }
    QString program() const { return program_; }
    // Its standard error is kept for the test to read.
    bool tellsOnStderr = false;

    // The visible window of the game whose title is `title`; empty when none came.
    // (Titles are compared here: xdotool's own matching is loose, and takes a
    // window whose title it cannot read for others.)
    QString window(const QString& title) {
        const QStringList search = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(pid()), QStringLiteral("--name"), QStringLiteral(".")};
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kWait && running()) {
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
    // The process at or below `top` whose program is this game's copy.
    qint64 gameBelow(qint64 top) const {
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(top)).symLinkTarget() == program_)
            return top;
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(top));
        if (!children.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& child : children.readAll().split(' ')) {
            if (child.trimmed().isEmpty())
                continue;
            if (const qint64 found = gameBelow(child.trimmed().toLongLong()))
                return found;
        }
        return 0;
    }
    bool zombie() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype after = line.lastIndexOf(')');
        return after < 0 || line.mid(after + 2, 1) == "Z";
    }

    QString program_;
    QString display_;
    qint64 pid_ = 0;
    QString home_;
    QProcessEnvironment extra_;
    QTemporaryDir mark_;
};

// An X server of the test's own, on a display it chooses itself: the server
// tells the number it took once it listens (-displayfd), so that displays other
// servers hold are passed over. Such a server keeps no lock file, so killing it
// leaves none behind. -noreset: a game starting just as the last one leaves
// would otherwise meet the server's reset and be dropped.
class OwnXServer {
public:
    OwnXServer() {
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp"), QStringLiteral("-noreset")});
        server.waitForStarted(kWait);
        QElapsedTimer waited;
        waited.start();
        QByteArray told;
        while (waited.elapsed() < kWait && server.state() == QProcess::Running && !told.endsWith('\n')) {
            server.waitForReadyRead(50);
            told += server.readAllStandardOutput();
        }
        if (told.endsWith('\n'))
            display = QStringLiteral(":%1").arg(told.trimmed().toInt());
    }
    ~OwnXServer() {
        server.kill();
        server.waitForFinished(kWait);
    }
    bool running() const { return !display.isEmpty() && server.state() == QProcess::Running; }

    QString display;
    QProcess server;
};

// A timing that loses the session only now and then is tried this many times.
constexpr int kTries = 5;

// The game through strace: every fsync (the save's) slowed by `ms`.
QStringList slowSaves(int ms) {
    return {QStringLiteral("strace"), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
            QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=fsync"), QStringLiteral("-e"),
            QStringLiteral("inject=fsync:delay_enter=%1").arg(ms * 1000), QStringLiteral("{game}")};
}

// The close box of the game's main window clicked, again while nothing came of
// it (a request that a loaded machine's window system lost), until `done`.
bool closeUntil(const QString& window, const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWait) {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        SendDeleteWindow(c, window.toUInt());
        xcb_disconnect(c);
        QElapsedTimer click;
        click.start();
        while (click.elapsed() < 2000) {
            if (done())
                return true;
            QTest::qWait(20);
        }
    }
    return false;
}

// The close's save has begun: its temporary file stands beside the save.
bool closeIsSaving(const RealGame& game) {
    return !QDir(game.folder.path())
                .entryList({QStringLiteral("Save.ini.fenyra-tmp-*")}, QDir::Files | QDir::Hidden)
                .isEmpty();
}

// The game has ended by `signal` (or by `orSignal`, when two kinds were sent),
// its game saved (a new game's 10,000 yen) and its lock given up.
void expectSavedAndEndedBy(RealGame& game, int signal, int orSignal = 0) {
    QVERIFY(game.ended());
    QCOMPARE(game.process.exitStatus(), QProcess::CrashExit);  // ended by the signal itself
    if (game.process.exitCode() != orSignal)
        QCOMPARE(game.process.exitCode(), signal);
    QVERIFY2(QFile::exists(game.save()), "the game was saved");
    const savefile::SavedGame saved = savefile::Decode(ReadBytes(game.save()));
    QCOMPARE(saved.record.Money, 10000);
    QCOMPARE(saved.drawCount, int16_t{0});
    QVERIFY(!QFile::exists(game.lock()));
}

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
    void closingTheTerminalThatStartedTheGameSavesIt();
    void signalsAMillisecondApartEndByTheFirst_data();
    void signalsAMillisecondApartEndByTheFirst();
    void aSignalDuringTheEndsOwnSaveWaits();
    void aSignalDuringTheClosesOwnSaveEndsByIt();
    void aSaveThatFailsAtTheEndSaysWhy();
    void aSignalIgnoredWhenTheGameStartedStaysIgnored_data();
    void aSignalIgnoredWhenTheGameStartedStaysIgnored();
    void twoStartsOnALeftoverLockPlayOneGame();
    void aLockThatGoesAwayWhileAStartReadsItIsTriedAgain();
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

    expectSavedAndEndedBy(game, signal);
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

// The game run from an interactive shell on a terminal of the test's own, as
// its foreground job, and the terminal closed: the shell passes SIGHUP on to
// its job, and the kernel sends the job another as the shell ends, a moment
// later. The game is saved, gives up its lock and ends by SIGHUP.
void TestProgramEnds::closingTheTerminalThatStartedTheGameSavesIt() {
    for (int attempt = 0; attempt < kTries && !QTest::currentTestFailed(); ++attempt) {
        RealGame game;
        const QByteArray folder = QFile::encodeName(game.folder.path());
        int terminal = -1;
        const pid_t shell = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(shell >= 0);
        if (shell == 0) {
            if (::chdir(folder.constData()) == 0)
                ::execlp("bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // What the terminal shows is read and dropped, so that nothing waits to write to it.
        auto* shown = new QSocketNotifier(terminal, QSocketNotifier::Read);
        QObject::connect(shown, &QSocketNotifier::activated, [terminal, shown] {
            char text[4096];
            if (::read(terminal, text, sizeof text) <= 0)
                shown->setEnabled(false);
        });
        // The job is a small script that notes how the game ended; the shell
        // catches SIGHUP itself, so the game does not inherit it ignored.
        const QByteArray command = "QT_QPA_PLATFORM=xcb sh -c 'trap : HUP; ./fenyra; echo $? > exit-status'\n";
        QCOMPARE(::write(terminal, command.constData(), static_cast<size_t>(command.size())), command.size());
        game.adopt(shell);
        const bool started = !game.window(kMainTitle).isEmpty();

        delete shown;
        ::close(terminal);
        int status = 0;
        QCOMPARE(::waitpid(shell, &status, 0), shell);
        QVERIFY(started);
        const QString exitStatus = game.folder.filePath(QStringLiteral("exit-status"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile(exitStatus).size() > 0, kWait);
        QCOMPARE(ReadBytes(exitStatus).trimmed(), QByteArray::number(128 + SIGHUP));
        QVERIFY2(QFile::exists(game.save()), "the game was saved");
        QCOMPARE(savefile::Decode(ReadBytes(game.save())).record.Money, 10000);
        QVERIFY(!QFile::exists(game.lock()));
    }
}

void TestProgramEnds::signalsAMillisecondApartEndByTheFirst_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("SIGTERM twice") << int(SIGTERM) << int(SIGTERM);
    QTest::newRow("SIGINT twice: Ctrl+C pressed twice") << int(SIGINT) << int(SIGINT);
    QTest::newRow("SIGHUP, then SIGTERM") << int(SIGHUP) << int(SIGTERM);
}

// Once an end from outside has begun, a second signal waits for it.
void TestProgramEnds::signalsAMillisecondApartEndByTheFirst() {
    QFETCH(int, first);
    QFETCH(int, second);
    for (int attempt = 0; attempt < kTries && !QTest::currentTestFailed(); ++attempt) {
        RealGame game;
        QVERIFY(game.start());
        QVERIFY(!game.window(kMainTitle).isEmpty());

        ::kill(static_cast<pid_t>(game.pid()), first);
        ::usleep(1000);
        ::kill(static_cast<pid_t>(game.pid()), second);

        // Two kinds sent at once may be taken in either order, by two threads:
        // the program ends by the one it took first.
        expectSavedAndEndedBy(game, first, second);
    }
}

// More signals while the end's own save is being made durable (its fsync held
// up) wait for it; the program ends by the first.
void TestProgramEnds::aSignalDuringTheEndsOwnSaveWaits() {
    RealGame game;
    QVERIFY(game.start(slowSaves(1500)));
    QVERIFY(!game.window(kMainTitle).isEmpty());

    ::kill(static_cast<pid_t>(game.pid()), SIGTERM);
    QTest::qWait(400);
    ::kill(static_cast<pid_t>(game.pid()), SIGTERM);
    ::kill(static_cast<pid_t>(game.pid()), SIGINT);

    expectSavedAndEndedBy(game, SIGTERM);
}

// The player closes the game, and a signal comes while the close saves: the
// close's save stands, and the program ends by the signal, not with status 0.
void TestProgramEnds::aSignalDuringTheClosesOwnSaveEndsByIt() {
    RealGame game;
    QVERIFY(game.start(slowSaves(1500)));
    const QString main = game.window(kMainTitle);
    QVERIFY(!main.isEmpty());

    QVERIFY(closeUntil(main, [&game] { return closeIsSaving(game); }));
    ::kill(static_cast<pid_t>(game.pid()), SIGTERM);

    expectSavedAndEndedBy(game, SIGTERM);
}

// A disk that is full as the end saves: the reason the system gave is told.
void TestProgramEnds::aSaveThatFailsAtTheEndSaysWhy() {
    RealGame game;
    game.tellsOnStderr = true;
    QStringList fullDisk = slowSaves(0);
    fullDisk.replace(fullDisk.indexOf(QStringLiteral("inject=fsync:delay_enter=0")),
                     QStringLiteral("inject=fsync:error=ENOSPC"));
    QVERIFY(game.start(fullDisk));
    QVERIFY(!game.window(kMainTitle).isEmpty());

    ::kill(static_cast<pid_t>(game.pid()), SIGTERM);

    QVERIFY(game.ended());
    QCOMPARE(game.process.exitCode(), int(SIGTERM));
    const QString told = QString::fromLocal8Bit(game.process.readAllStandardError());
    QVERIFY2(told.contains(QStringLiteral("could not be saved")) &&
                 told.contains(QStringLiteral("No space left on device")),
             qPrintable(told));
    // Nothing is left beside the program: no save, no temporary file, no lock.
    QCOMPARE(QDir(game.folder.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("fenyra"), QStringLiteral("libfenyra_sound.so")}));
}

void TestProgramEnds::aSignalIgnoredWhenTheGameStartedStaysIgnored_data() {
    QTest::addColumn<QStringList>("launcher");
    QTest::addColumn<int>("signal");
    QTest::newRow("nohup: SIGHUP") << QStringList{QStringLiteral("nohup"), QStringLiteral("{game}")} << int(SIGHUP);
    // A shell without job control starts a background job with SIGINT ignored.
    QTest::newRow("a script's background job: SIGINT")
        << QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("{game} & wait")} << int(SIGINT);
}

// The game survives a signal it was started to ignore, and later closes as ever.
void TestProgramEnds::aSignalIgnoredWhenTheGameStartedStaysIgnored() {
    QFETCH(QStringList, launcher);
    QFETCH(int, signal);
    RealGame game;
    QVERIFY(game.start(launcher));
    const QString main = game.window(kMainTitle);
    QVERIFY(!main.isEmpty());

    ::kill(static_cast<pid_t>(game.pid()), signal);
    QTest::qWait(500);
    QVERIFY(game.running());
    QVERIFY(QFile::exists(game.lock()));
    QVERIFY(!QFile::exists(game.save()));

    QVERIFY(closeUntil(main, [&game] { return game.process.state() == QProcess::NotRunning; }));
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 0);
    QCOMPARE(savefile::Decode(ReadBytes(game.save())).record.Money, 10000);
    QVERIFY(!QFile::exists(game.lock()));
}

// The lock a power cut left (empty, a minute old), and two starts on it: the
// first is held back on the disk as it takes the lock over, the second comes
// meanwhile. One of them plays the save; the other says a game is running.
void TestProgramEnds::twoStartsOnALeftoverLockPlayOneGame() {
    RealGame first;
    WriteBytes(first.lock(), QByteArray());
    MakeOld(first.lock(), 60);
    first.holdBackAt(QStringLiteral("HOLD_BACK_FLOCK"), 3000);
    QVERIFY(first.start());
    QVERIFY(first.heldBack());

    RealGame second(first);
    QVERIFY(second.start());

    // The first start usually wins, the second waiting for its takeover; should
    // the second come just between the removal and the new lock, it wins.
    QElapsedTimer waited;
    waited.start();
    qint64 holder = 0;
    while (waited.elapsed() < kWait && holder != first.process.processId() && holder != second.process.processId()) {
        QTest::qWait(50);
        holder = lockHolder(first.lock());
    }
    RealGame& winner = holder == second.process.processId() ? second : first;
    RealGame& loser = &winner == &first ? second : first;
    const QString refused = loser.window(kCannotStart);
    QVERIFY2(!refused.isEmpty(), "the other start was refused");
    QVERIFY(!winner.window(kMainTitle).isEmpty());
    loser.press(refused, QStringLiteral("Return"));
    QVERIFY(loser.ended());
    QCOMPARE(loser.process.exitCode(), 0);
    QCOMPARE(lockHolder(first.lock()), winner.process.processId());

    ::kill(static_cast<pid_t>(winner.process.processId()), SIGTERM);
    QVERIFY(winner.ended());
    QVERIFY(!QFile::exists(first.lock()));
}

// A game runs; a second start finds its lock, and before it reads who holds it
// the game ends (the start held back there). The start tries again, and plays
// the save the game wrote at its end.
void TestProgramEnds::aLockThatGoesAwayWhileAStartReadsItIsTriedAgain() {
    RealGame first;
    WriteBytes(first.save(), EditedSave(4321, 4321));
    QVERIFY(first.start());
    QVERIFY(!first.window(kMainTitle).isEmpty());
    RealGame second(first);
    second.holdBackAt(QStringLiteral("HOLD_BACK_READ"), 5000);
    QVERIFY(second.start());
    QVERIFY(second.heldBack());

    ::kill(static_cast<pid_t>(first.process.processId()), SIGTERM);
    QVERIFY(first.ended());

    QVERIFY2(!second.window(kMainTitle).isEmpty(), "the second start plays");
    QCOMPARE(lockHolder(second.lock()), second.process.processId());
    ::kill(static_cast<pid_t>(second.process.processId()), SIGTERM);
    QVERIFY(second.ended());
    QCOMPARE(savefile::Decode(ReadBytes(second.save())).record.Money, 4321);
    QVERIFY(!QFile::exists(second.lock()));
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
