#pragma once
// The game error a call raises, for tests of the rules that need no window.

#include "platform/Errors.h"

namespace testsupport {

// The error number that f raised, or 0 when it raised none.
template <typename F>
int errorOf(F&& f) {
    try {
        f();
    } catch (const platform::GameError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace testsupport
