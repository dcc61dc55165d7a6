// The fluid's step: neighbours through a uniform grid of one diameter,
// weights, pressure, the flag behaviours, integration and collision with the
// fixtures of the world's bodies.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "physics/physics_fluid.h"

namespace {

// Biasing by 2^30 keeps both packed coordinates positive. Cells reach 5e8 either way, so a biased
// value lies between about 5.7e8 and 1.57e9, which fits 32 bits and leaves room for the neighbours
// one cell further out.
constexpr int64_t kCellBias = int64_t(1) << 30;
// In cells, not metres. It must stay below the bias, or a far particle's column would spill into
// the row half of the key.
constexpr float kCellLimit = 5.0e8f;
// Caps the weight that makes pressure: a particle of weight 7 counts as 5, so pressure is at most
// 4 however dense the crowd.
constexpr float kMaxWeight = 5.0f;
constexpr float kRestWeight = 1.0f;
constexpr int32_t kMaxIterations = 8;

// The row fills the high half and the column the low half, so keys sort by row, then column. A run
// of columns in one row is therefore one contiguous stretch of the grid, which ForEachInBox and
// FindContacts both rely on.
uint64_t CellKey(int64_t ix, int64_t iy)
{
    return (static_cast<uint64_t>(iy + kCellBias) << 32) | static_cast<uint64_t>(ix + kCellBias);
}

// Rounds down, not towards zero: -0.5 belongs to cell -1, while truncation would make cell 0 twice
// as wide. The clamp comes before the cast so that a huge coordinate still converts to a valid
// integer.
int64_t CellOf(float v, float inverseCell)
{
    return static_cast<int64_t>(std::floor(std::clamp(v * inverseCell, -kCellLimit, kCellLimit)));
}

// The velocity of a point at offset r on something turning at w: w = 2 and r = (1, 0) give (0, 2).
b2Vec2 CrossScalarVec(float w, b2Vec2 r) { return b2Vec2(-w * r.y, w * r.x); }

// The closest point of a segment to p.
b2Vec2 ClosestOnSegment(b2Vec2 a, b2Vec2 b, b2Vec2 p)
{
    const b2Vec2 e = b - a;
    const float length = e.LengthSquared();
    // A segment of no length has no direction to project on, and going on would divide by zero.
    if (length <= 0.0f) return a;
    // The clamp turns a projection past an end into that end: for (0,0) to (4,0) and p = (6,3), t
    // is 24/16 = 1.5, cut to 1, so the answer is (4,0).
    const float t = std::clamp(b2Dot(p - a, e) / length, 0.0f, 1.0f);
    return a + t * e;
}

// Signed distance from p to the surface of one child of a shape (negative
// inside) and the outward normal there.
bool ShapeDistance(const b2Shape& shape, const b2Transform& xf, int32_t child, b2Vec2 p, float* distance,
                   b2Vec2* normal)
{
    // The work is done in the shape's own frame. A rigid transform keeps lengths, so the distance
    // needs no conversion back and just the normal is rotated to the world at the end.
    const b2Vec2 local = b2MulT(xf, p);
    // Stands when the point gives no direction of its own, such as the exact centre of a circle.
    b2Vec2 n(0.0f, 1.0f);
    float d = 0.0f;
    switch (shape.GetType()) {
    case b2Shape::e_circle: {
        const auto& c = static_cast<const b2CircleShape&>(shape);
        const b2Vec2 r = local - c.m_p;
        const float length = r.Length();
        if (length > 1e-9f) n = (1.0f / length) * r;
        d = length - c.m_radius;
        break;
    }
    case b2Shape::e_polygon: {
        const auto& poly = static_cast<const b2PolygonShape&>(shape);
        // The greatest face separation tells inside from outside, and for an inside point names
        // the shallowest way out. In a box of half-width 1, the point (0.9, 0.2) is -0.1 from the
        // right face and deeper from the others, so it leaves to the right.
        float best = -b2_maxFloat;
        int32_t face = 0;
        for (int32_t k = 0; k < poly.m_count; ++k) {
            const float s = b2Dot(poly.m_normals[k], local - poly.m_vertices[k]);
            if (s > best) {
                best = s;
                face = k;
            }
        }
        if (best <= 0.0f) {
            d = best;
            n = poly.m_normals[face];
        } else {
            // Outside, face separation is too short near a corner, so the nearest point of the
            // outline is searched. For the same box and the point (4, 5) the faces give 4, but the
            // corner (1, 1) is 5 away.
            float nearest = b2_maxFloat;
            for (int32_t k = 0; k < poly.m_count; ++k) {
                const b2Vec2 q = ClosestOnSegment(poly.m_vertices[k], poly.m_vertices[(k + 1) % poly.m_count], local);
                const float length = b2Distance(q, local);
                if (length < nearest) {
                    nearest = length;
                    if (length > 1e-9f) n = (1.0f / length) * (local - q);
                }
            }
            d = nearest;
        }
        // The polygon's surface lies its skin radius outside its vertices, so a point 0.03 from
        // the outline with a radius of 0.01 is 0.02 from the surface.
        d -= poly.m_radius;
        break;
    }
    case b2Shape::e_edge:
    case b2Shape::e_chain: {
        b2EdgeShape edge;
        if (shape.GetType() == b2Shape::e_chain) {
            static_cast<const b2ChainShape&>(shape).GetChildEdge(&edge, child);
        } else {
            edge = static_cast<const b2EdgeShape&>(shape);
        }
        // An edge has no inside: its distance is never negative, and its normal faces whichever
        // side the particle is on.
        const b2Vec2 q = ClosestOnSegment(edge.m_vertex1, edge.m_vertex2, local);
        const float length = b2Distance(q, local);
        if (length > 1e-9f) {
            n = (1.0f / length) * (local - q);
        } else {
            // A point exactly on the edge has no side, so the perpendicular to the right of the
            // edge's direction is taken: an edge along (1, 0) gives (0, -1).
            const b2Vec2 e = edge.m_vertex2 - edge.m_vertex1;
            n = b2Vec2(e.y, -e.x);
            n.Normalize();
        }
        d = length;
        break;
    }
    // An unknown shape type leaves the outputs unwritten; ForEachNearFixture then passes over the
    // particle.
    default:
        return false;
    }
    *distance = d;
    *normal = b2Mul(xf.q, n);
    return true;
}

}  // namespace

