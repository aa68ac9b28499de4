#pragma once
// The desktop services the game talks to, each behind a small interface so that
// the tests can put a double in its place. The free functions below are what
// the game code calls; they go to the installed service.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace platform {

// ---- Message and input boxes -------------------------------------------------

// Box styles the game uses.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbQuestionOKCancel = 33,      // question icon, OK and Cancel
    vbQuestionYesNo = 36,         // question icon, Yes and No
    vbExclamation = 48,           // exclamation icon, OK
    vbExclamationYesNo = 52,      // exclamation icon, Yes and No
    vbInformation = 64,           // information icon, OK
};

// Answers of a message box. A box with Yes and No that closes without either
// (the program ending under it) gives vbNoAnswer; the other boxes answer their
// Cancel, or their OK when they have no Cancel.
enum MsgAnswer : int { vbNoAnswer = 0, vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal; a CR alone in text is a line break. Returns one of MsgAnswer.
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    // Modal; returns the typed text, or an empty text on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

int MsgBox(const QString& text, int style, const QString& title);
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText);

// ---- Random source -------------------------------------------------------------

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void randomize() = 0;   // seed from the clock
    virtual float next() = 0;       // uniform in [0, 1)
};

void Randomize();
float Rnd();
// The integer part of a random value times n: 0 .. n - 1.
int RndInt(int n);

// ---- Sound -----------------------------------------------------------------------

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays a complete RIFF WAVE image asynchronously; a new play ends the one in
    // progress. The player keeps its own copy of the image while it plays.
    virtual void play(const QByteArray& wave, bool loop) = 0;
    virtual void stop() = 0;
};

void PlaySoundImage(const QByteArray& wave, bool loop);
void StopSound();

// ---- Program resources -------------------------------------------------------------

// WAVE resource n (101 .. 108) as a byte image; raises an error when it is missing.
QByteArray LoadWaveResource(int n);

// A picture of the game's resources (":/pictures/..."), read by the format its
// name ends in (BMP or PNG) without asking the image plugins first.
QImage LoadPicture(const QString& path);

// ---- Screen and units ----------------------------------------------------------------

constexpr int TwipsPerPixel = 15;
inline int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
inline int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
// Whole pixels of a place in twips, rounding towards minus infinity (a window
// 1 twip left of the screen's edge lies 1 pixel left of it).
inline int TwipsToPixelsFloor(int twips) {
    return twips >= 0 ? twips / TwipsPerPixel : -((-twips + TwipsPerPixel - 1) / TwipsPerPixel);
}

class Screen {
public:
    virtual ~Screen() = default;
    virtual float widthTwips() = 0;
    virtual float heightTwips() = 0;
};

float ScreenWidthTwips();
float ScreenHeightTwips();

// ---- Files, folder, clock ----------------------------------------------------------------

class System {
public:
    virtual ~System() = default;
    // The folder of the running program, without a final "/" except for the root.
    virtual QString appPath() = 0;
    // The current date and time as text in the system's general date form.
    virtual QString nowText() = 0;
    // Ends the program at once: no window's closing steps run.
    virtual void endProgram() = 0;
    // Ends the program by a signal that came from outside, once the game has
    // done what the signal asked of it: as the signal's default action would,
    // so that whoever sent it sees the program end by it.
    virtual void endBySignal(int signal) = 0;
};

QString AppPath();
QString NowText();
void EndProgram();
// True once EndProgram has been called in this run.
bool ProgramEnded();

bool FileExists(const QString& path);
// Deletes a file; raises an error when it cannot.
void Kill(const QString& path);

// ---- Ends from outside ------------------------------------------------------------------

// Watches for what ends the game from outside: SIGTERM (a shutdown, `kill`),
// SIGHUP (a logout, the terminal closed), SIGINT (Ctrl+C in the terminal that
// started the game), and the display going away (the toolkit then calls exit()).
// `end` runs once, for the first of them, on the game's thread: from the event
// loop for a signal, whatever box, menu or window is open, and at exit for the
// display. It must open no window and no box. After it the program ends: by the
// signal (System::endBySignal), or as the exit goes on.
// - Once an end signal has come, more of them, of any kind, wait: the program
//   ends by the first, after `end` (only SIGKILL ends it sooner).
// - A signal that comes when no event loop can take it (during the close's own
//   save, or the end at exit) ends the program by it at exit, after `end`.
// - A signal that is ignored when the watch begins (nohup, a shell's background
//   job) stays ignored.
// nullptr stops watching, and puts back what each signal did before.
void WatchEndsFromOutside(std::function<void()> end);

// ---- Help viewer ----------------------------------------------------------------------

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the help file at its contents in a window owned by owner.
    virtual void showContents(QWidget* owner, const QString& helpFile) = 0;
};

void ShowHelpContents(QWidget* owner, const QString& helpFile);

// ---- Installation of services -------------------------------------------------------------

// Each setter installs a service and returns the previous one; nullptr puts the
// real one back. The caller keeps ownership of what it installs.
Dialogs* SetDialogs(Dialogs* d);
RandomSource* SetRandomSource(RandomSource* r);
SoundPlayer* SetSoundPlayer(SoundPlayer* s);
Screen* SetScreen(Screen* s);
System* SetSystem(System* s);
HelpViewer* SetHelpViewer(HelpViewer* h);
// Forgets that the program ended (for tests that start the game again).
void ResetProgramEnded();

}  // namespace platform

// Makes sure the game's compiled-in pictures and sounds are registered.
void EnsureGameResources();
