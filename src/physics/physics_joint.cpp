// The joint table, deletion, motors and the numbered joint values.
#include "physics/physics_joint.h"

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/hash.h"
#include "game/run_state.h"
#include "physics/physics_assert.h"
#include "physics/physics_box2d.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "room/room.h"

namespace {

// Keeps one process-wide table of joint records, each pairing an id with a Box2D joint, and runs
// creation, lookup, deletion and the coded values through it. CreateJoint links the two ways
// round: the table leads from id to record, and the library joint's user data leads from joint to
// record. The record's kind then decides which Box2D class the joint is cast to, so it must match
// what was created. Creation and deletion are refused while the library world is locked, that is,
// during a step. The file-local helpers supply the pixel scale, the step value and the distance
// limits that the record's methods share.
Hash<CPhysicsJoint>& JointTable()
{
    // Built on the first call, so static initialisers in other files can use the table whatever
    // order they run in.
    static Hash<CPhysicsJoint> table(512);
    return table;
}
// One counter serves every world, so an id finds its joint without naming the world.
int32_t s_lastJointId = 0;

// Values divide by the current room's world's scale (the joint's own world
// without one); a scale that cannot divide reads as 0.
float Metres(const CPhysicsWorld* own)
{
    CRoom* room = g_RunState.currentRoom;
    const CPhysicsWorld* world = room != nullptr && room->physicsWorld != nullptr ? room->physicsWorld.get() : own;
    const float s = world != nullptr ? world->PixelsToMetres() : 0.0f;
    // Zero, negative, infinite and not-a-number scales all become 0, which callers must test for
    // before dividing.
    return std::isfinite(s) && s > 0.0f ? s : 0.0f;
}

// The reverse of the scaling done at creation: at 0.1 metres per pixel, 2.5 metres reads as 25
// pixels. An unusable scale gives 0 instead of an infinite result.
float ToPixels(float metres, const CPhysicsWorld* own)
{
    const float s = Metres(own);
    return s > 0.0f ? metres / s : 0.0f;
}

float InverseStep(const CPhysicsWorld* world)
{
    const int32_t rate = world != nullptr ? world->UpdateRate() : 0;
    return rate > 0 ? 1.0f / static_cast<float>(rate) : 0.0f;
}

float CurrentInverseStep(const CPhysicsWorld* own)
{
    CRoom* room = g_RunState.currentRoom;
    return InverseStep(room != nullptr && room->physicsWorld != nullptr ? room->physicsWorld.get() : own);
}

// Wakes both bodies whatever the new setting is, so giving a motor the speed it already has still
// rouses a sleeping pair.
void WakeBodies(b2Joint* joint)
{
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

// A distance joint without a spring holds its length exactly; with one it
// swings about it freely.
void SetDistanceLimits(b2DistanceJoint* d, bool spring)
{
    if (spring) {
        // The maximum is raised first because the library clamps the minimum to the current
        // maximum. With this range open, only the spring pulls the joint towards its length.
        d->SetMaxLength(b2_maxFloat);
        d->SetMinLength(0.0f);
        return;
    }
    // Read back from the joint, because the library may have raised a length that was too small.
    const float length = d->GetLength();
    // The library keeps minimum <= maximum by clamping, so the limit that moves away from the
    // other must go first. With both at 2 and a new length of 3, setting the minimum first would
    // leave it at 2 and give a range of 2 to 3. With a new length of 1, setting the maximum first
    // would leave it at 2 and give a range of 1 to 2.
    if (length > d->GetMaxLength()) {
        d->SetMaxLength(length);
        d->SetMinLength(length);
    } else {
        d->SetMinLength(length);
        d->SetMaxLength(length);
    }
}

}  // namespace

CPhysicsJoint* CPhysicsWorld::CreateJoint(const b2JointDef& definition, PhysicsJointKind kind)
{
    // Box2D cannot add joints during a step, so a call from a contact callback gets null and
    // changes nothing.
    if (!Physics_Check(!world_->IsLocked(), "IsLocked() == false")) return nullptr;
    b2Joint* made = world_->CreateJoint(&definition);
    if (made == nullptr) return nullptr;
    auto* record = new CPhysicsJoint;
    record->world = this;
    record->joint = made;
    // Numbered only once the library has made the joint, so a refused creation uses up no id.
    record->id = ++s_lastJointId;
    record->kind = kind;
    // The library joint names its record, so a lookup by joint is one read.
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(record);
    JointTable().Insert(record->id, record);
    return record;
}

// Returns false for an unknown id or a locked world, and in both cases the table and the joint
// stay as they were. Callers can therefore pass an id that has already gone.
bool CPhysicsWorld::DeleteJoint(int32_t id)
{
    Hash<CPhysicsJoint>::Node* node = JointTable().FindNode(id);
    if (node == nullptr) return false;
    CPhysicsJoint* record = node->value;
    // The record's own world is used, not the one the method was called on, so the joint is
    // destroyed by the library world that made it.
    b2World* library = record->world->World();
    if (!Physics_Check(!library->IsLocked(), "IsLocked() == false")) return false;
    // A gear joint keeps pointers to the two joints it couples: it goes first.
    if (record->kind == PhysicsJointKind::Revolute || record->kind == PhysicsJointKind::Prismatic) {
        // The gears are collected before any is deleted, since deleting would change the table
        // under the cursor. The whole table is walked because a revolute or prismatic record holds
        // no link to its gears.
        std::vector<int32_t> gears;
        Hash<CPhysicsJoint>::Cursor c;
        for (auto* n = JointTable().Next(&c); n != nullptr; n = JointTable().Next(&c)) {
            if (n->value->kind != PhysicsJointKind::Gear) continue;
            auto* gear = static_cast<b2GearJoint*>(n->value->joint);
            if (gear->GetJoint1() == record->joint || gear->GetJoint2() == record->joint) gears.push_back(n->key);
        }
        // The recursion goes one level deep: a gear is neither revolute nor prismatic, so its own
        // deletion skips this search.
        for (const int32_t gear : gears) DeleteJoint(gear);
        // Looked up again because the deletions above have changed the table since the node was
        // found.
        node = JointTable().FindNode(id);
    }
    // The record goes last because DestroyJoint still needs the library pointer it holds. Taking
    // the id out first means no lookup can return a record whose joint is gone.
    JointTable().DeleteNode(node);
    library->DestroyJoint(record->joint);
    delete record;
    return true;
}

CPhysicsJoint* PhysicsJoint_Find(int32_t id) { return JointTable().Find(id); }

CPhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint)
{
    if (joint == nullptr) return nullptr;
    // Box2D's GetUserData is not const, hence the cast; the joint is only read. A library joint
    // that was never given a record has 0 here and yields null.
    return reinterpret_cast<CPhysicsJoint*>(const_cast<b2Joint*>(joint)->GetUserData().pointer);
}

