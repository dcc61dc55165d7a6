// Our own particle fluid: point masses in metres that push each other apart
// by pressure, collide with every fixture of a Box2D world's bodies and may
// be joined into groups (rigid, elastic, spring...). A CPhysicsWorld owns one
// and steps it after each of the library's sub-steps with the same time step.
//
// Particles live in parallel buffers addressed by index; a group's particles
// are always one contiguous index range. Destroyed particles leave at the
// next step and the buffers close up in order, renumbering the indices.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "physics/physics_box2d.h"

// Particle flag bits: the values games pass as literal numbers.
enum : uint32_t {
    kFluidWater = 0,
    kFluidZombie = 1u << 1,
    kFluidWall = 1u << 2,
    kFluidSpring = 1u << 3,
    kFluidElastic = 1u << 4,
    kFluidViscous = 1u << 5,
    kFluidPowder = 1u << 6,
    kFluidTensile = 1u << 7,
    kFluidColourMixing = 1u << 8,
    kFluidDestructionListener = 1u << 9,
    kFluidBarrier = 1u << 10,
    kFluidStaticPressure = 1u << 11,
    kFluidReactive = 1u << 12,
    kFluidRepulsive = 1u << 13,
};

// Group flag bits.
enum : uint32_t {
    kFluidGroupSolid = 1u << 0,
    kFluidGroupRigid = 1u << 1,
    kFluidGroupCanBeEmpty = 1u << 2,
};

struct FluidColour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class PhysicsFluidGroup;

struct FluidParticleDef {
    uint32_t flags = 0;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};
    FluidColour colour;
    int32_t userData = 0;
};

struct FluidGroupDef {
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    FluidColour colour;
    float strength = 1.0f;
    const b2Shape* shape = nullptr;
    bool destroyAutomatically = true;
    int32_t userData = 0;
};

class PhysicsFluidGroup {
public:
    int32_t BufferIndex() const { return first_; }
    int32_t ParticleCount() const { return last_ - first_; }
    int32_t FirstIndex() const { return first_; }
    int32_t LastIndex() const { return last_; }
    uint32_t GroupFlags() const { return groupFlags_; }
    void SetGroupFlags(uint32_t flags) { groupFlags_ = flags; }
    int32_t UserData() const { return userData_; }
    float Strength() const { return strength_; }

    // The transform the group was made with, moved with a rigid group.
    const b2Transform& Transform() const { return transform_; }
    b2Vec2 Position() const { return transform_.p; }
    float Angle() const { return transform_.q.GetAngle(); }
    // Mass properties from the group's particles now.
    float Mass() const;
    float Inertia() const;
    b2Vec2 Centre() const;
    b2Vec2 LinearVelocity() const;
    float AngularVelocity() const;

private:
    friend class PhysicsFluid;
    explicit PhysicsFluidGroup(const class PhysicsFluid* fluid) : fluid_(fluid) {}

    const class PhysicsFluid* fluid_;
    int32_t first_ = 0;
    int32_t last_ = 0;
    uint32_t groupFlags_ = 0;
    int32_t userData_ = 0;
    float strength_ = 1.0f;
    bool destroyAutomatically_ = true;
    bool toBeDestroyed_ = false;
    b2Transform transform_;
    // Rigid groups: one linear and one angular velocity, kept between steps.
    b2Vec2 rigidVelocity_{0.0f, 0.0f};
    float rigidAngularVelocity_ = 0.0f;
};

class PhysicsFluid {
public:
    PhysicsFluid();
    ~PhysicsFluid();
    PhysicsFluid(const PhysicsFluid&) = delete;
    PhysicsFluid& operator=(const PhysicsFluid&) = delete;

