/*
 * Builds and runs the main lottery window: the logo, the money line, five cards of five number
 * boxes each, the buttons down the right side, the mascot corner and a hidden background tile. The
 * number panel and the draw panel's contents are built only on first use, so later code checks
 * their pointers before touching them. Form_Load locks and reads the save (or sets up a new game),
 * then Cla_Game resets the board and sizes and centres the window. Every later size change goes
 * through SetHeightTwips and KeepOwnShape, so a maximised or full-screen state never sticks. Each
 * event's work runs inside RunHandler under a name.
 */
#include "lottery/Form1.h"
#include "rules/SaveFile.h"

#include "platform/Events.h"
#include "platform/Look.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>

using namespace platform;

namespace {
// Set by the constructor; being a QPointer, it reads as null again once the window is destroyed,
// which is what Instance returns.
QPointer<Form1> g_form1;


// The design width, which KeepOwnShape restores; the idle height is what Cla_Game gives the window
// on each reset.
constexpr int kWidthTwips = 9780;
constexpr int kIdleHeightTwips = 5775;
constexpr int kCardTopIdle = 136;  // pixels

// A label that keeps its colour when its container is disabled, as the
// captions of the cards do during a draw.
void keepColoursWhenDisabled(QWidget* w) {
    // Copies each listed colour from the Active group into the Disabled group, so a disabled card
    // keeps its look. It copies the colours as they are now, so it must run again after any colour
    // change, as Cla_Game does after SetBackColor.
    QPalette pal = w->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Base, QPalette::Window})
        pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
    w->setPalette(pal);
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    // Without a background of its own the label shows whatever lies under it: the card's colour or
    // the tiled ground.
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// A label sized to its text at its design place.
void autoSizeAt(QLabel* label, int leftTwips, int topTwips) {
    label->move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
    // The size follows the text at the time of the call, so code that changes the text later calls
    // adjustSize again, as Update_Label6 and Cla_Game do.
    label->adjustSize();
}

