// The saved game in "Save.ini" and the check text of the money.
#include "lottery/Form1.h"

#include "platform/Platform.h"

void Form1::FillCodeTable() {}
QString Form1::EncodeMoneyCheck(int32_t) { return QString(); }
int32_t Form1::DecodeMoneyCheck(const QString&) { return 0; }
void Form1::ReadSaveFile() {}
bool Form1::CheckMoneyAtStartup() { return true; }

void Form1::Form_Unload(bool&) { platform::EndProgram(); }
