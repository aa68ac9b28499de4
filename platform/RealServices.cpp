#include "platform/RealServices.h"

#include "platform/Look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace platform {

namespace {

// A CR alone breaks a line in the game's texts; Qt wants LF.
QString displayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(u'\r'), QChar(u'\n'));
    return shown;
}

// A box belongs to no window: a window that closes, unloads or hides itself
// while the box waits (the ending at its end, the main window leaving for the
// race) takes nothing of it, and the box lives as long as the code that waits
// for it. It still stands over the window the player is looking at: that window
// is its transient parent, which places it and keeps it above.
void standOverActiveWindow(QDialog& box) {
    QWidget* under = QApplication::activeModalWidget();
    if (!under)
        under = QApplication::activeWindow();
    if (!under || !under->windowHandle())
        return;
    box.winId();  // makes the box's own window, to give it its transient parent
    box.windowHandle()->setTransientParent(under->windowHandle());
}

// A box is at least as wide as its title needs, as the desktop's own boxes grow
// to fit their caption, so that no window manager shortens the title. An empty
// strip that wide lies under the box's own layout; its text and buttons stay as
// they are. Called last, when the box has its title and texts (an input box
// makes its layout when it is first measured).
void fitTitle(QDialog& box) {
    (void)box.sizeHint();
    QLayout* layout = box.layout();
    if (!layout)
        return;
    const QMargins margins = layout->contentsMargins();
    auto* strip = new QSpacerItem(TitleBarWidth(box.windowTitle()) - margins.left() - margins.right(), 0,
                                  QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(strip, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(strip);
}

// A box that asks Yes or No is answered only by one of its buttons (a click,
// Enter for the default, or its key Y or N), as the desktop's own Yes/No boxes
// are: Escape and a close request (the close box, Alt+F4) do nothing. An answer
// by accident could throw a game away (the tampered save, the save that
// failed). Boxes with OK alone or with Cancel keep their Escape.
class AnswerOnlyBox final : public QMessageBox {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

class QtDialogs final : public Dialogs {
public:
    int msgBox(const QString& text, int style, const QString& title) override {
        const int buttons = style & 0x0F;
        std::unique_ptr<QMessageBox> owned = buttons == 4 ? std::make_unique<AnswerOnlyBox>()
                                                          : std::make_unique<QMessageBox>();
        QMessageBox& box = *owned;
        standOverActiveWindow(box);
        box.setWindowTitle(title);
        box.setText(displayText(text));
        const int icon = style & 0x70;
        switch (icon) {
        case 16: box.setIcon(QMessageBox::Critical); break;
        case 32: box.setIcon(QMessageBox::Question); break;
        case 48: box.setIcon(QMessageBox::Warning); break;
        case 64: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
        QPushButton* yes = nullptr;
        switch (buttons) {
        case 1:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
            box.setDefaultButton(ok);
            box.setEscapeButton(cancel);
            break;
        case 4:
            yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
            box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
            box.setDefaultButton(yes);
            break;
        default:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.setDefaultButton(ok);
            box.setEscapeButton(ok);
            break;
        }
        fitTitle(box);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (buttons == 4)
            return clicked == yes ? vbYes : clicked ? vbNo : vbNoAnswer;
        if (buttons == 1)
            return clicked == ok ? vbOK : vbCancel;
        return vbOK;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        QInputDialog dialog;
        standOverActiveWindow(dialog);
        dialog.setWindowTitle(title);
        dialog.setLabelText(displayText(prompt));
        dialog.setTextValue(defaultText);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("キャンセル"));
        // Plain buttons, as in the message boxes: some desktops give OK and
        // Cancel of a dialog icons of their own.
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            button->setIcon(QIcon());
        fitTitle(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.textValue();
    }
};

class ClockRandom final : public RandomSource {
public:
    void randomize() override {
        engine_.seed(static_cast<std::mt19937::result_type>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    }
    float next() override {
        // 24 random bits give every float of [0, 1) on an even grid.
        return static_cast<float>(engine_() >> 8) / 16777216.0f;
    }

private:
    std::mt19937 engine_{20260101u};
};

class QtScreen final : public Screen {
public:
    float widthTwips() override { return static_cast<float>(size().width() * TwipsPerPixel); }
    float heightTwips() override { return static_cast<float>(size().height() * TwipsPerPixel); }

private:
    static QSize size() {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().size() : QSize(1024, 768);
    }
};

class QtSystem final : public System {
public:
    QString appPath() override {
        QString path = QCoreApplication::applicationDirPath();
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    }
    QString nowText() override {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    }
    void endProgram() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(0);
    }
    void endBySignal(int signal) override {
        std::fflush(nullptr);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        // A signal whose default action does not end the program.
        std::_Exit(128 + signal);
    }
};

}  // namespace

// Made on first use and never destroyed, so that they outlive whatever runs at
// exit, in whatever order static objects are built and destroyed: the game's end
// when the display goes away still draws the money check's filler, and an end
// by a signal still ends the program through the system.
template <typename Service>
Service& lasting() {
    static auto* service = new Service;
    return *service;
}

Dialogs& RealDialogs() { return lasting<QtDialogs>(); }
RandomSource& RealRandom() { return lasting<ClockRandom>(); }
Screen& RealScreen() { return lasting<QtScreen>(); }
System& RealSystem() { return lasting<QtSystem>(); }

}  // namespace platform
