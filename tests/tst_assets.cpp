// The pictures and sounds compiled into the game: sizes and formats the windows
// rely on, the WAVE headers the sound player parses, and the sprite sheet's mask
// rules that let the race paint a runner with an AND of the mask and an XOR of
// the sprite.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// An empty array stands for a resource that is missing or cannot be opened, which the callers
// check for.
QByteArray readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Reads an unsigned little-endian 16-bit value at offset; offset + 2 must lie within bytes.
quint16 le16(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

// Same as le16 for 32 bits; offset + 4 must lie within bytes.
quint32 le32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

// ---- WAVE ------------------------------------------------------------------------

struct Wave {
    // The remaining fields hold the fmt chunk's values and the place of the data chunk's body.
    // They stay zero after an early error.
    QString error;  // empty when the image is a well-formed PCM WAVE
    int format = 0;
    int channels = 0;
    int rate = 0;
    int byteRate = 0;
    int blockAlign = 0;
    int bits = 0;
    int dataOffset = 0;
    int dataSize = 0;
};

// Checks the RIFF header and size, then walks the chunks until the first data chunk, which must
// come after a fmt chunk of at least 16 bytes.
Wave parseWave(const QByteArray& bytes)
{
    Wave w;
    if (bytes.size() < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE") {
        w.error = QStringLiteral("no RIFF/WAVE header");
        return w;
    }
    // The RIFF size counts everything after its own 8 header bytes, so a 1000-byte file must say
    // 992.
    if (le32(bytes, 4) != quint32(bytes.size() - 8)) {
        w.error = QStringLiteral("RIFF size %1 does not match the file (%2)").arg(le32(bytes, 4)).arg(bytes.size() - 8);
        return w;
    }
    bool haveFmt = false;
    int pos = 12;
    // Each chunk is a 4-byte id and a 4-byte little-endian size, followed by its body.
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const int size = int(le32(bytes, pos + 4));
        const int body = pos + 8;
        // A size above INT_MAX turns negative in the int cast and is rejected together with bodies
        // that run past the end.
        if (size < 0 || body + size > bytes.size()) {
            w.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return w;
        }
        if (id == "fmt ") {
            if (size < 16) {
                w.error = QStringLiteral("fmt chunk too short");
                return w;
            }
            w.format = le16(bytes, body);
            w.channels = le16(bytes, body + 2);
            w.rate = int(le32(bytes, body + 4));
            w.byteRate = int(le32(bytes, body + 8));
            w.blockAlign = le16(bytes, body + 12);
            w.bits = le16(bytes, body + 14);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                w.error = QStringLiteral("data before fmt");
                return w;
            }
            w.dataOffset = body;
            w.dataSize = size;
            // Parsing stops at the first data chunk; chunks after it are not examined.
            return w;
        }
        // A body of odd length is followed by a pad byte: a 17-byte chunk at 12 puts the next one
        // at 12 + 8 + 17 + 1 = 38.
        pos = body + size + (size & 1);
    }
    w.error = QStringLiteral("no data chunk");
    return w;
}

// Samples of one channel as signed values (8-bit data is unsigned around 128).
std::vector<int> channelSamples(const QByteArray& bytes, const Wave& w, int channel)
{
    std::vector<int> out;
    // Every width other than 8 bits is read as signed 16-bit.
    const int bytesPerSample = w.bits / 8;
    const int frames = w.dataSize / w.blockAlign;
    out.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        // A frame holds one sample per channel, so channel c of frame i sits c samples into that
        // frame's blockAlign bytes. A trailing partial frame is dropped by the division above.
        const int at = w.dataOffset + i * w.blockAlign + channel * bytesPerSample;
        if (w.bits == 8)
            out.push_back(int(uchar(bytes[at])) - 128);
        else
            out.push_back(int(qint16(le16(bytes, at))));
    }
    return out;
}

// ---- Sprite sheet ------------------------------------------------------------------

