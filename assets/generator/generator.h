#pragma once
// What the asset generator's parts share: the fixed-seed random source, the
// little-endian writing of the file headers, and the makers of every picture
// (pictures.cpp) and every sound (sounds.cpp) that main.cpp writes out.

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace assetgen {

constexpr double Pi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Small deterministic random source (one per asset, fixed seed).

struct Lcg {
    uint32_t state;
    explicit Lcg(uint32_t seed) : state(seed) {}
    uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    double uniform() { return (next() >> 8) / 16777216.0; }          // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double signedUnit() { return uniform() * 2.0 - 1.0; }            // [-1, 1)
};

// ---------------------------------------------------------------------------
// Little-endian fields of the BMP and WAVE headers

inline void putLe16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void putLe32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// ---------------------------------------------------------------------------
// Pictures

// A 24-bit Windows bitmap of the image, byte for byte the same on every run.
QByteArray encodeBmp24(const QImage& source);

QImage drawTile();       // the window background tile, 108 x 27
QImage drawLogo();       // the logo, 140 x 41
QImage drawMascot();     // the mascot and window icon, 32 x 32 with transparency
QImage drawRaceSheet();  // the race sprite sheet, 450 x 249
QImage drawEnding();     // the ending banner, 307 x 62

// ---------------------------------------------------------------------------
// Sounds, each a RIFF WAVE file image

QByteArray sound101();
QByteArray sound102();
QByteArray sound103();
QByteArray sound104();
QByteArray sound105();
QByteArray sound106();
QByteArray sound107();
QByteArray sound108();

}  // namespace assetgen
