#include "platform/Platform.h"

#include <QFileInfo>
#include <QImageReader>

#include "platform/Errors.h"
#include "platform/RealServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// A signal handler may do almost nothing: it writes the signal's number into a
// pipe, and the event loop, which watches the other end, does the rest.
int g_signalPipe[2] = {-1, -1};
std::function<void()> g_endFromOutside;
bool g_endedFromOutside = false;
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

void noteSignal(int signal) {
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = saved;
}

void endFromOutsideOnce() {
    if (g_endedFromOutside || !g_endFromOutside)
        return;
    g_endedFromOutside = true;
    g_endFromOutside();
}

// At exit: the toolkit calls exit() once the display has gone away. (After an
// ordinary end the game has closed already, and there is nothing left to do.)
void endAtExit() { endFromOutsideOnce(); }

void setSignalAction(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
}

}  // namespace

void WatchEndsFromOutside(std::function<void()> end) {
    g_endFromOutside = std::move(end);
    g_endedFromOutside = false;
    if (!g_endFromOutside) {
        setSignalAction(SIG_DFL, 0);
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
            if (::read(g_signalPipe[0], &signal, 1) != 1)
                return;
            endFromOutsideOnce();
            sys().endBySignal(signal);
        });
        std::atexit(endAtExit);
    }
    // Reset to the default on delivery: a second signal ends the program at once.
    setSignalAction(noteSignal, SA_RESTART | SA_RESETHAND);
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