constexpr int SpriteW = 75;
// Five runners 75 pixels wide fill x 0 to 374, so the mask column starts at 375 and ends at the
// sheet's width of 450. Four frames 51 pixels high fill y 0 to 203, so the ground tiles start at
// 204, and their 45 rows end at the height of 249.
constexpr int SpriteH = 51;
constexpr int MaskX = 375;
constexpr int TileY = 204;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Black = 0x000000;
// The two dust greys are bitwise complements: 0x20 and 0xDF share no bit and together make 0xFF in
// each channel.
constexpr QRgb MaskDust = 0x202020;
constexpr QRgb SpriteDust = 0xDFDFDF;

// Drops the alpha byte so that pixels compare by colour alone.
QRgb rgbAt(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

QString hex(QRgb v) { return QStringLiteral("0x%1").arg(v & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

}  // namespace

// The sheet is loaded once in initTestCase, and every sprite test reads it from sheet_.
class tst_Assets : public QObject {
    Q_OBJECT

    QImage sheet_;

private slots:
    void initTestCase();

    void pictureFilesHaveTheirSizeAndBitDepth_data();
    void pictureFilesHaveTheirSizeAndBitDepth();
    void mascotIsOpaqueInTheMiddleAndTransparentInTheCorners();
    void logoIsVioletThenGreenOutlinedInDarkRedOnWhite();
    void backgroundTileStaysPaleBehindTheWindow();
    void endingBannerShowsTwoLinesOfColouredLettersOnBlack();

    void wavesHaveTheTablesFormatAndLength_data();
    void wavesHaveTheTablesFormatAndLength();
    void soundsAreAudibleAndNeverClip_data();
    void soundsAreAudibleAndNeverClip();
    void raceMusicLoopsWithoutAJump();
    void clickIsAtTheStartAndTheRestIsSilence();

    void maskHoldsOnlyWhiteBlackAndDustGrey();
    void spritesAreBlackOutsideAndLightGreyUnderTheDust();
    void runningFramesHaveDustAndTheStandingFrameHasNone();
    void runningFramesChangeFromFrameToFrame();
    void eachRunnerWearsItsColour_data();
    void eachRunnerWearsItsColour();
    void maskThenSpriteDrawsTheRunnerCleanlyOverAnyGround_data();
    void maskThenSpriteDrawsTheRunnerCleanlyOverAnyGround();
    void groundTilesLieAtY204InTheirColours();
};

void tst_Assets::initTestCase()
{
    // The resources live in the game's static library.
    Q_INIT_RESOURCE(assets);
    // Converting to RGB32 makes pixel() return plain RGB values to compare with the constants.
    sheet_ = QImage(QStringLiteral(":/pictures/race.bmp")).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!sheet_.isNull(), "the race sprite sheet does not load");
    QCOMPARE(sheet_.size(), QSize(450, 249));
}

// ---- Pictures -------------------------------------------------------------------------

void tst_Assets::pictureFilesHaveTheirSizeAndBitDepth_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("background tile") << ":/pictures/tile.bmp" << 108 << 27;
    QTest::newRow("logo") << ":/pictures/logo.bmp" << 140 << 41;
    QTest::newRow("race sprite sheet") << ":/pictures/race.bmp" << 450 << 249;
    QTest::newRow("ending banner") << ":/pictures/ending.bmp" << 307 << 62;
}

void tst_Assets::pictureFilesHaveTheirSizeAndBitDepth()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    const QByteArray bytes = readResource(path);
    // The file must be larger than the 14-byte file header plus the 40-byte info header, so every
    // offset read below lies within it.
    QVERIFY2(bytes.size() > 54, qPrintable(path + " is missing or too short"));
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    // The offsets follow the BMP layout: 2 file size, 10 start of pixel data, 14 info header size,
    // 18 width, 22 height, 28 bits per pixel, 30 compression.
    QCOMPARE(le32(bytes, 2), quint32(bytes.size()));      // file size
    QCOMPARE(le32(bytes, 14), quint32(40));               // BITMAPINFOHEADER
    QCOMPARE(int(qint32(le32(bytes, 18))), width);
    // A negative height marks rows stored top-down, so only its magnitude is compared.
    QCOMPARE(std::abs(int(qint32(le32(bytes, 22)))), height);
    QCOMPARE(le16(bytes, 28), quint16(24));               // 24 bits a pixel
    QCOMPARE(le32(bytes, 30), quint32(0));                // uncompressed
    // Rows are padded to a multiple of 4 bytes: width 307 gives 921 bytes, padded to 924. The
    // pixel data must fill the file exactly from its offset to the end.
    const int rowBytes = (width * 3 + 3) & ~3;
    QCOMPARE(qint64(bytes.size()) - qint64(le32(bytes, 10)), qint64(rowBytes) * height);

    const QImage img(path);
    QCOMPARE(img.size(), QSize(width, height));
    QVERIFY(!img.hasAlphaChannel());
}

