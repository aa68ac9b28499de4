#pragma once
// The line and shape controls of the window designs: drawn above the window's
// background, beneath the controls placed after them.

#include <QColor>
#include <QWidget>

namespace platform {

// A horizontal or vertical rule, 1 pixel wide.
class LineControl : public QWidget {
public:
    LineControl(QWidget* parent, QColor color);
    // Places the line from (x1, y1) to (x2, y2), in pixels of its parent.
    void setEnds(int x1, int y1, int x2, int y2);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
};

// A rounded rectangle with a border and an optional solid fill.
class RoundRectShape : public QWidget {
public:
    RoundRectShape(QWidget* parent, QColor border, int borderWidth, bool filled = false,
                   QColor fill = Qt::white);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor border_;
    int borderWidth_;
    bool filled_;
    QColor fill_;
};

}  // namespace platform
