// Fenyra: start the main window and run the game.
#include "lottery/Form1.h"
#include "platform/Look.h"
#include "platform/Platform.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::PrepareApplication(app);
    // The window lives until main() returns, and its lock on the save with it,
    // however the program ends.
    const auto form1 = std::make_unique<Form1>();
    form1->Form_Load();
    if (platform::ProgramEnded())
        return 0;
    form1->show();
    return app.exec();
}