void tst_Assets::mascotIsOpaqueInTheMiddleAndTransparentInTheCorners()
{
    const QImage img = QImage(QStringLiteral(":/pictures/mascot.png"));
    QCOMPARE(img.size(), QSize(32, 32));
    QVERIFY(img.hasAlphaChannel());
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(argb.pixel(corner)), 0);
    QCOMPARE(qAlpha(argb.pixel(16, 16)), 255);

    // A red face, a white muzzle, blue ears and nose, dark outlines.
    int red = 0, white = 0, blue = 0, dark = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = argb.pixel(x, y);
            // Only nearly opaque pixels are classified, and the else-if order counts each pixel in
            // the first class it fits.
            if (qAlpha(p) < 250)
                continue;
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (r > 180 && g < 110 && b < 110)
                ++red;
            else if (r > 235 && g > 235 && b > 235)
                ++white;
            else if (b > 150 && r < 120 && b > g)
                ++blue;
            else if (r + g + b < 150)
                ++dark;
        }
    }
    QVERIFY2(red > 150, qPrintable(QStringLiteral("red pixels: %1").arg(red)));
    QVERIFY2(white > 20, qPrintable(QStringLiteral("white pixels: %1").arg(white)));
    QVERIFY2(blue > 20, qPrintable(QStringLiteral("blue pixels: %1").arg(blue)));
    QVERIFY2(dark > 30, qPrintable(QStringLiteral("dark pixels: %1").arg(dark)));
}

void tst_Assets::logoIsVioletThenGreenOutlinedInDarkRedOnWhite()
{
    const QImage img = QImage(QStringLiteral(":/pictures/logo.bmp")).convertToFormat(QImage::Format_RGB32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(139, 0), QPoint(0, 40), QPoint(139, 40)})
        QCOMPARE(rgbAt(img, corner.x(), corner.y()), White);

    // The violet "Fe" stays left of the green "nyra".
    int violetRight = -1, greenLeft = 140, darkRed = 0;
    // violetRight starts left of every column and greenLeft one past the last, so if either colour
    // is absent the first check below fails.
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            const int h = c.hsvHue(), s = c.hsvSaturation(), v = c.value();
            // Pale, dark and grey pixels are skipped, which also removes the hue of -1 that QColor
            // gives achromatic colours.
            if (s < 120 || v < 60)
                continue;
            if (h >= 240 && h <= 275 && v > 120)
                violetRight = std::max(violetRight, x);
            else if (h >= 100 && h <= 160 && v > 100)
                greenLeft = std::min(greenLeft, x);
            else if ((h <= 10 || h >= 345) && v < 170)
                ++darkRed;
        }
    }
    QVERIFY2(violetRight > 0 && greenLeft < 140, "both colours of the name show");
    QVERIFY2(violetRight < greenLeft, qPrintable(QStringLiteral("violet up to x %1, green from x %2")
                                                     .arg(violetRight).arg(greenLeft)));
    QVERIFY2(darkRed > 150, qPrintable(QStringLiteral("dark red outline pixels: %1").arg(darkRed)));
}

