// The gamepad built-ins: the slots of g_Gamepads and the mapping database.
#pragma once

// Registers the gamepad_ built-ins, then fills the mapping database and
// loads XInput.
void RegisterGamepadBuiltins();
