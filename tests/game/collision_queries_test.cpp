// The query back ends against an O(N) reference over random rooms, and the
// tree's membership, lazy update and rebuild rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "collision_tree_support.h"
#include "data/ds_list.h"
#include "game/collision_queries.h"
#include "game/instance_bbox.h"
#include "game/instance_collision.h"
#include "vm/runtime_error.h"

namespace {

// Object indices, also used as query targets. Only kCollider is defined with collision events,
// kChild descends from kPlain, and kEmpty gets no instances in these tests.
enum : int32_t { kCollider = 0, kPlain = 1, kChild = 2, kWall = 3, kEmpty = 4 };

// A set drops order and repeats, so a caller that cares about duplicates must check the list's
// size as well.
std::set<CInstance*> Members(const CDS_List& list)
{
    std::set<CInstance*> out;
    for (int32_t k = 0; k < list.Size(); ++k) out.insert(static_cast<CInstance*>(list.GetEntry(k)->ptr));
    return out;
}

// Builds a room and holds every query up against a plain scan of all its instances. Objects has to
// run first, then Populate or single Make calls. CompareAll then draws random shapes, gets the
// right answer from Reference, passes it to Expect together with the real query, and stirs the
// room between rounds so that pending tree updates are tested too.
class CollisionQueriesTest : public CollisionRoomTest {
protected:
    // Link comes last, once kChild and its parent kPlain are both defined.
    void Objects()
    {
        Def(kCollider, "obj_collider", -1, true);
        Def(kPlain, "obj_plain");
        Def(kChild, "obj_child", kPlain);
        Def(kWall, "obj_wall");
        Def(kEmpty, "obj_empty");
        Link();
    }
    // A room of n instances with assorted shapes: plain, scaled, mirrored,
    // rotated, rotated-rectangle sprites, solids.
    void Populate(int32_t n, uint32_t seed, float span)
    {
        // A fixed seed gives the same room on each run, so a failure can be repeated.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(0, span), unit(0, 1);
        for (int32_t k = 0; k < n; ++k) {
            // The range 0 to 3 leaves out kEmpty, which must stay without instances.
            const int32_t object = std::uniform_int_distribution<int32_t>(0, 3)(rng);
            const int32_t sprite = std::uniform_int_distribution<int32_t>(0, 3)(rng);
            CInstance* i = Make(object, pos(rng), pos(rng), sprite);
            Shape(i, rng);
            // Walls are solid without a draw; of the others about one in ten becomes solid, so
            // PlaceFree has solids of several objects to find.
            if (object == kWall || unit(rng) < 0.1f) SetSolid(i, true);
        }
    }
    template <class Rng>
    void Shape(CInstance* i, Rng& rng)
    {
        std::uniform_real_distribution<float> unit(0, 1);
        // One draw picks the shape: below 0.2 mirrored and widened, below 0.4 stretched, below 0.6
        // turned by a whole number of degrees, and otherwise left as it is. A second call on the
        // same instance adds to its earlier shape.
        const float r = unit(rng);
        if (r < 0.2f) i->Instance_SetImageXScale(-1.5f);
        else if (r < 0.4f) i->Instance_SetImageYScale(2.0f);
        else if (r < 0.6f) i->Instance_SetImageAngle(std::floor(unit(rng) * 360));
    }
    // Moves a random third of the room (lazy updates), and re-shapes some.
    void Stir(uint32_t seed, float span)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(0, span), unit(0, 1);
        for (CInstance* i : All()) {
            // Nothing is flushed here: the next query has to notice the move by itself.
            if (unit(rng) < 0.3f) i->Instance_SetPosition(pos(rng), pos(rng));
            if (unit(rng) < 0.05f) Shape(i, rng);
        }
    }
    // The target rules written out plainly: -3 is any live instance, 100000 and up is an instance
    // id, and anything else is an object index that also takes in descendants. So kPlain matches a
    // kChild instance, but kChild does not match a kPlain one.
    static bool Matches(const CInstance* i, int32_t target)
    {
        if (i->flags & (kInstDestroyed | kInstDeactivated)) return false;
        if (target == -3) return true;
        if (target >= 100000) return i->i_id == target;
        return i->object && ObjectDef_IsOrDescendsFrom(i->object, target);
    }
    template <class Test>
    std::set<CInstance*> Reference(int32_t target, const CInstance* skip, Test test)
    {
        // The expected answer without any tree: each instance of the room is tested in turn. A
        // null skip leaves nobody out.
        std::set<CInstance*> out;
        for (CInstance* i : All())
            if (i != skip && Matches(i, target) && test(i)) out.insert(i);
        return out;
    }
    // The list form gives the reference set; the first-hit form one of them.
    template <class Query>
    void Expect(const std::set<CInstance*>& expected, Query query, const char* what, int32_t target)
    {
        CDS_List list;
        // With a list the query returns null even when it found something; the matches are only in
        // the list.
        EXPECT_EQ(query(&list), nullptr);
        EXPECT_EQ(Members(list), expected) << what << " target " << target;
        // The set comparison above would hide an instance reported twice, so the count is compared
        // too.
        EXPECT_EQ(static_cast<size_t>(list.Size()), expected.size()) << what << ": each match once";
        // Which match comes first depends on the search order, so any member of the expected set
        // will do.
        CInstance* first = query(nullptr);
        if (expected.empty()) EXPECT_EQ(first, nullptr) << what;
        else EXPECT_EQ(expected.count(first), 1u) << what << " target " << target;
    }

