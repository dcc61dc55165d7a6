// Each handler reads its arguments from the last to the first (so with several
// wrong arguments the getter's error names the last one) and calls its back
// end, which checks the indices; results are reals.
#include "physics/builtins_particles.h"

#include "core/header_flags.h"
#include "core/value.h"
#include "physics/particle_creation.h"
#include "physics/particle_draw.h"
#include "physics/particle_effects.h"
#include "physics/particle_emitters.h"
#include "physics/particle_layers.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"
#include "physics/particle_update.h"
#include "room/layers.h"
#include "room/layer_operations.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"

namespace {

using Args = RValue*;

// Shorthands for the typed getters, with i counted from 0 over the script call's arguments. The
// later arguments go into locals first, so that no back-end call in this file holds more than one
// getter: C++ does not fix the order in which the arguments of one call are evaluated, and two
// getters there could report their errors in either order.
int32_t I(Args a, int i) { return GetArgInt32(a, i); }
float F(Args a, int i) { return GetArgFloat(a, i); }
bool B(Args a, int i) { return GetArgBool(a, i); }

// A string names a layer of the target room, any other value is a layer id.
RoomLayer* ArgLayer(Args a, int i)
{
    // With no target room the argument is still read before null is returned, so a value of the
    // wrong type is reported either way.
    CRoom* room = GetTargetRoom();
    // The kind of the value decides, not its text: the string "12" is looked up as a name, the
    // number 12 as an id.
    if (ArgValue(a, i).Kind() == VALUE_STRING) {
        const char* name = GetArgString(a, i);
        return room != nullptr ? FindLayerByName(room, name) : nullptr;
    }
    // Null can come back from here, so callers test the layer before they use its id.
    const int32_t id = GetArgInt32(a, i);
    return room != nullptr ? FindLayerById(room, id) : nullptr;
}

// Gives each handler the signature that ParticleRow::handler stores. The two instance parameters
// stay unnamed because no handler here uses them. Only F_PartSystemCreateLayer looks at argc,
// since it alone has an optional argument; the others rely on the count in their table row.
#define PARTICLE_BUILTIN(name) void name(RValue& result, CInstance*, CInstance*, [[maybe_unused]] int32_t argc, Args a)

// ---- types --------------------------------------------------------------------------
PARTICLE_BUILTIN(F_PartTypeCreate)
{
    (void)a;
    // The value returned here is what scripts pass back as argument 0 of the other part_type
    // functions.
    SetReal(result, ParticleType_Create());
}
// The comma expression only marks result as used; the handler leaves it as the caller passed it.
// The other one-line handlers without a result do the same.
PARTICLE_BUILTIN(F_PartTypeDestroy) { (void)result, ParticleType_Destroy(I(a, 0)); }
PARTICLE_BUILTIN(F_PartTypeExists) { SetReal(result, ParticleType_Exists(I(a, 0)) ? 1.0 : 0.0); }
PARTICLE_BUILTIN(F_PartTypeClear) { (void)result, ParticleType_Clear(I(a, 0)); }
PARTICLE_BUILTIN(F_PartTypeShape)
{
    (void)result;
    // Read ahead of the call, so that argument 1 is checked before argument 0.
    const int32_t shape = I(a, 1);
    ParticleType_SetShape(I(a, 0), shape);
}
PARTICLE_BUILTIN(F_PartTypeSprite)
{
    (void)result;
    // Declarators in one declaration are initialised from left to right, so this reads arguments
    // 4, 3 and 2 in that order. Reordering them changes which wrong argument gets reported.
    const bool random = B(a, 4), stretch = B(a, 3), animate = B(a, 2);
    const int32_t sprite = I(a, 1);
    // The flags go on in script order (animate, stretch, random), the reverse of the order in
    // which they were read.
    ParticleType_SetSprite(I(a, 0), sprite, animate, stretch, random);
}

// min, max, increment, wiggle after the type.
template <void (*Set)(int32_t, float, float, float, float)>
PARTICLE_BUILTIN(F_PartTypeRange)
{
    (void)result;
    // Set is a template argument, so size, speed and direction each become a plain function that
    // fits the handler pointer. A setter can only be used here if it takes the type and exactly
    // four floats.
    const float wiggle = F(a, 4), increment = F(a, 3), max = F(a, 2), min = F(a, 1);
    Set(I(a, 0), min, max, increment, wiggle);
}

PARTICLE_BUILTIN(F_PartTypeScale)
{
    (void)result;
    const float y = F(a, 2), x = F(a, 1);
    ParticleType_SetScale(I(a, 0), x, y);
}

// Two ints after the type.
template <void (*Set)(int32_t, int32_t, int32_t)>
PARTICLE_BUILTIN(F_PartTypeTwoInts)
{
    (void)result;
    // Shared by life, step, death, the colour mix and the two-colour setter. Whatever the ints
    // mean to the setter, they keep their script order: part_type_life(t, 10, 20) calls
    // ParticleType_SetLife(t, 10, 20).
    const int32_t second = I(a, 2), first = I(a, 1);
    Set(I(a, 0), first, second);
}

PARTICLE_BUILTIN(F_PartTypeOrientation)
{
    (void)result;
    // This sixth argument is why orientation cannot go through F_PartTypeRange, whose setters end
    // at wiggle.
    const bool relative = B(a, 5);
    const float wiggle = F(a, 4), increment = F(a, 3), max = F(a, 2), min = F(a, 1);
    ParticleType_SetOrientation(I(a, 0), min, max, increment, wiggle, relative);
}
PARTICLE_BUILTIN(F_PartTypeGravity)
{
    (void)result;
    const float direction = F(a, 2), amount = F(a, 1);
    ParticleType_SetGravity(I(a, 0), amount, direction);
}

// Six channel ints after the type.
template <void (*Set)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>
PARTICLE_BUILTIN(F_PartTypeChannels)
{
    (void)result;
    int32_t v[6];
    // Argument 0 is the type, so channel i sits at argument i + 1. The loop reads argument 6 into
    // v[5] first and argument 1 into v[0] last; for (t, 1, 2, 3, 4, 5, 6) v ends as 1 to 6 in
    // script order.
    for (int i = 5; i >= 0; --i) v[i] = I(a, i + 1);
    Set(I(a, 0), v[0], v[1], v[2], v[3], v[4], v[5]);
}

PARTICLE_BUILTIN(F_PartTypeColour1)
{
    (void)result;
    const int32_t colour = I(a, 1);
    ParticleType_SetColour1(I(a, 0), colour);
}
PARTICLE_BUILTIN(F_PartTypeColour3)
{
    (void)result;
    // One int more than F_PartTypeTwoInts can pass on, hence a handler of its own. Both spellings,
    // color3 and colour3, share it.
    const int32_t c3 = I(a, 3), c2 = I(a, 2), c1 = I(a, 1);
    ParticleType_SetColour3(I(a, 0), c1, c2, c3);
}
PARTICLE_BUILTIN(F_PartTypeAlpha1)
{
    (void)result;
    const float alpha = F(a, 1);
    ParticleType_SetAlpha1(I(a, 0), alpha);
}
PARTICLE_BUILTIN(F_PartTypeAlpha2)
{
    (void)result;
    const float end = F(a, 2), start = F(a, 1);
    ParticleType_SetAlpha2(I(a, 0), start, end);
}
PARTICLE_BUILTIN(F_PartTypeAlpha3)
{
    (void)result;
    const float end = F(a, 3), middle = F(a, 2), start = F(a, 1);
    ParticleType_SetAlpha3(I(a, 0), start, middle, end);
}
PARTICLE_BUILTIN(F_PartTypeBlend)
{
    (void)result;
    const bool additive = B(a, 1);
    ParticleType_SetBlend(I(a, 0), additive);
}

// ---- systems --------------------------------------------------------------------------
PARTICLE_BUILTIN(F_PartSystemCreate)
{
    (void)a;
    // The -1 stands where F_PartSystemCreateLayer passes a layer id, so no room layer is named
    // here. The system is persistent, while the layer variant defaults to one that is not.
    SetReal(result, ParticleSystem_Create(-1, true));
}
PARTICLE_BUILTIN(F_PartSystemDestroy) { (void)result, ParticleSystem_Destroy(I(a, 0)); }
PARTICLE_BUILTIN(F_PartSystemExists) { SetReal(result, ParticleSystem_Exists(I(a, 0)) ? 1.0 : 0.0); }
PARTICLE_BUILTIN(F_PartSystemClear) { (void)result, ParticleSystem_Clear(I(a, 0), true); }
PARTICLE_BUILTIN(F_PartSystemDrawOrder)
{
    (void)result;
    const bool oldToNew = B(a, 1);
    ParticleSystem_SetDrawOrder(I(a, 0), oldToNew);
}
PARTICLE_BUILTIN(F_PartSystemDepth)
{
    (void)result;
    const float depth = F(a, 1);
    ParticleSystem_SetDepth(I(a, 0), depth);
}
PARTICLE_BUILTIN(F_PartSystemPosition)
{
    (void)result;
    const float y = F(a, 2), x = F(a, 1);
    ParticleSystem_SetPosition(I(a, 0), x, y);
}
PARTICLE_BUILTIN(F_PartSystemAutomaticUpdate)
{
    (void)result;
    const bool on = B(a, 1);
    ParticleSystem_SetAutomaticUpdate(I(a, 0), on);
}
PARTICLE_BUILTIN(F_PartSystemAutomaticDraw)
{
    (void)result;
    const bool on = B(a, 1);
    ParticleSystem_SetAutomaticDraw(I(a, 0), on);
}
PARTICLE_BUILTIN(F_PartSystemUpdate) { (void)result, ParticleSystem_Update(I(a, 0)); }
PARTICLE_BUILTIN(F_PartSystemDrawit) { (void)result, ParticleSystem_Draw(I(a, 0)); }
PARTICLE_BUILTIN(F_PartSystemCreateLayer)
{
    // With a single argument a[1] was not passed and must not be read, so argc is tested first.
    // When the argument is present it is read before the layer, which keeps the last-to-first
    // order.
    const bool persistent = argc >= 2 ? B(a, 1) : false;
    RoomLayer* layer = ArgLayer(a, 0);
    // Without a layer no system is created and the script gets -1, so layer->id is never read
    // through null.
    SetReal(result, layer != nullptr ? ParticleSystem_Create(layer->id, persistent) : -1);
}
PARTICLE_BUILTIN(F_PartSystemGetLayer) { SetReal(result, ParticleSystem_GetLayer(I(a, 0))); }
PARTICLE_BUILTIN(F_PartSystemLayer)
{
    // Set before the arguments are read and not changed later, so the script gets -1 whether or
    // not the system was moved.
    SetReal(result, -1.0);
    RoomLayer* layer = ArgLayer(a, 1);
    // Read even when the layer was not found, so a wrong first argument is still reported.
    const int32_t system = I(a, 0);
    if (layer != nullptr) ParticleSystem_SetLayer(system, layer->id);
}

// ---- particles ------------------------------------------------------------------------
PARTICLE_BUILTIN(F_PartParticlesCreate)
{
    (void)result;
    // The script order is system, x, y, type, number, which is also the order the back end takes.
    const int32_t number = I(a, 4), type = I(a, 3);
    const float y = F(a, 2), x = F(a, 1);
    Particles_Create(I(a, 0), x, y, type, number);
}
PARTICLE_BUILTIN(F_PartParticlesCreateColour)
{
    (void)result;
    // The colour sits between type and number, so number moves from argument 4 to argument 5
    // compared with F_PartParticlesCreate.
    const int32_t number = I(a, 5), colour = I(a, 4), type = I(a, 3);
    const float y = F(a, 2), x = F(a, 1);
    Particles_CreateColour(I(a, 0), x, y, type, colour, number);
}
PARTICLE_BUILTIN(F_PartParticlesClear) { (void)result, ParticleSystem_ClearParticles(I(a, 0)); }
PARTICLE_BUILTIN(F_PartParticlesCount) { SetReal(result, ParticleSystem_CountParticles(I(a, 0))); }

// ---- emitters -------------------------------------------------------------------------
PARTICLE_BUILTIN(F_PartEmitterCreate) { SetReal(result, Emitter_Create(I(a, 0))); }
// Two ints: system, emitter.
template <void (*Call)(int32_t, int32_t)>
PARTICLE_BUILTIN(F_PartEmitterPair)
{
    (void)result;
    // Destroy and clear differ only in the function given as Call. An emitter is named by its
    // system and its own index together, so both are passed on.
    const int32_t emitter = I(a, 1);
    Call(I(a, 0), emitter);
}
PARTICLE_BUILTIN(F_PartEmitterDestroyAll) { (void)result, Emitter_DestroyAll(I(a, 0)); }
PARTICLE_BUILTIN(F_PartEmitterExists)
{
    const int32_t emitter = I(a, 1);
    SetReal(result, Emitter_Exists(I(a, 0), emitter) ? 1.0 : 0.0);
}
PARTICLE_BUILTIN(F_PartEmitterRegion)
{
    (void)result;
    // The bounds come in pairs per axis, not as two corners: arguments 2 to 5 of 0, 100, 20, 40
    // mean x from 0 to 100 and y from 20 to 40.
    const int32_t distribution = I(a, 7), shape = I(a, 6);
    const float yMax = F(a, 5), yMin = F(a, 4), xMax = F(a, 3), xMin = F(a, 2);
    const int32_t emitter = I(a, 1);
    Emitter_SetRegion(I(a, 0), emitter, xMin, xMax, yMin, yMax, shape, distribution);
}
// system, emitter, type, number.
template <void (*Call)(int32_t, int32_t, int32_t, int32_t)>
PARTICLE_BUILTIN(F_PartEmitterEmit)
{
    (void)result;
    // Burst and stream take the same four ints, so the row in kLaterRows chooses between them
    // through Call.
    const int32_t number = I(a, 3), type = I(a, 2), emitter = I(a, 1);
    Call(I(a, 0), emitter, type, number);
}

// ---- effects --------------------------------------------------------------------------
template <bool kAbove>
PARTICLE_BUILTIN(F_EffectCreate)
{
    (void)result;
    // kAbove is fixed at compile time by the table row: effect_create_below uses false,
    // effect_create_above true. Argument 0 is passed on unexamined as an int.
    const int32_t colour = I(a, 4), size = I(a, 3);
    const float y = F(a, 2), x = F(a, 1);
    Effect_Create(kAbove, I(a, 0), x, y, size, colour);
}
PARTICLE_BUILTIN(F_EffectClear)
{
    (void)result, (void)a;
    Effects_Clear();
}

#undef PARTICLE_BUILTIN

// One script function: its name, its handler and the argument count given to the registry.
struct ParticleRow {
    const char* name;
    BuiltinFunctionHandler handler;
    // The handlers index a without looking at the count, so this must be the highest index read
    // plus one: F_PartEmitterRegion reads a[7] and its row says 8. The layer row with the optional
    // argument is the exception.
    int32_t argc;
};

// Registration order is part of the function numbering: never reorder.
constexpr ParticleRow kTypeRows[] = {
    {"part_type_create", F_PartTypeCreate, 0},
    {"part_type_destroy", F_PartTypeDestroy, 1},
    {"part_type_exists", F_PartTypeExists, 1},
    {"part_type_clear", F_PartTypeClear, 1},
    {"part_type_shape", F_PartTypeShape, 2},
    {"part_type_sprite", F_PartTypeSprite, 5},
    {"part_type_size", F_PartTypeRange<ParticleType_SetSize>, 5},
    {"part_type_scale", F_PartTypeScale, 3},
    {"part_type_life", F_PartTypeTwoInts<ParticleType_SetLife>, 3},
    {"part_type_step", F_PartTypeTwoInts<ParticleType_SetStep>, 3},
    {"part_type_death", F_PartTypeTwoInts<ParticleType_SetDeath>, 3},
    {"part_type_speed", F_PartTypeRange<ParticleType_SetSpeed>, 5},
    {"part_type_direction", F_PartTypeRange<ParticleType_SetDirection>, 5},
    {"part_type_orientation", F_PartTypeOrientation, 6},
    {"part_type_gravity", F_PartTypeGravity, 3},
    {"part_type_color_mix", F_PartTypeTwoInts<ParticleType_SetColourMix>, 3},
    {"part_type_color_rgb", F_PartTypeChannels<ParticleType_SetColourRGB>, 7},
    {"part_type_color_hsv", F_PartTypeChannels<ParticleType_SetColourHSV>, 7},
    {"part_type_color1", F_PartTypeColour1, 2},
    {"part_type_color2", F_PartTypeTwoInts<ParticleType_SetColour2>, 3},
    {"part_type_color3", F_PartTypeColour3, 4},
    {"part_type_colour_mix", F_PartTypeTwoInts<ParticleType_SetColourMix>, 3},
    {"part_type_colour_rgb", F_PartTypeChannels<ParticleType_SetColourRGB>, 7},
    {"part_type_colour_hsv", F_PartTypeChannels<ParticleType_SetColourHSV>, 7},
    {"part_type_colour1", F_PartTypeColour1, 2},
    {"part_type_colour2", F_PartTypeTwoInts<ParticleType_SetColour2>, 3},
    {"part_type_colour3", F_PartTypeColour3, 4},
    {"part_type_alpha1", F_PartTypeAlpha1, 2},
    {"part_type_alpha2", F_PartTypeAlpha2, 3},
    {"part_type_alpha3", F_PartTypeAlpha3, 4},
    {"part_type_blend", F_PartTypeBlend, 2},
};

// Kept apart from kLaterRows because the layer functions, when present, are registered between the
// two.
constexpr ParticleRow kSystemRows[] = {
    {"part_system_create", F_PartSystemCreate, 0},
    {"part_system_destroy", F_PartSystemDestroy, 1},
    {"part_system_exists", F_PartSystemExists, 1},
    {"part_system_clear", F_PartSystemClear, 1},
    {"part_system_draw_order", F_PartSystemDrawOrder, 2},
    {"part_system_depth", F_PartSystemDepth, 2},
    {"part_system_position", F_PartSystemPosition, 3},
    {"part_system_automatic_update", F_PartSystemAutomaticUpdate, 2},
    {"part_system_automatic_draw", F_PartSystemAutomaticDraw, 2},
    {"part_system_update", F_PartSystemUpdate, 1},
    {"part_system_drawit", F_PartSystemDrawit, 1},
};

// Games with layers only, right after part_system_drawit. The persistent
// argument of part_system_create_layer may be left out (a system that goes at
// room end), so the call is checked for one argument at least.
constexpr ParticleRow kLayerRows[] = {
    {"part_system_create_layer", F_PartSystemCreateLayer, 1},
    {"part_system_get_layer", F_PartSystemGetLayer, 1},
    {"part_system_layer", F_PartSystemLayer, 2},
};

// The position of these rows depends on the game: 31 type rows and 11 system rows come before
// them, so part_particles_create is number 42 of the family counted from 0, or 45 when the three
// layer rows are registered.
constexpr ParticleRow kLaterRows[] = {
    {"part_particles_create", F_PartParticlesCreate, 5},
    {"part_particles_create_color", F_PartParticlesCreateColour, 6},
    {"part_particles_create_colour", F_PartParticlesCreateColour, 6},
    {"part_particles_clear", F_PartParticlesClear, 1},
    {"part_particles_count", F_PartParticlesCount, 1},
    {"part_emitter_create", F_PartEmitterCreate, 1},
    {"part_emitter_destroy", F_PartEmitterPair<Emitter_Destroy>, 2},
    {"part_emitter_destroy_all", F_PartEmitterDestroyAll, 1},
    {"part_emitter_exists", F_PartEmitterExists, 2},
    {"part_emitter_clear", F_PartEmitterPair<Emitter_Clear>, 2},
    {"part_emitter_region", F_PartEmitterRegion, 8},
    {"part_emitter_burst", F_PartEmitterEmit<Emitter_Burst>, 4},
    {"part_emitter_stream", F_PartEmitterEmit<Emitter_Stream>, 4},
    {"effect_create_below", F_EffectCreate<false>, 5},
    {"effect_create_above", F_EffectCreate<true>, 5},
    {"effect_clear", F_EffectClear, 0},
};

// N is deduced from the array, so a table can grow without a separate count to keep in step.
template <size_t N>
void RegisterRows(const ParticleRow (&rows)[N])
{
    for (const ParticleRow& r : rows) RegisterBuiltinFunction(r.name, r.handler, r.argc, 0);
}

}  // namespace

void InitParticleFunctions()
{
    RegisterRows(kTypeRows);
    RegisterRows(kSystemRows);
    // The flag is read once, at registration, so it must already hold its final value when this
    // function runs; setting it later adds no layer functions.
    if (GameVersion2Flag) RegisterRows(kLayerRows);
    RegisterRows(kLaterRows);
}