// Visits the particles of every cell the box touches, which is more than those in the box itself,
// so the visitor must test the distance. It reads the grid as BuildGrid last left it, not the
// current positions.
template <class Visit>
void PhysicsFluid::ForEachInBox(const b2AABB& box, Visit visit) const
{
    // Must be the cell size the grid was built with, or the keys searched for would name other
    // cells.
    const float inverse = 1.0f / (2.0f * radius_);
    const int64_t x0 = CellOf(box.lowerBound.x, inverse), x1 = CellOf(box.upperBound.x, inverse);
    const int64_t y0 = CellOf(box.lowerBound.y, inverse), y1 = CellOf(box.upperBound.y, inverse);
    auto byKey = [](const std::pair<uint64_t, int32_t>& e, uint64_t key) { return e.first < key; };
    // One binary search for each row: a box over columns 2 to 4 and rows 1 to 2 finds key (2,1),
    // walks on to (4,1), then does the same for row 2.
    for (int64_t iy = y0; iy <= y1; ++iy) {
        const uint64_t last = CellKey(x1, iy);
        auto it = std::lower_bound(grid_.begin(), grid_.end(), CellKey(x0, iy), byKey);
        for (; it != grid_.end() && it->first <= last; ++it) visit(it->second);
    }
}

// A particle near several fixtures, or several children of one chain, is visited once for each.
// Its position is read afresh each time, so when a visitor moves it, the next fixture measures
// from the new place.
template <class Visit>
void PhysicsFluid::ForEachNearFixture(b2World& world, Visit visit) const
{
    // Every particle within one diameter of a non-sensor fixture, with its
    // signed distance to the surface and the outward normal there.
    const float diameter = 2.0f * radius_;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        const b2Transform& xf = body->GetTransform();
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            const b2Shape& shape = *f->GetShape();
            for (int32_t child = 0; child < shape.GetChildCount(); ++child) {
                b2AABB box;
                shape.ComputeAABB(&box, xf, child);
                // The widening takes in particles outside the surface but within a diameter of it.
                // It also leaves room for those that Integrate has moved since the grid was built,
                // as SolveCollisions searches the same grid.
                box.lowerBound -= b2Vec2(diameter, diameter);
                box.upperBound += b2Vec2(diameter, diameter);
                ForEachInBox(box, [&](int32_t i) {
                    float d = 0.0f;
                    b2Vec2 normal;
                    if (!ShapeDistance(shape, xf, child, position_[static_cast<size_t>(i)], &d, &normal)) return;
                    if (d < diameter) visit(body, f, i, d, normal);
                });
            }
        }
    }
}

