// The game's sounds as a player hears them: played by the real player through a
// real audio server, and recorded twice at once from what reaches its output.
// Runs under tests/sound/with-pulse.sh, which starts a PulseAudio server with a
// null sink.
#include "common/CommonModule.h"
#include "platform/Platform.h"
#include "platform/RealServices.h"
#include "platform/WavePlayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kRate = 44100;              // the recording: mono, 16-bit, at this rate
constexpr double kWindow = 0.010;         // loudness is compared over windows this long
constexpr double kLoud = 0.03;            // RMS of a window that is plainly heard
constexpr double kSilent = 0.004;         // RMS of a window that is silent (a click is far above)
constexpr double kSoon = 0.5;             // a sound must start within this time of the ask
constexpr double kLeeway = 0.1;           // how far the time line may be off around an ask

// A sound's samples as floats in -1 .. 1, channels mixed down to one.
struct Clip {
    std::vector<float> samples;
    int rate = 0;
    double seconds() const { return double(samples.size()) / rate; }
};

Clip ClipOf(int number) {
    const platform::WaveData wave = platform::ParseWave(platform::LoadWaveResource(number));
    Clip clip;
    if (!wave.valid)
        return clip;
    clip.rate = wave.format.sampleRate();
    const int channels = wave.format.channelCount();
    const bool eightBit = wave.format.sampleFormat() == QAudioFormat::UInt8;
    const qsizetype frameBytes = channels * (eightBit ? 1 : 2);
    const auto* bytes = reinterpret_cast<const uchar*>(wave.pcm.constData());
    for (qsizetype at = 0; at + frameBytes <= wave.pcm.size(); at += frameBytes) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            if (eightBit)
                sum += (bytes[at + c] - 128) / 128.0f;
            else
                sum += qFromLittleEndian<qint16>(bytes + at + 2 * c) / 32768.0f;
        }
        clip.samples.push_back(sum / channels);
    }
    return clip;
}

// Loudness of a stretch of samples, with a running sum of squares for speed.
class Loudness {
public:
    Loudness(const std::vector<float>& s, int rate) : rate_(rate), sums_(s.size() + 1, 0.0) {
        for (size_t i = 0; i < s.size(); ++i)
            sums_[i + 1] = sums_[i] + double(s[i]) * s[i];
    }
    double seconds() const { return double(sums_.size() - 1) / rate_; }
    // RMS of the samples from second `from`, `length` seconds long; parts outside count as silence.
    double rms(double from, double length) const {
        const qint64 n = qint64(sums_.size()) - 1;
        const qint64 a = std::clamp<qint64>(qint64(std::llround(from * rate_)), 0, n);
        const qint64 b = std::clamp<qint64>(qint64(std::llround((from + length) * rate_)), 0, n);
        const qint64 count = qint64(std::llround(length * rate_));
        if (count <= 0)
            return 0;
        return std::sqrt((sums_[b] - sums_[a]) / double(count));
    }

private:
    int rate_;
    std::vector<double> sums_;
};

