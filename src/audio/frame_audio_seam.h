// Stand-in until the audio tick is built: of the frame's audio work it only
// lets the Ogg side print its threads' messages and release ended voices.
#pragma once

void Audio_Tick();