// Finds each particle's cell and the bounds of all cells, then picks one of two sorts. Both give
// the same order, by key and then by index, so the choice affects cost alone.
void PhysicsFluid::BuildGrid(float inverse)
{
    const size_t n = position_.size();
    cellX_.resize(n);
    cellY_.resize(n);
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (size_t i = 0; i < n; ++i) {
        cellX_[i] = CellOf(position_[i].x, inverse);
        cellY_[i] = CellOf(position_[i].y, inverse);
        x0 = std::min(x0, cellX_[i]);
        x1 = std::max(x1, cellX_[i]);
        y0 = std::min(y0, cellY_[i]);
        y1 = std::max(y1, cellY_[i]);
    }
    grid_.resize(n);
    // With no particles the bounds still hold their extreme starting values, and subtracting them
    // would overflow.
    if (n == 0) return;
    const int64_t width = x1 - x0 + 1, height = y1 - y0 + 1;
    // Width and height are each at most about 1e9 cells, so the product, about 1e18, fits 64 bits.
    const int64_t cells = width * height;
    // The counting sort costs time and memory for empty cells too, so it is kept to boxes in
    // proportion to the particles: 1000 particles allow 5024 cells, and a box of 100 by 100 goes
    // to the comparison sort.
    if (cells > static_cast<int64_t>(4 * n + 1024)) {
        // Particles strewn far apart: a comparison sort of the few.
        for (size_t i = 0; i < n; ++i) grid_[i] = {CellKey(cellX_[i], cellY_[i]), static_cast<int32_t>(i)};
        std::sort(grid_.begin(), grid_.end());
        return;
    }
    // A counting sort over the cells of the particles' bounding box, in
    // (row, column) order and by index within a cell.
    cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
    // Counts go one slot to the right so that the running sum gives each cell's first slot: counts
    // 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (size_t i = 0; i < n; ++i) ++cellStart_[static_cast<size_t>((cellY_[i] - y0) * width + (cellX_[i] - x0)) + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    // Going through the particles in index order keeps each cell's entries in index order. The
    // starts serve as write cursors here, so afterwards they no longer mark where cells begin.
    for (size_t i = 0; i < n; ++i) {
        const size_t c = static_cast<size_t>((cellY_[i] - y0) * width + (cellX_[i] - x0));
        grid_[static_cast<size_t>(cellStart_[c]++)] = {CellKey(cellX_[i], cellY_[i]), static_cast<int32_t>(i)};
    }
}

// Rebuilds the grid and then the contact list in one sweep over the sorted cells. A cell is one
// diameter wide, so two particles in reach of each other are in the same cell or in adjacent ones.
int32_t PhysicsFluid::FindContacts()
{
    const float diameter = 2.0f * radius_;
    const float inverse = 1.0f / diameter;
    const size_t n = position_.size();
    BuildGrid(inverse);
    contacts_.clear();
    // Positions in grid order, so the pair tests read memory in sequence.
    cellPosition_.resize(n);
    for (size_t k = 0; k < n; ++k) cellPosition_[k] = position_[static_cast<size_t>(grid_[k].second)];
    // Comparing squares spares the square root for pairs that are out of reach.
    const float reach = diameter * diameter;
    auto test = [&](size_t ga, size_t gb) __attribute__((always_inline)) {
        const b2Vec2 d = cellPosition_[gb] - cellPosition_[ga];
        const float d2 = d.LengthSquared();
        if (d2 >= reach) return;
        const float length = std::sqrt(d2);
        // Two particles at the same point have no direction between them; a fixed one lets
        // pressure still part them, where dividing by their distance would fail.
        const b2Vec2 normal = length > 1e-9f * diameter ? (1.0f / length) * d : b2Vec2(1.0f, 0.0f);
        // The weight falls from 1 at the same point to 0 at one diameter: half a diameter apart
        // gives 0.5.
        contacts_.push_back({grid_[ga].second, grid_[gb].second, 1.0f - length * inverse, normal});
    };
    // Cells in key order: each meets itself, its right neighbour and the three
    // cells of the next row, so every pair is found once.
    size_t below = 0;
    for (size_t s = 0; s < n;) {
        const uint64_t key = grid_[s].first;
        // From s to e is the run of particles that share this cell.
        size_t e = s;
        while (e < n && grid_[e].first == key) ++e;
        const int64_t ix = static_cast<int64_t>(key & 0xFFFFFFFFu) - kCellBias;
        const int64_t iy = static_cast<int64_t>(key >> 32) - kCellBias;
        for (size_t a = s; a < e; ++a)
            for (size_t b = a + 1; b < e; ++b) test(a, b);
        // Only the next key can be the right neighbour's, so if that cell has particles they start
        // exactly at e.
        const uint64_t right = CellKey(ix + 1, iy);
        for (size_t b = e; b < n && grid_[b].first == right; ++b)
            for (size_t a = s; a < e; ++a) test(a, b);
        // For cell (5, 2) this is the key range (4, 3) to (6, 3). The lower bound rises with each
        // cell, so the cursor only moves forward and the sweep never searches.
        const uint64_t from = CellKey(ix - 1, iy + 1), to = CellKey(ix + 1, iy + 1);
        while (below < n && grid_[below].first < from) ++below;
        // Scans with a copy of the cursor, because the next cell's three lower neighbours overlap
        // these and must be read again.
        for (size_t b = below; b < n && grid_[b].first <= to; ++b)
            for (size_t a = s; a < e; ++a) test(a, b);
        s = e;
    }
    return static_cast<int32_t>(contacts_.size());
}