int32_t PhysicsJoint_Count() { return JointTable().Count(); }

// Frees the records without destroying the library joints. Their user data still holds the old
// addresses, so PhysicsJoint_FindByJoint must not be given a joint of this world afterwards.
void PhysicsJoint_ForgetWorld(const CPhysicsWorld* world)
{
    // One walk to find them, then one lookup each: deleting while walking
    // would need the walk restarted after every deletion.
    std::vector<int32_t> ids;
    Hash<CPhysicsJoint>::Cursor c;
    for (auto* n = JointTable().Next(&c); n != nullptr; n = JointTable().Next(&c)) {
        if (n->value->world == world) ids.push_back(n->key);
    }
    for (const int32_t id : ids) {
        // The node needs no null test: the ids were gathered just above, and each is removed once.
        Hash<CPhysicsJoint>::Node* node = JointTable().FindNode(id);
        CPhysicsJoint* record = node->value;
        JointTable().DeleteNode(node);
        delete record;
    }
}

void PhysicsJoint_DeleteBodyJoints(CPhysicsWorld& world, const CPhysicsObject* object)
{
    if (object == nullptr || object->libraryBody == nullptr) return;
    // Ids first: deleting a joint changes the body's joint list (and a
    // revolute or prismatic joint takes its gear joints with it).
    std::vector<int32_t> ids;
    for (b2JointEdge* e = object->libraryBody->GetJointList(); e != nullptr; e = e->next) {
        if (CPhysicsJoint* record = PhysicsJoint_FindByJoint(e->joint)) ids.push_back(record->id);
    }
    // An id may be gone by its turn, which DeleteJoint answers with false. If the body has
    // revolute joint 5 and gear 7 coupled to it, deleting 5 also removes 7, and the later call for
    // 7 finds nothing. The world must not be locked, or the joints stay.
    for (const int32_t id : ids) world.DeleteJoint(id);
}

