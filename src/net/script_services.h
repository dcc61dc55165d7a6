// What this layer gives the script layer: the extension packages' functions
// for the function name space and the platform services' constants for the
// constant table.
#pragma once

// Called by start-up (Runtime_InstallServices); calling it again changes
// nothing.
void Net_InstallScriptServices();
