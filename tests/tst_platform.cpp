// The platform layer: drawing surfaces and block copies, WAVE images, keys,
// colours, the real message and input boxes, and the random source.
#include "platform/Errors.h"
#include "platform/Events.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/WavePlayer.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>
#include <QtTest>

// Each slot ending in _data fills a table, and QtTest runs the slot of the same name without the
// suffix once per row, reading the row's columns with QFETCH.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void bitBltRasterOperations_data();
    void bitBltRasterOperations();
    void maskThenSpriteDrawsASpriteCleanly();
    void surfaceKeepsWhatWasDrawnWhenItGrows();
    void fillBoxIncludesBothCorners();
    void tilesLieSideBySideFromTheCorner();
    void pictureBoxColourClearsItsSurface();
    void pictureBoxNeverDrawnOnShowsItsColourAndKeepsADrawingAfter();
    void tilesPaintedOnAWindowMatchTheTiledSurface_data();
    void tilesPaintedOnAWindowMatchTheTiledSurface();
    void imageDrawnInBandsMatchesOneDraw_data();
    void imageDrawnInBandsMatchesOneDraw();
    void bgrColours_data();
    void bgrColours();
    void waveImagesOfTheGameParse_data();
    void waveImagesOfTheGameParse();
    void damagedWaveImagesAreRejected_data();
    void damagedWaveImagesAreRejected();
    void keyCodes_data();
    void keyCodes();
    void keyDownHandlerSeesTheKeyAndTheControlStillGetsIt();
    void realMessageBoxAnswers_data();
    void realMessageBoxAnswers();
    void realMessageBoxShowsCrAsLineBreak();
    void realInputBoxCancelGivesEmptyText();
    void realInputBoxHasPlainButtons();
    void randomValuesStayInTheUnitInterval();
    void missingResourceRaisesAnError();
    void ownedWindowIsAWindowOfItsOwn();
};

namespace {

// A tile whose every pixel differs from the others, so a copy laid a pixel
// off, twice or not at all shows.
QImage tileOfDistinctPixels(int width, int height) {
    // Format_RGB32 stores every pixel opaque, so the comparisons below turn on colour alone.
    QImage tile(width, height, QImage::Format_RGB32);
    // Red steps by 60 per column and green by 50 per row, so the 3 x 2 and 3 x 4 tiles used here
    // get reds 0, 60 and 120 and greens 0 to 150, with no two pixels alike.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            tile.setPixel(x, y, qRgb(60 * x, 50 * y, 9));
    return tile;
}
// A one-colour opaque image, used below as target, source and mask alike.
QImage solid(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Closes the next modal box from the event loop by clicking the button whose
// text starts with prefix; records the text the box showed.
void answerNextBox(const QString& prefix, QString* shownText = nullptr) {
    // A zero timer fires only once control reaches an event loop, here the modal loop the box
    // under test opens, so the caller must arm it before calling the blocking box function;
    // QVERIFY and QFAIL inside the lambda only leave the lambda, marking the test failed.
    QTimer::singleShot(0, [prefix, shownText] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        // A message box is searched through its own button list first, which also lets its text be
        // read; the later search covers other dialogs such as the input box.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (shownText)
                *shownText = box->text();
            for (QAbstractButton* b : box->buttons()) {
                // Matching by prefix finds a button whose text goes on past the given words.
                if (b->text().startsWith(prefix)) {
                    b->click();
                    return;
                }
            }
        }
        for (QPushButton* b : modal->findChildren<QPushButton*>()) {
            if (b->text().startsWith(prefix)) {
                b->click();
                return;
            }
        }
        // Reached only when no button's text starts with the prefix.
        QFAIL("no such button");
    });
}
}  // namespace

