// Sequence element built-ins: sequences placed on layers, moved, scaled and
// turned through the element, their playback driven through the element's
// sequence instance. Placement setters mark the element's change flags so the
// next sequence update re-evaluates it even while it is paused or finished.
#include <cstdio>

#include "room/builtins_layer_common.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "sequence/sequence_argument.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

using namespace layer_builtins;

namespace {

// Script functions that create, place, play and query sequence elements. State is split between
// two objects: the element, found by id in the target room, holds position, scale and angle, and
// the CSequenceInstance, reached through the element's sequenceInstanceId, holds the playback
// head, direction, speed and the paused and finished marks. Place, WithInstance and the getter
// macros carry the shared steps: default result, argument count, lookup, action. Placement setters
// raise change flags on the element, while playback setters write to the instance and leave those
// flags alone. An element without an instance still accepts placement calls, but playback calls on
// it do nothing.
constexpr uint32_t kChangedPosition = 0x4000;
// Each flag is a single bit, so changes add up: a new x followed by a new xscale contributes
// 0x4000 | 0x8000 = 0xC000, and neither is lost.
constexpr uint32_t kChangedScale = 0x8000;
constexpr uint32_t kChangedAngle = 0x80000;

// The cast relies on ArgElement being asked for kElementSequence; a null result stays null through
// it, so callers test the returned pointer.
SequenceElement* ArgSequenceElement(RValue* args)
{
    return static_cast<SequenceElement*>(ArgElement(GetTargetRoom(), args, 0, kElementSequence));
}

// The element keeps an id rather than a pointer, so the instance is looked up afresh on each call.
// Passing null through here lets ArgInstance chain the two lookups without a test of its own.
CSequenceInstance* InstanceOf(const SequenceElement* e) { return e ? PtrArray_Get(e->sequenceInstanceId) : nullptr; }

CSequenceInstance* ArgInstance(RValue* args) { return InstanceOf(ArgSequenceElement(args)); }

// The five placement setters: a miss writes the notice and changes nothing.
template <class Write>
void Place(RValue& result, int32_t argc, RValue* args, const char* name, uint32_t flag, Write write)
{
    // The result stays -1 even when the value is written. The name is passed without parentheses
    // because the notice adds them itself.
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, 2, name)) return;
    SequenceElement* e = ArgSequenceElement(args);
    if (!e) {
        // The longest name passed in, layer_sequence_xscale, gives 61 characters plus the
        // terminator, so 96 is enough; snprintf would cut a longer one short.
        char text[96];
        std::snprintf(text, sizeof text, "%s() - invalid sequence element specified\n", name);
        Notice(text);
        return;
    }
    write(*e, GetArgFloat(args, 1));
    // The flag is added with OR so that marks from earlier calls survive, and it is raised even
    // when the new value equals the old.
    e->changeFlags |= flag;
}

// The field is pasted in as a member name, so each use expands to a complete handler with the
// signature that Register takes. The lambda captures nothing and works only on the element Place
// hands it.
#define SEQ_PLACE(fn, name, flag, field)                                                            \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                    \
    {                                                                                               \
        Place(result, argc, args, name, flag, [](SequenceElement& e, float v) { e.field = v; });    \
    }
// Both axes of position share one flag, as do both axes of scale, so the flags alone do not tell
// which axis changed.
SEQ_PLACE(F_SequenceX, "layer_sequence_x", kChangedPosition, x)
SEQ_PLACE(F_SequenceY, "layer_sequence_y", kChangedPosition, y)
SEQ_PLACE(F_SequenceXscale, "layer_sequence_xscale", kChangedScale, xScale)
SEQ_PLACE(F_SequenceYscale, "layer_sequence_yscale", kChangedScale, yScale)
SEQ_PLACE(F_SequenceAngle, "layer_sequence_angle", kChangedAngle, angle)
#undef SEQ_PLACE

