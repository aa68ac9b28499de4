#include "platform/Platform.h"

#include "platform/Errors.h"
#include "platform/RealServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {
Dialogs* g_dialogs = nullptr;
RandomSource* g_random = nullptr;
SoundPlayer* g_sound = nullptr;
Screen* g_screen = nullptr;
System* g_system = nullptr;
HelpViewer* g_help = nullptr;
bool g_ended = false;

template <typename T>
T* swapService(T*& slot, T* next) {
    T* previous = slot;
    slot = next;
    return previous;
}

Dialogs& dialogs() { return g_dialogs ? *g_dialogs : RealDialogs(); }
RandomSource& random() { return g_random ? *g_random : RealRandom(); }
SoundPlayer& sound() { return g_sound ? *g_sound : RealSoundPlayer(); }
Screen& screen() { return g_screen ? *g_screen : RealScreen(); }
System& sys() { return g_system ? *g_system : RealSystem(); }
HelpViewer& help() { return g_help ? *g_help : RealHelpViewer(); }
}  // namespace

Dialogs* SetDialogs(Dialogs* d) { return swapService(g_dialogs, d); }
RandomSource* SetRandomSource(RandomSource* r) { return swapService(g_random, r); }
SoundPlayer* SetSoundPlayer(SoundPlayer* s) { return swapService(g_sound, s); }
Screen* SetScreen(Screen* s) { return swapService(g_screen, s); }
System* SetSystem(System* s) { return swapService(g_system, s); }
HelpViewer* SetHelpViewer(HelpViewer* h) { return swapService(g_help, h); }
void ResetProgramEnded() { g_ended = false; }

int MsgBox(const QString& text, int style, const QString& title) { return dialogs().msgBox(text, style, title); }
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return dialogs().inputBox(prompt, title, defaultText);
}

void Randomize() { random().randomize(); }
float Rnd() { return random().next(); }
int RndInt(int n) { return static_cast<int>(Rnd() * static_cast<float>(n)); }

void PlaySoundImage(const QByteArray& wave, bool loop) { sound().play(wave, loop); }
void StopSound() { sound().stop(); }

QByteArray LoadWaveResource(int n) {
    EnsureGameResources();
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(n));
    if (!file.open(QIODevice::ReadOnly))
        Raise(ErrFileNotFound, file.fileName());
    return file.readAll();
}

QImage LoadPicture(const QString& path) {
    EnsureGameResources();
    // A reader that may guess the format loads and asks every image plugin
    // before the built-in readers; the game's pictures are BMP and PNG, which
    // the toolkit reads itself.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

float ScreenWidthTwips() { return screen().widthTwips(); }
float ScreenHeightTwips() { return screen().heightTwips(); }

QString AppPath() { return sys().appPath(); }
QString NowText() { return sys().nowText(); }
void EndProgram() {
    g_ended = true;
    sys().endProgram();
}
bool ProgramEnded() { return g_ended; }

bool FileExists(const QString& path) {
    QFileInfo info(path);
    return info.exists() && info.isFile();
}

void Kill(const QString& path) {
    if (!FileExists(path))
        Raise(ErrFileNotFound, path);
    if (!QFile::remove(path))
        Raise(ErrPermissionDenied, path);
}

void ShowHelpContents(QWidget* owner, const QString& helpFile) { help().showContents(owner, helpFile); }

// ---- Ends from outside ------------------------------------------------------------------

namespace {

// A signal handler may do almost nothing: it notes the first end signal and
// writes it into a pipe, and the event loop, which watches the other end, does
// the rest. What the end uses lives until the process ends: it may run at exit,
// after the static objects of any file have gone.
int g_signalPipe[2] = {-1, -1};
std::function<void()>& endFromOutside() {
    static auto* end = new std::function<void()>;
    return *end;
}
bool g_endedFromOutside = false;
// The first end signal of the run, or 0. Those after it wait for its end.
std::atomic<int> g_firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free atomic");
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// What each end signal did before the watch began, put back when it ends;
// whether the watch handles it (a signal ignored when the game started stays ignored).
struct sigaction g_before[std::size(kEndSignals)];
bool g_handled[std::size(kEndSignals)] = {};
bool g_watching = false;

void noteSignal(int signal) {
    int none = 0;
    if (!g_firstSignal.compare_exchange_strong(none, signal))
        return;  // an end has begun already: this one waits for it
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = saved;
}

void endFromOutsideOnce() {
    if (g_endedFromOutside || !endFromOutside())
        return;
    g_endedFromOutside = true;
    endFromOutside()();
}

// The end of a signal: the game's end, then the program's, by the signal.
void endByTheFirstSignal() {
    const int signal = g_firstSignal.load();
    endFromOutsideOnce();
    sys().endBySignal(signal);
}

// At exit: the toolkit calls exit() once the display has gone away, and main()
// returns after the close. A signal that came while no event loop could take
// it (during the close's own save, or during this end) still ends the program,
// by the signal, once the game is saved and its lock given up.
void endAtExit() {
    if (!g_watching)
        return;
    endFromOutsideOnce();
    if (const int signal = g_firstSignal.load())
        sys().endBySignal(signal);
}

void forgetSignals() {
    unsigned char pending = 0;
    while (g_signalPipe[0] >= 0 && ::read(g_signalPipe[0], &pending, 1) == 1) {
    }
    g_firstSignal = 0;
}

}  // namespace

void WatchEndsFromOutside(std::function<void()> end) {
    endFromOutside() = std::move(end);
    g_endedFromOutside = false;
    if (!endFromOutside()) {
        if (g_watching) {
            for (size_t i = 0; i < std::size(kEndSignals); ++i)
                if (g_handled[i])
                    ::sigaction(kEndSignals[i], &g_before[i], nullptr);
        }
        g_watching = false;
        forgetSignals();
        return;
    }
    if (g_signalPipe[0] < 0) {
        if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            // The game runs on; only a signal ends it as it always did.
            std::perror("Fenyra: signals from outside are not watched");
            return;
        }
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            unsigned char signal = 0;
            if (::read(g_signalPipe[0], &signal, 1) != 1 || g_firstSignal.load() == 0)
                return;
            endByTheFirstSignal();
        });
        std::atexit(endAtExit);
    }
    if (g_watching)
        return;
    forgetSignals();
    // The handler stays for the whole watch: a second signal, of any kind, is
    // noted and waits. Only the first ends the program, once the game is saved.
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kEndSignals); ++i) {
        ::sigaction(kEndSignals[i], nullptr, &g_before[i]);
        // As nohup, or a shell starting a job in the background, asked.
        g_handled[i] = g_before[i].sa_handler != SIG_IGN;
        if (g_handled[i])
            ::sigaction(kEndSignals[i], &action, nullptr);
    }
    g_watching = true;
}

}  // namespace platform

// The resources live in the static library; register them once, explicitly, so
// that the linker cannot leave them out.
void EnsureGameResources() {
    static bool registered = false;
    if (!registered) {
        Q_INIT_RESOURCE(assets);
        registered = true;
    }
}