void tst_Assets::backgroundTileStaysPaleBehindTheWindow()
{
    const QImage img = QImage(QStringLiteral(":/pictures/tile.bmp")).convertToFormat(QImage::Format_RGB32);
    int lettered = 0;
    bool violet = false, green = false;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            // Pale: no channel falls dark enough to fight the labels for attention.
            QVERIFY2(std::min({c.red(), c.green(), c.blue()}) >= 170,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(hex(c.rgb()))));
            if (c.rgb() != qRgb(255, 255, 255))
                ++lettered;
            if (c.hsvSaturation() > 25 && c.hsvHue() >= 235 && c.hsvHue() <= 275)
                violet = true;
            if (c.hsvSaturation() > 25 && c.hsvHue() >= 100 && c.hsvHue() <= 160)
                green = true;
        }
    }
    QVERIFY(violet);
    QVERIFY(green);
    // 108 * 27 / 2 = 1458, so the letters cover more than 200 pixels but less than half the tile.
    QVERIFY2(lettered > 200 && lettered < 108 * 27 / 2, qPrintable(QString::number(lettered)));
}

void tst_Assets::endingBannerShowsTwoLinesOfColouredLettersOnBlack()
{
    const QImage img = QImage(QStringLiteral(":/pictures/ending.bmp")).convertToFormat(QImage::Format_RGB32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(306, 0), QPoint(0, 61), QPoint(306, 61)})
        QCOMPARE(rgbAt(img, corner.x(), corner.y()), Black);
    // Coloured letters in both halves, and a black gap between the two lines.
    int top = 0, bottom = 0;
    std::vector<int> rowInk(62, 0);
    for (int y = 0; y < 62; ++y) {
        for (int x = 0; x < 307; ++x) {
            const QColor c(img.pixel(x, y));
            if (c.value() > 150 && c.hsvSaturation() > 80) {
                // Ink means bright, saturated pixels; y below 31 is the top half of the 62 rows.
                ++rowInk[size_t(y)];
                (y < 31 ? top : bottom) += 1;
            }
        }
    }
    QVERIFY2(top > 600 && bottom > 600, qPrintable(QStringLiteral("%1 / %2").arg(top).arg(bottom)));
    // At least one row among rows 20 to 41 holds no ink, which is the gap between the two lines.
    QVERIFY(*std::min_element(rowInk.begin() + 20, rowInk.begin() + 42) == 0);
}

// ---- Sounds ----------------------------------------------------------------------------

void tst_Assets::wavesHaveTheTablesFormatAndLength_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("seconds");
    // The columns are the resource number, bits per sample, channels, sample rate and length in
    // seconds.
    QTest::newRow("101 panel tick") << 101 << 8 << 1 << 44100 << 0.10;
    QTest::newRow("102 unused blip") << 102 << 8 << 1 << 22050 << 0.25;
    QTest::newRow("103 win") << 103 << 16 << 1 << 16000 << 1.42;
    QTest::newRow("104 no win") << 104 << 8 << 2 << 16000 << 1.67;
    QTest::newRow("105 race music") << 105 << 8 << 1 << 8000 << 18.78;
    QTest::newRow("106 purchase") << 106 << 16 << 1 << 22050 << 1.36;
    QTest::newRow("107 number revealed") << 107 << 8 << 1 << 22050 << 0.24;
    QTest::newRow("108 click") << 108 << 8 << 1 << 22050 << 1.00;
}

void tst_Assets::wavesHaveTheTablesFormatAndLength()
{
    QFETCH(int, number);
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(double, seconds);
    const QByteArray bytes = readResource(QStringLiteral(":/sounds/%1.wav").arg(number));
    QVERIFY2(!bytes.isEmpty(), "the resource is missing");
    const Wave w = parseWave(bytes);
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
    QCOMPARE(w.format, 1);  // uncompressed PCM
    QCOMPARE(w.channels, channels);
    QCOMPARE(w.rate, rate);
    QCOMPARE(w.bits, bits);
    // Each frame is channels * bits / 8 bytes: 2 channels of 8 bits give 2.
    QCOMPARE(w.blockAlign, channels * bits / 8);
    QCOMPARE(w.byteRate, rate * w.blockAlign);
    QCOMPARE(w.dataSize % w.blockAlign, 0);
    // Length is frames divided by rate. The race music's 18.78 s at 8000 one-byte frames per
    // second is about 150240 data bytes, and 0.01 s is allowed either way.
    const double length = double(w.dataSize) / w.blockAlign / w.rate;
    QVERIFY2(std::abs(length - seconds) <= 0.01,
             qPrintable(QStringLiteral("%1 s instead of %2 s").arg(length).arg(seconds)));
}

