// Fenyra: start the main window and run the game.
#include "lottery/Form1.h"
#include "platform/Look.h"
#include "platform/Platform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::PrepareApplication(app);
    auto* form1 = new Form1;
    form1->Form_Load();
    if (platform::ProgramEnded())
        return 0;
    form1->show();
    const int code = app.exec();
    delete form1;
    return code;
}
