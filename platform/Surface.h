#pragma once
// Persistent drawing surfaces: a backing image that keeps what is drawn on it,
// with the few drawing operations the game uses, the block copy with its three
// raster operations, the tiling of a window's background, and the picture box.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>

class QPainter;

namespace platform {

// A colour written 0x00BBGGRR, or one of the two system colours the windows use
// (0x80000005 window background, 0x80000008 window text).
QColor BgrColor(uint32_t bgr);
constexpr uint32_t SysWindowBackground = 0x80000005u;
constexpr uint32_t SysWindowText = 0x80000008u;

enum class Rop { SrcCopy, SrcAnd, SrcInvert };

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, QColor background);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QColor background() const { return background_; }
    void setBackground(QColor c) { background_ = c; }

    // Grows or shrinks the surface; what was drawn stays, new area is background.
    void resize(int width, int height);
    // Clears everything to the background colour.
    void clear();
    // A filled box from (x1, y1) to (x2, y2), both corners included.
    void fillBox(int x1, int y1, int x2, int y2, QColor color);

private:
    QImage image_;
    QColor background_ = Qt::white;
};

// Copies w x h pixels from (sx, sy) of src to (x, y) of dst with a raster operation:
// SrcCopy replaces, SrcAnd keeps dst AND src, SrcInvert gives dst XOR src.
void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, Rop rop);

// Lays columns x rows copies of the tile side by side on the surface, from its
// top left corner: the tiled background of a window.
void TileSurface(Surface& surface, const QImage& tile, int columns, int rows);

// Paints the same tiles straight onto a window, those that meet `area`: a
// background that is only ever the tiles needs no surface of its own.
void PaintTiles(QPainter& painter, const QRect& area, const QImage& tile, int columns, int rows);

// Draws the image with its top left corner at (x, y), the same pixels as
// QPainter::drawImage. Qt hands a large image's copy to a pool of threads it
// starts on first use, and starting them costs more than the copy of a window's
// picture: drawn in bands of a few thousand pixels, the copy stays on this
// thread and no thread is started.
void DrawImageInBands(QPainter& painter, int x, int y, const QImage& image);

// A picture box: a child control with its own persistent surface, a background
// colour and an optional fixed single border.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The surface always has the box's current size, also while the box is hidden.
    Surface& surface();
    void setBackColor(uint32_t bgr);
    uint32_t backColor() const { return backColor_; }
    // 0 none, 1 fixed single.
    void setBorderStyle(int style);
    int borderStyle() const { return borderStyle_; }
    // Clears the surface to the background colour and repaints.
    void cls();
    // Repaints what the surface holds.
    void refresh() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Surface surface_;
    uint32_t backColor_ = 0x00FFFFFFu;
    int borderStyle_ = 0;
};

}  // namespace platform
