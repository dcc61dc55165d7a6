// A room's rigid-body world: one Box2D world in metres and radians, bound to
// the room's instances in pixels and degrees. The room owns it; the frame
// steps it in place of the ordinary motion (StepPhysicsWorld), writes the
// bodies back into their instances and turns the contacts recorded during
// the step into collision events.
//
// Box2D stays behind this header: other areas see only forward declarations.
// A body's user data is its CInstance; a fixture's user data is its
// PhysicsFixtureFilter (physics_box2d.h), our 32-bit filter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class b2World;
class b2Fixture;
class b2Body;
class b2Contact;
struct b2JointDef;
class CInstance;
class CRoom;
class CPhysicsObject;
class CPhysicsFixture;
class CPhysicsJoint;
enum class PhysicsJointKind : int32_t;
class CPhysicsDebugRender;
class CTrovikContactListener;
class PhysicsContactFilter;
struct PhysicsContactRecord;
class PhysicsContactStack;
class PhysicsParticles;
class PhysicsFluid;
class IBuffer;
class CSprite;

inline constexpr int32_t kPhysicsCategorySlots = 32;
// Points a particle-group polygon or a deletion polygon takes at most.
inline constexpr int32_t kParticlePolygonPoints = 8;

// The particle-group queries, each in room units where it has a length.
enum class ParticleGroupQuery : int32_t {
    Count,
    X,
    Y,
    CentreX,
    CentreY,
    XSpeed,
    YSpeed,
    Angle,
    AngularSpeed,
    Mass,
    Inertia,
};

// The data a particle read writes per particle, in this order.
enum : int32_t {
    kParticleDataFlags = 1,
    kParticleDataPosition = 2,
    kParticleDataVelocity = 4,
    kParticleDataColour = 8,
    kParticleDataCategory = 16,
};

struct PhysicsCollisionCategory {
    int32_t objectIndex = -1;  // -1: free
    uint32_t categoryBits = 0;
    uint32_t maskBits = 0;
};

class CPhysicsWorld {
public:
    // scale: metres per pixel; updateSpeed: library steps per second.
    CPhysicsWorld(float scale, int32_t updateSpeed);
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // Takes the source's update speed, iterations, scale and current
    // gravity; nothing of its bodies, contacts, categories or pause. Used on
    // a freshly made world, so every room visit starts empty.
    void CopyFrom(const CPhysicsWorld& source);

    // Metres per second squared, unscaled. A non-zero gravity wakes every
    // sleeping dynamic body.
    void SetGravity(float x, float y);
    float GravityX() const;
    float GravityY() const;

    float PixelsToMetres() const { return scale_; }
    int32_t UpdateRate() const { return updateSpeed_; }
    int32_t Iterations() const { return iterations_; }
    bool Paused() const { return paused_; }
    void SetScale(float scale) { scale_ = scale; }
    void SetUpdateRate(int32_t stepsPerSecond) { updateSpeed_ = stepsPerSecond; }
    void SetIterations(int32_t iterations) { iterations_ = iterations; }
    void SetPaused(bool paused) { paused_ = paused; }

    b2World* World() { return world_.get(); }

    // The collision slot of an object from the game's collision pairs, or -1
    // (no partners, or all 32 slots taken: a runtime error).
    int32_t AssignCollisionCategory(int32_t objectIndex);
    const PhysicsCollisionCategory& Category(int32_t slot) const { return categories_[static_cast<size_t>(slot)]; }

    // Called by the library's callbacks during a step.
    void PushContact(b2Contact* contact);
    // Clears every recorded and current reference to the fixture; call it
    // before the fixture is destroyed.
    void ForgetFixture(const b2Fixture* fixture);
    // Pops and dispatches every recorded contact, latest first.
    void DispatchContacts();
    // Records waiting for dispatch (for tests and the benchmark).
    int32_t RecordedContactCount() const;
    const PhysicsContactRecord* RecordedContact(int32_t index) const;
    const PhysicsContactRecord* CurrentContact() const { return current_; }

    // The current record as one instance sees it (nothing outside its
    // collision events). Points in room pixels, normals unit length.
    int32_t GetCollisionPointCount(const CInstance* instance) const;
    bool GetCollisionPoint(const CInstance* instance, int32_t index, float* x, float* y) const;
    bool GetCollisionNormal(const CInstance* instance, int32_t index, float* x, float* y) const;

    // Adds a library fixture made from the script fixture to the instance's
    // body, making the body (and the instance's physics object) on first
    // use. Offsets in pixels; keepOffset places the body so that the
    // instance origin stays at the offset from it. The fixture's index
    // within the instance, or -1 (an error raised, or no usable scale).
    int32_t BindFixture(CPhysicsFixture* fixture, CInstance* instance, float xOffset, float yOffset, bool keepOffset);
    // Every bound fixture takes its object's current category and mask.
    void RefreshFilters();
    // The calling instance's shapes placed at (x, y) metres and angle
    // radians against the other's shapes where they are.
    bool TestOverlap(CInstance* self, CInstance* other, float x, float y, float angle);

    // Creates the library joint and enters its record in the joint table
    // under the next id; null when the library makes none (a step running).
    // The kind is the record's (a rope is a distance joint to the library).
    CPhysicsJoint* CreateJoint(const b2JointDef& definition, PhysicsJointKind kind);
    // Removes the record and destroys the library joint, with any gear joint
    // built over it first; false for an unknown id.
    bool DeleteJoint(int32_t id);

