#include "platform/Look.h"

#include "platform/Platform.h"
#include "platform/Surface.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace platform {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), {QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
}

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QIcon GameIcon() {
    EnsureGameResources();
    return QIcon(QPixmap(QStringLiteral(":/pictures/mascot.png"))); }

void SetBackColor(QWidget* widget, uint32_t bgr) {
    QPalette pal = widget->palette();
    const QColor c = BgrColor(bgr);
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Button, c);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void SetForeColor(QWidget* widget, uint32_t bgr) {
    QPalette pal = widget->palette();
    const QColor c = BgrColor(bgr);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    widget->setPalette(pal);
}

void PrepareApplication(QApplication& app) {
    EnsureGameResources();
    InstallFontSubstitutes();
    app.setStyle(QStringLiteral("Fusion"));
    // The game ends only through the main window's close or an explicit end,
    // never because the last visible window went away (the main window hides
    // itself during a bonus race).
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(GameIcon());
    app.setFont(DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
}

}  // namespace platform