// Records the monitor of the audio server's default output with parec while the
// test runs, keeping when each piece arrived so that the ask for a sound can be
// placed on the recording's time line. Recorders on one clock can tell where a
// moment of one's time line lies on the other's.
class Recorder {
public:
    explicit Recorder(const QElapsedTimer& clock) : clock_(clock) {}
    bool start(QString* why) {
        process_.setProgram(QStringLiteral("parec"));
        process_.setArguments({QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                               QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                               QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { take(); });
        process_.start();
        if (!process_.waitForStarted(5000)) {
            *why = QStringLiteral("parec did not start: ") + process_.errorString();
            return false;
        }
        // The recording is running once a good half second has come in.
        QElapsedTimer waited;
        waited.start();
        while (samples_.size() < size_t(kRate / 2) && waited.elapsed() < 10000)
            QTest::qWait(20);
        if (samples_.size() < size_t(kRate / 2)) {
            *why = QStringLiteral("parec recorded nothing: ") +
                   QString::fromLocal8Bit(process_.readAllStandardError());
            return false;
        }
        return true;
    }
    void finish() {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }

    // Now, on the recording's time line (seconds from its first sample).
    double now() const { return clock_.nsecsElapsed() / 1e9 - origin_; }
    // The moment `seconds` on the time line of `other` (on the same clock), on this one's.
    double fromLineOf(const Recorder& other, double seconds) const { return seconds + other.origin_ - origin_; }
    // Lets the recording run until it holds `seconds` on the time line; false if
    // the recorder stopped before.
    [[nodiscard]] bool recordUntil(double seconds) {
        while (double(samples_.size()) / kRate < seconds) {
            if (process_.state() != QProcess::Running) {
                qWarning("parec stopped: %s", process_.readAllStandardError().constData());
                return false;
            }
            QTest::qWait(10);
        }
        return true;
    }
    Loudness loudness() const { return Loudness(samples_, kRate); }
    double seconds() const { return double(samples_.size()) / kRate; }
    bool save(const QString& path) const {
        QByteArray pcm;
        for (float s : samples_) {
            const auto v = qToLittleEndian(qint16(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L)));
            pcm.append(reinterpret_cast<const char*>(&v), 2);
        }
        QByteArray head("RIFF");
        auto le32 = [&head](quint32 v) {
            v = qToLittleEndian(v);
            head.append(reinterpret_cast<const char*>(&v), 4);
        };
        auto le16 = [&head](quint16 v) {
            v = qToLittleEndian(v);
            head.append(reinterpret_cast<const char*>(&v), 2);
        };
        le32(quint32(36 + pcm.size()));
        head.append("WAVEfmt ");
        le32(16), le16(1), le16(1), le32(kRate), le32(kRate * 2), le16(2), le16(16);
        head.append("data");
        le32(quint32(pcm.size()));
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(head + pcm) == head.size() + pcm.size();
    }
    const std::vector<float>& samples() const { return samples_; }

private:
    void take() {
        const double arrived = clock_.nsecsElapsed() / 1e9;
        pending_ += process_.readAllStandardOutput();
        const qsizetype whole = pending_.size() & ~qsizetype(1);
        for (qsizetype at = 0; at < whole; at += 2)
            samples_.push_back(qFromLittleEndian<qint16>(pending_.constData() + at) / 32768.0f);
        pending_.remove(0, whole);
        // A sample is on the server no later than when it reaches us; the earliest
        // arrival against the samples before it fixes where the time line begins.
        const double start = arrived - double(samples_.size()) / kRate;
        if (!haveOrigin_ || start < origin_) {
            origin_ = start;
            haveOrigin_ = true;
        }
    }

    QProcess process_;
    const QElapsedTimer& clock_;
    QByteArray pending_;
    std::vector<float> samples_;
    double origin_ = 0;
    bool haveOrigin_ = false;
};

// What the recording shows of one sound.
struct Heard {
    double start = 0;     // where the sound's first sample lies on the time line
    double mismatch = 0;  // mean loudness difference over the sound, per window
};

// Finds where `clip` begins in the recording between `from` and `to`: first the
// place, in steps of a millisecond, whose loudness follows the sound's best over
// its first `length` seconds (all of it by default); then, within a few
// milliseconds of it, the sample where the waveforms themselves line up best.
Heard Locate(const std::vector<float>& samples, const Clip& clip, double from, double to,
             std::optional<double> length = std::nullopt) {
    const Loudness recording(samples, kRate);
    const Loudness own(clip.samples, clip.rate);
    std::vector<double> envelope;
    for (double t = 0; t + kWindow <= length.value_or(clip.seconds()); t += kWindow)
        envelope.push_back(own.rms(t, kWindow));
    Heard best{from, 1e9};
    for (double at = from; at <= to; at += 0.001) {
        double sum = 0;
        for (size_t k = 0; k < envelope.size(); ++k)
            sum += std::abs(recording.rms(at + k * kWindow, kWindow) - envelope[k]);
        if (sum / envelope.size() < best.mismatch)
            best = {at, sum / envelope.size()};
    }

    // The sound at the recording's rate, over its first 0.3 seconds at most.
    const double span = std::min({0.3, clip.seconds(), length.value_or(clip.seconds())});
    std::vector<double> wave;
    for (int i = 0; i < int(span * kRate); ++i) {
        const double x = double(i) * clip.rate / kRate;
        const size_t a = size_t(x);
        const double f = x - a;
        const double next = a + 1 < clip.samples.size() ? clip.samples[a + 1] : 0.0;
        wave.push_back(clip.samples[a] * (1 - f) + next * f);
    }
    const qint64 centre = qint64(std::llround(best.start * kRate));
    double bestScore = -1e300;
    qint64 bestAt = centre;
    for (qint64 at = centre - kRate / 100; at <= centre + kRate / 100; ++at) {
        double score = 0;
        for (size_t i = 0; i < wave.size(); ++i) {
            const qint64 j = at + qint64(i);
            if (j >= 0 && j < qint64(samples.size()))
                score += wave[i] * samples[size_t(j)];
        }
        if (score > bestScore) {
            bestScore = score;
            bestAt = at;
        }
    }
    best.start = double(bestAt) / kRate;
    return best;
}

