/*
 * Turns 0x00BBGGRR values into colours and keeps RGB32 images that survive resizing. It also
 * provides raster-op copies and tile painting. PictureBox owns a Surface whose image stays null
 * until surface() sizes it to the widget. Until then, painting shows only the background colour.
 * After that, the image follows every resize and is painted in bands, with an optional two-tone
 * border.
 */
#include "platform/Surface.h"

#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

#include <algorithm>

namespace platform {

QColor BgrColor(uint32_t bgr) {
    if (bgr == SysWindowBackground)
        return QColor(255, 255, 255);
    if (bgr == SysWindowText)
        return QColor(0, 0, 0);
    // The low byte is red: 0x00800000 gives (0, 0, 128). Apart from the two system colours, the
    // top byte is ignored.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

Surface::Surface(int width, int height, QColor background) : background_(background) {
    // Negative sizes clamp to 0, which leaves a null image.
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image_.fill(background_);
}

void Surface::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size keeps the pixels untouched.
    if (width == image_.width() && height == image_.height())
        return;
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(background_);
    if (!image_.isNull()) {
        QPainter p(&next);
        // Source mode copies the old pixels as they are to the top left. Shrinking crops the right
        // and bottom.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

void Surface::clear() { image_.fill(background_); }

void Surface::fillBox(int x1, int y1, int x2, int y2, QColor color) {
    if (image_.isNull())
        return;
    // The corners are normalised and both are included: (5, 5) to (2, 2) fills 4 x 4 at (2, 2).
    // The result is clipped to the image.
    const QRect box = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                          .intersected(image_.rect());
    if (box.isEmpty())
        return;
    QPainter p(&image_);
    p.fillRect(box, color);
}

void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, Rop rop) {
    if (dst.isNull() || src.isNull() || w <= 0 || h <= 0)
        return;
    QPainter p(&dst);
    switch (rop) {
    case Rop::SrcCopy: p.setCompositionMode(QPainter::CompositionMode_Source); break;
    case Rop::SrcAnd: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case Rop::SrcInvert: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    }
    // Only the w x h block at (sx, sy) of src is drawn. Anything outside dst is clipped by the
    // painter.
    p.drawImage(QPoint(x, y), src, QRect(sx, sy, w, h));
}

void TileSurface(Surface& surface, const QImage& tile, int columns, int rows) {
    // A null tile does nothing, because BitBlt returns at once for a null source.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            BitBlt(surface.image(), tile.width() * c, tile.height() * r, tile.width(), tile.height(), tile, 0, 0,
                   Rop::SrcCopy);
}

void PaintTiles(QPainter& painter, const QRect& area, const QImage& tile, int columns, int rows) {
    const int w = tile.width();
    const int h = tile.height();
    if (w <= 0 || h <= 0 || area.isEmpty())
        return;
    // Only tiles meeting the area are drawn. With 108-pixel tiles and area.right() 250, the last
    // column is 2, capped at columns - 1.
    const int lastColumn = std::min(columns - 1, area.right() / w);
    const int lastRow = std::min(rows - 1, area.bottom() / h);
    for (int c = std::max(0, area.left() / w); c <= lastColumn; ++c)
        for (int r = std::max(0, area.top() / h); r <= lastRow; ++r)
            DrawImageInBands(painter, w * c, h * r, tile);
}

void DrawImageInBands(QPainter& painter, int x, int y, const QImage& image) {
    constexpr int kBandPixels = 2048;
    const int w = image.width();
    const int h = image.height();
    // Each band holds about 2048 pixels. A width of 864 gives 2 rows per band, and any width above
    // 2048 gives 1.
    const int rows = std::max(1, kBandPixels / std::max(w, 1));
    for (int top = 0; top < h; top += rows)
        painter.drawImage(QPoint(x, y + top), image, QRect(0, top, w, std::min(rows, h - top)));
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The surface starts at 0 x 0, a null image, so an unused box holds no pixels.
    surface_ = Surface(0, 0, BgrColor(backColor_));
}

Surface& PictureBox::surface() {
    // Each call matches the current widget size, so the first call creates the image.
    surface_.resize(width(), height());
    return surface_;
}

void PictureBox::setBackColor(uint32_t bgr) {
    backColor_ = bgr;
    surface_.setBackground(BgrColor(bgr));
    // Setting the colour of a picture box clears what was drawn on it. A surface
    // not yet made to the box's size is filled with the colour when it is: a box
    // that is never drawn on or shown never takes the memory.
    surface_.clear();
    update();
}

void PictureBox::setBorderStyle(int style) {
    borderStyle_ = style;
    update();
}

void PictureBox::cls() {
    surface_.clear();
    update();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    // What was drawn follows the box; a box never drawn on takes no memory until
    // it is.
    if (!surface_.image().isNull())
        surface_.resize(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (surface_.image().isNull())
        p.fillRect(rect(), surface_.background());  // never drawn on: its colour
    else
        DrawImageInBands(p, 0, 0, surface().image());
    if (borderStyle_ == 1) {
        // The border is two nested 1-pixel rectangles, dark grey outside and black inside. The -1
        // is needed because a 1-pixel pen covers one pixel beyond the given width.
        p.setPen(QColor(64, 64, 64));
        p.drawRect(0, 0, width() - 1, height() - 1);
        p.setPen(Qt::black);
        p.drawRect(1, 1, width() - 3, height() - 3);
    }
}

}  // namespace platform
