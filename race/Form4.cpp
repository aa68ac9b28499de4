// The race window: its design, the set-up of each race, the race and its payout,
// and leaving with the pool as the round's prize.
#include "race/Form4.h"

#include "common/CommonModule.h"
#include "rules/RoundRules.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "platform/Windows.h"

#include <QCloseEvent>
#include <QScopeGuard>
#include <QPainter>
#include <QPixmap>
#include <cmath>

using namespace platform;

namespace {
QPointer<Form4> g_form4;


constexpr int kWidthTwips = 11895;
constexpr int kHeightTwips = 8520;
constexpr int kBarHeight = 23;             // the betting-time bar's box reaches y 23
constexpr uint32_t kBarColor = 0x00800000;  // dark blue

// Background of runner i's name and bet labels.
constexpr std::array<uint32_t, 5> kRunnerColors{0x00C0C0FF, 0x00FFC0C0, 0x00C0FFC0, 0x00FFC0FF, 0x00C0FFFF};

// The captions of the design; the first set-up replaces them before the window shows.
const std::array<QString, 5> kDesignCaptions{
    QStringLiteral("1番\u3000赤太郎\u3000×3"), QStringLiteral("2番\u3000青太郎\u3000×4"),
    QStringLiteral("3番\u3000緑太郎\u3000×5"), QStringLiteral("4番\u3000紫太郎\u3000×10"),
    QStringLiteral("5番\u3000黄太郎\u3000×50")};


QFrame* makeFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setAutoFillBackground(true);
    SetBackColor(frame, 0x00FFFFFF);
    return frame;
}
}  // namespace

QString Form4::ZeroBet() { return QStringLiteral("0円"); }

Form4* Form4::Instance() { return g_form4; }

Form4* Form4::ShowForm(QObject* owner) { return ShowWindow(g_form4, owner); }

Form4::Form4(QWidget* parent) : QWidget(parent) {
    EnsureGameResources();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Fenyra\u3000～ぽるみ～\u3000ボーナス！"));
    setWindowIcon(GameIcon());
    // Fixed single border with a close box; no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    move(TwipsToPixels(240), TwipsToPixels(870));
    Background = Surface(864, 621, BgrColor(0x00FFFFFF));
    BuildDesign();
    BuildMenu();
    // DropOut is drawn as the default, and takes Enter, while it holds the focus.
    DefaultButtonFollowsFocus(this, nullptr);
    // The window opens with the focus on itself, not on DropOut: Enter leaves
    // the race only from the button the player went to.
    setFocus(Qt::OtherFocusReason);
}

Form4::~Form4() = default;

void Form4::BuildDesign() {
    // The betting-time bar along the bottom edge, as wide as the window.
    Picture3 = new PictureBox(this);
    Picture3->setBackColor(0x00E0E0E0);
    Picture3->setBorderStyle(1);
    Picture3->setGeometry(0, height() - TwipsToPixels(345), width(), TwipsToPixels(345));
    Picture3->surface().resize(Picture3->width(), Picture3->height());

    Picture1 = new PictureBox(this);
    Picture1->setBackColor(SysWindowBackground);
    Picture1->setBorderStyle(1);
    PlaceTwips(Picture1, 240, 1080, 11415, 4335);
    Picture1->surface().resize(Picture1->width(), Picture1->height());

    // The sprite sheet: never shown, only copied from.
    Picture2 = new PictureBox(this);
    const QImage sheet = QImage(QStringLiteral(":/pictures/race.bmp")).convertToFormat(QImage::Format_RGB32);
    Picture2->setGeometry(TwipsToPixels(5280), TwipsToPixels(8400), sheet.width(), sheet.height());
    Picture2->surface().resize(sheet.width(), sheet.height());
    BitBlt(Picture2->surface().image(), 0, 0, sheet.width(), sheet.height(), sheet, 0, 0, Rop::SrcCopy);
    Picture2->hide();

    Label1 = new QLabel(QStringLiteral("太郎のレースに投票してください"), this);
    Label1->setFont(DesignFont(PGothic, 14.25));
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    SetForeColor(Label1, 0x000000FF);
    Label1->move(TwipsToPixels(240), TwipsToPixels(360));
    Label1->adjustSize();

    Line1 = new LineControl(this, Qt::black);
    Line1->setEnds(TwipsToPixels(240), TwipsToPixels(840), TwipsToPixels(10320), TwipsToPixels(840));

    Frame1 = makeFrame(this);
    PlaceTwips(Frame1, 240, 5520, 11415, 2535);

    Frame2 = makeFrame(Frame1);
    Frame2->setFont(DesignFont(PGothic, 11.25));
    PlaceTwips(Frame2, 120, 240, 3855, 2175);

    for (int i = 0; i < 5; ++i) {
        auto* name = new QLabel(kDesignCaptions[static_cast<size_t>(i)], Frame2);
        name->setFont(DesignFont(Gothic, 11.25));
        name->setAutoFillBackground(true);
        SetBackColor(name, kRunnerColors[static_cast<size_t>(i)]);
        SetForeColor(name, 0x00000000);
        PlaceTwips(name, 120, 360 + 360 * i, 2175, 225);
        Label2[static_cast<size_t>(i)] = name;

        auto* bet = new QLabel(ZeroBet(), Frame2);
        bet->setFont(DesignFont(PGothic, 9.75));
        bet->setAlignment(Qt::AlignCenter);
        bet->setFrameShape(QFrame::Box);
        bet->setAutoFillBackground(true);
        SetBackColor(bet, kRunnerColors[static_cast<size_t>(i)]);
        SetForeColor(bet, SysWindowText);
        bet->setCursor(Qt::PointingHandCursor);
        PlaceTwips(bet, 2280, 360 + 360 * i, 1365, 232);
        bet->installEventFilter(this);
        Label3[static_cast<size_t>(i)] = bet;
    }

    Text1 = new QPlainTextEdit(QStringLiteral("Text1"), Frame1);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceTwips(Text1, 4080, 360, 5055, 2055);
    // The explanation is only read: it takes no typing, no caret and no focus;
    // its scroll bar still scrolls it.
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::NoTextInteraction);
    Text1->setFocusPolicy(Qt::NoFocus);

    Image2 = new QLabel(Frame1);
    Image2->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.bmp")));
    PlaceTwips(Image2, 9120, 600, 2100, 615);

    Command1 = new QPushButton(QStringLiteral("DropOut"), Frame1);
    Command1->setFont(DesignFont(PMincho, 14.25, true));
    Command1->setAutoDefault(false);
    PlaceTwips(Command1, 9240, 1560, 2055, 855);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

