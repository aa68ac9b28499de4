// The whole game as a player plays it, in a real X server: a fresh start, a
// card bought by hand and the rest with F7, a draw driven by Enter, a bonus race
// won with the whole pool, the settings and the history, the ending at a million
// yen, and the close of the main window. Then the real program starts on the
// same folder and must show the same game. Only the random source is scripted;
// message boxes and the bet menu are the real ones, answered from the event loop.
//
// Run under xvfb-run with QT_QPA_PLATFORM=xcb (see tests/CMakeLists.txt). The
// screenshots go to FENYRA_SHOTS_DIR, or to "screenshots" beside the test.

#include "common/CommonModule.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "ending/Form5.h"
#include "lottery/Form1.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "race/Form4.h"
#include "support/Doubles.h"
#include "support/Program.h"
#include "support/XWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <QWindow>
#include <QtTest>


#include <memory>
#include <optional>

using namespace testing_support;

namespace {

constexpr int kWait = 15000;  // ms: the longest any step may take to show

QRgb Bgr(uint32_t bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QString Hex(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

// What the X server shows at the place of a rectangle given in screen pixels.
QImage GrabScreen(const QRect& r) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// One message box, input box or menu as it came up.
struct Seen {
    QString title;
    QString text;
};

// The game window a box stands over: the window of its transient parent.
QWidget* WindowUnder(QWidget* box) {
    const QWindow* under = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (under && w->windowHandle() == under)
            return w;
    return nullptr;
}

// Answers the real modal boxes and the bet menu from the event loop, the way a
// player clicks them, and keeps a record of what they said.
class Player : public QObject {
public:
    Player() {
        timer_.setInterval(40);
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }

    QList<Seen> boxes;
    // The button to press in the next boxes, by title; the default button otherwise.
    QHash<QString, QString> buttons;
    // The item to choose when the bet menu opens.
    QString menuChoice;
    QStringList menuItems;  // the items the menu offered when it last opened
    // Holds the boxes open while false (to look at the screen under them).
    bool answering = true;

    int count(const QString& title) const {
        int n = 0;
        for (const Seen& s : boxes)
            n += s.title == title ? 1 : 0;
        return n;
    }
    std::optional<Seen> last(const QString& title) const {
        for (auto it = boxes.crbegin(); it != boxes.crend(); ++it)
            if (it->title == title)
                return *it;
        return std::nullopt;
    }

private:
    void look() {
        // With no window manager on the server, the focus does not go back by
        // itself to the window under a box that closed: give it back as one would.
        if (returnTo_ && !QApplication::activeModalWidget() && !QApplication::activeWindow() && returnTo_->isVisible()) {
            returnTo_->activateWindow();
            returnTo_ = nullptr;
        }
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (!menu->isVisible() || menuChoice.isEmpty())
                return;
            menuItems.clear();
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (!a->isSeparator())
                    menuItems << a->text();
                if (a->text() == menuChoice)
                    chosen = a;
            }
            if (!chosen) {
                menu->close();
                return;
            }
            menuChoice.clear();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            return;
        }
        if (!answering)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!box->isVisible())
                return;
            boxes.append({box->windowTitle(), box->text()});
            qInfo().noquote() << "box:" << box->windowTitle() << "|" << box->text().replace(QLatin1Char('\n'), QLatin1Char('/'));
            QAbstractButton* press = box->defaultButton();
            const QString wanted = buttons.value(box->windowTitle());
            for (QAbstractButton* b : box->buttons())
                if (!wanted.isEmpty() && b->text() == wanted)
                    press = b;
            if (!press && !box->buttons().isEmpty())
                press = box->buttons().first();
            returnTo_ = WindowUnder(box);
            press->click();
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            boxes.append({input->windowTitle(), input->labelText()});
            input->reject();
        }
    }

    QTimer timer_;
    QPointer<QWidget> returnTo_;
};

// ---- The X server, for the real program ------------------------------------------------------

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

QByteArray Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr), &free);
    if (!reply)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

struct XWindow {
    xcb_window_t id = 0;
    QString title;
    QRect geometry;
};

