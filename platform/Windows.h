#pragma once
// How every game window is loaded, shown and unloaded: each window class keeps
// the window that is loaded in a QPointer behind its Instance().

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

// Loads the window into `loaded` when none is loaded (running its Load event),
// then shows it; a window already on screen only comes to the front. A loaded
// window lives no longer than its owner, the window that opened it (when given).
template <typename Form>
Form* ShowWindow(QPointer<Form>& loaded, QObject* owner) {
    if (!loaded) {
        Form* form = new Form;
        loaded = form;
        if (owner)
            QObject::connect(owner, &QObject::destroyed, form, [form] { delete form; });
        form->Form_Load();
    }
    Form* form = loaded;
    form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    const bool wasVisible = form->isVisible();
    form->show();
    if (wasVisible) {
        form->raise();
        form->activateWindow();
    }
    return form;
}

// Unloads the window: it is no longer the loaded one, leaves the screen at once
// and is deleted later (the next showing loads a new one).
template <typename Form>
void UnloadWindow(QPointer<Form>& loaded, Form* form) {
    if (loaded == form)
        loaded = nullptr;
    form->hide();
    form->deleteLater();
}

}  // namespace platform