void tst_Assets::soundsAreAudibleAndNeverClip_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("quietAtBothEnds");
    for (int n = 101; n <= 108; ++n)
        QTest::newRow(qPrintable(QString::number(n))) << n << (n != 105);  // the race music loops
}

void tst_Assets::soundsAreAudibleAndNeverClip()
{
    QFETCH(int, number);
    QFETCH(bool, quietAtBothEnds);
    const QByteArray bytes = readResource(QStringLiteral(":/sounds/%1.wav").arg(number));
    const Wave w = parseWave(bytes);
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
    // Full scale is 128 for 8 bits and 32768 for 16 bits, so the peak must lie between 16 and 96,
    // or between 4096 and 24576.
    const int fullScale = w.bits == 8 ? 128 : 32768;
    for (int c = 0; c < w.channels; ++c) {
        const std::vector<int> s = channelSamples(bytes, w, c);
        int peak = 0;
        for (int v : s)
            peak = std::max(peak, std::abs(v));
        // Heard, at a moderate level, never at the rails.
        QVERIFY2(peak >= fullScale / 8, qPrintable(QStringLiteral("peak %1").arg(peak)));
        QVERIFY2(peak <= fullScale * 3 / 4, qPrintable(QStringLiteral("peak %1").arg(peak)));
        if (quietAtBothEnds) {
            // Faded in and out, so that starting or cutting a sound does not click.
            const int tolerance = fullScale / 64;
            // The tolerance fullScale / 64 is 2 for 8-bit sounds and 512 for 16-bit ones.
            QVERIFY2(std::abs(s.front()) <= tolerance, qPrintable(QStringLiteral("first %1").arg(s.front())));
            QVERIFY2(std::abs(s.back()) <= tolerance, qPrintable(QStringLiteral("last %1").arg(s.back())));
        }
    }
}

void tst_Assets::raceMusicLoopsWithoutAJump()
{
    const QByteArray bytes = readResource(QStringLiteral(":/sounds/105.wav"));
    const Wave w = parseWave(bytes);
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
    const std::vector<int> s = channelSamples(bytes, w, 0);
    // The step from the last sample back to the first is no bigger than the
    // steps the music makes anyway, and the end is not a faded silence.
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // Index size * 99 / 100 of the sorted steps is the 99th percentile. The jump may still reach 2
    // when the music only moves in smaller steps.
    const int typicalLargeStep = steps[steps.size() * 99 / 100];
    QVERIFY2(std::abs(s.front() - s.back()) <= std::max(typicalLargeStep, 2),
             qPrintable(QStringLiteral("loop jump %1, 99th percentile step %2")
                            .arg(std::abs(s.front() - s.back())).arg(typicalLargeStep)));
    int tailPeak = 0;
    // The last rate / 4 samples are the final quarter second, 2000 samples at 8000 Hz.
    for (size_t i = s.size() - size_t(w.rate / 4); i < s.size(); ++i)
        tailPeak = std::max(tailPeak, std::abs(s[i]));
    QVERIFY2(tailPeak > 8, "the music plays on up to its last quarter second");
}

void tst_Assets::clickIsAtTheStartAndTheRestIsSilence()
{
    const QByteArray bytes = readResource(QStringLiteral(":/sounds/108.wav"));
    const Wave w = parseWave(bytes);
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
    const std::vector<int> s = channelSamples(bytes, w, 0);
    // At 22050 Hz this is 1102 samples; from there to the end every sample must be exactly 0.
    const size_t clickEnd = size_t(w.rate / 20);  // 50 ms
    int clickPeak = 0;
    for (size_t i = 0; i < clickEnd; ++i)
        clickPeak = std::max(clickPeak, std::abs(s[i]));
    // The click must reach 16, an eighth of 8-bit full scale.
    QVERIFY(clickPeak >= 16);
    for (size_t i = clickEnd; i < s.size(); ++i)
        QVERIFY2(s[i] == 0, qPrintable(QStringLiteral("sample %1 is %2").arg(i).arg(s[i])));
}