    // ---- particles (physics_particles.cpp; positions and speeds in room
    // units, angles in degrees unless said otherwise) ----
    // The fluid the world steps after each of its library steps.
    PhysicsFluid& Fluid();
    void StepParticles(float dt);
    // The new particle's index, or -1 (the maximum count reached).
    int32_t CreateParticle(uint32_t flags, float x, float y, float xSpeed, float ySpeed, int32_t colour, float alpha,
                           int32_t category);
    void DeleteParticle(int32_t index);
    void DeleteParticlesInBox(float x, float y, float halfWidth, float halfHeight);
    void DeleteParticlesInCircle(float x, float y, float radius);
    // Points as x, y pairs; at most the first 8 points are used.
    void DeleteParticlesInPolygon(const float* points, int32_t count);
    void BeginParticleGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float angle, float xSpeed,
                            float ySpeed, float angularSpeed, int32_t colour, float alpha, float strength,
                            int32_t category);
    void SetParticleGroupCircle(float radius);
    void SetParticleGroupBox(float halfWidth, float halfHeight);
    void StartParticleGroupPolygon();
    void AddParticleGroupPoint(float x, float y);
    // The slot of the new group, or -1 when there is no usable shape.
    int32_t EndParticleGroup();
    void JoinParticleGroups(int32_t to, int32_t from);
    void DeleteParticleGroup(int32_t slot);
    int32_t ParticleGroupSlots() const;
    void SetParticleFlags(int32_t index, uint32_t flags);
    void SetCategoryParticleFlags(int32_t category, uint32_t flags);
    void SetParticleGroupFlags(int32_t slot, uint32_t flags);
    uint32_t GetParticleGroupFlags(int32_t slot);
    double GetParticleGroupValue(int32_t slot, ParticleGroupQuery query);
    int32_t GetParticleCount();
    int32_t GetParticleMaxCount();
    void SetParticleMaxCount(int32_t count);
    float GetParticleRadius();
    void SetParticleRadius(float radius);
    float GetParticleDensity();
    void SetParticleDensity(float density);
    float GetParticleDamping();
    void SetParticleDamping(float damping);
    float GetParticleGravityScale();
    void SetParticleGravityScale(float scale);
    // Writes the selected data of particles [start, end) at the buffer's
    // position, which is put back afterwards; nothing for a bad range.
    void GetParticleData(IBuffer* buffer, int32_t mask, int32_t start, int32_t end);
    void GetParticleGroupData(IBuffer* buffer, int32_t mask, int32_t slot);
    // One quad of the sprite frame per particle drawn (flags 0 or sharing a
    // bit with the mask; category 0 or equal to the particle's).
    void DrawParticles(uint32_t mask, int32_t category, CSprite* sprite, int32_t frame);
    // The same scaled, turned (radians) and in one colour.
    void DrawParticlesExt(uint32_t mask, int32_t category, CSprite* sprite, int32_t frame, float xScale,
                          float yScale, float angle, int32_t colour, float alpha);

    // ---- debug drawing (physics_debug_render.cpp) ----
    // The library draws the world through the drawer with the script flags'
    // library flags; the drawer's flags are 0 again afterwards.
    void DrawDebug(uint32_t scriptFlags);
    uint32_t DebugDrawFlags() const;
    CPhysicsDebugRender& DebugRender();

    // Destroys the instance's body (its joints deleted and its fixtures
    // forgotten first), frees its physics object and detaches it. Nothing when it has none or its body
    // lives in another world.
    void DestroyPhysicsObject(CInstance* instance);

private:
    void InitPhysicsWorld();
    // The record of the instance's body and the manifold of its n-th point.
    const PhysicsContactRecord* RecordFor(const CInstance* instance) const;
    bool FindPoint(const CInstance* instance, int32_t index, int32_t* manifold, int32_t* point) const;

    void DestroyParticleGroups();

    std::unique_ptr<PhysicsContactStack> contacts_;
    PhysicsContactRecord* current_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<CPhysicsDebugRender> debugRender_;
    std::unique_ptr<CTrovikContactListener> listener_;
    std::unique_ptr<PhysicsContactFilter> filter_;
    std::unique_ptr<PhysicsParticles> particles_;
    int32_t updateSpeed_ = 0;
    int32_t iterations_ = 10;
    float scale_ = 0.0f;
    bool paused_ = false;
    std::array<PhysicsCollisionCategory, kPhysicsCategorySlots> categories_{};
};

// Binds the fixture to every live instance of the target (an instance id, an
// object index or one of the iterator's special targets), offsets in pixels.
// The fixture index of the last binding, or -1 (none made, no such fixture,
// or no world in the current room: the last two raise).
int32_t PhysicsFixture_BindToTarget(CInstance* self, CInstance* other, int32_t fixtureId, int32_t target,
                                    float xOffset, float yOffset);

// The shape an instance takes from its object's physics data at creation,
// bound to it in the room's world (nothing without a world).
void Physics_CreateInstanceFixture(CInstance* instance, CRoom* room);
// Destruction, instance change and clean-up: the instance's body goes with
// the current room's world and its physics object is freed.
void Physics_ReleaseInstance(CInstance* instance);

// Room end: the instance's body goes with the current room's world. An
// instance without a world keeps no body.
void Instance_DestroyPhysicsBody(CInstance* instance);

// One frame of the room's world: speed is the frame rate of this frame;
// anyInstanceOnPath tells that some instance follows a path.
void StepPhysicsWorld(CRoom* room, int32_t speed, bool anyInstanceOnPath);
