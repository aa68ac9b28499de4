#include "dialogs/Form3.h"

#include "common/CommonModule.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "platform/Windows.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <vector>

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

const QString kRule(69, QLatin1Char('-'));

void appendNumber(QString& text, long long value) {
    char16_t digits[24];
    qsizetype at = 24;
    unsigned long long u = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
    do {
        digits[--at] = static_cast<char16_t>(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (value < 0)
        digits[--at] = u'-';
    text.append(QStringView(digits + at, 24 - at));
}

// Round i's seven lines; lineEnd ends the first six, roundEnd the rule that
// closes the round. A history array shorter than i raises error 9 before any
// of it is written.
void appendRound(QString& text, int i, QStringView lineEnd, QStringView roundEnd) {
    const QString& date = At(SaveData.Dates, i);
    const DrawNumbers& numbers = At(SaveData.Numbers, i);
    const uint8_t best = At(SaveData.BestHits, i);
    const int32_t winnings = At(SaveData.Winnings, i);

    text.append(u"第");
    appendNumber(text, i + 1);
    text.append(u"回抽選結果   ").append(date).append(lineEnd);
    text.append(lineEnd);
    text.append(u"ナンバー").append(lineEnd);
    for (uint8_t n : numbers.n) {
        text.append(u'[');
        appendNumber(text, n);
        text.append(u"]   ");
    }
    text.append(lineEnd);
    text.append(u"当たった個数。最高");
    appendNumber(text, best);
    text.append(u"個").append(lineEnd);
    text.append(u"当たった金額");
    appendNumber(text, winnings);
    text.append(u"円").append(lineEnd);
    text.append(kRule).append(roundEnd);
}

// Room for a usual round, so that a long history grows the text once or twice.
constexpr qsizetype kRoundChars = 170;

QString buildHistory(QStringView lineEnd, QStringView roundEnd) {
    QString text;
    const int rounds = DrawCount;
    if (rounds > 0)
        text.reserve(qsizetype(rounds) * kRoundChars);
    for (int i = 0; i < rounds; ++i)
        appendRound(text, i, lineEnd, roundEnd);
    return text;
}

// The text box keeps one paragraph a round with line breaks inside it: the
// same lines, and a fraction of the paragraphs to lay out on a long history.
constexpr char16_t kLineBreak[] = {QChar::LineSeparator};
constexpr QStringView kShownLineEnd(kLineBreak, 1);
constexpr QStringView kShownRoundEnd(u"\n");

// The text the window shows, kept from one opening to the next with the rounds
// it was made of: an opening compares them with the history (a few bytes a
// round), keeps the text of the rounds that are unchanged at its start, and
// writes only the rest. After a round that is one round; after a load or a wipe
// the history differs from its first round and the text is written anew.
struct KeptText {
    std::vector<DrawNumbers> numbers;
    std::vector<uint8_t> best;
    std::vector<int32_t> winnings;
    std::vector<QString> dates;
    std::vector<qsizetype> ends;  // where the text of each round ends
    QString text;
};
KeptText g_kept;

bool sameRound(size_t i) {
    return g_kept.numbers[i] == SaveData.Numbers[i] && g_kept.best[i] == SaveData.BestHits[i] &&
           g_kept.winnings[i] == SaveData.Winnings[i] && g_kept.dates[i] == SaveData.Dates[i];
}

const QString& shownHistory() {
    const size_t rounds = static_cast<size_t>(std::max<int>(DrawCount, 0));
    const size_t comparable = std::min({g_kept.ends.size(), rounds, SaveData.Numbers.size(), SaveData.BestHits.size(),
                                        SaveData.Winnings.size(), SaveData.Dates.size()});
    size_t same = 0;
    while (same < comparable && sameRound(same))
        ++same;
    if (same < g_kept.ends.size()) {
        g_kept.text.truncate(same == 0 ? 0 : g_kept.ends[same - 1]);
        g_kept.numbers.resize(same);
        g_kept.best.resize(same);
        g_kept.winnings.resize(same);
        g_kept.dates.resize(same);
        g_kept.ends.resize(same);
    }
    if (same < rounds)
        g_kept.text.reserve(qsizetype(rounds) * kRoundChars);
    for (size_t i = same; i < rounds; ++i) {
        appendRound(g_kept.text, static_cast<int>(i), kShownLineEnd, kShownRoundEnd);
        g_kept.numbers.push_back(SaveData.Numbers[i]);
        g_kept.best.push_back(SaveData.BestHits[i]);
        g_kept.winnings.push_back(SaveData.Winnings[i]);
        g_kept.dates.push_back(SaveData.Dates[i]);
        g_kept.ends.push_back(g_kept.text.size());
    }
    return g_kept.text;
}

}  // namespace

QString Form3::HistoryText() { return buildHistory(u"\r\n", u"\r\n"); }

// ---- Events -------------------------------------------------------------------------------

void Form3::Form_Load() {
    RunHandler(QStringLiteral("Form3.Form_Load"), [this] {
        Text1->setPlainText(shownHistory());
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
