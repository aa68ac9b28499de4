// The mascot's chatter and the help button.
#include "lottery/Form1.h"

void Form1::FillChatLines() {}
void Form1::Timer2_Timer() {}
void Form1::Command9_Click() {}
