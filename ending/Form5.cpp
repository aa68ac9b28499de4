#include "ending/Form5.h"

void Form5::ShowForm() {}
