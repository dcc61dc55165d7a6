// The scripts' step of the game's start-up and shutdown.
#pragma once

// Makes the method prototype, compiles every script (a failure raises
// "COMPILATION ERROR in Script: ..."), waits for a debugger when asked to,
// runs the global initialisers and, with the object-model flag, the scripts'
// top-level bodies. False stops the start-up.
bool Script_Prepare();
// Releases the script table and the global initialisers' code objects.
void Script_Free();
