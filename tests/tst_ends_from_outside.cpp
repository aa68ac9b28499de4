// The game ended from outside (a shutdown, a logout, Ctrl+C, the display gone)
// is saved as an accepted close would save it, whatever is in flight: bought
// cards and a draw not yet evaluated are given back, an announced prize and the
// race's pool are paid, an open ending counts as closed. No money appears or
// vanishes, and the lock on the save is given up.
#include "common/CommonModule.h"
#include "dialogs/Form2.h"
#include "ending/Form5.h"
#include "lottery/Form1.h"
#include "platform/Platform.h"
#include "race/Form4.h"
#include "rules/RaceRules.h"
#include "rules/SaveFile.h"
#include "support/EndSignals.h"
#include "support/Files.h"
#include "support/MainWindowFixture.h"
#include "support/Records.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QtTest>
#include <csignal>
#include <functional>
#include <unistd.h>

using namespace testing_support;

namespace {

// Card numbers against the draw of 1, 2, 3, 4 and 5.
const QList<int> kNoHit = {12, 13, 14, 15, 16};
const QList<int> kThreeHits = {1, 2, 3, 15, 16};
const QList<int> kFourHits = {1, 2, 3, 4, 16};

// What the save must hold after the end.
struct Saved {
    int32_t money = 0;
    int16_t rounds = 0;
    int32_t lastWinnings = 0;  // the last round's prize, when there is a round
    EndingState ending = EndingState::NotPlayed;
};

// A started game, its boxes the doubles, that the test ends from outside.
class Game {
public:
    Game() {
        main.start();
        SaveData.BonusWait = 10;
    }
    ~Game() {
        delete Form4::Instance();
        delete Form5::Instance();
    }
    Form1& form() { return main.form(); }
    GameDoubles& doubles() { return main.doubles; }

    // Ends the game from outside now.
    void end() {
        ended = true;
        const qsizetype boxes = doubles().dialogs.calls.size();
        form().EndFromOutside();
        askedNothing = doubles().dialogs.calls.size() == boxes;
    }
    // Ends it from outside while the box titled `title` stands open.
    void endWhileOpen(const QString& title) {
        doubles().dialogs.whileOpen = [this, title](const BoxCall& box) {
            if (box.title == title && !ended)
                end();
        };
    }
    // Clicks 抽選 for the numbers 1 to 5 and runs the opening up to the round's announcement.
    void startTheDraw() {
        for (int k = 0; k < 5; ++k)
            doubles().random.pushIndex(k, 16);
        QTest::mouseClick(form().Command6, Qt::LeftButton);
        form().Timer1->stop();
        for (int tick = 0; tick < 18; ++tick)
            form().Timer1_Timer();
    }
    // Enter, once for each number still hidden.
    void revealTheRest() {
        while (form().DrawState == Form1::DrawPhase::Revealing)
            form().CompleteBar();
    }
    // A whole round on the given cards; a four- or five-hit card opens the race.
    void playRound(const QList<QList<int>>& cards) {
        for (int i = 0; i < cards.size(); ++i)
            BuyCard(form(), i, cards[i]);
        startTheDraw();
        revealTheRest();
    }
    Form4& race() {
        Form4* race = Form4::Instance();
        race->Timer1->stop();
        return *race;
    }
    // A bet typed into the race's 「もっと細かく賭ける」 box.
    void bet(int runner, int amount) {
        race().BetTarget = static_cast<uint8_t>(runner);
        doubles().dialogs.inputAnswers.push_back(QString::number(amount));
        race().mnuKakeru_Click();
    }
    // Runs the betting time out, then one race tick in which `winner` wins.
    void runTheRaceTo(int winner) {
        Form4& r = race();
        while (r.Racing == Form4::RaceState::Betting)
            r.Timer1_Timer();
        for (int i = 0; i < 5; ++i)
            r.Positions[static_cast<size_t>(i)] = static_cast<int16_t>(i == winner ? race::FinishX + 1 : 600);
        for (int i = 0; i < winner; ++i)
            doubles().random.script.push_back(0.0f);
        doubles().random.pushIndex(1, r.Speeds[static_cast<size_t>(winner)]);
        r.Timer1_Timer();
    }