void TestPlatform::bitBltRasterOperations_data() {
    QTest::addColumn<int>("rop");
    QTest::addColumn<QRgb>("dst");
    QTest::addColumn<QRgb>("src");
    QTest::addColumn<QRgb>("result");
    // A plain copy ignores what the target held.
    QTest::newRow("copy") << int(platform::Rop::SrcCopy) << qRgb(10, 20, 30) << qRgb(200, 100, 50) << qRgb(200, 100, 50);
    // AND works per channel: 0xF0 & 0x3C = 0x30, 0x0F & 0x3C = 0x0C, 0xFF & 0x00 = 0x00.
    QTest::newRow("and") << int(platform::Rop::SrcAnd) << qRgb(0xF0, 0x0F, 0xFF) << qRgb(0x3C, 0x3C, 0x00)
                         << qRgb(0x30, 0x0C, 0x00);
    // White leaves every channel under AND as it was, which is what lets the white part of a mask
    // keep the background.
    QTest::newRow("and with white keeps") << int(platform::Rop::SrcAnd) << qRgb(12, 34, 56) << qRgb(255, 255, 255)
                                          << qRgb(12, 34, 56);
    // XOR per channel: 0xF0 ^ 0x3C = 0xCC, 0x0F ^ 0x3C = 0x33, 0xFF ^ 0x00 = 0xFF.
    QTest::newRow("xor") << int(platform::Rop::SrcInvert) << qRgb(0xF0, 0x0F, 0xFF) << qRgb(0x3C, 0x3C, 0x00)
                         << qRgb(0xCC, 0x33, 0xFF);
    // Black leaves every channel under XOR as it was, so a sprite's black surround does not
    // disturb the ground.
    QTest::newRow("xor with black keeps") << int(platform::Rop::SrcInvert) << qRgb(12, 34, 56) << qRgb(0, 0, 0)
                                          << qRgb(12, 34, 56);
}

void TestPlatform::bitBltRasterOperations() {
    QFETCH(int, rop);
    QFETCH(QRgb, dst);
    QFETCH(QRgb, src);
    QFETCH(QRgb, result);
    QImage target = solid(8, 8, dst);
    // A 4 x 2 block from (1,1) of the source goes to (2,3) of the 8 x 8 target, so only columns 2
    // to 5 of rows 3 and 4 may change; with a solid source only the block's size and place can
    // show.
    platform::BitBlt(target, 2, 3, 4, 2, solid(10, 10, src), 1, 1, platform::Rop(rop));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            // Masking with 0xFFFFFF compares the colour channels and leaves alpha out.
            QCOMPARE(target.pixel(x, y) & 0xFFFFFF, (inside ? result : dst) & 0xFFFFFF);
        }
}

void TestPlatform::maskThenSpriteDrawsASpriteCleanly() {
    // Mask: white outside, black inside. Sprite: black outside, colour inside.
    QImage mask = solid(4, 1, qRgb(255, 255, 255));
    mask.setPixel(1, 0, qRgb(0, 0, 0));
    QImage sprite = solid(4, 1, qRgb(0, 0, 0));
    sprite.setPixel(1, 0, qRgb(200, 30, 40));
    QImage ground = solid(4, 1, qRgb(90, 160, 70));
    // Pixel 0 becomes ground AND white, the ground itself; pixel 1 becomes ground AND black,
    // black, so the mask cuts a black hole where the sprite will go.
    platform::BitBlt(ground, 0, 0, 4, 1, mask, 0, 0, platform::Rop::SrcAnd);
    // Pixel 0 becomes ground XOR black, still the ground, and pixel 1 black XOR colour, the
    // sprite's colour; doing AND before XOR is what keeps the ground from bleeding into the
    // sprite.
    platform::BitBlt(ground, 0, 0, 4, 1, sprite, 0, 0, platform::Rop::SrcInvert);
    QCOMPARE(ground.pixel(0, 0) & 0xFFFFFF, qRgb(90, 160, 70) & 0xFFFFFF);
    QCOMPARE(ground.pixel(1, 0) & 0xFFFFFF, qRgb(200, 30, 40) & 0xFFFFFF);
}

void TestPlatform::surfaceKeepsWhatWasDrawnWhenItGrows() {
    // White given here is the colour the surface also uses for area added when it grows and for
    // clear.
    platform::Surface s(10, 10, Qt::white);
    s.fillBox(0, 0, 4, 4, Qt::red);
    // Growing to 30 x 20 must keep the red square at the corner and fill new area, such as
    // (25,15), with white.
    s.resize(30, 20);
    QCOMPARE(s.image().size(), QSize(30, 20));
    QCOMPARE(QColor(s.image().pixel(2, 2)), QColor(Qt::red));
    QCOMPARE(QColor(s.image().pixel(25, 15)), QColor(Qt::white));
    // clear goes back to the white given at construction, wiping the red square.
    s.clear();
    QCOMPARE(QColor(s.image().pixel(2, 2)), QColor(Qt::white));
}

