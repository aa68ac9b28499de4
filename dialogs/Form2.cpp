#include "dialogs/Form2.h"

void Form2::ShowForm() {}