// What is wrong with one window `t` seconds into the sound, heard at `heard`
// where the sound has `expected`; an empty text if nothing is.
QString WindowWrong(double t, double expected, double heard) {
    if (expected >= kLoud && heard < 0.6 * expected)
        return QStringLiteral("at %1 s into the sound a window that should be heard at %2 is %3")
            .arg(t, 0, 'f', 3).arg(expected, 0, 'f', 3).arg(heard, 0, 'f', 3);
    if (expected < kSilent / 2 && heard > kSilent)
        return QStringLiteral("at %1 s into the sound a window that should be silent is heard at %2")
            .arg(t, 0, 'f', 3).arg(heard, 0, 'f', 3);
    if (std::abs(heard - expected) > 0.25 * expected + 0.02)
        return QStringLiteral("at %1 s into the sound a window is heard at %2 instead of %3")
            .arg(t, 0, 'f', 3).arg(heard, 0, 'f', 3).arg(expected, 0, 'f', 3);
    return {};
}

// One recording of a sound: its loudness, and where the sound begins in it.
struct Take {
    Loudness recording;
    double start = 0;
};

// Compares the recordings from where the sound starts in each with the sound,
// window by window, up to `until` seconds into the sound (its whole length by
// default). Returns what is wrong, or an empty text: every window that the sound
// fills is heard about as loud, and where the sound is silent the recording is
// silent too. With more than one recording of the same output, a window is wrong
// only where every recording has it wrong: what the output played is in all of
// them, while a recording that missed a stretch has it missing alone. Such
// stretches are listed in `missedByOne`.
QString Compare(const std::vector<Take>& takes, const Clip& clip, std::optional<double> until = std::nullopt,
                QStringList* missedByOne = nullptr) {
    const Loudness own(clip.samples, clip.rate);
    const double end = until.value_or(clip.seconds());
    for (double t = 0; t + kWindow <= end; t += kWindow) {
        // Looped sounds go on past their end: fold the time back into the sound.
        const double inClip = std::fmod(t, clip.seconds());
        const double expected = own.rms(inClip, kWindow);
        QStringList wrong;
        for (const Take& take : takes) {
            const QString w = WindowWrong(t, expected, take.recording.rms(take.start + t, kWindow));
            if (!w.isEmpty())
                wrong << QStringLiteral("recording %1: %2").arg(&take - takes.data() + 1).arg(w);
        }
        if (wrong.size() == qsizetype(takes.size()))
            return wrong.join(QStringLiteral("; "));
        if (!wrong.isEmpty() && missedByOne)
            *missedByOne << wrong;
    }
    return {};
}

// The loudest window between two points of the time line.
double LoudestWindow(const Loudness& recording, double from, double to) {
    double loudest = 0;
    for (double t = from; t + kWindow <= to; t += kWindow / 2)
        loudest = std::max(loudest, recording.rms(t, kWindow));
    return loudest;
}

}  // namespace

class TestSoundHeard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void aSoundIsHeardSoonForItsLength_data();
    void aSoundIsHeardSoonForItsLength();
    void aNewSoundReplacesTheOnePlaying_data();
    void aNewSoundReplacesTheOnePlaying();
    void theRaceTuneLoopsUntilStopped();
    void soundEffectsOffPlayNothing();
    void askingForSoundsLetsNothingElseRun();