// ---- Loading and set-up -----------------------------------------------------------------------

void Form4::Form_Load() {
    RunHandler(QStringLiteral("Form4.Form_Load"), [this] {
        Randomize();
        // The background is the game's tile, the one the main window shows too.
        const QImage tile = QImage(QStringLiteral(":/pictures/tile.bmp")).convertToFormat(QImage::Format_RGB32);
        TileSurface(Background, tile, 8, 23);
        update();
        BGameCla();
        MoveTwips(CenterLeft(WidthTwips()), CenterTop(HeightTwips()));
    });
}

void Form4::BGameCla() {
    RunHandler(QStringLiteral("Form4.BGameCla"), [this] {
        // A new betting time: an answer still open from an earlier one is void.
        ++BettingTime;
        Picture3->cls();
        Picture1->cls();
        // No setting gives less than ten seconds; a betting time below one
        // second comes only from a damaged save and is refused like none at all.
        if (SaveData.BonusWait < 1)
            Raise(ErrDivisionByZero);
        // Each division in single precision.
        volatile float perSecond = static_cast<float>(Picture3->width()) / static_cast<float>(SaveData.BonusWait);
        BarStep = perSecond / 10.0f;
        TileX = static_cast<int16_t>(50 * RndInt(5));
        QImage& picture = Picture1->surface().image();
        const QImage& sheet = Picture2->surface().image();
        race::DrawGround(picture, sheet, TileX);
        for (int i = 0; i < 5; ++i) {
            Bets[static_cast<size_t>(i)] = 0;
            Label3[static_cast<size_t>(i)]->setText(ZeroBet());
            Draw(static_cast<uint8_t>(i), race::StandingFrame, race::StartX);
            Positions[static_cast<size_t>(i)] = race::StartX;
        }
        for (int i = 0; i < 5; ++i)
            Odds[static_cast<size_t>(i)] = race::OddsFrom(i, RndInt(race::OddsRanges[static_cast<size_t>(i)].n));
        for (int i = 0; i < 5; ++i)
            Label2[static_cast<size_t>(i)]->setText(race::RunnerPrefix(i) + race::OddsText(Odds[static_cast<size_t>(i)]));
        const auto weights = race::FavouriteWeights(Odds);
        Speeds.fill(5);
        Speeds[static_cast<size_t>(race::PickFavourite(weights, Rnd()))] = 8;
        race::DrawLine(picture, race::StartLineX);
        race::DrawLine(picture, race::FinishLineX);
        Racing = RaceState::Betting;
        Command1->setEnabled(true);
        Picture1->refresh();
        Tick = 0;
        Timer1->start();
        UpdateLabel();
    });
}

void Form4::Draw(uint8_t lane, uint8_t frame, int16_t x) {
    RunHandler(QStringLiteral("Form4.Draw"), [&] {
        if (lane > 4 || frame > 3)
            Raise(ErrInvalidCall);
        race::DrawRunner(Picture1->surface().image(), Picture2->surface().image(), lane, frame, x);
    });
}

void Form4::UpdateLabel() {
    RunHandler(QStringLiteral("Form4.UpdateLabel"), [this] {
        Text1->setPlainText(race::ExplanationText(PrizeMoney));
        Label1->setText(race::PoolCaption(PrizeMoney));
        Label1->adjustSize();
    });
}

// ---- The race -----------------------------------------------------------------------------------

