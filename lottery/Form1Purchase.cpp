// Cards, the number panel and the main window's keys.
#include "lottery/Form1.h"
#include "rules/RoundRules.h"

#include "platform/Events.h"
#include "platform/Look.h"
#include "platform/Platform.h"

#include <QKeyEvent>

using namespace platform;

namespace {
constexpr uint32_t kBoughtCard = 0x00C0FFC0;    // light green
constexpr uint32_t kTickedBox = 0x0080C0FF;     // light orange
constexpr uint32_t kUntickedBox = 0x00C0FFFF;   // the panel's light yellow
}  // namespace

// ---- Card press ----------------------------------------------------------------------------

void Form1::Picture2_MouseDown(int index, int, int, int, int) {
    RunHandler(QStringLiteral("Form1.Picture2_MouseDown"), [&] {
        // While the number panel is open the cards keep still, so the purchase
        // always buys the unbought card the panel was opened for.
        if (NumberPanelOpen())
            return;
        if (index == SelectedCard) {
            Sound(108);
            At(Picture2, index)->setBorderStyle(0);
            Command5->setEnabled(false);
            SelectedCard = NoCardSelected;
            return;
        }
        Sound(108);
        if (SelectedCard != NoCardSelected)
            At(Picture2, SelectedCard)->setBorderStyle(0);
        At(Picture2, index)->setBorderStyle(1);
        Command5->setEnabled(At(Cards[0], index) == 0);
        SelectedCard = static_cast<uint8_t>(index);
    });
}

void Form1::Label4_MouseDown(int index, int, int, int, int) {
    RunHandler(QStringLiteral("Form1.Label4_MouseDown"), [&] { Picture2_MouseDown(index, 0, 0, 0, 0); });
}

void Form1::Text1_MouseDown(int index, int, int, int, int) {
    RunHandler(QStringLiteral("Form1.Text1_MouseDown"), [&] { Picture2_MouseDown(index / 5, 0, 0, 0, 0); });
}

// ---- Number panel --------------------------------------------------------------------------

void Form1::Command5_Click() {
    RunHandler(QStringLiteral("Form1.Command5_Click"), [&] {
        NumberPanel();
        for (QCheckBox* box : Check1)
            box->setChecked(false);
        Picture1->show();
        // The focus waits on the card: 購入 and 抽選 go grey under it, and no
        // other button is to take Enter while the panel is open.
        FocusTheCard(SelectedCard);
        Command5->setEnabled(false);
        Command6->setEnabled(false);
    });
}

void Form1::Check1_Click(int index) {
    RunHandler(QStringLiteral("Form1.Check1_Click"), [&] {
        int ticked = 0;
        for (QCheckBox* box : Check1)
            ticked += box->isChecked() ? 1 : 0;
        Command1->setEnabled(ticked == 5);
        QCheckBox* box = At(Check1, index);
        SetBackColor(box, box->isChecked() ? kTickedBox : kUntickedBox);
        Sound(108);
    });
}

void Form1::Command3_Click() {
    RunHandler(QStringLiteral("Form1.Command3_Click"), [&] {
        NumberPanel();
        for (QCheckBox* box : Check1)
            box->setChecked(false);
        for (int n = 0; n < 5; ++n) {
            int r = RndInt(16);
            while (At(Check1, r)->isChecked())
                r = RndInt(16);
            At(Check1, r)->setChecked(true);
        }
    });
}

void Form1::Command4_Click() {
    RunHandler(QStringLiteral("Form1.Command4_Click"), [&] {
        NumberPanel();
        for (QCheckBox* box : Check1)
            box->setChecked(false);
    });
}

void Form1::Command2_Click() {
    RunHandler(QStringLiteral("Form1.Command2_Click"), [&] {
        CloseNumberPanel(SelectedCard);
        Command6->setEnabled(true);
        Command5->setEnabled(true);
    });
}

void Form1::Command1_Click() {
    RunHandler(QStringLiteral("Form1.Command1_Click"), [&] {
        NumberPanel();
        const int s = SelectedCard;
        // The price is taken first: a purchase that cannot be paid changes nothing.
        const int32_t money = Sub32(SaveData.Money, lottery::CardPrice);
        CloseNumberPanel(s);
        int slot = 0;
        for (int i = 0; i < 16; ++i) {
            if (Check1[i]->isChecked()) {
                At(At(Cards, slot), s) = static_cast<int16_t>(i + 1);
                ++slot;
            }
        }
        Sound(106);
        At(Picture2, s)->setBackColor(kBoughtCard);
        Label4[s]->setProperty("BackColor", QVariant::fromValue<uint>(kBoughtCard));
        Label4[s]->setText(QStringLiteral("売約"));
        Label4[s]->adjustSize();
        for (int j = 0; j < 5; ++j)
            Text1[5 * s + j]->setText(QStringLiteral("No") + QString::number(Cards[j][s]));
        Command6->setEnabled(true);
        Command5->setEnabled(false);
        SaveData.Money = money;
        Update_Label6();
    });
}

