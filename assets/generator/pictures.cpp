// The asset generator's pictures: the background tile, the logo, the mascot,
// the race sprite sheet and the ending picture, drawn with QPainter, and the
// plain bitmap writer they are saved with.

#include "generator.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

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

namespace {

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

}  // namespace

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

namespace {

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
}  // namespace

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
}  // namespace assetgen
