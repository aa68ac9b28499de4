#pragma once
// A started game: the doubles installed on a fresh program folder and the main
// window loaded and shown as the program shows it at start-up.

#include "lottery/Form1.h"
#include "support/Doubles.h"

#include <QList>
#include <QPushButton>
#include <memory>

namespace testing_support {

class MainWindowFixture {
public:
    // Loads the main window (its Load event) and shows it unless the program ended.
    void start();
    Form1& form() { return *form_; }
    GameDoubles doubles;

private:
    std::unique_ptr<Form1> form_;
};

// What a player does to the started game's windows.
// Makes window the active one, as a click on it would; false when it did not become active.
bool ActivateWindow(QWidget* window);
// A left click near the bottom-left corner of card i, clear of its number boxes.
void ClickCard(Form1& f, int card);
// The push buttons of `window` itself (not of the windows it owns) drawn as the
// default, the one that Enter presses.
QList<QPushButton*> DefaultButtons(QWidget* window);
// Closes the settings and history windows that a button of the main window opened.
void CloseOpenedWindows();
// Buys card i by hand: a click on the card, 購入, the numbers ticked, the panel's 購入.
void BuyCard(Form1& f, int card, const QList<int>& numbers);
// Whether the window manager is told to keep `owned` above `owner`: `owned` is a
// window of its own, a dialog (the kind window managers keep above another
// window) whose transient parent is `owner`.
bool StandsAbove(QWidget* owned, QWidget* owner);

}  // namespace testing_support