void TestPlatform::fillBoxIncludesBothCorners() {
    platform::Surface s(10, 10, Qt::white);
    // Both corners are part of the box: (5,6) and (2,3) give columns 2 to 5 and rows 3 to 6, a 4 x
    // 4 block.
    s.fillBox(5, 6, 2, 3, Qt::blue);  // corners in any order
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 6;
            QCOMPARE(QColor(s.image().pixel(x, y)), QColor(inside ? Qt::blue : Qt::white));
        }
    // Corners off the surface are cut to its edges; this box covers row 0 from column 0 to 9, so
    // (9,0) turns green.
    s.fillBox(-5, -5, 100, 0, Qt::green);  // clipped, not failing
    QCOMPARE(QColor(s.image().pixel(9, 0)), QColor(Qt::green));
}

void TestPlatform::tilesLieSideBySideFromTheCorner() {
    // A 3 x 2 tile whose every pixel differs, laid 3 across and 2 down on a
    // larger surface: each copy in its place, the rest left as it was.
    const QImage tile = tileOfDistinctPixels(3, 2);
    platform::Surface s(11, 5, Qt::white);
    // Three across and two down of a 3 x 2 tile cover columns 0 to 8 and rows 0 to 3 of the 11 x 5
    // surface; columns 9 and 10 and row 4 stay white.
    platform::TileSurface(s, tile, 3, 2);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 11; ++x) {
            // Inside the tiled part pixel (x,y) must equal tile pixel (x % 3, y % 2); for example
            // (7,3) takes tile pixel (1,1).
            const QColor expected = x < 9 && y < 4 ? QColor(tile.pixel(x % 3, y % 2)) : QColor(Qt::white);
            QCOMPARE(QColor(s.image().pixel(x, y)), expected);
        }
}

void TestPlatform::pictureBoxColourClearsItsSurface() {
    platform::PictureBox box;
    box.resize(20, 10);
    // The black square is drawn first so the next step shows setBackColor wiping the surface, not
    // only painting behind it.
    box.surface().fillBox(0, 0, 5, 5, Qt::black);
    // The colour is in BGR order: 0x00C0FFC0 gives blue C0, green FF and red C0.
    box.setBackColor(0x00C0FFC0);
    QCOMPARE(QColor(box.surface().image().pixel(1, 1)), QColor(0xC0, 0xFF, 0xC0));
    // grab renders the widget as painted, so this checks the screen side as well as the surface.
    const QImage shot = box.grab().toImage();
    QCOMPARE(QColor(shot.pixel(10, 5)), QColor(0xC0, 0xFF, 0xC0));
}

void TestPlatform::pictureBoxNeverDrawnOnShowsItsColourAndKeepsADrawingAfter() {
    platform::PictureBox box;
    // The colour is set and the box resized twice before anything is drawn: the painted box must
    // follow the last size, 30 x 12, with no area left unpainted.
    box.setBackColor(0x00C0FFC0);
    box.resize(20, 10);
    box.resize(30, 12);  // resized before anything is drawn on it
    QImage shot = box.grab().toImage();
    QCOMPARE(shot.size(), QSize(30, 12));
    QCOMPARE(QColor(shot.pixel(0, 0)), QColor(0xC0, 0xFF, 0xC0));
    QCOMPARE(QColor(shot.pixel(29, 11)), QColor(0xC0, 0xFF, 0xC0));

    // The first drawing happens at the box's current size, so the surface is 30 x 12 from here on.
    box.surface().fillBox(0, 0, 4, 4, Qt::black);
    QCOMPARE(box.surface().image().size(), QSize(30, 12));
    // Growing to 40 x 20 keeps the black square at (2,2) and fills new area, such as (35,15), with
    // the back colour.
    box.resize(40, 20);
    shot = box.grab().toImage();
    QCOMPARE(QColor(shot.pixel(2, 2)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(35, 15)), QColor(0xC0, 0xFF, 0xC0));
    // cls wipes the drawing back to the back colour.
    box.cls();
    QCOMPARE(QColor(box.grab().toImage().pixel(2, 2)), QColor(0xC0, 0xFF, 0xC0));

    // A drawn box on the screen follows every resize, as its picture does: what
    // a smaller box cut off does not come back when it grows again.
    QWidget window;
    window.resize(60, 40);
    // The box is a child of window and is deleted with it.
    auto* shown = new platform::PictureBox(&window);
    shown->setBackColor(0x00C0FFC0);
    shown->resize(40, 20);
    window.show();
    // Waits until the window is on screen, so the resizes below happen to a shown box, unlike the
    // box above.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    shown->surface().fillBox(0, 0, 4, 4, Qt::black);
    // This second square, columns 30 to 34 and rows 15 to 17, lies outside the 25 x 12 size the
    // box shrinks to next.
    shown->surface().fillBox(30, 15, 34, 17, Qt::black);
    shown->resize(25, 12);
    // After shrinking and growing back, the first square survives at (2,2), while (32,16), inside
    // the cut-off square, shows only the back colour.
    shown->resize(40, 20);
    shot = shown->grab().toImage();
    QCOMPARE(QColor(shot.pixel(2, 2)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(32, 16)), QColor(0xC0, 0xFF, 0xC0));
}

