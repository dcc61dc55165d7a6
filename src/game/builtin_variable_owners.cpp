// Every subsystem's built-in variable rows, registered at start-up. The
// order of these calls does not matter: the script engine's list fixes each
// row's place.
#include "game/builtin_vars_game.h"
#include "net/os_builtin_vars.h"
#include "physics/builtin_vars_physics.h"
#include "room/builtin_vars_room.h"

void Runtime_RegisterBuiltinVariables()
{
    Motion_RegisterBuiltinVariables();
    InstanceSprite_RegisterBuiltinVariables();
    PathTimeline_RegisterBuiltinVariables();
    Game_RegisterBuiltinVariables();
    Env_RegisterBuiltinVariables();
    Physics_RegisterBuiltinVariables();
    Room_RegisterBuiltinVariables();
    RegisterOsBuiltinVars();
}
