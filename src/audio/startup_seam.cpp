/*
 * Passes the command line's audio switch to the sound hardware at start-up.
 */
#include "audio/startup_seam.h"

#include "audio/sound_hardware.h"
#include "game/command_line.h"

void Audio_Init() { g_SoundHardware.Init(g_CommandLine.audioOn); }
bool Audio_Prepare() { return true; }
void Audio_PostAvailableEvent() {}