// Getters of the element itself: they answer also before the element has an
// instance (an element made on a room that is not running).
#define SEQ_ELEMENT_GETTER(fn, name, field)                                                         \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                    \
    {                                                                                               \
        SetReal(result, -1.0);                                                                      \
        if (!CountIsNamed(argc, 1, name)) return;                                                   \
        if (SequenceElement* e = ArgSequenceElement(args)) SetReal(result, e->field);               \
    }
SEQ_ELEMENT_GETTER(F_SequenceGetX, "layer_sequence_get_x", x)
SEQ_ELEMENT_GETTER(F_SequenceGetY, "layer_sequence_get_y", y)
SEQ_ELEMENT_GETTER(F_SequenceGetXscale, "layer_sequence_get_xscale", xScale)
SEQ_ELEMENT_GETTER(F_SequenceGetYscale, "layer_sequence_get_yscale", yScale)
SEQ_ELEMENT_GETTER(F_SequenceGetAngle, "layer_sequence_get_angle", angle)
#undef SEQ_ELEMENT_GETTER

// Getters of the element's instance, with their defaults on a miss.
#define SEQ_INSTANCE_GETTER(fn, name, fallback, expr)                                               \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                    \
    {                                                                                               \
        SetReal(result, -1.0);                                                                      \
        if (!CountIsNamed(argc, 1, name)) return;                                                   \
        SetReal(result, fallback);                                                                  \
        if (CSequenceInstance* si = ArgInstance(args)) SetReal(result, expr);                       \
    }
SEQ_INSTANCE_GETTER(F_SequenceGetHeadpos, "layer_sequence_get_headpos", -1.0, si->headPosition)
SEQ_INSTANCE_GETTER(F_SequenceGetHeaddir, "layer_sequence_get_headdir", 1.0, si->headDirection)
SEQ_INSTANCE_GETTER(F_SequenceGetSpeedscale, "layer_sequence_get_speedscale", -1.0, si->speedScale)
SEQ_INSTANCE_GETTER(F_SequenceIsPaused, "layer_sequence_is_paused", -1.0, si->paused ? 1.0 : 0.0)
SEQ_INSTANCE_GETTER(F_SequenceIsFinished, "layer_sequence_is_finished", -1.0, si->finished ? 1.0 : 0.0)
#undef SEQ_INSTANCE_GETTER

// Instance setters: check, find, act; a miss is silent.
template <class Act>
void WithInstance(RValue& result, int32_t argc, RValue* args, int32_t count, const char* name, Act act)
{
    // The -1 is written before the action runs. Actions that capture the result, such as the
    // length getter, overwrite it; for the others -1 remains on success too. The count covers the
    // element id at index 0 as well as any value after it.
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, count, name)) return;
    if (CSequenceInstance* si = ArgInstance(args)) act(*si);
}

void F_LayerSequenceCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, 4, "layer_sequence_create")) return;
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        RaiseRuntimeError("layer_sequence_create() - could not find specified layer in current room");
        return;
    }
    CSequence* sequence = Sequence_FromArgument(args, 3);
    if (!sequence) {
        RaiseRuntimeError("layer_sequence_create() - couldn't find specified sequence\n");
        return;
    }
    // The element is taken from the pool only after layer and sequence have both been found, so a
    // failed call leaves no unused element behind.
    auto* e = ElementPool_Take<SequenceElement>();
    e->x = static_cast<float>(GetArgReal(args, 1));
    e->y = static_cast<float>(GetArgReal(args, 2));
    // What is stored is the id of the resolved asset, not the raw argument;
    // F_SequenceInstanceExists later compares against this number.
    e->sequenceIndex = sequence->id;
    // The last argument is true only when the target room is the running one. What the call
    // returns replaces the -1 as the script's result.
    SetReal(result, AddElementToLayer(room, layer, e, IsCurrentRoom(room)));
}

