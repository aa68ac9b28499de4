#pragma once
// The saved record, the state every window shares for the whole run, and the
// common procedures, with the running of a handler's steps under error reporting.

#include "platform/Errors.h"

#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The five numbers drawn in one round, in the order of their reveal.
struct DrawNumbers {
    std::array<uint8_t, 5> n{};
    bool operator==(const DrawNumbers&) const = default;
};

// Who started the ending, and whether it has been played. Saved as its byte; a
// damaged file may hold any other byte, which stays as it is.
enum class EndingState : uint8_t {
    NotPlayed = 0,   // the money has never reached a million
    Played = 1,      // played or closed early: it never starts again
    AfterRace = 2,   // due, started as the race window closed
    AfterDraw = 3,   // due, started by a draw's prize
};

// The saved game: everything of a game that outlives a run, in file order.
struct SaveRecord {
    std::vector<DrawNumbers> Numbers;   // per round
    std::vector<uint8_t> BestHits;      // per round: most hits on one card, 0 .. 5
    int32_t Money = 0;                  // the player's money in yen
    std::vector<int32_t> Winnings;      // per round: prize money in yen
    int16_t BarSpeed = 0;               // pixels per tick of the draw bars
    int16_t BonusWait = 0;              // seconds of betting time before each race
    uint8_t SoundOn = 0;                // 1 sound effects on
    ::EndingState EndingState = ::EndingState::NotPlayed;
    std::vector<QString> Dates;         // per round: date and time text
    QString MoneyCheck;                 // check text of Money
    int16_t ChatIndex = 0;              // the mascot's next line
    bool operator==(const SaveRecord&) const = default;
};

// ---- Shared variables -----------------------------------------------------------------

inline constexpr uint8_t NoCardSelected = 6;

extern SaveRecord SaveData;
extern int16_t DrawCount;            // rounds drawn so far
extern int32_t PrizeMoney;           // prize money of the last draw; the race's stake
extern int16_t Cards[5][5];          // Cards[slot][card]: 0 unbought, a number, or a hit negated
extern uint8_t SelectedCard;         // 0 .. 4, or NoCardSelected
extern uint8_t FirstPrizes;          // cards with five hits in the last draw
extern uint8_t SecondPrizes;         // ... four hits
extern uint8_t ThirdPrizes;          // ... three hits

// Puts every shared variable back to its value before start-up (for a fresh run).
void ResetCommonModule();

// The values of a new game.
void SetNewGameValues();

// ---- Common procedures --------------------------------------------------------------------

// The Left (twips) that centres a window of this width on the screen; not clamped.
// 32 bits wide, so that no screen or window size makes centring fail.
int32_t CenterLeft(int32_t width);
// The Top (twips) that centres a window of this height on the screen; never below 0.
int32_t CenterTop(int32_t height);
// An amount of yen with the myriad units: 30000 gives "3万0000".
QString FormatYen(int32_t amount);
// 0 stops playback; any other n plays sound n when sound effects are on, 105 looped.
void Sound(int16_t n);
// Shows the error dialogs for an error number and the label of the procedure that failed.
void ReportError(int32_t number, const QString& label);
// The full path of "Save.ini" in the program's folder.
QString SaveFilePath();

// Runs a handler's steps and gives back the error that stopped them (its number
// and the system's reason, where there is one), or nothing when they ran to the end.
template <typename Body>
std::optional<platform::GameError> FailureOfSteps(Body&& body) {
    try {
        body();
        return std::nullopt;
    } catch (const platform::GameError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return platform::GameError{platform::ErrOutOfMemory, {}};
    }
}

// As above, the error's number alone.
template <typename Body>
std::optional<int32_t> ErrorOfSteps(Body&& body) {
    const std::optional<platform::GameError> failure = FailureOfSteps(std::forward<Body>(body));
    return failure ? std::optional<int32_t>(failure->number) : std::nullopt;
}

// Runs one event handler's steps; an error stops them and is reported under the
// handler's label. Returns false when an error was reported.
template <typename Body>
bool RunHandler(const QString& label, Body&& body) {
    const std::optional<int32_t> error = ErrorOfSteps(std::forward<Body>(body));
    if (error)
        ReportError(*error, label);
    return !error;
}

// As above, for a timer's handler: an error stops the timer before it is
// reported, so that no tick runs (and fails anew) under the error dialogs.
template <typename Body>
bool RunTimerHandler(QTimer& timer, const QString& label, Body&& body) {
    const std::optional<int32_t> error = ErrorOfSteps(std::forward<Body>(body));
    if (error) {
        timer.stop();
        ReportError(*error, label);
    }
    return !error;
}