    // The room must not be empty, because all.size() - 1 would wrap around. No instance is created
    // or freed during the rounds, so the pointers taken at the start stay good.
    void CompareAll(uint32_t seed, float span, int32_t rounds)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(-20, span + 20), size(0, 60);
        const std::vector<CInstance*> all = All();
        for (int32_t round = 0; round < rounds; ++round) {
            CInstance* self = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)];
            // All instances, each object including the empty one, the asking instance, some other
            // instance, and 99, an index no object has.
            const int32_t targets[] = {-3, kCollider, kPlain, kChild, kWall, kEmpty, self->i_id,
                                       all[all.size() / 2]->i_id, 99};
            // The second corner lies between 30 before and 30 after the first, so many shapes
            // arrive with their corners reversed. Starting up to 20 outside the room also covers
            // misses at the edge.
            const float x1 = pos(rng), y1 = pos(rng), x2 = x1 + size(rng) - 30, y2 = y1 + size(rng) - 30;
            // Periods of 2 and 3 bring up all four combinations within six rounds: round 0 is
            // precise with self included, 1 imprecise without self, 2 precise without self, 3
            // imprecise with self.
            const bool precise = round % 2 == 0, notMe = round % 3 != 0;
            const CInstance* skip = notMe ? self : nullptr;
            for (int32_t target : targets) {
                Expect(Reference(target, skip,
                                 [&](CInstance* i) { return Instance_CollisionRectangle(i, x1, y1, x2, y2, precise); }),
                       [&](CDS_List* l) {
                           return CollisionQuery_Rectangle(self, x1, y1, x2, y2, target, precise, notMe, l);
                       },
                       "rectangle", target);
                Expect(Reference(target, skip,
                                 [&](CInstance* i) { return Instance_CollisionLine(i, x1, y1, x2, y2, precise); }),
                       [&](CDS_List* l) { return CollisionQuery_Line(self, x1, y1, x2, y2, target, precise, notMe, l); },
                       "line", target);
                Expect(Reference(target, skip,
                                 [&](CInstance* i) { return Instance_CollisionEllipse(i, x1, y1, x2, y2, precise); }),
                       [&](CDS_List* l) {
                           return CollisionQuery_Ellipse(self, x1, y1, x2, y2, target, precise, notMe, l);
                       },
                       "ellipse", target);
                Expect(Reference(target, skip, [&](CInstance* i) { return Instance_CollisionPoint(i, x1, y1, precise); }),
                       [&](CDS_List* l) { return CollisionQuery_Point(self, x1, y1, target, precise, notMe, l); },
                       "point", target);
                // InstancePosition has no self and no precise switch, so its reference skips
                // nobody and tests precisely.
                Expect(Reference(target, nullptr, [&](CInstance* i) { return Instance_CollisionPoint(i, x1, y1, true); }),
                       [&](CDS_List* l) { return InstancePosition(x1, y1, target, l); }, "position", target);
                // Self placed at (x1, y1) for the reference.
                const float sx = self->i_x, sy = self->i_y;
                // The reference really moves self to the spot and refreshes its box at once,
                // because the pair test below is given self itself and not a position.
                self->Instance_SetPosition(x1, y1);
                Instance_ComputeBBox(self, false);
                std::set<CInstance*> placed =
                    Reference(target, self, [&](CInstance* i) { return Instance_CollisionInstance(i, self, true, true); });
                // PlaceFree takes no target, so its reference looks at every live instance and
                // keeps the solid ones.
                std::set<CInstance*> solids;
                for (CInstance* i : Reference(-3, self, [&](CInstance* i) {
                         return Instance_CollisionInstance(i, self, true, true);
                     }))
                    if (i->flags & kInstSolid) solids.insert(i);
                // Self goes back before the real queries run: they have to do the placing
                // themselves.
                self->Instance_SetPosition(sx, sy);
                Expect(placed, [&](CDS_List* l) { return InstancePlace(self, x1, y1, target, l); }, "place", target);
                // Both answers come from the same set: one match makes PlaceMeeting true and
                // PlaceEmpty false.
                EXPECT_EQ(PlaceMeeting(self, target, x1, y1), !placed.empty());
                EXPECT_EQ(PlaceEmpty(self, x1, y1, target), placed.empty());
                EXPECT_EQ(PlaceFree(self, x1, y1), solids.empty());
                // The place queries may only try the spot out; self must stand where it stood
                // before.
                EXPECT_EQ(self->i_x, sx);
                EXPECT_EQ(self->i_y, sy);
            }
            // Each round gets its own seed, so with 11 the first rounds stir with 341 and 342 and
            // move different instances.
            Stir(seed * 31 + round, span);
        }
    }
};

