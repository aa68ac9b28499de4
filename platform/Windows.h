#pragma once
// How every game window is loaded, shown and unloaded: each window class keeps
// the window that is loaded in a QPointer behind its Instance().

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace detail {

// Loads a window that `make` makes into `loaded` when none is loaded (running
// its Load event), then shows it; a window already on screen only comes to the
// front.
template <typename Form, typename Make>
Form* ShowLoaded(QPointer<Form>& loaded, Make make) {
    if (!loaded) {
        Form* form = make();
        loaded = form;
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

}  // namespace detail

// Loads and shows a window of its own. A loaded window lives no longer than its
// owner, the window that opened it (when given).
template <typename Form>
Form* ShowWindow(QPointer<Form>& loaded, QObject* owner) {
    return detail::ShowLoaded(loaded, [owner] {
        Form* form = new Form;
        if (owner)
            QObject::connect(owner, &QObject::destroyed, form, [form] { delete form; });
        return form;
    });
}

// The kind of window that belongs to another one, its owner (the parent it is
// made with), as the help and the windows of 設定 and 履歴 belong to the main
// window: the window manager keeps it above its owner, yet it blocks nothing
// there, it stays on screen when the owner hides itself, and it goes with the
// owner. Window managers keep a window above another only when it is marked as
// that window's dialog; it keeps the title bar of any window, with its minimise
// and maximise boxes.
inline constexpr Qt::WindowFlags OwnedWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// Loads and shows a window that belongs to its owner (when given). It is given
// OwnedWindowFlags here, before its Load event, so that a window class made
// without them is still a window of its own, never drawn inside its owner.
template <typename Form>
Form* ShowOwnedWindow(QPointer<Form>& loaded, QWidget* owner) {
    return detail::ShowLoaded(loaded, [owner] {
        Form* form = new Form(owner);
        form->setWindowFlags(OwnedWindowFlags);
        return form;
    });
}

// A window manager forgets what belonged to a window that left the screen (the
// main window hides itself for the race). Once the owner is back, the windows it
// owns that are on screen are shown anew, without taking the focus, so that they
// stand above it again; a window hidden meanwhile stays hidden.
inline void RenewOwnedWindows(QWidget* owner) {
    for (QWidget* owned : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!owned->isWindow() || !owned->isVisible())
            continue;
        const bool quiet = owned->testAttribute(Qt::WA_ShowWithoutActivating);
        owned->setAttribute(Qt::WA_ShowWithoutActivating);
        owned->hide();
        owned->show();
        owned->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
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
