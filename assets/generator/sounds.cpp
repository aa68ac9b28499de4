// The asset generator's sounds: the eight effects of the game, synthesised
// from harmonics and noise into PCM and written as RIFF WAVE images.

#include "generator.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

namespace {

// ---------------------------------------------------------------------------
// Sounds

struct WaveFormat {
    int bits;
    int channels;
    int rate;
};

QByteArray encodeWave(const WaveFormat& fmt, const std::vector<std::vector<double>>& channels)
{
    const size_t frames = channels.front().size();
    const int bytesPerSample = fmt.bits / 8;
    const uint32_t dataBytes = uint32_t(frames * size_t(fmt.channels) * size_t(bytesPerSample));
    QByteArray out;
    out.append("RIFF", 4);
    putLe32(out, 36 + dataBytes + (dataBytes & 1));
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    putLe32(out, 16);
    putLe16(out, 1);  // PCM
    putLe16(out, uint16_t(fmt.channels));
    putLe32(out, uint32_t(fmt.rate));
    putLe32(out, uint32_t(fmt.rate * fmt.channels * bytesPerSample));
    putLe16(out, uint16_t(fmt.channels * bytesPerSample));
    putLe16(out, uint16_t(fmt.bits));
    out.append("data", 4);
    putLe32(out, dataBytes);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < fmt.channels; ++c) {
            const double v = std::clamp(channels[size_t(c)][i], -1.0, 1.0);
            if (fmt.bits == 8) {
                // Unsigned: 128 is silence.
                out.append(char(uint8_t(std::clamp(128 + int(std::lround(v * 127.0)), 1, 255))));
            } else {
                putLe16(out, uint16_t(int16_t(std::clamp(int(std::lround(v * 32767.0)), -32767, 32767))));
            }
        }
    }
    if (dataBytes & 1)
        out.append('\0');
    return out;
}

