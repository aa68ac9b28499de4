/*
 * Paints two overlay widgets, a solid line and a rounded rectangle, each filling its own geometry.
 * Both let mouse events pass through to whatever lies beneath them.
 */
#include "platform/Shapes.h"

#include <QPainter>

namespace platform {

LineControl::LineControl(QWidget* parent, QColor color) : QWidget(parent), color_(color) {
    // Clicks pass through the line to the controls under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setEnds(int x1, int y1, int x2, int y2) {
    // The widget itself is the line, spanning both ends inclusively: (10, 5) to (10, 20) gives a 1
    // x 16 widget at (10, 5).
    setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
}

RoundRectShape::RoundRectShape(QWidget* parent, QColor border, int borderWidth, bool filled, QColor fill)
    : QWidget(parent), border_(border), borderWidth_(borderWidth), filled_(filled), fill_(fill) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundRectShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(border_);
    pen.setWidth(borderWidth_);
    p.setPen(pen);
    if (filled_)
        p.setBrush(fill_);
    else
        p.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so insetting by half its width keeps the stroke inside the
    // widget. A 3-pixel border insets by 1.5.
    const qreal inset = borderWidth_ / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // A 60 x 30 box gives a radius of 5.
    const qreal radius = std::min(box.width(), box.height()) / 6.0;
    p.drawRoundedRect(box, radius, radius);
}

}  // namespace platform