QPushButton* makeButton(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    auto* b = new QPushButton(caption, parent);
    PlaceTwips(b, l, t, w, h);
    // Keeps a button from becoming the default just by taking the focus; the default is left to
    // DefaultButtonFollowsFocus.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

Form1* Form1::Instance() { return g_form1; }

Form1::Form1(QWidget* parent) : QWidget(parent) {
    // Set before anything is built, so Instance already returns this window while the design is
    // being made.
    g_form1 = this;
    EnsureGameResources();
    setWindowTitle(QStringLiteral("Fenyra ～ぽるみ～"));
    setWindowIcon(GameIcon());
    // Resizable border with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // PaintBackground fills every pixel it is asked for, white and then tiles, so Qt need not
    // clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The design place; the board reset sizes and centres the window before it shows.
    setGeometry(TwipsToPixels(1005), TwipsToPixels(1605), TwipsToPixels(kWidthTwips), TwipsToPixels(4995));
    BuildDesign();
    WireEvents();
    // 抽選 is the default button while no other button holds the focus.
    DefaultButtonFollowsFocus(this, Command6);
}

Form1::~Form1() = default;

void Form1::BuildDesign() {
    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap::fromImage(LoadPicture(QStringLiteral(":/pictures/logo.bmp"))));
    PlaceTwips(Image1, 120, 0, 2100, 615);

    Line1 = new LineControl(this, Qt::black);
    Line1->setEnds(TwipsToPixels(240), TwipsToPixels(720), TwipsToPixels(7920), TwipsToPixels(720));

    Label6 = makeLabel(this, QString(), DesignFont(PMincho, 15.75, true));
    SetForeColor(Label6, 0x000000FF);
    autoSizeAt(Label6, 2760, 240);

    Command5 = makeButton(this, QStringLiteral("購入"), 8040, 240, 1455, 615);
    Command5->setFont(DesignFont(PMincho, 14.25));
    // Starts disabled, and Cla_Game disables it again on every reset.
    Command5->setEnabled(false);
    Command6 = makeButton(this, QStringLiteral("抽選"), 8040, 960, 1455, 615);
    Command6->setFont(DesignFont(PMincho, 14.25));
    Command6->setDefault(true);
    Command7 = makeButton(this, QStringLiteral("設定"), 8040, 1680, 1455, 615);
    Command7->setFont(DesignFont(PMincho, 14.25));
    Command8 = makeButton(this, QStringLiteral("履歴"), 8040, 2400, 1455, 615);
    Command8->setFont(DesignFont(PMincho, 14.25));
    Command9 = makeButton(this, QStringLiteral("ヘルプ"), 8040, 3120, 1455, 615);
    Command9->setFont(DesignFont(PGothic, 12));

    for (int i = 0; i < 5; ++i) {
        auto* card = new PictureBox(this);
        // Cards step 1560 twips: each is 1455 wide with a 105 gap, so card 4 starts at 6480 and
        // ends at 7935.
        PlaceTwips(card, 240 + 1560 * i, 2040, 1455, 2535);
        card->setBackColor(0x00C0C000);
        card->setFocusPolicy(Qt::ClickFocus);
        Picture2[i] = card;

        auto* caption = makeLabel(card, QStringLiteral("未購入"), DesignFont(PMincho, 14.25));
        autoSizeAt(caption, 120, 120);
        // Kept as a dynamic property rather than in the palette; Cla_Game writes the same value
        // again on reset.
        caption->setProperty("BackColor", QVariant::fromValue<uint>(0x00C0C0C0u));
        keepColoursWhenDisabled(caption);
        Label4[i] = caption;

        for (int j = 0; j < 5; ++j) {
            auto* box = new QLineEdit(QStringLiteral("？"), card);
            // Rows step 360 twips from 600: row 4 starts at 2040 and ends at 2310, inside the
            // card's 2535.
            PlaceTwips(box, 240, 600 + 360 * j, 855, 270);
            box->setFrame(false);
            box->setAlignment(Qt::AlignCenter);
            box->setContextMenuPolicy(Qt::NoContextMenu);
            // The boxes only show the card: nothing is typed or selected in them
            // and Tab passes them by. A click still gives a box the focus, so the
            // card's keys reach the key handler from it.
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::ClickFocus);
            // A drag or double-click can still select text in a read-only box; clearing it keeps
            // nothing highlighted. The check stops the deselect, which emits selectionChanged
            // itself, from going round again.
            QObject::connect(box, &QLineEdit::selectionChanged, box, [box] {
                if (box->hasSelectedText())
                    box->deselect();
            });
            SetBackColor(box, 0x00FFFFFF);
            keepColoursWhenDisabled(box);
            // Card i, row j is box 5 * i + j: card 2, row 3 is box 13. Cla_Game indexes Cards the
            // other way, as Cards[j][i].
            Text1[5 * i + j] = box;
        }
    }

    Label12 = makeLabel(this, QString(), DesignFont(PGothic, 11.25));
    autoSizeAt(Label12, 240, 4800);

    Picture6 = new PictureBox(this);
    Picture6->setBackColor(0x00FFFFFF);
    const QImage tile = LoadPicture(QStringLiteral(":/pictures/tile.bmp"));
    // Placed at 10320 twips, past the window's 9780-twip width, and hidden as well; it only holds
    // the tile that PaintBackground reads from its surface.
    Picture6->setGeometry(TwipsToPixels(10320), TwipsToPixels(5400), tile.width(), tile.height());
    // The surface takes the tile's size first, so the whole tile fits in the copy.
    Picture6->surface().resize(tile.width(), tile.height());
    BitBlt(Picture6->surface().image(), 0, 0, tile.width(), tile.height(), tile, 0, 0, Rop::SrcCopy);
    Picture6->hide();

    BuildDrawPanel();
    BuildMascot();
}

// The number panel stays hidden until 購入 or F7, so it is built then: the
// window comes up without it. It lies above the board's controls it covers.
void Form1::NumberPanel() {
    // Only the first call builds the panel; every later call does nothing.
    if (!Picture1)
        BuildNumberPanel();
}

// False before the panel is built, since Picture1 is still null then.
bool Form1::NumberPanelOpen() const { return Picture1 && !Picture1->isHidden(); }

