#pragma once
// One voice of sound: plays a RIFF WAVE image from memory through Qt Multimedia,
// once or in a loop. Silent, and harmless, where the machine has no audio output.
// It lives in a library of its own, libfenyra_sound.so beside the program, that
// the program loads once its window is on the screen (SoundModule.h): Qt
// Multimedia and the libraries it brings are not needed before a sound.

#include "platform/Platform.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QPointer>

class QAudioSink;

namespace platform {

// The PCM samples and their format, read from a WAVE image.
struct WaveData {
    QAudioFormat format;
    QByteArray pcm;
    bool valid = false;
};

// Reads the "fmt " and "data" chunks of an uncompressed PCM WAVE image.
WaveData ParseWave(const QByteArray& image);

class WavePlayer final : public QObject, public SoundPlayer {
public:
    WavePlayer();
    ~WavePlayer() override;
    void play(const QByteArray& wave, bool loop) override;
    void stop() override;

private:
    // The sink of the sound playing, a child of the player; the samples it reads
    // belong to its source, a child of the sink, and so stay while it plays.
    QPointer<QAudioSink> sink_;
};

}  // namespace platform

// The program's one player (the library's entry point).
extern "C" platform::SoundPlayer* fenyra_sound_player();
