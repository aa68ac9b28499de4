#pragma once
// Test doubles of the platform services and a fixture that installs them all.

#include "platform/Platform.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <random>

namespace testing_support {

// One message or input box as the game opened it.
struct BoxCall {
    enum Kind { Message, Input } kind = Message;
    QString text;      // message text, or the input box's prompt
    int style = 0;     // message style
    QString title;
    QString defaultText;  // input box only
};

class FakeDialogs final : public platform::Dialogs {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

    QList<BoxCall> calls;
    // Answers used in order; when they run out a message box answers its first
    // button (OK or Yes) and an input box answers its default text.
    std::deque<int> messageAnswers;
    std::deque<QString> inputAnswers;
    // Runs while a box is "open", before it answers (to fire timer ticks meanwhile).
    std::function<void(const BoxCall&)> whileOpen;

    QList<BoxCall> messages() const;
    QList<BoxCall> inputs() const;
    void clear() { calls.clear(); }
};

class ScriptedRandom final : public platform::RandomSource {
public:
    void randomize() override;
    float next() override;

    std::deque<float> script;   // values handed out first, in order
    int randomizeCount = 0;
    int failRandomizeWith = 0;  // an error number that seeding raises, 0 for none
    int drawn = 0;              // values handed out so far
    // Queues value k / n + a little, so that the integer part of Rnd * n is k.
    void pushIndex(int k, int n);

private:
    std::mt19937 fallback_{12345u};
};

class FakeSound final : public platform::SoundPlayer {
public:
    struct Play {
        int number = 0;   // the resource number whose image was played, or -1
        bool loop = false;
    };
    void play(const QByteArray& wave, bool loop) override;
    void stop() override;

    QList<Play> plays;
    int stops = 0;
    // Runs at each stop, before the stop is recorded (to look at the game then).
    std::function<void()> onStop;
    bool playing = false;
    bool looping = false;
    int current = 0;  // resource number playing now, 0 when none
    QList<int> numbers() const;
    void clear() { plays.clear(); stops = 0; }
};

class FixedScreen final : public platform::Screen {
public:
    float widthTwips() override { return width; }
    float heightTwips() override { return height; }
    float width = 1024 * 15;
    float height = 768 * 15;
};

class FakeSystem final : public platform::System {
public:
    QString appPath() override { return folder; }
    QString nowText() override { return now; }
    void endProgram() override { ++ends; }
    void endBySignal(int signal) override { signalEnds.append(signal); }

    QString folder;
    QString now = QStringLiteral("2026/12/16 9:05:07");
    int ends = 0;
    QList<int> signalEnds;  // the signals the program would have ended by
};

class FakeHelp final : public platform::HelpViewer {
public:
    struct Call {
        QWidget* owner = nullptr;
        QString file;
    };
    void showContents(QWidget* owner, const QString& helpFile) override { calls.append({owner, helpFile}); }
    QList<Call> calls;
};

// Installs every double for the life of the fixture, on a fresh temporary
// program folder, with the shared game state reset.
class GameDoubles {
public:
    GameDoubles();
    ~GameDoubles();
    GameDoubles(const GameDoubles&) = delete;
    GameDoubles& operator=(const GameDoubles&) = delete;

    QString saveFile() const;

    FakeDialogs dialogs;
    ScriptedRandom random;
    FakeSound sound;
    FixedScreen screen;
    FakeSystem system;
    FakeHelp help;
    QTemporaryDir folder;
};

}  // namespace testing_support
