// The draw: numbering the round, choosing the numbers, the animation and the reveal.
#include "lottery/Form1.h"

#include "rules/RoundRules.h"
#include "platform/Look.h"
#include "platform/Platform.h"

#include <algorithm>

using namespace platform;

namespace {
constexpr int kDrawHeightTwips = 9000;
constexpr int kCardTopDraw = 350;     // pixels
constexpr int kRevealAt = 320;        // a bar reveals its number at this many pixels
constexpr int kBarWidth = 280;
constexpr int kBarHeight = 33;
constexpr int16_t kPauseAfterReveal = -10;
constexpr uint32_t kHitBox = 0x000000FF;  // red

// A number box's colour, kept also while its card is disabled for the draw.
void paintNumberBox(QWidget* box, uint32_t bgr) {
    SetBackColor(box, bgr);
    QPalette pal = box->palette();
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
    box->setPalette(pal);
}
}  // namespace

void Form1::Command6_Click() {
    const bool ok = RunHandler(QStringLiteral("Form1.Command6_Click"), [&] {
        DrawPanelContents();
        // Keep the keyboard on the board: a focused control that the draw is
        // about to disable hands the focus to the draw panel, whose keys reach
        // the key handler (Enter completes the bars).
        QWidget* focused = focusWidget();
        bool focusWillBeDisabled = focused == Command5 || focused == Command6 || focused == Command7 ||
                                   focused == Command8;
        for (auto* card : Picture2)
            focusWillBeDisabled = focusWillBeDisabled || (focused && card->isAncestorOf(focused)) || focused == card;
        if (focusWillBeDisabled)
            Picture3->setFocus(Qt::OtherFocusReason);

        for (auto* card : Picture2)
            card->setEnabled(false);
        DrawCount = Add16(DrawCount, 1);
        Label5->setText(QStringLiteral("第") + QString::number(DrawCount) + QStringLiteral("回抽選会"));
        Label5->adjustSize();
        for (int i = 0; i < 5; ++i) {
            uint8_t number = 0;
            bool taken = true;
            while (taken) {
                number = static_cast<uint8_t>(RndInt(16) + 1);
                taken = std::find(DrawnNumbers.begin(), DrawnNumbers.begin() + i, number) != DrawnNumbers.begin() + i;
            }
            DrawnNumbers[i] = number;
        }
        DrawState = DrawPhase::Opening;
        Timer1->start();
        Command5->setEnabled(false);
        Command6->setEnabled(false);
        Command8->setEnabled(false);
        Command7->setEnabled(false);
    });
    if (!ok)
        EndFailedDraw();
}

void Form1::Timer1_Timer() {
    // The announcement box is modal, but the timer keeps firing under it:
    // those ticks do nothing, and the bars start once the box is closed.
    if (AnnouncementOpen)
        return;
    const bool ok = RunTimerHandler(*Timer1, QStringLiteral("Form1.Timer1_Timer"), [this] {
        DrawPanelContents();
        Tick = Add16(Tick, 1);
        if (DrawState == DrawPhase::Opening)
            OpeningTick();
        else if (DrawState == DrawPhase::Revealing)
            RevealingTick();
    });
    if (!ok)
        EndFailedDraw();
}

void Form1::OpeningTick() {
    if (Tick <= 13) {
        Picture3->resize(Picture3->width(), Tick * 20);
        if (Tick % 2 == 1)
            Sound(101);
        return;
    }
    if (Tick < 18)
        return;
    for (auto* card : Picture2)
        card->move(card->x(), kCardTopDraw);
    SetHeightTwips(kDrawHeightTwips);
    TileBackground();
    DrawState = DrawPhase::Revealing;
    Tick = 0;
    MoveTwips(CenterLeft(WidthTwips()), CenterTop(HeightTwips()));
    AnnouncementOpen = true;
    struct Closed {
        bool& flag;
        ~Closed() { flag = false; }
    } closed{AnnouncementOpen};
    MsgBox(QStringLiteral("\r　　　第") + QString::number(DrawCount) + QStringLiteral("回　Loto抽選を開始いたします　　　\r"),
           vbOKOnly, QStringLiteral("抽選開始!"));
}

int Form1::BarStep() const {
    const int speed = SaveData.BarSpeed;
    const int step = DrawIndex == 4 ? speed / 2 : speed;
    // Only a damaged save gives a step below one pixel; the bar still moves.
    return std::max(step, 1);
}

void Form1::RevealingTick() {
    const int w = BarStep();
    if (Tick >= 1) {
        PictureBox* bar = At(Picture5, DrawIndex);
        bar->surface().fillBox((Tick - 1) * w, 0, Tick * w, kBarHeight, BgrColor(At(BarColors, DrawIndex)));
        bar->refresh();
    }
    if (Tick * w >= kRevealAt)
        Reveal();
}

void Form1::CompleteBar() {
    if (AnnouncementOpen || DrawState != DrawPhase::Revealing || DrawIndex > 4)
        return;
    DrawPanelContents();
    PictureBox* bar = At(Picture5, DrawIndex);
    bar->surface().fillBox(0, 0, kBarWidth, kBarHeight, BgrColor(At(BarColors, DrawIndex)));
    bar->refresh();
    Reveal();
}

void Form1::Reveal() {
    Sound(107);
    const int number = At(DrawnNumbers, DrawIndex);
    QLabel* label = At(Label3, DrawIndex);
    label->setText(QStringLiteral("No") + QString::number(number));
    label->adjustSize();
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (Cards[j][i] == number) {
                paintNumberBox(Text1[j + 5 * i], kHitBox);
                Cards[j][i] = static_cast<int16_t>(-number);
            }
        }
    }
    Tick = kPauseAfterReveal;
    DrawIndex = static_cast<uint8_t>(DrawIndex + 1);
    if (DrawIndex == 5) {
        Timer1->stop();
        Atari_Hazure();
        Cla_Game();
    }
}

// After a failed start or tick the round cannot go on: the board is reset so
// the game can be played on and closed, and a round that was numbered but never
// recorded is given back, so the history still runs from 0 to DrawCount - 1.
// The cards bought for it are given back too, with their price.
void Form1::EndFailedDraw() {
    Timer1->stop();
    lottery::RefundBoughtCards(SaveData, Cards);
    lottery::GiveBackUnrecordedRounds(SaveData, DrawCount);
    Cla_Game();
}