// The viewable top-level windows of a process.
QList<XWindow> WindowsOf(qint64 pid) {
    QList<XWindow> found;
    xcb_connection_t* c = Connection();
    if (!c)
        return found;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    const xcb_atom_t nameAtom = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &free);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t w = children[i];
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QByteArray pidValue = Property(c, w, pidAtom, XCB_ATOM_CARDINAL);
        if (pidValue.size() != 4 || *reinterpret_cast<const uint32_t*>(pidValue.constData()) != pid)
            continue;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &free);
        XWindow window;
        window.id = w;
        window.title = QString::fromUtf8(Property(c, w, nameAtom, utf8));
        if (g)
            window.geometry = QRect(g->x, g->y, g->width, g->height);
        found.append(window);
    }
    return found;
}

}  // namespace

class WalkThrough : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playTheWholeGame();
    void cleanupTestCase();

private:
    // Shows what the player sees of a window, saves it as name.png and returns it.
    QImage shot(QWidget* window, const QString& name);
    // Presses a key where the keyboard is: the main window's focus.
    void press(Qt::Key key);
    QWidget* keyboardTarget() const;

    void startTheGame();
    void openTheSettings();
    void buyTheCards();
    void drawTheRound();
    void raceForThePool();
    void watchTheEnding();
    void readTheHistory();
    void closeTheGame();
    void startTheRealProgram();

    ScriptedRandom random_;
    std::unique_ptr<Player> player_;
    Form1* form1_ = nullptr;
    QString shots_;
    QImage lastMainWindow_;   // the main window as it was last seen before closing
    QSize mainSize_;          // ... its size, its money label and its cards
    QRect moneyLabel_;
    QList<QRect> cards_;
    QByteArray savedFile_;
};

QImage WalkThrough::shot(QWidget* window, const QString& name) {
    QTest::qWait(150);  // let the last paint reach the server
    const QImage image = GrabScreen(window->geometry());
    image.save(shots_ + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

QWidget* WalkThrough::keyboardTarget() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == form1_)
        return focus;
    return form1_;
}

void WalkThrough::press(Qt::Key key) {
    // A key reaches the game only while its window has the keyboard.
    QTRY_VERIFY_WITH_TIMEOUT(form1_->isActiveWindow(), kWait);
    QTest::keyClick(keyboardTarget(), key);
}

void WalkThrough::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
             "the walkthrough runs in a real X server (QT_QPA_PLATFORM=xcb)");
    platform::PrepareApplication(*qApp);
    shots_ = qEnvironmentVariable("FENYRA_SHOTS_DIR");
    if (shots_.isEmpty())
        shots_ = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(shots_);
    // A fresh game every run: the program folder holds no save.
    QFile::remove(SaveFilePath());
    QVERIFY(!QFile::exists(SaveFilePath()));
    platform::SetRandomSource(&random_);
    player_ = std::make_unique<Player>();
}

void WalkThrough::cleanupTestCase() {
    player_.reset();
    platform::SetRandomSource(nullptr);
}

void WalkThrough::playTheWholeGame() {
    startTheGame();
    if (QTest::currentTestFailed()) return;
    openTheSettings();
    if (QTest::currentTestFailed()) return;
    buyTheCards();
    if (QTest::currentTestFailed()) return;
    drawTheRound();
    if (QTest::currentTestFailed()) return;
    raceForThePool();
    if (QTest::currentTestFailed()) return;
    watchTheEnding();
    if (QTest::currentTestFailed()) return;
    readTheHistory();
    if (QTest::currentTestFailed()) return;
    closeTheGame();
    if (QTest::currentTestFailed()) return;
    startTheRealProgram();
}

