#pragma once
// A started game: the doubles installed on a fresh program folder and the main
// window loaded and shown as the program shows it at start-up.

#include "lottery/Form1.h"
#include "support/Doubles.h"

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

}  // namespace testing_support
