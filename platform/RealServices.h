#pragma once
// The real implementations of the platform services, on Qt.

#include "platform/Platform.h"

namespace platform {

Dialogs& RealDialogs();
RandomSource& RealRandom();
SoundPlayer& RealSoundPlayer();
Screen& RealScreen();
System& RealSystem();
HelpViewer& RealHelpViewer();

}  // namespace platform