void WalkThrough::startTheGame() {
    // As main() does.
    form1_ = new Form1;
    form1_->Form_Load();
    QVERIFY(!platform::ProgramEnded());
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_));
    // The X server runs no window manager, which would give a newly opened
    // window the focus.
    form1_->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(form1_->isActiveWindow(), kWait);

    QCOMPARE(form1_->windowTitle(), QStringLiteral("Fenyra ～ぽるみ～"));
    QCOMPARE(form1_->Label6->text(), QStringLiteral("現在の所持金は1万0000円です"));
    QCOMPARE(form1_->Label12->text(), QStringLiteral("F7キーを押すと、コンピュータがすべてのカードを購入してくれます"));
    const QImage image = shot(form1_, QStringLiteral("main-window"));
    for (int i = 0; i < 5; ++i) {
        const QPoint inside = form1_->Picture2[i]->geometry().bottomLeft() + QPoint(4, -4);
        QCOMPARE(Hex(image.pixel(inside)), Hex(Bgr(0x00C0C000)));
        QCOMPARE(Hex(image.pixel(form1_->Text1[5 * i]->mapTo(form1_, QPoint(3, 3)))), Hex(qRgb(255, 255, 255)));
    }
    // The money is written in red.
    bool red = false;
    const QRect label = form1_->Label6->geometry();
    for (int y = label.top(); y <= label.bottom() && !red; ++y)
        for (int x = label.left(); x <= label.right() && !red; ++x)
            red = image.pixel(x, y) == qRgb(255, 0, 0);
    QVERIFY2(red, "the money label shows red text");
}

void WalkThrough::openTheSettings() {
    // A short betting time, so the race comes quickly.
    QTest::mouseClick(form1_->Command7, Qt::LeftButton);
    Form2* settings = Form2::Instance();
    QVERIFY(settings);
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    QCOMPARE(settings->windowTitle(), QStringLiteral("Fenyra　～ぽるみ～　設定"));
    QVERIFY(settings->Option1[1]->isChecked());   // bars at 12
    QVERIFY(settings->Option2[1]->isChecked());   // 20 seconds
    QVERIFY(settings->Check1->isChecked());
    shot(settings, QStringLiteral("settings"));
    QTest::mouseClick(settings->Option2[0], Qt::LeftButton);
    QVERIFY(settings->Option2[0]->isChecked());
    QTest::mouseClick(settings->Command1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Form2::Instance() || !Form2::Instance()->isVisible(), kWait);
    QCOMPARE(SaveData.BonusWait, int16_t(10));
    QCOMPARE(SaveData.BarSpeed, int16_t(12));
}

void WalkThrough::buyTheCards() {
    // Card 0 by hand: 1 2 3 4 5.
    QTest::mouseClick(form1_->Picture2[0], Qt::LeftButton, {}, QPoint(10, 100));
    QCOMPARE(SelectedCard, uint8_t(0));
    QVERIFY(form1_->Command5->isEnabled());
    QTest::mouseClick(form1_->Command5, Qt::LeftButton);
    QVERIFY(form1_->Picture1->isVisible());
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(form1_->Check1[i], Qt::LeftButton, {}, QPoint(6, form1_->Check1[i]->height() / 2));
    QVERIFY(form1_->Command1->isEnabled());
    const QImage panel = shot(form1_, QStringLiteral("number-panel"));
    const QPoint panelCorner = form1_->Picture1->geometry().topLeft() + QPoint(3, 3);
    QCOMPARE(Hex(panel.pixel(panelCorner)), Hex(Bgr(0x00C0FFFF)));
    const QPoint ticked = form1_->Check1[0]->mapTo(form1_, QPoint(form1_->Check1[0]->width() - 3, 2));
    QCOMPARE(Hex(panel.pixel(ticked)), Hex(Bgr(0x0080C0FF)));
    QTest::mouseClick(form1_->Command1, Qt::LeftButton);
    QVERIFY(form1_->Picture1->isHidden());
    QCOMPARE(form1_->Label4[0]->text(), QStringLiteral("売約"));
    QCOMPARE(form1_->Text1[0]->text(), QStringLiteral("No1"));
    QCOMPARE(form1_->Label6->text(), QStringLiteral("現在の所持金は9800円です"));

    // F7 for the rest: card 1 also gets 1 .. 5, the others 12 .. 16.
    for (int k = 0; k < 5; ++k)
        random_.pushIndex(k, 16);
    for (int card = 2; card < 5; ++card)
        for (int k = 11; k < 16; ++k)
            random_.pushIndex(k, 16);
    press(Qt::Key_F7);
    for (int card = 0; card < 5; ++card)
        QVERIFY2(Cards[0][card] != 0, qPrintable(QStringLiteral("card %1 bought").arg(card)));
    QCOMPARE(form1_->Text1[5]->text(), QStringLiteral("No1"));
    QCOMPARE(form1_->Text1[10]->text(), QStringLiteral("No12"));
    QCOMPARE(form1_->Label6->text(), QStringLiteral("現在の所持金は9000円です"));
    const QImage bought = shot(form1_, QStringLiteral("cards-bought"));
    for (auto* card : form1_->Picture2)
        QCOMPARE(Hex(bought.pixel(card->geometry().bottomLeft() + QPoint(4, -4))), Hex(Bgr(0x00C0FFC0)));
}

