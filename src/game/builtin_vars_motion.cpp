// Instance motion and state variables: position, motion, identity, alarms,
// flags, depth and layer. Self is always the instance.
//
// The setters keep coupled fields consistent: speed and direction with the
// horizontal and vertical speed, and the collision box and instance tree with
// every change that moves the instance; the couplings are the instance's
// motion operations.
#include <cstddef>
#include <cstring>

#include "game/builtin_vars_game.h"
#include "game/builtins_alarm_speed.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_motion.h"
#include "game/instance_pass_notes.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "vm/builtin_vars_values.h"

namespace {

// Either of these object flags is enough to keep an instance in the tree once it stops being
// solid; SV_Solid tests them together.
constexpr uint32_t kObjectKeepsTreeFlags = kObjectFlagCollides | kObjectFlagKeptInTree;

bool Flag(RValue* out, uint32_t flags, uint32_t bit) { return BVar_SetReal(out, (flags & bit) != 0 ? 1.0 : 0.0); }

// Changes only the given bit and has no side effects. A flag that the tree depends on, such as
// solid, therefore needs its own setter and must not go through here.
void SetFlag(CInstance* self, uint32_t bit, bool set)
{
    if (set) {
        self->flags |= bit;
    } else {
        self->flags &= ~bit;
    }
}

}  // namespace

// ---- position ---------------------------------------------------------------

bool GV_X(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_x); }

// A step event moves every instance through these setters each frame: a real
// value for an instance without sprite or skeleton is stored here (what the
// position setter does for it), anything else goes through the setter. The
// other coordinate is passed on unchanged, which only a NaN tells apart from
// a change.
namespace {
// A template argument, so the choice of axis is settled at compile time and the x and y paths each
// get code without a run-time test.
enum class Axis { X, Y };

// Takes every write the short path declines. It is kept out of line so that the inlined setters
// carry only a call to it, not the conversion and the position setter.
template <Axis kAxis>
[[gnu::noinline]] bool SetCoordinateSlow(CInstance* self, RValue* value)
{
    const float v = BVar_Float(value);
    // The position setter takes both coordinates, so the one that is not being written is passed
    // with its current value.
    if constexpr (kAxis == Axis::X) self->Instance_SetPosition(v, self->i_y);
    else self->Instance_SetPosition(self->i_x, v);
    return true;
}

// The store of a real for an instance without sprite or skeleton; false
// (nothing done) for any other, which the position setter takes.
template <Axis kAxis>
inline bool StoreCoordinate(CInstance* self, double value)
{
    // An instance with a skeleton or a sprite index of 0 or more is refused before anything is
    // written. Callers rely on that: after a false they run the full setter from an untouched
    // state.
    if (self->skeleton || self->i_spriteindex >= 0) [[unlikely]]
        return false;
    float* field = kAxis == Axis::X ? &self->i_x : &self->i_y;
    // Narrowed before the comparison because the field is a float. Compared as a double, 0.1 would
    // never equal the stored 0.1f, and writing the same position again would count as a move each
    // time.
    const float v = static_cast<float>(value);
    // Writing the position the instance already has costs no box or tree work. A NaN never equals
    // the field, so it is stored and queued on every write.
    if (v == *field) [[unlikely]] {
        const float other = kAxis == Axis::X ? self->i_y : self->i_x;
        // False only when the other coordinate is NaN. The write then goes on as a change although
        // this coordinate is the same, because the position setter would see the passed NaN as
        // different too.
        if (other == other) return true;
    }
    *field = v;
    // Both steps belong to a move: the flag makes the next box read recompute the box, and the
    // queued update brings the instance tree in line. Without them collisions would go on using
    // the old place.
    self->flags |= kInstBoxDirty;
    InstanceTree_QueueUpdate(self);
    return true;
}

// Only a value of kind VALUE_REAL can take the short path, since value->real is read directly; any
// other kind needs the conversion in the slow path. The kind is tested first, so the store never
// sees a field that does not hold the number.
template <Axis kAxis>
inline bool SetCoordinate(CInstance* self, RValue* value)
{
    if (value->Kind() != VALUE_REAL || !StoreCoordinate<kAxis>(self, value->real)) [[unlikely]]
        return SetCoordinateSlow<kAxis>(self, value);
    return true;
}

// Plain functions over the template, with the double already taken out of its value, for the
// registration of real stores below. A false means nothing was stored and SV_X has to do the
// write.
bool StoreX(CInstance* self, double value) { return StoreCoordinate<Axis::X>(self, value); }
bool StoreY(CInstance* self, double value) { return StoreCoordinate<Axis::Y>(self, value); }
}  // namespace

