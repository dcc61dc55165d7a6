// Minimal: the audio tick the frame loop runs once per frame, until audio is
// built: no voices to update.
#pragma once

void Audio_Tick();