double midiFreq(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A voice: a sum of harmonics (only those below the Nyquist frequency), with
// an attack, an exponential decay and a release at the end of the note.
struct Voice {
    std::vector<double> harmonics{1.0};  // amplitude of partial k+1
    double attack = 0.005;
    double decay = 0.3;     // time constant, seconds; <= 0 means sustain
    double release = 0.02;
    double vibratoDepth = 0.0;  // in semitones
    double vibratoRate = 5.5;
    double vibratoDelay = 0.15;
    double glide = 0.0;     // semitones glided from at the note's start
    double glideTime = 0.05;
    double inharmonic = 0.0;  // stretches partial k by (1 + inharmonic * k^2), for bells
};

// Adds one note to buf starting at time t (seconds), for dur seconds. With
// wrap, samples past the end continue at the start (for looping music).
void addNote(std::vector<double>& buf, int rate, double t, double dur, double note, double amp, const Voice& v,
             bool wrap = false)
{
    const double f0 = midiFreq(note);
    const size_t n = buf.size();
    const long start = std::lround(t * rate);
    const long length = std::lround((dur + v.release) * rate);
    std::vector<double> phase(v.harmonics.size(), 0.0);
    for (long i = 0; i < length; ++i) {
        const double s = double(i) / rate;
        double env = s < v.attack ? s / v.attack : 1.0;
        if (v.decay > 0)
            env *= std::exp(-std::max(0.0, s - v.attack) / v.decay);
        if (s > dur)
            env *= std::max(0.0, 1.0 - (s - dur) / v.release);
        double semis = 0.0;
        if (v.glide != 0.0 && s < v.glideTime)
            semis += v.glide * (1.0 - s / v.glideTime);
        if (v.vibratoDepth > 0 && s > v.vibratoDelay)
            semis += v.vibratoDepth * std::min(1.0, (s - v.vibratoDelay) / 0.2) * std::sin(2 * Pi * v.vibratoRate * s);
        const double f = f0 * std::pow(2.0, semis / 12.0);
        double sample = 0.0;
        for (size_t k = 0; k < v.harmonics.size(); ++k) {
            const double kk = double(k + 1);
            const double fk = f * kk * (1.0 + v.inharmonic * kk * kk);
            if (fk >= rate * 0.45)
                continue;
            phase[k] += 2 * Pi * fk / rate;
            sample += v.harmonics[k] * std::sin(phase[k]);
        }
        long idx = start + i;
        if (wrap)
            idx = ((idx % long(n)) + long(n)) % long(n);
        else if (idx < 0 || idx >= long(n))
            continue;
        buf[size_t(idx)] += amp * env * sample;
    }
}

// A burst of noise, smoothed by a one-pole low-pass (lowpass 0..1, higher is brighter)
// and optionally high-passed by differencing, with an exponential decay.
void addNoise(std::vector<double>& buf, int rate, double t, double dur, double amp, double decay, double brightness,
              uint32_t seed, bool highPass, bool wrap = false)
{
    Lcg rng(seed);
    const size_t n = buf.size();
    const long start = std::lround(t * rate);
    const long length = std::lround(dur * rate);
    double low = 0.0;
    double previous = 0.0;
    for (long i = 0; i < length; ++i) {
        const double s = double(i) / rate;
        low += brightness * (rng.signedUnit() - low);
        double x = low;
        if (highPass) {
            x = low - previous;
            previous = low;
        }
        const double env = std::exp(-s / decay) * std::min(1.0, s / 0.0008) * std::max(0.0, 1.0 - s / dur);
        long idx = start + i;
        if (wrap)
            idx = ((idx % long(n)) + long(n)) % long(n);
        else if (idx < 0 || idx >= long(n))
            continue;
        buf[size_t(idx)] += amp * env * x;
    }
}

// Scales a sound to the given peak, then fades its very start and end so that
// it neither starts nor stops with a click.
void finish(std::vector<std::vector<double>>& channels, int rate, double peak, double fadeIn, double fadeOut)
{
    double maxAbs = 1e-9;
    for (const auto& ch : channels)
        for (double v : ch)
            maxAbs = std::max(maxAbs, std::abs(v));
    const double gain = peak / maxAbs;
    for (auto& ch : channels) {
        const size_t n = ch.size();
        const size_t in = size_t(fadeIn * rate);
        const size_t out = size_t(fadeOut * rate);
        for (size_t i = 0; i < n; ++i) {
            double g = gain;
            if (in > 0 && i < in)
                g *= double(i) / double(in);
            if (out > 0 && i + out >= n)
                g *= double(n - 1 - i) / double(out);
            ch[i] *= g;
        }
    }
}

size_t framesFor(double seconds, int rate)
{
    // An even number of frames, so 8-bit mono data never needs a pad byte.
    size_t frames = size_t(std::lround(seconds * rate));
    return frames & ~size_t(1);
}
}  // namespace

// 101: the draw panel opening, one soft tick on every other timer tick.
QByteArray sound101()
{
    const WaveFormat fmt{8, 1, 44100};
    std::vector<std::vector<double>> ch(1, std::vector<double>(framesFor(0.10, fmt.rate), 0.0));
    Voice tick;
    tick.harmonics = {1.0, 0.25};
    tick.attack = 0.0015;
    tick.decay = 0.012;
    tick.release = 0.01;
    addNote(ch[0], fmt.rate, 0.002, 0.05, 86.0, 0.8, tick);   // D6
    addNote(ch[0], fmt.rate, 0.002, 0.03, 98.0, 0.25, tick);  // D7, a little sparkle
    addNoise(ch[0], fmt.rate, 0.002, 0.006, 0.25, 0.0015, 0.5, 101, true);
    finish(ch, fmt.rate, 0.30, 0.001, 0.01);
    return encodeWave(fmt, ch);
}

// 102: a short rising blip (kept with the others, though the game never plays it).
QByteArray sound102()
{
    const WaveFormat fmt{8, 1, 22050};
    std::vector<std::vector<double>> ch(1, std::vector<double>(framesFor(0.25, fmt.rate), 0.0));
    Voice blip;
    blip.harmonics = {1.0, 0.0, 0.3, 0.0, 0.12};
    blip.attack = 0.004;
    blip.decay = 0.06;
    blip.release = 0.03;
    blip.glide = -7.0;
    blip.glideTime = 0.06;
    addNote(ch[0], fmt.rate, 0.0, 0.14, 81.0, 1.0, blip);
    finish(ch, fmt.rate, 0.35, 0.002, 0.03);
    return encodeWave(fmt, ch);
}

