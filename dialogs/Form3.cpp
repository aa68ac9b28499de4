#include "dialogs/Form3.h"

void Form3::ShowForm() {}