// ---- Sprite sheet -----------------------------------------------------------------------

void tst_Assets::maskHoldsOnlyWhiteBlackAndDustGrey()
{
    // Frame f of the mask column spans rows 51f to 51f + 50.
    for (int frame = 0; frame < 4; ++frame) {
        int black = 0, white = 0;
        for (int y = frame * SpriteH; y < (frame + 1) * SpriteH; ++y) {
            for (int x = MaskX; x < MaskX + SpriteW; ++x) {
                const QRgb m = rgbAt(sheet_, x, y);
                QVERIFY2(m == White || m == Black || m == MaskDust,
                         qPrintable(QStringLiteral("mask (%1, %2) is %3").arg(x).arg(y).arg(hex(m))));
                black += m == Black;
                white += m == White;
            }
        }
        // A runner's silhouette, with room around it.
        QVERIFY2(black > 600 && white > 1500,
                 qPrintable(QStringLiteral("frame %1: %2 black, %3 white").arg(frame).arg(black).arg(white)));
        // No runner pixel on the border of the cell, so a runner never shows a cut edge.
        const int top = frame * SpriteH;
        // A black pixel on an edge row or column would be a runner pixel cut off by the cell's
        // border.
        for (int i = 0; i < SpriteW; ++i) {
            QVERIFY(rgbAt(sheet_, MaskX + i, top) != Black);
            QVERIFY(rgbAt(sheet_, MaskX + i, top + SpriteH - 1) != Black);
        }
        for (int i = 0; i < SpriteH; ++i) {
            QVERIFY(rgbAt(sheet_, MaskX, top + i) != Black);
            QVERIFY(rgbAt(sheet_, MaskX + SpriteW - 1, top + i) != Black);
        }
    }
}

void tst_Assets::spritesAreBlackOutsideAndLightGreyUnderTheDust()
{
    for (int frame = 0; frame < 4; ++frame) {
        for (int runner = 0; runner < 5; ++runner) {
            int opaqueColoured = 0;
            for (int y = 0; y < SpriteH; ++y) {
                for (int x = 0; x < SpriteW; ++x) {
                    const QRgb m = rgbAt(sheet_, MaskX + x, frame * SpriteH + y);
                    const QRgb s = rgbAt(sheet_, runner * SpriteW + x, frame * SpriteH + y);
                    const QString where = QStringLiteral("runner %1 frame %2 at (%3, %4): mask %5 sprite %6")
                                              .arg(runner).arg(frame).arg(x).arg(y).arg(hex(m), hex(s));
                    // These are the conditions the AND-then-XOR drawing relies on. Under a white
                    // mask the sprite must be black, so the XOR leaves the ground. Under dust it
                    // must be the complementary grey. Under a black mask any non-black sprite
                    // pixel counts as the runner's body.
                    if (m == White)
                        QVERIFY2(s == Black, qPrintable(where));
                    else if (m == MaskDust)
                        QVERIFY2(s == SpriteDust, qPrintable(where));
                    else if (s != Black)
                        ++opaqueColoured;
                }
            }
            QVERIFY(opaqueColoured > 400);
        }
    }
}

void tst_Assets::runningFramesHaveDustAndTheStandingFrameHasNone()
{
    for (int frame = 0; frame < 4; ++frame) {
        int dust = 0;
        for (int y = frame * SpriteH; y < (frame + 1) * SpriteH; ++y)
            for (int x = MaskX; x < MaskX + SpriteW; ++x)
                dust += rgbAt(sheet_, x, y) == MaskDust;
        // Frame 3 is the standing frame and must have no dust; frames 0 to 2 need at least 20 dust
        // pixels each.
        if (frame == 3)
            QCOMPARE(dust, 0);
        else
            QVERIFY2(dust >= 20, qPrintable(QStringLiteral("frame %1 has %2 dust pixels").arg(frame).arg(dust)));
    }
}