void WalkThrough::drawTheRound() {
    // The numbers come out 3 1 5 2 4.
    for (int k : {2, 0, 4, 1, 3})
        random_.pushIndex(k, 16);
    // The race window that the two five-hit cards open: its ground tile, the
    // odds 1.5, 3, 4.5, 7 and 25.9, and 黄太郎 as the favourite.
    random_.pushIndex(2, 5);
    for (auto [k, n] : {std::pair{5, 10}, {10, 20}, {15, 30}, {20, 40}, {99, 100}})
        random_.pushIndex(k, n);
    random_.script.push_back(0.999f);
    QVERIFY(form1_->Command6->isEnabled());
    press(Qt::Key_Return);
    QCOMPARE(DrawCount, int16_t(1));
    QCOMPARE(form1_->DrawState, Form1::DrawPhase::Opening);
    QTRY_COMPARE_WITH_TIMEOUT(player_->count(QStringLiteral("抽選開始!")), 1, kWait);
    QCOMPARE(player_->last(QStringLiteral("抽選開始!"))->text,
             QStringLiteral("\n　　　第1回　Loto抽選を開始いたします　　　\n"));
    QCOMPARE(form1_->Label5->text(), QStringLiteral("第1回抽選会"));

    // The first bar grows by itself; Enter completes the second.
    QTRY_COMPARE_WITH_TIMEOUT(form1_->DrawIndex, uint8_t(1), kWait);
    QCOMPARE(form1_->Label3[0]->text(), QStringLiteral("No3"));
    press(Qt::Key_Return);
    QCOMPARE(form1_->DrawIndex, uint8_t(2));
    QCOMPARE(form1_->Label3[1]->text(), QStringLiteral("No1"));
    // A moment into the third bar.
    QTRY_VERIFY_WITH_TIMEOUT(form1_->Tick >= 12, kWait);
    const QImage drawing = shot(form1_, QStringLiteral("draw"));
    auto barPixel = [&](int bar, int x) {
        return Hex(drawing.pixel(form1_->Picture5[bar]->mapTo(form1_, QPoint(x, 15))));
    };
    QCOMPARE(barPixel(0, 270), Hex(Bgr(0x00FF0000)));  // blue, complete
    QCOMPARE(barPixel(1, 270), Hex(Bgr(0x0000FF00)));  // green, completed by Enter
    QCOMPARE(barPixel(2, 3), Hex(Bgr(0x000000FF)));    // red, growing
    // The hits so far are red on the cards.
    QCOMPARE(Hex(drawing.pixel(form1_->Text1[2]->mapTo(form1_, QPoint(3, 3)))), Hex(Bgr(0x000000FF)));
    QCOMPARE(Hex(drawing.pixel(form1_->Text1[1]->mapTo(form1_, QPoint(3, 3)))), Hex(qRgb(255, 255, 255)));

    for (int next = 3; next <= 4; ++next) {
        press(Qt::Key_Return);
        QCOMPARE(form1_->DrawIndex, uint8_t(next));
    }
    // The last Enter reveals the fifth number; the result box follows and the
    // race window takes over.
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(player_->count(QStringLiteral("当選おめでとう")), 1, kWait);
    const QString result = player_->last(QStringLiteral("当選おめでとう"))->text;
    QVERIFY2(result.contains(QStringLiteral("１位　3万0000円×2口")), qPrintable(result));
    QVERIFY2(result.contains(QStringLiteral("当選額：6万0000円")), qPrintable(result));
    QCOMPARE(PrizeMoney, 60000);
}