// Uses the grid that FindContacts has just built, so it must follow it. The weight is 1 at the
// surface or anywhere inside, 0.5 at half a diameter out, and falls to 0 at a full diameter.
void PhysicsFluid::FindBodyContacts(b2World& world)
{
    bodyContacts_.clear();
    const float diameter = 2.0f * radius_;
    ForEachNearFixture(world, [&](b2Body* body, b2Fixture* f, int32_t i, float d, b2Vec2 normal) {
        bodyContacts_.push_back({i, body, f, std::clamp(1.0f - d / diameter, 0.0f, 1.0f), normal});
    });
}

void PhysicsFluid::Step(b2World& world, float dt)
{
    // Comes before the early return, so marked particles leave even when the time step is zero.
    RemoveZombies();
    if (dt <= 0.0f || !std::isfinite(dt) || position_.empty()) return;
    const b2Vec2 gravity = gravityScale_ * world.GetGravity();
    // Sub-iterations enough that gravity moves a particle a small part of
    // its diameter in each,
    const float diameter = 2.0f * radius_;
    // and that the fastest particle moves at most half a diameter in each.
    float fastest = 0.0f;
    for (const b2Vec2& v : velocity_) fastest = std::max(fastest, v.LengthSquared());
    // Iterations per second, the stricter of two limits: g·h² at most 0.01 diameter, and v·h at
    // most half a diameter. With gravity 10 and diameter 0.1 the first gives 100 per second, so a
    // step of 1/60 needs 1.67, rounded up to 2.
    const float rate = std::max(std::sqrt(gravity.Length() / (0.01f * diameter)), std::sqrt(fastest) / (0.5f * diameter));
    // The cap bounds the cost of a step and wins over both limits: a rate that asks for 20
    // iterations still gets 8.
    const int32_t iterations =
        std::isfinite(rate) ? std::clamp(static_cast<int32_t>(std::ceil(rate * dt)), 1, kMaxIterations) : kMaxIterations;
    lastIterations_ = iterations;
    const float h = dt / static_cast<float>(iterations);
    for (int32_t k = 0; k < iterations; ++k) SubStep(world, h, gravity);
}

// Contacts and weights are found once, at the starting positions, and every velocity pass works
// from them. Positions change only in Integrate and SolveCollisions, so a new velocity pass
// belongs before SolveRigid.
void PhysicsFluid::SubStep(b2World& world, float dt, b2Vec2 gravity)
{
    FindContacts();
    FindBodyContacts(world);
    std::fill(weight_.begin(), weight_.end(), 0.0f);
    for (const Contact& c : contacts_) {
        weight_[static_cast<size_t>(c.a)] += c.weight;
        weight_[static_cast<size_t>(c.b)] += c.weight;
    }
    // Surfaces count as neighbours, so a particle pressed against a fixture builds up pressure as
    // it would in a crowd.
    for (const BodyContact& c : bodyContacts_) weight_[static_cast<size_t>(c.index)] += c.weight;

    const b2Vec2 dv = dt * gravity;
    for (size_t i = 0; i < velocity_.size(); ++i)
        if (!(flags_[i] & kFluidWall)) velocity_[i] += dv;

    SolvePressure(dt);
    // Follows gravity and pressure so that the approach they add is removed as well.
    if (allFlags_ & kFluidWall) SolveWalls();
    SolveSolidGroups();
    if (damping_ > 0.0f) SolveDamping();
    if (allFlags_ & kFluidViscous) SolveViscous();
    if (allFlags_ & kFluidTensile) SolveTensile(dt);
    if (!springs_.empty()) SolveSprings(dt);
    if (allFlags_ & kFluidElastic) SolveElastic(dt);
    if (allFlags_ & kFluidColourMixing) SolveColourMixing();
    // The contact passes push both sides of a pair, wall particles included; this wipes what those
    // were given.
    for (size_t i = 0; i < velocity_.size(); ++i)
        if (flags_[i] & kFluidWall) velocity_[i].SetZero();
    // Comes after the other velocity passes because it replaces the particles' velocities with the
    // group's common motion; anything added later would be missing from that motion.
    SolveRigid();
    Integrate(dt);
    SolveCollisions(world);
}

