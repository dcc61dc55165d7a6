// Minimal: what start-up asks of audio, until audio is built: no device is
// opened, there are no sounds to prepare, and no event is posted.
#pragma once

void Audio_Init();
// Minimal: true, there is nothing to prepare.
bool Audio_Prepare();
// Posts the asynchronous event that the audio system is available.
void Audio_PostAvailableEvent();
