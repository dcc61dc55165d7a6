// Hands the script engine's member names, string makers, value text and
// runtime error to the core (g_ScriptServices).
#pragma once

// Called by start-up before any collected object is made; calling it again
// changes nothing.
void VM_InstallCoreServices();
