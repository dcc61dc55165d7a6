// The particle buffers of the fluid: creation and destruction of particles
// and groups, the closing up of the buffers, joining, and group queries.
#include "physics/physics_fluid.h"

#include <algorithm>
#include <cmath>

namespace {

// The velocity of a point at offset r on something turning at w radians per second: r turned a
// quarter counter-clockwise, times w. For w = 2 and r = (1, 0) it is (0, 2).
b2Vec2 Cross(float w, b2Vec2 r) { return b2Vec2(-w * r.y, w * r.x); }

// Lattice points a group's shape may cover at most (about 2,000 x 2,000).
constexpr float kMaxLatticePoints = 4.0e6f;

}  // namespace

PhysicsFluid::PhysicsFluid() = default;
PhysicsFluid::~PhysicsFluid() = default;

void PhysicsFluid::SetRadius(float radius)
{
    // A bad value leaves the old radius in place. It must stay above zero because
    // CreateParticleGroup divides by twice the radius.
    if (std::isfinite(radius) && radius > 0.0f) radius_ = radius;
}

void PhysicsFluid::SetDensity(float density)
{
    if (std::isfinite(density) && density > 0.0f) density_ = density;
}

// Returns the new particle's index, or -1 when the buffers are at their limit or the input is not
// finite; a limit of 0 means none. The index holds only until the buffers are next reordered, by
// RemoveZombies or a join.
int32_t PhysicsFluid::CreateParticle(const FluidParticleDef& def)
{
    if (maxCount_ > 0 && ParticleCount() >= maxCount_) return -1;
    if (!Physics_AllFinite({def.position.x, def.position.y, def.velocity.x, def.velocity.y})) return -1;
    // The buffers run in parallel, one entry per particle, so each must grow here. A new buffer
    // also needs its line in ApplyPermutation, or its entries would drift away from their
    // particles.
    position_.push_back(def.position);
    velocity_.push_back(def.velocity);
    colour_.push_back(def.colour);
    flags_.push_back(def.flags);
    userData_.push_back(def.userData);
    group_.push_back(nullptr);
    restLocal_.push_back(b2Vec2(0.0f, 0.0f));
    weight_.push_back(0.0f);
    pressure_.push_back(0.0f);
    allFlags_ |= def.flags;
    if (def.flags & kFluidZombie) anyZombie_ = true;
    return ParticleCount() - 1;
}

void PhysicsFluid::SetParticleFlags(int32_t index, uint32_t flags)
{
    if (index < 0 || index >= ParticleCount()) return;
    // Replaces the whole word. allFlags_ only gains bits here, so it may still show a flag that no
    // particle has any more.
    flags_[static_cast<size_t>(index)] = flags;
    allFlags_ |= flags;
    if (flags & kFluidZombie) anyZombie_ = true;
}

void PhysicsFluid::DestroyParticle(int32_t index)
{
    if (index < 0 || index >= ParticleCount()) return;
    // Only marked: the particle keeps its index until RemoveZombies runs, so callers may destroy
    // particles while looping over indices.
    flags_[static_cast<size_t>(index)] |= kFluidZombie;
    anyZombie_ = true;
}

int32_t PhysicsFluid::DestroyParticlesInShape(const b2Shape& shape, const b2Transform& xf)
{
    int32_t marked = 0;
    for (int32_t i = 0; i < ParticleCount(); ++i) {
        if (!shape.TestPoint(xf, position_[static_cast<size_t>(i)])) continue;
        DestroyParticle(i);
        ++marked;
    }
    return marked;
}

