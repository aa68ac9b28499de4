#include "race/Form4.h"

void Form4::ShowForm() {}
