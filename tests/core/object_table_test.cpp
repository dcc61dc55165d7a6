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

// The inline registration takes what the general one takes, sweep window or
// not: the same index and the same table after each step of a script of
// registrations, releases, windows opening and closing, and compactions
// (an emptied free stack), including growth beside a window.
struct TableStep {
    char op;  // 'a': register n objects, 'r': release index n, 'w': window [n, m), 'c': compaction
    int32_t n;
    int32_t m;
};

struct TableState {
    std::vector<QvObjectBase*> slots;
    std::vector<int32_t> freeStack;
    int32_t capacity, count, hint;
    bool operator==(const TableState&) const = default;
};

TableState Snapshot() {
    const ObjectTable& t = g_ObjectTable;
    return {std::vector<QvObjectBase*>(t.slots, t.slots + t.capacity),
            std::vector<int32_t>(t.freeStack, t.freeStack + t.freeCount), t.capacity, t.count, t.hint};
}

// The indices the script hands out, by the given registration.
std::vector<int32_t> RunScript(const std::vector<TableStep>& script, int32_t (*allocate)(QvObjectBase*),
                               std::vector<TableState>* states) {
    ObjectTable_Reset();
    std::vector<int32_t> got;
    uintptr_t next = 0;
    for (const TableStep& step : script) {
        switch (step.op) {
        case 'a':
            for (int32_t i = 0; i < step.n; ++i) got.push_back(allocate(Fake(next++)));
            break;
        case 'r': ObjectTable_ReleaseSlot(step.n); break;
        case 'w': SweepWindow = {step.n, step.m}; break;
        case 'c': ObjectTable_EmptyFreeStack(); break;
        }
        states->push_back(Snapshot());
    }
    std::fill(g_ObjectTable.slots, g_ObjectTable.slots + g_ObjectTable.capacity, nullptr);
    SweepWindow = {};
    return got;
}

TEST_F(ObjectTableTest, InlineRegistrationTakesWhatTheGeneralOneTakes) {
    const std::vector<std::vector<TableStep>> scripts = {
        {{'a', 5, 0}, {'r', 2, 0}, {'r', 4, 0}, {'a', 3, 0}},
        {{'a', 10, 0}, {'w', 0, 8, }, {'r', 3, 0}, {'r', 9, 0}, {'a', 4, 0}, {'w', 0, 0}, {'a', 2, 0}},
        {{'a', 120, 0}, {'w', 100, 150}, {'a', 40, 0}, {'r', 120, 0}, {'r', 20, 0}, {'a', 3, 0}},
        {{'a', 50, 0}, {'c', 0, 0}, {'r', 7, 0}, {'a', 2, 0}, {'w', 40, 60}, {'r', 45, 0}, {'a', 3, 0}},
        {{'a', 200, 0}, {'r', 150, 0}, {'r', 10, 0}, {'w', 5, 20}, {'a', 2, 0}, {'w', 0, 0}, {'c', 0, 0},
         {'a', 2, 0}},
        {{'w', 0, 100}, {'a', 60, 0}, {'r', 110, 0}, {'r', 100, 0}, {'a', 70, 0}},
    };
    for (size_t k = 0; k < scripts.size(); ++k) {
        SCOPED_TRACE(k);
        std::vector<TableState> inlined, general;
        const std::vector<int32_t> a = RunScript(scripts[k], AllocObjectSlot, &inlined);
        const std::vector<int32_t> b = RunScript(scripts[k], AllocObjectSlotSlow, &general);
        EXPECT_EQ(a, b);
        ASSERT_EQ(inlined.size(), general.size());
        for (size_t i = 0; i < inlined.size(); ++i) EXPECT_TRUE(inlined[i] == general[i]) << "after step " << i;
    }
}

}  // namespace