void WalkThrough::raceForThePool() {
    // Race set-up: ground tile, odds (黄太郎 at 25.9) and the favourite 黄太郎.
    // The scripted values go in before the window loads.
    QTRY_VERIFY_WITH_TIMEOUT(Form4::Instance() && Form4::Instance()->isVisible(), kWait);
    Form4* race = Form4::Instance();
    QVERIFY(form1_->isHidden());
    QVERIFY(QTest::qWaitForWindowExposed(race));
    QCOMPARE(race->windowTitle(), QStringLiteral("Fenyra　～ぽるみ～　ボーナス！"));
    QCOMPARE(race->Label1->text(), QStringLiteral("太郎のレースに投票してください  　現在の当選金は6万0000円です"));

    const int best = 4;
    QCOMPARE(race->Label2[0]->text(), QStringLiteral("1番　赤太郎  1.5"));
    QCOMPARE(race->Label2[best]->text(), QStringLiteral("5番　黄太郎  25.9"));
    QCOMPARE(race->Speeds[best], int16_t(8));
    // Every runner but 黄太郎 stands still: 57 strides of 9 pixels to x 192,
    // then 21 of 7 past the finish, five runners a tick.
    for (int tick = 0; tick < 57 + 21; ++tick)
        for (int i = 0; i < 5; ++i)
            random_.script.push_back(i == best ? 0.999f : 0.0f);
    player_->menuChoice = QStringLiteral("すべての当選金を賭ける");
    QTest::mouseClick(race->Label3[best], Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(player_->menuChoice.isEmpty(), kWait);
    QCOMPARE(player_->menuItems.size(), 11);
    QCOMPARE(player_->menuItems.first(), QStringLiteral("100円賭ける"));
    QCOMPARE(player_->menuItems.last(), QStringLiteral("もっと細かく賭ける"));
    QTRY_COMPARE_WITH_TIMEOUT(race->Bets[best], 60000, kWait);
    QCOMPARE(PrizeMoney, 0);
    QCOMPARE(race->Label3[best]->text(), QStringLiteral("6万0000円"));
    const float odds = race->Odds[best];

    // The race: the chosen runner takes the longest steps, the others stand.
    QTRY_COMPARE_WITH_TIMEOUT(race->Racing, Form4::RaceState::Running, 2 * kWait);
    QVERIFY(!race->Command1->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(race->Positions[best] < 400, kWait);
    const QImage running = shot(race, QStringLiteral("race"));
    const QPoint barPlace = race->Picture3->geometry().topLeft() + QPoint(10, 8);
    QCOMPARE(Hex(running.pixel(barPlace)), Hex(Bgr(0x00800000)));  // the betting time ran out
    const QPoint nameLabel = race->Label2[0]->mapTo(race, QPoint(race->Label2[0]->width() - 3, 3));
    QCOMPARE(Hex(running.pixel(nameLabel)), Hex(Bgr(0x00C0C0FF)));

    QTRY_COMPARE_WITH_TIMEOUT(player_->count(QStringLiteral("おめでとう")), 1, 2 * kWait);
    QVERIFY(random_.script.empty());
    const int32_t payout = static_cast<int32_t>(std::llround(static_cast<double>(odds) * 10.0)) * 60000 / 10;
    const QString win = player_->last(QStringLiteral("おめでとう"))->text;
    QVERIFY2(win.contains(QStringLiteral("払戻金：") + FormatYen(payout) + QStringLiteral("円")), qPrintable(win));
    QTRY_COMPARE_WITH_TIMEOUT(PrizeMoney, payout, kWait);
    QCOMPARE(race->Racing, Form4::RaceState::Betting);
    QTRY_VERIFY_WITH_TIMEOUT(race->Command1->isEnabled(), kWait);

    // Leave with the winnings.
    QTest::mouseClick(race->Command1, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(player_->count(QStringLiteral("ボーナス")), 1, kWait);
    QCOMPARE(player_->last(QStringLiteral("ボーナス"))->text,
             QStringLiteral("\n　　　当選金は") + FormatYen(payout) + QStringLiteral("円でした   \n"));
    QCOMPARE(SaveData.Money, 9000 + payout);
    QCOMPARE(SaveData.Winnings.at(0), payout);
    QVERIFY(SaveData.Money >= 1000000);
}

void WalkThrough::watchTheEnding() {
    QTRY_VERIFY_WITH_TIMEOUT(Form5::Instance() && Form5::Instance()->isVisible(), kWait);
    Form5* ending = Form5::Instance();
    QVERIFY(QTest::qWaitForWindowExposed(ending));
    QTRY_VERIFY_WITH_TIMEOUT(!Form4::Instance(), kWait);
    QVERIFY(form1_->isHidden());
    QCOMPARE(SaveData.EndingState, EndingState::AfterRace);
    // The title bar carries no text: not the program's name either, which the
    // window system is given for a window without a title.
    {
        xcb_connection_t* c = Connection();
        QVERIFY(c);
        const auto window = static_cast<xcb_window_t>(ending->winId());
        for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
            const QString title = QString::fromUtf8(Property(c, window, Atom(c, name), XCB_GET_PROPERTY_TYPE_ANY));
            QVERIFY2(!title.isEmpty() && title.trimmed().isEmpty(), qPrintable(name + (": " + title)));
        }
    }
    // The fade runs from the real timer for a while ...
    QTRY_VERIFY_WITH_TIMEOUT(ending->Tick >= 20, kWait);
    const QImage fading = shot(ending, QStringLiteral("ending-fade"));
    const QColor grey = fading.pixelColor(ending->Pic->geometry().center());
    QVERIFY2(grey.red() < 250 && grey.red() > 100 && grey.red() == grey.blue(), qPrintable(grey.name()));
    // ... and the rest of it and the banner's flight are stepped.
    ending->Timer2->stop();
    while (!(ending->Phase == Form5::EndingPhase::Banner && ending->Tick >= 60))
        ending->Timer2_Timer();
    const QImage banner = shot(ending, QStringLiteral("ending"));
    QCOMPARE(Hex(banner.pixel(5, 5)), Hex(qRgb(0, 0, 0)));
    int bright = 0;
    for (int y = Form5::HomeTop; y < Form5::HomeTop + Form5::Rows * Form5::TileSize; ++y)
        for (int x = Form5::HomeLeft; x < Form5::HomeLeft + Form5::Columns * Form5::TileSize; ++x)
            bright += qGray(banner.pixel(x, y)) > 100 ? 1 : 0;
    QVERIFY2(bright > 1000, qPrintable(QStringLiteral("the banner stands assembled: %1 bright pixels").arg(bright)));
    // The credits from the real timer, then the close box.
    while (ending->Phase != Form5::EndingPhase::Credits)
        ending->Timer2_Timer();
    QCOMPARE(ending->Timer2->interval(), 300);
    ending->Timer2->start();
    QTRY_VERIFY_WITH_TIMEOUT(ending->Label1->text().size() >= 20, kWait);
    QVERIFY(ending->Label1->text().startsWith(QStringLiteral("スコア1,000,000￥\nおめでとう")));
    ending->close();
    QTRY_VERIFY_WITH_TIMEOUT(form1_->isVisible(), kWait);
    QCOMPARE(SaveData.EndingState, EndingState::Played);
    QTRY_VERIFY_WITH_TIMEOUT(form1_->isActiveWindow(), kWait);
    QCOMPARE(form1_->Label6->text(),
             QStringLiteral("現在の所持金は") + FormatYen(SaveData.Money) + QStringLiteral("円です"));
    const QImage back = shot(form1_, QStringLiteral("after-the-ending"));
    for (auto* card : form1_->Picture2)
        QCOMPARE(Hex(back.pixel(card->geometry().bottomLeft() + QPoint(4, -4))), Hex(Bgr(0x00C0C000)));
}

void WalkThrough::readTheHistory() {
    QTest::mouseClick(form1_->Command8, Qt::LeftButton);
    Form3* history = Form3::Instance();
    QVERIFY(history);
    QVERIFY(QTest::qWaitForWindowExposed(history));
    QCOMPARE(history->windowTitle(), QStringLiteral("これまでの履歴"));
    const QString text = history->Text1->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("第1回抽選結果   ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[3]   [1]   [5]   [2]   [4]   ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("当たった個数。最高5個")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("当たった金額%1円").arg(SaveData.Winnings.at(0))), qPrintable(text));
    shot(history, QStringLiteral("history"));
    history->close();
    QTRY_VERIFY_WITH_TIMEOUT(!Form3::Instance(), kWait);
}

void WalkThrough::closeTheGame() {
    QTRY_VERIFY_WITH_TIMEOUT(form1_->isActiveWindow(), kWait);
    lastMainWindow_ = shot(form1_, QStringLiteral("before-closing"));
    // The close box: the request comes from the X server.
    SendDeleteWindow(Connection(), static_cast<xcb_window_t>(form1_->winId()));
    QTRY_VERIFY_WITH_TIMEOUT(platform::ProgramEnded(), kWait);
    QVERIFY(!form1_->isVisible());
    QFile file(SaveFilePath());
    QVERIFY2(file.open(QIODevice::ReadOnly), "the game was saved");
    savedFile_ = file.readAll();
    QVERIFY(savedFile_.size() > 24 + 12 + 52);
    QCOMPARE(savedFile_.left(2), QByteArray("\x01\x00", 2));  // one round
    // The program has ended: its window goes, as main() deletes it, and with it
    // the game's hold on the folder.
    mainSize_ = form1_->size();
    moneyLabel_ = form1_->Label6->geometry();
    cards_.clear();
    for (auto* card : form1_->Picture2)
        cards_ << card->geometry();
    delete form1_;
    form1_ = nullptr;
}

void WalkThrough::startTheRealProgram() {
    const QString folder = QFileInfo(SaveFilePath()).absolutePath();
    const QString program = testing_support::CopyProgram(folder);
    QVERIFY(!program.isEmpty());
    QVERIFY(QFile::exists(folder + QStringLiteral("/fenyrahelp.HLP")));

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(program, {});
    QVERIFY(game.waitForStarted(kWait));

    QList<XWindow> windows;
    QTRY_VERIFY_WITH_TIMEOUT(!(windows = WindowsOf(game.processId())).isEmpty(), kWait);
    QTest::qWait(500);  // its first paint
    windows = WindowsOf(game.processId());
    QCOMPARE(windows.size(), 1);  // the main window, and no box about the save
    const XWindow main = windows.first();
    QCOMPARE(main.title, QStringLiteral("Fenyra ～ぽるみ～"));
    QCOMPARE(main.geometry.size(), mainSize_);

    const QImage seen = GrabScreen(main.geometry);
    seen.save(shots_ + QStringLiteral("/restarted.png"));
    // The same money, written the same way, as the game showed before closing.
    QCOMPARE(seen.copy(moneyLabel_), lastMainWindow_.copy(moneyLabel_));
    for (const QRect& card : cards_) {
        const QPoint inside = card.bottomLeft() + QPoint(4, -4);
        QCOMPARE(Hex(seen.pixel(inside)), Hex(Bgr(0x00C0C000)));
    }

    // The close box, as the player clicks it.
    SendDeleteWindow(Connection(), main.id);
    QVERIFY(game.waitForFinished(kWait));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);

    QFile file(SaveFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray again = file.readAll();
    QCOMPARE(again.size(), savedFile_.size());
    // The check text: its length, then 52 characters, then the mascot's line
    // number; its characters 11 to 52 are random filler.
    const qsizetype check = savedFile_.size() - 2 - 52;
    auto withoutFiller = [&](QByteArray bytes) { return bytes.remove(check + 10, 42); };
    QByteArray before = withoutFiller(savedFile_);
    QByteArray after = withoutFiller(again);
    // The mascot may have said one more line while the program ran.
    const auto chat = [](const QByteArray& b) { return qFromLittleEndian<int16_t>(b.constData() + b.size() - 2); };
    QVERIFY(chat(after) == chat(before) || chat(after) == chat(before) + 1);
    before.chop(2);
    after.chop(2);
    QCOMPARE(after, before);
}

QTEST_MAIN(WalkThrough)
#include "tst_walkthrough.moc"