bool SV_X(CInstance* self, int32_t, RValue* value) { return SetCoordinate<Axis::X>(self, value); }

bool GV_Y(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_y); }

bool SV_Y(CInstance* self, int32_t, RValue* value) { return SetCoordinate<Axis::Y>(self, value); }

// For fields whose write has no consequence here: the setter converts and stores, with no box,
// tree or pass note. A field that others are derived from must not be given a row this way.
#define KV_STORED_FLOAT_ROW(Name, field)                                                        \
    bool GV_##Name(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->field); } \
    bool SV_##Name(CInstance* self, int32_t, RValue* value)                                      \
    {                                                                                            \
        self->field = BVar_Float(value);                                                         \
        return true;                                                                             \
    }
KV_STORED_FLOAT_ROW(XPrevious, i_xprevious)
KV_STORED_FLOAT_ROW(YPrevious, i_yprevious)
KV_STORED_FLOAT_ROW(XStart, i_xstart)
KV_STORED_FLOAT_ROW(YStart, i_ystart)
KV_STORED_FLOAT_ROW(GravityDirection, i_gravitydir)
#undef KV_STORED_FLOAT_ROW

// Friction and gravity give the move pass work.
bool GV_Friction(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_friction); }
bool SV_Friction(CInstance* self, int32_t, RValue* value)
{
    self->i_friction = BVar_Float(value);
    // Noted after each write, even one that stores 0. The gravity setter does the same, while
    // gravity_direction, a plain stored row above, gives no note.
    InstancePassNotes_Motion();
    return true;
}
bool GV_Gravity(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_gravity); }
bool SV_Gravity(CInstance* self, int32_t, RValue* value)
{
    self->i_gravity = BVar_Float(value);
    InstancePassNotes_Motion();
    return true;
}

// ---- motion -----------------------------------------------------------------

bool GV_HSpeed(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_hspeed); }

// Goes through the motion operation because speed and direction describe the same movement. A
// direct store to i_hspeed would leave those two at the old motion; the vspeed setter has the same
// need.
bool SV_HSpeed(CInstance* self, int32_t, RValue* value)
{
    Instance_SetHSpeed(self, BVar_Float(value));
    return true;
}

bool GV_VSpeed(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_vspeed); }

bool SV_VSpeed(CInstance* self, int32_t, RValue* value)
{
    Instance_SetVSpeed(self, BVar_Float(value));
    return true;
}

bool GV_Direction(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_direction); }

// The reverse coupling: a new direction or speed has to reach hspeed and vspeed as well, so
// neither of these two setters writes its field itself.
bool SV_Direction(CInstance* self, int32_t, RValue* value)
{
    Instance_SetDirection(self, BVar_Float(value));
    return true;
}

bool GV_Speed(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_speed); }

bool SV_Speed(CInstance* self, int32_t, RValue* value)
{
    Instance_SetSpeed(self, BVar_Float(value));
    return true;
}

// ---- identity and alarms ------------------------------------------------------

bool GV_InCollisionTree(CInstance* self, int32_t, RValue* out) { return Flag(out, self->flags, kInstInTree); }
bool GV_ObjectIndex(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_objindex); }

// An instance whose class name is exactly "Object" reads as -1; one with another class name, or
// with none, gives its instance id. The text is compared, not the pointer, and case matters.
bool GV_Id(CInstance* self, int32_t, RValue* out)
{
    const char* className = self->className;
    const bool plainObject = className != nullptr && std::strcmp(className, "Object") == 0;
    return BVar_SetReal(out, plainObject ? -1 : self->i_id);
}

