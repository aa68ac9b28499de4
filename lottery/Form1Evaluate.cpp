// The prize evaluation after the fifth number.
#include "lottery/Form1.h"

void Form1::Atari_Hazure() {}
