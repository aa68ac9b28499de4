/*
 * Writes this run's save, with a fresh money check text, and deletes it, both at the one place the
 * lock guards.
 */
#include "rules/Session.h"

#include "platform/Platform.h"

namespace savefile {

void Session::Write(SaveRecord& save, int16_t drawCount) const {
    save.MoneyCheck = moneycheck::Encode(save.Money, moneycheck::GameTable());
    // Clears temporary files that an earlier cut-off write left beside the save before this write
    // adds its own.
    RemoveLeftovers(Place);
    WriteFile(Place, Encode(drawCount, save));
}

void Session::Wipe() {
    if (platform::FileExists(Place))
        platform::Kill(Place);
    Open = false;
}

}  // namespace savefile
