// Object table: index allocation with the free stack, the hint, the sweep
// window rule and growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/object_table.h"

namespace {

// Distinct non-null identities; the table never dereferences them.
QvObjectBase* Fake(uintptr_t n) { return reinterpret_cast<QvObjectBase*>((n + 1) * 16); }

class ObjectTableTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectTable_Reset(); }
    // The fakes are no objects: the reset must not read them.
    void TearDown() override {
        std::fill(g_ObjectTable.slots, g_ObjectTable.slots + g_ObjectTable.capacity, nullptr);
        ObjectTable_Reset();
    }
};

TEST_F(ObjectTableTest, FirstObjectsTakeIndicesInOrder) {
    EXPECT_EQ(g_ObjectTable.capacity, 128);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AllocObjectSlot(Fake(i)), i);
    EXPECT_EQ(g_ObjectTable.count, 3);
    EXPECT_EQ(ObjectTable_Get(1), Fake(1));
}

TEST_F(ObjectTableTest, The129thObjectGrowsTo192AndTakes128) {
    for (int i = 0; i < 128; ++i) ASSERT_EQ(AllocObjectSlot(Fake(i)), i);
    EXPECT_EQ(g_ObjectTable.capacity, 128);
    EXPECT_EQ(AllocObjectSlot(Fake(128)), 128);
    EXPECT_EQ(g_ObjectTable.capacity, 192);
    EXPECT_EQ(AllocObjectSlot(Fake(129)), 129);  // lowest new index on top of the stack
}

TEST_F(ObjectTableTest, GrowthReservesRoomForTheWindow) {
    for (int i = 0; i < 129; ++i) AllocObjectSlot(Fake(i));
    ASSERT_EQ(g_ObjectTable.capacity, 192);
    // Window [100, 150), w = 50: growth once count reaches 192 - 50 = 142,
    // to (192 + 50) * 3 / 2 = 363.
    SweepWindow = {100, 150};
    for (int i = 129; i < 142; ++i) AllocObjectSlot(Fake(i));
    EXPECT_EQ(g_ObjectTable.capacity, 192);
    AllocObjectSlot(Fake(142));
    EXPECT_EQ(g_ObjectTable.capacity, 363);
}

TEST_F(ObjectTableTest, NoIndexInsideTheWindowIsHandedOut) {
    SweepWindow = {2, 6};
    std::vector<int32_t> got;
    for (int i = 0; i < 10; ++i) got.push_back(AllocObjectSlot(Fake(i)));
    for (int32_t index : got) EXPECT_FALSE(index >= 2 && index < 6) << index;
}

// Fault guarded: an index freed inside the window must not be reused while the
// sweep in progress can still visit it, yet must not be lost for good.
TEST_F(ObjectTableTest, FreedIndexInsideWindowIsDroppedThenFoundByScan) {
    for (int i = 0; i < 128; ++i) AllocObjectSlot(Fake(i));
    AllocObjectSlot(Fake(128));  // capacity 192, indices 129..191 on the stack
    ObjectTable_ReleaseSlot(10);
    EXPECT_EQ(g_ObjectTable.hint, 10);
    SweepWindow = {0, 20};
    const int32_t freeBefore = g_ObjectTable.freeCount;
    EXPECT_EQ(AllocObjectSlot(Fake(500)), 129);  // 10 popped and discarded
    EXPECT_EQ(g_ObjectTable.freeCount, freeBefore - 2);
    EXPECT_EQ(ObjectTable_Get(10), nullptr);

    SweepWindow = {};
    ObjectTable_EmptyFreeStack();
    g_ObjectTable.hint = 0;
    EXPECT_EQ(AllocObjectSlot(Fake(501)), 10);
}

// After a compaction has emptied the free stack: the scan takes the first null
// slot outside the window at or after the hint, wrapping round to index 0; a
// later release pushes its index and lowers the hint, so it is reused next.
TEST_F(ObjectTableTest, ScanFromHintWrapsAndReleasedIndexIsReusedNext) {
    for (int i = 0; i < 100; ++i) AllocObjectSlot(Fake(i));
    ObjectTable_EmptyFreeStack();
    g_ObjectTable.hint = 120;
    EXPECT_EQ(AllocObjectSlot(Fake(200)), 120);
    for (int i = 121; i < 128; ++i) EXPECT_EQ(AllocObjectSlot(Fake(i + 100)), i);
    EXPECT_EQ(AllocObjectSlot(Fake(300)), 100);  // wrapped round from the end
    ObjectTable_ReleaseSlot(5);
    EXPECT_EQ(g_ObjectTable.hint, 5);
    EXPECT_EQ(AllocObjectSlot(Fake(301)), 5);
}

TEST_F(ObjectTableTest, ScanSkipsTheWindow) {
    for (int i = 0; i < 10; ++i) AllocObjectSlot(Fake(i));
    for (int i = 0; i < 10; ++i) ObjectTable_ReleaseSlot(i);
    ObjectTable_EmptyFreeStack();
    g_ObjectTable.hint = 2;  // inside the window: the scan starts at its high end
    SweepWindow = {0, 8};
    EXPECT_EQ(AllocObjectSlot(Fake(400)), 8);
}

TEST_F(ObjectTableTest, ReleaseLowersCountAndIgnoresFreeSlots) {
    AllocObjectSlot(Fake(0));
    ObjectTable_ReleaseSlot(0);
    EXPECT_EQ(g_ObjectTable.count, 0);
    const int32_t freeCount = g_ObjectTable.freeCount;
    ObjectTable_ReleaseSlot(0);  // a double release must not corrupt the count or stack
    ObjectTable_ReleaseSlot(-1);
    EXPECT_EQ(g_ObjectTable.count, 0);
    EXPECT_EQ(g_ObjectTable.freeCount, freeCount);
}

}  // namespace
