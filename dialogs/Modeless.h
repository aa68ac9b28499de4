#pragma once
// Loading, showing and unloading of the modeless windows that the main window
// opens (the settings dialog and the history window).

#include "lottery/Form1.h"

#include <QWidget>

namespace dialogs {

// Loads the window into `loaded` when it is not loaded (running its Load event),
// then shows it; a window already on screen only comes to the front. A loaded
// window lives no longer than the main window.
template <typename Form>
void ShowModeless(Form*& loaded) {
    Form* form = loaded;
    if (form == nullptr) {
        form = new Form;
        loaded = form;
        if (Form1* main = Form1::Instance())
            QObject::connect(main, &QObject::destroyed, form, [form] { delete form; });
        form->Form_Load();
    }
    form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    const bool wasVisible = form->isVisible();
    form->show();
    if (wasVisible) {
        form->raise();
        form->activateWindow();
    }
}

// Unloads the window: it leaves the screen at once and is deleted later.
template <typename Form>
void UnloadModeless(Form* form, Form*& loaded) {
    if (loaded == form)
        loaded = nullptr;
    form->hide();
    form->deleteLater();
}

}  // namespace dialogs
