// One frame of a room's physics world: path-driven bodies moved, destroyed
// instances' bodies released, the library stepped at the world's own update
// speed, the bodies written back into their instances and the recorded
// contacts turned into collision events.
#include <cmath>

#include "core/angles.h"
#include "game/event_dispatch.h"
#include "game/event_types.h"
#include "game/instance.h"
#include "game/instance_motion.h"
#include "game/instance_tree.h"
#include "physics/physics_contacts.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "room/room.h"
#include "debug/profiler.h"

namespace {

constexpr int32_t kEventCollisionType = 4;

// Instances on paths move first; their static and kinematic bodies follow.
void AdvancePaths(CRoom* room, CPhysicsWorld& world)
{
    const float scale = world.PixelsToMetres();
    for (CInstance* i = room->active.head; i != nullptr;) {
        // Read before the end-of-path event, whose game code may take the instance out of the
        // list.
        CInstance* next = i->roomNext;
        if (i->pathTimeline != nullptr && i->pathTimeline->pathIndex >= 0) {
            if (Instance_AdvancePath(i)) PerformEventSafe(i, i, kEventOther, kOtherEndOfPath);
            // Looked up after the event, because game code may have changed or removed the physics
            // object.
            const CPhysicsObject* object = Instance_PhysicsObject(i);
            b2Body* body = object != nullptr ? object->libraryBody : nullptr;
            // Dynamic bodies are left to the library's simulation. The others are placed where the
            // path put the instance, with their angle kept.
            if (body != nullptr && body->GetType() != b2_dynamicBody) {
                body->SetTransform(b2Vec2(i->i_x * scale, i->i_y * scale), body->GetAngle());
                body->SetAwake(true);
            }
        }
        i = next;
    }
}

// Bodies of instances destroyed by game code go; the others note where they
// were before this step.
void ReleaseDestroyedAndNotePrevious(CPhysicsWorld& world)
{
    b2World* library = world.World();
    for (b2Body* body = library->GetBodyList(); body != nullptr;) {
        // Taken first, because DestroyPhysicsObject frees the body and its list link with it.
        b2Body* next = body->GetNext();
        CInstance* instance = Body_Instance(body);
        CPhysicsObject* object = instance != nullptr ? Instance_PhysicsObject(instance) : nullptr;
        if (instance != nullptr && object != nullptr) {
            if (instance->flags & kInstDestroyed) {
                world.DestroyPhysicsObject(instance);
            } else {
                object->previousX = body->GetPosition().x;
                object->previousY = body->GetPosition().y;
            }
        }
        body = next;
    }
}

// Covers one frame of 1/speed seconds with steps no longer than 1/rate. At rate 60 and speed 40,
// remaining is 1.5: one step of 1/60 s, then one of 0.5/60 s, 1/40 s in total. The caller has
// already refused a speed of zero or less, so the division holds.
void SubSteps(CPhysicsWorld& world, int32_t speed)
{
    float remaining = static_cast<float>(world.UpdateRate()) / static_cast<float>(speed);
    const float dt = 1.0f / static_cast<float>(world.UpdateRate());
    const int32_t iterations = world.Iterations();
    while (remaining > 0.0f) {
        const float step = remaining > 1.0f ? dt : remaining * dt;
        world.World()->Step(step, iterations, iterations);
        // The particles follow each library step with the same time step.
        world.StepParticles(step);
        remaining -= 1.0f;
    }
}

void WriteBack(CPhysicsWorld& world)
{
    const float toPixels = 1.0f / world.PixelsToMetres();
    for (b2Body* body = world.World()->GetBodyList(); body != nullptr; body = body->GetNext()) {
        CInstance* instance = Body_Instance(body);
        if (instance == nullptr) continue;
        const float a = body->GetAngle();
        float rx = 0.0f, ry = 0.0f;
        if (const CPhysicsObject* object = Instance_PhysicsObject(instance)) {
            const float ox = object->offsetX, oy = object->offsetY;
            // The offset is fixed to the body, so it turns with it. An offset of (10, 0) on a body
            // turned by a quarter circle becomes (0, 10) pixels. A zero offset skips the sine and
            // cosine.
            if (ox != 0.0f || oy != 0.0f) {
                const float c = std::cos(a), s = std::sin(a);
                rx = ox * c - oy * s;
                ry = oy * c + ox * s;
            }
        }
        instance->i_x = body->GetPosition().x * toPixels + rx;
        instance->i_y = body->GetPosition().y * toPixels + ry;
        // Image angles run opposite to body angles, hence the minus: a body at pi/2 radians gives
        // -90 degrees.
        instance->Instance_SetImageAngle(-a * 180.0f / kPiF);
        if (CPhysicsObject* object = Instance_PhysicsObject(instance)) object->SyncFromLibrary();
        // The instance was moved directly, so its bounding box and its place in the instance tree
        // are both out of date.
        instance->flags |= kInstBoxDirty;
        InstanceTree_QueueUpdate(instance);
    }
}

struct ProfileBracket {
    // Sampled once, so Begin and End stay paired even if profiling is switched during the frame.
    bool on = ProfilerOn;
    ProfileBracket()
    {
        if (on) Profiler_Begin(kProfileKindMarker, kProfileMarkerPhysicsWorldUpdate);
    }
    ~ProfileBracket()
    {
        if (on) Profiler_End();
    }
};

}  // namespace

void CPhysicsWorld::DispatchContacts()
{
    while (PhysicsContactRecord* record = contacts_->Pop()) {
        // ForgetFixture nulls these when a fixture is destroyed, so a contact whose fixture went
        // in an earlier event is dropped here.
        if (record->fixtureA == nullptr || record->fixtureB == nullptr) continue;
        const b2Body* bodyA = record->fixtureA->GetBody();
        const b2Body* bodyB = record->fixtureB->GetBody();
        if (bodyA == nullptr || bodyB == nullptr) continue;
        CInstance* a = Body_Instance(bodyA);
        CInstance* b = Body_Instance(bodyB);
        if (a == nullptr || b == nullptr) continue;
        // Set for the length of both events, so the collision queries can find this record and
        // ForgetFixture can clear it.
        current_ = record;
        if (!(a->flags & kInstDestroyed) && !(b->flags & kInstDestroyed)) {
            // Both indices are read before the first event, since its code may change either
            // instance.
            const int32_t objectA = a->i_objindex, objectB = b->i_objindex;
            PerformEventSafe(a, b, kEventCollisionType, objectB);
            PerformEventSafe(b, a, kEventCollisionType, objectA);
        }
        current_ = nullptr;
    }
}

// Runs the frame in a fixed order. Paths advance even while the world is paused; the rest waits.
// Bodies of destroyed instances go before the library steps, so they cannot collide again, and
// positions are written back before contacts are dispatched, so collision events see where the
// bodies ended up.
void StepPhysicsWorld(CRoom* room, int32_t speed, bool anyInstanceOnPath)
{
    const ProfileBracket bracket;
    if (speed <= 0 || room == nullptr || room->physicsWorld == nullptr) return;
    CPhysicsWorld& world = *room->physicsWorld;
    if (anyInstanceOnPath) AdvancePaths(room, world);
    if (world.Paused()) return;
    ReleaseDestroyedAndNotePrevious(world);
    SubSteps(world, speed);
    // Forces given to bodies for this frame must not carry over into the next one.
    world.World()->ClearForces();
    WriteBack(world);
    world.DispatchContacts();
}