void CPhysicsJoint::EnableMotor(bool enable)
{
    // static_cast checks nothing at run time, so each case may cast only to the class its kind was
    // created as.
    switch (kind) {
    case PhysicsJointKind::Revolute:
        WakeBodies(joint);
        static_cast<b2RevoluteJoint*>(joint)->EnableMotor(enable);
        break;
    case PhysicsJointKind::Prismatic:
        WakeBodies(joint);
        static_cast<b2PrismaticJoint*>(joint)->EnableMotor(enable);
        break;
    case PhysicsJointKind::Wheel:
        WakeBodies(joint);
        static_cast<b2WheelJoint*>(joint)->EnableMotor(enable);
        break;
    default:
        break;
    }
}

void CPhysicsJoint::ApplySpring()
{
    // Negative values would make the spring push energy in: the library gets
    // none of them (the record keeps what the game set).
    const float hz = std::isfinite(frequency) && frequency > 0.0f ? frequency : 0.0f;
    // Cleaned separately from the frequency, so a bad ratio leaves an undamped spring and not a
    // missing one.
    const float ratio = std::isfinite(dampingRatio) && dampingRatio > 0.0f ? dampingRatio : 0.0f;
    float stiffness = 0.0f, damping = 0.0f;
    switch (kind) {
    case PhysicsJointKind::Distance: {
        // The helper works from the two bodies' masses: stiffness is m(2πf)² and damping is
        // 2mr(2πf), with m the combined mass. Two bodies of mass 2 give m = 1, so 1 Hz at ratio
        // 0.5 yields about 39.5 and 6.28. The results are fixed at this moment, so a later change
        // of mass counts only once ApplySpring runs again.
        b2LinearStiffness(stiffness, damping, hz, ratio, joint->GetBodyA(), joint->GetBodyB());
        auto* d = static_cast<b2DistanceJoint*>(joint);
        d->SetStiffness(stiffness);
        d->SetDamping(damping);
        // The limits must switch along with the spring: left equal, they would hold the joint
        // rigid whatever its stiffness.
        SetDistanceLimits(d, hz > 0.0f);
        break;
    }
    case PhysicsJointKind::Wheel: {
        // At frequency 0 the wheel has no suspension spring and slides freely along its axis.
        b2LinearStiffness(stiffness, damping, hz, ratio, joint->GetBodyA(), joint->GetBodyB());
        auto* w = static_cast<b2WheelJoint*>(joint);
        w->SetStiffness(stiffness);
        w->SetDamping(damping);
        break;
    }
    case PhysicsJointKind::Weld: {
        // The same formula with rotational inertia in place of mass, since a weld's spring acts on
        // the angle. At frequency 0 the weld is rigid.
        b2AngularStiffness(stiffness, damping, hz, ratio, joint->GetBodyA(), joint->GetBodyB());
        auto* w = static_cast<b2WeldJoint*>(joint);
        w->SetStiffness(stiffness);
        w->SetDamping(damping);
        break;
    }
    default:
        break;
    }
}

