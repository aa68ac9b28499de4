#include "dialogs/Form3.h"

#include "common/CommonModule.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "platform/Windows.h"

#include <QCloseEvent>
#include <QResizeEvent>

using namespace platform;

namespace {
QPointer<Form3> g_form3;

constexpr int kDesignLeft = 2805;
constexpr int kDesignTop = 2565;
constexpr int kWidthTwips = 5610;
constexpr int kHeightTwips = 4140;
}  // namespace

Form3* Form3::Instance() { return g_form3; }

Form3::Form3(QWidget* parent) : QWidget(parent, OwnedWindowFlags) {
    EnsureGameResources();
    setWindowTitle(QStringLiteral("これまでの履歴"));
    setWindowIcon(GameIcon());
    resize(TwipsToPixels(kWidthTwips - BorderWidthTwips), TwipsToPixels(kHeightTwips - BorderHeightTwips));
    MoveTwips(kDesignLeft, kDesignTop);

    // A plain text box lays out only what is in view, so a history of tens of
    // thousands of rounds opens quickly and scrolls smoothly.
    Text1 = new QPlainTextEdit(QStringLiteral("Text1"), this);
    PlaceTwips(Text1, 0, 0, 735, 735);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

Form3::~Form3() = default;

// ---- Opening and closing ----------------------------------------------------------------

void Form3::ShowForm(QWidget* owner) { ShowOwnedWindow(g_form3, owner); }

void Form3::Unload() { UnloadWindow(g_form3, this); }

void Form3::closeEvent(QCloseEvent* event) {
    // No closing steps of its own: the close box unloads it.
    event->accept();
    Unload();
}

// ---- The text -------------------------------------------------------------------------------

namespace {
// Seven lines a round; lineEnd ends the first six, roundEnd the rule that closes
// the round.
QString buildHistory(QStringView lineEnd, QStringView roundEnd) {
    static const QString rule(69, QLatin1Char('-'));
    QString text;
    const int rounds = DrawCount;
    if (rounds > 0)
        text.reserve(qsizetype(rounds) * 200);
    for (int i = 0; i < rounds; ++i) {
        const QString& date = At(SaveData.Dates, i);
        const DrawNumbers& numbers = At(SaveData.Numbers, i);
        const uint8_t best = At(SaveData.BestHits, i);
        const int32_t winnings = At(SaveData.Winnings, i);

        text.append(u"第").append(QString::number(i + 1)).append(u"回抽選結果   ").append(date).append(lineEnd);
        text.append(lineEnd);
        text.append(u"ナンバー").append(lineEnd);
        for (uint8_t n : numbers.n)
            text.append(u'[').append(QString::number(n)).append(u"]   ");
        text.append(lineEnd);
        text.append(u"当たった個数。最高").append(QString::number(best)).append(u"個").append(lineEnd);
        text.append(u"当たった金額").append(QString::number(winnings)).append(u"円").append(lineEnd);
        text.append(rule).append(roundEnd);
    }
    return text;
}
}  // namespace

QString Form3::HistoryText() { return buildHistory(u"\r\n", u"\r\n"); }

// ---- Events -------------------------------------------------------------------------------

void Form3::Form_Load() {
    RunHandler(QStringLiteral("Form3.Form_Load"), [this] {
        // The text box keeps one paragraph a round with line breaks inside it: the
        // same lines, and a fraction of the paragraphs to lay out on a long history.
        static const QChar lineBreak(QChar::LineSeparator);
        Text1->setPlainText(buildHistory(QStringView(&lineBreak, 1), u"\n"));
        const int left = CenterLeft(WidthTwips());
        const int top = CenterTop(HeightTwips());
        MoveTwips(left, top);
    });
}

std::optional<QSize> Form3::TextBoxSize(int windowWidth, int windowHeight) {
    if (windowWidth > BorderWidthTwips && windowHeight > BorderHeightTwips)
        return QSize(windowWidth - BorderWidthTwips, windowHeight - BorderHeightTwips);
    return std::nullopt;
}

void Form3::Form_Resize() {
    RunHandler(QStringLiteral("Form3.Form_Resize"), [this] {
        if (const auto size = TextBoxSize(WidthTwips(), HeightTwips()))
            Text1->setGeometry(0, 0, TwipsToPixelsFloor(size->width()), TwipsToPixelsFloor(size->height()));
    });
}

void Form3::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// ---- Window size and place ----------------------------------------------------------------

int Form3::WidthTwips() const { return PixelsToTwips(width()) + BorderWidthTwips; }
int Form3::HeightTwips() const { return PixelsToTwips(height()) + BorderHeightTwips; }
void Form3::MoveTwips(int left, int top) { move(TwipsToPixelsFloor(left), TwipsToPixelsFloor(top)); }
