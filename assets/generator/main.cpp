// Fenyra asset generator.
//
// Draws every picture and synthesises every sound effect of the game and writes
// them into the assets folder given as the first argument:
//
//   fenyra_assetgen /path/to/assets
//
// (without an argument, into the assets folder that holds this source). It
// writes pictures/tile.bmp, logo.bmp, mascot.png, race.bmp, ending.bmp and
// sounds/101.wav .. 108.wav. Every random choice comes from fixed seeds, so a
// second run writes the same bytes again (with the same fonts installed).

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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
// Files

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    if (ok)
        std::printf("wrote %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
    return ok;
}

void putLe16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void putLe32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A plain Windows bitmap: BITMAPFILEHEADER, BITMAPINFOHEADER, 24 bits a pixel,
// bottom-up rows padded to four bytes. Written by hand so the bytes never
// depend on the toolkit's writer.
QByteArray encodeBmp24(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    const int rowBytes = (w * 3 + 3) & ~3;
    const uint32_t pixelBytes = uint32_t(rowBytes) * uint32_t(h);

    QByteArray out;
    out.reserve(54 + int(pixelBytes));
    out.append("BM", 2);
    putLe32(out, 54 + pixelBytes);  // file size
    putLe32(out, 0);                // reserved
    putLe32(out, 54);               // offset of the pixels
    putLe32(out, 40);               // BITMAPINFOHEADER
    putLe32(out, uint32_t(w));
    putLe32(out, uint32_t(h));      // positive: bottom-up
    putLe16(out, 1);                // planes
    putLe16(out, 24);               // bits a pixel
    putLe32(out, 0);                // BI_RGB
    putLe32(out, pixelBytes);
    putLe32(out, 3780);             // 96 dpi
    putLe32(out, 3780);
    putLe32(out, 0);
    putLe32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        for (int p = w * 3; p < rowBytes; ++p)
            out.append('\0');
    }
    return out;
}

// ---------------------------------------------------------------------------
// Fonts: the serif faces come from the font files themselves when they are
// installed, so the letters look the same whatever the font configuration.

QString loadFamily(const QStringList& files, const QString& fallback)
{
    for (const QString& file : files) {
        if (!QFile::exists(file))
            continue;
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.first();
    }
    return fallback;
}

