/*
 * Builds script fixtures and keeps them in one table that finds them by id. Each shape setter
 * drops the previous shape, makes a new library shape owned by the fixture and points the
 * fixture's definition at it. Polygons and chains start empty, and AddPoint then collects their
 * points in the fixture's own list, not in the library shape. The material setters write to the
 * definition and work before or after a shape is set.
 */
#include "physics/physics_script_fixture.h"

#include "core/hash.h"
#include "physics/physics_box2d.h"
#include "vm/runtime_error.h"

namespace {

Hash<CPhysicsFixture>& FixtureTable()
{
    static Hash<CPhysicsFixture> table(1024);
    return table;
}
// Raised before use, so the first id is 1. Nothing here resets it, so an old id cannot find a
// newer fixture.
int32_t s_lastId = 0;

}  // namespace

CPhysicsFixture::CPhysicsFixture(int32_t fixtureId) : id(fixtureId), definition_(std::make_unique<b2FixtureDef>())
{
    definition_->friction = 0.2f;
    definition_->restitution = 0.0f;
    definition_->density = 0.0f;
    definition_->isSensor = false;
}

// Defined here because unique_ptr needs the complete b2Shape and b2FixtureDef to delete them, and
// the header only declares them.
CPhysicsFixture::~CPhysicsFixture() = default;

void CPhysicsFixture::ClearShape()
{
    // The definition holds a plain pointer to the shape, so it is nulled before the shape is
    // freed.
    definition_->shape = nullptr;
    shape_.reset();
    points_.clear();
    points_.shrink_to_fit();
    kind_ = PhysicsShapeKind::None;
}

void CPhysicsFixture::SetCircleShape(float radius)
{
    ClearShape();
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_radius = radius;
    circle->m_p.SetZero();
    shape_ = std::move(circle);
    kind_ = PhysicsShapeKind::Circle;
    definition_->shape = shape_.get();
}

void CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight)
{
    ClearShape();
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(halfWidth, halfHeight);
    shape_ = std::move(box);
    kind_ = PhysicsShapeKind::Box;
    definition_->shape = shape_.get();
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2)
{
    ClearShape();
    points_.reserve(2);
    points_.push_back({x1, y1});
    points_.push_back({x2, y2});
    auto edge = std::make_unique<b2EdgeShape>();
    edge->SetTwoSided(b2Vec2(x1, y1), b2Vec2(x2, y2));
    shape_ = std::move(edge);
    kind_ = PhysicsShapeKind::Edge;
    definition_->shape = shape_.get();
}

void CPhysicsFixture::SetPolygonShape()
{
    ClearShape();
    auto polygon = std::make_unique<b2PolygonShape>();
    polygon->m_count = 0;
    polygon->m_radius = b2_polygonRadius;
    shape_ = std::move(polygon);
    points_.reserve(kPolygonMaxPoints);
    kind_ = PhysicsShapeKind::Polygon;
    definition_->shape = shape_.get();
}

void CPhysicsFixture::SetChainShape(bool loop)
{
    ClearShape();
    shape_ = std::make_unique<b2ChainShape>();
    points_.reserve(kPolygonMaxPoints);
    chainLoop = loop;
    kind_ = PhysicsShapeKind::Chain;
    definition_->shape = shape_.get();
}

// Requires the other points to lie on one side of each edge, the closing edge included. For (0,0),
// (1,0), (1,1) the first edge gives cross 1 and passes; (0,0), (1,1), (1,0) gives -1 and fails.
// Points in line give 0, which the tolerance lets through.
bool CPhysicsFixture::PolygonIsConvexClockwise() const
{
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        const PhysicsPoint& p = points_[i];
        const PhysicsPoint& q = points_[(i + 1) % n];
        const float ex = q.x - p.x, ey = q.y - p.y;
        for (size_t j = 0; j < n; ++j) {
            if (j == i || j == (i + 1) % n) continue;
            const float cross = ex * (points_[j].y - p.y) - ey * (points_[j].x - p.x);
            if (cross <= -0.00001f) return false;
        }
    }
    return true;
}

bool CPhysicsFixture::AddPoint(float x, float y)
{
    switch (kind_) {
    case PhysicsShapeKind::None:
        RaiseRuntimeError("physics_fixture_add_point called without shape having been set");
        return false;
    case PhysicsShapeKind::Polygon:
        // A ninth point is refused without an error; only a wrong shape or order raises.
        if (points_.size() >= static_cast<size_t>(kPolygonMaxPoints)) return false;
        points_.push_back({x, y});
        // Three points are the fewest that enclose an area, so the first two are taken unchecked.
        if (points_.size() >= 3 && !PolygonIsConvexClockwise()) {
            RaiseRuntimeError("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", id);
            return false;
        }
        return true;
    case PhysicsShapeKind::Chain:
        // Grows by half when full, for example from 8 to 12 to 18. SetChainShape reserves room
        // first, so the growth never starts from zero.
        if (points_.size() == points_.capacity()) points_.reserve(points_.capacity() * 3 / 2);
        points_.push_back({x, y});
        return true;
    default:
        // A circle or an edge takes no points; a box is already whole.
        return false;
    }
}

void CPhysicsFixture::SetDensity(float v) { definition_->density = v; }
void CPhysicsFixture::SetRestitution(float v) { definition_->restitution = v; }
void CPhysicsFixture::SetFriction(float v) { definition_->friction = v < 0.0f ? 0.0f : v; }
void CPhysicsFixture::SetCollisionGroup(int16_t group) { groupIndex = group; }
void CPhysicsFixture::SetSensor(bool sensor) { definition_->isSensor = sensor; }

CPhysicsFixture* PhysicsFixture_Create()
{
    auto* fixture = new CPhysicsFixture(++s_lastId);
    FixtureTable().Insert(fixture->id, fixture);
    return fixture;
}

bool PhysicsFixture_Delete(int32_t id)
{
    CPhysicsFixture* fixture = FixtureTable().Find(id);
    if (fixture == nullptr) return false;
    // The entry goes before the object, so no lookup can return a freed fixture.
    FixtureTable().Delete(id);
    delete fixture;
    return true;
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id) { return FixtureTable().Find(id); }

void PhysicsFixture_DeleteAll() { FixtureTable().Clear(HASH_CLEAR_DELETE); }