private:
    // Waits for a stretch of silence, so that a test starts on a quiet server.
    void settle();
    // What is wrong with how `clip` is heard from `start` on the recording's time
    // line, up to `until` seconds into it (see Compare), or an empty text. The
    // second recording is measured too, its sound found near the same moment by
    // the first `length` seconds of it (see Locate).
    QString heardWrong(const Clip& clip, double start, std::optional<double> until = std::nullopt,
                       std::optional<double> length = std::nullopt);

    QElapsedTimer clock_;
    Recorder recorder_{clock_};
    // A second recording of the same output, made at the same time by a parec of
    // its own: a stretch that the output really played without the sound is
    // missing from both, while one that a recording lost on its way (the server's
    // stream to parec, parec itself, its pipe) is missing from that one only.
    Recorder witness_{clock_};
    std::vector<double> delays_;
};

QString TestSoundHeard::heardWrong(const Clip& clip, double start, std::optional<double> until,
                                   std::optional<double> length) {
    if (!witness_.recordUntil(witness_.fromLineOf(recorder_, recorder_.seconds())))
        return QStringLiteral("the second recording stopped");
    const double near = witness_.fromLineOf(recorder_, start);
    const Heard second = Locate(witness_.samples(), clip, near - 0.1, near + 0.1, length);
    QStringList missedByOne;
    const QString wrong = Compare({Take{recorder_.loudness(), start}, Take{witness_.loudness(), second.start}}, clip,
                                  until, &missedByOne);
    if (!missedByOne.isEmpty())
        qInfo("%lld windows were heard right in one recording only, the first: %s",
              qlonglong(missedByOne.size()), qPrintable(missedByOne.front()));
    return wrong;
}

void TestSoundHeard::initTestCase() {
    EnsureGameResources();
    QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(),
             "no audio output: run this test under tests/sound/with-pulse.sh");
    clock_.start();
    QString why;
    QVERIFY2(recorder_.start(&why), qPrintable(why));
    QVERIFY2(witness_.start(&why), qPrintable(why));
}

void TestSoundHeard::cleanupTestCase() {
    Sound(0);
    recorder_.finish();
    witness_.finish();
    // FENYRA_SOUND_RECORDING=file.wav keeps the recording, to listen to it, and
    // the second one beside it as file.wav.second.wav.
    const QString keep = qEnvironmentVariable("FENYRA_SOUND_RECORDING");
    if (!keep.isEmpty()) {
        QVERIFY2(recorder_.save(keep), qPrintable(keep));
        QVERIFY2(witness_.save(keep + QStringLiteral(".second.wav")), qPrintable(keep));
    }
    if (!delays_.empty()) {
        std::sort(delays_.begin(), delays_.end());
        qInfo("sound start after the ask: %.0f ms at best, %.0f ms median, %.0f ms at worst (%zu sounds)",
              delays_.front() * 1000, delays_[delays_.size() / 2] * 1000, delays_.back() * 1000,
              delays_.size());
    }
}

void TestSoundHeard::init() {
    SetNewGameValues();  // sound effects on
    Sound(0);
    settle();
}

void TestSoundHeard::settle() {
    const double since = recorder_.now();
    for (int tries = 0; tries < 50; ++tries) {
        QVERIFY(recorder_.recordUntil(recorder_.now()));
        const Loudness l = recorder_.loudness();
        if (l.seconds() - since > 0.3 && LoudestWindow(l, l.seconds() - 0.3, l.seconds()) < kSilent)
            return;
        QTest::qWait(100);
    }
    QFAIL("the output never fell silent");
}

void TestSoundHeard::aSoundIsHeardSoonForItsLength_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("101 draw panel opening") << 101;
    QTest::newRow("103 win") << 103;
    QTest::newRow("104 no win, stereo") << 104;
    QTest::newRow("106 purchase, 16-bit") << 106;
    QTest::newRow("107 number revealed") << 107;
    QTest::newRow("108 click") << 108;
}

