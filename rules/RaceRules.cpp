/*
 * Holds the race's rules and how the race looks: odds and their text, weights for choosing the
 * favourite, payouts, parsing of typed amounts, the texts of the caption, labels and result boxes,
 * and the drawing of one race frame from the sprite sheet. The arithmetic is done in single
 * precision, and volatile forces each intermediate value to be stored as a float, so rounding
 * happens after every step.
 */
#include "rules/RaceRules.h"

#include "common/CommonModule.h"
#include "platform/Errors.h"
#include "platform/Surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace race {

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QChar Cr = QChar(u'\r');

// The winner's name in the result box, with four blanks after it.
const std::array<QString, RunnerCount> DisplayNames{
    QStringLiteral("赤太郎    "), QStringLiteral("青太郎    "), QStringLiteral("緑太郎    "),
    QStringLiteral("紫太郎    "), QStringLiteral("黄太郎    ")};

const std::array<QString, RunnerCount> Prefixes{
    QStringLiteral("1番\u3000赤太郎  "), QStringLiteral("2番\u3000青太郎  "), QStringLiteral("3番\u3000緑太郎  "),
    QStringLiteral("4番\u3000紫太郎  "), QStringLiteral("5番\u3000黄太郎  ")};
}  // namespace

// The odds are k tenths above the runner's base. For example, base 1 with k = 3 gives 0.3f + 1.0f,
// about 1.3.
float OddsFrom(int runner, int k) {
    const OddsRange& range = OddsRanges.at(static_cast<size_t>(runner));
    const float tenths = static_cast<float>(k) / 10.0f;
    return tenths + static_cast<float>(range.base);
}

// For example, 1.29999995 becomes 13 tenths and reads "1.3", while 2.0 becomes 20 tenths and reads
// "2".
QString OddsText(float odds) {
    // Odds are whole tenths held in single precision (1.3 is 1.29999995):
    // the nearest tenth is the value the player reads.
    const long long tenths = std::llround(static_cast<double>(odds) * 10.0);
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const long long magnitude = std::llabs(tenths);
    if (magnitude % 10 == 0)
        return sign + QString::number(magnitude / 10);
    return sign + QString::number(magnitude / 10) + QLatin1Char('.') + QString::number(magnitude % 10);
}

// Lower odds get a higher weight, measured against runner 4's odds. Runner 4 itself always gets 2.
// Because of the float rounding, a floored weight can come out one below what the decimal sum
// gives.
std::array<int, RunnerCount> FavouriteWeights(const std::array<float, RunnerCount>& odds) {
    const float highest = odds[4];
    std::array<int, RunnerCount> weights{};
    for (int i = 0; i < RunnerCount; ++i) {
        // Each step rounds to single precision: 16.3 - 2.3 is a hair under 14.
        volatile float difference = highest - odds[static_cast<size_t>(i)];
        volatile float weight = difference + 2.0f;
        weights[static_cast<size_t>(i)] = static_cast<int>(std::floor(weight));
    }
    return weights;
}

// The draw r is expected to lie in [0, 1), which puts the place in 1..length. Weights of zero or
// below are never chosen. For example, weights {3,1,0,2,2} give length 8; r = 0.5 gives place 5;
// the running sums are 3, 4, 4, 6, so runner 3 is chosen. A total of zero, or a place past the
// end, raises an error.
int PickFavourite(const std::array<int, RunnerCount>& weights, float r) {
    long long length = 0;
    for (int w : weights)
        length += w > 0 ? w : 0;
    if (length <= 0)
        platform::Raise(platform::ErrInvalidCall);
    // The place in the text of letters, counted from 1.
    const long long place = static_cast<long long>(std::floor(static_cast<double>(r) * static_cast<double>(length) + 1.0));
    long long reached = 0;
    for (int i = 0; i < RunnerCount; ++i) {
        reached += weights[static_cast<size_t>(i)] > 0 ? weights[static_cast<size_t>(i)] : 0;
        if (place <= reached)
            return i;
    }
    platform::Raise(platform::ErrInvalidCall);
}

// The product of tenths and bet is floored, and the integer division by ten then drops any
// remainder. For example, odds 1.3 with a bet of 1000 give 13000 and pay 1300, while a bet of 7
// gives 91 and pays 9. A product outside the 32-bit range raises an overflow.
int32_t Payout(float odds, int32_t bet) {
    // Ten times the odds, rounded to single precision, is exactly the odds in tenths.
    volatile float tenths = odds * 10.0f;
    const double product = std::floor(static_cast<double>(tenths) * static_cast<double>(bet));
    if (product > static_cast<double>(std::numeric_limits<int32_t>::max()) ||
        product < static_cast<double>(std::numeric_limits<int32_t>::min()))
        platform::Raise(platform::ErrOverflow);
    return static_cast<int32_t>(static_cast<long long>(product) / 10);
}

// An empty answer returns the default-built result. Only the ASCII digits 0 to 9 are accepted, so
// a sign, a space or a full-width digit makes the answer invalid. Once the value passes the 32-bit
// maximum, digits stop being added, but the remaining characters are still checked.
TypedAmount ParseTypedAmount(const QString& answer) {
    TypedAmount result;
    if (answer.isEmpty())
        return result;
    long long value = 0;
    bool overflow = false;
    for (QChar c : answer) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9') {
            result.kind = TypedAmount::Invalid;
            return result;
        }
        if (!overflow) {
            value = value * 10 + (u - u'0');
            if (value > std::numeric_limits<int32_t>::max())
                overflow = true;
        }
    }
    // Every character is looked at first: a letter after a long number is
    // still a wrong answer, not an overflow.
    if (overflow)
        platform::Raise(platform::ErrOverflow);
    result.kind = TypedAmount::Value;
    result.value = static_cast<int32_t>(value);
    return result;
}

