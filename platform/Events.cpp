#include "platform/Events.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

int KeyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return vbKeyReturn;
    if (key == Qt::Key_Escape)
        return vbKeyEscape;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKeyF1 + (key - Qt::Key_F1);
    if (key == Qt::Key_Space)
        return 32;
    if (key == Qt::Key_Tab)
        return 9;
    if (key == Qt::Key_Backspace)
        return 8;
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;  // same codes as ASCII
    if (key == Qt::Key_Left) return 37;
    if (key == Qt::Key_Up) return 38;
    if (key == Qt::Key_Right) return 39;
    if (key == Qt::Key_Down) return 40;
    if (key == Qt::Key_Shift) return 16;
    if (key == Qt::Key_Control) return 17;
    if (key == Qt::Key_Alt) return 18;
    return key & 0xFFFF;
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

namespace {

class MouseDownFilter final : public QObject {
public:
    MouseDownFilter(QObject* parent, MouseDownHandler h) : QObject(parent), handler_(std::move(h)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        // A disabled control takes no presses (the filter sees them before Qt drops them).
        if (!static_cast<QWidget*>(watched)->isEnabled() || !pressedHere(static_cast<QWidget*>(watched), me))
            return false;
        // The second press of a double click makes a double click, not another
        // MouseDown; a third press starts over.
        const QPoint at = me->position().toPoint();
        const bool secondOfDouble = lastPress_ && me->button() == lastButton_ &&
                                    me->timestamp() - lastTime_ <= ulong(QApplication::doubleClickInterval()) &&
                                    (at - lastAt_).manhattanLength() <= QApplication::startDragDistance();
        lastPress_ = !secondOfDouble;
        lastTime_ = me->timestamp();
        lastAt_ = at;
        lastButton_ = me->button();
        if (secondOfDouble)
            return false;
        int button = 0;
        if (me->button() == Qt::LeftButton) button = vbLeftButton;
        else if (me->button() == Qt::RightButton) button = vbRightButton;
        else if (me->button() == Qt::MiddleButton) button = vbMiddleButton;
        handler_(button, ShiftStateOf(me->modifiers()), at.x(), at.y());
        return false;
    }

private:
    // A press that a child control did not take travels on to its parents; it
    // raises MouseDown only on the control that lies under the mouse.
    static bool pressedHere(QWidget* widget, const QMouseEvent* event) {
        const QWidget* child = widget->childAt(event->position().toPoint());
        return child == nullptr || child->testAttribute(Qt::WA_TransparentForMouseEvents);
    }

    MouseDownHandler handler_;
    bool lastPress_ = false;
    ulong lastTime_ = 0;
    QPoint lastAt_;
    Qt::MouseButton lastButton_ = Qt::NoButton;
};

class KeyDownFilter final : public QObject {
public:
    KeyDownFilter(QObject* parent, KeyDownHandler h) : QObject(parent), handler_(std::move(h)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QWidget*>(watched)->isEnabled() &&
            holdsFocus(static_cast<QWidget*>(watched))) {
            auto* ke = static_cast<QKeyEvent*>(event);
            handler_(KeyCodeOf(*ke), ShiftStateOf(ke->modifiers()));
        }
        return false;
    }

private:
    // A key that a child did not take travels on to its parents; only the
    // control that holds the focus (or a window without a focused control)
    // raises KeyDown for it.
    static bool holdsFocus(QWidget* widget) {
        QWidget* focused = widget->window()->focusWidget();
        return focused ? focused == widget : widget->isWindow();
    }

    KeyDownHandler handler_;
};

}  // namespace

void OnMouseDown(QWidget* widget, MouseDownHandler handler) {
    widget->installEventFilter(new MouseDownFilter(widget, std::move(handler)));
}

void OnKeyDown(QWidget* widget, KeyDownHandler handler) {
    widget->installEventFilter(new KeyDownFilter(widget, std::move(handler)));
}

}  // namespace platform