// Anchors, lengths and translations are converted to pixels and the revolute limits to degrees;
// speeds, forces and torques stay in the library's units.
float CPhysicsJoint::GetValue(int32_t code) const
{
    const bool revolute = kind == PhysicsJointKind::Revolute;
    const bool prismatic = kind == PhysicsJointKind::Prismatic;
    const bool wheel = kind == PhysicsJointKind::Wheel;
    // Rope is left out although it is also a b2DistanceJoint, because its record never receives a
    // spring.
    const bool sprung = kind == PhysicsJointKind::Distance || wheel || kind == PhysicsJointKind::Weld;
    switch (code) {
    case kJointAnchor1X: return ToPixels(joint->GetAnchorA().x, world);
    case kJointAnchor1Y: return ToPixels(joint->GetAnchorA().y, world);
    case kJointAnchor2X: return ToPixels(joint->GetAnchorB().x, world);
    case kJointAnchor2Y: return ToPixels(joint->GetAnchorB().y, world);
    case kJointReactionForceX: return joint->GetReactionForce(CurrentInverseStep(world)).x;
    case kJointReactionForceY: return joint->GetReactionForce(CurrentInverseStep(world)).y;
    case kJointReactionTorque: return joint->GetReactionTorque(CurrentInverseStep(world));
    case kJointMotorSpeed:
        if (revolute) return static_cast<b2RevoluteJoint*>(joint)->GetMotorSpeed();
        if (prismatic) return static_cast<b2PrismaticJoint*>(joint)->GetMotorSpeed();
        if (wheel) return static_cast<b2WheelJoint*>(joint)->GetMotorSpeed();
        return 0.0f;
    case kJointAngle:
        if (revolute) return static_cast<b2RevoluteJoint*>(joint)->GetJointAngle();
        // A weld has no moving angle to measure, so this is the fixed reference angle from its
        // creation. Both angles here are in radians.
        if (kind == PhysicsJointKind::Weld) return static_cast<b2WeldJoint*>(joint)->GetReferenceAngle();
        return 0.0f;
    case kJointMotorTorque:
        // Motor values use the joint's own world, while the reaction values above prefer the
        // current room's.
        if (revolute) return static_cast<b2RevoluteJoint*>(joint)->GetMotorTorque(InverseStep(world));
        if (wheel) return static_cast<b2WheelJoint*>(joint)->GetMotorTorque(InverseStep(world));
        return 0.0f;
    case kJointMaxMotorTorque:
        if (revolute) return static_cast<b2RevoluteJoint*>(joint)->GetMaxMotorTorque();
        if (wheel) return static_cast<b2WheelJoint*>(joint)->GetMaxMotorTorque();
        return 0.0f;
    case kJointTranslation:
        if (prismatic) return ToPixels(static_cast<b2PrismaticJoint*>(joint)->GetJointTranslation(), world);
        if (wheel) return ToPixels(static_cast<b2WheelJoint*>(joint)->GetJointTranslation(), world);
        return 0.0f;
    case kJointSpeed:
        if (prismatic) return static_cast<b2PrismaticJoint*>(joint)->GetJointSpeed();
        if (wheel) return static_cast<b2WheelJoint*>(joint)->GetJointLinearSpeed();
        return 0.0f;
    case kJointMotorForce:
        return prismatic ? static_cast<b2PrismaticJoint*>(joint)->GetMotorForce(InverseStep(world)) : 0.0f;
    case kJointMaxMotorForce:
        return prismatic ? static_cast<b2PrismaticJoint*>(joint)->GetMaxMotorForce() : 0.0f;
    // For a distance joint this is the rest length, not the present gap between the anchors; for a
    // pulley it is the measured length of the first side.
    case kJointLength1:
        if (kind == PhysicsJointKind::Distance)
            return ToPixels(static_cast<b2DistanceJoint*>(joint)->GetLength(), world);
        if (kind == PhysicsJointKind::Pulley)
            return ToPixels(static_cast<b2PulleyJoint*>(joint)->GetCurrentLengthA(), world);
        return 0.0f;
    case kJointLength2:
        if (kind == PhysicsJointKind::Pulley)
            return ToPixels(static_cast<b2PulleyJoint*>(joint)->GetCurrentLengthB(), world);
        return 0.0f;
    // Comes from the record, so a negative value the game set reads back unchanged although the
    // library was given 0.
    case kJointDampingRatio: return sprung ? dampingRatio : 0.0f;
    case kJointFrequency: return sprung ? frequency : 0.0f;
    case kJointLowerAngle:
        return revolute ? static_cast<b2RevoluteJoint*>(joint)->GetLowerLimit() * 180.0f / kPiF : 0.0f;
    case kJointUpperAngle:
        return revolute ? static_cast<b2RevoluteJoint*>(joint)->GetUpperLimit() * 180.0f / kPiF : 0.0f;
    case kJointLimitEnabled:
        return revolute && static_cast<b2RevoluteJoint*>(joint)->IsLimitEnabled() ? 1.0f : 0.0f;
    case kJointMaxLength:
        if (kind == PhysicsJointKind::Rope)
            return ToPixels(static_cast<b2DistanceJoint*>(joint)->GetMaxLength(), world);
        return 0.0f;
    case kJointMaxTorque:
        return kind == PhysicsJointKind::Friction ? static_cast<b2FrictionJoint*>(joint)->GetMaxTorque() : 0.0f;
    case kJointMaxForce:
        return kind == PhysicsJointKind::Friction ? static_cast<b2FrictionJoint*>(joint)->GetMaxForce() : 0.0f;
    default:
        return 0.0f;
    }
}