void TestPlatform::tilesPaintedOnAWindowMatchTheTiledSurface_data() {
    QTest::addColumn<QRect>("area");  // what the window repaints
    QTest::newRow("the whole window") << QRect(0, 0, 40, 17);
    QTest::newRow("across tile edges") << QRect(4, 3, 9, 6);
    QTest::newRow("inside one tile") << QRect(6, 4, 2, 1);
    // The tiles end at column 26 and row 11; this area starts at column 28, so only white
    // background belongs there.
    QTest::newRow("beyond the last tiles") << QRect(28, 9, 12, 8);
    // Nine tiles 3 wide and three tiles 4 high end at column 26 and row 11, which makes this
    // one-pixel area the tiles' last pixel.
    QTest::newRow("the last pixel of the tiles") << QRect(26, 11, 1, 1);
}

void TestPlatform::tilesPaintedOnAWindowMatchTheTiledSurface() {
    // A 3 x 4 tile whose every pixel differs, 9 across and 3 down, on a window
    // larger than the tiles: the repainted area is what the tiled surface has
    // there, and nothing outside the area is touched.
    QFETCH(QRect, area);
    const QImage tile = tileOfDistinctPixels(3, 4);
    platform::Surface tiled(40, 17, Qt::white);
    // The surface tiled in one go is the reference that every repainted pixel must match.
    platform::TileSurface(tiled, tile, 9, 3);

    QImage window(40, 17, QImage::Format_RGB32);
    // Magenta marks pixels never painted, so any left inside the area, or any changed outside it,
    // shows.
    window.fill(Qt::magenta);
    {
        QPainter p(&window);
        // With the clip set, nothing painted can reach outside the area, and the white fill
        // matches the background the reference surface starts with.
        p.setClipRect(area);
        p.fillRect(area, Qt::white);
        // PaintTiles gets the repaint area and the tile counts, 9 across and 3 down, which say
        // where the tiling stops.
        platform::PaintTiles(p, area, tile, 9, 3);
    }
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 40; ++x) {
            // Inside the area each pixel must equal the reference surface; everywhere else it must
            // still be magenta.
            const QRgb expected = area.contains(x, y) ? tiled.image().pixel(x, y) : QColor(Qt::magenta).rgb();
            QCOMPARE(window.pixel(x, y), expected);
        }
}

void TestPlatform::imageDrawnInBandsMatchesOneDraw_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("window, last band partial") << QSize(652, 385) << QPoint(0, 0);
    QTest::newRow("card, placed inside") << QSize(97, 169) << QPoint(3, 5);
    QTest::newRow("wider than a band: one row each") << QSize(2100, 7) << QPoint(0, 2);
    QTest::newRow("one row") << QSize(40, 1) << QPoint(1, 1);
    // An empty picture must draw nothing, leaving the 4 x 4 canvas magenta in both images.
    QTest::newRow("empty") << QSize(0, 0) << QPoint(0, 0);
}

