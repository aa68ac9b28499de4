#include "ending/Form5.h"

#include "common/CommonModule.h"
#include "rules/RoundRules.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "platform/Windows.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

using namespace platform;

namespace {

QPointer<Form5> g_form5;

// The window's design, in twips.
constexpr int kWidthTwips = 7110;
constexpr int kHeightTwips = 5430;

constexpr uint32_t kCreditsRed = 0x000000FFu;

// Ticks of each phase.
constexpr int kFadeEnd = 256;       // the tick that ends the fade
constexpr int kFlightTicks = 50;    // the tiles' flight
constexpr int kAssembledEnd = 121;  // the tick that ends the banner's hold
constexpr int kCreditsHold = 30;    // ticks the complete credits stay
constexpr int kFastInterval = 100;  // ms
constexpr int kTypingInterval = 300;

}  // namespace

int TilePath(int home, int point, int numerator) {
    const long long travel = static_cast<long long>(point - home) * numerator;
    // The whole place is rounded, and nearbyint in the default rounding mode sends
    // an exact half to the even neighbour (so 71.5 gives 72, not 75 - 4).
    return static_cast<int>(std::nearbyint(static_cast<double>(home) + static_cast<double>(travel) / 50.0));
}

QString EndingCredits() {
    return QString::fromUtf16(u"スコア1,000,000￥\r"
                              u"おめでとう。\r"
                              u"\r"
                              u"このプログラムは2004/10/10日完成いたしました\r"
                              u"未踏のハイスコアと、貴方の技量に敬服します\r"
                              u"あなたのさらなる幸運を祈って・・・");
}

Form5* Form5::Instance() { return g_form5; }

Form5::Form5(QWidget* parent) : QWidget(parent) {
    EnsureGameResources();
    // A fixed tool window without a caption: a small title bar with its close box
    // alone, and no place in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // One blank: the window system would show the program's name for an empty title.
    setWindowTitle(QStringLiteral(" "));
    setWindowIcon(GameIcon());
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    SetBackColor(this, 0x00000000u);
    setAutoFillBackground(true);

    Pic = new PictureBox(this);
    PlaceTwips(Pic, 0, 0, 7095, 5415);
    Pic->setBackColor(0x00000000u);

    Label1 = new QLabel(Pic);
    PlaceTwips(Label1, 0, 2760, 6975, 2655);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setFont(DesignFont(PMincho, 11.25));
    SetForeColor(Label1, kCreditsRed);

    const QImage banner = QImage(QStringLiteral(":/pictures/ending.bmp")).convertToFormat(QImage::Format_RGB32);
    Picture1 = new PictureBox(this);
    Picture1->setBackColor(0x00000000u);
    Picture1->move(TwipsToPixels(4920), TwipsToPixels(6960));
    Picture1->resize(banner.size());
    BitBlt(Picture1->surface().image(), 0, 0, banner.width(), banner.height(), banner, 0, 0, Rop::SrcCopy);
    Picture1->hide();

    tiles_ = QImage(Columns * TileSize, Rows * TileSize, QImage::Format_RGB32);
    tiles_.fill(Qt::black);
    BitBlt(tiles_, 0, 0, banner.width(), banner.height(), banner, 0, 0, Rop::SrcCopy);

    Timer2 = new QTimer(this);
    Timer2->setInterval(kFastInterval);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
}

Form5::~Form5() = default;

Form5* Form5::ShowForm(QObject* owner) { return ShowWindow(g_form5, owner); }

// Centred on the screen; the ending starts with the window.
void Form5::Form_Load() {
    const int left = CenterLeft(kWidthTwips);
    const int top = CenterTop(kHeightTwips);
    move(TwipsToPixelsFloor(left), TwipsToPixelsFloor(top));
    Timer2->start();
}

void Form5::Timer2_Timer() {
    RunTimerHandler(*Timer2, QStringLiteral("Form5.Timer2_Timer"), [this] {
        Tick = Add32(Tick, 1);
        switch (Phase) {
        case EndingPhase::Fade:
            // The fade: from near white on the first tick to black on the 255th.
            if (Tick == kFadeEnd) {
                Phase = EndingPhase::Banner;
                Tick = 0;
            } else {
                const uint32_t grey = static_cast<uint32_t>(255 - Tick);
                Pic->setBackColor(grey | grey << 8 | grey << 16);
            }
            break;
        case EndingPhase::Banner:
            if (Tick == 1)
                DrawScatterPoints();
            if (Tick <= kFlightTicks) {
                DrawTiles(kFlightTicks - Tick);
            } else if (Tick == kAssembledEnd) {
                Tick = 0;
                Phase = EndingPhase::Credits;
                Timer2->setInterval(kTypingInterval);
            }
            break;
        case EndingPhase::Credits: {
            const QString credits = EndingCredits();
            if (Tick <= credits.size()) {
                // CRs break the lines; the label breaks its lines on LF.
                QString shown = credits.left(Tick);
                shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                Label1->setText(shown);
            } else if (Tick == credits.size() + kCreditsHold) {
                Phase = EndingPhase::Scatter;
                Label1->setText(QString());
                Timer2->setInterval(kFastInterval);
                Tick = 0;
            }
            break;
        }
        case EndingPhase::Scatter:
            if (Tick == 1)
                DrawScatterPoints();
            if (Tick <= kFlightTicks)
                DrawTiles(Tick);
            else
                close();
            break;
        }
    });
}

void Form5::DrawScatterPoints() {
    for (int i = 0; i < Columns; ++i) {
        for (int j = 0; j < Rows; ++j) {
            ScatterX[i][j] = static_cast<int16_t>(RndInt(673) - 100);
            ScatterY[i][j] = static_cast<int16_t>(RndInt(561) - 100);
        }
    }
}

void Form5::DrawTiles(int numerator) {
    Surface& surface = Pic->surface();
    surface.clear();
    for (int i = 0; i < Columns; ++i) {
        for (int j = 0; j < Rows; ++j) {
            const int x = TilePath(HomeLeft + TileSize * i, ScatterX[i][j], numerator);
            const int y = TilePath(HomeTop + TileSize * j, ScatterY[i][j], numerator);
            BitBlt(surface.image(), x, y, TileSize, TileSize, tiles_, TileSize * i, TileSize * j, Rop::SrcCopy);
        }
    }
    Pic->refresh();
}

void Form5::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void Form5::Form_Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    Timer2->stop();
    // The window that opened the ending decides what comes back.
    emit Unloaded();
    lottery::EndingOver(SaveData);
    UnloadWindow(g_form5, this);
}