void Form1::BuildNumberPanel() {
    Picture1 = new PictureBox(this);
    PlaceTwips(Picture1, 120, 240, 8775, 2175);
    Picture1->setBackColor(0x00C0FFFF);
    Picture1->hide();

    // Its rectangle sits 120 twips inside the panel on every side: 120 + 8295 + 120 fills the
    // panel's 8775.
    Shape1 = new RoundRectShape(Picture1, BgrColor(0x00C0C0C0), 2);
    PlaceTwips(Shape1, 120, 120, 8295, 1935);

    Label1 = new QLabel(QStringLiteral("5つ数字を選んでください"), Picture1);
    Label1->setFont(DesignFont(Gothic, 11.25, true));
    Label1->setAlignment(Qt::AlignCenter);
    SetBackColor(Label1, 0x00C0FFFF);
    SetForeColor(Label1, 0x00808080);
    autoSizeAt(Label1, 600, 0);

    Label2 = new QLabel(QStringLiteral("1枚200円"), Picture1);
    Label2->setFont(DesignFont(PMincho, 20.25, true));
    SetBackColor(Label2, 0x00C0FFFF);
    SetForeColor(Label2, 0x00808080);
    autoSizeAt(Label2, 1200, 1440);

    static const int columnLeft[4] = {720, 1800, 2880, 4080};
    static const int rowTop[4] = {360, 720, 1080, 1440};
    for (int i = 0; i < 16; ++i) {
        auto* box = new QCheckBox(QStringLiteral("Ｎｏ　%1").arg(i + 1), Picture1);
        // Box i goes to column i / 4 and row i % 4: box 13 is column 3 (left 4080), row 1 (top
        // 720). The last column, boxes 12 to 15, is narrower at 1215 twips.
        PlaceTwips(box, columnLeft[i / 4], rowTop[i % 4], i >= 12 ? 1215 : 1455, 375);
        box->setFont(DesignFont(PMincho, 12));
        SetBackColor(box, 0x00C0FFFF);
        Check1[i] = box;
    }
    // The price label lies under the fourth row of boxes, which hide it. Its
    // glyphs reach a little lower than the boxes in our fonts: what lies below
    // them is cut away, so that nothing of the label shows.
    const int rowBottom = Check1[3]->geometry().bottom() + 1;
    // The mask is in the label's own coordinates, hence the subtraction of its top from the row's
    // bottom.
    Label2->setMask(QRegion(0, 0, Label2->width(), rowBottom - Label2->y()));
    Command3 = makeButton(Picture1, QStringLiteral("コンピュータに決めてもらう"), 5760, 240, 2295, 375);
    Command4 = makeButton(Picture1, QStringLiteral("すべての選択を解除"), 5760, 720, 2295, 375);
    Command2 = makeButton(Picture1, QStringLiteral("キャンセル"), 5760, 1200, 2295, 375);
    Command1 = makeButton(Picture1, QStringLiteral("購入"), 5760, 1680, 2295, 375);
    // Starts disabled like the board's 購入.
    Command1->setEnabled(false);
    // Built after the cards and buttons, it has to be raised to cover them when shown.
    Picture1->raise();
    // Focus order: the panel's buttons and boxes, then the cards.
    QWidget* previous = Command1;
    const auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    chain(Command2);
    for (auto* box : Check1)
        chain(box);
    chain(Command3);
    chain(Command4);
    for (auto* box : Text1)
        chain(box);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    for (int i = 0; i < 16; ++i) {
        // Every change of a tick, by the player or by the program, runs the tick handling.
        connect(Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
    }
}

void Form1::BuildDrawPanel() {
    Picture3 = new PictureBox(this);
    // A strip 9 pixels high; Cla_Game shrinks it back to this height on every reset.
    Picture3->setGeometry(TwipsToPixels(120), TwipsToPixels(960), TwipsToPixels(7815), 9);
    Picture3->setBackColor(0x00E0E0E0);
    Picture3->setFocusPolicy(Qt::ClickFocus);

    Timer1 = new QTimer(this);
    // The 100 ms timer of the draw; Cla_Game stops it on reset.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // Raised so that it lies above the cards and buttons when it grows.
    Picture3->raise();
}

void Form1::DrawPanelContents() {
    // Label5 is made first, so its pointer marks whether the contents exist.
    if (!Label5)
        BuildDrawPanelContents();
}

void Form1::BuildDrawPanelContents() {
    Label5 = makeLabel(Picture3, QStringLiteral("第○回抽選会"), DesignFont(PGothic, 15.75));
    autoSizeAt(Label5, 480, 240);

    static const char* const captions[5] = {"１つ目の数字は・・・", "2つ目の数字は・・・", "3つ目の数字は・・・",
                                            "4つ目の数字は・・・", "5つ目の数字は・・・"};
    static const int captionLeft[5] = {960, 975, 975, 975, 1065};
    static const uint32_t numberColors[5] = {0x000000FF, 0x00FF00FF, 0x00FF0000, 0x000080FF, 0x00000000};
    for (int i = 0; i < 5; ++i) {
        auto* bar = new PictureBox(Picture3);
        // Bars step 600 twips from 720: bar 4 starts at 3120 and ends at 3615. Each number box
        // stands beside its bar at the same height.
        PlaceTwips(bar, 840, 720 + 600 * i, 4200, 495);
        bar->setBackColor(SysWindowBackground);
        Picture5[i] = bar;

        auto* caption = makeLabel(bar, QString::fromUtf8(captions[i]), DesignFont(PGothic, 12));
        caption->setAlignment(Qt::AlignCenter);
        SetForeColor(caption, 0x00FFFFFF);
        autoSizeAt(caption, captionLeft[i], 120);
        BarCaptions[i] = caption;

        auto* numberBox = new PictureBox(Picture3);
        PlaceTwips(numberBox, 5160, 720 + 600 * i, 1815, 495);
        numberBox->setBackColor(0x00C0FFC0);
        Picture4[i] = numberBox;

        auto* number = makeLabel(numberBox, QString(), DesignFont(PGothic, 18));
        number->setAlignment(Qt::AlignCenter);
        SetForeColor(number, numberColors[i]);
        autoSizeAt(number, 720, 45);
        Label3[i] = number;
    }
    // Made after the panel shows, they show only when told to.
    Label5->show();
    for (int i = 0; i < 5; ++i) {
        Picture5[i]->show();
        Picture4[i]->show();
    }
}

void Form1::BuildMascot() {
    Shape2 = new RoundRectShape(this, BgrColor(SysWindowText), 1, true, Qt::white);
    PlaceTwips(Shape2, 8520, 3960, 1215, 615);

    Feny = new QLabel(this);
    PlaceTwips(Feny, 8640, 4080, 1095, 495);
    Feny->setWordWrap(true);
    Feny->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Feny->setAttribute(Qt::WA_TranslucentBackground);

    Image2 = new QLabel(this);
    Image2->setPixmap(QPixmap::fromImage(LoadPicture(QStringLiteral(":/pictures/mascot.png"))));
    PlaceTwips(Image2, 8040, 4440, 480, 480);

    Timer2 = new QTimer(this);
    // A 9-second timer, started by Form_Load.
    Timer2->setInterval(9000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
}

void Form1::WireEvents() {
    for (int i = 0; i < 5; ++i) {
        // Each lambda captures its card's index, so one handler serves all five cards.
        OnMouseDown(Picture2[i], [this, i](int b, int s, int x, int y) { Picture2_MouseDown(i, b, s, x, y); });
        OnKeyDown(Picture2[i], [this, i](int k, int s) { Picture2_KeyDown(i, k, s); });
        OnMouseDown(Label4[i], [this, i](int b, int s, int x, int y) { Label4_MouseDown(i, b, s, x, y); });
    }
    for (int k = 0; k < 25; ++k) {
        OnMouseDown(Text1[k], [this, k](int b, int s, int x, int y) { Text1_MouseDown(k, b, s, x, y); });
        OnKeyDown(Text1[k], [this, k](int key, int s) { Text1_KeyDown(k, key, s); });
    }
    // The window's own key handler; the ones below are for the buttons and the draw strip.
    OnKeyDown(this, [this](int k, int s) { Form_KeyDown(k, s); });
    OnKeyDown(Command5, [this](int k, int s) { Command5_KeyDown(k, s); });
    OnKeyDown(Command6, [this](int k, int s) { Command6_KeyDown(k, s); });
    OnKeyDown(Command7, [this](int k, int s) { Command7_KeyDown(k, s); });
    OnKeyDown(Command8, [this](int k, int s) { Command8_KeyDown(k, s); });
    OnKeyDown(Picture3, [this](int k, int s) { Picture3_KeyDown(k, s); });

    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
}

// ---- Start-up -----------------------------------------------------------------------------

void Form1::Form_Load() {
    // Started before the load work, so it runs whether or not that work succeeds.
    Timer2->start();
    const bool ok = RunHandler(QStringLiteral("Form1_Load"), [this] {
        // When the save cannot be locked, the load stops here, before Randomize.
        if (!LockTheSave())
            return;
        Randomize();
        // Anything at the save's place is read: what is not a plain file is reported.
        if (savefile::Present(Session.Place)) {
            ReadSaveFile();
            // When the money check fails, the board is neither drawn nor reset.
            if (!CheckMoneyAtStartup())
                return;
        } else {
            SetNewGameValues();
        }
        TileBackground();
        update();
        Label12->setText(QStringLiteral("F7キーを押すと、コンピュータがすべてのカードを購入してくれます"));
        Label12->adjustSize();
        FillChatLines();
        // Comes last: it resets the board, sets the idle height and centres the window at that
        // height.
        Cla_Game();
    });
    // When the load work fails, the program ends; Session.Open is set only when the program is
    // still running after all this.
    if (!ok)
        EndProgram();
    if (!ProgramEnded())
        Session.Open = true;
}

void Form1::Form_Activate() {
    // Each time the window becomes active, the money line is written again.
    RunHandler(QStringLiteral("Form1_Activate"), [this] { Update_Label6(); });
}

void Form1::TileBackground() {
    // The flag is what PaintBackground reads; until it is set, the ground is plain white.
    BackgroundTiled = true;
    update();
}

void Form1::Update_Label6() {
    RunHandler(QStringLiteral("Form1.Update_Label6"), [this] {
        // The label sizes itself to its text, so it is resized after every change of the money.
        Label6->setText(QStringLiteral("現在の所持金は") + FormatYen(SaveData.Money) + QStringLiteral("円です"));
        Label6->adjustSize();
    });
}

void Form1::Cla_Game() {
    RunHandler(QStringLiteral("Form1.Cla_Game"), [this] {
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                Cards[j][i] = 0;
                Text1[5 * i + j]->setText(QStringLiteral("？"));
                SetBackColor(Text1[5 * i + j], 0x00FFFFFF);
                keepColoursWhenDisabled(Text1[5 * i + j]);
            }
            Picture2[i]->setBorderStyle(0);
            Picture2[i]->setBackColor(0x00C0C000);
            Label4[i]->setProperty("BackColor", QVariant::fromValue<uint>(0x00C0C0C0u));
            Label4[i]->setText(QStringLiteral("未購入"));
            Label4[i]->adjustSize();
            Picture2[i]->setEnabled(true);
            // Each card goes back to the idle top of 136 pixels and keeps its left.
            Picture2[i]->move(Picture2[i]->x(), kCardTopIdle);
        }
        SelectedCard = NoCardSelected;
        PrizeDue = false;
        Command5->setEnabled(false);
        // The number panel may not have been built yet.
        if (Picture1)
            Picture1->move(8, 16);
        Timer1->stop();
        SetHeightTwips(kIdleHeightTwips);
        Picture3->resize(Picture3->width(), 9);
        Command6->setEnabled(true);
        Command7->setEnabled(true);
        Command8->setEnabled(true);
        Update_Label6();
        // The draw panel's contents are built all at once, so either all five bars exist or none;
        // the first null ends the loop.
        for (int j = 0; j < 5; ++j) {
            if (!Picture5[j])
                break;
            Picture5[j]->cls();
            Label3[j]->setText(QString());
        }
        Tick = 0;
        DrawState = DrawPhase::None;
        DrawIndex = 0;
        BarColors = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FF00FF, 0x00000000};
        // Read after SetHeightTwips, so the window is centred at its new idle height.
        const int left = CenterLeft(WidthTwips());
        const int top = CenterTop(HeightTwips());
        MoveTwips(left, top);
    });
}