QFont serifFont(bool bold, double pixelSize)
{
    static const QString regular = loadFamily(
        {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")}, QStringLiteral("serif"));
    static const QString heavy = loadFamily(
        {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf")}, QStringLiteral("serif"));
    QFont font(bold ? heavy : regular);
    font.setPixelSize(int(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setKerning(true);
    return font;
}

// One run of text in one colour, as a path placed after the runs before it.
struct TextRun {
    QString text;
    QColor colour;
};

// Builds the paths of several coloured runs laid side by side, centred in box.
std::vector<std::pair<QPainterPath, QColor>> layoutRuns(const std::vector<TextRun>& runs, const QFont& font,
                                                        const QRectF& box, double letterSpacing = 0.0)
{
    const QFontMetricsF metrics(font);
    std::vector<std::pair<QPainterPath, QColor>> paths;
    double x = 0;
    for (const TextRun& run : runs) {
        for (const QChar ch : run.text) {
            QPainterPath path;
            path.addText(x, 0, font, QString(ch));
            paths.emplace_back(path, run.colour);
            x += metrics.horizontalAdvance(ch) + letterSpacing;
        }
    }
    QRectF bounds;
    for (const auto& [path, colour] : paths)
        bounds = bounds.united(path.boundingRect());
    const QPointF shift = box.center() - bounds.center();
    for (auto& [path, colour] : paths)
        path.translate(shift);
    return paths;
}

// ---------------------------------------------------------------------------
// The window background tile: the name, pale, so that 7 x 24 copies make a
// quiet wallpaper behind the cards.

QImage drawTile()
{
    QImage img(108, 27, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = serifFont(false, 21);
    const auto paths = layoutRuns({{QStringLiteral("Fe"), QColor(0xCF, 0xC8, 0xF2)},
                                   {QStringLiteral("nyra"), QColor(0xC6, 0xEA, 0xCB)}},
                                  font, QRectF(0, 0, 108, 27), 0.6);
    p.setPen(Qt::NoPen);
    for (const auto& [path, colour] : paths) {
        p.setBrush(colour);
        p.drawPath(path);
    }
    return img;
}

// ---------------------------------------------------------------------------
// The logo: bold serif name, "Fe" blue-violet, "nyra" green, dark red outline.

QImage drawLogo()
{
    QImage img(140, 41, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = serifFont(true, 31);
    const QColor violet(0x5B, 0x3F, 0xD0);
    const QColor green(0x1F, 0x9E, 0x45);
    const QColor darkRed(0x86, 0x10, 0x14);
    const auto paths = layoutRuns({{QStringLiteral("Fe"), violet}, {QStringLiteral("nyra"), green}}, font,
                                  QRectF(0, 0, 140, 41), 0.4);
    // A soft shadow first, then the outline, then the letters' faces.
    p.setBrush(Qt::NoBrush);
    for (const auto& [path, colour] : paths) {
        p.setPen(QPen(QColor(0xE4, 0xD8, 0xD8), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path.translated(1.5, 1.5));
    }
    for (const auto& [path, colour] : paths) {
        p.setPen(QPen(darkRed, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    for (const auto& [path, colour] : paths) {
        QLinearGradient face(path.boundingRect().topLeft(), path.boundingRect().bottomLeft());
        face.setColorAt(0.0, colour.lighter(135));
        face.setColorAt(0.55, colour);
        face.setColorAt(1.0, colour.darker(115));
        p.setBrush(face);
        p.drawPath(path);
    }
    return img;
}

// ---------------------------------------------------------------------------
// The mascot: 赤太郎's face, also the icon of every window.

QImage drawMascot()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x2A, 0x12, 0x10);
    const QColor red(0xE2, 0x3A, 0x2E);
    const QColor blue(0x2F, 0x62, 0xD8);
    const QPen line(outline, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Ears, pointed, behind the head.
    const QPolygonF leftEar({QPointF(5.0, 15.0), QPointF(3.5, 1.2), QPointF(14.0, 9.0)});
    const QPolygonF rightEar({QPointF(27.0, 15.0), QPointF(28.5, 1.2), QPointF(18.0, 9.0)});
    p.setPen(line);
    p.setBrush(blue);
    p.drawPolygon(leftEar);
    p.drawPolygon(rightEar);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8F, 0xB0, 0xF4));
    p.drawPolygon(QPolygonF({QPointF(6.6, 12.0), QPointF(5.4, 4.5), QPointF(11.0, 9.2)}));
    p.drawPolygon(QPolygonF({QPointF(25.4, 12.0), QPointF(26.6, 4.5), QPointF(21.0, 9.2)}));

    // Head.
    QRadialGradient skin(QPointF(13.0, 13.0), 15.0);
    skin.setColorAt(0.0, red.lighter(125));
    skin.setColorAt(1.0, red.darker(112));
    p.setPen(line);
    p.setBrush(skin);
    p.drawEllipse(QPointF(16.0, 18.5), 12.2, 11.0);

    // Muzzle.
    p.setBrush(Qt::white);
    p.setPen(QPen(outline, 1.0));
    p.drawEllipse(QPointF(16.0, 23.6), 6.6, 4.9);

    // Eyes with a glint.
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QPointF(11.0, 16.0), 1.7, 2.2);
    p.drawEllipse(QPointF(21.0, 16.0), 1.7, 2.2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11.6, 15.2), 0.65, 0.65);
    p.drawEllipse(QPointF(21.6, 15.2), 0.65, 0.65);

    // Cheeks.
    p.setBrush(QColor(0xFF, 0x9C, 0x9C, 150));
    p.drawEllipse(QPointF(7.6, 20.6), 1.8, 1.2);
    p.drawEllipse(QPointF(24.4, 20.6), 1.8, 1.2);

    // Nose and mouth.
    p.setPen(QPen(outline, 0.8));
    p.setBrush(blue);
    p.drawEllipse(QPointF(16.0, 21.3), 2.5, 1.8);
    p.setPen(QPen(outline, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(16.0, 23.2);
    mouth.lineTo(16.0, 24.6);
    mouth.moveTo(13.4, 24.8);
    mouth.quadTo(14.8, 26.4, 16.0, 24.6);
    mouth.quadTo(17.2, 26.4, 18.6, 24.8);
    p.drawPath(mouth);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// The race sprite sheet, 450 x 249:
//   sprite of runner c, frame f  at (75c, 51f), 75 x 51, on black
//   mask of frame f              at (375, 51f), 75 x 51
//   ground tile t                at (50t, 204), 50 x 45; the rest of that row white
// The race paints a runner by AND-ing the mask onto the picture and XOR-ing the
// sprite over it. So the mask is white around the runner, black on the runner and
// dark grey 0x202020 under the dust, and the sprite is black around the runner
// and light grey 0xDFDFDF under the dust.

constexpr int SpriteW = 75;
constexpr int SpriteH = 51;
constexpr int TileW = 50;
constexpr int TileH = 45;
constexpr int TileY = 204;
constexpr QRgb MaskOutside = 0xFFFFFFu;
constexpr QRgb MaskRunner = 0x000000u;
constexpr QRgb MaskDust = 0x202020u;
constexpr QRgb SpriteDust = 0xDFDFDFu;

struct RunnerColours {
    QColor body;
    QColor shade;   // far legs, ear insides
    QColor outline;
};

const std::array<RunnerColours, 5> kRunners = {{
    {QColor(0xE8, 0x3A, 0x30), QColor(0xB0, 0x22, 0x1C), QColor(0x3A, 0x0C, 0x08)},  // 赤太郎
    {QColor(0x3C, 0x6E, 0xE6), QColor(0x24, 0x46, 0xAA), QColor(0x0C, 0x16, 0x40)},  // 青太郎
    {QColor(0x3C, 0xB8, 0x4A), QColor(0x22, 0x82, 0x30), QColor(0x0A, 0x30, 0x10)},  // 緑太郎
    {QColor(0xB4, 0x4C, 0xD2), QColor(0x7E, 0x2C, 0x9A), QColor(0x2E, 0x0C, 0x3A)},  // 紫太郎
    {QColor(0xF6, 0xD2, 0x2A), QColor(0xC8, 0x9A, 0x10), QColor(0x4A, 0x34, 0x04)},  // 黄太郎
}};

// Pose of one frame: the body's bob, the feet of the four legs and the tail.
struct Pose {
    double bob;
    std::array<QPointF, 2> frontFeet;  // far, near
    std::array<QPointF, 2> backFeet;   // far, near
    double tail;                       // tail tip lift
    bool mouthOpen;
};

const std::array<Pose, 4> kPoses = {{
    // 0: stretched out, legs flung forward and back
    {0.5, {QPointF(12.5, 43.5), QPointF(16.5, 45.5)}, {QPointF(60.0, 43.0), QPointF(56.0, 45.5)}, 1.0, true},
    // 1: gathered, all four feet under the body, body high
    {-1.8, {QPointF(30.0, 45.0), QPointF(34.0, 46.0)}, {QPointF(39.0, 46.0), QPointF(43.5, 45.0)}, -3.0, false},
    // 2: pushing off, between the two
    {-1.0, {QPointF(21.0, 46.0), QPointF(26.5, 43.0)}, {QPointF(51.5, 46.0), QPointF(46.0, 43.5)}, -1.0, true},
    // 3: standing at the start, waiting
    {0.0, {QPointF(26.0, 46.0), QPointF(30.0, 46.0)}, {QPointF(44.0, 46.0), QPointF(48.0, 46.0)}, 2.5, false},
}};

void drawLeg(QPainter& p, QPointF hip, QPointF foot, const QColor& fill, const QColor& outline, bool bendForward)
{
    // A knee a little off the straight line, so the legs look jointed.
    const QPointF mid = (hip + foot) / 2.0;
    const QPointF along = foot - hip;
    const double len = std::hypot(along.x(), along.y());
    QPointF normal(along.y() / len, -along.x() / len);
    if (!bendForward)
        normal = -normal;
    const QPointF knee = mid + normal * 1.8;
    QPainterPath leg;
    leg.moveTo(hip);
    leg.lineTo(knee);
    leg.lineTo(foot);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, 6.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(leg);
    p.setPen(QPen(fill, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(leg);
    // Paw.
    p.setPen(QPen(outline, 1.2));
    p.setBrush(fill.lighter(112));
    p.drawEllipse(foot + QPointF(-1.2, -0.6), 2.9, 2.0);
}

// Draws one runner in one frame, facing left, onto a transparent 75 x 51 image.
QImage drawRunner(int runner, int frame)
{
    const RunnerColours& c = kRunners[size_t(runner)];
    const Pose& pose = kPoses[size_t(frame)];
    QImage img(SpriteW, SpriteH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double b = pose.bob;

    const QPointF frontHip(29.0, 33.0 + b);
    const QPointF backHip(46.0, 33.0 + b);

    // Far legs, in shade, behind everything.
    drawLeg(p, frontHip + QPointF(1.5, 0), pose.frontFeet[0], c.shade, c.outline, false);
    drawLeg(p, backHip + QPointF(1.5, 0), pose.backFeet[0], c.shade, c.outline, true);

    // Tail.
    QPainterPath tail;
    tail.moveTo(50.0, 27.0 + b);
    tail.cubicTo(56.0, 25.0 + b, 58.0, 20.0 + b, 61.5, 13.5 + b + pose.tail);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.outline, 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tail);
    p.setPen(QPen(c.body, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tail);

    // Body and head share one outline: draw both dark and a little larger first.
    const QPointF bodyCentre(38.0, 29.0 + b);
    const QPointF headCentre(20.0, 19.0 + b);
    QPolygonF farEar({QPointF(21.0, 12.0 + b), QPointF(29.5, 5.0 + b), QPointF(28.0, 15.0 + b)});
    QPolygonF nearEar({QPointF(13.0, 12.5 + b), QPointF(14.0, 4.0 + b), QPointF(22.5, 10.0 + b)});
    p.setPen(QPen(c.outline, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c.outline);
    p.drawEllipse(bodyCentre, 14.5, 10.5);
    p.drawEllipse(headCentre, 10.0, 9.5);
    p.drawPolygon(farEar);
    p.drawPolygon(nearEar);
    p.drawEllipse(QPointF(12.0, 22.5 + b), 6.2, 4.6);

    p.setPen(Qt::NoPen);
    p.setBrush(c.shade);
    p.drawPolygon(farEar);
    QLinearGradient fur(QPointF(0, 10.0 + b), QPointF(0, 40.0 + b));
    fur.setColorAt(0.0, c.body.lighter(118));
    fur.setColorAt(0.6, c.body);
    fur.setColorAt(1.0, c.body.darker(112));
    p.setBrush(fur);
    p.drawEllipse(bodyCentre, 14.5, 10.5);
    p.drawEllipse(headCentre, 10.0, 9.5);
    p.drawPolygon(nearEar);
    p.setBrush(c.shade);
    p.drawPolygon(QPolygonF({QPointF(15.0, 10.5 + b), QPointF(15.4, 6.8 + b), QPointF(19.5, 9.5 + b)}));

    // The white muzzle and the dark nose, like the mascot's.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12.0, 22.5 + b), 6.2, 4.6);
    p.setBrush(c.outline);
    p.drawEllipse(QPointF(6.6, 20.6 + b), 2.2, 1.8);
    if (pose.mouthOpen) {
        p.setBrush(QColor(0xA0, 0x20, 0x30));
        p.drawPolygon(QPolygonF({QPointF(7.0, 24.0 + b), QPointF(13.0, 24.5 + b), QPointF(8.5, 27.0 + b)}));
        p.setBrush(QColor(0xFF, 0x80, 0x90));
        p.drawEllipse(QPointF(9.4, 25.6 + b), 1.6, 1.0);
    } else {
        p.setPen(QPen(c.outline, 1.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath smile;
        smile.moveTo(7.5, 24.2 + b);
        smile.quadTo(10.0, 26.4 + b, 12.5, 24.4 + b);
        p.drawPath(smile);
        p.setPen(Qt::NoPen);
    }

    // Eye, looking ahead, with a glint.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(17.5, 16.5 + b), 2.6, 3.0);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawEllipse(QPointF(16.6, 16.8 + b), 1.6, 2.0);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16.1, 16.0 + b), 0.6, 0.6);
    // Cheek.
    p.setBrush(QColor(0xFF, 0xA0, 0xA8, 160));
    p.drawEllipse(QPointF(21.5, 22.5 + b), 2.0, 1.3);

    // Racing cloth with the runner's number.
    const QRectF cloth(33.0, 22.5 + b, 12.0, 11.0);
    p.setPen(QPen(c.outline, 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(cloth, 2.0, 2.0);
    QFont digit(QStringLiteral("DejaVu Sans"));
    digit.setPixelSize(10);
    digit.setBold(true);
    digit.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(digit);
    p.setPen(c.shade.darker(130));
    p.drawText(cloth.adjusted(0, 0.5, 0, 0.5), Qt::AlignCenter, QString::number(runner + 1));

    // Near legs, over the body.
    drawLeg(p, frontHip, pose.frontFeet[1], c.body, c.outline, false);
    drawLeg(p, backHip, pose.backFeet[1], c.body, c.outline, true);
    p.end();
    return img;
}

// The dust behind a runner in the running frames: a puff at the feet and
// trailing dots, different in each frame. The standing frame has none.
QImage drawDust(int frame)
{
    QImage img(SpriteW, SpriteH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (frame >= 3)
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    struct Blob {
        double x, y, r;
    };
    static const std::array<std::vector<Blob>, 3> puffs = {{
        {{61.5, 43.5, 3.6}, {66.5, 41.0, 4.2}, {71.0, 43.8, 2.6}, {60.0, 34.0, 1.2}, {66.0, 31.5, 1.2},
         {72.0, 29.0, 1.2}},
        {{49.0, 45.2, 2.8}, {55.0, 44.0, 3.6}, {61.5, 42.0, 4.6}, {68.5, 38.5, 3.0}, {64.0, 32.5, 1.2},
         {70.5, 30.0, 1.2}},
        {{58.5, 44.5, 2.6}, {64.0, 42.8, 3.4}, {69.5, 39.5, 4.0}, {73.0, 35.5, 1.8}, {61.5, 33.5, 1.2},
         {67.5, 31.0, 1.2}, {73.0, 27.5, 1.0}},
    }};
    for (const Blob& blob : puffs[size_t(frame)])
        p.drawEllipse(QPointF(blob.x, blob.y), blob.r, blob.r);
    p.end();
    return img;
}

// One textured ground tile that repeats seamlessly: a base colour, a gentle
// periodic shading and speckles or blades placed with wrap-around.
QImage drawGroundTile(int kind)
{
    struct Ground {
        QColor base;
        QColor dark;
        QColor light;
        bool blades;  // grass blades, else pebbles
        uint32_t seed;
    };
    static const std::array<Ground, 5> grounds = {{
        {QColor(0x8E, 0xD4, 0x6A), QColor(0x6C, 0xB4, 0x4C), QColor(0xB4, 0xE8, 0x8E), true, 11},   // light green
        {QColor(0x3E, 0x8C, 0x3C), QColor(0x2C, 0x6C, 0x2C), QColor(0x5E, 0xA8, 0x52), true, 23},   // dark green
        {QColor(0xE2, 0xCC, 0x9C), QColor(0xC4, 0xA8, 0x76), QColor(0xF2, 0xE2, 0xBE), false, 37},  // beige
        {QColor(0xC6, 0xEA, 0xB0), QColor(0xA6, 0xD4, 0x8E), QColor(0xDE, 0xF6, 0xCE), true, 41},   // pale green
        {QColor(0xF4, 0xEA, 0xAE), QColor(0xDE, 0xCE, 0x88), QColor(0xFC, 0xF6, 0xD2), false, 53},  // pale yellow
    }};
    const Ground& g = grounds[size_t(kind)];
    QImage img(TileW, TileH, QImage::Format_RGB32);
    for (int y = 0; y < TileH; ++y) {
        for (int x = 0; x < TileW; ++x) {
            // Waves whose periods divide the tile, so the edges meet.
            const double u = 2.0 * Pi * x / TileW;
            const double v = 2.0 * Pi * y / TileH;
            const double shade = 0.5 * std::sin(u + 2.0 * v) + 0.3 * std::cos(2.0 * u - v + 0.7) +
                                 0.2 * std::sin(3.0 * u + 3.0 * v + 1.3);
            const double k = 0.03 * shade;
            const auto mix = [k](int a) { return std::clamp(int(std::lround(a * (1.0 + k))), 0, 255); };
            img.setPixel(x, y, qRgb(mix(g.base.red()), mix(g.base.green()), mix(g.base.blue())));
        }
    }
    Lcg rng(g.seed);
    const auto plot = [&img](int x, int y, const QColor& colour) {
        x = ((x % TileW) + TileW) % TileW;
        y = ((y % TileH) + TileH) % TileH;
        img.setPixel(x, y, colour.rgb());
    };
    if (g.blades) {
        for (int i = 0; i < 70; ++i) {
            const int x = int(rng.uniform() * TileW);
            const int y = int(rng.uniform() * TileH);
            const int len = 2 + int(rng.uniform() * 3);
            const int lean = rng.uniform() < 0.5 ? -1 : 1;
            const QColor& colour = rng.uniform() < 0.62 ? g.dark : g.light;
            for (int s = 0; s < len; ++s)
                plot(x + (s == len - 1 ? lean : 0), y - s, colour);
        }
    } else {
        for (int i = 0; i < 90; ++i) {
            const int x = int(rng.uniform() * TileW);
            const int y = int(rng.uniform() * TileH);
            plot(x, y, rng.uniform() < 0.55 ? g.dark : g.light);
        }
        for (int i = 0; i < 7; ++i) {
            // Small pebbles: a light top and a dark underside.
            const int x = int(rng.uniform() * TileW);
            const int y = int(rng.uniform() * TileH);
            plot(x, y, g.light);
            plot(x + 1, y, g.light);
            plot(x, y + 1, g.dark);
            plot(x + 1, y + 1, g.dark);
        }
    }
    return img;
}

QImage drawRaceSheet()
{
    QImage sheet(450, 249, QImage::Format_RGB32);
    sheet.fill(qRgb(0, 0, 0));

    for (int frame = 0; frame < 4; ++frame) {
        const int top = frame * SpriteH;
        // The silhouette is the same for all five runners: only the colours differ.
        const QImage shape = drawRunner(0, frame);
        const QImage dust = drawDust(frame);
        std::vector<uint8_t> kind(size_t(SpriteW * SpriteH), 0);  // 0 outside, 1 runner, 2 dust
        for (int y = 0; y < SpriteH; ++y) {
            for (int x = 0; x < SpriteW; ++x) {
                uint8_t k = 0;
                if (qAlpha(shape.pixel(x, y)) >= 128)
                    k = 1;
                else if (qAlpha(dust.pixel(x, y)) >= 110)
                    k = 2;
                kind[size_t(y * SpriteW + x)] = k;
                const QRgb mask = k == 1 ? MaskRunner : k == 2 ? MaskDust : MaskOutside;
                sheet.setPixel(375 + x, top + y, 0xFF000000u | mask);
            }
        }
        for (int runner = 0; runner < 5; ++runner) {
            const QImage art = drawRunner(runner, frame);
            const QColor& outline = kRunners[size_t(runner)].outline;
            for (int y = 0; y < SpriteH; ++y) {
                for (int x = 0; x < SpriteW; ++x) {
                    const uint8_t k = kind[size_t(y * SpriteW + x)];
                    QRgb out = 0xFF000000u;
                    if (k == 2) {
                        out |= SpriteDust;
                    } else if (k == 1) {
                        // The edge pixels are blended over the runner's outline colour.
                        const QRgb src = art.pixel(x, y);  // premultiplied -> pixel() unpremultiplies
                        const double a = qAlpha(src) / 255.0;
                        const auto blend = [a](int s, int o) { return int(std::lround(s * a + o * (1.0 - a))); };
                        out = qRgb(blend(qRed(src), outline.red()), blend(qGreen(src), outline.green()),
                                   blend(qBlue(src), outline.blue()));
                    }
                    sheet.setPixel(runner * SpriteW + x, top + y, out);
                }
            }
        }
    }

    // The ground row.
    {
        QPainter p(&sheet);
        p.fillRect(QRect(0, TileY, 450, TileH), Qt::white);
        for (int t = 0; t < 5; ++t)
            p.drawImage(t * TileW, TileY, drawGroundTile(t));
    }
    return sheet;
}

// ---------------------------------------------------------------------------
// The ending banner, 307 x 62: two lines of coloured letters on black.

QImage drawEnding()
{
    QImage img(307, 62, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const auto rainbow = [](double t) {
        QColor c;
        c.setHsvF(std::fmod(0.98 + 0.82 * t, 1.0), 0.72, 1.0);
        return c;
    };
    const auto drawLine = [&](const QString& text, const QFont& font, const QRectF& box, double hueOffset,
                              double spacing) {
        std::vector<TextRun> runs;
        for (int i = 0; i < text.size(); ++i)
            runs.push_back({text.mid(i, 1), rainbow(hueOffset + double(i) / std::max<qsizetype>(1, text.size()))});
        const auto paths = layoutRuns(runs, font, box, spacing);
        // A dim glow, then each letter with a light top.
        for (const auto& [path, colour] : paths) {
            QColor glow = colour;
            glow.setAlpha(70);
            p.setPen(QPen(glow, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
        p.setPen(Qt::NoPen);
        for (const auto& [path, colour] : paths) {
            QLinearGradient face(path.boundingRect().topLeft(), path.boundingRect().bottomLeft());
            face.setColorAt(0.0, colour.lighter(140));
            face.setColorAt(1.0, colour.darker(110));
            p.setBrush(face);
            p.drawPath(path);
        }
    };
    drawLine(QStringLiteral("NEW RECORD!  Fenyra"), serifFont(true, 21), QRectF(4, 1, 299, 30), 0.0, 0.6);
    drawLine(QStringLiteral("Congratulations!"), serifFont(true, 21), QRectF(4, 31, 299, 30), 0.35, 0.8);
    p.end();
    return img;
}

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

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Without an argument the files go to the assets folder this source lies in.
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral("pictures")) || !dir.mkpath(QStringLiteral("sounds"))) {
        std::fprintf(stderr, "cannot create the folders under %s\n", qPrintable(root));
        return 1;
    }
    const auto pic = [&dir](const char* name) { return dir.filePath(QStringLiteral("pictures/") + name); };
    const auto snd = [&dir](int n) { return dir.filePath(QStringLiteral("sounds/%1.wav").arg(n)); };

    bool ok = true;
    ok &= writeBytes(pic("tile.bmp"), encodeBmp24(drawTile()));
    ok &= writeBytes(pic("logo.bmp"), encodeBmp24(drawLogo()));
    ok &= writeBytes(pic("race.bmp"), encodeBmp24(drawRaceSheet()));
    ok &= writeBytes(pic("ending.bmp"), encodeBmp24(drawEnding()));
    {
        QImage mascot = drawMascot();
        ok &= mascot.save(pic("mascot.png"), "PNG");
        if (ok)
            std::printf("wrote %s\n", qPrintable(pic("mascot.png")));
    }

    const std::array<std::pair<int, std::function<QByteArray()>>, 8> sounds = {{
        {101, sound101}, {102, sound102}, {103, sound103}, {104, sound104},
        {105, sound105}, {106, sound106}, {107, sound107}, {108, sound108},
    }};
    for (const auto& [n, make] : sounds)
        ok &= writeBytes(snd(n), make());
    return ok ? 0 : 1;
}