void TestPlatform::imageDrawnInBandsMatchesOneDraw() {
    // Every pixel of the picture differs from its neighbours, so a band drawn
    // a row off, twice or not at all shows.
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    // The canvas leaves four spare pixels right of and below the picture, so a band drawn past its
    // end lands on magenta and changes the comparison.
    const QSize canvas = size + QSize(at.x() + 4, at.y() + 4);
    QImage once(canvas, QImage::Format_ARGB32_Premultiplied);
    once.fill(Qt::magenta);
    // QImage shares its data when copied and detaches when a painter writes to it, so both images
    // start equal and then change apart.
    QImage banded = once;
    {
        QPainter p(&once);
        p.drawImage(at, picture);
    }
    {
        QPainter p(&banded);
        platform::DrawImageInBands(p, at.x(), at.y(), picture);
    }
    // QImage equality checks size, format and every pixel.
    QCOMPARE(banded, once);
}

void TestPlatform::bgrColours_data() {
    QTest::addColumn<uint>("bgr");
    QTest::addColumn<QColor>("color");
    // The low byte holds red and the third byte blue: 0x000000FF is pure red and 0x00FF0000 pure
    // blue.
    QTest::newRow("red") << 0x000000FFu << QColor(255, 0, 0);
    QTest::newRow("blue") << 0x00FF0000u << QColor(0, 0, 255);
    QTest::newRow("teal") << 0x00C0C000u << QColor(0, 0xC0, 0xC0);
    // 0x0080C0FF reads as blue 80, green C0 and red FF.
    QTest::newRow("orange") << 0x0080C0FFu << QColor(0xFF, 0xC0, 0x80);
    // Values with the top bit set are not read as BGR colours; BgrColor must map these two to the
    // colours the row names give.
    QTest::newRow("window background") << 0x80000005u << QColor(255, 255, 255);
    QTest::newRow("window text") << 0x80000008u << QColor(0, 0, 0);
}

void TestPlatform::bgrColours() {
    QFETCH(uint, bgr);
    QFETCH(QColor, color);
    QCOMPARE(platform::BgrColor(bgr), color);
}

void TestPlatform::waveImagesOfTheGameParse_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("format");
    // Each row names a wave resource by number with its expected sample rate, channel count and
    // sample format.
    QTest::newRow("101") << 101 << 44100 << 1 << int(QAudioFormat::UInt8);
    QTest::newRow("103") << 103 << 16000 << 1 << int(QAudioFormat::Int16);
    QTest::newRow("104") << 104 << 16000 << 2 << int(QAudioFormat::UInt8);
    QTest::newRow("105") << 105 << 8000 << 1 << int(QAudioFormat::UInt8);
    QTest::newRow("106") << 106 << 22050 << 1 << int(QAudioFormat::Int16);
}

void TestPlatform::waveImagesOfTheGameParse() {
    QFETCH(int, number);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, format);
    // LoadWaveResource fetches the raw bytes by number, and ParseWave reads their header into
    // format and pcm.
    const platform::WaveData w = platform::ParseWave(platform::LoadWaveResource(number));
    QVERIFY(w.valid);
    QCOMPARE(w.format.sampleRate(), rate);
    QCOMPARE(w.format.channelCount(), channels);
    QCOMPARE(int(w.format.sampleFormat()), format);
    // More than 100 bytes of PCM shows the sample data was found, not only a header.
    QVERIFY(w.pcm.size() > 100);
}

void TestPlatform::damagedWaveImagesAreRejected_data() {
    QTest::addColumn<QByteArray>("image");
    // Every damaged image is built from resource 107, so each row departs from a good image in one
    // place.
    const QByteArray good = platform::LoadWaveResource(107);
    QTest::newRow("empty") << QByteArray();
    // Only the first four bytes are replaced; the rest of the good image is kept.
    QTest::newRow("not RIFF") << QByteArray("RIFX").append(good.mid(4));
    // Twelve bytes stop at the end of the file header, with no chunk after it.
    QTest::newRow("header only") << good.left(12);
    // Thirty bytes end partway into the first chunk, short of the length it declares.
    QTest::newRow("chunk longer than the image") << good.left(30);
    QByteArray compressed = good;
    compressed[20] = 2;  // not PCM
    QTest::newRow("compressed") << compressed;
}

void TestPlatform::damagedWaveImagesAreRejected() {
    QFETCH(QByteArray, image);
    QVERIFY(!platform::ParseWave(image).valid);
    // Playing a rejected image must neither throw nor crash, and stopping afterwards must be
    // harmless too.
    platform::WavePlayer player;
    player.play(image, false);  // passed over in silence
    player.stop();
}

