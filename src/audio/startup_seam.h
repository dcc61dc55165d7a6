// Stand-in until audio is built: start-up opens no device, has no sounds to
// prepare and posts no "audio available" event.
#pragma once

void Audio_Init();
// True: there is nothing to prepare.
bool Audio_Prepare();
// Posts the asynchronous event that the audio system is available.
void Audio_PostAvailableEvent();
