// The miscellaneous built-in group: event calls, external calls, debug output
// and commands, the GIF writer, alarms, variables by name, the collector, the
// clipboard, dates, the game speed and extension options.
#pragma once

void InitMiscFunctions();