void TestPlatform::keyCodes_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("code");
    QTest::newRow("Return") << int(Qt::Key_Return) << 13;
    // Return and keypad Enter both give 13.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
    QTest::newRow("F1") << int(Qt::Key_F1) << 112;
    QTest::newRow("F7") << int(Qt::Key_F7) << 118;
    QTest::newRow("A") << int(Qt::Key_A) << 65;
    QTest::newRow("5") << int(Qt::Key_5) << 53;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 27;
}

void TestPlatform::keyCodes() {
    QFETCH(int, qtKey);
    QFETCH(int, code);
    // KeyCodeOf needs only the Qt key; the event carries no text.
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCOMPARE(platform::KeyCodeOf(event), code);
}

void TestPlatform::keyDownHandlerSeesTheKeyAndTheControlStillGetsIt() {
    QLineEdit edit;
    edit.show();
    QList<QPair<int, int>> seen;
    // The handler receives the key code and a modifier mask and is attached to the edit without
    // taking over its own key handling.
    platform::OnKeyDown(&edit, [&](int k, int s) { seen.append({k, s}); });
    // QTest presses Shift and then Control before F7, the modifier state growing with each press,
    // which is the order the expected list follows.
    QTest::keyClick(&edit, Qt::Key_F7, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X);
    // The modifier keys come down first, each as a key of its own.
    const QList<QPair<int, int>> expected = {{16, platform::vbShiftMask},
                                             {17, platform::vbShiftMask | platform::vbCtrlMask},
                                             {118, platform::vbShiftMask | platform::vbCtrlMask},
                                             {88, 0}};
    QCOMPARE(seen, expected);
    // A lower-case x shows that the X key still reached the edit, while F7 typed nothing.
    QCOMPARE(edit.text(), QStringLiteral("x"));
}

void TestPlatform::realMessageBoxAnswers_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    // The button column holds the text to click, matched by prefix; the Cancel, Yes and No buttons
    // show Japanese texts, so the rows use those.
    QTest::newRow("OK alone") << 0 << "OK" << int(platform::vbOK);
    QTest::newRow("exclamation OK") << 48 << "OK" << int(platform::vbOK);
    QTest::newRow("information OK") << 64 << "OK" << int(platform::vbOK);
    QTest::newRow("question OK") << 33 << "OK" << int(platform::vbOK);
    QTest::newRow("question Cancel") << 33 << "キャンセル" << int(platform::vbCancel);
    QTest::newRow("question Yes") << 36 << "はい" << int(platform::vbYes);
    QTest::newRow("question No") << 36 << "いいえ" << int(platform::vbNo);
    QTest::newRow("exclamation Yes") << 52 << "はい" << int(platform::vbYes);
    QTest::newRow("exclamation No") << 52 << "いいえ" << int(platform::vbNo);
}

void TestPlatform::realMessageBoxAnswers() {
    QFETCH(int, style);
    QFETCH(QString, button);
    QFETCH(int, answer);
    // Armed before MsgBox, which blocks in its modal loop until the timer's click closes it.
    answerNextBox(button);
    QCOMPARE(platform::MsgBox(QStringLiteral("本文"), style, QStringLiteral("題")), answer);
}

void TestPlatform::realMessageBoxShowsCrAsLineBreak() {
    QString shown;
    answerNextBox(QStringLiteral("OK"), &shown);
    // The text is read from the box before the click, so it shows what MsgBox made of the \r.
    platform::MsgBox(QStringLiteral("一行目\r二行目"), 0, QStringLiteral("題"));
    QCOMPARE(shown, QStringLiteral("一行目\n二行目"));
}

void TestPlatform::realInputBoxCancelGivesEmptyText() {
    // Cancel must give an empty text even though the default "100" was offered.
    answerNextBox(QStringLiteral("キャンセル"));
    QCOMPARE(platform::InputBox(QStringLiteral("金額"), QStringLiteral("題"), QStringLiteral("100")), QString());
    // OK with the field left as it was returns the default unchanged.
    answerNextBox(QStringLiteral("OK"));
    QCOMPARE(platform::InputBox(QStringLiteral("金額"), QStringLiteral("題"), QStringLiteral("100")),
             QStringLiteral("100"));
}

