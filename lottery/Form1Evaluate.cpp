// The prize evaluation after the fifth number.
#include "lottery/Form1.h"

#include "ending/Form5.h"
#include "platform/Platform.h"
#include "race/Form4.h"

using namespace platform;

namespace {
constexpr int32_t kThirdPrize = 400;
constexpr int32_t kSecondPrize = 2500;
constexpr int32_t kFirstPrize = 30000;
constexpr int32_t kEndingMoney = 1000000;

// One class line of the result box: the class, its prize and the count.
QString ClassLine(const QString& head, uint8_t count) {
    return head + QString::number(count) + QStringLiteral("口　　　\r");
}
}  // namespace

void Form1::Atari_Hazure() {
    RunHandler(QStringLiteral("Atari_Hazure"), [&] {
        FirstPrizes = 0;
        SecondPrizes = 0;
        ThirdPrizes = 0;
        uint8_t best = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t hits = 0;
            for (int j = 0; j < 5; ++j)
                hits += Cards[j][i] < 0 ? 1 : 0;
            best = std::max(best, hits);
            if (hits == 3)
                ++ThirdPrizes;
            else if (hits == 4)
                ++SecondPrizes;
            else if (hits == 5)
                ++FirstPrizes;
        }

        // The round goes into the history whatever it brought.
        const auto rounds = static_cast<size_t>(std::max<int16_t>(DrawCount, 0));
        SaveData.BestHits.resize(rounds);
        SaveData.Winnings.resize(rounds);
        SaveData.Numbers.resize(rounds);
        SaveData.Dates.resize(rounds);
        const long long round = static_cast<long long>(DrawCount) - 1;
        At(SaveData.BestHits, round) = best;
        for (int k = 0; k < 5; ++k)
            At(SaveData.Numbers, round).n[k] = DrawnNumbers[k];
        At(SaveData.Dates, round) = NowText();

        if (FirstPrizes == 0 && SecondPrizes == 0 && ThirdPrizes == 0) {
            Sound(104);
            MsgBox(QStringLiteral("\r　　　ざんねんでした　　　\r"), vbOKOnly, QStringLiteral("当選結果"));
            return;
        }

        PrizeMoney = Add32(Add32(Mul32(kThirdPrize, ThirdPrizes), Mul32(kSecondPrize, SecondPrizes)),
                           Mul32(kFirstPrize, FirstPrizes));
        const QString raceLine = QStringLiteral("   ボーナスレースが始まります\r");
        QString text;
        if (ThirdPrizes != 0)
            text += ClassLine(QStringLiteral("   ３位　400円×"), ThirdPrizes);
        if (SecondPrizes != 0)
            text += ClassLine(QStringLiteral("   ２位　2500円×"), SecondPrizes) + raceLine;
        if (FirstPrizes != 0)
            text += ClassLine(QStringLiteral("   １位　3万0000円×"), FirstPrizes) + raceLine;
        text += QStringLiteral("\r-----------------------------------------\r");
        text += QStringLiteral("\r   当選額：") + FormatYen(PrizeMoney) + QStringLiteral("円\r");
        Sound(103);
        MsgBox(text, vbOKOnly, QStringLiteral("当選おめでとう"));

        if (SecondPrizes != 0 || FirstPrizes != 0) {
            // The whole prize, three-hit cards included, is the stake of the race.
            hide();
            Form4::ShowForm();
            return;
        }
        SaveData.Money = Add32(SaveData.Money, PrizeMoney);
        At(SaveData.Winnings, round) = PrizeMoney;
        Update_Label6();
        if (SaveData.Money >= kEndingMoney && SaveData.EndingState == 0) {
            SaveData.EndingState = 3;
            Form5::ShowForm();
        }
    });
}
