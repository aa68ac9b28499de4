#include "platform/WavePlayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QAudioSink>
#include <QMediaDevices>
#include <QtEndian>
#include <QIODevice>

#include <limits>

namespace platform {

namespace {

// Hands the samples to the sink, from the start again at the end when looping.
class PcmSource final : public QIODevice {
public:
    PcmSource(const QByteArray& pcm, bool loop, QObject* parent) : QIODevice(parent), pcm_(pcm), loop_(loop) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        if (loop_ && !pcm_.isEmpty())
            return std::numeric_limits<int>::max();
        return (pcm_.size() - pos_) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        qint64 written = 0;
        while (written < maxSize) {
            if (pos_ >= pcm_.size()) {
                if (!loop_ || pcm_.isEmpty())
                    break;
                pos_ = 0;
            }
            const qint64 n = std::min<qint64>(maxSize - written, pcm_.size() - pos_);
            memcpy(data + written, pcm_.constData() + pos_, static_cast<size_t>(n));
            pos_ += n;
            written += n;
        }
        return written;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray pcm_;  // shares the samples, so they stay while the sound plays
    bool loop_;
    qint64 pos_ = 0;
};

constexpr qint64 kQueuedMicroseconds = 1000000;

quint32 le32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

}  // namespace

WaveData ParseWave(const QByteArray& image) {
    WaveData out;
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return out;
    qsizetype at = 12;
    bool haveFormat = false;
    while (at + 8 <= image.size()) {
        const QByteArray id = image.mid(at, 4);
        const quint32 size = le32(image, at + 4);
        const qsizetype body = at + 8;
        if (size > static_cast<quint32>(image.size() - body))
            break;
        if (id == "fmt " && size >= 16) {
            const quint16 tag = le16(image, body);
            const quint16 channels = le16(image, body + 2);
            const quint32 rate = le32(image, body + 4);
            const quint16 bits = le16(image, body + 14);
            if (tag != 1 || (bits != 8 && bits != 16) || channels == 0)
                return out;
            out.format.setSampleRate(static_cast<int>(rate));
            out.format.setChannelCount(channels);
            out.format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            haveFormat = true;
        } else if (id == "data") {
            out.pcm = image.mid(body, size);
        }
        at = body + size + (size & 1);
    }
    out.valid = haveFormat && !out.pcm.isEmpty();
    return out;
}

WavePlayer::WavePlayer() = default;

WavePlayer::~WavePlayer() {
    // At the end of the program the sink goes at once, with the player.
    if (sink_)
        sink_->stop();
    delete sink_;
}

void WavePlayer::stop() {
    if (!sink_)
        return;
    // The sound ends here; the sink itself is deleted later, from the event loop,
    // because deleting it runs the event loop, and a game handler that asks for a
    // sound must run to its end with no other event in between.
    sink_->stop();
    sink_->deleteLater();
    sink_ = nullptr;
}

void WavePlayer::play(const QByteArray& wave, bool loop) {
    stop();
    const WaveData data = ParseWave(wave);
    if (!data.valid)
        return;  // a sound that cannot be played is passed over in silence
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(data.format))
        return;
    sink_ = new QAudioSink(device, data.format, this);
    // The sink is fed from this thread; a second of samples queued ahead lets the
    // race tune play on without a gap while a handler keeps the thread busy.
    sink_->setBufferSize(data.format.bytesForDuration(kQueuedMicroseconds));
    auto* source = new PcmSource(data.pcm, loop, sink_);
    source->open(QIODevice::ReadOnly);
    sink_->start(source);
}

namespace {
WavePlayer* g_player = nullptr;
void destroyPlayer() {
    delete g_player;
    g_player = nullptr;
}
}  // namespace

}  // namespace platform

// The program's one player, made on the first call and ended with the
// application, before Qt Multimedia goes. The program finds it here when it
// loads this library (see SoundModule.h).
extern "C" platform::SoundPlayer* fenyra_sound_player() {
    using namespace platform;
    if (!g_player) {
        g_player = new WavePlayer;
        qAddPostRoutine(destroyPlayer);
    }
    return g_player;
}
