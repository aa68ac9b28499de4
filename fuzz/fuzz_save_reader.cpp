// Feeds arbitrary bytes to the save file reader, as a damaged or hand-edited
// "Save.ini" would. The reader must never read outside the bytes, crash or
// allocate beyond what the bytes can hold, and:
// - a file it refuses raises "past end of file" (62) or "subscript out of
//   range" (9), nothing else;
// - a file it accepts is written back without error, byte for byte up to the
//   end of the record, so the game can always save what it has read;
// - what the writer wrote reads back to the same game and writes out the same
//   bytes again.
#include "rules/SaveFile.h"

#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "save reader invariant broken: %s\n", what);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    savefile::SavedGame game;
    try {
        game = savefile::Decode(input);
    } catch (const platform::GameError& e) {
        if (e.number != platform::ErrPastEndOfFile && e.number != platform::ErrSubscript)
            fail("a refused file raised an error number other than 62 or 9");
        return 0;
    }
    // Start-up reads the money back from the check text next; an overflow
    // there is start-up's own report.
    try {
        moneycheck::Decode(game.record.MoneyCheck, moneycheck::GameTable());
    } catch (const platform::GameError& e) {
        if (e.number != platform::ErrOverflow)
            fail("the check text raised an error other than an overflow");
    }

    QByteArray written;
    try {
        written = savefile::Encode(game.drawCount, game.record);
    } catch (const platform::GameError&) {
        fail("an accepted file cannot be written back");
    }
    if (written != input.first(written.size()))
        fail("an accepted file is not written back byte for byte");

    savefile::SavedGame back;
    try {
        back = savefile::Decode(written);
    } catch (const platform::GameError&) {
        fail("a written file does not read back");
    }
    if (back.drawCount != game.drawCount || !(back.record == game.record))
        fail("a written file reads back to another game");
    if (savefile::Encode(back.drawCount, back.record) != written)
        fail("a written file does not write out the same bytes again");
    return 0;
}
