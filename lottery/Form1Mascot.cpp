// The mascot's chatter and the help button.
#include "lottery/Form1.h"

#include "platform/Platform.h"

namespace {

// What the mascot says, in the order it says it.
constexpr const char16_t* kChatLines[170] = {
    // 0 ..
    u"グットラック", u"あー", u"赤太郎です", u"いい天気", u"いい判断！", u"くらくら", u"うーん", u"わっつ？", u"はー", u"睨んだとおり",
    // 10 ..
    u"まあまあ", u"どんたく？", u"今日は吉", u"いい日旅立ち", u"ふわい？", u"きあいだぁー", u"腹ペコです", u"難しい判断", u"ジュラルミン", u"そんなぁ",
    // 20 ..
    u"気にしないで", u"青太郎苦手", u"ヌペラです", u"いい感じ", u"いいかも", u"あーオシイ！", u"カツラが・・", u"テレビ見たい", u"乗ってきた？", u"そうです",
    // 30 ..
    u"わたしが", u"赤太郎です", u"ウドンじゃあ", u"ない", u"犬かも", u"ちょと飽きた", u"糸瓜？", u"かんじ苦手", u"グッジョブ！", u"ふむ・・・",
    // 40 ..
    u"ボーナスで", u"僕らが走る！", u"こうご期待", u"これは不思議", u"待ちなさい！", u"奥さん！", u"遊びました", u"黄太郎と友達", u"いいやつだよ", u"猫が寝込んだ",
    // 50 ..
    u"・・・・・", u"ギャンブラー", u"ですね", u"邪魔？", u"うーん", u"いい読み！", u"ねえ、浄水器", u"買わない？", u"ごめん", u"疲れてこない",
    // 60 ..
    u"緑太郎と親戚", u"レバニラ炒め", u"の匂いがする", u"お腹すいた", u"・・・・・", u"あーっ", u"ごめん", u"ブロード坂東", u"なんちゃって", u"天然？",
    // 70 ..
    u"そうかも", u"Not能登半島", u"面白くない？", u"ごめん", u"お金は大事", u"運を掴もう", u"百万貯めると", u"何かが起こる", u"はー", u"というかね",
    // 80 ..
    u"紫太郎と", u"接点がない", u"日本語変？", u"うそー！？", u"・・・・", u"ガンバレー", u"僕犬ですよ", u"何だと思って", u"いたんですか", u"とかね",
    // 90 ..
    u"あたり前田の", u"くさやパック", u"とかね", u"ごめん", u"喉渇いた", u"９時です", u"がんばれぇ", u"ドンタコス", u"濃い毛や", u"はー",
    // 100 ..
    u"・・・・・", u"うんうん・・", u"台風が多い", u"温泉行きたい", u"ホント", u"ふーむ", u"のび太ぁ", u"ドラえもん？", u"ごめん", u"ふふふ",
    // 110 ..
    u"・・・・・・", u"・・・・・", u"・・・・", u"・・・", u"・・", u"・", u"＆％☆＃＊！", u"爆発しました", u"台風一家", u"台風一課",
    // 120 ..
    u"見ないでいい", u"あー疲れた", u"・・・・", u"取り留めない", u"話ばっかり", u"ねえ、タイヤ", u"買わない？", u"駅徒歩４日", u"マンション", u"駅徒歩４年",
    // 130 ..
    u"スウェーデン", u"マンション", u"疲れた", u"大変だ", u"調子どう？", u"そう", u"ふー", u"飽きてきた？", u"僕も", u"儲かったら",
    // 140 ..
    u"お寿司奢って", u"大将", u"緑太郎が家で", u"ずっと寝てる", u"・・・・・", u"きあいだぁー", u"驚いたなぁ", u"・・・・・", u"ジェンガ", u"好きなんだー",
    // 150 ..
    u"あーっ", u"わぁーっ", u"ぎゃーっ", u"じぇあーっ", u"疲れた", u"なんかなあ", u"なんかー", u"うまい馬が", u"埋まった", u"球団ﾏｽｺｯﾄ",
    // 160 ..
    u"に似ている？", u"がんばってる", u"あＤＪふぁＫ", u"どうでもいい", u"じゃーん！", u"どうでもいい", u"奥さん！", u"・・・・・・", u"野菜が高い", u"弁当がいい",
};

// The first line of the cycle: lines 0 to 3 are said once in a game, the rest
// over and over.
constexpr int16_t kChatCycleStart = 4;

}  // namespace

void Form1::FillChatLines() {
    for (int i = 0; i < 170; ++i)
        ChatLines[i] = QString::fromUtf16(kChatLines[i]);
}

// Every nine seconds: the next line in the bubble.
void Form1::Timer2_Timer() {
    // Only a damaged save can hold an index outside the list; such a game picks
    // up the chatter at the start of the cycle, as after the last line.
    if (SaveData.ChatIndex < 0 || SaveData.ChatIndex >= static_cast<int16_t>(ChatLines.size()))
        SaveData.ChatIndex = kChatCycleStart;
    Feny->setText(ChatLines[SaveData.ChatIndex]);
    SaveData.ChatIndex = static_cast<int16_t>(SaveData.ChatIndex + 1);
    if (SaveData.ChatIndex == 170)
        SaveData.ChatIndex = kChatCycleStart;
}

// ヘルプ: the help document beside the program, at its contents, in a window the
// main window owns. Errors of the call are not reported as game errors; the
// button tells them in a box of its own.
void Form1::Command9_Click() {
    QString folder = platform::AppPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString helpFile = folder + QStringLiteral("fenyrahelp.HLP");
    int32_t errorNumber = 0;
    try {
        platform::ShowHelpContents(this, helpFile);
    } catch (const platform::GameError& error) {
        errorNumber = error.number;
    } catch (const std::bad_alloc&) {
        errorNumber = platform::ErrOutOfMemory;
    }
    if (errorNumber == 0)
        return;
    try {
        platform::MsgBox(QStringLiteral("Error") + QString::number(errorNumber) + QLatin1Char(' ') +
                             platform::ErrorDescription(errorNumber),
                         platform::vbOKOnly, QStringLiteral("Fenyraヘルプエラー"));
    } catch (const platform::GameError&) {
        // Nothing more to tell: the game goes on.
    }
}
