#pragma once
// Fonts, places in twips and the game's icon: the few conversions every window
// needs when it lays out its design.

#include <QFont>
#include <QIcon>
#include <QString>
#include <cstdint>

class QApplication;
class QWidget;

namespace platform {

// Maps the design's Japanese font names to the IPA fonts this system has.
void InstallFontSubstitutes();

// A font of the design: its family name as the design gives it, its size in
// points at 96 dots an inch (so 15.75 points are 21 pixels).
QFont DesignFont(const QString& family, double points, bool bold = false);

// Places a control at a design place given in twips (15 twips a pixel).
void PlaceTwips(QWidget* control, int left, int top, int width, int height);

// The 32 x 32 mascot picture that serves as every window's icon.
QIcon GameIcon();

// Sets a widget's background (or text) colour from a 0x00BBGGRR value.
void SetBackColor(QWidget* widget, uint32_t bgr);
void SetForeColor(QWidget* widget, uint32_t bgr);

// Prepares the application: font substitutes, icon, style.
void PrepareApplication(QApplication& app);

}  // namespace platform
