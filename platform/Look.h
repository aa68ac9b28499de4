#pragma once
// The look every window shares: the design's fonts, places in twips, colours,
// the game's icon and style, and the default button that follows the focus.

#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringView>
#include <cstdint>

class QApplication;
class QPushButton;
class QStyle;
class QWidget;

namespace platform {

// The font families of the window designs.
inline constexpr QStringView PMincho = u"ＭＳ Ｐ明朝";     // proportional Mincho
inline constexpr QStringView Mincho = u"ＭＳ 明朝";
inline constexpr QStringView PGothic = u"ＭＳ Ｐゴシック";  // proportional Gothic
inline constexpr QStringView Gothic = u"ＭＳ ゴシック";     // fixed-pitch Gothic

// Maps the design's Japanese font names to the IPA fonts this system has.
void InstallFontSubstitutes();

// A font of the design: its family name as the design gives it (the font is
// the installed IPA family that stands in for it), its size in points at 96
// dots an inch (so 15.75 points are 21 pixels).
QFont DesignFont(QStringView family, double points, bool bold = false);

// Places a control at a design place given in twips (15 twips a pixel).
void PlaceTwips(QWidget* control, int left, int top, int width, int height);

// The 32 x 32 mascot picture that serves as every window's icon.
QIcon GameIcon();

// Sets a widget's background (or text) colour from a 0x00BBGGRR value.
void SetBackColor(QWidget* widget, uint32_t bgr);
void SetForeColor(QWidget* widget, uint32_t bgr);

// The game's widget style: Fusion, with a dotted focus mark inside a push
// button that holds the focus, however the focus came there (Fusion itself marks
// it only after Tab).
QStyle* CreateGameStyle();

// Lets the default-button look of `window` follow the keyboard focus, as on the
// desktop the game was designed for: while a push button of the window holds the
// focus, that button is the default (it is drawn so and takes Enter); while the
// focus is anywhere else in the window, `designDefault` is the default again
// (none when it is nullptr).
void DefaultButtonFollowsFocus(QWidget* window, QPushButton* designDefault);

// The width (pixels) a window needs for the window manager to write `title`
// whole in its title bar: the title in the system's title font, bold, and beside
// it the window's icon and its three buttons; never more than the screen's free
// width. An estimate: the window manager draws the bar in a font and with
// buttons of its own, and tells neither.
int TitleBarWidth(const QString& title);

// Prepares the application: font substitutes, icon, style.
void PrepareApplication(QApplication& app);

}  // namespace platform