void F_LayerSequenceDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, 1, "layer_sequence_destroy")) return;
    const int32_t id = GetArgInt32(args, 0);
    CRoom* room = GetTargetRoom();
    if (!room) return;
    LayerElement* e = FindElementById(room, id);
    if (e && e->type == kElementSequence) {
        // The event runs while the element is still in the room, so its code can still reach it.
        // That code may also remove it, so e must not be used after this point, and the removal
        // below goes by id.
        if (CSequenceInstance* si = InstanceOf(static_cast<SequenceElement*>(e))) Sequence_PerformEvent(si, 1, 0);
    }
    // The destroy event may have removed it already; removal by id then
    // finds nothing.
    RemoveElementById(room, id, true, false);
}

void F_LayerSequenceExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, 2, "layer_sequence_exists")) return;
    // From here on a miss means 0; -1 is left for a wrong argument count.
    SetReal(result, 0.0);
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    const int32_t id = GetArgInt32(args, 1);
    // The id and the type must match on the given layer, so a sequence element sitting on another
    // layer gives 0.
    if (layer && FirstWithIdIs(layer, id, kElementSequence)) SetReal(result, 1.0);
}

// The argument is compared with each element's sequenceIndex, so it names a sequence asset, not an
// element or a playing instance. An element that has no instance yet counts as well.
void F_SequenceInstanceExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, 1, "sequence_instance_exists")) return;
    const int32_t index = GetArgInt32(args, 0);
    bool found = false;
    if (CRoom* room = GetTargetRoom()) {
        // The room's own list of sequence element ids is walked, which covers its layers without
        // visiting their other elements. An id that no longer resolves, or resolves to another
        // type, is skipped.
        for (int32_t id : room->sequenceElementIds.ids) {
            LayerElement* e = FindElementById(room, id);
            if (e && e->type == kElementSequence && static_cast<SequenceElement*>(e)->sequenceIndex == index) {
                found = true;
                break;
            }
        }
    }
    SetReal(result, found ? 1.0 : 0.0);
    // SetReal writes the number first and only the kind is changed afterwards; the other order
    // would let SetReal mark the value as a real again. A wrong argument count still returns a
    // real -1.
    result.kind = VALUE_BOOL;
}

void F_SequenceHeadpos(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    WithInstance(result, argc, args, 2, "layer_sequence_headpos", [args](CSequenceInstance& si) {
        float p = GetArgFloat(args, 1);
        // The negated comparison also catches NaN, for which p > 0 is false, so it becomes 0 just
        // as -5 does.
        if (!(p > 0.0f)) p = 0.0f;
        // For a sequence of length 60, a position of 75 becomes 60 and 30 stays as it is. If the
        // asset cannot be found there is no upper limit.
        if (const CSequence* s = IntArray_Get(si.sequence); s && !(p < s->length)) p = s->length;
        si.headPosition = p;
        // Both head fields get the same value, so no distance lies between them after the jump;
        // otherwise the previous position would still be the one before it.
        si.previousHeadPosition = p;
    });
}

void F_SequenceHeaddir(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    WithInstance(result, argc, args, 2, "layer_sequence_headdir", [args](CSequenceInstance& si) {
        const float d = GetArgFloat(args, 1);
        // Only the sign counts: 2.5 stores 1 and -0.3 stores -1, while 0 and NaN leave the
        // direction as it was. Speed is kept separately in speedScale.
        if (d > 0.0f) si.headDirection = 1.0f;
        else if (d < 0.0f) si.headDirection = -1.0f;
    });
}

void F_SequenceSpeedscale(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The value is stored as given, with no clamping, so zero and negative scales are kept too.
    WithInstance(result, argc, args, 2, "layer_sequence_speedscale",
                 [args](CSequenceInstance& si) { si.speedScale = GetArgFloat(args, 1); });
}

void F_SequencePause(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    WithInstance(result, argc, args, 1, "layer_sequence_pause", [](CSequenceInstance& si) { si.Pause(); });
}

