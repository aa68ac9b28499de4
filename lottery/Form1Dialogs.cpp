// The buttons that open the settings dialog and the history window.
#include "lottery/Form1.h"

void Form1::Command7_Click() {}
void Form1::Command8_Click() {}