void tst_Assets::runningFramesChangeFromFrameToFrame()
{
    const auto maskOf = [this](int frame) { return sheet_.copy(MaskX, frame * SpriteH, SpriteW, SpriteH); };
    // Covers all six pairs of the four frames, the standing frame included.
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            int differing = 0;
            const QImage ma = maskOf(a), mb = maskOf(b);
            for (int y = 0; y < SpriteH; ++y)
                for (int x = 0; x < SpriteW; ++x)
                    differing += rgbAt(ma, x, y) != rgbAt(mb, x, y);
            QVERIFY2(differing > 100, qPrintable(QStringLiteral("frames %1 and %2 differ in %3 pixels")
                                                     .arg(a).arg(b).arg(differing)));
        }
    }
}

void tst_Assets::eachRunnerWearsItsColour_data()
{
    QTest::addColumn<int>("runner");
    QTest::addColumn<int>("hueFrom");
    QTest::addColumn<int>("hueTo");  // may wrap past 360
    QTest::newRow("赤太郎 red") << 0 << 345 << 375;
    QTest::newRow("青太郎 blue") << 1 << 200 << 240;
    QTest::newRow("緑太郎 green") << 2 << 95 << 150;
    QTest::newRow("紫太郎 purple") << 3 << 265 << 310;
    QTest::newRow("黄太郎 yellow") << 4 << 40 << 65;
}

void tst_Assets::eachRunnerWearsItsColour()
{
    QFETCH(int, runner);
    QFETCH(int, hueFrom);
    QFETCH(int, hueTo);
    for (int frame = 0; frame < 4; ++frame) {
        // The hue circle is split into thirty-six bins of ten degrees. Only saturated pixels are
        // counted, and their hsvHue runs 0 to 359, so the index stays within 0 to 35.
        std::vector<int> bins(36, 0);
        for (int y = 0; y < SpriteH; ++y) {
            for (int x = 0; x < SpriteW; ++x) {
                const QColor c(sheet_.pixel(runner * SpriteW + x, frame * SpriteH + y));
                if (c.hsvSaturation() > 100 && c.value() > 100)
                    ++bins[size_t(c.hsvHue() / 10)];
            }
        }
        // The middle of the fullest bin stands for the main hue; on a tie, max_element takes the
        // first bin.
        const int hue = int(std::max_element(bins.begin(), bins.end()) - bins.begin()) * 10 + 5;
        // Each hue is also tried plus 360, so the red range 345 to 375 accepts bin 0's hue 5 as
        // 365.
        const bool inRange = (hue >= hueFrom && hue <= hueTo) || (hue + 360 >= hueFrom && hue + 360 <= hueTo);
        QVERIFY2(inRange, qPrintable(QStringLiteral("frame %1: main hue %2").arg(frame).arg(hue)));
    }
}

void tst_Assets::maskThenSpriteDrawsTheRunnerCleanlyOverAnyGround_data()
{
    QTest::addColumn<int>("runner");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QRgb>("ground");
    // The grounds include white, black, a grey with its 0x20 bits clear and two colours, and all
    // four frames appear.
    QTest::newRow("red running over white") << 0 << 0 << QRgb(0xFFFFFF);
    QTest::newRow("blue running over grass") << 1 << 1 << QRgb(0x8ED46A);
    QTest::newRow("green running over a grey with bit 5 clear") << 2 << 2 << QRgb(0x404040);
    QTest::newRow("purple standing over sand") << 3 << 3 << QRgb(0xE2CC9C);
    QTest::newRow("yellow running over black") << 4 << 1 << QRgb(0x000000);
}

