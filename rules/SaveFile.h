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

// Puts bytes in the file at path through a temporary file in the same folder
// that replaces the old file only once it is complete: a write that fails
// raises error 75 and leaves the earlier file as it was, with no temporary file
// behind. Where path is a symbolic link, the file it points to is replaced (the
// temporary file lies beside that file) and the link stays. An existing file
// that may not be written (read-only) raises error 75 and stays as it is.
void WriteFile(const QString& path, const QByteArray& bytes);

// Removes the temporary files that a write cut off before its end left beside
// the file at path (or the file its link points to): the file's name,
// ".fenyra-tmp-" and six letters or digits, as the writer names them. Nothing
// else is touched, not even a name that only looks alike; a leftover that
// cannot be removed stays.
void RemoveLeftovers(const QString& path);

// The file a write of path replaces: path itself, or the end of its chain of
// symbolic links. Raises error 75 for a chain that never ends.
QString WrittenPath(const QString& path);

// One game at a time in a folder: the lock a game takes beside its save at
// start-up and holds for its whole run (".Save.ini.lock"). A lock left by a game
// that is no longer running, killed or crashed, is taken over.
class GameLock {
public:
    enum class State {
        Held,           // this game holds the folder
        HeldByAnother,  // a game that is running holds it
        Unavailable,    // no lock can be made here (a folder that cannot be written)
    };
    explicit GameLock(const QString& savePath);
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    State state() const { return state_; }

private:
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
