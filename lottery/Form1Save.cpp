// The saved game in "Save.ini" and the check text of the money; the lock that
// keeps one game to a save; the close, and the end that comes from outside.
#include "lottery/Form1.h"
#include "rules/SaveFile.h"

#include "ending/Form5.h"
#include "platform/Platform.h"
#include "race/Form4.h"
#include "rules/InFlight.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace platform;

QString Form1::EncodeMoneyCheck(int32_t money) { return moneycheck::Encode(money, moneycheck::GameTable()); }

int32_t Form1::DecodeMoneyCheck(const QString& check) {
    return moneycheck::Decode(check, moneycheck::GameTable());
}

void Form1::ReadSaveFile() {
    if (!savefile::Present(Session.Place))
        return;
    savefile::SavedGame game = savefile::Decode(savefile::ReadFile(Session.Place));
    DrawCount = game.drawCount;
    SaveData = std::move(game.record);
}

bool Form1::CheckMoneyAtStartup() {
    if (DecodeMoneyCheck(SaveData.MoneyCheck) == SaveData.Money)
        return true;
    const QChar cr(u'\r');
    const QString text = QStringLiteral("保存ファイルが改ざんされた形跡があります。") + cr +
                         QStringLiteral("「はい」を押すとソフトが終了します") + cr +
                         QStringLiteral("「いいえ」を押すとデータを初期化します。") + cr +
                         QStringLiteral("初期化すると所持金などのデータは消滅しますが、次回起動時正常に動作するようになります");
    // Only いいえ wipes: a box closed without an answer (the program ending
    // under it) ends as はい does, with the save kept.
    if (MsgBox(text, vbExclamationYesNo, QStringLiteral("異常：ソフトが起動できません")) != vbNo) {
        EndProgram();
        return false;
    }
    Session.Wipe();
    MsgBox(QStringLiteral("初期化されました。再び起動してください"), vbInformation, QStringLiteral("Fenyra"));
    EndProgram();
    return false;
}

bool Form1::LockTheSave() {
    const QChar cr(u'\r');
    const auto refuse = [](const QString& text) {
        MsgBox(text, vbExclamation, QStringLiteral("起動できません"));
        EndProgram();
        return false;
    };
    // The save is where the links of "Save.ini" lead, and so is its lock: one
    // save is played by one game at a time, whichever folders lead to it.
    const QString place = savefile::RealPlace(SaveFilePath());
    if (!place.isEmpty())
        Session.Lock = std::make_unique<savefile::GameLock>(place);
    const auto state = Session.Lock ? Session.Lock->state() : savefile::GameLock::State::Unavailable;
    switch (state) {
    case savefile::GameLock::State::Held:
        Session.Place = place;
        // Only the game that holds the save cleans up after a cut-off write.
        savefile::RemoveLeftovers(Session.Place);
        return true;
    case savefile::GameLock::State::HeldByAnother: {
        // Two games on one save would each save over the other's rounds. A save
        // kept in another folder (Save.ini a link) is named: the game that plays
        // it runs there, not here.
        const QString folder = QFileInfo(place).absolutePath();
        const bool own = folder == QDir(QFileInfo(SaveFilePath()).absolutePath()).canonicalPath();
        return refuse(QStringLiteral("Fenyraはこのフォルダですでに起動しています。") + cr +
                      (own ? QString() : QDir::toNativeSeparators(folder) + cr) +
                      QStringLiteral("同じフォルダのFenyraは一度にひとつしか起動できません"));
    }
    case savefile::GameLock::State::Stuck: {
        const QFileInfo lock(Session.Lock->path());
        const bool folder = lock.isDir() && !lock.isSymLink();
        return refuse(QStringLiteral("Fenyraのロックファイルを削除できません。") + cr +
                      QDir::toNativeSeparators(lock.filePath()) + cr +
                      (folder ? QStringLiteral("このフォルダを削除してから、もう一度起動してください")
                              : QStringLiteral("このファイルを削除してから、もう一度起動してください")));
    }
    case savefile::GameLock::State::Unavailable:
        break;
    }
    // Nothing could be saved at the close: say so before a round is played.
    const QString folder = QFileInfo(place.isEmpty() ? SaveFilePath() : place).absolutePath();
    return refuse(QStringLiteral("このフォルダにはゲームを保存できません。") + cr +
                  QDir::toNativeSeparators(folder) + cr +
                  QStringLiteral("Fenyraは所持金と履歴をこのフォルダに保存します。") + cr +
                  QStringLiteral("書き込みのできるフォルダに置いてから起動してください"));
}

