// Sprite element built-ins: sprites placed on layers without an instance.
// Every miss is silent and leaves the default result.
#include "room/builtins_layer_sprite.h"

#include <cmath>
#include <strings.h>

#include "room/builtins_layer_common.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "sequence/sprite_sequence.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

using namespace layer_builtins;

namespace {

// Lets scripts create, destroy, find, change and read sprite elements, and binds those functions
// to their script names. The functions that work on an existing element resolve argument 0 in the
// room from GetTargetRoom, then read or write fields of what they find. Plain field accessors are
// stamped out by two macros that hand a small lambda to shared helpers. Setting the frame takes a
// longer path: SpriteElement_SetFrame asks the replaceable function table
// g_SpriteFrameTrackServices for keyframes and may move the sequence head along with the image
// index.
constexpr SpriteFrameTrackServices kSpriteFrameTrack = {Sequence_SpriteFramesKeyframeCount,
                                                        Sequence_SpriteFramesKeyframe};

}  // namespace

// Starts out with the sequence subsystem's functions, so no reset is needed before first use.
// SpriteElement_SetFrame consults it on each call, so a replacement takes effect at the next frame
// change.
SpriteFrameTrackServices g_SpriteFrameTrackServices = kSpriteFrameTrack;

void SpriteFrameTrackServices_Reset() { g_SpriteFrameTrackServices = kSpriteFrameTrack; }

namespace {

// The downcast relies on ArgElement answering only with elements of the kind asked for. A null
// answer stays null through the cast, so callers have to test the result.
SpriteElement* ArgSprite(RValue* args)
{
    return static_cast<SpriteElement*>(ArgElement(GetTargetRoom(), args, 0, kElementSprite));
}

// The lambda captures nothing, so stmt can use just s, a and globals. The count text is joined
// from literals at compile time, which is why name must be a string literal: "x" gives
// "layer_sprite_x() - wrong number of arguments".
#define SPRITE_SETTER(fn, name, stmt)                                                          \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                \
    {                                                                                          \
        RecordSetter<SpriteElement>(ArgSprite, [](SpriteElement& s, RValue* a) { stmt; },      \
                                    result, argc, args,                                        \
                                    "layer_sprite_" name "() - wrong number of arguments");    \
    }
// The fallback goes to RecordGetter as the default result. The lambda returns double, so integer
// fields are widened on the way out.
#define SPRITE_GETTER(fn, name, fallback, expr)                                                \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                \
    {                                                                                          \
        RecordGetter<SpriteElement>(ArgSprite, [](const SpriteElement& s) -> double { return expr; }, \
                                    result, argc, args,                                        \
                                    "layer_sprite_get_" name "() - wrong number of arguments", \
                                    fallback);                                                 \
    }

// Floats are stored in single precision, so a scale set to 0.1 reads back as about 0.100000001.
// Blend is read back through uint32_t: a stored -1 comes out as 4294967295 and not as a negative
// number. The image index has a getter here but no setter, because changing it may also have to
// move the sequence head; F_SpriteIndex does that.
SPRITE_SETTER(F_SpriteChange, "change", s.spriteIndex = GetArgInt32(a, 1))
SPRITE_SETTER(F_SpriteSpeed, "speed", s.imageSpeed = GetArgFloat(a, 1))
SPRITE_SETTER(F_SpriteXscale, "xscale", s.xScale = GetArgFloat(a, 1))
SPRITE_SETTER(F_SpriteYscale, "yscale", s.yScale = GetArgFloat(a, 1))
SPRITE_SETTER(F_SpriteAngle, "angle", s.angle = GetArgFloat(a, 1))
SPRITE_SETTER(F_SpriteBlend, "blend", s.blend = GetArgInt32(a, 1))
SPRITE_SETTER(F_SpriteAlpha, "alpha", s.alpha = GetArgFloat(a, 1))
SPRITE_SETTER(F_SpriteX, "x", s.x = GetArgFloat(a, 1))
SPRITE_SETTER(F_SpriteY, "y", s.y = GetArgFloat(a, 1))
SPRITE_GETTER(F_SpriteGetSprite, "sprite", -1.0, s.spriteIndex)
SPRITE_GETTER(F_SpriteGetIndex, "index", -1.0, s.imageIndex)
SPRITE_GETTER(F_LayerSpriteGetSpeed, "speed", 0.0, s.imageSpeed)
SPRITE_GETTER(F_SpriteGetXscale, "xscale", 1.0, s.xScale)
SPRITE_GETTER(F_SpriteGetYscale, "yscale", 1.0, s.yScale)
SPRITE_GETTER(F_SpriteGetAngle, "angle", 0.0, s.angle)
SPRITE_GETTER(F_SpriteGetBlend, "blend", 0.0, static_cast<uint32_t>(s.blend))
SPRITE_GETTER(F_SpriteGetAlpha, "alpha", 0.0, s.alpha)
SPRITE_GETTER(F_SpriteGetX, "x", 0.0, s.x)
SPRITE_GETTER(F_SpriteGetY, "y", 0.0, s.y)

#undef SPRITE_SETTER
#undef SPRITE_GETTER

void F_SpriteCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The -1 is set first so that each early return below leaves it as the answer.
    SetReal(result, -1.0);
    if (!CountIs(argc, 4, "layer_sprite_create() - wrong number of arguments")) return;
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        RaiseRuntimeError("layer_sprite_create() - could not find specified layer in current room\n");
        return;
    }
    // Arguments are converted before an element is taken from the pool, so nothing is taken until
    // the values are ready. Script order is layer, x, y, sprite.
    const int32_t sprite = GetArgInt32(args, 3);
    const float x = GetArgFloat(args, 1);
    const float y = GetArgFloat(args, 2);
    auto* e = ElementPool_Take<SpriteElement>();
    e->spriteIndex = sprite;
    e->x = x;
    e->y = y;
    // The value returned by AddElementToLayer replaces the -1 and is what the script gets as the
    // new element's id.
    SetReal(result, AddElementToLayer(room, layer, e, IsCurrentRoom(room)));
}

