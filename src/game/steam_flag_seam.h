// Minimal stand-in for the run-state flag set by the "-steam" option or the
// game header's Steam bit, until the command line and header scan set it.
#pragma once

extern bool SteamFlag;
