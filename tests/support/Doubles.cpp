/*
 * Implements the recording doubles of the platform services and the fixture that installs them.
 * Each fake records what the game asked of it in public lists and counters that a test reads
 * afterwards. The dialogs and the random source hand back answers a test queued in advance, and
 * fall back to a default when nothing is queued. GameDoubles owns one of each double and a
 * temporary folder. Its constructor registers them all with the platform layer and its destructor
 * unregisters them, so the fixture must outlive every call the game makes to the platform.
 */
#include "support/Doubles.h"

#include "common/CommonModule.h"
#include "platform/Errors.h"

namespace testing_support {

// The call is recorded and whileOpen runs before an answer is chosen, so a hook already sees the
// box in calls while it is pending.
int FakeDialogs::msgBox(const QString& text, int style, const QString& title) {
    BoxCall call;
    call.kind = BoxCall::Message;
    call.text = text;
    call.style = style;
    call.title = title;
    calls.append(call);
    if (whileOpen)
        whileOpen(call);
    if (!messageAnswers.empty()) {
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // With no queued answer, the low four bits of style pick the reply: 4 answers vbYes and every
    // other value vbOK. For example, style 36 gives 36 & 15 = 4, so Yes.
    const int buttons = style & 0x0F;
    return buttons == 4 ? platform::vbYes : platform::vbOK;
}

QString FakeDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    BoxCall call;
    call.kind = BoxCall::Input;
    call.text = prompt;
    call.title = title;
    call.defaultText = defaultText;
    calls.append(call);
    if (whileOpen)
        whileOpen(call);
    if (!inputAnswers.empty()) {
        QString answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }
    return defaultText;
}

QList<BoxCall> FakeDialogs::messages() const {
    QList<BoxCall> out;
    for (const auto& c : calls)
        if (c.kind == BoxCall::Message)
            out.append(c);
    return out;
}

QList<BoxCall> FakeDialogs::inputs() const {
    QList<BoxCall> out;
    for (const auto& c : calls)
        if (c.kind == BoxCall::Input)
            out.append(c);
    return out;
}

void ScriptedRandom::randomize() {
    ++randomizeCount;
    if (failRandomizeWith != 0)
        platform::Raise(failRandomizeWith);
}

float ScriptedRandom::next() {
    ++drawn;
    if (!script.empty()) {
        const float v = script.front();
        script.pop_front();
        return v;
    }
    // The seeded generator takes over here. The top 24 bits of a 32-bit draw divided by 2^24 give
    // a value in [0, 1), at most 16777215 / 16777216.
    return static_cast<float>(fallback_() >> 8) / 16777216.0f;
}

void ScriptedRandom::pushIndex(int k, int n) {
    // Aiming at the middle of slot k keeps truncation away from the slot's edges: k = 2 and n = 5
    // queue 0.5, and 0.5 * 5 = 2.5 truncates to 2.
    script.push_back((static_cast<float>(k) + 0.5f) / static_cast<float>(n));
}

void FakeSound::play(const QByteArray& wave, bool loop) {
    int number = -1;
    // The wave is identified by comparing it with each resource 101 to 108; a wave that matches
    // none is recorded as -1.
    for (int n = 101; n <= 108; ++n) {
        if (platform::LoadWaveResource(n) == wave) {
            number = n;
            break;
        }
    }
    plays.append({number, loop});
    playing = true;
    looping = loop;
    current = number;
}

void FakeSound::stop() {
    if (onStop)
        onStop();
    ++stops;
    playing = false;
    looping = false;
    current = 0;
}

QList<int> FakeSound::numbers() const {
    QList<int> out;
    for (const auto& p : plays)
        out.append(p.number);
    return out;
}

// Members are constructed before this body runs and destroyed after the destructor's body, so the
// platform never holds a pointer to a double that does not exist yet or any more.
GameDoubles::GameDoubles() {
    system.folder = folder.path();
    platform::SetDialogs(&dialogs);
    platform::SetRandomSource(&random);
    platform::SetSoundPlayer(&sound);
    platform::SetScreen(&screen);
    platform::SetSystem(&system);
    platform::SetHelpViewer(&help);
    platform::ResetProgramEnded();
    ResetCommonModule();
}

GameDoubles::~GameDoubles() {
    platform::SetDialogs(nullptr);
    platform::SetRandomSource(nullptr);
    platform::SetSoundPlayer(nullptr);
    platform::SetScreen(nullptr);
    platform::SetSystem(nullptr);
    platform::SetHelpViewer(nullptr);
    platform::ResetProgramEnded();
    ResetCommonModule();
}

QString GameDoubles::saveFile() const { return SaveFilePath(); }

}  // namespace testing_support
