// The betting menu of the race window: the bet labels open it, and its items
// move money between the pool and the bets until the race starts.
#include "race/Form4.h"

#include "common/CommonModule.h"
#include "platform/Platform.h"

#include <QCursor>
#include <QMouseEvent>

using namespace platform;

namespace {
// Serves both as the menu item's text and as the title of the input box and message boxes that the
// typed-amount command shows.
const QString kTypedTitle = QStringLiteral("もっと細かく賭ける");
}  // namespace

// Each of the seven amount items is connected with its own index k, so mnuYen_Click(k) reads
// race::FixedBets at that same index. The menu is never shown here: Label3_Click opens it with
// exec at the cursor.
void Form4::BuildMenu() {
    Popmenu = new QMenu(QStringLiteral("Popmenu"), this);
    const std::array<QString, 7> amounts{QStringLiteral("100円賭ける"),  QStringLiteral("300円賭ける"),
                                         QStringLiteral("500円賭ける"),  QStringLiteral("1000円賭ける"),
                                         QStringLiteral("5000円賭ける"), QStringLiteral("1万円賭ける"),
                                         QStringLiteral("10万円賭ける")};
    for (int k = 0; k < 7; ++k) {
        auto* item = Popmenu->addAction(amounts[static_cast<size_t>(k)]);
        connect(item, &QAction::triggered, this, [this, k] { mnuYen_Click(k); });
        mnuYen[static_cast<size_t>(k)] = item;
    }
    mnuLine1 = Popmenu->addSeparator();
    mnuAll = Popmenu->addAction(QStringLiteral("すべての当選金を賭ける"));
    connect(mnuAll, &QAction::triggered, this, [this] { mnuAll_Click(); });
    mnuLine2 = Popmenu->addSeparator();
    mnuReset = Popmenu->addAction(QStringLiteral("賭け金をリセット"));
    connect(mnuReset, &QAction::triggered, this, [this] { mnuReset_Click(); });
    mnuline4 = Popmenu->addSeparator();
    mnuAllReset = Popmenu->addAction(QStringLiteral("すべての賭け金をリセット"));
    connect(mnuAllReset, &QAction::triggered, this, [this] { mnuAllReset_Click(); });
    mnuLine3 = Popmenu->addSeparator();
    mnuKakeru = Popmenu->addAction(kTypedTitle);
    connect(mnuKakeru, &QAction::triggered, this, [this] { mnuKakeru_Click(); });
}

