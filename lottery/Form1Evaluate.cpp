// The prize evaluation after the fifth number, and the hand-off to the race
// window and the ending screen, which hand back when they close.
#include "lottery/Form1.h"

#include "ending/Form5.h"
#include "rules/RoundRules.h"
#include "platform/Platform.h"
#include "platform/Windows.h"
#include "race/Form4.h"

using namespace platform;

namespace {
// One class line of the result box: the class, its prize and the count.
QString ClassLine(const QString& head, uint8_t count) {
    return head + QString::number(count) + QStringLiteral("口　　　\r");
}
}  // namespace

void Form1::Atari_Hazure() {
    RunHandler(QStringLiteral("Atari_Hazure"), [&] {
        const lottery::RoundHits hits = lottery::CountHits(Cards);
        FirstPrizes = hits.first;
        SecondPrizes = hits.second;
        ThirdPrizes = hits.third;

        // The round goes into the history whatever it brought.
        lottery::RecordRound(SaveData, DrawCount, hits.best, DrawnNumbers, NowText());

        if (!hits.anyPrize()) {
            Sound(104);
            MsgBox(QStringLiteral("\r　　　ざんねんでした　　　\r"), vbOKOnly, QStringLiteral("当選結果"));
            return;
        }

        PrizeMoney = lottery::PrizeAmount(hits);
        PrizeDue = true;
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

        if (hits.startsRace()) {
            // The whole prize, three-hit cards included, is the stake of the race.
            PrizeDue = false;
            OpenRace();
            return;
        }
        const bool endingDue = lottery::SettleRound(SaveData, DrawCount, PrizeMoney, EndingState::AfterDraw);
        PrizeDue = false;
        Update_Label6();
        if (endingDue)
            OpenEnding(false);
    });
}

// ---- Race and ending ------------------------------------------------------------------------

void Form1::OpenRace() {
    hide();
    Form4* race = Form4::ShowForm(this);
    connect(race, &Form4::Left, this, &Form1::RaceLeft, Qt::UniqueConnection);
}

void Form1::RaceLeft(bool endingDue) {
    if (endingDue)
        OpenEnding(true);
    else
        ComeBack();
}

void Form1::OpenEnding(bool hiddenUntilItCloses) {
    Form5* ending = Form5::ShowForm(this);
    if (hiddenUntilItCloses)
        connect(ending, &Form5::Unloaded, this, &Form1::ComeBack, Qt::UniqueConnection);
}

void Form1::ComeBack() {
    // Back as the active window, whose Activate brings the money label up to
    // date with what the race or the ending left; the windows it owns that stayed
    // open stand above it again.
    show();
    platform::RenewOwnedWindows(this);
    activateWindow();
}
