// Instance list and geometry services: unlink, re-link by depth, physics reset,
// point in ellipse and the generation index range.
#include <gtest/gtest.h>

#include "core/gc_generations.h"
#include "core/instance_services.h"
#include "core/object_table.h"
#include "core/test_instance.h"

namespace {

// Each test gets its own room and object definitions, but the object table and the GameLayerCalls
// log outlive a test, so SetUp clears both.
class InstanceServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectTable_Reset();
        GameLayerCalls().clear();
    }
    void TearDown() override { ObjectTable_Reset(); }

    // Builds an active list with the given depths, in order.
    void Place(TestInstance* inst, float depth) {
        // Appends at the tail without sorting, so a test can also build a list that is out of
        // depth order. roomNext is not written, so the instance must come in with it null, or
        // Order() would walk past the end.
        inst->depth = depth;
        inst->sortedDepth = depth;
        inst->roomPrev = room.activeTail;
        if (room.activeTail != nullptr) room.activeTail->roomNext = inst;
        else room.activeHead = inst;
        room.activeTail = inst;
        room.activeCount += 1;
    }

    // Follows roomNext only, so a list cut at the head shows up as a shorter vector.
    std::vector<TestInstance*> Order() const {
        std::vector<TestInstance*> out;
        for (TestInstance* i = room.activeHead; i != nullptr; i = i->roomNext) out.push_back(i);
        return out;
    }

    TestRoom room;
    TestObjectDef objA{"A"}, objB{"B"};
};

TEST_F(InstanceServicesTest, UnlinkClearsObjectAfterLeavingEveryList) {
    TestInstance inst;
    inst.object = &objA;
    Instance_Unlink(&inst);
    // The null object is what makes the second Unlink below skip Object_RemoveInstance: three log
    // entries the first time, two the second.
    EXPECT_EQ(inst.object, nullptr);
    EXPECT_EQ(GameLayerCalls(), (std::vector<std::string>{"ForgetPendingInstance", "InstanceTree_Remove",
                                                          "Object_RemoveInstance A"}));
    GameLayerCalls().clear();
    Instance_Unlink(&inst);  // already unlinked: no object list to leave
    EXPECT_EQ(GameLayerCalls().size(), 2u);
}

TEST_F(InstanceServicesTest, EqualDepthGoesAfterThoseAlreadyThere) {
    TestInstance a, b, c, moved;
    Place(&a, 1.0f);
    Place(&b, 5.0f);
    Place(&c, 5.0f);
    // Starts at the tail with depth -10, then asks for 5. The expected order equals the starting
    // order, so sortedDepth going from -10 to 5 is what shows that the re-link ran.
    Place(&moved, -10.0f);
    moved.depth = 5.0f;
    moved.object = &objB;
    // With both set, the instance leaves the object list of A before it joins that of B, and
    // previousObject is cleared afterwards.
    moved.previousObject = &objA;
    Instance_ApplyDeactivation(&moved, &room);
    EXPECT_EQ(Order(), (std::vector<TestInstance*>{&a, &b, &c, &moved}));
    EXPECT_EQ(moved.sortedDepth, 5.0f);
    EXPECT_EQ(moved.previousObject, nullptr);
    // Taking the instance out and putting it back must leave the count as it was.
    EXPECT_EQ(room.activeCount, 4);
    EXPECT_EQ(GameLayerCalls(), (std::vector<std::string>{"Object_RemoveInstance A", "Object_AddInstance B"}));
}

// The moved instance starts at the head, before depths 1 and 3. Depth -5 keeps it at index 0, 2
// puts it between the two, and 9 makes it the tail.
TEST_F(InstanceServicesTest, RelinkTable) {
    struct Case {
        float depth;
        int expectedPosition;
    };
    for (Case k : {Case{-5.0f, 0}, Case{2.0f, 1}, Case{9.0f, 2}}) {
        // The instances are locals of the loop body, so the room must drop its pointers to those
        // of the previous round.
        room = TestRoom{};
        TestInstance a, b, moved;
        Place(&moved, 0.0f);
        Place(&a, 1.0f);
        Place(&b, 3.0f);
        moved.depth = k.depth;
        moved.object = &objA;
        Instance_ApplyDeactivation(&moved, &room);
        auto order = Order();
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order[size_t(k.expectedPosition)], &moved) << k.depth;
        // Both ends must be closed: when the old head moves away, the new head has to lose its
        // link back to it, and an instance that becomes the tail has to lose its roomNext.
        EXPECT_EQ(room.activeHead->roomPrev, nullptr);
        EXPECT_EQ(room.activeTail->roomNext, nullptr);
    }
}