TEST_F(CollisionQueriesTest, SmallRoomsMatchTheReference)
{
    Objects();
    Populate(10, 7, 120);
    CompareAll(11, 120, 12);
}

// A thousand instances over a span of 1500, with fewer rounds, since each reference scans them
// all.
TEST_F(CollisionQueriesTest, LargeRoomsMatchTheReference)
{
    Objects();
    Populate(1000, 5, 1500);
    CompareAll(13, 1500, 6);
    // The tree path was taken: it is several levels high by now.
    ASSERT_TRUE(InstanceTree_Exists());
    EXPECT_GE(InstanceTree_Get()->Root()->level, 2);
}

TEST_F(CollisionQueriesTest, MembershipFollowsEventsQueriesAndSolidity)
{
    Objects();
    CInstance* collider = Make(kCollider, 10, 10);
    CInstance* plain = Make(kPlain, 50, 50);
    CInstance* wall = Make(kWall, 100, 100);
    SetSolid(wall, true);
    InstanceTree_FlushPending();
    EXPECT_NE(collider->flags & kInstInTree, 0u);  // collision events: from creation
    EXPECT_EQ(plain->flags & kInstInTree, 0u);     // not until a query names it
    EXPECT_NE(wall->flags & kInstInTree, 0u);      // solid
    // Only the collider is on the collision list: being solid puts the wall in the tree but not
    // here.
    EXPECT_EQ(CollisionList.count, 1);
    // Naming kPlain in a query is what brings its instances into the tree, and this same query
    // already finds the one it entered.
    EXPECT_EQ(CollisionQuery_Rectangle(nullptr, 40, 40, 60, 60, kPlain, false, false, nullptr), plain);
    EXPECT_NE(plain->flags & kInstInTree, 0u);
    // The child object is marked although it has no instance yet, so later ones are tracked as
    // well.
    EXPECT_NE(Object_Data(kChild)->flags & kObjectFlagKeptInTree, 0u);  // descendants too
}

