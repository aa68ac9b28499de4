#pragma once
// Loading, showing and unloading of the modeless windows that the main window
// opens (the settings dialog and the history window).

#include <QObject>
#include <QWidget>

namespace dialogs {

// Loads the window into `loaded` when it is not loaded (running its Load event),
// then shows it; a window already on screen only comes to the front. A loaded
// window lives no longer than its owner, the window that opened it (when given).
template <typename Form>
void ShowModeless(Form*& loaded, QObject* owner) {
    Form* form = loaded;
    if (form == nullptr) {
        form = new Form;
        loaded = form;
        if (owner)
            QObject::connect(owner, &QObject::destroyed, form, [form] { delete form; });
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
