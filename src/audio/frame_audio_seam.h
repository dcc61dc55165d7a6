// Stand-in until audio is built: the frame loop's audio tick has no voices to update.
#pragma once

void Audio_Tick();