TEST_F(CollisionQueriesTest, QueryNamingAnObjectWithoutInstancesTouchesNoTree)
{
    Objects();
    Make(kPlain, 10, 10);
    // With the tree deleted first, its absence at the end shows that neither query created or
    // searched one.
    InstanceTree_Delete();
    EXPECT_EQ(CollisionQuery_Rectangle(nullptr, 0, 0, 100, 100, kEmpty, false, false, nullptr), nullptr);
    EXPECT_EQ(InstancePlace(instances_[0].get(), 10, 10, kEmpty, nullptr), nullptr);
    EXPECT_FALSE(InstanceTree_Exists());
    EXPECT_EQ(Object_Data(kEmpty)->flags & kObjectFlagKeptInTree, 0u);
}

TEST_F(CollisionQueriesTest, RectangleWithNotMeAndOwnIdSearchesNothing)
{
    Objects();
    CInstance* self = Make(kCollider, 10, 10);
    // The counters are cleared before the move, so the flush count below belongs to this query
    // alone.
    g_InstanceTreeStats = InstanceTreeStats{};
    self->Instance_SetPosition(12, 12);
    EXPECT_EQ(CollisionQuery_Rectangle(self, 0, 0, 100, 100, self->i_id, false, true, nullptr), nullptr);
    EXPECT_EQ(g_InstanceTreeStats.flushed, 0);  // no search: the update stays queued
    // The same call without the not-me switch finds self, so the null above came from the switch
    // and not from the position.
    EXPECT_EQ(CollisionQuery_Rectangle(self, 0, 0, 100, 100, self->i_id, false, false, nullptr), self);
}

TEST_F(CollisionQueriesTest, UpdatesWaitForTheNextSearch)
{
    Objects();
    CInstance* a = Make(kCollider, 10, 10);
    InstanceTree_FlushPending();
    g_InstanceTreeStats = InstanceTreeStats{};
    for (int k = 0; k < 5; ++k) a->Instance_SetPosition(200.0f + k, 200);
    // Requests are counted one by one, while the list below holds the instance once.
    EXPECT_EQ(g_InstanceTreeStats.queued, 5);
    EXPECT_EQ(InstanceTreeUpdateList.count, 1);  // queued once however often it moved
    EXPECT_NE(a->flags & kInstBoxDirty, 0u);
    // The search flushes first. The last move put the box at 204, inside the 200 to 210 square;
    // the old place must then be empty.
    EXPECT_EQ(CollisionQuery_Rectangle(nullptr, 200, 200, 210, 210, kCollider, false, false, nullptr), a);
    EXPECT_EQ(g_InstanceTreeStats.flushed, 1);
    EXPECT_EQ(InstanceTreeUpdateList.count, 0);
    EXPECT_EQ(CollisionQuery_Rectangle(nullptr, 0, 0, 30, 30, kCollider, false, false, nullptr), nullptr);
}