void TestSoundHeard::aSoundIsHeardSoonForItsLength() {
    QFETCH(int, number);
    const Clip clip = ClipOf(number);
    QVERIFY(!clip.samples.empty());

    const double asked = recorder_.now();
    Sound(static_cast<int16_t>(number));
    QVERIFY(recorder_.recordUntil(asked + kSoon + clip.seconds() + 0.5));
    const Loudness recording = recorder_.loudness();

    QVERIFY2(LoudestWindow(recording, asked, asked + kSoon + clip.seconds()) >= kLoud, "nothing was heard");
    const Heard heard = Locate(recorder_.samples(), clip, asked - 0.05, asked + kSoon);
    const double delay = heard.start - asked;
    qInfo("sound %d starts %.0f ms after the ask", number, delay * 1000);
    delays_.push_back(delay);

    // Heard from its first sample to its last, as loud as it is, and then nothing.
    const QString wrong = heardWrong(clip, heard.start);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY2(LoudestWindow(recording, heard.start + clip.seconds(), heard.start + clip.seconds() + 0.4) < kSilent,
             "the sound goes on after its end");
    QVERIFY2(LoudestWindow(recording, asked - 0.3, heard.start) < kSilent, "something is heard before the sound");
}

void TestSoundHeard::aNewSoundReplacesTheOnePlaying_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<double>("after");
    QTest::newRow("no-win tune cut by a number") << 104 << 107 << 0.4;
    QTest::newRow("win tune cut by a purchase") << 103 << 106 << 0.3;
    QTest::newRow("race tune cut by a click") << 105 << 108 << 1.0;
}

void TestSoundHeard::aNewSoundReplacesTheOnePlaying() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(double, after);
    const Clip one = ClipOf(first);
    const Clip two = ClipOf(second);

    const double askedFirst = recorder_.now();
    Sound(static_cast<int16_t>(first));
    QTest::qWait(int(after * 1000));
    const double askedSecond = recorder_.now();
    Sound(static_cast<int16_t>(second));
    // Long enough to hear the first one to its end, or its loop going on.
    const double rest = std::min(one.seconds() - after, 3.0);
    QVERIFY(recorder_.recordUntil(askedSecond + std::max(rest, two.seconds() + kSoon) + 0.5));
    const Loudness recording = recorder_.loudness();

    const Heard heardOne = Locate(recorder_.samples(), one, askedFirst - 0.05, askedFirst + kSoon, after);
    const Heard heardTwo = Locate(recorder_.samples(), two, askedSecond - 0.05, askedSecond + kSoon);
    delays_.push_back(heardTwo.start - askedSecond);

    // The first is heard up to the second, the second on its own and to its end,
    // and after it nothing: the first does not come back or go on underneath.
    QVERIFY2(heardTwo.start > heardOne.start, "the second sound is not heard after the first");
    QString wrong = heardWrong(one, heardOne.start, askedSecond - heardOne.start - kLeeway, after);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("first sound: ") + wrong));
    wrong = heardWrong(two, heardTwo.start);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("second sound: ") + wrong));
    QVERIFY2(LoudestWindow(recording, heardTwo.start + two.seconds(), recording.seconds()) < kSilent,
             "the first sound goes on after the second");
}

