// The world's particle operations in room units: single particles, region
// deletions, the group being assembled and the group table, flags, group
// queries and the fluid's settings.
#include "physics/physics_particles.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "physics/physics_assert.h"
#include "physics/physics_world.h"

namespace {

// A colour word with red in the low byte and an alpha from 0 to 1.
FluidColour ColourOf(int32_t colour, float alpha)
{
    const auto word = static_cast<uint32_t>(colour);
    // NaN is sent to 0 first because clamp would let it through and converting it to an integer is
    // undefined. The fraction is cut off: alpha 0.5 gives 127.5, stored as 127.
    const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha * 255.0f, 0.0f, 255.0f);
    return {static_cast<uint8_t>(word & 0xFFu), static_cast<uint8_t>((word >> 8) & 0xFFu),
            static_cast<uint8_t>((word >> 16) & 0xFFu), static_cast<uint8_t>(a)};
}

}  // namespace

PhysicsParticles::PhysicsParticles()
{
    // When the fluid destroys a group, its slots are emptied so that a handle cannot reach a dead
    // pointer. The lambda holds `this`, so the object must stay at one address for as long as the
    // fluid keeps the hook.
    fluid.SetGroupDestroyedHook([this](PhysicsFluidGroup* gone) {
        for (auto& slot : table)
            if (slot == gone) slot = nullptr;
    });
}

PhysicsFluidGroup* PhysicsParticles::Group(int32_t slot) const
{
    return slot >= 0 && slot < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(slot)] : nullptr;
}

int32_t PhysicsParticles::Store(PhysicsFluidGroup* group)
{
    // Freed slots are reused lowest first, so a handle kept after its group is gone can later name
    // a different group.
    for (size_t k = 0; k < table.size(); ++k) {
        if (table[k] != nullptr) continue;
        table[k] = group;
        return static_cast<int32_t>(k);
    }
    // The old size is the first new slot, so it is taken before the resize. From empty, the table
    // grows to 1, 3, 6 and then 10 slots, the unused ones null.
    const size_t slot = table.size();
    table.resize((table.size() * 3 + 3) / 2, nullptr);
    table[slot] = group;
    return static_cast<int32_t>(slot);
}

bool ParticlePolygon_Usable(const b2Vec2* points, int32_t count)
{
    // The squared slop serves both tests: as a squared distance between two points, and as a bound
    // on the cross product, which is twice the triangle's area. Points (0,0), (1,0), (2,0) give a
    // cross product of 0 and fail; replacing the last with (0,1) gives 1 and passes.
    const float weld = b2_linearSlop * b2_linearSlop;
    for (int32_t a = 0; a < count; ++a)
        for (int32_t b = a + 1; b < count; ++b) {
            const b2Vec2 ab = points[b] - points[a];
            // Written as a negated comparison so that a NaN distance also skips the pair. Fewer
            // than three points never reach the inner test and yield false.
            if (!(ab.LengthSquared() > weld)) continue;
            for (int32_t c = b + 1; c < count; ++c)
                if (std::fabs(b2Cross(ab, points[c] - points[a])) > weld) return true;
        }
    return false;
}

// ---- single particles and regions -----------------------------------------

PhysicsFluid& CPhysicsWorld::Fluid() { return particles_->fluid; }

void CPhysicsWorld::StepParticles(float dt) { particles_->fluid.Step(*world_, dt); }

int32_t CPhysicsWorld::CreateParticle(uint32_t flags, float x, float y, float xSpeed, float ySpeed, int32_t colour,
                                      float alpha, int32_t category)
{
    FluidParticleDef def;
    def.flags = flags;
    def.position.Set(x * scale_, y * scale_);
    def.velocity.Set(xSpeed * scale_, ySpeed * scale_);
    def.colour = ColourOf(colour, alpha);
    // The category travels as the particle's user data, which SetCategoryParticleFlags and the
    // draw calls filter on. Those treat a requested category of 0 as every particle.
    def.userData = category;
    return particles_->fluid.CreateParticle(def);
}

