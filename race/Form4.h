#pragma once
// The bonus race window: the prize money of a four- or five-hit draw is the
// pool; the player bets on five runners during the betting time, watches the
// race, is paid bet times odds on the winner, and races again until leaving.

#include "platform/Shapes.h"
#include "platform/Surface.h"
#include "rules/InFlight.h"
#include "rules/RaceRules.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

class Form4 : public QWidget {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);
    ~Form4() override;

    // Loads the window if it is not loaded (running its Load) and shows it. A
    // loaded window lives no longer than its owner.
    static Form4* ShowForm(QObject* owner = nullptr);
    // The race window that is loaded, or nullptr.
    static Form4* Instance();

    // ---- Events ---------------------------------------------------------------------
    void Form_Load();
    // The close request, by "DropOut" or the close box; sets cancel to keep the window open.
    void Form_Unload(bool& cancel);
    void Command1_Click();
    void Label3_Click(int index);
    void Timer1_Timer();

    // ---- Bet menu ---------------------------------------------------------------------
    void mnuYen_Click(int index);
    void mnuAll_Click();
    void mnuReset_Click();
    void mnuAllReset_Click();
    void mnuKakeru_Click();

    // ---- Race --------------------------------------------------------------------------
    void BGameCla();
    void Draw(uint8_t lane, uint8_t frame, int16_t x);
    void UpdateLabel();
    // The race's result: its box, and a bet on the winner's payout added to the
    // pool. From the result on, until the payout is in the pool (or found not to
    // fit), PayoutDue holds it.
    void Haitou(uint8_t winner);
    // What the race has in flight, for an end from outside: the pool, the stakes,
    // and the payout of a result that is being shown.
    lottery::RaceInFlight InFlight() const;

    // ---- Window size and place in twips ---------------------------------------------------
    int WidthTwips() const;
    int HeightTwips() const;
    void MoveTwips(int left, int top);

    // ---- State variables --------------------------------------------------------------------
    std::array<int32_t, 5> Bets{};         // yen on runner i
    uint8_t BetTarget = 0;                 // the runner the bet menu acts on
    enum class RaceState : uint8_t {
        Betting = 0,  // the betting time runs
        Running = 1,  // the runners race
    };
    RaceState Racing = RaceState::Betting;
    uint32_t BettingTime = 0;              // the number of the betting time; each race set-up raises it
    int32_t Tick = 0;                      // ticks of the betting time or the race
    std::array<int16_t, 5> Positions{};    // x of runner i's sprite
    std::array<float, 5> Odds{};           // payout multiple of runner i
    std::array<int16_t, 5> Speeds{};       // last-stretch step range: 8 favourite, 5 others
    int16_t TileX = 0;                     // this race's ground tile in the sprite sheet
    float BarStep = 0.0f;                  // pixels of betting bar per tick
    std::optional<int32_t> PayoutDue;      // the result is out: the winner's payout (0 for none), not yet in the pool

    // ---- Controls ---------------------------------------------------------------------------
    platform::PictureBox* Picture3 = nullptr;     // betting-time bar
    platform::PictureBox* Picture1 = nullptr;     // race picture
    platform::PictureBox* Picture2 = nullptr;     // hidden sprite sheet
    QLabel* Label1 = nullptr;                     // pool caption
    platform::LineControl* Line1 = nullptr;
    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    std::array<QLabel*, 5> Label2{};              // name and odds of runner i
    std::array<QLabel*, 5> Label3{};              // bet on runner i
    QPlainTextEdit* Text1 = nullptr;              // explanation
    QLabel* Image2 = nullptr;                     // logo
    QPushButton* Command1 = nullptr;              // DropOut
    QTimer* Timer1 = nullptr;                     // race, 100 ms

    QMenu* Popmenu = nullptr;
    std::array<QAction*, 7> mnuYen{};
    QAction* mnuLine1 = nullptr;
    QAction* mnuAll = nullptr;
    QAction* mnuLine2 = nullptr;
    QAction* mnuReset = nullptr;
    QAction* mnuline4 = nullptr;
    QAction* mnuAllReset = nullptr;
    QAction* mnuLine3 = nullptr;
    QAction* mnuKakeru = nullptr;

    // The window's persistent surface, which holds the tiled background.
    platform::Surface Background;

signals:
    // The window has closed: the player has left the race, and the pool went to
    // the money as the round's prize (unless an error stopped that). endingDue:
    // the money has just reached a million for the first time, so the ending
    // screen comes next; otherwise the window that opened the race comes back.
    void Left(bool endingDue);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDesign();
    void BuildMenu();
    // After an error has stopped the timer in the middle of a race.
    void VoidRace();
    // The betting time a bet command answers for: the one its menu was opened
    // in, or the current one for a command given directly.
    uint32_t CommandBettingTime() const;
    // Whether bets of that betting time are still taken: it has not ended.
    bool TakesBetsOf(uint32_t bettingTime) const;
    // Shows the bet on a runner in its label.
    void ShowBet(int runner);
    // Gives the bet on a runner back to the pool.
    void ReturnBet(int runner);
    // The label of a runner without a bet.
    static QString ZeroBet();

    // The betting time the open bet menu was opened in.
    std::optional<uint32_t> MenuBettingTime;
};