bool GV_Alarm(CInstance* self, int32_t index, RValue* out)
{
    // Getter and setter pass the script's index through the same BVar_Slot call with the same
    // count, so a given index reaches the same alarm in both.
    return BVar_SetReal(out, self->Instance_GetAlarm(BVar_Slot(index, kAlarmCount)));
}

bool SV_Alarm(CInstance* self, int32_t index, RValue* value)
{
    // The alarm value is truncated, not rounded as score and lives are: 2.9 becomes 2.
    self->Instance_SetAlarm(BVar_Slot(index, kAlarmCount), BVar_Trunc(value));
    return true;
}

// ---- flags --------------------------------------------------------------------

bool GV_Solid(CInstance* self, int32_t, RValue* out) { return Flag(out, self->flags, kInstSolid); }

// Solid decides whether the instance belongs in the tree, so both directions do more than change
// the bit. Turning it on queues a tree update; turning it off takes the instance out unless
// something else keeps it there.
bool SV_Solid(CInstance* self, int32_t, RValue* value)
{
    if (BVar_NonzeroFlag(value)) {
        self->flags |= kInstSolid | kInstBoxDirty;
        InstanceTree_QueueUpdate(self);
        return true;
    }
    // Only the solid bit is cleared. The box does not change with it, so it is not marked out of
    // date on this path.
    self->flags &= ~kInstSolid;
    // An instance without an object has nothing that keeps it in the tree, which makes the null
    // test count as "not kept".
    const bool objectKeepsTree = self->object != nullptr && (self->object->flags & kObjectKeepsTreeFlags) != 0;
    // Removal needs both conditions: the tree is not holding all objects, and the object has
    // neither keeping flag. Removing an instance whose object still collides would hide it from
    // tree searches.
    if (!InstanceTreeAllObjects && !objectKeepsTree) InstanceTree_Remove(self);
    return true;
}

bool GV_Visible(CInstance* self, int32_t, RValue* out) { return Flag(out, self->flags, kInstVisible); }

bool SV_Visible(CInstance* self, int32_t, RValue* value)
{
    SetFlag(self, kInstVisible, BVar_NonzeroFlag(value));
    return true;
}

bool GV_Persistent(CInstance* self, int32_t, RValue* out) { return Flag(out, self->flags, kInstPersistent); }

bool SV_Persistent(CInstance* self, int32_t, RValue* value)
{
    SetFlag(self, kInstPersistent, BVar_NonzeroFlag(value));
    return true;
}

// ---- depth and layer ------------------------------------------------------------

bool GV_Depth(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->depth); }

bool SV_Depth(CInstance* self, int32_t, RValue* value)
{
    const float depth = BVar_Float(value);
    // An unchanged depth must not queue the instance for a needless re-sort. The value is
    // converted to float first, so the comparison is between equal precisions.
    if (depth == self->depth) return true;
    self->depth = depth;
    // The frame loop re-sorts queued instances into the active list after the pass.
    InstanceQueue_AppendUnique(&DepthResortQueue, self);
    return true;
}

// Gives -1 when the instance is on no layer, when there is no current room, when the id matches no
// layer of the room, and when the layer is an automatic one. Scripts thus never see the id of an
// automatic layer.
bool GV_Layer(CInstance* self, int32_t, RValue* out)
{
    CRoom* room = g_RunState.currentRoom;
    if ((self->flags & kInstOnLayer) == 0 || room == nullptr) return BVar_SetReal(out, -1.0);
    const RoomLayer* layer = FindLayerById(room, self->layerId);
    return BVar_SetReal(out, layer != nullptr && layer->automatic == 0 ? layer->id : -1);
}

