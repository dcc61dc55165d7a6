// Stand-in until input is built: there is no input state to reset.
#pragma once

// Resets all keyboard and mouse state.
void IO_Clear();
