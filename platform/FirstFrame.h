#pragma once
// What runs right after a window's first frame is on the screen.
//
// For timing the start-up: with FENYRA_EXIT_AFTER_FIRST_FRAME set in the
// environment, the program ends right after its window's first frame. The start
// benchmark (bench/against_floor.cpp) times the game and a bare Qt program
// (bench/floor.cpp) ended this same way. The end is the event loop's ordinary
// end: the window is not closed, so nothing is saved, and main() returns as it
// always does, giving up the save's lock.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace platform {

// Runs `then` from the event loop once `window` has painted its first frame
// (the frame goes to the screen as the paint returns).
inline void AfterFirstFrame(QWidget* window, std::function<void()> then) {
    struct FirstPaint final : QObject {
        FirstPaint(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                QTimer::singleShot(0, qApp, std::move(then_));
                parent()->removeEventFilter(this);
                deleteLater();
            }
            return false;
        }
        std::function<void()> then_;
    };
    window->installEventFilter(new FirstPaint(window, std::move(then)));
}

// True, and the program ends after the first frame, when the environment asks.
inline bool ExitAfterFirstFrameIfAsked(QWidget* window) {
    if (qEnvironmentVariableIsEmpty("FENYRA_EXIT_AFTER_FIRST_FRAME"))
        return false;
    AfterFirstFrame(window, [] { QCoreApplication::exit(0); });
    return true;
}

}  // namespace platform
