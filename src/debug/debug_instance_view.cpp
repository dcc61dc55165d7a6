// Built-in values are read through the same getters scripts use, so the
// debugger sees what the game sees (a stale box is recomputed by the box
// getters, scaled sprite sizes are those of sprite_width and its kin).
#include "debug/debug_instance_view.h"

#include <cstdint>

#include "core/hash_map.h"
#include "core/header_flags.h"
#include "core/object_base.h"
#include "core/value.h"
#include "data/buffer.h"
#include "debug/debug_packets.h"
#include "game/builtin_vars_game.h"
#include "game/instance.h"
#include "physics/builtin_vars_physics.h"
#include "physics/physics_object.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

namespace {

// A getter that raises gives 0: a debugger view never lets a game error
// unwind through the link's service.
double Read(BuiltinVarGetter getter, CInstance* instance, int32_t index = 0)
{
    // Starts as the real number 0, so a getter that reports success without writing a value reads
    // as 0.
    RValue v{{0.0}, 0, VALUE_REAL};
    try {
        if (!getter(instance, index, &v)) return 0.0;
    } catch (const QvZSLException&) {
        return 0.0;
    }
    // Undefined and unset count as 0 here and are not handed to ValueToReal.
    const double d = (v.Kind() == VALUE_UNDEFINED || v.Kind() == VALUE_UNSET) ? 0.0 : ValueToReal(v);
    // Released only after the number has been taken out of it, since the getter may have left a
    // value that holds a reference.
    ReleaseValue(&v);
    return d;
}

void F32(IBuffer* reply, BuiltinVarGetter getter, CInstance* instance)
{
    DebugWrite_F32(reply, static_cast<float>(Read(getter, instance)));
}

void U32(IBuffer* reply, BuiltinVarGetter getter, CInstance* instance)
{
    // Converting a negative double straight to an unsigned type is undefined in C++, so the value
    // passes through int64 first: -1 wraps to 0xFFFFFFFF, while 16777215 stays as it is.
    DebugWrite_U32(reply, static_cast<uint32_t>(static_cast<int64_t>(Read(getter, instance))));
}

void Flag(IBuffer* reply, bool on) { DebugWrite_U32(reply, on ? 1u : 0u); }

// Fields 24 to 32: the body's values, 18 zero words without one.
void WritePhysics(IBuffer* reply, CInstance* instance)
{
    // Both paths send 18 words, because the fields that follow are found by position alone. A
    // value added to the list below needs the zero count raised with it.
    if (Instance_PhysicsObject(instance) == nullptr) {
        for (int i = 0; i < 18; ++i) DebugWrite_U32(reply, 0);
        return;
    }
    U32(reply, GV_PhyActive, instance);
    U32(reply, GV_PhyFixedRotation, instance);
    F32(reply, GV_PhyAngularVelocity, instance);
    for (BuiltinVarGetter g : {GV_PhyLinearVelocityX, GV_PhyLinearVelocityY, GV_PhySpeedX, GV_PhySpeedY,
                               GV_PhyPositionX, GV_PhyPositionY, GV_PhyRotation})
        F32(reply, g, instance);
    U32(reply, GV_PhyBullet, instance);
    F32(reply, GV_PhyComX, instance);
    F32(reply, GV_PhyComY, instance);
    U32(reply, GV_PhyDynamic, instance);
    U32(reply, GV_PhyKinematic, instance);
    F32(reply, GV_PhyInertia, instance);
    F32(reply, GV_PhyMass, instance);
    U32(reply, GV_PhySleeping, instance);
}

}  // namespace

void Debug_WriteInstanceRef(IBuffer* reply, QvObjectBase* object)
{
    // The kind tag is tested before the cast, as only objects tagged as instances may be read as
    // CInstance.
    if (object != nullptr && object->kindTag == OBJECT_KIND_INSTANCE) {
        DebugWrite_U32(reply, static_cast<uint32_t>(static_cast<CInstance*>(object)->i_id));
        return;
    }
    DebugWrite_U32(reply, 0xFFFFFFFFu);
    // The value only borrows the object for the call: no reference is added here and v is not
    // released afterwards.
    RValue v{};
    v.obj = object;
    v.flags = 0;
    v.kind = object != nullptr ? VALUE_OBJECT : VALUE_UNSET;
    Debug_WriteValue(&v, reply);
}

void Debug_WriteObjectVariables(IBuffer* reply, QvObjectBase* object, bool asked)
{
    // The number of set members is known only after the walk, so a 0 is written as a placeholder
    // and its position kept for patching. The early return leaves that 0 in place as the finished
    // count.
    const int32_t at = reply->position;
    DebugWrite_U32(reply, 0);
    if (!asked || object == nullptr || object->members == nullptr) return;
    uint32_t count = 0;
    int32_t cursor = -1, id = 0;
    RValue* value = nullptr;
    while (object->members->Iterate(&cursor, &id, &value)) {
        // Unset members are neither written nor counted, which keeps the count equal to the pairs
        // that follow: three members with one unset give a count of 2.
        if (value == nullptr || value->Kind() == VALUE_UNSET) continue;
        DebugWrite_U32(reply, static_cast<uint32_t>(id));
        Debug_WriteValue(value, reply);
        ++count;
    }
    DebugWrite_PatchU32(reply, at, count);
}

