#pragma once
// The sound library: the player and Qt Multimedia with it live in
// libfenyra_sound.so beside the program (WavePlayer.h), loaded when the first
// sound asks for it or, in the program, right after the main window's first
// frame, so that the start does not wait for it and the first sound does not
// either. Without the library, or where it cannot be loaded, the game is silent,
// as on a machine without audio output.

namespace platform {

// Loads the sound library now, unless it is loaded (RealSoundPlayer() loads it too).
void LoadSound();

}  // namespace platform