TEST_F(InstanceServicesTest, DeactivatedOrNoRoomOnlyRelinksObjectLists) {
    TestInstance a;
    Place(&a, 1.0f);
    // Differs from sortedDepth, so a re-link by depth would show as sortedDepth changing from 1 to
    // 50.
    a.depth = 50.0f;
    a.object = &objA;
    a.flags = kInstanceFlagDeactivated;
    Instance_ApplyDeactivation(&a, &room);
    EXPECT_EQ(a.sortedDepth, 1.0f);
    a.flags = 0;
    Instance_ApplyDeactivation(&a, static_cast<TestRoom*>(nullptr));
    EXPECT_EQ(a.sortedDepth, 1.0f);
    // One log entry for each of the two calls: the object list is joined even when the room list
    // is left alone.
    EXPECT_EQ(GameLayerCalls().size(), 2u);
}

// Fault guarded: re-linking an instance that is not on the list must not cut
// the list off at its head.
TEST_F(InstanceServicesTest, RelinkOfAnInstanceNotOnTheListKeepsTheList) {
    TestInstance a, b, outsider;
    Place(&a, 1.0f);
    Place(&b, 2.0f);
    // Depth 0 belongs before a. The outsider's own links are null, so unlinking it as if it were
    // the head would set the head to null and lose a and b.
    outsider.depth = 0.0f;
    outsider.object = &objA;
    Instance_ApplyDeactivation(&outsider, &room);
    EXPECT_EQ(Order(), (std::vector<TestInstance*>{&outsider, &a, &b}));
}

TEST_F(InstanceServicesTest, ResetPhysicsDestroysBodyAndRebuildsWhenObjectUsesPhysics) {
    TestPhysicsWorld world;
    TestPhysicsObject body;
    room.physicsWorld = &world;
    TestInstance inst;
    inst.physicsObject = &body;
    objA.usesPhysics = true;
    inst.object = &objA;
    // The body is destroyed through the room's world, and a fixture is then requested because the
    // object uses physics. The request appears here only as a log entry, so physicsObject stays
    // null.
    Instance_ResetPhysics(&inst, &room);
    EXPECT_EQ(inst.physicsObject, nullptr);
    ASSERT_EQ(world.destroyed.size(), 1u);
    EXPECT_EQ(world.destroyed[0], &body);
    EXPECT_EQ(GameLayerCalls(), (std::vector<std::string>{"Instance_CreatePhysicsFixture"}));

    // With no body and no physics on the object, a reset must do nothing, so the destroyed count
    // stays at 1.
    objA.usesPhysics = false;
    GameLayerCalls().clear();
    Instance_ResetPhysics(&inst, &room);
    EXPECT_TRUE(GameLayerCalls().empty());
    EXPECT_EQ(world.destroyed.size(), 1u);
}

TEST(PointInEllipseTest, Cases) {
    struct Case {
        // Left, top, right, bottom. Points on the outline count as inside: in 0,0,10,10 the radius
        // is 5, so (10,5) gives 25 <= 25, while (9,9) gives 16 + 16 = 32 and is outside.
        int32_t rect[4];
        int32_t x, y;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, 5, 0, true},
        {{0, 0, 10, 10}, 10, 5, true},
        {{0, 0, 10, 10}, 9, 9, false},
        {{0, 0, 10, 10}, 5, 5, true},
        {{0, 0, 0, 10}, 0, 5, false},   // zero width: nothing inside, not even the centre
        {{0, 0, 10, 0}, 5, 0, false},   // zero height
        {{-10, -4, 10, 4}, -10, 0, true},
        {{-10, -4, 10, 4}, 0, 5, false},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0, 0, true},  // no overflow at the extremes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInEllipse(c.rect, c.x, c.y), c.inside)
            << c.rect[0] << "," << c.rect[1] << "," << c.rect[2] << "," << c.rect[3] << " @ " << c.x << "," << c.y;
    }
}

// An empty range has its low end at the largest int and its high end at -1, so the first index, 7,
// replaces both without a special case. After that 3 lowers only the low end and 12 raises only
// the high end.
TEST(MinMaxIncludeTest, WidensFromEmpty) {
    GCGeneration g(0);
    EXPECT_EQ(g.lowIndex, 0x7FFFFFFF);
    EXPECT_EQ(g.highIndex, -1);
    MinMax_Include(g, 7);
    EXPECT_EQ(g.lowIndex, 7);
    EXPECT_EQ(g.highIndex, 7);
    MinMax_Include(g, 3);
    MinMax_Include(g, 12);
    EXPECT_EQ(g.lowIndex, 3);
    EXPECT_EQ(g.highIndex, 12);
}

}  // namespace