// Fills the shape with particles on a square lattice one diameter apart, laid out in the shape's
// own frame and then moved by the group's transform. Edge and chain shapes contain no points, so
// they give an empty group.
PhysicsFluidGroup* PhysicsFluid::CreateParticleGroup(const FluidGroupDef& def)
{
    if (def.shape == nullptr) return nullptr;
    if (!Physics_AllFinite({def.position.x, def.position.y, def.angle, def.linearVelocity.x, def.linearVelocity.y,
                            def.angularVelocity}))
        return nullptr;
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    const b2Transform xf(def.position, b2Rot(def.angle));
    auto group = std::unique_ptr<PhysicsFluidGroup>(new PhysicsFluidGroup(this));
    PhysicsFluidGroup* g = group.get();
    g->groupFlags_ = def.groupFlags;
    g->userData_ = def.userData;
    g->strength_ = def.strength;
    g->destroyAutomatically_ = def.destroyAutomatically;
    g->transform_ = xf;
    const int32_t first = ParticleCount();
    const float stride = 2.0f * radius_;
    int32_t rowLength = 0;
    for (int32_t child = 0; child < def.shape->GetChildCount(); ++child) {
        b2AABB box;
        def.shape->ComputeAABB(&box, identity, child);
        const float spanX = (box.upperBound.x - box.lowerBound.x) / stride;
        // The test is written as a negation so that a NaN span is refused too, and it comes before
        // the cast to an integer below.
        const float spanY = (box.upperBound.y - box.lowerBound.y) / stride;
        // A shape far larger than any buffer could hold is refused whole.
        if (!(spanX < 1e5f && spanY < 1e5f && (spanX + 2.0f) * (spanY + 2.0f) <= kMaxLatticePoints)) return nullptr;
        rowLength = std::max(rowLength, static_cast<int32_t>(spanX) + 2);
        bool full = false;
        // The start is rounded down to a multiple of the stride, so the children of one shape
        // share a lattice: with a stride of 0.1 and a lower bound of -0.25, rows start at -0.3.
        // TestPoint drops the points that fall outside.
        for (float y = std::floor(box.lowerBound.y / stride) * stride; y < box.upperBound.y && !full; y += stride) {
            for (float x = std::floor(box.lowerBound.x / stride) * stride; x < box.upperBound.x; x += stride) {
                const b2Vec2 local(x, y);
                if (!def.shape->TestPoint(identity, local)) continue;
                FluidParticleDef p;
                p.flags = def.flags;
                p.position = b2Mul(xf, local);
                // The linear velocity plus the turn about the group's origin, so the group starts
                // out moving as one body.
                p.velocity = def.linearVelocity + Cross(def.angularVelocity, p.position - def.position);
                p.colour = def.colour;
                p.userData = def.userData;
                const int32_t index = CreateParticle(p);
                // A full buffer does not fail the call: the group keeps the particles made so far.
                if (index < 0) {
                    full = true;
                    break;
                }
                group_[static_cast<size_t>(index)] = g;
                // The unrotated lattice point is kept as the particle's place in the group's
                // undeformed shape.
                restLocal_[static_cast<size_t>(index)] = local;
            }
        }
    }
    g->first_ = first;
    g->last_ = ParticleCount();
    // Spring particles keep the distances they were made at to their
    // lattice neighbours (diagonals included). Particles are made row by row,
    // so a neighbour is at most two rows' length further on.
    if (def.flags & kFluidSpring) {
        // One and a half strides takes in the diagonal and nothing further: for a stride of 0.1
        // the limit is 0.15, the diagonal about 0.141 and the next point along a row 0.2.
        const float reach = stride * 1.5f;
        for (int32_t a = first; a < g->last_; ++a)
            for (int32_t b = a + 1; b < std::min(g->last_, a + 2 * rowLength + 2); ++b) {
                const float d = b2Distance(position_[static_cast<size_t>(a)], position_[static_cast<size_t>(b)]);
                if (d < reach) springs_.push_back({a, b, d});
            }
    }
    if (g->groupFlags_ & kFluidGroupRigid) {
        g->rigidVelocity_ = def.linearVelocity;
        g->rigidAngularVelocity_ = def.angularVelocity;
    }
    groups_.push_back(std::move(group));
    return g;
}

// Removes the group but not its particles, which live on without one. A pointer that is not in the
// list is only compared, never read, and nothing happens.
void PhysicsFluid::DestroyGroup(PhysicsFluidGroup* group, bool tell)
{
    for (auto it = groups_.begin(); it != groups_.end(); ++it) {
        if (it->get() != group) continue;
        for (int32_t i = group->first_; i < group->last_; ++i)
            if (group_[static_cast<size_t>(i)] == group) group_[static_cast<size_t>(i)] = nullptr;
        // Held here so that the group is already out of the list, but still alive, while the
        // callback reads it.
        std::unique_ptr<PhysicsFluidGroup> gone = std::move(*it);
        groups_.erase(it);
        if (tell && onGroupDestroyed_) onGroupDestroyed_(gone.get());
        return;
    }
}