    MainWindowFixture main;
    bool ended = false;
    bool askedNothing = false;
};

// A check inside a scene, which goes on after a failure (the test looks at the
// failure once the scene is over).
void expect(bool ok, const char* what) { QTest::qVerify(ok, what, "", __FILE__, __LINE__); }

// One way into a moment of the game, and what the save holds when it ends there.
struct Scene {
    const char* name;
    std::function<Saved(Game&)> play;
};

const Scene kScenes[] = {
    {"nothing in flight", [](Game& g) {
         g.end();
         return Saved{10000, 0};
     }},
    {"two cards bought, not drawn: their price comes back", [](Game& g) {
         BuyCard(g.form(), 0, kNoHit);
         BuyCard(g.form(), 3, kThreeHits);
         g.end();
         return Saved{10000, 0};
     }},
    {"the draw panel opening: the round does not count", [](Game& g) {
         BuyCard(g.form(), 0, kThreeHits);
         QTest::mouseClick(g.form().Command6, Qt::LeftButton);
         g.form().Timer1->stop();
         for (int tick = 0; tick < 5; ++tick)
             g.form().Timer1_Timer();
         g.end();
         return Saved{10000, 0};
     }},
    {"the round's announcement open", [](Game& g) {
         BuyCard(g.form(), 0, kThreeHits);
         g.endWhileOpen(QStringLiteral("抽選開始!"));
         g.startTheDraw();
         return Saved{10000, 0};
     }},
    {"three numbers out, three hits on the card", [](Game& g) {
         BuyCard(g.form(), 0, kThreeHits);
         g.startTheDraw();
         for (int k = 0; k < 3; ++k)
             g.form().CompleteBar();
         g.end();
         return Saved{10000, 0};
     }},
    {"the result of a round without a prize open: the round counts", [](Game& g) {
         g.endWhileOpen(QStringLiteral("当選結果"));
         g.playRound({kNoHit});
         return Saved{9800, 1, 0};
     }},
    {"a three-hit prize announced: it is paid", [](Game& g) {
         g.endWhileOpen(QStringLiteral("当選おめでとう"));
         g.playRound({kThreeHits, kNoHit});
         return Saved{10000 - 400 + 400, 1, 400};
     }},
    {"a four-hit prize announced, the race not open yet: the prize is paid", [](Game& g) {
         g.endWhileOpen(QStringLiteral("当選おめでとう"));
         g.playRound({kFourHits});
         return Saved{9800 + 2500, 1, 2500};
     }},
    {"the betting time, two bets standing: they go back to the pool", [](Game& g) {
         g.playRound({kFourHits, kThreeHits});
         g.bet(0, 1000);
         g.bet(4, 500);
         for (int tick = 0; tick < 30; ++tick)
             g.race().Timer1_Timer();
         g.end();
         return Saved{9600 + 2900, 1, 2900};
     }},
    {"the race running, a bet standing", [](Game& g) {
         g.playRound({kFourHits});
         g.bet(2, 2000);
         while (g.race().Racing == Form4::RaceState::Betting)
             g.race().Timer1_Timer();
         for (int tick = 0; tick < 3; ++tick)
             g.race().Timer1_Timer();
         expect(g.race().Racing == Form4::RaceState::Running, "the race runs");
         g.end();
         return Saved{9800 + 2500, 1, 2500};
     }},
    {"the race's result open, the bet on the winner: paid as the box says", [](Game& g) {
         g.playRound({kFourHits});
         g.bet(0, 1000);
         const int32_t payout = race::Payout(g.race().Odds[0], 1000);
         g.endWhileOpen(QStringLiteral("おめでとう"));
         g.runTheRaceTo(0);
         return Saved{9800 + 1500 + payout, 1, 1500 + payout};
     }},
    {"the race's result open, a pool near 2^31 and a payout beyond it: the pool is paid", [](Game& g) {
         g.playRound({kFourHits});
         g.bet(0, 2500);
         // A pool compounded over many races, with room for the money beside it.
         PrizeMoney = 2147470000;
         g.endWhileOpen(QStringLiteral("おめでとう"));
         g.runTheRaceTo(0);
         return Saved{9800 + 2147470000, 1, 2147470000};
     }},
    {"the race's result open, the bet lost", [](Game& g) {
         g.playRound({kFourHits});
         g.bet(1, 1000);
         g.endWhileOpen(QStringLiteral("ボーナス結果"));
         g.runTheRaceTo(3);
         return Saved{9800 + 1500, 1, 1500};
     }},
    {"leaving the race, its summary open", [](Game& g) {
         g.playRound({kFourHits});
         g.endWhileOpen(QStringLiteral("ボーナス"));
         g.race().Command1_Click();
         return Saved{9800 + 2500, 1, 2500};
     }},
    {"the pool reaches a million: the ending is left for the next prize", [](Game& g) {
         SaveData.Money = 997800;
         g.playRound({kFourHits});
         g.end();
         return Saved{1000100, 1, 2500, EndingState::NotPlayed};
     }},
    {"a three-hit prize reaches a million, announced: the ending is left too", [](Game& g) {
         SaveData.Money = 999800;
         g.endWhileOpen(QStringLiteral("当選おめでとう"));
         g.playRound({kThreeHits});
         return Saved{1000000, 1, 400, EndingState::NotPlayed};
     }},
    {"the ending open after a draw: it counts as closed", [](Game& g) {
         SaveData.Money = 999800;
         g.playRound({kThreeHits});
         expect(Form5::Instance() != nullptr, "the ending is open");
         g.end();
         return Saved{1000000, 1, 400, EndingState::Played};
     }},
    {"the ending open after a race", [](Game& g) {
         SaveData.Money = 997800;
         g.playRound({kFourHits});
         g.race().Command1_Click();
         expect(Form5::Instance() != nullptr && !g.form().isVisible(), "the ending is open over the hidden window");
         g.end();
         return Saved{1000100, 1, 2500, EndingState::Played};
     }},
};

QString lockOf(const GameDoubles& doubles) {
    return QFileInfo(doubles.saveFile()).dir().filePath(QStringLiteral(".Save.ini.lock"));
}

}  // namespace

