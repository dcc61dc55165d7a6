// The world's life: construction, the copy a room visit starts from, gravity,
// the contact records and their queries, and the ordered tear-down.
#include "physics/physics_world.h"

#include "game/instance.h"
#include "game/run_state.h"
#include "physics/physics_chain_contact.h"
#include "physics/physics_contacts.h"
#include "physics/physics_debug_render.h"
#include "physics/physics_joint.h"
#include "physics/physics_particles.h"
#include "physics/physics_object.h"
#include "room/room.h"

CPhysicsWorld::CPhysicsWorld(float scale, int32_t updateSpeed)
    : contacts_(std::make_unique<PhysicsContactStack>()),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 10.0f))),
      particles_(std::make_unique<PhysicsParticles>()),
      updateSpeed_(updateSpeed),
      scale_(scale)
{
    InitPhysicsWorld();
}

void CPhysicsWorld::InitPhysicsWorld()
{
    Physics_InstallTwoSidedChains();
    paused_ = false;
    current_ = nullptr;
    listener_ = std::make_unique<CTrovikContactListener>(this);
    // The library keeps plain pointers to the listener, filter and drawer, so this class owns them
    // and must keep each alive while the library can still use it.
    world_->SetContactListener(listener_.get());
    filter_ = std::make_unique<PhysicsContactFilter>();
    world_->SetContactFilter(filter_.get());
    categories_.fill(PhysicsCollisionCategory{});
    debugRender_ = std::make_unique<CPhysicsDebugRender>(this);
    world_->SetDebugDraw(debugRender_.get());
}

void CPhysicsWorld::CopyFrom(const CPhysicsWorld& source)
{
    updateSpeed_ = source.updateSpeed_;
    iterations_ = source.iterations_;
    scale_ = source.scale_;
    world_->SetGravity(source.world_->GetGravity());
}

CPhysicsWorld::~CPhysicsWorld()
{
    // Every group in the table goes with its particles.
    DestroyParticleGroups();
    // The joints left in the world go with it (the library frees them).
    PhysicsJoint_ForgetWorld(this);
    // Destroying a body with touching contacts calls the listener, so it is detached before it is
    // freed and before the bodies go.
    world_->SetContactListener(nullptr);
    listener_.reset();
    CRoom* room = g_RunState.currentRoom;
    // Only the current room's instances can be reached from here, so they are visited only when
    // this is that room's world.
    if (room != nullptr && room->physicsWorld.get() == this) {
        for (CInstance* i = room->active.head; i != nullptr;) {
            CInstance* next = i->roomNext;
            DestroyPhysicsObject(i);
            i = next;
        }
    }
    world_->SetContactFilter(nullptr);
    particles_.reset();
    // Frees whatever bodies are left, so it comes after the instances have let go of theirs.
    world_.reset();
    filter_.reset();
    debugRender_.reset();
    contacts_.reset();
}

void CPhysicsWorld::SetGravity(float x, float y)
{
    world_->SetGravity(b2Vec2(x, y));
    // Without gravity a resting body has no new reason to move, so sleeping bodies stay asleep.
    if (x == 0.0f && y == 0.0f) return;
    for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && !body->IsAwake()) body->SetAwake(true);
}

float CPhysicsWorld::GravityX() const { return world_->GetGravity().x; }
float CPhysicsWorld::GravityY() const { return world_->GetGravity().y; }

// Must not run during a library step, when the library refuses to destroy bodies. The order
// matters: joints, then contact references, then the body, then the object that points to it.
void CPhysicsWorld::DestroyPhysicsObject(CInstance* instance)
{
    auto* object = static_cast<CPhysicsObject*>(instance->physicsObject);
    // A body made in another world must not be handed to this one, so the instance is left as it
    // is.
    if (object == nullptr || object->libraryBody == nullptr || object->libraryBody->GetWorld() != world_.get()) return;
    // The library would free the attached joints along with the body, leaving their records
    // pointing at freed joints.
    PhysicsJoint_DeleteBodyJoints(*this, object);
    for (b2Fixture* f = object->libraryBody->GetFixtureList(); f != nullptr; f = f->GetNext()) ForgetFixture(f);
    world_->DestroyBody(object->libraryBody);
    delete object;
    instance->physicsObject = nullptr;
}

