// Feeds arbitrary bytes to the save file reader, as a damaged or hand-edited
// "Save.ini" would. The reader must either raise a game error or return a game
// that the writer turns back into the same game; it must never read outside the
// bytes, crash or allocate beyond what the bytes can hold.
#include "lottery/SaveFile.h"

#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>

namespace {

const moneycheck::Table& gameTable() {
    static const moneycheck::Table table = [] {
        moneycheck::Table t;
        for (int k = 0; k < 100; ++k)
            t[static_cast<size_t>(k)] = moneycheck::Code(k);
        return t;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    savefile::SavedGame game;
    try {
        game = savefile::Decode(QByteArrayView(data, static_cast<qsizetype>(size)));
    } catch (const platform::GameError&) {
        return 0;
    }
    // Start-up reads the money back from the check text next.
    try {
        moneycheck::Decode(game.record.MoneyCheck, gameTable());
    } catch (const platform::GameError&) {
    }
    // What was read writes out and reads back unchanged (texts that were not
    // valid UTF-8 come back with replacement characters, which may grow past
    // the length a text can have: the writer refuses those with an error).
    QByteArray again;
    try {
        again = savefile::Encode(game.drawCount, game.record);
    } catch (const platform::GameError&) {
        return 0;
    }
    const savefile::SavedGame back = savefile::Decode(again);
    if (back.drawCount != game.drawCount || !(back.record == game.record))
        __builtin_trap();
    return 0;
}
