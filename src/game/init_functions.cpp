#include "game/init_functions.h"

#include "audio/builtins_audio.h"
#include "core/console.h"
#include "data/builtins_buffer.h"
#include "data/builtins_ds.h"
#include "data/builtins_file.h"
#include "game/builtins_instance.h"
#include "game/builtins_misc.h"
#include "game/builtins_resource.h"
#include "gfx/builtins_3d.h"
#include "gfx/builtins_graphic.h"
#include "gfx/shader_table.h"
#include "gfx/vertex_buffer.h"
#include "gfx/vertex_format.h"
#include "input/builtins_dialog.h"
#include "input/builtins_gamepad.h"
#include "input/builtins_gesture.h"
#include "input/builtins_highscore.h"
#include "input/builtins_interaction.h"
#include "net/builtins_network.h"
#include "net/builtins_steam.h"
#include "net/platform_services.h"
#include "physics/builtins_particles.h"
#include "physics/builtins_physics.h"
#include "room/builtins_layer.h"
#include "vm/builtins_array.h"
#include "vm/builtins_math.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_string.h"

// The order of this table is the order of the function indices, which the
// loader resolves names into; never reorder rows or registrars. A family's
// registrar joins its row when its subsystem is built; until then the row
// registers nothing (Action never registers anything; HighScore only loads).
// The script layer's own families (vm/script_layer_functions.h) sit at their
// places: math, array and string in Math.., scripts at the end of
// Resource.., the object model's internal built-ins at the end of Pellix...
namespace {

using Registrar = void (*)();

struct FunctionFamily {
    const char* label;  // null: the family is registered without a label
    Registrar registrars[4];
};

const FunctionFamily kFamilies[] = {
    {"HighScore..", {InitHighScoreFunctions}},  // loads the high-score table
    {"Game..", {InitGameFunctions}},
    {"Math..", {InitMathFunctions, InitArrayFunctions, InitStringFunctions}},
    {"Graphic..", {InitGraphicFunctions}},
    {"Action..", {}},
    {"File..", {InitFileFunctions}},
    {"Resource..", {InitResourceFunctions}},
    {"Interaction..", {RegisterInteractionBuiltins}},  // keyboard, mouse, splash, dialogs, high scores, gestures
    {"3D..", {Init3DFunctions}},
    {"Particle..", {InitParticleFunctions}},
    {"Misc..", {InitMiscFunctions}},
    {"DS..", {InitDsFunctions}},
    {"Sound..", {InitSoundFunctions}},
    {"Physics..", {InitPhysicsFunctions}},
    {"Gamepad..", {RegisterGamepadBuiltins}},
    {"Buffers..", {InitBufferFunctions, InitVertexBuilderFunctions}},  // buffers, then the vertex builder
    {"Networking..", {InitNetworkFunctions}},
    {"Shaders..", {InitShaderFunctions, InitVertexFormatFunctions, RegisterSteamBuiltins, InitPushFunctions}},  // shaders, vertex formats, Steam, push notifications
    {"Pellix..", {RegisterPellixFunctions}},  // platform services, ending with the object model's internal built-ins
    {nullptr, {RegisterWin8Stubs}},  // Windows 8 stubs
    {nullptr, {RegisterLayerBuiltins}},  // layers, tiles and tilemaps
};

}  // namespace

void InitFunctions()
{
    ReserveBuiltinFunctions(kBuiltinFunctionsReserved);
    for (const FunctionFamily& family : kFamilies) {
        if (family.label) StartupConsole->Output("%s", family.label);
        for (Registrar registrar : family.registrars) {
            if (registrar) registrar();
        }
    }
    StartupConsole->Output("Fini\n");
}
