// Start-up of audio: Audio_Init opens the sound hardware. Stand-in for the
// rest until the audio layer is built: there are no sounds to prepare and no
// "audio available" event is posted.
#pragma once

// Opens the output device and its context unless "-noaudio" was given.
void Audio_Init();
// True: there is nothing to prepare.
bool Audio_Prepare();
// Posts the asynchronous event that the audio system is available.
void Audio_PostAvailableEvent();