void Form1::FocusTheCard(int card) {
    if (card >= 0 && card < 5)
        Picture2[card]->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

// The panel closes with the focus on the card, so 抽選 is the default again and
// neither a panel button nor a card's number box keeps the keys.
void Form1::CloseNumberPanel(int card) {
    if (!NumberPanelOpen())
        return;
    FocusTheCard(card);
    Picture1->hide();
}

// ---- Keys ------------------------------------------------------------------------------------

void Form1::Picture2_KeyDown(int, int keyCode, int) {
    // An Enter that reaches the window afterwards clicks 抽選 only when the
    // button was there to take it as this press began.
    if (keyCode == vbKeyReturn) {
        EnterPending = true;
        EnterFoundDrawButton = Command6->isEnabled();
    }
    const bool ok = RunHandler(QStringLiteral("Form1.Picture2_KeyDown"), [&] {
        if (keyCode == vbKeyF7 && DrawState == DrawPhase::None) {
            BuyAllAtRandom();
        } else if (keyCode == vbKeyReturn && DrawState == DrawPhase::Revealing) {
            CompleteBar();
        }
    });
    // A reveal that failed half way leaves the round unable to go on, as after a
    // failed tick: the board is reset so the game can be played on and closed.
    if (!ok && DrawState != DrawPhase::None)
        EndFailedDraw();
}

void Form1::BuyAllAtRandom() {
    const uint8_t remembered = SelectedCard;
    const bool panelOpen = NumberPanelOpen();
    // The purchases tick the panel's boxes, open or not.
    NumberPanel();
    for (int i = 0; i < 5; ++i) {
        if (Cards[0][i] == 0) {
            SelectedCard = static_cast<uint8_t>(i);
            Command3_Click();
            Command1_Click();
            // A purchase that failed has been reported; the next would fail alike.
            if (Cards[0][i] == 0)
                break;
        }
    }
    Sound(106);
    SelectedCard = remembered;
    // The panel was open for the selected card: the focus ends on that card.
    if (panelOpen && !NumberPanelOpen())
        FocusTheCard(remembered);
}

void Form1::Form_KeyDown(int keyCode, int shift) {
    RunHandler(QStringLiteral("Form1_KeyDown"), [&] { Picture2_KeyDown(0, keyCode, shift); });
}

void Form1::Text1_KeyDown(int, int keyCode, int shift) {
    RunHandler(QStringLiteral("Form1.Text1_KeyDown"), [&] { Picture2_KeyDown(0, keyCode, shift); });
}

void Form1::Command5_KeyDown(int keyCode, int shift) {
    RunHandler(QStringLiteral("Form1.Command5_KeyDown"), [&] { Picture2_KeyDown(0, keyCode, shift); });
}

void Form1::Command6_KeyDown(int keyCode, int shift) {
    RunHandler(QStringLiteral("Form1.Command6_KeyDown"), [&] { Picture2_KeyDown(0, keyCode, shift); });
}

void Form1::Command7_KeyDown(int keyCode, int shift) {
    RunHandler(QStringLiteral("Form1.Command7_KeyDown"), [&] { Picture2_KeyDown(0, keyCode, shift); });
}

void Form1::Command8_KeyDown(int keyCode, int shift) {
    RunHandler(QStringLiteral("Form1.Command8_KeyDown"), [&] { Picture2_KeyDown(0, keyCode, shift); });
}

void Form1::Picture3_KeyDown(int keyCode, int shift) {
    RunHandler(QStringLiteral("Form1.Picture3_KeyDown"), [&] { Picture2_KeyDown(0, keyCode, shift); });
}

// An Enter that no control took: a focused button is pressed; otherwise 抽選,
// the window's default button, is clicked while it is enabled.
void Form1::keyPressEvent(QKeyEvent* event) {
    if (KeyCodeOf(*event) != vbKeyReturn) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool pending = EnterPending;
    EnterPending = false;
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button != Command6) {
        if (button->isEnabled() && button->isVisible())
            button->click();
    } else if (Command6->isEnabled() && (!pending || EnterFoundDrawButton)) {
        Command6->click();
    }
    event->accept();
}
