#pragma once
// The settings dialog: the speed of the draw bars, the betting time before each
// bonus race, the sound effects, and the command that wipes the saved game.
// It is modeless; while it is open the player's choice lives only in its controls.

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <cstdint>

class Form2 : public QWidget {
    Q_OBJECT
public:
    // A window that `parent` owns when given (platform::OwnedWindowFlags).
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    // Loads the window if it is not loaded (running its Load) and shows it; a
    // hidden dialog shows again as it was left, a visible one comes to the front.
    // It belongs to its owner: it stands above it without blocking it, and goes
    // with it.
    static void ShowForm(QWidget* owner = nullptr);
    // The loaded dialog, shown or hidden, or nullptr.
    static Form2* Instance();

    // What each option stands for, by the option's index.
    static constexpr std::array<int16_t, 4> BarSpeeds{18, 12, 6, 100};
    static constexpr std::array<int16_t, 4> BonusWaits{10, 20, 30, 50};

    // ---- Events ---------------------------------------------------------------------
    void Form_Load();
    void Command1_Click();   // ＯＫ
    void Command2_Click();   // キャンセル
    void Command3_Click();   // the wipe

    // Closes the dialog and forgets the states of its controls.
    void Unload();

    // ---- Window place in twips --------------------------------------------------------
    int WidthTwips() const;
    int HeightTwips() const;
    void MoveTwips(int left, int top);

    // ---- Controls ----------------------------------------------------------------------
    QGroupBox* Frame1 = nullptr;               // スピード
    QGroupBox* Frame2 = nullptr;               // 抽選のバー
    QGroupBox* Frame3 = nullptr;               // ボーナスの待合時間
    QGroupBox* Frame4 = nullptr;               // 音
    std::array<QRadioButton*, 4> Option1{};    // bar speed, by BarSpeeds
    std::array<QRadioButton*, 4> Option2{};    // betting time, by BonusWaits
    QCheckBox* Check1 = nullptr;               // 効果音
    QPushButton* Command1 = nullptr;           // ＯＫ
    QPushButton* Command2 = nullptr;           // キャンセル
    QPushButton* Command3 = nullptr;           // すべて初期化する

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildDesign();
};