// The particles are only marked; the group itself goes in RemoveZombies once they have been taken
// out, and its owner is not told.
void PhysicsFluid::DestroyParticlesInGroup(PhysicsFluidGroup* group)
{
    if (group == nullptr) return;
    for (int32_t i = group->first_; i < group->last_; ++i) DestroyParticle(i);
    group->toBeDestroyed_ = true;
    // An empty group has nothing left to wait for.
    if (group->first_ == group->last_) DestroyGroup(group, false);
}

// Moves b's particles into a and destroys b without telling its owner. The result keeps a's
// transform, strength and user data, and has the group flags of both.
void PhysicsFluid::JoinParticleGroups(PhysicsFluidGroup* a, PhysicsFluidGroup* b)
{
    if (a == nullptr || b == nullptr || a == b) return;
    for (int32_t i = b->first_; i < b->last_; ++i) {
        group_[static_cast<size_t>(i)] = a;
        // Shapes as made are kept in the joined group's frame.
        b2Vec2& rest = restLocal_[static_cast<size_t>(i)];
        // From b's frame to the world, then into a's: with a at (1, 0), b at (3, 0) and no
        // rotation, (0.5, 0) becomes (2.5, 0).
        rest = b2MulT(a->transform_, b2Mul(b->transform_, rest));
    }
    // The new order: every particle of the joined group at the place of its
    // first particle, the others in their order.
    std::vector<int32_t> order;
    order.reserve(position_.size());
    bool placed = false;
    for (int32_t i = 0; i < ParticleCount(); ++i) {
        // A group is stored as one index range, so its particles must lie together. For a0 a1 x b0
        // b1 the order becomes 0, 1, 3, 4, 2; b's particles already count as a's here.
        if (group_[static_cast<size_t>(i)] != a) {
            order.push_back(i);
        } else if (!placed) {
            placed = true;
            for (int32_t k = a->first_; k < a->last_; ++k) order.push_back(k);
            for (int32_t k = b->first_; k < b->last_; ++k) order.push_back(k);
        }
    }
    a->groupFlags_ |= b->groupFlags_;
    // With its range emptied, b has no particles left to let go when it is destroyed.
    b->first_ = b->last_ = 0;
    DestroyGroup(b, false);
    ApplyPermutation(order);
}