// An instance moved by setting its position is where it went for the very
// next query and box read, whichever reason the tree has to track it (or
// none: the query enters it then).
// An instance queued again goes to the front of both lists (the update
// list's order is the order boxes are recomputed in); one already at the
// front stays there, and every request is counted.
TEST_F(CollisionQueriesTest, QueuedAgainAnInstanceGoesToTheFrontOnce)
{
    Objects();
    CInstance* a = Make(kCollider, 10, 10);
    CInstance* b = Make(kCollider, 50, 10);
    CInstance* c = Make(kCollider, 90, 10);
    InstanceTree_FlushPending();
    // Reads a list from front to back. The links form a ring that ends at the head again, and a
    // link is matched to its instance by address, using whichever of the instance's two links
    // belongs to the list asked about.
    const auto order = [](const InstanceLinkList& list, const std::vector<CInstance*>& all, bool collisions) {
        std::vector<CInstance*> seen;
        for (const InstanceLink* link = list.head.next; link != &list.head; link = link->next)
            for (CInstance* i : all)
                if (link == (collisions ? &i->collisionLink : &i->treeUpdateLink)) seen.push_back(i);
        return seen;
    };
    const std::vector<CInstance*> all{a, b, c};
    g_InstanceTreeStats = InstanceTreeStats{};
    // Moving a, b and c in turn gives c, b, a. Moving c again changes nothing, a then comes from
    // the back to give a, c, b, and b last gives b, a, c.
    const struct {
        CInstance* moved;
        std::vector<CInstance*> after;
    } steps[] = {
        {a, {a}}, {b, {b, a}}, {c, {c, b, a}}, {c, {c, b, a}}, {a, {a, c, b}}, {a, {a, c, b}}, {b, {b, a, c}},
    };
    int64_t requests = 0;
    for (const auto& step : steps) {
        step.moved->Instance_SetPosition(step.moved->i_x + 1, step.moved->i_y);
        ++requests;
        EXPECT_EQ(order(InstanceTreeUpdateList, all, false), step.after);
        EXPECT_EQ(InstanceTreeUpdateList.count, static_cast<int32_t>(step.after.size()));
        // The instances have been on the collision list since they were made, and the flush did
        // not take them off. It may therefore be longer than the update list, and only its front
        // part is compared.
        const std::vector<CInstance*> collisions = order(CollisionList, all, true);
        ASSERT_GE(collisions.size(), step.after.size());
        EXPECT_EQ(std::vector<CInstance*>(collisions.begin(), collisions.begin() + step.after.size()), step.after);
    }
    EXPECT_EQ(g_InstanceTreeStats.requested, requests);
    // Even the moves of an instance already at the front count as queued.
    EXPECT_EQ(g_InstanceTreeStats.queued, requests);
    InstanceTree_FlushPending();
    // Seven requests end in three box updates, one for each instance.
    EXPECT_EQ(g_InstanceTreeStats.flushed, 3);
}

// One reason for the tree to know an instance, or none. The label becomes part of the test name,
// so it must be unique and hold only letters, digits and underscores.
struct MovedCase {
    const char* label;
    int32_t object;
    bool solid;
    bool namedBefore;  // a query named the object before the move
};
class MovedInstanceTest : public CollisionQueriesTest, public testing::WithParamInterface<MovedCase> {};

TEST_P(MovedInstanceTest, QueriesAndBoxFollowAtOnce)
{
    const MovedCase& c = GetParam();
    Objects();
    // Enough company that queries search the tree rather than scan a list.
    for (int32_t k = 0; k < 40; ++k) {
        // The company stands at x 1000 and beyond, clear of both places looked at below.
        Make(kCollider, 1000.0f + 20.0f * float(k), 600);
        Make(kPlain, 1000.0f + 20.0f * float(k), 1000);
    }
    CInstance* i = Make(c.object, 10, 10);
    if (c.solid) SetSolid(i, true);
    if (c.namedBefore) {
        EXPECT_EQ(CollisionQuery_Rectangle(nullptr, 11, 11, 13, 13, c.object, false, false, nullptr), i);
    }
    // In the tree at its first place where anything keeps it there.
    InstanceTree_FlushPending();
    // The box is made current at the old place, so a query that used it without refreshing would
    // give the wrong answer.
    Instance_ComputeBBox(i, true);
    i->Instance_SetPosition(300, 200);
    // The box now spans 300 to 315 by 200 to 215 and holds this small square. The next query looks
    // inside the old box, 10 to 25, and must find nothing.
    EXPECT_EQ(CollisionQuery_Rectangle(nullptr, 304, 204, 306, 206, c.object, false, false, nullptr), i);
    EXPECT_EQ(CollisionQuery_Rectangle(nullptr, 11, 11, 13, 13, c.object, false, false, nullptr), nullptr);
    EXPECT_EQ(PositionOccupied(305, 205, -3), true);
    EXPECT_EQ(i->i_bbox[0], 300);
    EXPECT_EQ(i->i_bbox[1], 200);
    // The far edge counts as part of the box: 16 pixels from 300 end at 315.
    EXPECT_EQ(i->i_bbox[2], 315);
    EXPECT_EQ(i->i_bbox[3], 215);
}
// The four cases are collision events, solidity, an earlier query, and no reason at all, where the
// query itself has to enter the instance.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MovedInstanceTest,
    testing::Values(MovedCase{"CollisionEvents", kCollider, false, false}, MovedCase{"Solid", kPlain, true, false},
                    MovedCase{"NamedByAQuery", kPlain, false, true}, MovedCase{"Untracked", kPlain, false, false}),
    [](const testing::TestParamInfo<MovedCase>& info) { return std::string(info.param.label); });