// A finished instance starts over: from 0, or one time unit before its end
// when it plays backwards.
void F_SequencePlay(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    WithInstance(result, argc, args, 1, "layer_sequence_play", [](CSequenceInstance& si) {
        si.Play();
        // An instance that was merely paused keeps its head position and resumes from there; the
        // rewind below is for finished ones.
        if (!si.finished) return;
        // Playing backwards with a length of 60 restarts at 59. If the asset cannot be found the
        // head stays where it is, yet the finished mark is still cleared.
        if (si.headDirection < 0.0f) {
            if (const CSequence* s = IntArray_Get(si.sequence)) {
                si.headPosition = s->length - 1.0f;
                si.previousHeadPosition = s->length - 1.0f;
            }
        } else {
            si.headPosition = 0.0f;
            si.previousHeadPosition = 0.0f;
        }
        // If the mark stayed set, each later play call would rewind the head again.
        si.finished = false;
    });
}

void F_LayerSequenceGetLength(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    WithInstance(result, argc, args, 1, "layer_sequence_get_length", [&result](CSequenceInstance& si) {
        // The length belongs to the asset, not the instance, so two lookups must succeed; if
        // either fails the result is -1.
        if (const CSequence* s = IntArray_Get(si.sequence)) SetReal(result, s->length);
    });
}

void F_SequenceGetSequence(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    WithInstance(result, argc, args, 1, "layer_sequence_get_sequence", [&result](CSequenceInstance& si) {
        // The script receives the asset object itself on success and the number -1 on a miss, so
        // the kind of the result differs between the two.
        if (CSequence* s = IntArray_Get(si.sequence)) SetObject(result, s);
    });
}

void F_SequenceGetInstance(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    WithInstance(result, argc, args, 1, "layer_sequence_get_instance",
                 [&result](CSequenceInstance& si) { SetObject(result, &si); });
}

}  // namespace

// The names bound here are the same ones listed in kPendingNames, whose handler raises a runtime
// error. If both registration functions run, each name is registered twice, and how Register
// treats a repeat decides which handler a script reaches.
void RegisterLayerSequenceBuiltins()
{
    Register("layer_sequence_create", F_LayerSequenceCreate);
    Register("layer_sequence_destroy", F_LayerSequenceDestroy);
    Register("layer_sequence_exists", F_LayerSequenceExists);
    Register("sequence_instance_exists", F_SequenceInstanceExists);
    Register("layer_sequence_x", F_SequenceX);
    Register("layer_sequence_y", F_SequenceY);
    Register("layer_sequence_xscale", F_SequenceXscale);
    Register("layer_sequence_yscale", F_SequenceYscale);
    Register("layer_sequence_angle", F_SequenceAngle);
    Register("layer_sequence_headpos", F_SequenceHeadpos);
    Register("layer_sequence_headdir", F_SequenceHeaddir);
    Register("layer_sequence_speedscale", F_SequenceSpeedscale);
    Register("layer_sequence_pause", F_SequencePause);
    Register("layer_sequence_play", F_SequencePlay);
    Register("layer_sequence_get_x", F_SequenceGetX);
    Register("layer_sequence_get_y", F_SequenceGetY);
    Register("layer_sequence_get_xscale", F_SequenceGetXscale);
    Register("layer_sequence_get_yscale", F_SequenceGetYscale);
    Register("layer_sequence_get_angle", F_SequenceGetAngle);
    Register("layer_sequence_get_headpos", F_SequenceGetHeadpos);
    Register("layer_sequence_get_headdir", F_SequenceGetHeaddir);
    Register("layer_sequence_get_speedscale", F_SequenceGetSpeedscale);
    Register("layer_sequence_get_length", F_LayerSequenceGetLength);
    Register("layer_sequence_get_sequence", F_SequenceGetSequence);
    Register("layer_sequence_get_instance", F_SequenceGetInstance);
    Register("layer_sequence_is_paused", F_SequenceIsPaused);
    Register("layer_sequence_is_finished", F_SequenceIsFinished);
}