void Form4::Timer1_Timer() {
    const bool ok = RunTimerHandler(*Timer1, QStringLiteral("Form4.Timer1_Timer"), [this] {
        Tick = Add32(Tick, 1);
        if (Racing == RaceState::Betting) {
            const int x = static_cast<int>(std::floor(static_cast<double>(Tick - 1) * static_cast<double>(BarStep)));
            const int w = static_cast<int>(std::floor(BarStep));
            Picture3->surface().fillBox(x, 0, x + w, kBarHeight, BgrColor(kBarColor));
            Picture3->refresh();
            if (Tick / 10 > SaveData.BonusWait) {
                Tick = 0;
                Racing = RaceState::Running;
                Command1->setEnabled(false);
                Sound(105);
            }
            return;
        }
        if (Racing != RaceState::Running)
            return;

        bool startLine = false;
        for (size_t i = 0; i < 5; ++i) {
            int16_t& x = Positions[i];
            startLine = startLine || race::TouchesStartLine(x);
            const int step = x > 200 ? RndInt(10) : RndInt(Speeds[i]);
            x = Checked<int16_t>(static_cast<long long>(x) - step);
            if (x <= race::FinishX) {
                // The race ends before the result box waits for the player.
                Timer1->stop();
                Haitou(static_cast<uint8_t>(i));
                Racing = RaceState::Betting;
                Tick = 0;
                BGameCla();
                Sound(0);
                return;
            }
        }
        // The run frames take turns, frame 1 first.
        race::DrawRaceFrame(Picture1->surface().image(), Picture1->surface().background(),
                            Picture2->surface().image(), TileX, startLine, Positions, Tick % 3);
        Picture1->refresh();
    });
    if (!ok && Racing == RaceState::Running)
        VoidRace();
}

void Form4::VoidRace() {
    // A race that an error has stopped cannot be finished: its stakes go back to
    // the pool and a new race is set up, so the player is never locked in.
    RunHandler(QStringLiteral("Form4.Timer1_Timer"), [this] {
        for (int i = 0; i < 5; ++i)
            ReturnBet(i);
        Sound(0);
        Racing = RaceState::Betting;
        Tick = 0;
        BGameCla();
    });
}

void Form4::Haitou(uint8_t winner) {
    RunHandler(QStringLiteral("Form4.Haitou"), [this, winner] {
        const int32_t bet = At(Bets, winner);
        const float odds = At(Odds, winner);
        const int32_t payout = bet == 0 ? 0 : race::Payout(odds, bet);
        // From here the stakes are spent and the payout is due until it is in the
        // pool, or found not to fit there.
        PayoutDue = payout;
        const auto settled = qScopeGuard([this] { PayoutDue.reset(); });
        if (bet == 0) {
            MsgBox(race::LossText(), vbOKOnly, QStringLiteral("ボーナス結果"));
            return;
        }
        MsgBox(race::WinText(winner, bet, odds, payout), vbOKOnly, QStringLiteral("おめでとう"));
        PrizeMoney = Add32(PrizeMoney, payout);
        UpdateLabel();
    });
}

lottery::RaceInFlight Form4::InFlight() const { return {PrizeMoney, Bets, PayoutDue}; }

// ---- Leaving ------------------------------------------------------------------------------------

void Form4::Command1_Click() {
    RunHandler(QStringLiteral("Form4.Command1_Click"), [this] { close(); });
}

void Form4::Form_Unload(bool& cancel) {
    cancel = false;
    bool endingDue = false;
    const bool ok = RunHandler(QStringLiteral("Form4.Form_Unload"), [&] {
        if (Racing == RaceState::Running) {
            MsgBox(QStringLiteral("レース中は終了できません"), vbExclamation, QStringLiteral("ボーナス"));
            cancel = true;
            return;
        }
        for (int32_t bet : Bets) {
            if (bet != 0) {
                MsgBox(QChar(u'\r') +
                           QStringLiteral("\u3000\u3000\u3000賭けっぱなしでボーナスは終われません\u3000\u3000\u3000") +
                           QChar(u'\r'),
                       vbInformation, QStringLiteral("もったいない"));
                cancel = true;
                return;
            }
        }
        // Nothing may move from here on: the betting time stands still behind the box.
        Timer1->stop();
        Sound(0);
        MsgBox(race::LeaveSummaryText(PrizeMoney), vbInformation, QStringLiteral("ボーナス"));
        endingDue = lottery::SettleRound(SaveData, DrawCount, PrizeMoney, EndingState::AfterRace);
    });
    if (cancel)
        return;
    Timer1->stop();
    // Whatever went wrong, the game goes on in the main window.
    emit Left(ok && endingDue);
}

void Form4::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    UnloadWindow(g_form4, this);
}

void Form4::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Background.image());
}

// ---- Window size and place ----------------------------------------------------------------------

int Form4::WidthTwips() const { return PixelsToTwips(width()); }
int Form4::HeightTwips() const { return PixelsToTwips(height()); }

void Form4::MoveTwips(int left, int top) {
    move(TwipsToPixelsFloor(left), TwipsToPixelsFloor(top));
}
