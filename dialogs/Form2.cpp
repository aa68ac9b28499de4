#include "dialogs/Form2.h"

#include "common/CommonModule.h"
#include "lottery/Form1.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>

using namespace platform;

namespace {
QPointer<Form2> g_form2;

constexpr uint32_t kBackColor = 0x00E0E0E0;
constexpr int kDesignLeft = 2805;
constexpr int kDesignTop = 2265;
constexpr int kWidthTwips = 5640;
constexpr int kHeightTwips = 4260;

QGroupBox* makeFrame(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    auto* frame = new QGroupBox(caption, parent);
    PlaceTwips(frame, l, t, w, h);
    SetBackColor(frame, kBackColor);
    return frame;
}

// Options and the check box share their frame's grey; they leave the painting of
// it to the frame, so the style's frame shading runs through behind them.
template <typename Button>
Button* makeChoice(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    auto* choice = new Button(caption, parent);
    PlaceTwips(choice, l, t, w, h);
    SetBackColor(choice, kBackColor);
    choice->setAutoFillBackground(false);
    // The box or circle that shows the choice stays white inside; on the grey
    // its edge all but vanishes.
    QPalette pal = choice->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    choice->setPalette(pal);
    return choice;
}

QRadioButton* makeOption(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    return makeChoice<QRadioButton>(parent, caption, l, t, w, h);
}

// Tab enters a group of options at its chosen option: that one alone is a tab
// stop, the others take the focus by a click or the arrow keys. (The toolkit
// moves the tab stop only when an option gets the focus, so a choice made by the
// program, as the stored settings are shown, would leave it on the first option.)
void tabStopFollowsTheChoice(const std::array<QRadioButton*, 4>& group) {
    const auto follow = [group] {
        const bool any = std::any_of(group.begin(), group.end(), [](auto* o) { return o->isChecked(); });
        for (QRadioButton* option : group)
            option->setFocusPolicy(option->isChecked() || !any ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton* option : group)
        QObject::connect(option, &QAbstractButton::toggled, option, follow);
}

// The dialog's buttons keep the system's button colour, and Enter presses the one
// that has the focus (none is the dialog's default).
QPushButton* makeButton(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    auto* button = new QPushButton(caption, parent);
    PlaceTwips(button, l, t, w, h);
    QPalette pal = button->palette();
    const QPalette system = QApplication::palette();
    for (auto role : {QPalette::Button, QPalette::Window, QPalette::Base})
        pal.setColor(role, system.color(role));
    button->setPalette(pal);
    button->setAutoDefault(true);
    button->setDefault(false);
    return button;
}
}  // namespace

Form2* Form2::Instance() { return g_form2; }

Form2::Form2(QWidget* parent) : QWidget(parent, OwnedWindowFlags) {
    EnsureGameResources();
    setWindowTitle(QStringLiteral("Fenyra　～ぽるみ～　設定"));
    setWindowIcon(GameIcon());
    SetBackColor(this, kBackColor);
    resize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    MoveTwips(kDesignLeft, kDesignTop);
    BuildDesign();
    // No button is the default; the one that holds the focus is drawn as the default.
    DefaultButtonFollowsFocus(this, nullptr);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

Form2::~Form2() = default;

void Form2::BuildDesign() {
    Frame1 = makeFrame(this, QStringLiteral("スピード"), 120, 120, 5415, 2415);
    Frame2 = makeFrame(Frame1, QStringLiteral("抽選のバー"), 240, 360, 1695, 1815);
    // From top to bottom the speeds stand as 一瞬, 速い, ふつう, 遅い.
    Option1[3] = makeOption(Frame2, QStringLiteral("一瞬"), 240, 360, 1095, 255);
    Option1[0] = makeOption(Frame2, QStringLiteral("速い"), 240, 720, 1095, 255);
    Option1[1] = makeOption(Frame2, QStringLiteral("ふつう"), 240, 1080, 1095, 255);
    Option1[2] = makeOption(Frame2, QStringLiteral("遅い"), 240, 1440, 1095, 255);
    tabStopFollowsTheChoice(Option1);
    Option1[1]->setChecked(true);

    Frame3 = makeFrame(Frame1, QStringLiteral("ボーナスの待合時間"), 2160, 360, 3015, 1815);
    Option2[0] = makeOption(Frame3, QStringLiteral("早い（10秒）"), 240, 360, 2535, 180);
    Option2[1] = makeOption(Frame3, QStringLiteral("やや早い（20秒）"), 240, 720, 2535, 180);
    Option2[2] = makeOption(Frame3, QStringLiteral("ふつう（30秒）"), 240, 1080, 2535, 180);
    Option2[3] = makeOption(Frame3, QStringLiteral("遅い（50秒）"), 240, 1440, 2535, 180);
    tabStopFollowsTheChoice(Option2);
    Option2[2]->setChecked(true);

    Frame4 = makeFrame(this, QStringLiteral("音"), 120, 2640, 2055, 735);
    Check1 = makeChoice<QCheckBox>(Frame4, QStringLiteral("効果音"), 480, 360, 1335, 180);
    Check1->setChecked(true);

    Command3 = makeButton(this, QStringLiteral("すべて初期化する（再起動が必要）"), 2280, 2880, 3255, 495);
    Command1 = makeButton(this, QStringLiteral("ＯＫ"), 1320, 3600, 2055, 495);
    Command2 = makeButton(this, QStringLiteral("キャンセル"), 3480, 3600, 2055, 495);

    QWidget* const order[] = {Option1[0], Option1[1], Option1[2], Option1[3], Option2[0], Option2[1],
                              Option2[2], Option2[3], Check1,     Command1,   Command2,   Command3};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---- Opening and closing ----------------------------------------------------------------

void Form2::ShowForm(QWidget* owner) { ShowOwnedWindow(g_form2, owner); }

void Form2::Unload() { UnloadWindow(g_form2, this); }

void Form2::closeEvent(QCloseEvent* event) {
    // No closing steps of its own: the close box unloads without storing anything.
    event->accept();
    Unload();
}

// ---- Events -------------------------------------------------------------------------------

void Form2::Form_Load() {
    RunHandler(QStringLiteral("Form2.Form_Load"), [this] {
        Check1->setChecked(SaveData.SoundOn == 1);
        // A value outside the lists selects nothing and leaves the design's choice.
        for (size_t i = 0; i < BarSpeeds.size(); ++i)
            if (SaveData.BarSpeed == BarSpeeds[i])
                Option1[i]->setChecked(true);
        for (size_t i = 0; i < BonusWaits.size(); ++i)
            if (SaveData.BonusWait == BonusWaits[i])
                Option2[i]->setChecked(true);
        const int left = CenterLeft(WidthTwips());
        const int top = CenterTop(HeightTwips());
        MoveTwips(left, top);
    });
}

void Form2::Command1_Click() {
    RunHandler(QStringLiteral("Form2.Command1_Click"), [this] {
        SaveData.SoundOn = Check1->isChecked() ? 1 : 0;
        for (size_t i = 0; i < BarSpeeds.size(); ++i)
            if (Option1[i]->isChecked())
                SaveData.BarSpeed = BarSpeeds[i];
        for (size_t i = 0; i < BonusWaits.size(); ++i)
            if (Option2[i]->isChecked())
                SaveData.BonusWait = BonusWaits[i];
        Unload();
    });
}

void Form2::Command2_Click() { hide(); }

void Form2::Command3_Click() {
    RunHandler(QStringLiteral("Form2.Command3_Click"), [] {
        const QString question = QStringLiteral("すべてを初期化します。") + QChar(u'\r') +
                                 QStringLiteral("いまの所持金、これまでの履歴、設定の内容がすべて消去され、ソフトは終了します。") +
                                 QChar(u'\r') + QStringLiteral("よろしいですか");
        if (MsgBox(question, vbQuestionOKCancel, QStringLiteral("All Clear")) != vbOK)
            return;
        if (Form1* game = Form1::Instance())
            game->Session.Wipe();
        MsgBox(QStringLiteral("消去しました。終了します"), vbInformation, QStringLiteral("完了"));
        // Ends at once: the main window does not get to write the file again.
        EndProgram();
    });
}

// ---- Window place -------------------------------------------------------------------------

int Form2::WidthTwips() const { return PixelsToTwips(width()); }
int Form2::HeightTwips() const { return PixelsToTwips(height()); }
void Form2::MoveTwips(int left, int top) { move(TwipsToPixelsFloor(left), TwipsToPixelsFloor(top)); }