// Entry k of the order names the old index of the particle that moves to k; old indices left out
// are dropped. For four particles and the order 0, 2, 3, a spring between 2 and 3 becomes one
// between 1 and 2, and a spring that touches particle 1 is removed.
void PhysicsFluid::ApplyPermutation(const std::vector<int32_t>& order)
{
    auto permute = [&order](auto& buffer) {
        std::remove_reference_t<decltype(buffer)> next;
        next.reserve(order.size());
        for (int32_t i : order) next.push_back(buffer[static_cast<size_t>(i)]);
        buffer.swap(next);
    };
    std::vector<int32_t> newIndex(position_.size(), -1);
    for (size_t k = 0; k < order.size(); ++k) newIndex[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
    permute(position_);
    permute(velocity_);
    permute(colour_);
    permute(flags_);
    permute(userData_);
    permute(group_);
    permute(restLocal_);
    permute(weight_);
    permute(pressure_);
    std::vector<Spring> springs;
    for (const Spring& s : springs_) {
        const int32_t a = newIndex[static_cast<size_t>(s.a)], b = newIndex[static_cast<size_t>(s.b)];
        if (a >= 0 && b >= 0) springs.push_back({a, b, s.rest});
    }
    springs_.swap(springs);
    // Contacts name particles by their old indices, so they are thrown away rather than
    // renumbered.
    contacts_.clear();
    bodyContacts_.clear();
    UpdateGroupRanges();
}

// Rebuilds the ranges from each particle's group pointer. This is right only while a group's
// particles are contiguous; a stranger between them would fall inside the range. The -1 means not
// seen yet, and groups with no particles end as 0 to 0.
void PhysicsFluid::UpdateGroupRanges()
{
    for (auto& g : groups_) g->first_ = g->last_ = -1;
    for (int32_t i = 0; i < ParticleCount(); ++i) {
        PhysicsFluidGroup* g = group_[static_cast<size_t>(i)];
        if (g == nullptr) continue;
        if (g->first_ < 0) g->first_ = i;
        g->last_ = i + 1;
    }
    for (auto& g : groups_)
        if (g->first_ < 0) g->first_ = g->last_ = 0;
}

void PhysicsFluid::RemoveZombies()
{
    if (!anyZombie_) return;
    // Cleared before the callbacks run, so a particle marked by one of them is picked up by the
    // next call.
    anyZombie_ = false;
    std::vector<int32_t> order;
    order.reserve(position_.size());
    for (int32_t i = 0; i < ParticleCount(); ++i)
        if (!(flags_[static_cast<size_t>(i)] & kFluidZombie)) order.push_back(i);
    // Equal sizes mean that no particle still has the mark, since SetParticleFlags can take it off
    // again; the buffers and contacts then stay as they are.
    if (order.size() != position_.size()) ApplyPermutation(order);
    // Collected first because DestroyGroup erases from the list being walked. This comes after the
    // reordering, which brings the ranges up to date.
    std::vector<PhysicsFluidGroup*> emptied;
    for (auto& g : groups_) {
        const bool empty = g->first_ == g->last_;
        if (empty && (g->toBeDestroyed_ || (g->destroyAutomatically_ && !(g->groupFlags_ & kFluidGroupCanBeEmpty))))
            emptied.push_back(g.get());
    }
    // A group whose destruction was asked for is not news to its owner.
    for (PhysicsFluidGroup* g : emptied) DestroyGroup(g, !g->toBeDestroyed_);
}

// ---- group queries ---------------------------------------------------------

float PhysicsFluidGroup::Mass() const { return static_cast<float>(ParticleCount()) * fluid_->ParticleMass(); }

// A plain mean is the centre of mass because all particles weigh the same. An empty group gives
// zero rather than a division by zero.
b2Vec2 PhysicsFluidGroup::Centre() const
{
    if (ParticleCount() == 0) return b2Vec2(0.0f, 0.0f);
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = first_; i < last_; ++i) sum += fluid_->position_[static_cast<size_t>(i)];
    return (1.0f / static_cast<float>(ParticleCount())) * sum;
}

b2Vec2 PhysicsFluidGroup::LinearVelocity() const
{
    if (ParticleCount() == 0) return b2Vec2(0.0f, 0.0f);
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = first_; i < last_; ++i) sum += fluid_->velocity_[static_cast<size_t>(i)];
    return (1.0f / static_cast<float>(ParticleCount())) * sum;
}

// About the group's centre, with each particle taken as a point mass.
float PhysicsFluidGroup::Inertia() const
{
    const b2Vec2 c = Centre();
    float sum = 0.0f;
    for (int32_t i = first_; i < last_; ++i) sum += (fluid_->position_[static_cast<size_t>(i)] - c).LengthSquared();
    return sum * fluid_->ParticleMass();
}

// The angular momentum about the centre divided by the inertia; the particle mass cancels out.
// Particles at (1, 0) and (-1, 0) moving at (0, 2) and (0, -2) give 4 / 2 = 2 radians per second.
float PhysicsFluidGroup::AngularVelocity() const
{
    const b2Vec2 c = Centre();
    const b2Vec2 v = LinearVelocity();
    float moment = 0.0f, spread = 0.0f;
    for (int32_t i = first_; i < last_; ++i) {
        const b2Vec2 r = fluid_->position_[static_cast<size_t>(i)] - c;
        moment += b2Cross(r, fluid_->velocity_[static_cast<size_t>(i)] - v);
        spread += r.LengthSquared();
    }
    // An empty group, a single particle or particles all at one point have no spread, and so no
    // spin.
    return spread > 0.0f ? moment / spread : 0.0f;
}