// A left-button release counts as a click on a bet label only while the pointer is still inside
// that label, so pressing on a label and releasing outside it does nothing. A handled release is
// consumed, and all other events go on to the base filter.
bool Form4::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < 5; ++i) {
            QLabel* label = Label3[static_cast<size_t>(i)];
            if (watched == label && mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
                Label3_Click(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form4::ShowBet(int runner) {
    Label3[static_cast<size_t>(runner)]->setText(race::BetLabelText(Bets[static_cast<size_t>(runner)]));
}

void Form4::ReturnBet(int runner) {
    int32_t& bet = At(Bets, runner);
    PrizeMoney = Add32(PrizeMoney, bet);
    bet = 0;
    At(Label3, runner)->setText(ZeroBet());
}

// Inside Label3_Click's exec, MenuBettingTime holds the betting time in which the menu opened. A
// command given at any other moment uses the current time, so its check depends only on whether
// betting is still open.
uint32_t Form4::CommandBettingTime() const { return MenuBettingTime.value_or(BettingTime); }

// Each race set-up raises BettingTime, so a menu kept open across a race loses its commands. For
// example, a menu opened in betting time 3 while time 4 has already begun: 4 ≠ 3, so the chosen
// item does nothing.
bool Form4::TakesBetsOf(uint32_t bettingTime) const {
    return Racing == RaceState::Betting && BettingTime == bettingTime;
}

void Form4::Label3_Click(int index) {
    RunHandler(QStringLiteral("Form4.Label3_Click"), [this, index] {
        // Clicks on the bet labels are ignored while the runners race.
        if (Racing != RaceState::Betting)
            return;
        // An index outside 0..4 raises a subscript error, which RunHandler then deals with.
        if (index < 0 || index > 4)
            Raise(ErrSubscript);
        BetTarget = static_cast<uint8_t>(index);
        Sound(108);
        // A modal wait: the race timer keeps running, and the chosen item
        // acts only if the betting time the menu was opened in still runs.
        const std::optional<uint32_t> outer = MenuBettingTime;
        // The previous value is kept and put back after exec returns, so a menu opened during
        // another modal wait does not leave its betting time behind.
        MenuBettingTime = BettingTime;
        Popmenu->exec(QCursor::pos());
        MenuBettingTime = outer;
    });
}

// An empty pool ends the command at once. When the pool holds less than the chosen amount, the
// player may stake all of it instead. For example, with a pool of 300 and the 500 item, a "yes"
// raises the bet by 300 and leaves the pool at 0.
void Form4::mnuYen_Click(int index) {
    RunHandler(QStringLiteral("Form4.mnuYen_Click"), [this, index] {
        const uint32_t bettingTime = CommandBettingTime();
        if (!TakesBetsOf(bettingTime) || PrizeMoney <= 0)
            return;
        const int32_t amount = At(race::FixedBets, index);
        const size_t target = BetTarget;
        int32_t& bet = At(Bets, target);
        if (PrizeMoney < amount) {
            const int answer = MsgBox(QStringLiteral("すべての当選金を賭けますか"), vbQuestionYesNo,
                                      QStringLiteral("当選金が足りません"));
            if (answer == vbYes) {
                // The timer keeps running while the message box is open, so the betting time is
                // checked again before any money moves.
                if (!TakesBetsOf(bettingTime))
                    return;
                bet = Add32(bet, PrizeMoney);
                PrizeMoney = 0;
                Sound(106);
            }
        } else {
            // Both sums are worked out before PrizeMoney is written, and the pool is only lowered
            // after the bet has been raised.
            const int32_t pool = Sub32(PrizeMoney, amount);
            bet = Add32(bet, amount);
            PrizeMoney = pool;
            Sound(106);
        }
        // This refresh also runs after a "no" answer, when nothing has changed.
        ShowBet(static_cast<int>(target));
        UpdateLabel();
    });
}

// Unlike the amount items, this does not check for an empty pool: with a pool of 0 it adds 0 to
// the bet and still plays the sound.
void Form4::mnuAll_Click() {
    RunHandler(QStringLiteral("Form4.mnuAll_Click"), [this] {
        if (!TakesBetsOf(CommandBettingTime()))
            return;
        int32_t& bet = At(Bets, BetTarget);
        bet = Add32(bet, PrizeMoney);
        PrizeMoney = 0;
        ShowBet(BetTarget);
        UpdateLabel();
        Sound(106);
    });
}

void Form4::mnuReset_Click() {
    RunHandler(QStringLiteral("Form4.mnuReset_Click"), [this] {
        if (!TakesBetsOf(CommandBettingTime()))
            return;
        ReturnBet(BetTarget);
        UpdateLabel();
        Sound(108);
    });
}

// Every runner's bet goes back through ReturnBet, so each label is reset to ZeroBet and the pool
// gains the sum of all five bets.
void Form4::mnuAllReset_Click() {
    RunHandler(QStringLiteral("Form4.mnuAllReset_Click"), [this] {
        if (!TakesBetsOf(CommandBettingTime()))
            return;
        for (int i = 0; i < 5; ++i)
            ReturnBet(i);
        Sound(108);
        UpdateLabel();
    });
}

// The box first offers the whole pool. After an invalid answer it opens empty, and after an amount
// that is too large it shows what was typed. An empty answer ends the command without a bet.
void Form4::mnuKakeru_Click() {
    RunHandler(QStringLiteral("Form4.mnuKakeru_Click"), [this] {
        const uint32_t bettingTime = CommandBettingTime();
        if (!TakesBetsOf(bettingTime))
            return;
        QString defaultText = QString::number(PrizeMoney);
        for (;;) {
            const QString answer = InputBox(race::TypedAmountPrompt(PrizeMoney), kTypedTitle, defaultText);
            // The race timer ran while the input box was open, so an answer that arrives after its
            // betting time has ended is dropped.
            if (!TakesBetsOf(bettingTime))
                return;
            // An answer larger than the 32-bit maximum raises an overflow inside ParseTypedAmount,
            // which leaves this loop through RunHandler.
            const race::TypedAmount typed = race::ParseTypedAmount(answer);
            if (typed.kind == race::TypedAmount::Empty)
                return;
            // After a wrong answer the amount is asked again, but not for a
            // betting time that ended while its box was open.
            if (typed.kind == race::TypedAmount::Invalid) {
                MsgBox(QStringLiteral("数値が不正です"), vbExclamation, kTypedTitle);
                if (!TakesBetsOf(bettingTime))
                    return;
                defaultText.clear();
                continue;
            }
            // An amount equal to the pool is taken in full. A typed 0 is accepted: it adds nothing
            // but still plays the sound.
            if (PrizeMoney < typed.value) {
                MsgBox(QStringLiteral("当選金が足りません"), vbExclamation, kTypedTitle);
                if (!TakesBetsOf(bettingTime))
                    return;
                defaultText = answer;
                continue;
            }
            int32_t& bet = At(Bets, BetTarget);
            const int32_t pool = Sub32(PrizeMoney, typed.value);
            bet = Add32(bet, typed.value);
            PrizeMoney = pool;
            Sound(106);
            UpdateLabel();
            ShowBet(BetTarget);
            return;
        }
    });
}
