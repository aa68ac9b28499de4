#include "platform/SoundModule.h"

#include "platform/RealServices.h"

#include <QCoreApplication>
#include <QLibrary>
#include <dlfcn.h>

namespace platform {

namespace {

class SilentPlayer final : public SoundPlayer {
public:
    void play(const QByteArray&, bool) override {}
    void stop() override {}
};

using PlayerOfLibrary = SoundPlayer* (*)();
constexpr char kEntry[] = "fenyra_sound_player";

SoundPlayer* loadPlayer() {
    // A program linked with the library (the tests) has it already.
    if (void* linked = ::dlsym(RTLD_DEFAULT, kEntry))
        return reinterpret_cast<PlayerOfLibrary>(linked)();
    // The game finds it beside itself; it stays loaded to the end.
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libfenyra_sound.so"));
    if (auto entry = reinterpret_cast<PlayerOfLibrary>(library.resolve(kEntry)))
        return entry();
    static SilentPlayer silent;
    return &silent;
}

SoundPlayer* g_player = nullptr;

}  // namespace

void LoadSound() {
    if (!g_player)
        g_player = loadPlayer();
}

SoundPlayer& RealSoundPlayer() {
    LoadSound();
    return *g_player;
}

}  // namespace platform