void F_SpriteDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    DestroyElement(result, argc, args, "layer_sprite_destroy() - wrong number of arguments");
}

// Answers -1 for a wrong argument count, 0 when the layer or a matching sprite is not found, and 1
// when it is.
void F_LayerSpriteExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_sprite_exists() - wrong number of arguments")) return;
    SetReal(result, 0.0);
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    const int32_t id = GetArgInt32(args, 1);
    if (!layer) return;
    if (FirstWithIdIs(layer, id, kElementSprite)) SetReal(result, 1.0);
}

void F_SpriteGetId(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_sprite_get_id() - wrong number of arguments")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) return;
    const char* name = GetArgString(args, 1);
    // Elements without a name are skipped and case is ignored. The first name match ends the
    // search whatever its type, so a non-sprite of that name standing earlier in the list leaves
    // the result at -1.
    for (LayerElement* e = layer->elements.head; e; e = e->next) {
        if (!e->name || strcasecmp(e->name, name) != 0) continue;
        if (e->type == kElementSprite) SetReal(result, e->id);
        return;
    }
}

// A sprite whose frames come from its own sequence's sprite-frames track
// maps the index onto that track's keyframes; any other keeps it as given.
void SpriteElement_SetFrame(SpriteElement& e, float f)
{
    const SpriteFrameTrackServices& s = g_SpriteFrameTrackServices;
    // A missing count function counts as no keyframes, which leads to the plain path below.
    const int32_t n = s.keyframeCount ? s.keyframeCount(e.spriteIndex) : 0;
    // Here the index is stored as given, even when negative or fractional, and the sequence head
    // is not touched.
    if (n <= 0 || !s.keyframe) {
        e.imageIndex = f;
        return;
    }
    // This test must come before the wrap: fmod of an infinity is NaN, and converting NaN to an
    // integer is undefined.
    if (!std::isfinite(f)) {
        // No keyframe number comes from it: the first frame, head unchanged.
        e.imageIndex = 0.0f;
        return;
    }
    // fmod keeps the sign of f, so negative indices need n added to count back from the end. With
    // n = 4, f = -1.25 stays -1.25 and becomes 2.75, while f = 9.5 becomes 1.5.
    float w = std::fmod(f, static_cast<float>(n));
    if (w < 0.0f) w += static_cast<float>(n);
    if (w >= static_cast<float>(n)) w = 0.0f;  // a tiny negative rounds up to n
    // By now w is at least 0 and below n, so k is a valid keyframe number from 0 to n - 1.
    const int32_t k = static_cast<int32_t>(std::trunc(w));
    float position = 0.0f, length = 0.0f;
    s.keyframe(e.spriteIndex, k, &position, &length);
    // The fraction of the index is stretched over the keyframe's length. With w = 2.75 and
    // keyframe 2 at position 10 with length 5, the head lands on 0.75 * 5 + 10 = 13.75.
    e.sequenceHead = (w - std::trunc(w)) * length + position;
    // The wrapped value is kept, so layer_sprite_get_index reports 2.75 after a script has set
    // -1.25 on four keyframes.
    e.imageIndex = w;
}

// The result is 0 once the count is right, whether or not an element was found; -1 marks a wrong
// count alone.
void F_SpriteIndex(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_sprite_index() - wrong number of arguments")) return;
    SetReal(result, 0.0);
    SpriteElement* e = ArgSprite(args);
    const float f = GetArgFloat(args, 1);
    if (e) SpriteElement_SetFrame(*e, f);
}

}  // namespace

// Argument counts are not given here; they are checked when a built-in is called, so adding one
// means putting the check in its function.
void RegisterLayerSpriteBuiltins()
{
    Register("layer_sprite_get_id", F_SpriteGetId);
    Register("layer_sprite_exists", F_LayerSpriteExists);
    Register("layer_sprite_create", F_SpriteCreate);
    Register("layer_sprite_destroy", F_SpriteDestroy);
    Register("layer_sprite_change", F_SpriteChange);
    Register("layer_sprite_index", F_SpriteIndex);
    Register("layer_sprite_speed", F_SpriteSpeed);
    Register("layer_sprite_xscale", F_SpriteXscale);
    Register("layer_sprite_yscale", F_SpriteYscale);
    Register("layer_sprite_angle", F_SpriteAngle);
    Register("layer_sprite_blend", F_SpriteBlend);
    Register("layer_sprite_alpha", F_SpriteAlpha);
    Register("layer_sprite_x", F_SpriteX);
    Register("layer_sprite_y", F_SpriteY);
    Register("layer_sprite_get_sprite", F_SpriteGetSprite);
    Register("layer_sprite_get_index", F_SpriteGetIndex);
    Register("layer_sprite_get_speed", F_LayerSpriteGetSpeed);
    Register("layer_sprite_get_xscale", F_SpriteGetXscale);
    Register("layer_sprite_get_yscale", F_SpriteGetYscale);
    Register("layer_sprite_get_angle", F_SpriteGetAngle);
    Register("layer_sprite_get_blend", F_SpriteGetBlend);
    Register("layer_sprite_get_alpha", F_SpriteGetAlpha);
    Register("layer_sprite_get_x", F_SpriteGetX);
    Register("layer_sprite_get_y", F_SpriteGetY);
}