void tst_Assets::maskThenSpriteDrawsTheRunnerCleanlyOverAnyGround()
{
    QFETCH(int, runner);
    QFETCH(int, frame);
    QFETCH(QRgb, ground);
    // Exactly what the race does: the mask with SRCAND, then the sprite with SRCINVERT.
    QImage picture(SpriteW + 20, SpriteH + 20, QImage::Format_RGB32);
    // The 10-pixel margin round the cell lets the test check that drawing leaves the ground
    // outside the cell untouched.
    picture.fill(QColor(QRgb(0xFF000000u | ground)));
    {
        QPainter p(&picture);
        // The AND with the mask keeps the ground under white, zeroes it under black and keeps only
        // its 0x20 bits under dust. The XOR with the sprite then leaves the ground where the
        // sprite is black and paints the sprite's colour where the ground was zeroed.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(10, 10, sheet_, MaskX, frame * SpriteH, SpriteW, SpriteH);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.drawImage(10, 10, sheet_, runner * SpriteW, frame * SpriteH, SpriteW, SpriteH);
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb got = rgbAt(picture, x, y);
            const bool inside = x >= 10 && y >= 10 && x < 10 + SpriteW && y < 10 + SpriteH;
            // Outside the cell the mask is taken as white, so the expected colour there is the
            // ground.
            const QRgb mask = inside ? rgbAt(sheet_, MaskX + x - 10, frame * SpriteH + y - 10) : White;
            QRgb want = ground;
            if (mask == Black) {
                want = rgbAt(sheet_, runner * SpriteW + x - 10, frame * SpriteH + y - 10);
            } else if (mask == MaskDust) {
                // Light grey or white, whatever the ground: each channel 0xDF or 0xFF.
                want = (ground & MaskDust) ^ SpriteDust;
                // For example, ground 0x404040 has bit 5 clear in each channel, giving 0x00 ^ 0xDF
                // = 0xDF, while white ground gives 0x20 ^ 0xDF = 0xFF.
                for (int shift : {0, 8, 16}) {
                    const int channel = int((got >> shift) & 0xFF);
                    QVERIFY(channel == 0xDF || channel == 0xFF);
                }
            }
            QVERIFY2(got == want, qPrintable(QStringLiteral("(%1, %2): %3 instead of %4")
                                                 .arg(x).arg(y).arg(hex(got), hex(want))));
        }
    }
}

void tst_Assets::groundTilesLieAtY204InTheirColours()
{
    struct Mean {
        double r = 0, g = 0, b = 0;
        double light() const { return (r + g + b) / 3; }
    };
    std::array<Mean, 5> means;
    // Tile t covers x 50t to 50t + 49 and rows 204 to 248, which is 50 * 45 = 2250 pixels, so
    // adding each channel divided by 2250 builds the mean.
    for (int t = 0; t < 5; ++t) {
        QSet<QRgb> distinct;
        for (int y = TileY; y < TileY + 45; ++y) {
            for (int x = t * 50; x < t * 50 + 50; ++x) {
                const QRgb p = rgbAt(sheet_, x, y);
                distinct.insert(p);
                means[size_t(t)].r += qRed(p) / 2250.0;
                means[size_t(t)].g += qGreen(p) / 2250.0;
                means[size_t(t)].b += qBlue(p) / 2250.0;
            }
        }
        // At least 8 distinct colours counts as a textured tile rather than a flat one.
        QVERIFY2(distinct.size() >= 8, qPrintable(QStringLiteral("tile %1 is not textured").arg(t)));
    }
    const Mean& lightGreen = means[0];
    const Mean& darkGreen = means[1];
    const Mean& beige = means[2];
    const Mean& paleGreen = means[3];
    const Mean& paleYellow = means[4];
    // Each green tile needs its mean green at least 15 above both red and blue.
    for (const Mean* green : {&lightGreen, &darkGreen, &paleGreen})
        QVERIFY(green->g > green->r + 15 && green->g > green->b + 15);
    QVERIFY(darkGreen.light() < lightGreen.light());
    QVERIFY(lightGreen.light() < paleGreen.light());
    QVERIFY(beige.r > beige.g && beige.g > beige.b + 25);   // warm, sandy
    // Pale yellow means bright red and green with blue at least 30 below green.
    QVERIFY(paleYellow.r > 220 && paleYellow.g > 210 && paleYellow.b < paleYellow.g - 30);
    QVERIFY(paleYellow.light() > beige.light());

    // The rest of the tile row is white.
    for (int y = TileY; y < 249; ++y)
        for (int x = 250; x < 450; ++x)
            QCOMPARE(rgbAt(sheet_, x, y), White);
}

QTEST_MAIN(tst_Assets)
#include "tst_assets.moc"