void TestPlatform::realInputBoxHasPlainButtons() {
    // A desktop style that gives a dialog's OK and Cancel icons of their own, as
    // the X11 desktops' do.
    class IconButtons final : public QProxyStyle {
    public:
        // Fusion underneath keeps the look of buttons independent of the machine's default style.
        IconButtons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returnData) const override {
            // QDialogButtonBox reads this hint to decide whether its standard buttons get icons;
            // forcing it to 1 asks for them.
            if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
                return 1;
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    };
    // QApplication takes ownership of the style passed to setStyle.
    QApplication::setStyle(new IconButtons);
    QStringList texts;
    // Starting at -1 means the final check fails if the inspection never ran, since only the timer
    // sets it to 0.
    int withIcon = -1;
    // Both zero timers fire in the order they were armed, so this one reads the buttons before
    // answerNextBox's timer clicks OK.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        withIcon = 0;
        for (QPushButton* b : modal->findChildren<QPushButton*>()) {
            texts << b->text();
            withIcon += b->icon().isNull() ? 0 : 1;
        }
    });
    answerNextBox(QStringLiteral("OK"));
    platform::InputBox(QStringLiteral("金額"), QStringLiteral("題"), QStringLiteral("100"));
    // Fusion is restored so later tests see buttons without forced icons.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Sorting makes the order independent of button layout; "OK" sorts before the Cancel text.
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    // No button may carry an icon, although the style asks for them.
    QCOMPARE(withIcon, 0);
}

void TestPlatform::randomValuesStayInTheUnitInterval() {
    // The checks below hold whatever seed Randomize picks.
    platform::Randomize();
    int seen[16] = {};
    for (int i = 0; i < 20000; ++i) {
        const float v = platform::Rnd();
        QVERIFY(v >= 0.0f && v < 1.0f);
        // The % 16 keeps the index inside seen.
        ++seen[platform::RndInt(16) % 16];
    }
    for (int count : seen)
        QVERIFY(count > 900);  // every value of 0..15 comes up, roughly evenly
}

void TestPlatform::missingResourceRaisesAnError() {
    bool raised = false;
    try {
        platform::LoadWaveResource(109);
    } catch (const platform::GameError& e) {
        // Only a GameError numbered ErrFileNotFound counts; any other exception escapes the catch
        // and QtTest fails the test.
        raised = e.number == platform::ErrFileNotFound;
    }
    QVERIFY(raised);
}

namespace {
// A window class that forgets to make itself a window: made with its owner as
// its parent and nothing more.
class ForgetfulWindow : public QWidget {
public:
    // Given its owner as parent, this is a child widget inside the owner; it becomes a window only
    // through ShowOwnedWindow.
    explicit ForgetfulWindow(QWidget* owner) : QWidget(owner) { resize(120, 80); }
    // Counts loads, so the test can see ShowOwnedWindow call Form_Load once for each window it
    // makes.
    void Form_Load() { ++loads; }
    int loads = 0;
};
}  // namespace

// A window shown as one its owner owns is a window of its own, above the owner
// yet not inside it: it stays on screen when the owner hides itself.
void TestPlatform::ownedWindowIsAWindowOfItsOwn() {
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Starting empty, so ShowOwnedWindow must make, load and store a new window.
    QPointer<ForgetfulWindow> loaded;

    ForgetfulWindow* shown = platform::ShowOwnedWindow(loaded, &owner);

    QCOMPARE(loaded.data(), shown);
    QCOMPARE(shown->loads, 1);
    // The owner stays the parent, yet the widget must be a window.
    QCOMPARE(shown->parentWidget(), &owner);
    QVERIFY(shown->isWindow());
    // The flags must equal OwnedWindowFlags exactly.
    QCOMPARE(shown->windowFlags(), platform::OwnedWindowFlags);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // The transient parent ties the new window to the owner's on-screen window.
    QCOMPARE(shown->windowHandle()->transientParent(), owner.windowHandle());
    // Hiding a widget hides its child widgets, but not a separate window, so shown must stay
    // visible.
    owner.hide();
    QVERIFY(shown->isVisible());
    // With loaded still set, the same window comes back and Form_Load is not called again.
    QVERIFY(platform::ShowOwnedWindow(loaded, &owner) == shown);
    QCOMPARE(shown->loads, 1);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
