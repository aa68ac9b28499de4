/*
 * Holds the saved record and the round's state that every window shares, and puts them back to
 * start-up or new-game values. It also offers the common helpers: centring in twips, yen text with
 * myriad units, sound playback, error dialogs and the save file's path. Sound loads and plays
 * inside RunHandler, so a failure there is reported by ReportError under the label "Sound".
 * SetNewGameValues resets only SaveData and DrawCount, leaving cards, prize money and prize counts
 * as they were.
 */
#include "common/CommonModule.h"

#include "platform/Platform.h"

#include <QByteArray>
#include <cmath>
#include <limits>
#include <map>

SaveRecord SaveData;
int16_t DrawCount = 0;
int32_t PrizeMoney = 0;
int16_t Cards[5][5] = {};
uint8_t SelectedCard = 0;
uint8_t FirstPrizes = 0;
uint8_t SecondPrizes = 0;
uint8_t ThirdPrizes = 0;

void ResetCommonModule() {
    SaveData = SaveRecord{};
    DrawCount = 0;
    PrizeMoney = 0;
    for (auto& slot : Cards)
        for (auto& v : slot)
            v = 0;
    SelectedCard = 0;
    FirstPrizes = SecondPrizes = ThirdPrizes = 0;
}

void SetNewGameValues() {
    SaveData = SaveRecord{};
    SaveData.Money = 10000;
    SaveData.BarSpeed = 12;
    SaveData.BonusWait = 20;
    SaveData.SoundOn = 1;
    SaveData.EndingState = EndingState::NotPlayed;
    SaveData.ChatIndex = 0;
    DrawCount = 0;
}

namespace {
// Half of what the screen leaves beside the window, rounded down; in single
// precision, so that each position is the one the game has always given.
// Centring never fails: a position beyond 32 bits, which no screen gives, is
// held at the nearest 32-bit one.
int32_t halfOfRest(float screen, int32_t size) {
    // Floor rounds toward the lower number: screen 15361, size 5640 gives 4860.5, so 4860; screen
    // 5000, size 5641 gives -320.5, so -321.
    const double half = std::floor((screen - static_cast<float>(size)) / 2.0f);
    return static_cast<int32_t>(std::fmin(std::fmax(half, std::numeric_limits<int32_t>::min()),
                                          std::numeric_limits<int32_t>::max()));
}
}  // namespace

int32_t CenterLeft(int32_t width) { return halfOfRest(platform::ScreenWidthTwips(), width); }

int32_t CenterTop(int32_t height) {
    const int32_t top = halfOfRest(platform::ScreenHeightTwips(), height);
    // Only the top is held at 0; CenterLeft can give a negative left when the window is wider than
    // the screen.
    return top < 0 ? 0 : top;
}

QString FormatYen(int32_t amount) {
    static const QString units[7] = {QStringLiteral("万"), QStringLiteral("億"), QStringLiteral("兆"),
                                     QStringLiteral("京"), QStringLiteral("垓"), QStringLiteral("穣"),
                                     QStringLiteral("溝")};
    // Widened before negating, so that -2147483648 turns positive without overflowing 32 bits.
    const long long wide = amount;
    const QString digits = QString::number(wide < 0 ? -wide : wide);
    QString result;
    int count = 0;
    // Walks from the last digit and puts a unit before each fourth digit once something is
    // written: 123456789 gives "1億2345万6789", and 0 gives "0".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (count % 4 == 0 && !result.isEmpty()) {
            const int unit = count / 4;
            result.prepend(unit > 7 ? QStringLiteral("？") : units[unit - 1]);
        }
        result.prepend(digits.at(i));
        ++count;
    }
    if (amount < 0)
        result.prepend(QLatin1Char('-'));
    return result;
}

void Sound(int16_t n) {
    // Stopping comes before the SoundOn test, so a looping sound can still be stopped after sound
    // effects are switched off.
    if (n == 0) {
        platform::StopSound();
        return;
    }
    if (SaveData.SoundOn != 1)
        return;
    RunHandler(QStringLiteral("Sound"), [n] {
        // Every image stays loaded for the whole run, so the one playing is never freed.
        static std::map<int, QByteArray> images;
        auto found = images.find(n);
        // A load that throws adds nothing, so the next call for n tries again.
        if (found == images.end())
            found = images.emplace(n, platform::LoadWaveResource(n)).first;
        platform::PlaySoundImage(found->second, n == 105);
    });
}

void ReportError(int32_t number, const QString& label) {
    // Overflow gets its own message naming the 32-bit range and no copy box. Any other number
    // shows the system's description, then an input box holding "description:label".
    if (number == platform::ErrOverflow) {
        platform::MsgBox(QStringLiteral("数値が大きくなりすぎました。"
                                        "Fenyraで扱える数値の範囲は-2,147,483,648 ～ 2,147,483,647となっております"),
                         platform::vbExclamation, QStringLiteral("エラー発生"));
        return;
    }
    const QString description = platform::ErrorDescription(number);
    platform::MsgBox(description + QChar(u'\r') + QStringLiteral("作者に問い合わせてみてください"),
                     platform::vbExclamation,
                     QStringLiteral("Fenyra Error! エラーナンバー：") + QString::number(number));
    platform::InputBox(QStringLiteral("お暇ならば、この文をコピーしホームページの掲示板に貼り付けていただけないでしょうか"),
                       QStringLiteral("Fenyra Error"), description + QLatin1Char(':') + label);
}

QString SaveFilePath() {
    const QString folder = platform::AppPath();
    // Gives one separator either way: "/opt/game" and "/opt/game/" both give "/opt/game/Save.ini".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + QStringLiteral("Save.ini");
    return folder + QStringLiteral("/Save.ini");
}