class TestEndsFromOutside : public QObject {
    Q_OBJECT
private slots:
    void whatIsInFlightIsHandedBackOrPaid_data();
    void whatIsInFlightIsHandedBackOrPaid();
    void aSaveThatFailsKeepsTheEarlierOne();
    void nothingIsSavedBeforeTheGameHasStartedOrAfterItEnded_data();
    void nothingIsSavedBeforeTheGameHasStartedOrAfterItEnded();
    void aSignalEndsTheGameUnderARealBox_data();
    void aSignalEndsTheGameUnderARealBox();
    void laterSignalsWaitForTheEndOfTheFirst_data();
    void laterSignalsWaitForTheEndOfTheFirst();
    void aSignalIgnoredAtStartStaysIgnored_data();
    void aSignalIgnoredAtStartStaysIgnored();
    void cleanup();
};

void TestEndsFromOutside::cleanup() {
    platform::WatchEndsFromOutside(nullptr);
    platform::SetDialogs(nullptr);
}

void TestEndsFromOutside::whatIsInFlightIsHandedBackOrPaid_data() {
    QTest::addColumn<int>("scene");
    for (size_t i = 0; i < std::size(kScenes); ++i)
        QTest::newRow(kScenes[i].name) << static_cast<int>(i);
}

void TestEndsFromOutside::whatIsInFlightIsHandedBackOrPaid() {
    QFETCH(int, scene);
    Game game;
    const QString lock = lockOf(game.doubles());
    QVERIFY(QFile::exists(lock));

    const Saved expected = kScenes[scene].play(game);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(game.ended);
    QVERIFY(!game.form().Session.Open);
    QVERIFY2(QFile::exists(game.doubles().saveFile()), "the game was saved");
    const savefile::SavedGame saved = savefile::Decode(ReadBytes(game.doubles().saveFile()));
    QCOMPARE(saved.record.Money, expected.money);
    QCOMPARE(saved.drawCount, expected.rounds);
    QCOMPARE(saved.record.Winnings.size(), static_cast<size_t>(expected.rounds));
    QCOMPARE(saved.record.Dates.size(), static_cast<size_t>(expected.rounds));
    if (expected.rounds > 0)
        QCOMPARE(saved.record.Winnings.back(), expected.lastWinnings);
    QCOMPARE(saved.record.EndingState, expected.ending);
    // The check text holds, so the next start takes the file as it is.
    QCOMPARE(moneycheck::Decode(saved.record.MoneyCheck, moneycheck::GameTable()), expected.money);
    QVERIFY(!QFile::exists(lock));
    QVERIFY(game.askedNothing);
}