TEST_F(CollisionQueriesTest, StaleEntryIsRemovedThroughTheRootCover)
{
    Objects();
    for (int k = 0; k < 40; ++k) Make(kCollider, 20.0f * k, 0);
    InstanceTree_FlushPending();
    // This one was made at x 140, and its entry in the tree still lies there.
    CInstance* a = instances_[7].get();
    // The box changes without moving the entry: the entry is stale.
    a->Instance_SetPosition(500, 500);
    // After this the instance's box no longer says where its entry is, so a removal guided by the
    // box alone would miss it.
    Instance_ComputeBBox(a, false);
    InstanceTree_Remove(a);
    EXPECT_EQ(a->flags & kInstInTree, 0u);
    // The search area covers the whole row and the new place, so an entry left behind at either
    // would show up.
    int32_t lo[2] = {-1000, -1000}, hi[2] = {2000, 2000};
    std::set<CInstance*> left;
    InstanceTree_Get()->Search(
        lo, hi, [](CInstance* i, void* u) { return static_cast<std::set<CInstance*>*>(u)->insert(i).second; }, &left);
    EXPECT_EQ(left.size(), 39u);
    EXPECT_EQ(left.count(a), 0u);
}

TEST_F(CollisionQueriesTest, RebuildAfterManyDeletionsKeepsTheSurvivors)
{
    Objects();
    // A grid of 30 columns and 10 rows, 10 apart.
    for (int k = 0; k < 300; ++k) Make(kCollider, 10.0f * (k % 30), 10.0f * (k / 30));
    InstanceTree_FlushPending();
    // What the room does when more than 250 are waiting: drop, free, rebuild.
    InstanceTree_Delete();
    std::vector<std::unique_ptr<CInstance>> kept;
    // The room's chain is linked anew from the survivors alone, so nothing that walks it can reach
    // an instance about to be freed.
    head_ = tail_ = nullptr;
    for (size_t k = 0; k < instances_.size(); ++k) {
        // Drops indices 0 to 250, 251 instances, and keeps 251 to 299.
        if (k % 300 < 251) continue;
        CInstance* i = instances_[k].get();
        i->roomPrev = tail_;
        i->roomNext = nullptr;
        (tail_ ? tail_->roomNext : head_) = i;
        tail_ = i;
    }
    for (size_t k = 0; k < instances_.size(); ++k) {
        // Survivors change owner here. The others stay behind, and their ids leave the hash while
        // the instances can still be read.
        if (k % 300 >= 251) kept.push_back(std::move(instances_[k]));
        else InstanceIdHash_Remove(instances_[k]->i_id);
    }
    // This assignment frees the 251 left behind; by now the tree, the room chain and the id hash
    // have all let go of them.
    instances_ = std::move(kept);
    InstanceTree_Rebuild(0);
    EXPECT_EQ(g_InstanceTreeStats.rebuilds, 1);
    CDS_List list;
    CollisionQuery_Rectangle(nullptr, -100, -100, 1000, 1000, -3, false, false, &list);
    const std::vector<CInstance*> survivors = All();
    EXPECT_EQ(Members(list), std::set<CInstance*>(survivors.begin(), survivors.end()));
    // 300 - 251 = 49, each reported once.
    EXPECT_EQ(list.Size(), 49);
}