QString ExplanationText(int32_t pool) {
    return CrLf + QStringLiteral("あなたのFenyraでの当選金は") + FormatYen(pool) + QStringLiteral("円です") + CrLf + CrLf +
           QStringLiteral("当選金を使って、太郎レースに投資することができます。") + CrLf + CrLf +
           QStringLiteral("当たれば当選金が何倍にもなりますが、") + CrLf + CrLf +
           QStringLiteral("外れると当選金は無くなってしまいます。") + CrLf + CrLf +
           QStringLiteral("太郎のレースを止めたいときはDropOupを押してください");
}

QString PoolCaption(int32_t pool) {
    return QStringLiteral("太郎のレースに投票してください  \u3000現在の当選金は") + FormatYen(pool) +
           QStringLiteral("円です");
}

QString RunnerPrefix(int runner) { return Prefixes.at(static_cast<size_t>(runner)); }

QString BetLabelText(int32_t bet) { return FormatYen(bet) + QStringLiteral("円"); }

QString TypedAmountPrompt(int32_t pool) {
    return QStringLiteral("金額を入力して下さい ") + Cr + QStringLiteral("0～") + QString::number(pool) +
           QStringLiteral("円");
}

QString LossText() { return Cr + QStringLiteral("\u3000\u3000\u3000ざんねんでした\u3000\u3000\u3000") + Cr; }

// The result line is the winner's name, the bet, "円×" and the odds, followed by the payout. Lines
// are split with Cr alone, unlike the explanation, which uses CrLf.
QString WinText(int winner, int32_t bet, float odds, int32_t payout) {
    const QString resultLine =
        DisplayNames.at(static_cast<size_t>(winner)) + FormatYen(bet) + QStringLiteral("円×") + OddsText(odds);
    return Cr + QStringLiteral("\u3000\u3000\u30001位\u3000") + resultLine + Cr + Cr +
           QStringLiteral("--------------------------------------------------------") + Cr + Cr +
           QStringLiteral("\u3000\u3000\u3000払戻金：") + FormatYen(payout) + QStringLiteral("円") + Cr;
}

QString LeaveSummaryText(int32_t pool) {
    return Cr + QStringLiteral("\u3000\u3000\u3000当選金は") + FormatYen(pool) + QStringLiteral("円でした   ") + Cr;
}

// ---- Race frame ---------------------------------------------------------------------------

void DrawRunner(QImage& picture, const QImage& sheet, int lane, int frame, int x) {
    // Two passes draw the sprite over the ground. An AND with the mask column at MaskX clears the
    // runner's shape, and an XOR with the lane's coloured column then draws it in. The frame
    // selects the row of the animation.
    const int y = LaneTop(lane);
    platform::BitBlt(picture, x, y, SpriteWidth, SpriteHeight, sheet, MaskX, frame * SpriteHeight,
                     platform::Rop::SrcAnd);
    platform::BitBlt(picture, x, y, SpriteWidth, SpriteHeight, sheet, lane * SpriteWidth, frame * SpriteHeight,
                     platform::Rop::SrcInvert);
}

void DrawGround(QImage& picture, const QImage& sheet, int tileX) {
    if (picture.isNull() || sheet.isNull())
        return;
    // The same copies as a block copy each, through one painter for all 112.
    QPainter p(&picture);
    // Source mode copies the tile's pixels unchanged instead of blending them. The 16 columns by 7
    // rows make the 112 tiles.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect tile(tileX, TileY, TileWidth, TileHeight);
    for (int c = 0; c <= 15; ++c)
        for (int r = 0; r <= 6; ++r)
            p.drawImage(QPoint(c * TileWidth, r * TileHeight), sheet, tile);
}

void DrawLine(QImage& picture, int x) {
    // Both corners belong to the box, as with every filled box of the game.
    const QRect box = QRect(QPoint(x, 0), QPoint(x + LineWidth, PictureHeight)).intersected(picture.rect());
    if (box.isEmpty())
        return;
    // Images that are not 32 bits deep are filled through a painter, while 32-bit images have
    // their rows written directly.
    if (picture.depth() != 32) {
        QPainter p(&picture);
        p.fillRect(box, Qt::white);
        return;
    }
    const QRgb white = qRgb(255, 255, 255);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::fill(row + box.left(), row + box.right() + 1, white);
    }
}

void DrawRaceFrame(QImage& picture, QColor background, const QImage& sheet, int tileX, bool startLine,
                   const std::array<int16_t, RunnerCount>& positions, int frame) {
    // The drawing order sets the layers: background, then ground tiles, then the start line (only
    // when asked for), then the finish line, and last the runners in lane order, on top of
    // everything.
    picture.fill(background);
    DrawGround(picture, sheet, tileX);
    if (startLine)
        DrawLine(picture, StartLineX);
    DrawLine(picture, FinishLineX);
    for (int i = 0; i < RunnerCount; ++i)
        DrawRunner(picture, sheet, i, frame, positions[static_cast<size_t>(i)]);
}

}  // namespace race