void Form1::Form_Unload(bool& cancel) {
    RunHandler(QStringLiteral("Form1_Unload"), [this, &cancel] {
        if (DrawState != DrawPhase::None) {
            MsgBox(QStringLiteral("抽選中は終了できません"), vbExclamation, QStringLiteral("終了できません"));
            cancel = true;
            return;
        }
        for (int i = 0; i < 5; ++i) {
            bool bought = false;
            for (int j = 0; j < 5; ++j)
                bought = bought || Cards[j][i] != 0;
            if (bought) {
                MsgBox(QStringLiteral("カードを購入しているので終了できません。"), vbExclamation,
                       QStringLiteral("終了できません"));
                cancel = true;
                return;
            }
        }
    });
    if (cancel)
        return;
    if (!SaveTheGame()) {
        cancel = true;
        return;
    }
    Session.Open = false;
    EndProgram();
}

bool Form1::SaveTheGame() {
    for (;;) {
        // A failed write keeps the earlier save.
        const bool saved =
            RunHandler(QStringLiteral("Form1_Unload"), [this] { Session.Write(SaveData, DrawCount); });
        if (saved)
            return true;
        // The whole session is at stake: the player may free the disk or the
        // folder and try again, or leave with the earlier save as it was.
        const QChar cr(u'\r');
        const int answer = MsgBox(QStringLiteral("ゲームを保存できませんでした。") + cr +
                                      QStringLiteral("「はい」を押すともう一度保存します") + cr +
                                      QStringLiteral("「いいえ」を押すと保存せずに終了します（今回遊んだ分は失われます）"),
                                  vbExclamationYesNo, QStringLiteral("保存できません"));
        if (answer == vbYes)
            continue;
        // いいえ leaves with the earlier save. A box closed without an answer (the
        // program ending under it) does neither: trying again would ask a box no
        // one sees, and leaving would throw the session away. The close does not
        // happen, and the session stays open for whatever ends the program.
        return answer == vbNo;
    }
}

void Form1::EndFromOutside() {
    if (Session.Open) {
        Session.Open = false;
        HandBackWhatIsInFlight();
        const std::optional<GameError> failure =
            FailureOfSteps([this] { Session.Write(SaveData, DrawCount); });
        // No one is left to ask: the earlier save stays as it was.
        if (failure)
            std::fprintf(stderr,
                         "Fenyra: the game could not be saved to %s (error %d: %s: %s); the earlier save is kept\n",
                         qPrintable(QDir::toNativeSeparators(Session.Place)), failure->number,
                         qPrintable(ErrorDescription(failure->number)), qPrintable(failure->detail));
    }
    Session.Release();
}

void Form1::HandBackWhatIsInFlight() {
    // The windows' state, as the rules of the end read it.
    lottery::InFlight inFlight;
    inFlight.endingOpen = Form5::Instance() != nullptr;
    if (const Form4* race = Form4::Instance())
        inFlight.race = race->InFlight();
    if (PrizeDue)
        inFlight.prizeDue = PrizeMoney;
    inFlight.drawRunning = DrawState != DrawPhase::None;
    inFlight.boughtCards = lottery::BoughtCards(Cards);
    for (const QString& unpaid : lottery::HandBack(SaveData, DrawCount, inFlight))
        std::fprintf(stderr, "Fenyra: at the end, %s\n", qPrintable(unpaid));
}
