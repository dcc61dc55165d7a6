/*
 * Merges reported contacts into one record per unordered pair of fixtures, and decides which
 * fixtures may collide. Push looks the pair up through a hash index and either adds a manifold to
 * its record or appends a new one. Pop and ForgetFixture leave the index alone, so its slots can
 * be out of date and Find checks a hit against the record itself. The index is emptied by the
 * first Push onto an empty stack.
 */
#include "physics/physics_contacts.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "physics/physics_world.h"

namespace {

constexpr int32_t kRecordGrowth = 10;
// Must be a power of two, as Slot masks with the size less one; doubling keeps it so.
constexpr size_t kFirstIndexSlots = 64;

PhysicsWorldManifold WorldManifoldOf(b2Contact* contact)
{
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    b2WorldManifold world;
    // Initialize writes nothing for a manifold without points, as a sensor's is, and only the
    // first point for a one-point manifold; zeroing keeps garbage out of the record.
    world.normal.SetZero();
    world.points[0].SetZero();
    world.points[1].SetZero();
    world.Initialize(contact->GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                     b->GetBody()->GetTransform(), b->GetShape()->m_radius);
    return PhysicsWorldManifold{world.normal.x, world.normal.y,   world.points[0].x,
                                world.points[0].y, world.points[1].x, world.points[1].y};
}

}  // namespace

PhysicsContactStack::PhysicsContactStack()
    : records_(new PhysicsContactRecord[kRecordGrowth]), capacity_(kRecordGrowth)
{
}

PhysicsContactStack::~PhysicsContactStack() { delete[] records_; }

// Not symmetric in a and b, so callers pass the pair in address order. The index must not be
// empty: the mask would then be all ones.
size_t PhysicsContactStack::Slot(const b2Fixture* a, const b2Fixture* b) const
{
    // Fixtures are aligned blocks: every bit of both addresses is mixed in.
    uint64_t h = reinterpret_cast<uintptr_t>(a) ^ (uint64_t{reinterpret_cast<uintptr_t>(b)} << 32 |
                                                  uint64_t{reinterpret_cast<uintptr_t>(b)} >> 32);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return static_cast<size_t>(h) & (index_.size() - 1);
}

void PhysicsContactStack::ClearIndex()
{
    for (IndexSlot& s : index_) s.record = -1;
    indexed_ = 0;
}

void PhysicsContactStack::GrowIndex()
{
    std::vector<IndexSlot> old;
    old.swap(index_);
    index_.assign(old.empty() ? kFirstIndexSlots : old.size() * 2, IndexSlot{nullptr, nullptr, -1});
    // Index counts each pair again as it goes back in; the slots change because the mask has
    // grown.
    indexed_ = 0;
    for (const IndexSlot& s : old)
        if (s.record >= 0) Index(s.low, s.high, s.record);
}

void PhysicsContactStack::Index(const b2Fixture* a, const b2Fixture* b, int32_t record)
{
    // At most half the slots are ever used: with 64 slots the 33rd pair gives 66 > 64 and doubles
    // the table. The free slots are what end the probe loops here and in Find.
    if (index_.empty() || static_cast<size_t>(indexed_ + 1) * 2 > index_.size()) GrowIndex();
    const b2Fixture* low = std::min(a, b, std::less<const b2Fixture*>());
    const b2Fixture* high = std::max(a, b, std::less<const b2Fixture*>());
    for (size_t i = Slot(low, high);; i = (i + 1) & (index_.size() - 1)) {
        IndexSlot& s = index_[i];
        if (s.record < 0) {
            s = IndexSlot{low, high, record};
            ++indexed_;
            return;
        }
        if (s.low == low && s.high == high) {
            // The pair's old slot is pointed at its new record, so a pair never takes two slots.
            s.record = record;
            return;
        }
    }
}