void CPhysicsWorld::DeleteParticle(int32_t index) { particles_->fluid.DestroyParticle(index); }

// The point is the box's centre and the sizes are half extents, all in room units; multiplying by
// scale_ gives metres. Negative sizes count as their absolute values, and one non-finite argument
// cancels the whole deletion.
void CPhysicsWorld::DeleteParticlesInBox(float x, float y, float halfWidth, float halfHeight)
{
    if (!Physics_AllFinite({x, y, halfWidth, halfHeight})) return;
    b2PolygonShape box;
    box.SetAsBox(std::fabs(halfWidth * scale_), std::fabs(halfHeight * scale_));
    particles_->fluid.DestroyParticlesInShape(box, b2Transform(b2Vec2(x * scale_, y * scale_), b2Rot(0.0f)));
}

void CPhysicsWorld::DeleteParticlesInCircle(float x, float y, float radius)
{
    if (!Physics_AllFinite({x, y, radius})) return;
    b2CircleShape circle;
    circle.m_radius = std::fabs(radius * scale_);
    particles_->fluid.DestroyParticlesInShape(circle, b2Transform(b2Vec2(x * scale_, y * scale_), b2Rot(0.0f)));
}

void CPhysicsWorld::DeleteParticlesInPolygon(const float* points, int32_t count)
{
    // Points past the limit are dropped so the stack array cannot overflow. A zero or negative
    // count skips the loop and is turned away by the usability test.
    count = std::min(count, kParticlePolygonPoints);
    b2Vec2 scaled[kParticlePolygonPoints];
    for (int32_t k = 0; k < count; ++k) {
        if (!Physics_AllFinite({points[2 * k], points[2 * k + 1]})) return;
        scaled[k].Set(points[2 * k] * scale_, points[2 * k + 1] * scale_);
    }
    // b2PolygonShape::Set needs points that span an area, so welded or collinear input must be
    // stopped before it.
    if (!ParticlePolygon_Usable(scaled, count)) return;
    b2PolygonShape polygon;
    polygon.Set(scaled, count);
    // The vertices are already in world metres, hence the identity transform; the box and circle
    // are built around the origin and moved instead.
    particles_->fluid.DestroyParticlesInShape(polygon, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)));
}

// ---- groups ----------------------------------------------------------------

void CPhysicsWorld::BeginParticleGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float angle,
                                       float xSpeed, float ySpeed, float angularSpeed, int32_t colour, float alpha,
                                       float strength, int32_t category)
{
    // Only fills the pending definition; nothing is created until EndParticleGroup. The shape is
    // kept apart from it, so the shape calls may come before or after this one.
    FluidGroupDef& def = particles_->def;
    def.flags = flags;
    def.groupFlags = groupFlags;
    def.position.Set(x * scale_, y * scale_);
    // Degrees become radians with the sign turned: 90 is stored as about -1.571. The angular speed
    // below is converted without the sign change.
    def.angle = -angle * kPiF / 180.0f;
    def.linearVelocity.Set(xSpeed * scale_, ySpeed * scale_);
    def.angularVelocity = angularSpeed * kPiF / 180.0f;
    def.colour = ColourOf(colour, alpha);
    def.strength = strength;
    def.userData = category;
    def.destroyAutomatically = true;
}

void CPhysicsWorld::SetParticleGroupCircle(float radius)
{
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_radius = std::fabs(radius * scale_);
    particles_->shape = std::move(circle);
}

void CPhysicsWorld::SetParticleGroupBox(float halfWidth, float halfHeight)
{
    // A zero half size becomes one room unit before scaling, so the box is not flat.
    if (halfWidth == 0.0f) halfWidth = 1.0f;
    if (halfHeight == 0.0f) halfHeight = 1.0f;
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(std::fabs(halfWidth * scale_), std::fabs(halfHeight * scale_));
    particles_->shape = std::move(box);
}

void CPhysicsWorld::StartParticleGroupPolygon()
{
    auto polygon = std::make_unique<b2PolygonShape>();
    polygon->m_count = 0;
    particles_->shape = std::move(polygon);
}

