// The floor the game's start is measured against: a bare Qt Widgets program with
// one window of the main window's size and one Japanese label in an IPA font,
// ended by the same hook as the game right after its first frame.
#include "platform/FirstFrame.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(652, 385);
    window.setWindowTitle(QStringLiteral("Fenyra ～ぽるみ～"));
    auto* label = new QLabel(QStringLiteral("未購入"), &window);
    QFont font(QStringLiteral("IPAPMincho"));
    font.setPixelSize(19);
    label->setFont(font);
    label->move(8, 8);
    label->adjustSize();
    platform::ExitAfterFirstFrameIfAsked(&window);
    window.show();
    return app.exec();
}
