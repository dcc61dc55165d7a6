// The joint built-ins: the two instances found (-1 self, -2 other, an id from
// 100000, else the first instance of an object or its children), both with
// physics, in the current room's world; then the joint table's operations.
#include "game/instance.h"
#include "game/instance_access.h"
#include "physics/builtins_physics.h"
#include "physics/builtins_physics_common.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

using namespace physbi;

namespace {

// The border between the two readings of a non-negative argument: 99999 is still an object index,
// 100000 already an instance id.
constexpr int32_t kFirstJointInstanceId = 100000;

// Turns a script argument into an instance, or null when none is found. The two special negative
// values are tested first; any other value below the border, negative ones included, is taken as
// an object index.
CInstance* JointInstance(int32_t argument, CInstance* self, CInstance* other)
{
    if (argument == -1) return self;
    if (argument == -2) return other;
    if (argument >= kFirstJointInstanceId) return FindInstanceById(argument);
    // For an object only the first node of its instance list is used, so with several instances
    // the joint gets whichever stands first. An empty list gives null.
    const ObjectInstanceNode* node = ObjectDef_Instances(Object_Data(argument));
    return node != nullptr ? node->element : nullptr;
}

// What FindPair found. The pointers are borrowed from the room and the instances, and may be
// relied on only after FindPair returned true. Even then world can be null if the caller passed
// checkWorld as false.
struct JointPair {
    CPhysicsWorld* world = nullptr;
    CPhysicsObject* a = nullptr;
    CPhysicsObject* b = nullptr;
};

// U for either instance, then JI (or W without a world) for either lacking
// physics, then (unless the caller checks more first) W. False when one was
// raised.
bool FindPair(const char* name, RValue* args, CInstance* self, CInstance* other, JointPair* pair,
              bool checkWorld = true)
{
    // Both arguments are read before either instance is looked up, so a wrong type in the second
    // is reported ahead of an unknown first instance.
    const int32_t first = GetArgInt32(args, 0), second = GetArgInt32(args, 1);
    CInstance* a = JointInstance(first, self, other);
    if (a == nullptr) {
        // The message shows the argument as the script gave it, so a missing other instance
        // appears as -2 and not as an id.
        RaiseRuntimeError("Unable to find instance: %d", first);
        return false;
    }
    CInstance* b = JointInstance(second, self, other);
    if (b == nullptr) {
        RaiseRuntimeError("Unable to find instance: %d", second);
        return false;
    }
    // Fetched before the physics test because the text raised there depends on whether a world
    // exists.
    pair->world = CurrentWorld();
    pair->a = PhysicsOf(a);
    pair->b = PhysicsOf(b);
    // With no world the missing world is reported instead of the missing physics. For example, if
    // only the first instance has physics, the text names the function when there is a world and
    // is kNoWorld when there is none.
    if (pair->a == nullptr || pair->b == nullptr) {
        if (pair->world != nullptr)
            RaiseRuntimeError("%s: An instance does not have an associated physics representation", name);
        else
            RaiseRuntimeError("%s", kNoWorld);
        return false;
    }
    // Reached only when both instances have physics. With checkWorld false a null world passes
    // through and the caller has to test it.
    if (checkWorld && pair->world == nullptr) {
        RaiseRuntimeError("%s", kNoWorld);
        return false;
    }
    return true;
}

// The index counts over the whole script call, so the joint's own settings start at 2, after the
// two instances.
float JointFloatArg(RValue* args, int i) { return GetArgFloat(args, i); }
bool JointBoolArg(RValue* args, int i) { return GetArgBool(args, i); }

// The call text is pasted after FindPair has succeeded, which is what makes *p.world valid and
// means that arguments from 2 on are read only for a usable pair. The text refers to the macro's
// local p. If FindPair raised an error, the result stays -1. The name serves error messages only;
// the script name comes from kJointRows.
#define KV_JOINT_CREATE(handler, name, call)                                  \
    KV_PHYSICS_BUILTIN(handler)                                               \
    {                                                                         \
        SetReal(result, -1);                                                  \
        JointPair p;                                                          \
        if (!FindPair(name, args, self, other, &p)) return;                   \
        SetReal(result, call);                                                \
    }

// The highest index used in each expansion plus one is the count in its table row: distance reads
// up to 6 and is registered with 7, prismatic reads up to 12 and is registered with 13.
KV_JOINT_CREATE(F_PhysicsJointDistanceCreate, "physics_joint_distance_create",
                PhysicsJoint_CreateDistance(*p.world, p.a, p.b, JointFloatArg(args, 2), JointFloatArg(args, 3), JointFloatArg(args, 4), JointFloatArg(args, 5),
                                            JointBoolArg(args, 6)))
KV_JOINT_CREATE(F_PhysicsJointRopeCreate, "physics_rope_distance_create",
                PhysicsJoint_CreateRope(*p.world, p.a, p.b, JointFloatArg(args, 2), JointFloatArg(args, 3), JointFloatArg(args, 4), JointFloatArg(args, 5),
                                        JointFloatArg(args, 6), JointBoolArg(args, 7)))
KV_JOINT_CREATE(F_PhysicsJointRevoluteCreate, "physics_joint_revolute_create",
                PhysicsJoint_CreateRevolute(*p.world, p.a, p.b, JointFloatArg(args, 2), JointFloatArg(args, 3), JointFloatArg(args, 4), JointFloatArg(args, 5),
                                            JointBoolArg(args, 6), JointFloatArg(args, 7), JointFloatArg(args, 8), JointBoolArg(args, 9), JointBoolArg(args, 10)))
KV_JOINT_CREATE(F_PhysicsJointPrismaticCreate, "physics_joint_prismatic_create",
                PhysicsJoint_CreatePrismatic(*p.world, p.a, p.b, JointFloatArg(args, 2), JointFloatArg(args, 3), JointFloatArg(args, 4), JointFloatArg(args, 5),
                                             JointFloatArg(args, 6), JointFloatArg(args, 7), JointBoolArg(args, 8), JointFloatArg(args, 9), JointFloatArg(args, 10),
                                             JointBoolArg(args, 11), JointBoolArg(args, 12)))
KV_JOINT_CREATE(F_PhysicsJointPulleyCreate, "physics_joint_pulley_create",
                PhysicsJoint_CreatePulley(*p.world, p.a, p.b, JointFloatArg(args, 2), JointFloatArg(args, 3), JointFloatArg(args, 4), JointFloatArg(args, 5),
                                          JointFloatArg(args, 6), JointFloatArg(args, 7), JointFloatArg(args, 8), JointFloatArg(args, 9), JointFloatArg(args, 10), JointBoolArg(args, 11)))
KV_JOINT_CREATE(F_PhysicsJointWheelCreate, "physics_joint_wheel_create",
                PhysicsJoint_CreateWheel(*p.world, p.a, p.b, JointFloatArg(args, 2), JointFloatArg(args, 3), JointFloatArg(args, 4), JointFloatArg(args, 5),
                                         JointBoolArg(args, 6), JointFloatArg(args, 7), JointFloatArg(args, 8), JointFloatArg(args, 9), JointFloatArg(args, 10), JointBoolArg(args, 11)))
KV_JOINT_CREATE(F_PhysicsJointWeldCreate, "physics_joint_weld_create",
                PhysicsJoint_CreateWeld(*p.world, p.a, p.b, JointFloatArg(args, 2), JointFloatArg(args, 3), JointFloatArg(args, 4), JointFloatArg(args, 5),
                                        JointFloatArg(args, 6), JointBoolArg(args, 7)))
KV_JOINT_CREATE(F_PhysicsJointFrictionCreate, "physics_joint_friction_create",
                PhysicsJoint_CreateFriction(*p.world, p.a, p.b, JointFloatArg(args, 2), JointFloatArg(args, 3), JointFloatArg(args, 4), JointFloatArg(args, 5),
                                            JointBoolArg(args, 6)))

#undef KV_JOINT_CREATE

KV_PHYSICS_BUILTIN(F_PhysicsJointGearCreate)
{
    SetReal(result, -1);
    JointPair p;
    // Unlike the macro handlers, this one reads its remaining arguments before the pair is looked
    // up, so their type errors come first.
    const int32_t first = GetArgInt32(args, 2), second = GetArgInt32(args, 3);
    const float ratio = GetArgFloat(args, 4);
    // The false puts off the world test, so that a missing joint is reported ahead of a missing
    // world.
    if (!FindPair("physics_joint_gear_create", args, self, other, &p, false)) return;
    // A gear ties together two joints that already exist, so both ids must be found before
    // anything is created.
    if (PhysicsJoint_Find(first) == nullptr || PhysicsJoint_Find(second) == nullptr) {
        RaiseRuntimeError("%s", kNoJoint);
        return;
    }
    // The test FindPair left out; without it the call below would dereference a null world.
    if (p.world == nullptr) {
        RaiseRuntimeError("%s", kNoWorld);
        return;
    }
    SetReal(result, PhysicsJoint_CreateGear(*p.world, p.a, p.b, first, second, ratio));
}

// Looks up the joint named by argument 0 and raises the error itself, so callers only have to skip
// their work on null.
CPhysicsJoint* JointOrRaise(RValue* args)
{
    CPhysicsJoint* joint = PhysicsJoint_Find(GetArgInt32(args, 0));
    if (joint == nullptr) RaiseRuntimeError("%s", kNoJoint);
    return joint;
}

KV_PHYSICS_BUILTIN(F_PhysicsJointEnableMotor)
{
    // Read before the joint is looked up, so a wrong type here is reported ahead of a missing
    // joint. The get and set handlers keep the same order.
    const bool enable = GetArgBool(args, 1);
    if (CPhysicsJoint* joint = JointOrRaise(args)) joint->EnableMotor(enable);
}

KV_PHYSICS_BUILTIN(F_PhysicsJointGetValue)
{
    const int32_t code = GetArgInt32(args, 1);
    // The result is written only when the joint exists; otherwise it stays as the caller passed
    // it. The code is handed on unchecked, so its meaning is up to GetValue.
    if (CPhysicsJoint* joint = JointOrRaise(args)) SetReal(result, joint->GetValue(code));
}

KV_PHYSICS_BUILTIN(F_PhysicsJointSetValue)
{
    const int32_t code = GetArgInt32(args, 1);
    const float value = GetArgFloat(args, 2);
    if (CPhysicsJoint* joint = JointOrRaise(args)) joint->SetValue(code, value);
}

KV_PHYSICS_BUILTIN(F_PhysicsJointDelete)
{
    // Deletion goes through the world and not through JointOrRaise, so a missing world raises an
    // error here, while an unknown id is left to DeleteJoint.
    const int32_t id = GetArgInt32(args, 0);
    if (CPhysicsWorld* world = WorldOrRaise()) world->DeleteJoint(id);
}

// These 13 rows are the middle part of the physics table. Inserting or moving one changes the
// numbering of the functions after it, including the particle part that follows.
const Row kJointRows[] = {
    {"physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7},
    {"physics_joint_rope_create", F_PhysicsJointRopeCreate, 8},
    {"physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11},
    {"physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13},
    {"physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12},
    {"physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12},
    {"physics_joint_gear_create", F_PhysicsJointGearCreate, 5},
    {"physics_joint_weld_create", F_PhysicsJointWeldCreate, 8},
    {"physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7},
    {"physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2},
    {"physics_joint_get_value", F_PhysicsJointGetValue, 2},
    {"physics_joint_set_value", F_PhysicsJointSetValue, 3},
    {"physics_joint_delete", F_PhysicsJointDelete, 1},
};

}  // namespace

// Has to run after the world functions and before the particle functions to keep the fixed order.
void InitPhysicsJointFunctions() { Register(kJointRows); }