// The fields carry no tags, so their order and width are the format. Each branch below therefore
// sends as many words when a part is absent as when it is present, the layer being the one
// exception.
void Debug_WriteInstance(IBuffer* reply, CInstance* instance)
{
    CInstance* const i = instance;
    DebugWrite_U32(reply, static_cast<uint32_t>(i->i_id));
    DebugWrite_U32(reply, static_cast<uint32_t>(i->i_objindex));
    for (BuiltinVarGetter g : {GV_X, GV_Y, GV_Direction, GV_Friction, GV_Gravity, GV_GravityDirection, GV_HSpeed,
                               GV_VSpeed, GV_Speed, GV_XPrevious, GV_YPrevious})
        F32(reply, g, i);
    U32(reply, GV_SpriteIndex, i);
    F32(reply, GV_ImageAlpha, i);
    F32(reply, GV_ImageAngle, i);
    U32(reply, GV_ImageBlend, i);
    F32(reply, GV_ImageIndex, i);
    U32(reply, GV_ImageNumber, i);
    F32(reply, GV_ImageSpeed, i);
    F32(reply, GV_ImageXScale, i);
    F32(reply, GV_ImageYScale, i);
    for (int32_t a = 0; a < 12; ++a) DebugWrite_U32(reply, static_cast<uint32_t>(i->Instance_GetAlarm(a)));

    const PathTimelineState* state = i->pathTimeline;
    // Seven words either way. Without path state the path index goes out as -1 (0xFFFFFFFF), and
    // the six zero words read as 0 whether taken as integers or as floats.
    if (state == nullptr) {
        DebugWrite_U32(reply, 0xFFFFFFFFu);
        for (int k = 0; k < 6; ++k) DebugWrite_U32(reply, 0);
    } else {
        DebugWrite_U32(reply, static_cast<uint32_t>(state->pathIndex));
        DebugWrite_F32(reply, state->pathPosition);
        DebugWrite_F32(reply, state->pathPositionPrevious);
        DebugWrite_U32(reply, static_cast<uint32_t>(state->pathEndAction));
        DebugWrite_F32(reply, state->pathScale);
        DebugWrite_F32(reply, state->pathSpeed);
        DebugWrite_F32(reply, state->pathOrientation);
    }
    F32(reply, GV_XStart, i);
    F32(reply, GV_YStart, i);
    Flag(reply, (i->flags & kInstPersistent) != 0);
    F32(reply, GV_Depth, i);
    Flag(reply, (i->flags & kInstVisible) != 0);
    DebugWrite_U32(reply, static_cast<uint32_t>(i->i_maskindex));
    Flag(reply, (i->flags & kInstSolid) != 0);
    // The edges are sent as signed whole numbers with the fraction dropped toward zero: 10.7
    // becomes 10 and -3.5 becomes -3, sent as 0xFFFFFFFD.
    for (BuiltinVarGetter g : {GV_BBoxTop, GV_BBoxBottom, GV_BBoxLeft, GV_BBoxRight})
        DebugWrite_U32(reply, static_cast<uint32_t>(static_cast<int32_t>(Read(g, i))));
    for (BuiltinVarGetter g : {GV_SpriteWidth, GV_SpriteHeight, GV_SpriteXOffset, GV_SpriteYOffset}) F32(reply, g, i);
    WritePhysics(reply, i);

    // Four words in both branches, counting the loop flag after them makes five. The running flag
    // lives in the instance's own flags, so it is real even when there is no timeline state;
    // index, speed and position are then -1.
    if (state == nullptr) {
        DebugWrite_U32(reply, 0xFFFFFFFFu);
        Flag(reply, (i->flags & kInstTimelineRunning) != 0);
        DebugWrite_F32(reply, -1.0f);
        DebugWrite_F32(reply, -1.0f);
    } else {
        DebugWrite_U32(reply, static_cast<uint32_t>(state->timelineIndex));
        Flag(reply, (i->flags & kInstTimelineRunning) != 0);
        DebugWrite_F32(reply, state->timelineSpeed);
        DebugWrite_F32(reply, state->timelinePosition);
    }
    Flag(reply, (i->flags & kInstTimelineLoop) != 0);
    // For other games the word is left out, not zeroed, so the variable list begins one word
    // earlier.
    if (GameVersion2Flag) F32(reply, GV_Layer, i);
    Debug_WriteObjectVariables(reply, i, true);
}
