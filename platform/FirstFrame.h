#pragma once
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

namespace platform {

inline void ExitAfterFirstFrameIfAsked(QWidget* window) {
    if (qEnvironmentVariableIsEmpty("FENYRA_EXIT_AFTER_FIRST_FRAME"))
        return;
    struct FirstPaint final : QObject {
        using QObject::QObject;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                // The frame goes to the screen once the paint returns; the loop
                // ends at its next turn.
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
                deleteLater();
            }
            return false;
        }
    };
    window->installEventFilter(new FirstPaint(window));
}

}  // namespace platform