// Points go raw into the shape's vertex array, with no hull or winding worked out until
// EndParticleGroup. The call does nothing when no shape has been started or the shape is a circle,
// and points beyond the limit are dropped.
void CPhysicsWorld::AddParticleGroupPoint(float x, float y)
{
    b2Shape* shape = particles_->shape.get();
    if (shape == nullptr || shape->GetType() != b2Shape::e_polygon) return;
    auto* polygon = static_cast<b2PolygonShape*>(shape);
    if (polygon->m_count >= kParticlePolygonPoints) return;
    polygon->m_vertices[polygon->m_count++].Set(x * scale_, y * scale_);
}

// Turns the pending definition and shape into a group and returns its table slot, or -1 when there
// is no shape, the polygon is unusable or the fluid makes no group. The shape is kept afterwards,
// so another call without new settings builds from the same shape again.
int32_t CPhysicsWorld::EndParticleGroup()
{
    b2Shape* shape = particles_->shape.get();
    if (shape == nullptr) return -1;
    // A box is a polygon shape too, so its four corners pass through the same checks and are set
    // again.
    if (shape->GetType() == b2Shape::e_polygon) {
        auto* polygon = static_cast<b2PolygonShape*>(shape);
        b2Vec2 points[kParticlePolygonPoints];
        const int32_t count = std::min(polygon->m_count, kParticlePolygonPoints);
        // Set rewrites the shape's vertices, so it is handed a separate copy of the points.
        std::copy(polygon->m_vertices, polygon->m_vertices + count, points);
        for (int32_t k = 0; k < count; ++k)
            if (!Physics_AllFinite({points[k].x, points[k].y})) return -1;
        // The library's polygon asserts its count; fewer than three usable
        // points enclose nothing: no group.
        if (!Physics_Check(3 <= count && count <= b2_maxPolygonVertices, "3 <= count && count <= b2_maxPolygonVertices"))
            return -1;
        if (!ParticlePolygon_Usable(points, count)) return -1;
        polygon->Set(points, count);
    }
    particles_->def.shape = shape;
    PhysicsFluidGroup* group = particles_->fluid.CreateParticleGroup(particles_->def);
    // The definition only borrows the shape. Clearing the pointer keeps it from dangling when a
    // later call replaces the owned shape.
    particles_->def.shape = nullptr;
    if (group == nullptr) return -1;
    return particles_->Store(group);
}

void CPhysicsWorld::JoinParticleGroups(int32_t to, int32_t from)
{
    PhysicsFluidGroup* a = particles_->Group(to);
    PhysicsFluidGroup* b = particles_->Group(from);
    // Joining a group to itself is refused; otherwise the slot freed below would be that of the
    // surviving group.
    if (a == nullptr || b == nullptr || a == b) return;
    particles_->fluid.JoinParticleGroups(a, b);
    // The `to` handle carries on for the joined group, while the `from` slot becomes free for
    // Store to hand out again.
    particles_->Free(from);
}

void CPhysicsWorld::DeleteParticleGroup(int32_t slot)
{
    PhysicsFluidGroup* group = particles_->Group(slot);
    if (group == nullptr) return;
    // The slot is emptied before the particles go, so the handle stops resolving at once, whenever
    // the fluid drops the group itself. The local pointer is what still reaches the group.
    particles_->Free(slot);
    particles_->fluid.DestroyParticlesInGroup(group);
}

// This is the table's capacity, empty slots included, and not the number of live groups.
int32_t CPhysicsWorld::ParticleGroupSlots() const { return static_cast<int32_t>(particles_->table.size()); }

void CPhysicsWorld::DestroyParticleGroups()
{
    // Allows the call on a world that has no particle state. Deleting does not shrink the table,
    // so the loop bound holds and empty slots are passed over by DeleteParticleGroup.
    if (particles_ == nullptr) return;
    for (int32_t slot = 0; slot < ParticleGroupSlots(); ++slot) DeleteParticleGroup(slot);
}

