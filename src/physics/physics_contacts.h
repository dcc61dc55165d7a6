// Contact records of one frame's steps: one record per pair of fixtures that
// touched, holding up to 8 of the library's manifolds (one per report) and
// their world forms. The listener records sensor contacts when they begin
// and every solved contact after each solver step; the step dispatches the
// records, latest first, as collision events.
//
// The stack keeps its capacity across frames. Records are found by fixture pair through an open-addressed index kept
// beside the stack, so recording stays constant time however many contacts
// rest in the world.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/physics_box2d.h"

class CPhysicsWorld;

inline constexpr int32_t kContactManifolds = 8;

// Metres; the normal points from fixture A to fixture B.
struct PhysicsWorldManifold {
    float normalX, normalY;
    float point0X, point0Y;
    float point1X, point1Y;
};

struct PhysicsContactRecord {
    int32_t manifoldCount;
    b2Fixture* fixtureA;  // null once the fixture is gone
    b2Fixture* fixtureB;
    b2Manifold manifolds[kContactManifolds];
    PhysicsWorldManifold worldManifolds[kContactManifolds];
};

class PhysicsContactStack {
public:
    PhysicsContactStack();
    ~PhysicsContactStack();
    PhysicsContactStack(const PhysicsContactStack&) = delete;
    PhysicsContactStack& operator=(const PhysicsContactStack&) = delete;

    void Push(b2Contact* contact);
    // The last record, removed from the stack; null when empty. It stays
    // readable until the next Push.
    PhysicsContactRecord* Pop();
    void ForgetFixture(const b2Fixture* fixture);

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    const PhysicsContactRecord& At(int32_t index) const { return records_[index]; }

private:
    // The record of the pair, or null.
    PhysicsContactRecord* Find(const b2Fixture* a, const b2Fixture* b);
    void Index(const b2Fixture* a, const b2Fixture* b, int32_t record);
    void ClearIndex();
    void GrowIndex();
    size_t Slot(const b2Fixture* a, const b2Fixture* b) const;

    PhysicsContactRecord* records_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;

    // Key: the pair in address order; record -1 marks a free slot.
    struct IndexSlot {
        const b2Fixture* low;
        const b2Fixture* high;
        int32_t record;
    };
    std::vector<IndexSlot> index_;
    int32_t indexed_ = 0;
};

class CTrovikContactListener : public b2ContactListener {
public:
    explicit CTrovikContactListener(CPhysicsWorld* world) : world_(world) {}
    ~CTrovikContactListener() override = default;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    CPhysicsWorld* world_;
};

// Our 32-bit filter in place of the library's 16-bit one. Fixtures without
// our filter record fall back to the library's own rule.
class PhysicsContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