// ---- Window size and place ----------------------------------------------------------------

int Form1::WidthTwips() const { return PixelsToTwips(width()); }
int Form1::HeightTwips() const { return PixelsToTwips(height()); }

void Form1::SetHeightTwips(int twips) {
    // Remembered so that KeepOwnShape can bring back this height.
    OwnHeightTwips = twips;
    // A maximised window would keep the screen's width: the game's own sizes
    // start from the window's own shape.
    KeepOwnShape();
    // Only the height changes; the width stays as it is.
    resize(width(), TwipsToPixels(twips));
}

void Form1::KeepOwnShape() {
    const Qt::WindowStates stretched = Qt::WindowMaximized | Qt::WindowFullScreen;
    // When the window is neither maximised nor full screen, nothing is done.
    if (!(windowState() & stretched))
        return;
    // Undoes the stretched state and restores the design width and the last height set. The state
    // change this causes comes back through changeEvent, where this check ends it.
    setWindowState(windowState() & ~stretched);
    resize(TwipsToPixels(kWidthTwips), TwipsToPixels(OwnHeightTwips));
}

void Form1::MoveTwips(int left, int top) {
    // Positions round down, while sizes use TwipsToPixels.
    move(TwipsToPixelsFloor(left), TwipsToPixelsFloor(top));
}

// ---- Qt events ------------------------------------------------------------------------------

void Form1::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Only the area that needs painting is filled.
    PaintBackground(p, event->rect());
}

void Form1::PaintBackground(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, Qt::white);
    if (BackgroundTiled)
        PaintTiles(painter, area, Picture6->surface().image(), 7, 24);
}

// Draws the same ground as the window, white with any tiles, into an image the size of the window.
QImage Form1::BackgroundImage() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    PaintBackground(p, image.rect());
    return image;
}

void Form1::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    // Form_Unload may set cancel; an ignored event keeps the window open.
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void Form1::changeEvent(QEvent* event) {
    // Activation changes both when the window gains and when it loses activation; only gaining it
    // runs Form_Activate.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    if (event->type() == QEvent::WindowStateChange)
        KeepOwnShape();
    // Passed on to the base class after the game's own handling.
    QWidget::changeEvent(event);
}