// Moves the instance in a fixed order: off the old layer, then the new id, then onto the new
// layer.
bool SV_Layer(CInstance* self, int32_t, RValue* value)
{
    const int32_t id = BVar_Trunc(value);
    CRoom* room = g_RunState.currentRoom;
    if (room != nullptr) {
        // Has to run before layerId is overwritten, while the instance still names the layer it is
        // leaving.
        RemoveInstanceFromLayer(room, self);
    } else {
        // Without a room there is no layer to unlink from, so only the flag is cleared. The id is
        // still stored below, but the layer variable reads -1 because the flag is off.
        self->flags &= ~kInstOnLayer;
    }
    self->layerId = id;
    if (room == nullptr) return true;
    // An id that matches no layer adds the instance nowhere: it has left its old layer and keeps
    // the unmatched id.
    if (RoomLayer* layer = FindLayerById(room, id)) AddInstanceToLayer(room, layer, self);
    return true;
}

// ---- sequences ------------------------------------------------------------------

bool GV_InSequence(CInstance* self, int32_t, RValue* out) { return Flag(out, self->flags, kInstInSequence); }

// Builds the object value by hand, setting pointer, flags and kind together so that nothing from
// the earlier content of out remains. Without a sequence the result is undefined, not -1.
bool GV_SequenceInstance(CInstance* self, int32_t, RValue* out)
{
    if (self->sequenceInstance == nullptr) return BVar_SetUndefined(out);
    out->obj = self->sequenceInstance;
    out->flags = 0;
    out->kind = VALUE_OBJECT;
    return true;
}

// A field may be declared for reading in place only while its getter returns that float unchanged.
// If such a getter starts to compute anything, its declaration has to go, or the two ways of
// reading would disagree.
void Motion_RegisterBuiltinVariables()
{
    // The plain float rows: the interpreter reads them in place.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    BuiltinVar_DeclareFloatField(GV_X, offsetof(CInstance, i_x));
    BuiltinVar_DeclareFloatField(GV_Y, offsetof(CInstance, i_y));
    // The four motion fields are declared for reading only; writes still need their setters, which
    // keep them consistent with each other.
    BuiltinVar_DeclareFloatField(GV_HSpeed, offsetof(CInstance, i_hspeed));
    BuiltinVar_DeclareFloatField(GV_VSpeed, offsetof(CInstance, i_vspeed));
    BuiltinVar_DeclareFloatField(GV_Direction, offsetof(CInstance, i_direction));
    BuiltinVar_DeclareFloatField(GV_Speed, offsetof(CInstance, i_speed));
#pragma GCC diagnostic pop
    // And x and y written in place by a step's joined entries.
    BuiltinVar_DeclareRealStore(SV_X, StoreX);
    // Only x and y have a store that can decline; the full setter is given along with it for the
    // instances it declines.
    BuiltinVar_DeclareRealStore(SV_Y, StoreY);
    static constexpr BuiltinVarRow kRows[] = {
        {"x", GV_X, SV_X},
        {"y", GV_Y, SV_Y},
        {"xprevious", GV_XPrevious, SV_XPrevious},
        {"yprevious", GV_YPrevious, SV_YPrevious},
        {"xstart", GV_XStart, SV_XStart},
        {"ystart", GV_YStart, SV_YStart},
        {"hspeed", GV_HSpeed, SV_HSpeed},
        {"vspeed", GV_VSpeed, SV_VSpeed},
        {"direction", GV_Direction, SV_Direction},
        {"speed", GV_Speed, SV_Speed},
        {"friction", GV_Friction, SV_Friction},
        {"gravity", GV_Gravity, SV_Gravity},
        {"gravity_direction", GV_GravityDirection, SV_GravityDirection},
        {"in_collision_tree", GV_InCollisionTree, nullptr},
        {"object_index", GV_ObjectIndex, nullptr},
        {"id", GV_Id, nullptr},
        {"alarm", GV_Alarm, SV_Alarm},
        {"solid", GV_Solid, SV_Solid},
        {"visible", GV_Visible, SV_Visible},
        {"persistent", GV_Persistent, SV_Persistent},
        {"depth", GV_Depth, SV_Depth},
        {"layer", GV_Layer, SV_Layer},
        {"in_sequence", GV_InSequence, nullptr},
        {"sequence_instance", GV_SequenceInstance, nullptr},
    };
    BuiltinVar_RegisterRows(kRows);
}
