#pragma once
// The rules of the bonus race that need no window: odds and their text, the
// favourite's weights, the payout, the typed bet amount, the texts of the race
// window, and the painting of one race frame.

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace race {

constexpr int RunnerCount = 5;
constexpr int SpriteWidth = 75;
constexpr int SpriteHeight = 51;
constexpr int StartX = 705;           // every runner's x at the start
constexpr int FinishX = 48;           // x at or below this wins
constexpr int StartLineX = 688;
constexpr int FinishLineX = 40;
constexpr int LineWidth = 9;          // the white lines reach 9 pixels to the right
constexpr int PictureHeight = 289;
constexpr int MaskX = 375;            // the masks' column in the sprite sheet
constexpr int TileY = 204;            // the ground tiles' row in the sprite sheet
constexpr int TileWidth = 50;
constexpr int TileHeight = 45;
constexpr int StandingFrame = 3;

// The top of lane i in the race picture.
constexpr int LaneTop(int lane) { return lane * SpriteHeight + 10; }

// Runner i's odds from the integer k drawn for it: k tenths above its base.
// Runner 0: k 0..9 from 1, runner 1: 0..19 from 2, runner 2: 0..29 from 3,
// runner 3: 0..39 from 5, runner 4: 0..99 from 16. Single precision, as the
// odds are kept.
struct OddsRange {
    int n;      // k lies in 0 .. n - 1
    int base;
};
constexpr std::array<OddsRange, RunnerCount> OddsRanges{{{10, 1}, {20, 2}, {30, 3}, {40, 5}, {100, 16}}};
float OddsFrom(int runner, int k);

// The odds as a short decimal: "1", "1.3", "25.9".
QString OddsText(float odds);

// Weight of each runner in the draw of the favourite: the integer part of
// (highest odds - own odds) + 2, each step in single precision.
std::array<int, RunnerCount> FavouriteWeights(const std::array<float, RunnerCount>& odds);

// The favourite picked by a random value r in [0, 1) from the weights: runner i
// holds w(i) of the sum's places, in runner order.
int PickFavourite(const std::array<int, RunnerCount>& weights, float r);

// What a winning bet pays: (odds in tenths x bet) / 10, remainder dropped.
// Raises an overflow when the product leaves the 32-bit range.
int32_t Payout(float odds, int32_t bet);

// The seven fixed amounts of the bet menu.
constexpr std::array<int32_t, 7> FixedBets{100, 300, 500, 1000, 5000, 10000, 100000};

// The player's typed bet. Empty: nothing to do. Invalid: a character other
// than an ASCII digit. Otherwise the value; above 2,147,483,647 raises an
// overflow.
struct TypedAmount {
    enum Kind { Empty, Invalid, Value } kind = Empty;
    int32_t value = 0;
};
TypedAmount ParseTypedAmount(const QString& answer);

// ---- Texts -------------------------------------------------------------------------------

// The explanation beside the bets, written from the pool.
QString ExplanationText(int32_t pool);
// The caption above the race picture.
QString PoolCaption(int32_t pool);
// The caption prefix of runner i's name label (its odds follow).
QString RunnerPrefix(int runner);
// The bet label text of an amount: "3万0000円".
QString BetLabelText(int32_t bet);
// The prompt of the typed-amount box for the pool of that moment.
QString TypedAmountPrompt(int32_t pool);
// The result box texts of a race.
QString LossText();
QString WinText(int winner, int32_t bet, float odds, int32_t payout);
// The summary box when the player leaves the race.
QString LeaveSummaryText(int32_t pool);

// ---- Race frame ------------------------------------------------------------------------

// True when the start line is to be drawn for a runner standing at x before its move.
constexpr bool TouchesStartLine(int x) { return x <= StartLineX + LineWidth && x + SpriteWidth >= StartLineX; }

// Paints runner `lane` in `frame` at x: the frame's mask with AND, then the
// runner's sprite with XOR.
void DrawRunner(QImage& picture, const QImage& sheet, int lane, int frame, int x);

// Fills the race picture with the ground tile at tileX of the sheet, 16 x 7 copies.
void DrawGround(QImage& picture, const QImage& sheet, int tileX);

// A filled white line from x, 9 pixels right and the picture's height down.
void DrawLine(QImage& picture, int x);

// One frame of a running race into the persistent picture, as the race timer
// paints it every tick: the background colour, the ground, the start line when
// asked, the finish line and the five runners in `frame`. The caller refreshes.
void DrawRaceFrame(QImage& picture, QColor background, const QImage& sheet, int tileX, bool startLine,
                   const std::array<int16_t, RunnerCount>& positions, int frame);

}  // namespace race
