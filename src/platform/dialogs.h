// Messages that must reach the player.
#pragma once

// Shows a top-most message box with an OK button and gives its result (1 for
// OK). Without a display the text goes to standard error.
int Platform_ShowMessage(const char* utf8Text);
