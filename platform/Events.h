#pragma once
// Per-control mouse and key events in the form the game's handlers take them:
// MouseDown(button, shift, x, y) for a press of any mouse button, and
// KeyDown(keyCode, shift) with the desktop key codes (Enter 13, F7 118, ...).
// The key still reaches the control afterwards: nothing is consumed.

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

constexpr int vbKeyReturn = 13;
constexpr int vbKeyEscape = 27;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF7 = 118;

// Shift state bits.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// Mouse button bits.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;

int KeyCodeOf(const QKeyEvent& event);
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

using MouseDownHandler = std::function<void(int button, int shift, int x, int y)>;
using KeyDownHandler = std::function<void(int keyCode, int shift)>;

// Calls handler for every press of a mouse button on widget.
void OnMouseDown(QWidget* widget, MouseDownHandler handler);
// Calls handler for every key press that widget receives while it has the focus.
void OnKeyDown(QWidget* widget, KeyDownHandler handler);

}  // namespace platform