// 103: a win, a bright rising arpeggio into a ringing major chord with sparkles.
QByteArray sound103()
{
    const WaveFormat fmt{16, 1, 16000};
    std::vector<std::vector<double>> ch(1, std::vector<double>(framesFor(1.42, fmt.rate), 0.0));
    Voice lead;
    lead.harmonics = {1.0, 0.45, 0.25, 0.12, 0.06};
    lead.attack = 0.006;
    lead.decay = 0.35;
    lead.release = 0.05;
    const double step = 0.085;
    const std::array<double, 4> rise = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (size_t i = 0; i < rise.size(); ++i)
        addNote(ch[0], fmt.rate, step * double(i), step * 1.4, rise[i], 0.55, lead);
    Voice ring = lead;
    ring.decay = 0.55;
    ring.release = 0.25;
    ring.vibratoDepth = 0.12;
    ring.vibratoRate = 6.0;
    ring.vibratoDelay = 0.2;
    const double chordAt = step * 4;
    addNote(ch[0], fmt.rate, chordAt, 0.8, 88, 0.55, ring);  // E6
    addNote(ch[0], fmt.rate, chordAt, 0.8, 84, 0.35, ring);  // C6
    addNote(ch[0], fmt.rate, chordAt, 0.8, 79, 0.30, ring);  // G5
    addNote(ch[0], fmt.rate, chordAt, 0.8, 60, 0.30, ring);  // C4 underneath
    Voice bell;
    bell.harmonics = {1.0, 0.3, 0.1};
    bell.attack = 0.002;
    bell.decay = 0.12;
    bell.release = 0.05;
    bell.inharmonic = 0.002;
    const std::array<double, 5> sparkle = {96, 100, 103, 108, 103};
    for (size_t i = 0; i < sparkle.size(); ++i)
        addNote(ch[0], fmt.rate, chordAt + 0.05 + 0.07 * double(i), 0.1, sparkle[i], 0.16, bell);
    finish(ch, fmt.rate, 0.55, 0.002, 0.12);
    return encodeWave(fmt, ch);
}

// 104: no luck, a gentle falling phrase, a little wider in stereo.
QByteArray sound104()
{
    const WaveFormat fmt{8, 2, 16000};
    const size_t frames = framesFor(1.67, fmt.rate);
    std::vector<std::vector<double>> ch(2, std::vector<double>(frames, 0.0));
    Voice soft;
    soft.harmonics = {1.0, 0.18, 0.22, 0.05, 0.06};
    soft.attack = 0.03;
    soft.decay = 0.9;
    soft.release = 0.08;
    soft.glide = 0.25;
    soft.glideTime = 0.06;
    const std::array<double, 3> steps = {67, 66, 65};  // G4 F#4 F4
    const double len = 0.27;
    for (size_t i = 0; i < steps.size(); ++i) {
        addNote(ch[0], fmt.rate, len * double(i), len * 0.85, steps[i], 0.6, soft);
        addNote(ch[1], fmt.rate, len * double(i) + 0.006, len * 0.85, steps[i] + 0.04, 0.6, soft);
    }
    Voice sigh = soft;
    sigh.decay = 0.6;
    sigh.release = 0.25;
    sigh.vibratoDepth = 0.35;
    sigh.vibratoRate = 4.5;
    sigh.vibratoDelay = 0.12;
    const double lastAt = len * 3;
    addNote(ch[0], fmt.rate, lastAt, 0.55, 64, 0.6, sigh);  // E4, wobbling away
    addNote(ch[1], fmt.rate, lastAt + 0.006, 0.55, 64.04, 0.6, sigh);
    Voice bass;
    bass.harmonics = {1.0, 0.3};
    bass.attack = 0.02;
    bass.decay = 0.5;
    bass.release = 0.2;
    addNote(ch[0], fmt.rate, lastAt, 0.5, 48, 0.35, bass);  // C3
    addNote(ch[1], fmt.rate, lastAt, 0.5, 48, 0.35, bass);
    finish(ch, fmt.rate, 0.5, 0.004, 0.15);
    return encodeWave(fmt, ch);
}