void CPhysicsWorld::PushContact(b2Contact* contact) { contacts_->Push(contact); }

void CPhysicsWorld::ForgetFixture(const b2Fixture* fixture)
{
    contacts_->ForgetFixture(fixture);
    // The record being dispatched has already been popped, so it is cleared separately. The
    // running event then finds no instance behind that fixture.
    if (current_ != nullptr) {
        if (current_->fixtureA == fixture) current_->fixtureA = nullptr;
        if (current_->fixtureB == fixture) current_->fixtureB = nullptr;
    }
}

void Instance_DestroyPhysicsBody(CInstance* instance)
{
    if (instance == nullptr || instance->physicsObject == nullptr) return;
    CRoom* room = g_RunState.currentRoom;
    if (room != nullptr && room->physicsWorld != nullptr) room->physicsWorld->DestroyPhysicsObject(instance);
    instance->physicsObject = nullptr;
}

void Physics_ReleaseInstance(CInstance* instance)
{
    if (instance == nullptr || instance->physicsObject == nullptr) return;
    CRoom* room = g_RunState.currentRoom;
    // On success this frees the object and nulls the pointer, so the delete below does nothing. It
    // frees the object only when the world declined it.
    if (room != nullptr && room->physicsWorld != nullptr) room->physicsWorld->DestroyPhysicsObject(instance);
    // A body in no current world is left to its world; the object goes.
    delete static_cast<CPhysicsObject*>(instance->physicsObject);
    instance->physicsObject = nullptr;
}

int32_t CPhysicsWorld::RecordedContactCount() const { return contacts_->Count(); }

const PhysicsContactRecord* CPhysicsWorld::RecordedContact(int32_t index) const
{
    return index >= 0 && index < contacts_->Count() ? &contacts_->At(index) : nullptr;
}

// Gives the current record only to the two instances in the contact; a fixture forgotten during
// the event no longer matches.
const PhysicsContactRecord* CPhysicsWorld::RecordFor(const CInstance* instance) const
{
    if (current_ == nullptr || instance == nullptr) return nullptr;
    for (const b2Fixture* f : {current_->fixtureA, current_->fixtureB})
        if (f != nullptr && Body_Instance(f->GetBody()) == instance) return current_;
    return nullptr;
}

int32_t CPhysicsWorld::GetCollisionPointCount(const CInstance* instance) const
{
    const PhysicsContactRecord* r = RecordFor(instance);
    if (r == nullptr) return 0;
    int32_t points = 0;
    for (int32_t m = 0; m < r->manifoldCount; ++m) points += r->manifolds[m].pointCount;
    return points;
}

// Treats the points of all manifolds as one list. With manifolds of 2 and 1 points, index 2 passes
// the first, becomes 0 and gives manifold 1, point 0. On false the outputs are not written.
bool CPhysicsWorld::FindPoint(const CInstance* instance, int32_t index, int32_t* manifold, int32_t* point) const
{
    const PhysicsContactRecord* r = RecordFor(instance);
    if (r == nullptr || index < 0) return false;
    for (int32_t m = 0; m < r->manifoldCount; ++m) {
        const int32_t n = r->manifolds[m].pointCount;
        if (index < n) {
            *manifold = m;
            *point = index;
            return true;
        }
        index -= n;
    }
    return false;
}

bool CPhysicsWorld::GetCollisionPoint(const CInstance* instance, int32_t index, float* x, float* y) const
{
    int32_t m = 0, p = 0;
    if (!FindPoint(instance, index, &m, &p)) return false;
    // FindPoint succeeded, so current_ is not null. Dividing by metres per pixel gives pixels: 3.2
    // m at a scale of 0.1 is 32.
    const PhysicsWorldManifold& w = current_->worldManifolds[m];
    *x = (p == 0 ? w.point0X : w.point1X) / scale_;
    *y = (p == 0 ? w.point0Y : w.point1Y) / scale_;
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(const CInstance* instance, int32_t index, float* x, float* y) const
{
    int32_t m = 0, p = 0;
    // The normal belongs to the manifold, so its points share it. It is a direction and is not
    // scaled.
    if (!FindPoint(instance, index, &m, &p)) return false;
    *x = current_->worldManifolds[m].normalX;
    *y = current_->worldManifolds[m].normalY;
    return true;
}