TEST_F(CollisionQueriesTest, NearestAndFurthestTakeTheEarlierOnTies)
{
    Objects();
    CInstance* a = Make(kPlain, 10, 0);
    CInstance* b = Make(kChild, -10, 0);
    CInstance* c = Make(kPlain, 0, 30);
    // Both a and b are 10 away, and b counts as kPlain through its parent; a wins because it was
    // made first.
    EXPECT_EQ(InstanceNearest(0, 0, kPlain), a);
    EXPECT_EQ(InstanceNearest(0, 0, -3), a);
    EXPECT_EQ(InstanceFurthest(0, 0, -3), c);
    EXPECT_EQ(InstanceNearest(0, 0, kChild), b);
    // An instance id is no target here: a is alive and still not found.
    EXPECT_EQ(InstanceNearest(0, 0, a->i_id), nullptr);
    EXPECT_EQ(InstanceNearest(0, 0, kEmpty), nullptr);
    a->flags |= kInstDestroyed;
    // With a destroyed, the tie is gone and the child is next.
    EXPECT_EQ(InstanceNearest(0, 0, kPlain), b);
}

TEST_F(CollisionQueriesTest, PlaceFreeIgnoresNonSolidsAndPlaceEmptyCountsThem)
{
    Objects();
    CInstance* self = Make(kPlain, 0, 0);
    CInstance* other = Make(kPlain, 100, 100);
    // The other instance overlaps this spot but is not solid, so the spot is free and yet not
    // empty.
    EXPECT_TRUE(PlaceFree(self, 100, 100));
    EXPECT_FALSE(PlaceEmpty(self, 100, 100, -3));
    EXPECT_FALSE(PlaceEmpty(self, 100, 100, kPlain));
    EXPECT_TRUE(PlaceEmpty(self, 100, 100, kWall));
    SetSolid(other, true);
    EXPECT_FALSE(PlaceFree(self, 100, 100));
    EXPECT_TRUE(PlaceFree(self, 300, 300));
    EXPECT_TRUE(PlaceMeeting(self, other->i_id, 100, 100));
    EXPECT_FALSE(PlaceMeeting(self, self->i_id, 0, 0));  // self never meets itself
    EXPECT_EQ(self->i_x, 0.0f);
}

TEST_F(CollisionQueriesTest, SelfThatIsNotAnInstanceRaises)
{
    Objects();
    Make(kPlain, 0, 0);
    // The cast passes a bare object off as self, so the queries must check its kind before they
    // read any instance field.
    QvObjectBase notInstance(0, VALUE_UNSET);  // a struct
    auto* self = reinterpret_cast<CInstance*>(&notInstance);
    // All four place queries, since each has to refuse such a self.
    const std::function<void()> calls[] = {
        [&] { PlaceFree(self, 0, 0); },
        [&] { PlaceEmpty(self, 0, 0, -3); },
        [&] { PlaceMeeting(self, -3, 0, 0); },
        [&] { InstancePlace(self, 0, 0, -3, nullptr); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const QvZSLException& e) {
            EXPECT_STREQ(e.Message(), "current self is not an instance");
        }
    }
    // While errors are suppressed the documented answers come back.
    ErrorsSuppressed = true;
    // With no exception to stop the caller, the answers are the ones for a spot with nothing in
    // it.
    EXPECT_TRUE(PlaceFree(self, 0, 0));
    EXPECT_TRUE(PlaceEmpty(self, 0, 0, -3));
    EXPECT_FALSE(PlaceMeeting(self, -3, 0, 0));
    // Both flags are global and would carry over into later tests if left set.
    ErrorsSuppressed = false;
    SuppressedErrorRaised = false;
}

TEST_F(CollisionQueriesTest, InstanceNumberCountsLiveInstancesAndQueuedChanges)
{
    Objects();
    Make(kPlain, 0, 0);
    CInstance* child = Make(kChild, 0, 0);
    CInstance* dead = Make(kPlain, 0, 0);
    dead->flags |= kInstDestroyed;
    EXPECT_EQ(InstanceNumber(-3), 2);
    // The child counts under its parent as well, and the destroyed instance under nothing.
    EXPECT_EQ(InstanceNumber(kPlain), 2);
    EXPECT_EQ(InstanceNumber(kChild), 1);
    EXPECT_EQ(InstanceNumber(child->i_id), 1);
    EXPECT_EQ(InstanceNumber(dead->i_id), 0);
    child->flags |= kInstObjectChangeQueued;
    // The flag and the queue entry belong together: the flag takes the child out of the ordinary
    // count, and the entry brings it back under the index it is queued with.
    InstanceQueue_AppendUnique(&ObjectChangeQueue, child);
    EXPECT_EQ(InstanceNumber(kPlain), 1);  // waiting for a change; queued under another index
    EXPECT_EQ(InstanceNumber(kChild), 1);  // the queue entry's own index
    g_RunState.currentRoom = nullptr;
    // Without a current room the count is 0, although the instances still exist.
    EXPECT_EQ(InstanceNumber(-3), 0);
}

