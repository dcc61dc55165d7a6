// The instance built-ins (create, copy, change, destroy, count, find,
// activate, deactivate) and InitGameFunctions, the one registrar of the game
// family: the instance, collision, motion and room and game control built-ins.
#pragma once

// Registers the whole game family.
void InitGameFunctions();
// The instance built-ins alone (the first rows of the family).
void InitInstanceFunctions();
