// The help button: the help document beside the program, opened at its contents
// in a window the main window owns; a missing document is the viewer's notice,
// and a failing call is told in the button's own box.
#include "support/MainWindowFixture.h"

#include "platform/Errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QtTest>

using namespace testing_support;

namespace {

// A help service that cannot be reached.
class FailingHelp final : public platform::HelpViewer {
public:
    void showContents(QWidget*, const QString&) override { platform::Raise(number); }
    int32_t number = platform::ErrFileNotFound;
};

// Puts the game's own viewer in place of the recording double for one test.
class RealViewer {
public:
    RealViewer() : previous_(platform::SetHelpViewer(nullptr)) {}
    ~RealViewer() { platform::SetHelpViewer(previous_); }

private:
    platform::HelpViewer* previous_;
};

QWidget* viewerOf(Form1& form) { return form.findChild<QWidget*>(QStringLiteral("FenyraHelpViewer")); }

QString viewerText(QWidget* viewer) {
    auto* browser = viewer->findChild<QTextBrowser*>();
    return browser ? browser->toPlainText() : QString();
}

}  // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void helpFileLiesInTheProgramFolder_data();
    void helpFileLiesInTheProgramFolder();
    void clickingAgainAsksAgain();
    void helpWorksDuringADraw();
    void failingCallShowsTheHelpErrorBox_data();
    void failingCallShowsTheHelpErrorBox();
    void anErrorInTheErrorBoxIsIgnored();
    void viewerShowsTheDocumentOwnedByTheMainWindow();
    void viewerCarriesTheGamesIconAndTitle();
    void everyLinkOfTheDocumentLeadsToAPlaceInIt();
    void missingDocumentIsTheViewersNoticeAlone();
};

void TestHelp::helpFileLiesInTheProgramFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << "/" << "/fenyrahelp.HLP";
    QTest::newRow("folder") << "/opt/fenyra" << "/opt/fenyra/fenyrahelp.HLP";
    QTest::newRow("japanese folder") << "/home/player/ゲーム" << "/home/player/ゲーム/fenyrahelp.HLP";
}

void TestHelp::helpFileLiesInTheProgramFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    MainWindowFixture game;
    game.start();
    game.doubles.system.folder = folder;
    const int32_t money = SaveData.Money;
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QCOMPARE(game.doubles.help.calls.size(), 1);
    QCOMPARE(game.doubles.help.calls[0].owner, static_cast<QWidget*>(&game.form()));
    QCOMPARE(game.doubles.help.calls[0].file, path);
    // Nothing else happens: no box, no sound, no change to the game.
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
    QVERIFY(game.doubles.sound.plays.isEmpty());
    QCOMPARE(SaveData.Money, money);
}

void TestHelp::clickingAgainAsksAgain() {
    MainWindowFixture game;
    game.start();
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QCOMPARE(game.doubles.help.calls.size(), 2);
    QCOMPARE(game.doubles.help.calls[1].file, game.doubles.help.calls[0].file);
    QCOMPARE(game.doubles.help.calls[1].owner, game.doubles.help.calls[0].owner);
}

void TestHelp::helpWorksDuringADraw() {
    MainWindowFixture game;
    game.start();
    Form1& f = game.form();
    QTest::mouseClick(f.Command6, Qt::LeftButton);
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    QVERIFY(f.Command9->isEnabled());
    QTest::mouseClick(f.Command9, Qt::LeftButton);
    QCOMPARE(game.doubles.help.calls.size(), 1);
    // The draw goes on meanwhile.
    QVERIFY(f.Timer1->isActive());
    QCOMPARE(f.DrawState, Form1::DrawPhase::Opening);
    f.Timer1->stop();
}

void TestHelp::failingCallShowsTheHelpErrorBox_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("file not found") << int(platform::ErrFileNotFound);
    QTest::newRow("invalid call") << int(platform::ErrInvalidCall);
    // An overflow is told in this box too, not in the game's overflow box.
    QTest::newRow("overflow") << int(platform::ErrOverflow);
}

