// The draw: numbering the round, choosing the numbers, the animation and the reveal.
#include "lottery/Form1.h"

void Form1::Command6_Click() {}
void Form1::Timer1_Timer() {}
void Form1::CompleteBar() {}
