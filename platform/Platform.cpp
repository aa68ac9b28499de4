#include "platform/Platform.h"

#include "platform/Errors.h"
#include "platform/RealServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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