// ---- flags and queries -----------------------------------------------------

void CPhysicsWorld::SetParticleFlags(int32_t index, uint32_t flags) { particles_->fluid.SetParticleFlags(index, flags); }

void CPhysicsWorld::SetCategoryParticleFlags(int32_t category, uint32_t flags)
{
    PhysicsFluid& fluid = particles_->fluid;
    // Category 0 selects every particle, so particles stored with category 0 cannot be addressed
    // on their own.
    for (int32_t i = 0; i < fluid.ParticleCount(); ++i)
        if (category == 0 || fluid.UserData()[i] == category) fluid.SetParticleFlags(i, flags);
}

void CPhysicsWorld::SetParticleGroupFlags(int32_t slot, uint32_t flags)
{
    if (PhysicsFluidGroup* group = particles_->Group(slot)) group->SetGroupFlags(flags);
}

uint32_t CPhysicsWorld::GetParticleGroupFlags(int32_t slot)
{
    const PhysicsFluidGroup* group = particles_->Group(slot);
    return group != nullptr ? group->GroupFlags() : 0u;
}

double CPhysicsWorld::GetParticleGroupValue(int32_t slot, ParticleGroupQuery query)
{
    const PhysicsFluidGroup* g = particles_->Group(slot);
    if (g == nullptr) return 0.0;
    // Lengths and speeds are divided by scale_ to return to room units, and angles go back to
    // degrees. Mass and inertia are passed on in the fluid's own units.
    const float toRoom = 1.0f / scale_;
    switch (query) {
    case ParticleGroupQuery::Count: return g->ParticleCount();
    case ParticleGroupQuery::X: return g->Position().x * toRoom;
    case ParticleGroupQuery::Y: return g->Position().y * toRoom;
    case ParticleGroupQuery::CentreX: return g->Centre().x * toRoom;
    case ParticleGroupQuery::CentreY: return g->Centre().y * toRoom;
    case ParticleGroupQuery::XSpeed: return g->LinearVelocity().x * toRoom;
    case ParticleGroupQuery::YSpeed: return g->LinearVelocity().y * toRoom;
    case ParticleGroupQuery::Angle: return g->Angle() * 180.0f / kPiF;
    case ParticleGroupQuery::AngularSpeed: return g->AngularVelocity() * 180.0f / kPiF;
    case ParticleGroupQuery::Mass: return g->Mass();
    case ParticleGroupQuery::Inertia: return g->Inertia();
    }
    // Reached only for a query value outside the enumerators, which gives 0 as an empty slot does.
    return 0.0;
}

// ---- settings --------------------------------------------------------------

int32_t CPhysicsWorld::GetParticleCount() { return particles_->fluid.ParticleCount(); }
int32_t CPhysicsWorld::GetParticleMaxCount() { return particles_->fluid.MaxCount(); }
void CPhysicsWorld::SetParticleMaxCount(int32_t count) { particles_->fluid.SetMaxCount(count); }
float CPhysicsWorld::GetParticleRadius() { return particles_->fluid.Radius() / scale_; }
void CPhysicsWorld::SetParticleRadius(float radius) { particles_->fluid.SetRadius(radius * scale_); }
float CPhysicsWorld::GetParticleDensity() { return particles_->fluid.Density(); }
void CPhysicsWorld::SetParticleDensity(float density) { particles_->fluid.SetDensity(density); }
float CPhysicsWorld::GetParticleDamping() { return particles_->fluid.Damping(); }
void CPhysicsWorld::SetParticleDamping(float damping)
{
    // A NaN or infinite value is dropped and the previous damping stays in force.
    if (std::isfinite(damping)) particles_->fluid.SetDamping(damping);
}
float CPhysicsWorld::GetParticleGravityScale() { return particles_->fluid.GravityScale(); }
void CPhysicsWorld::SetParticleGravityScale(float scale)
{
    if (std::isfinite(scale)) particles_->fluid.SetGravityScale(scale);
}
