#pragma once
// The bytes of "Save.ini" and the check text of the money, without any window:
// the main window's Load and Unload events call these, and so do the tests, the
// benchmark and the fuzzer. README.md ("Save file") documents the byte layout.

#include "common/CommonModule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QLockFile;

namespace savefile {

// DrawCount followed by the record, as the file holds them.
struct SavedGame {
    int16_t drawCount = 0;
    SaveRecord record;
};

// The whole file for a game. Raises error 9 when a history array does not hold
// exactly drawCount elements and error 6 when a text is longer than its length
// field can say: a file that could not be read back is never produced.
QByteArray Encode(int16_t drawCount, const SaveRecord& record);

// Texts are stored as UTF-8. A byte of a text that is not valid UTF-8 is kept
// as it was read, so every file that Decode accepts, Encode writes back byte
// for byte (up to the end of the record).

// Reads a whole file. Raises error 9 for a negative DrawCount or an array header
// that disagrees with it, and error 62 for a file that ends before the record
// is complete. Never reads past the end and never sizes an array beyond what
// the remaining bytes can hold. Bytes after the record are ignored.
SavedGame Decode(QByteArrayView bytes);

// True when anything stands at path: a file, a folder or anything else.
bool Present(const QString& path);

// The whole content of the file at path; raises error 70 or 75 when it
// cannot be read, and 75 when what stands there is not a plain file.
QByteArray ReadFile(const QString& path);

// Where the save at path really is, resolved as the kernel resolves it when the
// file is opened: path itself, or the file its chain of symbolic links leads to,
// with no link left in it. A link to a file not made yet (a new game whose save
// is kept in another folder) leads to that file, in a folder that exists. Empty
// when path leads to no folder that exists, or through a chain of links that
// never ends: no save can be made there.
QString RealPlace(const QString& path);

// Puts bytes in the file at place (as RealPlace gives it) through a temporary
// file beside it that replaces the old file only once it is complete: a write
// that fails raises error 75 and leaves the earlier file as it was, with no
// temporary file behind. An existing file that may not be written (read-only)
// raises error 75 and stays as it is; the new file keeps the old one's
// permissions.
void WriteFile(const QString& place, const QByteArray& bytes);

// Removes the temporary files that a write cut off before its end left beside
// the file at place: the file's name, ".fenyra-tmp-" and six letters or digits,
// as the writer names them. Nothing else is touched, not even a name that only
// looks alike; a leftover that cannot be removed stays.
void RemoveLeftovers(const QString& place);

// One game at a time for a save: the lock a game takes beside its save (the file
// at place, as RealPlace gives it, so that every folder whose links lead to one
// save shares one lock) at start-up and holds for its whole run. A lock is taken
// over when it names no game that is running on this computer (a game killed, or
// crashed), and when it cannot be read at all and is older than a few seconds
// (cut off by a power cut as it was made, or something else in its place); a
// younger one may belong to a game starting at this very moment. One start at a
// time takes a lock over, under a second lock of its own beside it, and only
// after it has looked again: so, whatever the timing, one game holds the save.
// A lock that goes away while a start looks at it (its game has just ended) is
// tried again.
class GameLock {
public:
    enum class State {
        Held,           // this game holds the save
        HeldByAnother,  // a game that is running (or starting) holds it
        Stuck,          // a lock that names no game stands there and cannot be removed
        Unavailable,    // no lock can be made beside the save (a folder that cannot be written)
    };
    explicit GameLock(const QString& place);
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    State state() const { return state_; }
    // The lock file: ".Save.ini.lock" beside Save.ini.
    QString path() const { return path_; }

private:
    // What a start finds where its lock goes.
    enum class Found {
        Gone,      // nothing any more (its game ended, or the leftover was removed): try again
        Game,      // a game's lock, or one being made or taken over right now
        Leftover,  // a lock that cannot be read and is old enough to take over
        Stuck,     // a leftover that cannot be removed
    };
    State take();
    Found look() const;
    // Removes a leftover lock (one that cannot be read, a file or an empty
    // folder in its place), once no other start is taking it over and it has
    // been looked at again.
    Found takeOver();

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    State state_ = State::Unavailable;
};

// The smallest file a game of drawCount rounds can take (every date text empty).
qsizetype MinimumSize(int16_t drawCount);

}  // namespace savefile

namespace moneycheck {

using Table = std::array<QString, 100>;

// Characters of a check text: 26 codes of two characters.
inline constexpr int CheckLength = 52;

// The code that stands for the two-digit group k (0 .. 99).
QString Code(int k);

// The game's table: entry k is Code(k). The same in every run, so that a check
// text written in one run reads in the next.
const Table& GameTable();

// Characters 11 and 12 of the check text of a negative amount. No code of the
// table equals it, so the check text of 0 and above never carries it.
QString NegativeMark();

// The check text of money: five codes for its ten digits, then filler codes from
// the random source. A negative amount carries the digits of its magnitude and
// NegativeMark() as the sixth code.
QString Encode(int32_t money, const Table& table);

// The money a check text stands for. Pairs that match no code drop out; an
// empty digit text reads as 0. Raises error 6 when the digits lie beyond the
// range of a signed 32-bit amount.
int32_t Decode(const QString& check, const Table& table);

}  // namespace moneycheck