// The disk is full or the folder was taken away: the end cannot ask, so the
// earlier save stays as it was and the player learns why on standard error.
void TestEndsFromOutside::aSaveThatFailsKeepsTheEarlierOne() {
    MainWindowFixture main;
    SaveRecord earlierGame;
    SetNewGameValues();
    earlierGame = SaveData;
    earlierGame.MoneyCheck = moneycheck::Encode(earlierGame.Money, moneycheck::GameTable());
    const QByteArray earlier = savefile::Encode(0, earlierGame);
    WriteBytes(main.doubles.saveFile(), earlier);
    // A save the player made read-only is never replaced.
    QVERIFY(QFile::setPermissions(main.doubles.saveFile(), QFileDevice::ReadOwner));
    main.start();
    QVERIFY(main.form().Session.Open);
    SaveData.Money = 4321;

    main.form().EndFromOutside();

    QCOMPARE(ReadBytes(main.doubles.saveFile()), earlier);
    QCOMPARE(QDir(main.doubles.folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Save.ini")});
    QVERIFY(!QFile::exists(lockOf(main.doubles)));
    QVERIFY(main.doubles.dialogs.calls.isEmpty());
}

void TestEndsFromOutside::nothingIsSavedBeforeTheGameHasStartedOrAfterItEnded_data() {
    QTest::addColumn<QString>("moment");
    QTest::newRow("the tamper question at start-up open") << QStringLiteral("tamper");
    QTest::newRow("the wipe's last box open") << QStringLiteral("wipe");
    QTest::newRow("after the close saved") << QStringLiteral("closed");
}

// A tampered save is not made good by an end during its question, a wiped save
// does not come back, and a closed game is not written twice.
void TestEndsFromOutside::nothingIsSavedBeforeTheGameHasStartedOrAfterItEnded() {
    QFETCH(QString, moment);
    GameDoubles doubles;
    QByteArray before;
    std::unique_ptr<Form1> form;
    const auto start = [&] {
        form = std::make_unique<Form1>();
        form->Form_Load();
    };
    if (moment == QStringLiteral("tamper")) {
        before = EditedSave(10000, 99999999);
        WriteBytes(doubles.saveFile(), before);
        doubles.dialogs.whileOpen = [&](const BoxCall&) { form->EndFromOutside(); };
        start();
    } else if (moment == QStringLiteral("wipe")) {
        start();
        form->close();
        ResetCommonModule();
        platform::ResetProgramEnded();
        start();
        QVERIFY(QFile::exists(doubles.saveFile()));
        doubles.dialogs.whileOpen = [&](const BoxCall& box) {
            if (box.title == QStringLiteral("完了"))
                form->EndFromOutside();
        };
        form->Command7_Click();
        Form2::Instance()->Command3_Click();
    } else {
        start();
        form->close();
        before = ReadBytes(doubles.saveFile());
        SaveData.Money = 1;
        form->EndFromOutside();
    }
    QCOMPARE(ReadBytes(doubles.saveFile()), before);
    QVERIFY(!QFile::exists(lockOf(doubles)));
}

void TestEndsFromOutside::aSignalEndsTheGameUnderARealBox_data() { AddEndSignalRows(); }

// A real signal, while the round's real announcement box waits for the player:
// the game is saved from inside the box's wait, with the bought card given back,
// and then ends by the signal.
void TestEndsFromOutside::aSignalEndsTheGameUnderARealBox() {
    QFETCH(int, signal);
    Game game;
    BuyCard(game.form(), 2, kThreeHits);
    QCOMPARE(SaveData.Money, 9800);
    platform::WatchEndsFromOutside([] { Form1::Instance()->EndFromOutside(); });
    platform::SetDialogs(nullptr);

    bool sent = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!sent) {
            QCOMPARE(box->windowTitle(), QStringLiteral("抽選開始!"));
            sent = true;
            ::kill(::getpid(), signal);
            return;
        }
        if (!game.doubles().system.signalEnds.isEmpty())
            box->defaultButton()->click();
    });
    poll.start();
    game.startTheDraw();

    QCOMPARE(game.doubles().system.signalEnds, QList<int>{signal});
    QVERIFY2(QFile::exists(game.doubles().saveFile()), "the game was saved");
    const savefile::SavedGame saved = savefile::Decode(ReadBytes(game.doubles().saveFile()));
    QCOMPARE(saved.record.Money, 10000);
    QCOMPARE(saved.drawCount, int16_t{0});
    QVERIFY(!QFile::exists(lockOf(game.doubles())));
}