void PhysicsFluid::SolvePressure(float dt)
{
    const float diameter = 2.0f * radius_;
    // Dividing by the time step makes the push a displacement per sub-iteration. With strength
    // 0.05, diameter 2, pressures of 0.5 each and a contact weight of 0.4, each particle moves 0.1
    // · 1 · 0.4 · 0.5 = 0.02.
    const float scale = pressureStrength_ * diameter / dt;
    for (size_t i = 0; i < weight_.size(); ++i) {
        // Pressure grows with the weight above that of a particle at rest.
        pressure_[i] = std::max(0.0f, std::min(weight_[i], kMaxWeight) - kRestWeight);
    }
    for (const Contact& c : contacts_) {
        const float p = pressure_[static_cast<size_t>(c.a)] + pressure_[static_cast<size_t>(c.b)];
        // All particles have the same mass, so equal and opposite velocity changes keep the pair's
        // momentum.
        const b2Vec2 push = (scale * p * c.weight * 0.5f) * c.normal;
        velocity_[static_cast<size_t>(c.a)] -= push;
        velocity_[static_cast<size_t>(c.b)] += push;
    }
    const float mass = ParticleMass();
    for (const BodyContact& c : bodyContacts_) {
        const size_t i = static_cast<size_t>(c.index);
        // There is no half here: the surface answers with the particle's own pressure, and a pair
        // of equal pressures p gives (p + p) · 0.5 = p as well.
        const b2Vec2 push = (scale * pressure_[i] * c.weight) * c.normal;
        velocity_[i] += push;
        // Only dynamic bodies can take the reaction. It acts at the particle's position, so it can
        // turn the body, and it wakes a sleeping one.
        if (c.body->GetType() == b2_dynamicBody) c.body->ApplyLinearImpulse(-mass * push, position_[i], true);
    }
}

void PhysicsFluid::SolveWalls()
{
    // Nothing moves into a wall particle: the approach is taken away.
    for (const Contact& c : contacts_) {
        const bool wallA = flags_[static_cast<size_t>(c.a)] & kFluidWall;
        const bool wallB = flags_[static_cast<size_t>(c.b)] & kFluidWall;
        // Skips pairs with no wall particle and pairs of two.
        if (wallA == wallB) continue;
        const size_t other = static_cast<size_t>(wallA ? c.b : c.a);
        // The contact normal runs from a to b, so it is turned round when the wall is b; the
        // direction then always leads away from the wall particle.
        const b2Vec2 away = wallA ? c.normal : -c.normal;
        const float vn = b2Dot(velocity_[other], away);
        if (vn < 0.0f) velocity_[other] -= vn * away;
    }
}

void PhysicsFluid::SolveSolidGroups()
{
    bool any = false;
    for (const auto& g : groups_) any = any || (g->groupFlags_ & kFluidGroupSolid);
    if (!any) return;
    // A particle of a solid group and one of another group (or of none) do
    // not approach each other any further: their approach is shared out.
    for (const Contact& c : contacts_) {
        const PhysicsFluidGroup* ga = group_[static_cast<size_t>(c.a)];
        const PhysicsFluidGroup* gb = group_[static_cast<size_t>(c.b)];
        // Also skips two particles that are both in no group, as both pointers are null.
        if (ga == gb) continue;
        const bool solidA = ga != nullptr && (ga->groupFlags_ & kFluidGroupSolid);
        const bool solidB = gb != nullptr && (gb->groupFlags_ & kFluidGroupSolid);
        if (!solidA && !solidB) continue;
        b2Vec2& va = velocity_[static_cast<size_t>(c.a)];
        b2Vec2& vb = velocity_[static_cast<size_t>(c.b)];
        const float vn = b2Dot(vb - va, c.normal);
        if (vn >= 0.0f) continue;
        // Each side takes half: an approach of -4 changes a by -2 and b by +2 along the normal,
        // leaving a relative speed of 0.
        va += (0.5f * vn) * c.normal;
        vb -= (0.5f * vn) * c.normal;
    }
}

void PhysicsFluid::SolveDamping()
{
    // Every pair sees the velocities from before this pass, so the pairs do
    // not wait on each other.
    velocityBefore_.assign(velocity_.begin(), velocity_.end());
    const std::vector<b2Vec2>& before = velocityBefore_;
    for (const Contact& c : contacts_) {
        const size_t a = static_cast<size_t>(c.a), b = static_cast<size_t>(c.b);
        // Only approaching pairs (vn < 0) are damped.
        const float vn = std::min(b2Dot(before[b] - before[a], c.normal), 0.0f);
        // The factor applies to both particles, so the cap of 0.5 stops an approach exactly and a
        // single pair cannot rebound. With damping 1, weight 0.3 and an approach of 2, each side
        // changes by 0.6 and 0.8 remains.
        const b2Vec2 f = (std::min(damping_ * c.weight, 0.5f) * vn) * c.normal;
        velocity_[a] += f;
        velocity_[b] -= f;
    }
    const float mass = ParticleMass();
    for (const BodyContact& c : bodyContacts_) {
        // Unlike the pairs above, this reads the live velocity, so a particle touching two
        // fixtures is damped by the second from what the first left.
        b2Vec2& v = velocity_[static_cast<size_t>(c.index)];
        const b2Vec2 p = position_[static_cast<size_t>(c.index)];
        const b2Vec2 relative = v - c.body->GetLinearVelocityFromWorldPoint(p);
        const float vn = b2Dot(relative, c.normal);
        // Sliding along a surface is slowed by the fixture's friction.
        b2Vec2 f = (std::min(damping_ * c.weight * c.fixture->GetFriction(), 0.5f)) * (relative - vn * c.normal);
        if (vn < 0.0f) f += (std::min(damping_ * c.weight, 0.5f) * vn) * c.normal;
        v -= f;
        // What the particle loses the body gains, so momentum passes between them.
        if (c.body->GetType() == b2_dynamicBody) c.body->ApplyLinearImpulse(mass * f, p, true);
    }
}