void TestSoundHeard::theRaceTuneLoopsUntilStopped() {
    const Clip tune = ClipOf(105);
    const double asked = recorder_.now();
    Sound(105);
    // The player's sink says so when its queue on the server runs dry: it falls
    // idle, which a looping sound otherwise never does. That is the game's gap, a
    // click a player hears, whatever the recordings show.
    std::vector<double> ranDry;
    QObject* player = dynamic_cast<QObject*>(&platform::RealSoundPlayer());
    QVERIFY(player);
    const QList<QAudioSink*> sinks = player->findChildren<QAudioSink*>();
    const auto playing = std::find_if(sinks.begin(), sinks.end(),
                                      [](QAudioSink* s) { return s->state() != QAudio::StoppedState; });
    QVERIFY2(playing != sinks.end(), "the tune has no sink playing it");
    QObject watching;  // ends the watch with this test
    connect(*playing, &QAudioSink::stateChanged, &watching, [&](QAudio::State state) {
        if (state == QAudio::IdleState)
            ranDry.push_back(recorder_.now() - asked);
    });
    // The game's thread is busy for a moment now and then (a window opening, a
    // draw chosen without a pause): the tune must not stop for it.
    QVERIFY(recorder_.recordUntil(asked + 3.0));
    QThread::msleep(600);
    // Past the tune's own end and well into its second round.
    QVERIFY(recorder_.recordUntil(asked + tune.seconds() + 2.5));
    // Sound effects switched off during the race: a new sound neither plays nor
    // stops the tune, but the stop at the finish still ends it.
    SaveData.SoundOn = 0;
    const double offAt = recorder_.now() - asked;
    Sound(106);
    QVERIFY(recorder_.recordUntil(recorder_.now() + 1.0));
    const double stopAsked = recorder_.now();
    QVERIFY2(ranDry.empty(),
             qPrintable(QStringLiteral("the player's queue ran dry: its sink fell idle (seen %1 s after the tune began)")
                            .arg(ranDry.empty() ? 0 : ranDry.front(), 0, 'f', 3)));
    Sound(0);
    QVERIFY(recorder_.recordUntil(stopAsked + 1.5));

    // Measured once the tune has ended, so that the measuring keeps nothing waiting.
    const Loudness recording = recorder_.loudness();
    const Heard heard = Locate(recorder_.samples(), tune, asked - 0.05, asked + kSoon, 2.0);
    delays_.push_back(heard.start - asked);
    const QString wrong = heardWrong(tune, heard.start, stopAsked - heard.start - kLeeway, 2.0);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 (the tune is %2 s long; the thread was busy from 3.0 s "
                                                        "to 3.6 s; sound effects were off from %3 s)")
                                             .arg(wrong)
                                             .arg(tune.seconds(), 0, 'f', 2)
                                             .arg(offAt, 0, 'f', 2)));

    QVERIFY2(LoudestWindow(recording, stopAsked + kSoon, recording.seconds()) < kSilent,
             "the tune goes on after the stop");
    double lastHeard = stopAsked;
    for (double t = stopAsked; t + kWindow <= recording.seconds(); t += kWindow)
        if (recording.rms(t, kWindow) >= kSilent)
            lastHeard = t + kWindow;
    qInfo("the tune is last heard %.0f ms after the stop is asked", (lastHeard - stopAsked) * 1000);
}

void TestSoundHeard::soundEffectsOffPlayNothing() {
    SaveData.SoundOn = 0;
    const double asked = recorder_.now();
    for (int number = 101; number <= 108; ++number) {
        Sound(static_cast<int16_t>(number));
        QTest::qWait(50);
    }
    QVERIFY(recorder_.recordUntil(asked + 2.5));
    const Loudness recording = recorder_.loudness();
    QVERIFY2(LoudestWindow(recording, asked, recording.seconds()) < kSilent,
             "a sound is heard with sound effects off");

    // Switched on again, the same call is heard: the silence above was the setting's.
    SaveData.SoundOn = 1;
    const double again = recorder_.now();
    Sound(107);
    QVERIFY(recorder_.recordUntil(again + kSoon + 0.5));
    QVERIFY(LoudestWindow(recorder_.loudness(), again, again + kSoon + 0.5) >= kLoud);
}

void TestSoundHeard::askingForSoundsLetsNothingElseRun() {
    // The game's handlers run to their end: a timer or a click that is waiting
    // must not run inside a call that starts, replaces or stops a sound.
    bool ran = false;
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    Sound(103);
    Sound(106);
    Sound(105);
    Sound(0);
    const double asked = recorder_.now();
    Sound(107);
    QVERIFY2(!ran, "an event ran inside a call of Sound");
    QTRY_VERIFY(ran);

    // And the sound asked for last is the one heard.
    QVERIFY(recorder_.recordUntil(asked + 1.0));
    const Clip clip = ClipOf(107);
    const Heard heard = Locate(recorder_.samples(), clip, asked - 0.3, asked + kSoon);
    const QString wrong = heardWrong(clip, heard.start);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// As QTEST_MAIN, but the process ends as soon as the application has gone with
// the game's player: Qt Multimedia's PulseAudio engine is torn down later, among
// the C++ run-time's exit handlers, where it races its own mainloop thread and
// once in many runs aborts inside libpulse ("io_events_please_scan == 0"), after
// every measurement has been made and reported. The verdict is the measurements'.
int main(int argc, char* argv[]) {
    int result = 0;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        TestSoundHeard test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    std::fflush(nullptr);
    std::_Exit(result);
}

#include "tst_sound_heard.moc"
