// The store's built-ins, registered in the "Shaders.." row of the start-up
// table after the vertex formats.
#pragma once

// Starts the store (Steam_Init), then registers the 81 steam_* names.
void RegisterSteamBuiltins();