void PhysicsFluid::SolveViscous()
{
    for (const Contact& c : contacts_) {
        // One viscous particle in the pair is enough, whereas tensile and colour mixing need the
        // flag on both.
        if (!((flags_[static_cast<size_t>(c.a)] | flags_[static_cast<size_t>(c.b)]) & kFluidViscous)) continue;
        b2Vec2& va = velocity_[static_cast<size_t>(c.a)];
        b2Vec2& vb = velocity_[static_cast<size_t>(c.b)];
        // Acts on the whole velocity difference, sliding and separating included. At strength 0.25
        // and weight 0.8 each side takes a tenth of it, so the difference shrinks by a fifth.
        const b2Vec2 f = (std::min(viscousStrength_ * c.weight, 0.5f) * 0.5f) * (vb - va);
        va += f;
        vb -= f;
    }
}

void PhysicsFluid::SolveTensile(float dt)
{
    // Pairs at the surface (few neighbours, low weights) pull together.
    const float scale = tensileStrength_ * 2.0f * radius_ / dt * 0.1f;
    for (const Contact& c : contacts_) {
        if (!(flags_[static_cast<size_t>(c.a)] & flags_[static_cast<size_t>(c.b)] & kFluidTensile)) continue;
        // Weights of 0.5 and 0.7 leave 0.8 of pull; once the two add up to 2 the pair counts as
        // inside the fluid and is left alone.
        const float sparse = 2.0f - weight_[static_cast<size_t>(c.a)] - weight_[static_cast<size_t>(c.b)];
        if (sparse <= 0.0f) continue;
        // The product of weight and its complement is greatest at half a diameter and fades to
        // nothing both at full reach and at full overlap, so the pull starts and ends smoothly.
        const b2Vec2 pull = (scale * sparse * c.weight * (1.0f - c.weight)) * c.normal;
        velocity_[static_cast<size_t>(c.a)] += pull;
        velocity_[static_cast<size_t>(c.b)] -= pull;
    }
}

// Works on the stored pairs, not on contacts, so a spring still pulls when its ends are more than
// a diameter apart. The group of the first end sets the strength.
void PhysicsFluid::SolveSprings(float dt)
{
    const float scale = springStrength_ / dt * 0.5f;
    for (const Spring& s : springs_) {
        const b2Vec2 d = position_[static_cast<size_t>(s.b)] - position_[static_cast<size_t>(s.a)];
        const float length = d.Length();
        if (length <= 1e-9f) continue;
        const PhysicsFluidGroup* g = group_[static_cast<size_t>(s.a)];
        const float strength = g != nullptr ? std::clamp(g->strength_, 0.0f, 1.0f) : 1.0f;
        // A stretched spring draws the ends together and a squeezed one parts them. At strength
        // 0.25 a stretch of 0.4 moves each end 0.05 in a sub-iteration, closing a quarter of it.
        const b2Vec2 f = (scale * strength * (length - s.rest) / length) * d;
        velocity_[static_cast<size_t>(s.a)] += f;
        velocity_[static_cast<size_t>(s.b)] -= f;
    }
}

