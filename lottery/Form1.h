#pragma once
// The main window: start-up, the cards and the number panel, the draw, the
// prize evaluation, the saved game, the mascot and the help button.

#include "common/CommonModule.h"
#include "platform/Shapes.h"
#include "platform/Surface.h"
#include "rules/Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The window that is loaded, or nullptr.
    static Form1* Instance();

    // ---- Events ---------------------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    // The close request; sets cancel to keep the window open.
    void Form_Unload(bool& cancel);
    void Form_KeyDown(int keyCode, int shift);

    // ---- Board ------------------------------------------------------------------------
    void Cla_Game();
    void Update_Label6();
    // Copies the tile picture 7 x 24 times onto the window's persistent surface.
    void TileBackground();

    // ---- Cards and number panel ---------------------------------------------------------
    void Picture2_MouseDown(int index, int button, int shift, int x, int y);
    void Label4_MouseDown(int index, int button, int shift, int x, int y);
    void Text1_MouseDown(int index, int button, int shift, int x, int y);
    void Command5_Click();
    void Check1_Click(int index);
    void Command3_Click();
    void Command4_Click();
    void Command2_Click();
    void Command1_Click();
    // The key handler of the main window (F7 and Enter).
    void Picture2_KeyDown(int index, int keyCode, int shift);
    void Text1_KeyDown(int index, int keyCode, int shift);
    void Command5_KeyDown(int keyCode, int shift);
    void Command6_KeyDown(int keyCode, int shift);
    void Command7_KeyDown(int keyCode, int shift);
    void Command8_KeyDown(int keyCode, int shift);
    void Picture3_KeyDown(int keyCode, int shift);
    // F7: buys every unbought card with five random numbers.
    void BuyAllAtRandom();
    // Gives the focus to card `card`, or to the window when it is no card.
    void FocusTheCard(int card);
    // Hides the open number panel and hands the focus back to card `card`.
    void CloseNumberPanel(int card);

    // ---- Draw and evaluation -------------------------------------------------------------
    void Command6_Click();
    void Timer1_Timer();
    // Enter during the reveal: completes the current bar and reveals its number.
    void CompleteBar();
    void Atari_Hazure();
    // The steps of one tick in the opening and in the revealing phase.
    void OpeningTick();
    void RevealingTick();
    // Pixels the current bar grows per tick.
    int BarStep() const;
    // Shows the current number, marks the hits and moves on to the next bar.
    void Reveal();
    // Resets the board after a draw that failed to start or to run.
    void EndFailedDraw();

    // ---- Race and ending ---------------------------------------------------------------------
    // Hides this window and opens the race window on PrizeMoney; the race hands
    // back through RaceLeft when the player leaves it.
    void OpenRace();
    // The race window has closed: the ending when the money has just reached a
    // million, otherwise this window again.
    void RaceLeft(bool endingDue);
    // Opens the ending screen. When this window stays hidden for it (after a
    // race), the ending's close shows this window again.
    void OpenEnding(bool hiddenUntilItCloses);
    // Shows this window again as the active one.
    void ComeBack();

    // ---- Saved game and money check --------------------------------------------------------
    QString EncodeMoneyCheck(int32_t money);
    int32_t DecodeMoneyCheck(const QString& check);
    // Reads DrawCount and SaveData from "Save.ini".
    void ReadSaveFile();
    // Compares the money with its check text; false when the program was ended.
    bool CheckMoneyAtStartup();
    // Finds where the save really is (Session.Place) and takes it for this game;
    // false when it cannot be had: another game that is running holds it, a
    // lock no game left cannot be removed, or the folder cannot hold a save
    // (the player was told, and the program was ended).
    bool LockTheSave();
    // Writes "Save.ini" at the close; after a write that failed the player
    // chooses between trying again and leaving without saving. False when the
    // question closed without an answer: the close does not happen.
    bool SaveTheGame();
    // The game ends from outside (a shutdown, a logout, the display gone): as an
    // accepted close, without a question, a box or a window. What is in flight
    // is handed back or paid first; a save that fails keeps the earlier one and
    // is told on standard error, with the system's reason. The lock is given up.
    void EndFromOutside();
    // The money of what is in flight goes where it belongs (lottery::HandBack):
    // the windows' state is read into its picture, and what could not be paid
    // is told on standard error.
    void HandBackWhatIsInFlight();

    // ---- Mascot, settings, history, help -----------------------------------------------------
    void FillChatLines();
    void Timer2_Timer();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();

    // ---- Window size and place in twips -----------------------------------------------------
    int WidthTwips() const;
    int HeightTwips() const;
    void SetHeightTwips(int twips);
    void MoveTwips(int left, int top);
    // Undoes a maximise (or full screen) that the window manager made although
    // the window has no maximise box: back to the design's width and the height
    // the game last gave the window.
    void KeepOwnShape();

    // ---- State variables --------------------------------------------------------------------
    enum class DrawPhase : uint8_t {
        None = 0,       // no draw running
        Opening = 1,    // the draw panel opens
        Revealing = 2,  // the bars grow and the numbers show
    };
    DrawPhase DrawState = DrawPhase::None;
    uint8_t DrawIndex = 0;                 // the number being revealed, 0 .. 4 (5 at the end)
    int16_t Tick = 0;                      // ticks of Timer1 within the phase
    std::array<uint8_t, 5> DrawnNumbers{}; // the round's numbers in reveal order
    std::array<int32_t, 5> BarColors{};    // colour of each draw bar
    std::array<QString, 170> ChatLines;    // the mascot's lines
    bool AnnouncementOpen = false;         // the round's announcement box is open
    bool PrizeDue = false;                 // the round's prize is announced, not yet paid or staked
    bool EnterPending = false;             // an Enter went through the key handler ...
    bool EnterFoundDrawButton = false;     // ... and found 抽選 enabled as it began
    int OwnHeightTwips = 5775;             // the height the game last gave the window

    // ---- Controls ---------------------------------------------------------------------------
    QLabel* Image1 = nullptr;                     // logo
    platform::LineControl* Line1 = nullptr;       // rule under the logo
    QLabel* Label6 = nullptr;                     // money
    QPushButton* Command5 = nullptr;              // 購入
    QPushButton* Command6 = nullptr;              // 抽選 (default button)
    QPushButton* Command7 = nullptr;              // 設定
    QPushButton* Command8 = nullptr;              // 履歴
    QPushButton* Command9 = nullptr;              // ヘルプ
    std::array<platform::PictureBox*, 5> Picture2{};  // the cards
    std::array<QLabel*, 5> Label4{};              // card captions
    std::array<QLineEdit*, 25> Text1{};           // number slot j of card i is Text1[5i + j]
    QLabel* Label12 = nullptr;                    // F7 hint
    platform::PictureBox* Picture6 = nullptr;     // hidden background tile

    // Builds the number panel unless it is built (hidden, as the design has it).
    void NumberPanel();
    // True while the number panel is open.
    bool NumberPanelOpen() const;
    // Number panel, built when it is first needed (NumberPanel()): none of it
    // is there before.
    platform::PictureBox* Picture1 = nullptr;
    platform::RoundRectShape* Shape1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QCheckBox*, 16> Check1{};          // box i stands for number i + 1
    QPushButton* Command1 = nullptr;              // 購入
    QPushButton* Command2 = nullptr;              // キャンセル
    QPushButton* Command3 = nullptr;              // コンピュータに決めてもらう
    QPushButton* Command4 = nullptr;              // すべての選択を解除

    // Draw panel.
    platform::PictureBox* Picture3 = nullptr;
    // The draw panel's contents, folded out of sight until the first draw,
    // are built then (DrawPanelContents()); none of them is there before.
    void DrawPanelContents();
    QLabel* Label5 = nullptr;                     // 第○回抽選会
    std::array<platform::PictureBox*, 5> Picture5{};  // bar boxes
    std::array<QLabel*, 5> BarCaptions{};         // Label7 .. Label11
    std::array<platform::PictureBox*, 5> Picture4{};  // number boxes
    std::array<QLabel*, 5> Label3{};              // revealed numbers
    QTimer* Timer1 = nullptr;                     // draw, 100 ms

    // Mascot.
    platform::RoundRectShape* Shape2 = nullptr;   // speech bubble
    QLabel* Feny = nullptr;                       // bubble text
    QLabel* Image2 = nullptr;                     // mascot picture
    QTimer* Timer2 = nullptr;                     // chatter, 9000 ms

    // The window's background: white until it is tiled, then the hidden tile
    // (Picture6) laid 7 x 24 times from the top left, as far as the window
    // reaches, and white beyond. It is painted straight from the tile, so a
    // larger window shows more of it and no window-sized copy is kept.
    bool BackgroundTiled = false;
    void PaintBackground(QPainter& painter, const QRect& area) const;
    // The background as the window shows it, at the window's size.
    QImage BackgroundImage() const;

    // This run's hold on its save: its place, its lock, whether a game is open.
    savefile::Session Session;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildDesign();
    void BuildNumberPanel();
    void BuildDrawPanel();
    void BuildDrawPanelContents();
    void BuildMascot();
    void WireEvents();
};