void TestEndsFromOutside::laterSignalsWaitForTheEndOfTheFirst_data() {
    QTest::addColumn<QList<int>>("sent");
    QTest::newRow("SIGTERM twice") << QList<int>{SIGTERM, SIGTERM};
    QTest::newRow("SIGHUP twice: the terminal closed under its shell")
        << QList<int>{SIGHUP, SIGHUP, SIGHUP};
    QTest::newRow("SIGINT twice: Ctrl+C pressed again") << QList<int>{SIGINT, SIGINT};
    QTest::newRow("one of each kind") << QList<int>{SIGHUP, SIGTERM, SIGINT};
}

// Real signals, one right after the other: the later ones neither end the
// program at once nor run the end again; the end runs once, for the first, and
// the program ends by the first.
void TestEndsFromOutside::laterSignalsWaitForTheEndOfTheFirst() {
    QFETCH(QList<int>, sent);
    Game game;
    BuyCard(game.form(), 1, kNoHit);
    int ends = 0;
    platform::WatchEndsFromOutside([&ends] {
        ++ends;
        Form1::Instance()->EndFromOutside();
    });

    for (int signal : sent)
        ::kill(::getpid(), signal);
    QTRY_COMPARE(game.doubles().system.signalEnds, QList<int>{sent.first()});
    QCoreApplication::processEvents();

    QCOMPARE(ends, 1);
    QCOMPARE(game.doubles().system.signalEnds, QList<int>{sent.first()});
    QCOMPARE(savefile::Decode(ReadBytes(game.doubles().saveFile())).record.Money, 10000);
    QVERIFY(!QFile::exists(lockOf(game.doubles())));
}

namespace {
int g_ownHandlerCalls = 0;
void ownHandler(int) { ++g_ownHandlerCalls; }
}  // namespace

void TestEndsFromOutside::aSignalIgnoredAtStartStaysIgnored_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignored");  // before the watch: ignored, or a handler of its own
    for (const auto& [signal, name] : {std::pair{SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}}) {
        QTest::addRow("%s ignored (nohup, a script's background job)", name) << signal << true;
        QTest::addRow("%s with a handler of its own", name) << signal << false;
    }
}

// As nohup and a shell's background job leave it: a signal ignored when the
// watch begins stays ignored while it watches, and the game goes on. One that
// was not is watched, and turning the watch off puts back what it did before.
void TestEndsFromOutside::aSignalIgnoredAtStartStaysIgnored() {
    QFETCH(int, signal);
    QFETCH(bool, ignored);
    struct sigaction original {};
    ::sigaction(signal, nullptr, &original);
    struct sigaction before {};
    before.sa_handler = ignored ? SIG_IGN : ownHandler;
    sigemptyset(&before.sa_mask);
    ::sigaction(signal, &before, nullptr);
    const auto handlerNow = [signal] {
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        return now.sa_handler;
    };

    Game game;
    platform::WatchEndsFromOutside([] { Form1::Instance()->EndFromOutside(); });
    if (ignored) {
        QVERIFY(handlerNow() == SIG_IGN);
        ::kill(::getpid(), signal);
        QTest::qWait(50);
        QVERIFY(game.doubles().system.signalEnds.isEmpty());
        QVERIFY(game.form().Session.Open);
        QVERIFY(QFile::exists(lockOf(game.doubles())));
    } else {
        QVERIFY(handlerNow() != ownHandler && handlerNow() != SIG_IGN && handlerNow() != SIG_DFL);
    }

    platform::WatchEndsFromOutside(nullptr);
    QVERIFY(handlerNow() == before.sa_handler);
    if (!ignored) {
        g_ownHandlerCalls = 0;
        ::kill(::getpid(), signal);
        QCOMPARE(g_ownHandlerCalls, 1);
    }
    ::sigaction(signal, &original, nullptr);
}

QTEST_MAIN(TestEndsFromOutside)
#include "tst_ends_from_outside.moc"