void PhysicsFluid::SolveElastic(float dt)
{
    // Each group's elastic particles are pulled towards their places in the
    // group's shape as made, fitted to where the particles are now.
    for (auto& owned : groups_) {
        PhysicsFluidGroup& g = *owned;
        b2Vec2 centre(0.0f, 0.0f), restCentre(0.0f, 0.0f);
        int32_t count = 0;
        for (int32_t i = g.first_; i < g.last_; ++i) {
            if (!(flags_[static_cast<size_t>(i)] & kFluidElastic)) continue;
            centre += position_[static_cast<size_t>(i)];
            restCentre += restLocal_[static_cast<size_t>(i)];
            ++count;
        }
        // A single particle has no shape to restore and would give no angle.
        if (count < 2) continue;
        centre *= 1.0f / static_cast<float>(count);
        restCentre *= 1.0f / static_cast<float>(count);
        // Summed cross and dot products give the sine and cosine, up to a common scale, of the
        // rotation that best fits the rest shape to the present one. An offset that was (1, 0) and
        // is now (0, 1) adds 1 and 0, an angle of 90 degrees.
        float sine = 0.0f, cosine = 0.0f;
        for (int32_t i = g.first_; i < g.last_; ++i) {
            if (!(flags_[static_cast<size_t>(i)] & kFluidElastic)) continue;
            const b2Vec2 r0 = restLocal_[static_cast<size_t>(i)] - restCentre;
            const b2Vec2 r = position_[static_cast<size_t>(i)] - centre;
            sine += b2Cross(r0, r);
            cosine += b2Dot(r0, r);
        }
        const b2Rot q(std::atan2(sine, cosine));
        // The fraction of the gap to its place that a particle closes in one sub-iteration, over
        // the time step: a quarter at full group strength.
        const float k = elasticStrength_ * std::clamp(g.strength_, 0.0f, 1.0f) / dt;
        for (int32_t i = g.first_; i < g.last_; ++i) {
            if (!(flags_[static_cast<size_t>(i)] & kFluidElastic)) continue;
            // Targets are laid around the present centre, so the pulls add up to zero and the
            // group as a whole gains no momentum.
            const b2Vec2 target = centre + b2Mul(q, restLocal_[static_cast<size_t>(i)] - restCentre);
            velocity_[static_cast<size_t>(i)] += k * (target - position_[static_cast<size_t>(i)]);
        }
    }
}

void PhysicsFluid::SolveColourMixing()
{
    const int32_t k = static_cast<int32_t>(colourMixingStrength_ * 128.0f);
    auto mix = [k](uint8_t& a, uint8_t& b) {
        // At strength 0.5, k is 64, so each side moves a quarter of the way: 0 and 200 become 50
        // and 150. The sum is kept, and differences under 4 round to no change.
        const int32_t d = (static_cast<int32_t>(b) - static_cast<int32_t>(a)) * k / 256;
        a = static_cast<uint8_t>(a + d);
        b = static_cast<uint8_t>(b - d);
    };
    for (const Contact& c : contacts_) {
        if (!(flags_[static_cast<size_t>(c.a)] & flags_[static_cast<size_t>(c.b)] & kFluidColourMixing)) continue;
        FluidColour& a = colour_[static_cast<size_t>(c.a)];
        FluidColour& b = colour_[static_cast<size_t>(c.b)];
        mix(a.r, b.r);
        mix(a.g, b.g);
        mix(a.b, b.b);
        mix(a.a, b.a);
    }
}

void PhysicsFluid::SolveRigid()
{
    // A rigid group takes the momentum its particles were given as one
    // linear and one angular velocity.
    for (auto& owned : groups_) {
        PhysicsFluidGroup& g = *owned;
        if (!(g.groupFlags_ & kFluidGroupRigid) || g.first_ == g.last_) continue;
        // All three are read from the particles before the loop below overwrites the velocities
        // they are derived from. Integrate then moves the group by the two stored velocities.
        const b2Vec2 c = g.Centre();
        const b2Vec2 v = g.LinearVelocity();
        const float w = g.AngularVelocity();
        g.rigidVelocity_ = v;
        g.rigidAngularVelocity_ = w;
        for (int32_t i = g.first_; i < g.last_; ++i)
            velocity_[static_cast<size_t>(i)] = v + CrossScalarVec(w, position_[static_cast<size_t>(i)] - c);
    }
}

void PhysicsFluid::Integrate(float dt)
{
    for (size_t i = 0; i < position_.size(); ++i) {
        if (flags_[i] & kFluidWall) continue;
        const PhysicsFluidGroup* g = group_[i];
        // Particles of rigid groups are moved below as one body, so moving them here would count
        // their motion twice.
        if (g != nullptr && (g->groupFlags_ & kFluidGroupRigid)) continue;
        position_[i] += dt * velocity_[i];
    }
    for (auto& owned : groups_) {
        PhysicsFluidGroup& g = *owned;
        if (!(g.groupFlags_ & kFluidGroupRigid) || g.first_ == g.last_) continue;
        // Taken once, before anything moves, so that all particles turn about the same point.
        const b2Vec2 c = g.Centre();
        const b2Rot turn(g.rigidAngularVelocity_ * dt);
        const b2Vec2 move = dt * g.rigidVelocity_;
        for (int32_t i = g.first_; i < g.last_; ++i) {
            b2Vec2& p = position_[static_cast<size_t>(i)];
            if (flags_[static_cast<size_t>(i)] & kFluidWall) continue;
            // A true rotation keeps the distances within the group; stepping each particle along
            // its own velocity would slowly swell it.
            p = c + move + b2Mul(turn, p - c);
        }
        // The transform's origin need not be the centre of mass, so it is carried round the centre
        // like a particle.
        g.transform_.p = c + move + b2Mul(turn, g.transform_.p - c);
        g.transform_.q.Set(g.transform_.q.GetAngle() + g.rigidAngularVelocity_ * dt);
    }
}

