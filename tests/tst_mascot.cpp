// The mascot's chatter: the 170 lines in their order, the cycle that skips the
// four opening lines, the saved place in the lines, and a damaged place.
#include "support/MainWindowFixture.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QtTest>

using namespace testing_support;

namespace {

// The lines as listed for the mascot, one "index<TAB>text" a line, kept apart from
// the game's own copy so that a changed character in either shows up.
QStringList fixtureLines() {
    QFile file(QStringLiteral(FENYRA_SOURCE_DIR "/tests/fixtures/chatlines.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    const QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& row : rows) {
        const int tab = row.indexOf(QLatin1Char('\t'));
        if (tab < 0 || row.left(tab).toInt() != lines.size())
            return {};
        lines.append(row.mid(tab + 1));
    }
    return lines;
}

}  // namespace

class TestMascot : public QObject {
    Q_OBJECT
private slots:
    void linesAreTheListedOnesInOrder();
    void bubbleIsEmptyUntilTheFirstTick();
    void eachTickShowsTheLineAtTheIndexAndMovesOn_data();
    void eachTickShowsTheLineAtTheIndexAndMovesOn();
    void aWholeLapRepeatsOnlyTheCycle();
    void realTimerTalksWhileTheMainWindowIsHidden();
};

void TestMascot::linesAreTheListedOnesInOrder() {
    const QStringList expected = fixtureLines();
    QCOMPARE(expected.size(), 170);
    MainWindowFixture game;
    game.start();
    const auto& lines = game.form().ChatLines;
    for (int i = 0; i < 170; ++i) {
        if (lines[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("line %1: \"%2\" instead of \"%3\"").arg(i).arg(lines[i], expected[i])));
    }
}

void TestMascot::bubbleIsEmptyUntilTheFirstTick() {
    MainWindowFixture game;
    game.start();
    QCOMPARE(SaveData.ChatIndex, int16_t(0));
    QVERIFY(game.form().Feny->text().isEmpty());
    QVERIFY(game.form().Timer2->isActive());
    QCOMPARE(game.form().Timer2->interval(), 9000);
}

void TestMascot::eachTickShowsTheLineAtTheIndexAndMovesOn_data() {
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<QList<int>>("shownLines");
    QTest::addColumn<int>("endIndex");
    QTest::newRow("new game") << 0 << QList<int>{0, 1, 2, 3, 4} << 5;
    QTest::newRow("last line wraps to the cycle") << 168 << QList<int>{168, 169, 4} << 5;
    QTest::newRow("saved at 38") << 38 << QList<int>{38, 39} << 40;
    // A damaged save: the chatter picks up at the start of the cycle.
    QTest::newRow("damaged 170") << 170 << QList<int>{4, 5} << 6;
    QTest::newRow("damaged 32767") << 32767 << QList<int>{4} << 5;
    QTest::newRow("damaged -1") << -1 << QList<int>{4, 5, 6} << 7;
    QTest::newRow("damaged -32768") << -32768 << QList<int>{4} << 5;
}

void TestMascot::eachTickShowsTheLineAtTheIndexAndMovesOn() {
    QFETCH(int, startIndex);
    QFETCH(QList<int>, shownLines);
    QFETCH(int, endIndex);
    const QStringList expected = fixtureLines();
    QCOMPARE(expected.size(), 170);
    MainWindowFixture game;
    game.start();
    SaveData.ChatIndex = static_cast<int16_t>(startIndex);
    for (int line : shownLines) {
        game.form().Timer2_Timer();
        QCOMPARE(game.form().Feny->text(), expected[line]);
    }
    QCOMPARE(SaveData.ChatIndex, static_cast<int16_t>(endIndex));
}

void TestMascot::aWholeLapRepeatsOnlyTheCycle() {
    // 170 ticks from a new game say every line once; the next 166 say lines 4 to
    // 169 again, and lines 0 to 3 never come back.
    const QStringList expected = fixtureLines();
    QCOMPARE(expected.size(), 170);
    MainWindowFixture game;
    game.start();
    for (int i = 0; i < 170; ++i) {
        game.form().Timer2_Timer();
        QCOMPARE(game.form().Feny->text(), expected[i]);
    }
    QCOMPARE(SaveData.ChatIndex, int16_t(4));
    for (int i = 4; i < 170; ++i) {
        game.form().Timer2_Timer();
        QCOMPARE(game.form().Feny->text(), expected[i]);
    }
    QCOMPARE(SaveData.ChatIndex, int16_t(4));
}

void TestMascot::realTimerTalksWhileTheMainWindowIsHidden() {
    // As during a bonus race: the main window is hidden and the mascot goes on.
    const QStringList expected = fixtureLines();
    QCOMPARE(expected.size(), 170);
    MainWindowFixture game;
    game.start();
    SaveData.ChatIndex = 38;
    game.form().hide();
    QTRY_COMPARE_WITH_TIMEOUT(game.form().Feny->text(), expected[38], 20000);
    QCOMPARE(SaveData.ChatIndex, int16_t(39));
}

QTEST_MAIN(TestMascot)
#include "tst_mascot.moc"
