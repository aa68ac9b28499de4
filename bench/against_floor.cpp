// The game against the toolkit's floor: what the game costs over a bare Qt
// program doing the same visible work, as ratios of the two.
//
//   start     the whole process, from its launch to the end right after the
//             first frame (FENYRA_EXIT_AFTER_FIRST_FRAME), the game against
//             bench/floor.cpp: offscreen always, and with the xcb platform when
//             DISPLAY names an X server
//   memory    the peak resident memory of those offscreen runs
//   history   履歴 pressed to the history window's first paint, on 32,767
//             rounds, against a bare text box given the text ready-made
//   close     the close's save of 32,767 rounds (check text, bytes, the
//             replacing write) against a plain write of the same bytes:
//             a temporary file, fsync, rename
//
// Runs of the two alternate in pairs (which goes first alternates too), and each
// measure prints the median of the per-pair ratios, which holds up on a busy
// machine. `--pairs N` sets the number of pairs (15); `--only start`,
// `--only history` or `--only close` runs one of the measures alone.
#include "common/CommonModule.h"
#include "dialogs/Form3.h"
#include "rules/SaveFile.h"
#include "support/Records.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    double maxRssMiB = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Starts program in folder with the given platform and waits for its end.
Run runProcess(const QString& program, const QString& folder, const char* platformName) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("FENYRA_EXIT_AFTER_FIRST_FRAME=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back(std::string("QT_QPA_PLATFORM=") + platformName);
    env.push_back("FENYRA_EXIT_AFTER_FIRST_FRAME=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray path = QFile::encodeName(program);
    char* argv[] = {const_cast<char*>(path.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray dir = QFile::encodeName(folder);
    posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const double start = nowMs();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", path.constData());
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run run;
    run.ms = nowMs() - start;
    run.maxRssMiB = usage.ru_maxrss / 1024.0;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end normally (status %d)\n", path.constData(), status);
        std::exit(1);
    }
    return run;
}

struct Result {
    const char* measure;
    double game;
    double floor;
    double ratio;
    double bound;
    const char* unit;
};

void print(const Result& r) {
    std::printf("%-28s %10.2f %10.2f %8.2fx  (at most %.2fx)%s\n", r.measure, r.game, r.floor, r.ratio, r.bound,
                r.ratio <= r.bound ? "" : "  OVER");
    std::fflush(stdout);
}

// Pairs of game and floor runs, the order alternating; the time (and memory)
// medians and the medians of the per-pair ratios.
void comparePrograms(const QString& game, const QString& floor, const QString& folder, const char* platformName,
                     int pairs, const char* measure, double bound, const char* memoryMeasure, double memoryBound) {
    // A first run of each fills the caches.
    runProcess(game, folder, platformName);
    runProcess(floor, folder, platformName);
    std::vector<double> gameMs, floorMs, timeRatios, gameMiB, floorMiB, memoryRatios;
    for (int i = 0; i < pairs; ++i) {
        Run g, f;
        if (i % 2 == 0) {
            g = runProcess(game, folder, platformName);
            f = runProcess(floor, folder, platformName);
        } else {
            f = runProcess(floor, folder, platformName);
            g = runProcess(game, folder, platformName);
        }
        gameMs.push_back(g.ms);
        floorMs.push_back(f.ms);
        timeRatios.push_back(g.ms / f.ms);
        gameMiB.push_back(g.maxRssMiB);
        floorMiB.push_back(f.maxRssMiB);
        memoryRatios.push_back(g.maxRssMiB / f.maxRssMiB);
    }
    print({measure, median(gameMs), median(floorMs), median(timeRatios), bound, ""});
    if (memoryMeasure)
        print({memoryMeasure, median(gameMiB), median(floorMiB), median(memoryRatios), memoryBound, ""});
}

// Pairs of two steps in this process, the order alternating.
void compareSteps(int pairs, const char* measure, double bound, const std::function<double()>& game,
                  const std::function<double()>& floor) {
    game();
    floor();
    std::vector<double> gameMs, floorMs, ratios;
    for (int i = 0; i < pairs; ++i) {
        double g = 0, f = 0;
        if (i % 2 == 0) {
            g = game();
            f = floor();
        } else {
            f = floor();
            g = game();
        }
        gameMs.push_back(g);
        floorMs.push_back(f);
        ratios.push_back(g / f);
    }
    print({measure, median(gameMs), median(floorMs), median(ratios), bound, ""});
}

constexpr int kRounds = 32767;

void fillLongestGame() {
    SetNewGameValues();
    DrawCount = kRounds;
    testing_support::AppendRounds(
        SaveData, kRounds, [](int k) { return k % 7 == 0 ? 123456789 : (k % 3) * 400; },
        [](int k) {
            return QStringLiteral("2026/12/%1 %2:%3:07").arg(k % 28 + 1).arg(k % 24).arg(k % 60, 2, 10, QLatin1Char('0'));
        });
}

// Opens a window (open returns the widget whose paint ends the wait) and runs
// the event loop until that widget has painted once; the time it all took.
double untilFirstPaint(const std::function<QWidget*()>& open) {
    struct Watch final : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    QElapsedTimer timer;
    timer.start();
    QWidget* painted = open();
    painted->installEventFilter(&watch);
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::AllEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    painted->removeEventFilter(&watch);
    return ms;
}

void compareHistory(int pairs) {
    fillLongestGame();
    // The text the window shows, handed ready-made to the bare text box.
    Form3::ShowForm();
    QApplication::processEvents();
    // (Its raw text keeps the line breaks inside a round's paragraph.)
    QString text = Form3::Instance()->Text1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QRect place = Form3::Instance()->geometry();
    const QSize box = Form3::Instance()->Text1->size();
    delete Form3::Instance();

    const auto gameOpen = [] {
        // What 履歴 does: the window is made, loaded and shown.
        const double ms = untilFirstPaint([] {
            Form3::ShowForm();
            return Form3::Instance()->Text1->viewport();
        });
        delete Form3::Instance();
        return ms;
    };
    const auto floorOpen = [&] {
        QPlainTextEdit* edit = nullptr;
        const double ms = untilFirstPaint([&] {
            edit = new QPlainTextEdit;
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            edit->setGeometry(place.x(), place.y(), box.width(), box.height());
            edit->setPlainText(text);
            edit->show();
            return edit->viewport();
        });
        delete edit;
        return ms;
    };
    compareSteps(pairs, "history, 32,767 rounds (ms)", 1.1, gameOpen, floorOpen);
}

void compareClose(int pairs) {
    fillLongestGame();
    QTemporaryDir folder;
    const QString place = folder.filePath(QStringLiteral("Save.ini"));
    const QString plain = folder.filePath(QStringLiteral("Plain.ini"));
    SaveData.MoneyCheck = moneycheck::Encode(SaveData.Money, moneycheck::GameTable());
    const QByteArray bytes = savefile::Encode(DrawCount, SaveData);
    const auto gameSave = [&] {
        QElapsedTimer timer;
        timer.start();
        // What the close saves: the check text, the bytes, the replacing write.
        SaveData.MoneyCheck = moneycheck::Encode(SaveData.Money, moneycheck::GameTable());
        savefile::WriteFile(place, savefile::Encode(DrawCount, SaveData));
        return timer.nsecsElapsed() / 1e6;
    };
    const auto plainWrite = [&] {
        QElapsedTimer timer;
        timer.start();
        const QByteArray temporary = QFile::encodeName(plain + QStringLiteral(".tmp"));
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0 ||
            ::close(fd) != 0 || std::rename(temporary.constData(), QFile::encodeName(plain).constData()) != 0) {
            std::perror("plain write");
            std::exit(1);
        }
        return timer.nsecsElapsed() / 1e6;
    };
    compareSteps(pairs, "close with save, 32,767 (ms)", 2.0, gameSave, plainWrite);
}

}  // namespace