void PhysicsFluid::SolveCollisions(b2World& world)
{
    const float mass = ParticleMass();
    struct RigidHit {
        PhysicsFluidGroup* group;
        b2Body* body;
        b2Vec2 point, normal;
        float depth;
    };
    std::vector<RigidHit> rigidHits;
    ForEachNearFixture(world, [&](b2Body* body, b2Fixture* f, int32_t index, float d, b2Vec2 n) {
        const size_t i = static_cast<size_t>(index);
        // Only particles inside a surface are handled; the wider search also brings those just
        // outside it.
        if ((flags_[i] & kFluidWall) || d >= 0.0f) return;
        PhysicsFluidGroup* g = group_[i];
        if (g != nullptr && (g->groupFlags_ & kFluidGroupRigid)) {
            // Moving this particle alone would bend the group, so the overlap is only noted here
            // and the whole group is corrected after the loop.
            rigidHits.push_back({g, body, position_[i], n, -d});
            return;
        }
        // The distance is negative here, so this moves the particle outwards onto the surface:
        // -0.02 with an upward normal lifts it by 0.02.
        position_[i] -= d * n;
        const b2Vec2 relative = velocity_[i] - body->GetLinearVelocityFromWorldPoint(position_[i]);
        const float vn = b2Dot(relative, n);
        if (vn >= 0.0f) return;
        // The approach is taken away, and the fixture's friction slows the
        // sliding by at most as much.
        b2Vec2 change = -vn * n;
        const b2Vec2 sliding = relative - vn * n;
        const float slide = sliding.Length();
        // With an approach of 2 and friction 0.3 up to 0.6 of sliding is removed: a slide of 1
        // drops to 0.4, one of 0.5 stops, and it never reverses.
        if (slide > 1e-9f) change -= (std::min(slide, -vn * f->GetFriction()) / slide) * sliding;
        velocity_[i] += change;
        if (body->GetType() == b2_dynamicBody) body->ApplyLinearImpulse(-mass * change, position_[i], true);
    });
    if (rigidHits.empty()) return;
    // Rigid groups: pushed out as one by the deepest overlap along each
    // axis, their approach at each touching point taken away by an impulse.
    for (auto& owned : groups_) {
        PhysicsFluidGroup& g = *owned;
        if (!(g.groupFlags_ & kFluidGroupRigid)) continue;
        // Starting from zero makes low hold the deepest negative push on each axis and high the
        // deepest positive one.
        b2Vec2 low(0.0f, 0.0f), high(0.0f, 0.0f);
        bool hit = false;
        for (const RigidHit& h : rigidHits) {
            if (h.group != &g) continue;
            hit = true;
            const b2Vec2 push = h.depth * h.normal;
            low = b2Min(low, push);
            high = b2Max(high, push);
        }
        if (!hit) continue;
        // Pushes (0, 0.02), (0, 0.05) and (-0.01, 0) give (-0.01, 0.05). Taking the deepest, not
        // the sum, keeps many particles resting on one floor from throwing the group upwards.
        const b2Vec2 shift = low + high;
        const b2Vec2 c = g.Centre() + shift;
        const float m = g.Mass();
        // The floor keeps the division below finite when the group has no inertia.
        const float inertia = std::max(g.Inertia(), 1e-9f);
        b2Vec2 v = g.rigidVelocity_;
        float w = g.rigidAngularVelocity_;
        // Each impulse starts from the velocities the earlier ones left, so points already stopped
        // by another's impulse add nothing.
        for (const RigidHit& h : rigidHits) {
            if (h.group != &g) continue;
            const b2Vec2 r = h.point + shift - c;
            const b2Vec2 relative = v + CrossScalarVec(w, r) - h.body->GetLinearVelocityFromWorldPoint(h.point);
            const float vn = b2Dot(relative, h.normal);
            if (vn >= 0.0f) continue;
            const float rn = b2Cross(r, h.normal);
            // The impulse that just stops the approach at this point, given the group's mass and
            // its resistance to turning. A hit in line with the centre has rn = 0: mass 2 and an
            // approach of 3 give 6, a change of 3 in speed.
            const float j = -vn / (1.0f / m + rn * rn / inertia);
            v += (j / m) * h.normal;
            w += rn * j / inertia;
            if (h.body->GetType() == b2_dynamicBody) h.body->ApplyLinearImpulse(-j * h.normal, h.point, true);
        }
        g.rigidVelocity_ = v;
        g.rigidAngularVelocity_ = w;
        g.transform_.p += shift;
        // The particles get the corrected motion too, because the next SolveRigid derives the
        // group's velocities from them and would otherwise bring the old approach back.
        for (int32_t i = g.first_; i < g.last_; ++i) {
            b2Vec2& p = position_[static_cast<size_t>(i)];
            p += shift;
            velocity_[static_cast<size_t>(i)] = v + CrossScalarVec(w, p - c);
        }
    }
}
