#pragma once
// This run's hold on its save, in one place: where the save is, the lock that
// keeps it to this game, and whether a game is open that must still be written.
// The main window owns it; the close, the end from outside and the wipes go
// through it.

#include "common/CommonModule.h"
#include "rules/SaveFile.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace savefile {

struct Session {
    // Where the save really is (RealPlace of "Save.ini"), where its lock lies:
    // set once the lock is held. The read, the write and the wipes use it.
    QString Place;
    // The lock on the save, held from start-up to the end of the run.
    std::unique_ptr<GameLock> Lock;
    // A game is open: from a start-up that went through until it has been
    // written at the close (or the player chose to leave without), or wiped.
    bool Open = false;

    // The one write of the game, for the close and for the end from outside:
    // the money's check text, the leftovers of a cut-off write cleared, the
    // file written (see WriteFile: a failed write raises and keeps the earlier
    // save).
    void Write(SaveRecord& save, int16_t drawCount) const;
    // Deletes the save itself (a link that led to it stays): the game is over,
    // nothing is left to write.
    void Wipe();
    // Gives up the lock: after this another game may play the save.
    void Release() { Lock.reset(); }
};

}  // namespace savefile
