// Fenyra: start the main window and run the game.
#include "lottery/Form1.h"
#include "platform/FirstFrame.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "platform/SoundModule.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::PrepareApplication(app);
    // The window lives until main() returns, and its lock on the save with it,
    // however the program ends.
    const auto form1 = std::make_unique<Form1>();
    // A shutdown, a logout, Ctrl+C or the display going away end the game as an
    // accepted close would: saved, with nothing in flight lost.
    platform::WatchEndsFromOutside([] {
        if (Form1* game = Form1::Instance())
            game->EndFromOutside();
    });
    form1->Form_Load();
    if (platform::ProgramEnded())
        return 0;
    // No sound plays before the first draw: the sound library loads once the
    // window is on the screen (a start timed to its first frame ends there).
    if (!platform::ExitAfterFirstFrameIfAsked(form1.get()))
        platform::AfterFirstFrame(form1.get(), [] { platform::LoadSound(); });
    form1->show();
    return app.exec();
}
