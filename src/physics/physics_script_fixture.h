// Script fixture objects: a collision shape and its material, numbered by id,
// that the game binds to instances (CPhysicsWorld::BindFixture). Sizes and
// points are in metres. Binding copies the shape into the library, so a
// fixture can be bound any number of times and deleted afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class b2Shape;
struct b2FixtureDef;

enum class PhysicsShapeKind : uint8_t { None, Circle, Box, Edge, Polygon, Chain };

inline constexpr int32_t kPolygonMaxPoints = 8;

struct PhysicsPoint {
    float x = 0.0f, y = 0.0f;
};

class CPhysicsFixture {
public:
    explicit CPhysicsFixture(int32_t id);
    ~CPhysicsFixture();
    CPhysicsFixture(const CPhysicsFixture&) = delete;
    CPhysicsFixture& operator=(const CPhysicsFixture&) = delete;

    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    // False when the point is refused (no shape, a full or non-convex
    // polygon, a circle, edge or box); the polygon and no-shape cases raise.
    bool AddPoint(float x, float y);

    void SetDensity(float v);
    void SetRestitution(float v);
    void SetFriction(float v);  // negative stored as 0
    void SetCollisionGroup(int16_t group);
    void SetSensor(bool sensor);
    void SetLinearDamping(float v) { linearDamping = v; }
    void SetAngularDamping(float v) { angularDamping = v; }
    void SetAwake(bool v) { awake = v; }
    void SetKinematic() { kinematic = true; }

    PhysicsShapeKind Kind() const { return kind_; }
    int32_t PointCount() const { return static_cast<int32_t>(points_.size()); }
    int32_t PointCapacity() const { return static_cast<int32_t>(points_.capacity()); }
    const PhysicsPoint& Point(int32_t i) const { return points_[static_cast<size_t>(i)]; }
    b2FixtureDef& Definition() { return *definition_; }
    const b2FixtureDef& Definition() const { return *definition_; }
    // The library shape, null until a shape is set.
    b2Shape* Shape() { return shape_.get(); }

    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool awake = true;
    bool kinematic = false;
    bool chainLoop = false;
    const int32_t id;
    // The filter a binding starts from (our 32-bit widths).
    uint32_t categoryBits = 1;
    uint32_t maskBits = 0xFFFFu;
    int16_t groupIndex = 0;

private:
    void ClearShape();
    bool PolygonIsConvexClockwise() const;

    PhysicsShapeKind kind_ = PhysicsShapeKind::None;
    std::unique_ptr<b2Shape> shape_;
    std::vector<PhysicsPoint> points_;
    std::unique_ptr<b2FixtureDef> definition_;
};

// The fixture table: ids from 1, never reused.
CPhysicsFixture* PhysicsFixture_Create();
bool PhysicsFixture_Delete(int32_t id);
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
// Deletes every fixture (game end, tests); ids keep counting.
void PhysicsFixture_DeleteAll();