PhysicsContactRecord* PhysicsContactStack::Find(const b2Fixture* a, const b2Fixture* b)
{
    if (indexed_ == 0) return nullptr;
    const b2Fixture* low = std::min(a, b, std::less<const b2Fixture*>());
    const b2Fixture* high = std::max(a, b, std::less<const b2Fixture*>());
    for (size_t i = Slot(low, high);; i = (i + 1) & (index_.size() - 1)) {
        const IndexSlot& s = index_[i];
        // Slots are never freed one by one, so the first free slot proves the pair absent.
        if (s.record < 0) return nullptr;
        if (s.low != low || s.high != high) continue;
        // A slot may outlive its record (popped or forgotten): the record
        // must still name the pair.
        if (s.record >= count_) return nullptr;
        PhysicsContactRecord& r = records_[s.record];
        const bool same = (r.fixtureA == a && r.fixtureB == b) || (r.fixtureA == b && r.fixtureB == a);
        return same ? &r : nullptr;
    }
}

void PhysicsContactStack::Push(b2Contact* contact)
{
    // Record numbers start again from 0 here, so the slots left by popped records can all go.
    if (count_ == 0 && indexed_ > 0) ClearIndex();
    const PhysicsWorldManifold world = WorldManifoldOf(contact);
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (PhysicsContactRecord* r = Find(a, b)) {
        if (r->manifoldCount >= kContactManifolds) {
            DebugConsole->Output("WARNING: Too many manifolds in collision\n");
            return;
        }
        r->manifolds[r->manifoldCount] = *contact->GetManifold();
        r->worldManifolds[r->manifoldCount] = world;
        ++r->manifoldCount;
        return;
    }
    // Capacity runs 10, 20, 30, 45, 67. Growing moves the records, so pointers and references to
    // them do not outlive a Push.
    if (count_ == capacity_) {
        // By half again (at least 10 records): growing by a fixed step made
        // a pile's first frames copy the whole stack for every few contacts.
        const int32_t capacity = capacity_ + std::max(kRecordGrowth, capacity_ / 2);
        auto* grown = new PhysicsContactRecord[static_cast<size_t>(capacity)];
        std::copy(records_, records_ + count_, grown);
        delete[] records_;
        records_ = grown;
        capacity_ = capacity;
    }
    PhysicsContactRecord& r = records_[count_];
    r.manifoldCount = 1;
    r.fixtureA = a;
    r.fixtureB = b;
    r.manifolds[0] = *contact->GetManifold();
    r.worldManifolds[0] = world;
    Index(a, b, count_);
    ++count_;
}

PhysicsContactRecord* PhysicsContactStack::Pop()
{
    if (count_ == 0) return nullptr;
    return &records_[--count_];
}

void PhysicsContactStack::ForgetFixture(const b2Fixture* fixture)
{
    for (int32_t i = 0; i < count_; ++i) {
        PhysicsContactRecord& r = records_[i];
        if (r.fixtureA == fixture) r.fixtureA = nullptr;
        if (r.fixtureB == fixture) r.fixtureB = nullptr;
    }
}

void CTrovikContactListener::BeginContact(b2Contact* contact)
{
    // Sensor contacts are never solved and so get no PostSolve; the others are left to PostSolve,
    // which would otherwise record them a second time.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) world_->PushContact(contact);
}

void CTrovikContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) { world_->PushContact(contact); }

bool PhysicsFilter_ShouldCollide(const PhysicsFixtureFilter& a, const PhysicsFixtureFilter& b)
{
    // A shared non-zero group overrides the masks: two fixtures in group 3 collide, two in group
    // -3 do not.
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0) return a.groupIndex > 0;
    // Both sides must agree: with category 1 and mask 2 against category 2 and mask 4, the first
    // accepts the second but is refused, so they pass through.
    return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

bool PhysicsContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const PhysicsFixtureFilter* a = Fixture_Filter(fixtureA);
    const PhysicsFixtureFilter* b = Fixture_Filter(fixtureB);
    if (a == nullptr || b == nullptr) return b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
    return PhysicsFilter_ShouldCollide(*a, *b);
}