// 105: the race music, a quick galop that loops seamlessly: every note that
// rings past the end continues at the start of the file.
QByteArray sound105()
{
    const WaveFormat fmt{8, 1, 8000};
    const size_t frames = framesFor(18.78, fmt.rate);  // 150240 = 96 eighths of 1565 samples
    std::vector<std::vector<double>> ch(1, std::vector<double>(frames, 0.0));
    auto& buf = ch[0];
    constexpr int Steps = 96;
    const double eighth = double(frames) / Steps / fmt.rate;

    // Twelve bars, eight eighths each; 0 holds the previous note, -1 is a rest.
    constexpr int H = 0;
    const std::array<std::array<int, 8>, 12> melody = {{
        {67, 72, 76, 79, 76, 72, 76, 79},  // C
        {84, H, 83, 81, 79, H, 76, H},     // C
        {81, H, 79, 77, 81, H, 84, H},     // F
        {83, 81, 79, 77, 74, H, 67, H},    // G
        {76, 79, 84, 79, 76, 79, 84, 88},  // C
        {88, H, 84, 81, 76, H, 81, 84},    // Am
        {86, H, 84, 81, 77, H, 81, 86},    // Dm
        {83, H, 81, 79, 77, 76, 74, 71},   // G
        {81, 77, 72, 77, 81, 84, 81, 77},  // F
        {79, 74, 71, 74, 79, 83, 86, 77},  // G7
        {76, 79, 76, 72, 76, 79, 84, H},   // C
        {86, 84, 83, 81, 79, 77, 76, 74},  // G, running back to the top
    }};
    // Each bar's chord: bass root and the three notes of the off-beat stab.
    struct Chord {
        int root;
        std::array<int, 3> stab;
    };
    const std::array<Chord, 12> chords = {{
        {48, {64, 67, 72}}, {48, {64, 67, 72}}, {41, {65, 69, 72}}, {43, {62, 67, 71}},
        {48, {64, 67, 72}}, {45, {64, 69, 72}}, {38, {62, 65, 69}}, {43, {62, 67, 71}},
        {41, {65, 69, 72}}, {43, {62, 65, 71}}, {48, {64, 67, 72}}, {43, {62, 67, 71}},
    }};

    Voice lead;
    lead.harmonics = {1.0, 0.35, 0.3, 0.1, 0.12, 0.04};
    lead.attack = 0.006;
    lead.decay = 0.45;
    lead.release = 0.04;
    lead.vibratoDepth = 0.08;
    lead.vibratoRate = 6.0;
    lead.vibratoDelay = 0.18;
    Voice bass;
    bass.harmonics = {1.0, 0.5, 0.2, 0.1};
    bass.attack = 0.004;
    bass.decay = 0.16;
    bass.release = 0.03;
    Voice stab;
    stab.harmonics = {1.0, 0.3, 0.15};
    stab.attack = 0.003;
    stab.decay = 0.07;
    stab.release = 0.03;

    for (int bar = 0; bar < 12; ++bar) {
        // Melody: find each note's length from the holds that follow it.
        for (int s = 0; s < 8; ++s) {
            const int note = melody[size_t(bar)][size_t(s)];
            if (note <= 0)
                continue;
            int len = 1;
            int next = bar * 8 + s + 1;
            while (melody[size_t((next / 8) % 12)][size_t(next % 8)] == H && len < 4) {
                ++len;
                ++next;
            }
            const double t = eighth * (bar * 8 + s);
            addNote(buf, fmt.rate, t, eighth * len * 0.9, note, 0.42, lead, true);
        }
        const Chord& c = chords[size_t(bar)];
        for (int beat = 0; beat < 4; ++beat) {
            const double t = eighth * (bar * 8 + beat * 2);
            // Oom on the beat (root, fifth alternating), pah on the off-beat.
            const int bassNote = beat % 2 == 0 ? c.root : c.root + 7;
            addNote(buf, fmt.rate, t, eighth * 0.9, bassNote, 0.45, bass, true);
            for (int k = 0; k < 3; ++k)
                addNote(buf, fmt.rate, t + eighth, eighth * 0.45, c.stab[size_t(k)], 0.12, stab, true);
            // Light percussion: a hat on every off-beat, a softer snare on 2 and 4.
            addNoise(buf, fmt.rate, t + eighth, 0.05, 0.10, 0.012, 0.9, uint32_t(7000 + bar * 8 + beat), true,
                     true);
            if (beat % 2 == 1)
                addNoise(buf, fmt.rate, t, 0.10, 0.16, 0.04, 0.35, uint32_t(9000 + bar * 8 + beat), false, true);
        }
    }
    finish(ch, fmt.rate, 0.55, 0.0, 0.0);  // no fades: the end runs into the start
    return encodeWave(fmt, ch);
}