void CPhysicsJoint::SetValue(int32_t code, float value)
{
    // A value that is not a number would spread through the whole world.
    if (!std::isfinite(value)) return;
    const bool revolute = kind == PhysicsJointKind::Revolute;
    switch (code) {
    case kJointMotorSpeed:
        if (revolute || kind == PhysicsJointKind::Prismatic || kind == PhysicsJointKind::Wheel) WakeBodies(joint);
        if (revolute) static_cast<b2RevoluteJoint*>(joint)->SetMotorSpeed(value);
        if (kind == PhysicsJointKind::Prismatic) static_cast<b2PrismaticJoint*>(joint)->SetMotorSpeed(value);
        if (kind == PhysicsJointKind::Wheel) static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(value);
        break;
    case kJointMaxMotorTorque:
        if (revolute) static_cast<b2RevoluteJoint*>(joint)->SetMaxMotorTorque(value);
        if (kind == PhysicsJointKind::Wheel) static_cast<b2WheelJoint*>(joint)->SetMaxMotorTorque(value);
        break;
    case kJointMaxMotorForce:
        if (kind == PhysicsJointKind::Prismatic) static_cast<b2PrismaticJoint*>(joint)->SetMaxMotorForce(value);
        break;
    case kJointLength1:
        if (kind != PhysicsJointKind::Distance) break;
        static_cast<b2DistanceJoint*>(joint)->SetLength(value);
        // SetLength moves only the rest length, so a rigid joint would stay held at its old limits
        // without this. The spring test matches the one in ApplySpring.
        SetDistanceLimits(static_cast<b2DistanceJoint*>(joint), std::isfinite(frequency) && frequency > 0.0f);
        break;
    case kJointDampingRatio:
    case kJointFrequency:
        if (kind != PhysicsJointKind::Distance && kind != PhysicsJointKind::Wheel && kind != PhysicsJointKind::Weld)
            break;
        (code == kJointFrequency ? frequency : dampingRatio) = value;
        // Both library values are worked out again, because damping depends on the frequency as
        // well as on the ratio.
        ApplySpring();
        break;
    case kJointLowerAngle:
    case kJointUpperAngle: {
        if (!revolute) break;
        auto* r = static_cast<b2RevoluteJoint*>(joint);
        const float radians = value * kPiF / 180.0f;
        // One limit changes and the other is read back, so a pair is set in two calls and the
        // order matters. To move 0..90 to 120..150, set the upper limit first: a lower limit of
        // 120 would cross 90 and be ignored.
        const float lower = code == kJointLowerAngle ? radians : r->GetLowerLimit();
        const float upper = code == kJointUpperAngle ? radians : r->GetUpperLimit();
        // The library cannot hold crossed limits.
        if (lower <= upper) r->SetLimits(lower, upper);
        break;
    }
    case kJointLimitEnabled:
        // The flag arrives as a float, so the test is a midpoint and not an exact match; the 1 and
        // 0 that GetValue returns both survive being set again.
        if (revolute) static_cast<b2RevoluteJoint*>(joint)->EnableLimit(value > 0.5f);
        break;
    case kJointMaxLength:
        if (kind == PhysicsJointKind::Rope) static_cast<b2DistanceJoint*>(joint)->SetMaxLength(value);
        break;
    case kJointMaxTorque:
        // The library asserts on a negative friction limit, so one is dropped and the old limit
        // stays.
        if (kind == PhysicsJointKind::Friction && value >= 0.0f)
            static_cast<b2FrictionJoint*>(joint)->SetMaxTorque(value);
        break;
    case kJointMaxForce:
        if (kind == PhysicsJointKind::Friction && value >= 0.0f)
            static_cast<b2FrictionJoint*>(joint)->SetMaxForce(value);
        break;
    default:
        break;
    }
}
