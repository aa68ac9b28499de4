#include "platform/Look.h"

#include "platform/Platform.h"
#include "platform/Surface.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(PMincho.toString(), {QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝")});
    QFont::insertSubstitutions(Mincho.toString(), {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")});
    QFont::insertSubstitutions(PGothic.toString(), {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
    QFont::insertSubstitutions(Gothic.toString(), {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
}

namespace {
// The installed family that stands in for a design family. A font asked for
// by the design's name is found only through the substitutes, after the name
// itself was looked up in vain for every script of the text; asked for by the
// installed name, it is found at once, and renders the same.
QString installedFamily(QStringView design) {
    if (design == PMincho)
        return QStringLiteral("IPAPMincho");
    if (design == Mincho)
        return QStringLiteral("IPAMincho");
    if (design == PGothic)
        return QStringLiteral("IPAPGothic");
    if (design == Gothic)
        return QStringLiteral("IPAGothic");
    return design.toString();
}
}  // namespace

QFont DesignFont(QStringView family, double points, bool bold) {
    QFont font(installedFamily(family));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QIcon GameIcon() {
    EnsureGameResources();
    return QIcon(QPixmap::fromImage(LoadPicture(QStringLiteral(":/pictures/mascot.png"))));
}

namespace {
// Gives the roles of the widget's palette one colour.
void setRoles(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, uint32_t bgr) {
    QPalette pal = widget->palette();
    const QColor c = BgrColor(bgr);
    for (const QPalette::ColorRole role : roles)
        pal.setColor(role, c);
    widget->setPalette(pal);
}
}  // namespace

void SetBackColor(QWidget* widget, uint32_t bgr) {
    setRoles(widget, {QPalette::Window, QPalette::Base, QPalette::Button}, bgr);
    widget->setAutoFillBackground(true);
}

void SetForeColor(QWidget* widget, uint32_t bgr) {
    setRoles(widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, bgr);
}

namespace {

class GameStyle final : public QProxyStyle {
public:
    GameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus) && qobject_cast<const QPushButton*>(widget))
            drawFocusMark(subElementRect(SE_PushButtonFocusRect, option, widget).adjusted(1, 1, -1, -1),
                          option->palette, painter);
    }

private:
    // A dotted rectangle of every other pixel, in the button's text colour.
    static void drawFocusMark(const QRect& rect, const QPalette& palette, QPainter* painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::NoBrush);
        const QColor ink = palette.color(QPalette::ButtonText);
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            painter->fillRect(x, rect.top(), 1, 1, ink);
            painter->fillRect(x, rect.bottom(), 1, 1, ink);
        }
        for (int y = rect.top(); y <= rect.bottom(); y += 2) {
            painter->fillRect(rect.left(), y, 1, 1, ink);
            painter->fillRect(rect.right(), y, 1, 1, ink);
        }
        painter->restore();
    }
};

// Makes `chosen` the one default button among the push buttons of `window`.
void makeDefault(QWidget* window, QPushButton* chosen) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button != chosen && button->window() == window && button->isDefault())
            button->setDefault(false);
    if (chosen && !chosen->isDefault())
        chosen->setDefault(true);
}

}  // namespace

QStyle* CreateGameStyle() { return new GameStyle; }

void DefaultButtonFollowsFocus(QWidget* window, QPushButton* designDefault) {
    makeDefault(window, designDefault);
    const QPointer<QPushButton> design(designDefault);
    const QMetaObject* windowClass = window->metaObject();
    QObject::connect(qApp, &QApplication::focusChanged, window, [window, windowClass, design](QWidget* old, QWidget* now) {
        // A window whose own destructor has run is no longer of its class; its
        // controls then go one by one, passing the focus on: leave them be.
        if (window->metaObject() != windowClass)
            return;
        if (now && now->window() == window) {
            auto* button = qobject_cast<QPushButton*>(now);
            makeDefault(window, button ? button : design.data());
        } else if (!now && old && old->window() == window && window->isActiveWindow()) {
            // The focus went nowhere inside the active window.
            makeDefault(window, design.data());
        }
    });
}

int TitleBarWidth(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Beside the title the bar holds the window's icon and its three buttons,
    // each about as wide as the bar is high (some two lines of the title), with
    // margins between and around them: eleven lines in all give the room that
    // window managers' bars take (Openbox's takes a little less).
    const int width = metrics.horizontalAdvance(title) + 11 * metrics.height();
    // A window wider than the screen would only push its buttons off it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

void PrepareApplication(QApplication& app) {
    EnsureGameResources();
    InstallFontSubstitutes();
    app.setStyle(CreateGameStyle());
    // The game ends only through the main window's close or an explicit end,
    // never because the last visible window went away (the main window hides
    // itself during a bonus race).
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(GameIcon());
    app.setFont(DesignFont(PGothic, 9));
}

}  // namespace platform