int main(int argc, char* argv[]) {
    int pairs = 15;
    std::string only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0)
            pairs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    const auto wanted = [&only](const char* measure) { return only.empty() || only == measure; };
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The game runs from a folder of its own, with no save: a new game.
    QTemporaryDir gameFolder;
    const QString game = gameFolder.filePath(QStringLiteral("fenyra"));
    QFile::copy(QStringLiteral(FENYRA_PROGRAM), game);
    const QDir programDir = QFileInfo(QStringLiteral(FENYRA_PROGRAM)).dir();
    for (const QString& module : programDir.entryList({QStringLiteral("libfenyra_*.so")}, QDir::Files))
        QFile::copy(programDir.filePath(module), gameFolder.filePath(module));
    const QString floor = QStringLiteral(FENYRA_FLOOR);

    std::printf("%-28s %10s %10s %9s\n", "measure", "game", "floor", "ratio");
    if (wanted("start")) {
        comparePrograms(game, floor, gameFolder.path(), "offscreen", pairs, "start, offscreen (ms)", 1.5,
                        "peak memory (MiB)", 1.35);
        if (!display.isEmpty())
            comparePrograms(game, floor, gameFolder.path(), "xcb", pairs, "start, xcb (ms)", 1.2, nullptr, 0);
        else
            std::printf("start, xcb: no DISPLAY, not measured\n");
    }
    if (wanted("history"))
        compareHistory(pairs);
    if (wanted("close"))
        compareClose(pairs);
    return 0;
}
