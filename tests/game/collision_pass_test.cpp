// The collision event pass: which pairs are collected and from which side,
// the order of the two events, solid pairs moved back and on, members
// destroyed by an earlier event, instances with per-frame masks that keep
// looking, and the pass without an instance tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "collision_tree_support.h"
#include "game/collision_pass.h"
#include "game/collision_queries.h"
#include "game/event_types.h"
#include "game/game_loop_state.h"
#include "game/instance_motion.h"
#include "support/vm_harness.h"

namespace {

struct CollisionRan {
    int32_t self, other;
    float selfX;
    bool operator==(const CollisionRan&) const = default;
};
std::ostream& operator<<(std::ostream& os, const CollisionRan& r)
{
    return os << "{" << r.self << " with " << r.other << " at " << r.selfX << "}";
}

std::vector<CollisionRan> g_ran;
std::function<void(CInstance*, CInstance*)> g_onEvent;

void Probe(RValue& result, CInstance* self, CInstance* other, int32_t, RValue*)
{
    g_ran.push_back({self->i_id, other->i_id, self->i_x});
    if (g_onEvent) g_onEvent(self, other);
    result.kind = VALUE_UNDEFINED;
}

class CollisionPassTest : public CollisionRoomTest {
protected:
    void SetUp() override
    {
        CollisionRoomTest::SetUp();
        g_ran.clear();
        g_onEvent = nullptr;
        vm_.emplace();
        RegisterBuiltinFunction("probe", Probe, 0, 0);
        probe_ = vm_->Code("call.i probe, 0\npopz.v\nexit.i\n");
        CollisionPassNumber = 0;
        RoomChangeRequest = kRoomChangeNone;  // no room change pending: events run
    }
    void TearDown() override
    {
        g_onEvent = nullptr;
        CollisionPass_Free();
        RoomChangeRequest = 0;
        for (CObjectEvent* e : records_) e->code = nullptr;  // the harness owns the code
        CollisionRoomTest::TearDown();
        vm_.reset();
    }
    // An object with collision events for the given objects; flagged as
    // taking part in collisions, as both sides of an event are after loading.
    CObjectDef* Colliding(int32_t index, const char* name, std::vector<int32_t> with)
    {
        CObjectDef* d = Def(index, name, -1, true);
        for (int32_t other : with) {
            CObjectEvent* e = ObjectTable_NewEvent(probe_, d->index);
            d->events.Insert(MakeObjectEventKey(kEventCollision, other), e);
            records_.push_back(e);
        }
        return d;
    }
    // Moved since the frame began: previous position kept, box queued.
    static void Move(CInstance* i, float x, float y)
    {
        i->i_xprevious = i->i_x;
        i->i_yprevious = i->i_y;
        i->Instance_SetPosition(x, y);
    }
    std::optional<vmtest::Harness> vm_;
    CCode* probe_ = nullptr;
    std::vector<CObjectEvent*> records_;
};

TEST_F(CollisionPassTest, APairThatBothChangedIsCollectedOnceFromTheFrontAndTheQuerierRunsFirst)
{
    Colliding(0, "hero", {1});
    Colliding(1, "enemy", {0});
    CInstance* hero = Make(0, 0, 0);
    CInstance* enemy = Make(1, 8, 0);  // created last: nearer the front
    HandleCollisionEvents();
    EXPECT_EQ(g_CollisionPairs.count, 1);
    EXPECT_EQ(g_ran, (std::vector<CollisionRan>{{enemy->i_id, hero->i_id, 8}, {hero->i_id, enemy->i_id, 0}}));
    EXPECT_EQ(CollisionPassNumber, 1);
    EXPECT_EQ(hero->collisionPassMark, 0);
    EXPECT_EQ(enemy->collisionPassMark, 0);
}

TEST_F(CollisionPassTest, AnEventOnEitherSideCollectsThePairAndBothEventsAreAskedFor)
{
    Colliding(0, "hero", {1});
    Colliding(1, "coin", {});
    Colliding(2, "trap", {3});
    Colliding(3, "ghost", {});
    CInstance* hero = Make(0, 0, 0);
    CInstance* coin = Make(1, 8, 0);        // searches first: only the found hero has an event
    CInstance* ghost = Make(3, 100, 100);
    CInstance* trap = Make(2, 104, 100);    // searches first: only the querier has an event
    HandleCollisionEvents();
    ASSERT_EQ(g_CollisionPairs.count, 2);
    EXPECT_EQ(g_CollisionPairs.items[0].querier, trap);
    EXPECT_EQ(g_CollisionPairs.items[1].querier, coin);
    EXPECT_EQ(g_ran, (std::vector<CollisionRan>{{trap->i_id, ghost->i_id, 104}, {hero->i_id, coin->i_id, 0}}));
}

TEST_F(CollisionPassTest, APersistingOverlapIsReportedEveryPassThroughTheRequeuedFoundInstance)
{
    Colliding(0, "hero", {1});
    Colliding(1, "enemy", {0});
    CInstance* hero = Make(0, 0, 0);
    CInstance* enemy = Make(1, 8, 0);
    for (int pass = 0; pass < 3; ++pass) {
        g_ran.clear();
        HandleCollisionEvents();
        EXPECT_EQ(g_ran.size(), 2u) << "pass " << pass;
    }
    // Each pass the found one searches next: the roles alternate.
    EXPECT_EQ(g_ran[0].self, enemy->i_id);
    EXPECT_EQ(g_ran[1].self, hero->i_id);
}

TEST_F(CollisionPassTest, ASolidPairMovesBackBeforeTheEventsAndOnAfterThem)
{
    Colliding(0, "ball", {1});
    Colliding(1, "wall", {});
    CInstance* wall = Make(1, 20, 0);
    SetSolid(wall, true);
    CInstance* ball = Make(0, 4, 0);
    Instance_SetHSpeed(ball, 6);
    HandleCollisionEvents();
    Move(ball, 10, 0);  // box 10..25 meets the wall's 20..35
    HandleCollisionEvents();
    // The ball stood at its previous position during the event; moved on by its
    // speed it still meets the wall (the boxes are those of the pass), so it ends
    // where it was.
    ASSERT_EQ(g_ran.size(), 1u);
    EXPECT_EQ(g_ran[0].selfX, 4);
    EXPECT_EQ(ball->i_x, 4);

    // An event that turns the ball back and refreshes the boxes by a query:
    // the ball moves on by its new speed and stays there.
    g_ran.clear();
    g_onEvent = [](CInstance* self, CInstance*) {
        Instance_SetHSpeed(self, -6);
        PlaceFree(self, self->i_x, self->i_y);
    };
    Move(ball, 10, 0);
    HandleCollisionEvents();
    ASSERT_EQ(g_ran.size(), 1u);
    EXPECT_EQ(g_ran[0].selfX, 4);
    EXPECT_EQ(ball->i_x, -2);
    EXPECT_EQ(wall->i_x, 20);
}

TEST_F(CollisionPassTest, APairWhoseMemberAnEarlierEventDestroyedIsSkipped)
{
    Colliding(0, "bullet", {1});
    Colliding(1, "target", {});
    CInstance* target = Make(1, 0, 0);
    HandleCollisionEvents();
    CInstance* first = Make(0, 4, 0);
    CInstance* second = Make(0, 6, 0);  // nearer the front: its pair comes first
    g_onEvent = [](CInstance*, CInstance* other) { other->flags |= kInstDestroyed; };
    HandleCollisionEvents();
    EXPECT_EQ(g_CollisionPairs.count, 2);
    EXPECT_EQ(g_ran, (std::vector<CollisionRan>{{second->i_id, target->i_id, 6}}));
    (void)first;
}

TEST_F(CollisionPassTest, AnAnimatedPerFrameMaskKeepsLookingWhileASingleFrameOneDoesNot)
{
    Colliding(0, "spinner", {1});
    Colliding(1, "statue", {0});
    CInstance* spinner = Make(0, 4, 0, kAnimated);
    CInstance* statue = Make(1, 104, 0, kPreciseStill);
    ASSERT_NE(spinner->flags & kInstPreciseCollision, 0u);
    ASSERT_NE(statue->flags & kInstPreciseCollision, 0u);
    for (int pass = 0; pass < 3; ++pass) HandleCollisionEvents();
    EXPECT_EQ(spinner->collisionPassMark, 2);
    EXPECT_EQ(statue->collisionPassMark, 0);
    EXPECT_EQ(CollisionList.count, 1);
    EXPECT_EQ(CollisionList_Instance(CollisionList.head.next), spinner);
}

TEST_F(CollisionPassTest, WithoutATreeNothingIsCollectedAndTheListIsEmptied)
{
    Colliding(0, "hero", {1});
    Colliding(1, "enemy", {0});
    Make(0, 0, 0);
    Make(1, 8, 0);
    InstanceTree_Delete();
    ASSERT_EQ(CollisionList.count, 2);
    HandleCollisionEvents();
    EXPECT_EQ(g_CollisionPairs.count, 0);
    EXPECT_TRUE(g_ran.empty());
    EXPECT_TRUE(CollisionList.Empty());
    EXPECT_EQ(CollisionPassNumber, 1);
}

TEST_F(CollisionPassTest, ThePairArrayGrowsToSixtyFourThenDoublesAndKeepsItsStorage)
{
    Colliding(0, "hero", {1});
    Colliding(1, "crowd", {});
    for (int k = 0; k < 70; ++k) Make(1, static_cast<float>(k % 8), 0);
    CInstance* hero = Make(0, 0, 0);
    HandleCollisionEvents();
    EXPECT_EQ(g_CollisionPairs.count, 70);
    EXPECT_EQ(g_CollisionPairs.capacity, 128);
    const CollisionPair* storage = g_CollisionPairs.items;
    g_ran.clear();
    CollisionList_Queue(hero);
    HandleCollisionEvents();
    EXPECT_EQ(g_CollisionPairs.count, 70);
    EXPECT_EQ(g_CollisionPairs.items, storage);
    EXPECT_EQ(g_ran.size(), 70u);
}

}  // namespace