TEST_F(CollisionQueriesTest, IdsGoToTheListNearestFirstWithStableTies)
{
    Objects();
    CInstance* far = Make(kPlain, 100, 0);
    CInstance* a = Make(kPlain, 10, 0);
    CInstance* b = Make(kPlain, 0, 10);
    CDS_List found, ids;
    CollisionQuery_Rectangle(nullptr, -1000, -1000, 1000, 1000, kPlain, false, false, &found);
    ASSERT_EQ(found.Size(), 3);
    AddInstanceIdsToList(&found, &ids, 0, 0, true);
    ASSERT_EQ(ids.Size(), 3);
    // a and b tie: their collection order stays.
    std::vector<int32_t> expected;
    // The expected order is read from the search result, because which of a and b the tree reports
    // first is not fixed. Both are 10 from the origin, so sorting must leave them as found, with
    // far behind them.
    for (int32_t k = 0; k < 3; ++k) {
        const auto* i = static_cast<CInstance*>(found.GetEntry(k)->ptr);
        if (i != far) expected.push_back(i->i_id);
    }
    expected.push_back(far->i_id);
    for (int32_t k = 0; k < 3; ++k) {
        // The list holds the ids as real numbers, not as the instance pointers the search
        // collected.
        EXPECT_EQ(ids.GetEntry(k)->Kind(), VALUE_REAL);
        EXPECT_EQ(ids.GetEntry(k)->real, expected[k]);
    }
    (void)a, (void)b;
}

TEST_F(CollisionQueriesTest, BoxDistanceBetweenBoxes)
{
    Objects();
    CInstance* a = Make(kPlain, 0, 0);     // 0..15
    CInstance* b = Make(kPlain, 20, 0);    // 20..35: 5 apart in x
    CInstance* c = Make(kPlain, 19, 19);   // 4 apart in x and y from a
    // From the right edge at 15 to the left edge at 20.
    EXPECT_FLOAT_EQ(BoxDistance(b, a), 5.0f);
    // 19 - 15 = 4 both ways, so the distance is the root of 16 + 16.
    EXPECT_FLOAT_EQ(BoxDistance(c, a), std::sqrt(32.0f));
    // 1000000 stands for no distance: the same instance twice, a null one or, further down, a
    // deactivated one.
    EXPECT_FLOAT_EQ(BoxDistance(a, a), 1000000.0f);
    EXPECT_FLOAT_EQ(BoxDistance(nullptr, a), 1000000.0f);
    b->flags |= kInstDeactivated;
    EXPECT_FLOAT_EQ(BoxDistance(b, a), 1000000.0f);
}

TEST_F(CollisionQueriesTest, ResetEmptiesBothListsAndRebuildRestores)
{
    Objects();
    CInstance* a = Make(kCollider, 0, 0);
    a->Instance_SetPosition(5, 5);
    EXPECT_EQ(InstanceTreeUpdateList.count, 1);
    EXPECT_EQ(CollisionList.count, 1);
    InstanceTree_Reset();
    EXPECT_EQ(InstanceTreeUpdateList.count, 0);
    EXPECT_EQ(CollisionList.count, 0);
    EXPECT_EQ(a->treeUpdateLink.owner, nullptr);
    // A link that points at itself and has no owner is on no list, so the instance can be queued
    // again.
    EXPECT_EQ(a->treeUpdateLink.next, &a->treeUpdateLink);
    InstanceTree_Rebuild(1);
    EXPECT_EQ(CollisionList.count, 1);
    // The box at 5 to 20 holds the point, so the move made before the reset was not lost.
    EXPECT_EQ(CollisionQuery_Point(nullptr, 7, 7, -3, false, false, nullptr), a);
}

}  // namespace
