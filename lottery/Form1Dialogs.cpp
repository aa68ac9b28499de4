// The buttons that open the settings dialog and the history window.
#include "lottery/Form1.h"

#include "dialogs/Form2.h"
#include "dialogs/Form3.h"

void Form1::Command7_Click() {
    RunHandler(QStringLiteral("Form1.Command7_Click"), [this] { Form2::ShowForm(this); });
}

void Form1::Command8_Click() {
    RunHandler(QStringLiteral("Form1.Command8_Click"), [this] { Form3::ShowForm(this); });
}
