// The saved game in "Save.ini" and the check text of the money.
#include "lottery/Form1.h"
#include "rules/SaveFile.h"

#include "platform/Platform.h"

using namespace platform;

QString Form1::EncodeMoneyCheck(int32_t money) { return moneycheck::Encode(money, moneycheck::GameTable()); }

int32_t Form1::DecodeMoneyCheck(const QString& check) {
    return moneycheck::Decode(check, moneycheck::GameTable());
}

void Form1::ReadSaveFile() {
    const QString path = SaveFilePath();
    if (!savefile::Present(path))
        return;
    savefile::SavedGame game = savefile::Decode(savefile::ReadFile(path));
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
    if (MsgBox(text, vbExclamationYesNo, QStringLiteral("異常：ソフトが起動できません")) == vbYes) {
        EndProgram();
        return false;
    }
    if (FileExists(SaveFilePath()))
        Kill(SaveFilePath());
    MsgBox(QStringLiteral("初期化されました。再び起動してください"), vbInformation, QStringLiteral("Fenyra"));
    EndProgram();
    return false;
}

bool Form1::LockTheFolder() {
    FolderLock = std::make_unique<savefile::GameLock>(SaveFilePath());
    switch (FolderLock->state()) {
    case savefile::GameLock::State::HeldByAnother:
        // Two games in one folder would each save over the other's rounds.
        MsgBox(QStringLiteral("Fenyraはこのフォルダですでに起動しています。") + QChar(u'\r') +
                   QStringLiteral("同じフォルダのFenyraは一度にひとつしか起動できません"),
               vbExclamation, QStringLiteral("起動できません"));
        EndProgram();
        return false;
    case savefile::GameLock::State::Held:
        // Only the game that holds the folder cleans up after a cut-off write.
        savefile::RemoveLeftovers(SaveFilePath());
        return true;
    case savefile::GameLock::State::Unavailable:
        break;
    }
    return true;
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
    SaveTheGame();
    EndProgram();
}

void Form1::SaveTheGame() {
    for (;;) {
        const bool saved = RunHandler(QStringLiteral("Form1_Unload"), [this] {
            SaveData.MoneyCheck = EncodeMoneyCheck(SaveData.Money);
            if (FolderLock && FolderLock->state() == savefile::GameLock::State::Held)
                savefile::RemoveLeftovers(SaveFilePath());
            // A failed write keeps the earlier save (see WriteFile).
            savefile::WriteFile(SaveFilePath(), savefile::Encode(DrawCount, SaveData));
        });
        if (saved)
            return;
        // The whole session is at stake: the player may free the disk or the
        // folder and try again, or leave with the earlier save as it was.
        const QChar cr(u'\r');
        const int answer = MsgBox(QStringLiteral("ゲームを保存できませんでした。") + cr +
                                      QStringLiteral("「はい」を押すともう一度保存します") + cr +
                                      QStringLiteral("「いいえ」を押すと保存せずに終了します（今回遊んだ分は失われます）"),
                                  vbExclamationYesNo, QStringLiteral("保存できません"));
        if (answer != vbYes)
            return;
    }
}