    // Settings. A maximum count of 0 sets no limit.
    int32_t MaxCount() const { return maxCount_; }
    void SetMaxCount(int32_t count) { maxCount_ = count < 0 ? 0 : count; }
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Density() const { return density_; }
    void SetDensity(float density);
    float Damping() const { return damping_; }
    void SetDamping(float damping) { damping_ = damping; }
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale) { gravityScale_ = scale; }
    float PressureStrength() const { return pressureStrength_; }
    void SetPressureStrength(float strength) { pressureStrength_ = strength; }
    float ParticleMass() const { return density_ * 4.0f * radius_ * radius_; }

    // Creation: the new particle's index, or -1 at the maximum count.
    int32_t CreateParticle(const FluidParticleDef& def);
    // Marks the particle to leave at the next step.
    void DestroyParticle(int32_t index);
    // Marks every particle inside the shape placed by the transform; the
    // number marked.
    int32_t DestroyParticlesInShape(const b2Shape& shape, const b2Transform& xf);
    // A group laid on a square lattice of one diameter inside its shape
    // (null when the definition has no usable shape).
    PhysicsFluidGroup* CreateParticleGroup(const FluidGroupDef& def);
    // Moves the second group's particles into the first and destroys the second.
    void JoinParticleGroups(PhysicsFluidGroup* a, PhysicsFluidGroup* b);
    // Marks the group's particles to leave; the group goes with them.
    void DestroyParticlesInGroup(PhysicsFluidGroup* group);
    // Told when the layer destroys a group by itself (emptied or joined).
    void SetGroupDestroyedHook(std::function<void(PhysicsFluidGroup*)> hook) { onGroupDestroyed_ = std::move(hook); }

    int32_t ParticleCount() const { return static_cast<int32_t>(position_.size()); }
    int32_t GroupCount() const { return static_cast<int32_t>(groups_.size()); }
    const b2Vec2* Positions() const { return position_.data(); }
    const b2Vec2* Velocities() const { return velocity_.data(); }
    const FluidColour* Colours() const { return colour_.data(); }
    const uint32_t* Flags() const { return flags_.data(); }
    const int32_t* UserData() const { return userData_.data(); }
    PhysicsFluidGroup* GroupOf(int32_t index) const { return group_[static_cast<size_t>(index)]; }
    void SetParticleFlags(int32_t index, uint32_t flags);
    void SetParticlePosition(int32_t index, b2Vec2 p) { position_[static_cast<size_t>(index)] = p; }
    void SetParticleVelocity(int32_t index, b2Vec2 v) { velocity_[static_cast<size_t>(index)] = v; }

    // One step of dt seconds against the bodies of the world (gravity from
    // the world).
    void Step(b2World& world, float dt);
    // The neighbour pairs within one diameter (found anew by each step).
    int32_t FindContacts();
    int32_t ContactCount() const { return static_cast<int32_t>(contacts_.size()); }
    // The sub-iterations the last step was cut into.
    int32_t LastIterations() const { return lastIterations_; }

private:
    friend class PhysicsFluidGroup;
    struct Contact {
        int32_t a, b;
        float weight;
        b2Vec2 normal;  // from a to b
    };
    struct BodyContact {
        int32_t index;
        b2Body* body;
        b2Fixture* fixture;
        float weight;
        b2Vec2 normal;  // from the surface to the particle
    };
    struct Spring {
        int32_t a, b;
        float rest;
    };

    void RemoveZombies();
    // Fills grid_ with every particle in (cell key, index) order.
    void BuildGrid(float inverse);
    void ApplyPermutation(const std::vector<int32_t>& order);
    void UpdateGroupRanges();
    void DestroyGroup(PhysicsFluidGroup* group, bool tell);
    void FindBodyContacts(b2World& world);
    void SubStep(b2World& world, float dt, b2Vec2 gravity);
    void SolvePressure(float dt);
    void SolveWalls();
    void SolveSolidGroups();
    void SolveDamping();
    void SolveViscous();
    void SolveTensile(float dt);
    void SolveSprings(float dt);
    void SolveElastic(float dt);
    void SolveColourMixing();
    void SolveRigid();
    void Integrate(float dt);
    void SolveCollisions(b2World& world);
    template <class Visit>
    void ForEachInBox(const b2AABB& box, Visit visit) const;
    template <class Visit>
    void ForEachNearFixture(b2World& world, Visit visit) const;

    // Per-particle buffers, all of the particle count.
    std::vector<b2Vec2> position_;
    std::vector<b2Vec2> velocity_;
    std::vector<FluidColour> colour_;
    std::vector<uint32_t> flags_;
    std::vector<int32_t> userData_;
    std::vector<PhysicsFluidGroup*> group_;
    std::vector<b2Vec2> restLocal_;  // elastic and rigid: position in the group's frame at creation
    std::vector<float> weight_;
    std::vector<float> pressure_;  // of the current sub-iteration, from the weight
    // The grid: (cell key, particle index) sorted by key.
    std::vector<std::pair<uint64_t, int32_t>> grid_;
    std::vector<b2Vec2> cellPosition_;
    std::vector<b2Vec2> velocityBefore_;
    std::vector<int64_t> cellX_, cellY_;
    std::vector<int32_t> cellStart_;
    std::vector<Contact> contacts_;
    std::vector<BodyContact> bodyContacts_;
    std::vector<Spring> springs_;
    std::vector<std::unique_ptr<PhysicsFluidGroup>> groups_;
    std::function<void(PhysicsFluidGroup*)> onGroupDestroyed_;
    bool anyZombie_ = false;
    uint32_t allFlags_ = 0;

    int32_t lastIterations_ = 0;
    int32_t maxCount_ = 0;
    float radius_ = 1.0f;
    float density_ = 1.0f;
    float damping_ = 1.0f;
    float gravityScale_ = 1.0f;
    float pressureStrength_ = 0.05f;
    float viscousStrength_ = 0.25f;
    float elasticStrength_ = 0.25f;
    float springStrength_ = 0.25f;
    float tensileStrength_ = 0.2f;
    float colourMixingStrength_ = 0.5f;
};
