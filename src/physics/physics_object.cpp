/*
 * Keeps an instance's cached body state and its Box2D body in agreement. The setters write to the
 * library body when there is one, and SyncFromLibrary then copies back what Box2D really holds, so
 * derived values such as mass also land in `body`; without a library body they fill `body` alone.
 * Fixture removal goes through the current room's physics world. The object owns the filter
 * records its fixtures use, so a fixture has to go before its filter does.
 */
#include "physics/physics_object.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "physics/physics_box2d.h"
#include "physics/physics_world.h"
#include "room/room.h"

namespace {

CPhysicsWorld* RoomPhysicsWorld()
{
    CRoom* room = g_RunState.currentRoom;
    return room != nullptr ? room->physicsWorld.get() : nullptr;
}
}  // namespace

CPhysicsObject::CPhysicsObject() = default;
CPhysicsObject::~CPhysicsObject() = default;

// The counter only moves forward here and removal gives no number back: after adding 0 and 1 and
// removing 0, the next fixture gets 2, so an old index does not come to mean another fixture.
int32_t CPhysicsObject::AddFixture(b2Fixture* fixture)
{
    const int32_t index = nextFixtureIndex++;
    if (libraryBody == nullptr) return index;
    // Membership is settled by comparing pointers along the body's own list, so a null or foreign
    // fixture is not found and is never dereferenced.
    for (b2Fixture* f = libraryBody->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f != fixture) continue;
        fixtures.Insert(index, fixture);
        break;
    }
    return index;
}

bool CPhysicsObject::RemoveFixture(int32_t index)
{
    b2Fixture* fixture = fixtures.Find(index);
    if (fixture == nullptr) return false;
    if (CPhysicsWorld* world = RoomPhysicsWorld()) world->ForgetFixture(fixture);
    // The filter has to be read while the fixture still exists, and is freed only once the fixture
    // that uses it is gone.
    const PhysicsFixtureFilter* filter = Fixture_Filter(fixture);
    libraryBody->DestroyFixture(fixture);
    ReleaseFilter(filter);
    fixtures.Delete(index);
    // Box2D recomputes the mass data when a fixture is destroyed, so the cached mass, inertia and
    // centre would be stale without this.
    SyncFromLibrary();
    return true;
}

PhysicsFixtureFilter* CPhysicsObject::NewFilter()
{
    // Each record has its own allocation, so the returned pointer stays valid when the vector
    // grows or other records are erased.
    filters_.push_back(std::make_unique<PhysicsFixtureFilter>());
    return filters_.back().get();
}

void CPhysicsObject::ReleaseFilter(const PhysicsFixtureFilter* filter)
{
    auto it = std::find_if(filters_.begin(), filters_.end(), [&](const auto& f) { return f.get() == filter; });
    if (it != filters_.end()) filters_.erase(it);
}

void CPhysicsObject::SyncFromLibrary()
{
    if (libraryBody == nullptr) return;
    const b2Body& b = *libraryBody;
    body.angle = b.GetAngle();
    body.x = b.GetPosition().x;
    body.y = b.GetPosition().y;
    body.linearVelocityX = b.GetLinearVelocity().x;
    body.linearVelocityY = b.GetLinearVelocity().y;
    body.angularVelocity = b.GetAngularVelocity();
    body.angularDamping = b.GetAngularDamping();
    body.linearDamping = b.GetLinearDamping();
    body.bullet = b.IsBullet();
    body.fixedRotation = b.IsFixedRotation();
    body.active = b.IsEnabled();
    body.awake = b.IsAwake();
    body.mass = b.GetMass();
    // Box2D gives inertia about the body origin; the parallel axis term moves it to the centre of
    // mass. With inertia 20, mass 2 and a centre 3 away, 20 - 2 * 9 = 2.
    body.inertia = b.GetInertia() - b.GetMass() * b.GetLocalCenter().LengthSquared();
    body.localCentreX = b.GetLocalCenter().x;
    body.localCentreY = b.GetLocalCenter().y;
    body.type = b.GetType() == b2_dynamicBody     ? PhysicsBodyType::Dynamic
                : b.GetType() == b2_kinematicBody ? PhysicsBodyType::Kinematic
                                                  : PhysicsBodyType::Static;
}

void CPhysicsObject::PushSettingsToLibrary()
{
    if (libraryBody == nullptr) return;
    libraryBody->SetAngularDamping(body.angularDamping);
    libraryBody->SetLinearDamping(body.linearDamping);
    libraryBody->SetBullet(body.bullet);
    libraryBody->SetFixedRotation(body.fixedRotation);
    libraryBody->SetEnabled(body.active);
    // Changing fixed rotation makes Box2D zero the spin and redo the mass data, so the whole state
    // is read back.
    SyncFromLibrary();
}

void CPhysicsObject::SetBodyRotation(float degrees)
{
    body.angle = degrees * kPiF / 180.0f;
    body.awake = true;
    if (libraryBody == nullptr) return;
    libraryBody->SetTransform(libraryBody->GetPosition(), body.angle);
    libraryBody->SetAwake(true);
    SyncFromLibrary();
}

void CPhysicsObject::SetBodyPosition(float x, float y)
{
    body.x = x;
    body.y = y;
    body.awake = true;
    if (libraryBody == nullptr) return;
    libraryBody->SetTransform(b2Vec2(x, y), libraryBody->GetAngle());
    libraryBody->SetAwake(true);
    SyncFromLibrary();
}

void CPhysicsObject::SetBodyAngularVelocity(float degreesPerSecond)
{
    const float radians = degreesPerSecond * kPiF / 180.0f;
    if (libraryBody == nullptr) {
        body.angularVelocity = radians;
        body.awake = true;
        return;
    }
    // A static body takes no spin and, unlike in SetBodyLinearVelocity, keeps its type.
    if (libraryBody->GetType() != b2_staticBody) {
        if (radians != 0.0f) libraryBody->SetAwake(true);
        libraryBody->SetAngularVelocity(radians);
    }
    libraryBody->SetAwake(true);
    SyncFromLibrary();
}

void CPhysicsObject::SetBodyLinearVelocity(float x, float y)
{
    if (libraryBody == nullptr) {
        body.linearVelocityX = x;
        body.linearVelocityY = y;
        body.awake = true;
        return;
    }
    const bool moving = x != 0.0f || y != 0.0f;
    // Box2D ignores velocity on a static body, so the first non-zero velocity turns it kinematic.
    // It stays kinematic when the velocity later returns to zero.
    if (moving && libraryBody->GetType() == b2_staticBody) libraryBody->SetType(b2_kinematicBody);
    if (libraryBody->GetType() != b2_staticBody) {
        if (moving) libraryBody->SetAwake(true);
        libraryBody->SetLinearVelocity(b2Vec2(x, y));
    }
    libraryBody->SetAwake(true);
    SyncFromLibrary();
}

float CPhysicsObject::WorldCentreX() const
{
    // Rotates the local centre by the body angle, then adds the origin. A body at (5, 5) turned by
    // a quarter, with local centre (1, 0), has its world centre at (5, 6).
    return body.x + std::cos(body.angle) * body.localCentreX - std::sin(body.angle) * body.localCentreY;
}

float CPhysicsObject::WorldCentreY() const
{
    return body.y + std::sin(body.angle) * body.localCentreX + std::cos(body.angle) * body.localCentreY;
}

CPhysicsObject* Instance_PhysicsObject(CInstance* instance)
{
    return static_cast<CPhysicsObject*>(instance->physicsObject);
}