// 106: a card bought or a bet placed, a coin and a cash-register bell.
QByteArray sound106()
{
    const WaveFormat fmt{16, 1, 22050};
    std::vector<std::vector<double>> ch(1, std::vector<double>(framesFor(1.36, fmt.rate), 0.0));
    Voice coin;
    coin.harmonics = {1.0, 0.0, 0.28, 0.0, 0.1};
    coin.attack = 0.002;
    coin.decay = 0.5;
    coin.release = 0.02;
    addNote(ch[0], fmt.rate, 0.0, 0.075, 83, 0.45, coin);  // B5
    Voice ring = coin;
    ring.decay = 0.28;
    ring.release = 0.2;
    addNote(ch[0], fmt.rate, 0.075, 0.6, 88, 0.45, ring);  // E6
    Voice bell;
    bell.harmonics = {1.0, 0.5, 0.3, 0.15};
    bell.attack = 0.001;
    bell.decay = 0.35;
    bell.release = 0.3;
    bell.inharmonic = 0.012;
    bell.vibratoDepth = 0.05;
    bell.vibratoRate = 7.0;
    bell.vibratoDelay = 0.05;
    addNote(ch[0], fmt.rate, 0.16, 0.9, 93, 0.28, bell);  // A6 ring
    addNote(ch[0], fmt.rate, 0.16, 0.9, 100, 0.12, bell); // E7
    // The drawer's clink.
    addNoise(ch[0], fmt.rate, 0.15, 0.05, 0.35, 0.008, 0.8, 106, true);
    finish(ch, fmt.rate, 0.5, 0.002, 0.2);
    return encodeWave(fmt, ch);
}

// 107: a drawn number revealed, a short bright ding.
QByteArray sound107()
{
    const WaveFormat fmt{8, 1, 22050};
    std::vector<std::vector<double>> ch(1, std::vector<double>(framesFor(0.24, fmt.rate), 0.0));
    Voice ding;
    ding.harmonics = {1.0, 0.35, 0.18, 0.05};
    ding.attack = 0.002;
    ding.decay = 0.075;
    ding.release = 0.04;
    ding.inharmonic = 0.003;
    addNote(ch[0], fmt.rate, 0.0, 0.18, 88, 0.6, ding);   // E6
    addNote(ch[0], fmt.rate, 0.0, 0.18, 100, 0.2, ding);  // E7
    finish(ch, fmt.rate, 0.45, 0.001, 0.04);
    return encodeWave(fmt, ch);
}

// 108: a click, right at the start of a one-second file; the rest is silence.
QByteArray sound108()
{
    const WaveFormat fmt{8, 1, 22050};
    std::vector<std::vector<double>> ch(1, std::vector<double>(framesFor(1.00, fmt.rate), 0.0));
    Voice click;
    click.harmonics = {1.0, 0.2};
    click.attack = 0.0005;
    click.decay = 0.004;
    click.release = 0.01;
    addNote(ch[0], fmt.rate, 0.0005, 0.02, 95, 0.6, click);  // about 2 kHz
    addNoise(ch[0], fmt.rate, 0.0005, 0.012, 0.7, 0.0018, 0.6, 108, true);
    finish(ch, fmt.rate, 0.35, 0.0004, 0.0);
    return encodeWave(fmt, ch);
}
}  // namespace assetgen
