// Minimal: the input layer's reset, until input is built: no state to reset.
#pragma once

// Resets all keyboard and mouse state.
void IO_Clear();