void TestHelp::failingCallShowsTheHelpErrorBox() {
    QFETCH(int, number);
    MainWindowFixture game;
    game.start();
    FailingHelp failing;
    failing.number = number;
    platform::SetHelpViewer(&failing);
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    platform::SetHelpViewer(&game.doubles.help);
    const auto boxes = game.doubles.dialogs.messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Fenyraヘルプエラー"));
    QCOMPARE(boxes[0].style, 0);
    QCOMPARE(boxes[0].text, QStringLiteral("Error") + QString::number(number) + QLatin1Char(' ') +
                                platform::ErrorDescription(number));
    QVERIFY(game.doubles.dialogs.inputs().isEmpty());
}

void TestHelp::anErrorInTheErrorBoxIsIgnored() {
    MainWindowFixture game;
    game.start();
    FailingHelp failing;
    platform::SetHelpViewer(&failing);
    game.doubles.dialogs.whileOpen = [](const BoxCall&) { platform::Raise(platform::ErrOutOfMemory); };
    QVERIFY_THROWS_NO_EXCEPTION(game.form().Command9_Click());
    platform::SetHelpViewer(&game.doubles.help);
    game.doubles.dialogs.whileOpen = nullptr;
    QCOMPARE(game.doubles.dialogs.calls.size(), 1);
}

void TestHelp::viewerShowsTheDocumentOwnedByTheMainWindow() {
    MainWindowFixture game;
    game.start();
    QVERIFY(QFile::copy(QStringLiteral(FENYRA_SOURCE_DIR "/assets/help/fenyrahelp.HLP"),
                        game.doubles.system.folder + QStringLiteral("/fenyrahelp.HLP")));
    RealViewer real;
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QWidget* viewer = viewerOf(game.form());
    QVERIFY(viewer);
    QVERIFY(viewer->isWindow());
    QCOMPARE(viewer->parentWidget(), static_cast<QWidget*>(&game.form()));
    QVERIFY(viewer->isVisible());
    const QString text = viewerText(viewer);
    QVERIFY2(text.contains(QStringLiteral("目次")), qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral("ボーナスレース")));

    // Closed and asked for again: the same window comes back.
    viewer->close();
    QVERIFY(!viewer->isVisible());
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QCOMPARE(viewerOf(game.form()), viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(game.form().findChildren<QTextBrowser*>().size(), 1);
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
}

void TestHelp::viewerCarriesTheGamesIconAndTitle() {
    MainWindowFixture game;
    game.start();
    RealViewer real;
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QWidget* viewer = viewerOf(game.form());
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Fenyra ～ぽるみ～ ヘルプ"));
    const QImage icon = viewer->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage mascot = QImage(QStringLiteral(":/pictures/mascot.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon, mascot);
}

void TestHelp::everyLinkOfTheDocumentLeadsToAPlaceInIt() {
    QFile file(QStringLiteral(FENYRA_SOURCE_DIR "/assets/help/fenyrahelp.HLP"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QSet<QString> places;
    for (const auto& m : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\">")).globalMatch(html))
        places.insert(m.captured(1));
    QVERIFY(places.contains(QStringLiteral("contents")));
    int links = 0;
    for (const auto& m : QRegularExpression(QStringLiteral("<a href=\"([^\"]*)\">")).globalMatch(html)) {
        const QString target = m.captured(1);
        // Nothing leads out of the document.
        QVERIFY2(target.startsWith(QLatin1Char('#')), qPrintable(target));
        QVERIFY2(places.contains(target.mid(1)), qPrintable(target));
        ++links;
    }
    QVERIFY(links > 0);
}

void TestHelp::missingDocumentIsTheViewersNoticeAlone() {
    MainWindowFixture game;
    game.start();
    RealViewer real;
    QTest::mouseClick(game.form().Command9, Qt::LeftButton);
    QWidget* viewer = viewerOf(game.form());
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewerText(viewer).contains(QStringLiteral("fenyrahelp.HLP")));
    QVERIFY(viewerText(viewer).contains(QStringLiteral("見つからない")));
    QVERIFY(game.doubles.dialogs.calls.isEmpty());
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
