// The pools (lowest free slot, growth by 16, ds_exists), nested ownership
// (self-nesting, cycles, shared marks destroyed once), the collector proxy
// across real collections, and shutdown.
#include <gtest/gtest.h>

#include "core/gc_test_support.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "data/ds_test_values.h"
#include "vm/runtime_error.h"

namespace {

class DsPoolsTest : public ::testing::Test {
protected:
    // The tests assert exact indices such as 0 and 1, so containers left over from elsewhere would
    // shift them. Freeing at the start as well as at the end makes creation begin at slot 0.
    void SetUp() override { Ds_FreeAll(); }
    void TearDown() override {
        Ds_FreeAll();
        ErrorsSuppressed = false;
    }
    // Builds the value a container uses to own another: the index as a real, with the mark added
    // to the kind bits. Without the mark the same number is plain data.
    static RValue Marked(int32_t index, uint32_t mark) {
        RValue v = DsReal(index);
        v.kind |= mark;
        return v;
    }
};

TEST_F(DsPoolsTest, FreedSlotIsReusedLowestFirst) {
    EXPECT_EQ(DsList_Create(), 0);
    EXPECT_EQ(DsList_Create(), 1);
    EXPECT_EQ(DsList_Create(), 2);
    DsList_Destroy(1);
    // Slot 1 is refilled while slot 2 is still in use, so a new index can be lower than existing
    // ones and says nothing about age.
    EXPECT_EQ(DsList_Create(), 1);
    DsList_Destroy(2);
    EXPECT_EQ(DsList_Create(), 2);
    EXPECT_FALSE(Ds_Exists(3, DS_KIND_LIST));
    // Kinds are independent: the first of each is 0.
    EXPECT_EQ(DsMap_Create(), 0);
    EXPECT_EQ(DsGridCreate(2, 2), 0);
    EXPECT_EQ(DsStack_Create(), 0);
    EXPECT_EQ(DsQueue_Create(), 0);
    EXPECT_EQ(DsPriority_Create(), 0);
}

TEST_F(DsPoolsTest, SeventeenthContainerGrowsTheTableBySixteen) {
    for (int i = 0; i < 17; ++i) EXPECT_EQ(DsStack_Create(), i);
    // Sixteen stacks fill the first table and the seventeenth adds 16 more slots, giving 32. The
    // loop below checks that the stacks made before the growth are still found.
    EXPECT_EQ(DsStackPool.capacity, 32);
    for (int i = 0; i < 17; ++i) EXPECT_TRUE(Ds_Exists(i, DS_KIND_STACK)) << i;
    int32_t slots = 0;
    EXPECT_EQ(DsStacks_CountUsed(&slots), 17);
    // The slot count reports slots handed out so far, not the capacity of 32.
    EXPECT_EQ(slots, 17);
}

TEST_F(DsPoolsTest, ExistsNeverRaises) {
    const int32_t map = DsMap_Create();
    EXPECT_TRUE(Ds_Exists(map, DS_KIND_MAP));
    DsMap_Destroy(map);
    EXPECT_FALSE(Ds_Exists(map, DS_KIND_MAP));
    EXPECT_FALSE(Ds_Exists(-1, DS_KIND_MAP));
    EXPECT_FALSE(Ds_Exists(0, 7));
    DsMap_Destroy(map);  // a freed slot inside the pool: nothing
    EXPECT_THROW(DsMap_Destroy(DsMapPool.count), QvZSLException);  // past the pool
    try {
        DsStack_Destroy(0);
        ADD_FAILURE();
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "Data structure with index does not exist.");
    }
    const int32_t q = DsQueue_Create();
    DsQueue_Destroy(q);
    // A second destroy raises for a queue even though its slot lies inside the pool; for a map the
    // same call does nothing.
    EXPECT_THROW(DsQueue_Destroy(q), QvZSLException);
    ErrorsSuppressed = true;
    // With errors suppressed the lookup returns null instead of raising, so callers have to be
    // ready for a null list.
    EXPECT_EQ(GetDsList(5), nullptr);
}

TEST_F(DsPoolsTest, ClearingDestroysMarkedContainersOnly) {
    const int32_t owner = DsList_Create();
    const int32_t nestedMap = DsMap_Create();
    const int32_t nestedList = DsList_Create();
    CDS_List* list = GetDsList(owner);
    list->Add(Marked(nestedMap, kDsNestedMapMark));
    list->Add(Marked(nestedList, kDsNestedListMark));
    list->Add(Marked(40, kDsNestedMapMark));  // outside the pool: ignored
    list->Add(DsReal(nestedList));            // no mark: not owned
    // Clearing destroys the marked containers but not the list itself. An index outside the pool
    // has to be skipped, because destroying it directly would raise, as the map case above shows.
    list->Clear();
    EXPECT_FALSE(Ds_Exists(nestedMap, DS_KIND_MAP));
    EXPECT_FALSE(Ds_Exists(nestedList, DS_KIND_LIST));
    EXPECT_TRUE(Ds_Exists(owner, DS_KIND_LIST));
    EXPECT_EQ(list->Size(), 0);
}

TEST_F(DsPoolsTest, DeletingAMarkedEntryKeepsTheContainer) {
    const int32_t owner = DsMap_Create();
    const int32_t nested = DsList_Create();
    DsMapAddList(owner, "l", nested);
    // Delete removes only the entry, so the nested list lives on without an owner and can be added
    // again. DsMapClear, by contrast, destroys what the marks name.
    DsMap_Get(owner)->Delete(DsText("l"));
    EXPECT_TRUE(Ds_Exists(nested, DS_KIND_LIST));
    DsMapAddList(owner, "l", nested);
    DsMapClear(owner);
    EXPECT_FALSE(Ds_Exists(nested, DS_KIND_LIST));
    // The nested list is gone by now, and adding it raises instead of storing a mark for a list
    // that does not exist.
    EXPECT_THROW(DsMapAddList(owner, "l", nested), QvZSLException);
}

// Fault guarded: a map nested in itself is destroyed again while its own
// destruction is under way (a double free).
TEST_F(DsPoolsTest, MapNestedInItselfIsDestroyedOnce) {
    const int32_t self = DsMap_Create();
    DsMap_Get(self)->Add(DsText("me"), Marked(self, kDsNestedMapMark));
    // The second entry repeats the mark, so skipping only the first mention of the map itself
    // would not be enough.
    DsMap_Get(self)->Add(DsText("again"), Marked(self, kDsNestedMapMark));
    DsMapClear(self);  // clearing does not destroy the map being cleared
    EXPECT_TRUE(Ds_Exists(self, DS_KIND_MAP));
    DsMap_Get(self)->Add(DsText("me"), Marked(self, kDsNestedMapMark));
    DsMap_Destroy(self);
    EXPECT_FALSE(Ds_Exists(self, DS_KIND_MAP));
}

TEST_F(DsPoolsTest, CyclesAndSharedMarksDestroyEachContainerOnce) {
    // Map a owns list b, which owns a again and also the shared map; list c owns the shared map
    // too. Destroying a must therefore end the cycle and take b and the shared map along, while c
    // keeps a mark whose target is gone.
    const int32_t a = DsMap_Create();
    const int32_t b = DsList_Create();
    const int32_t c = DsList_Create();
    const int32_t shared = DsMap_Create();
    DsMap_Get(a)->Add(DsText("b"), Marked(b, kDsNestedListMark));
    GetDsList(b)->Add(Marked(a, kDsNestedMapMark));
    GetDsList(b)->Add(Marked(shared, kDsNestedMapMark));
    GetDsList(c)->Add(Marked(shared, kDsNestedMapMark));
    GetDsList(c)->Add(Marked(c, kDsNestedListMark | kDsNestedMapMark));  // both bits: read as a map
    DsMap_Destroy(a);
    EXPECT_FALSE(Ds_Exists(a, DS_KIND_MAP));
    EXPECT_FALSE(Ds_Exists(b, DS_KIND_LIST));
    EXPECT_FALSE(Ds_Exists(shared, DS_KIND_MAP));
    // With fresh pools, c is list 1 and the shared map is map 1. The entry with both bits is read
    // as map 1, so it leads to the same empty slot as the entry before it and not back to c.
    DsList_Destroy(c);  // finds the shared map's slot empty
    EXPECT_FALSE(Ds_Exists(c, DS_KIND_LIST));
}

// Fault guarded: destroying a container destroyed its nested containers by
// recursion, so a long script-made chain overflowed the native stack.
TEST_F(DsPoolsTest, LongNestedChainsAreDestroyedWithoutRecursion) {
    // At even 100 bytes a frame, 200,000 nested calls would need about 20 MB, more than a usual
    // native stack, so a recursive destroy would crash here.
    constexpr int32_t kLinks = 200000;
    // Chains can be torn down from their head or by freeing every pool, and both ways have to cope
    // with the depth.
    for (const bool throughFreeAll : {false, true}) {
        const int32_t head = DsList_Create();
        int32_t last = head;
        bool lastIsList = true;
        for (int32_t i = 0; i < kLinks; ++i) {
            // The remainder is 0 for i = 0, 1000 and so on, giving 200 maps among 200,000 links.
            // The first link is already a map, so ownership passes from list to map and from map
            // to list.
            const bool nextIsList = (i % 1000) != 0;  // a map now and then (each map owns a 256-bucket table)
            const int32_t next = nextIsList ? DsList_Create() : DsMap_Create();
            const RValue mark = Marked(next, nextIsList ? kDsNestedListMark : kDsNestedMapMark);
            if (lastIsList) {
                GetDsList(last)->Add(mark);
            } else {
                DsMap_Get(last)->Add(DsText("next"), mark);
            }
            last = next;
            lastIsList = nextIsList;
        }
        if (throughFreeAll) {
            Ds_FreeAll();
        } else {
            DsList_Destroy(head);
        }
        EXPECT_FALSE(Ds_Exists(head, DS_KIND_LIST));
        // List and map indices overlap, so the kind of the last link has to be remembered to look
        // in the right pool.
        EXPECT_FALSE(Ds_Exists(last, lastIsList ? DS_KIND_LIST : DS_KIND_MAP));
        EXPECT_EQ(DsList_Create(), 0) << "every list slot is free again";
        EXPECT_EQ(DsMap_Create(), 0) << "every map slot is free again";
        // Removes the two containers just created, so the next round starts from empty pools
        // again.
        Ds_FreeAll();
    }
}

TEST_F(DsPoolsTest, ListAddRealMakesTheListOwnTheMap) {
    const int32_t list = DsListCreate();
    const int32_t map = DsMapCreate();
    // The number is taken as a map index and stored with the map mark, so the map dies with the
    // list and needs no destroy call of its own.
    DsListAddReal(list, map);
    DsListAddInt64(list, 5);
    EXPECT_EQ(GetDsList(list)->GetEntry(0)->kind, kDsNestedMapMark | VALUE_REAL);
    EXPECT_EQ(GetDsList(list)->GetEntry(1)->Kind(), uint32_t(VALUE_INT64));
    DsList_Destroy(list);
    EXPECT_FALSE(Ds_Exists(map, DS_KIND_MAP));
    EXPECT_THROW(DsListAddInt64(list, 1), QvZSLException);
}

TEST_F(DsPoolsTest, FreeAllEmptiesEveryPoolAndCreationRestartsAtZero) {
    DsMap_Create();
    DsList_Create();
    DsList_Create();
    DsGridCreate(3, 3);
    DsStack_Create();
    DsQueue_Create();
    DsPriority_Create();
    // The slot count is read and not assumed to be 2, because it survives Ds_FreeAll and earlier
    // tests may have raised it.
    const int32_t listSlots = DsListPool.count;
    ASSERT_GE(listSlots, 2);
    Ds_FreeAll();
    int32_t slots = 0;
    EXPECT_EQ(DsLists_CountUsed(&slots), 0);
    EXPECT_EQ(slots, listSlots);  // counts stay
    // The slot count is optional: null is accepted when only the number in use is wanted.
    EXPECT_EQ(DsMaps_CountUsed(nullptr), 0);
    EXPECT_EQ(DsGrids_CountUsed(nullptr), 0);
    EXPECT_EQ(DsPriorities_CountUsed(nullptr), 0);
    EXPECT_EQ(DsList_Create(), 0);
    EXPECT_EQ(DsMap_Create(), 0);
}

// ---- the collector ------------------------------------------------------------------------

class DsCollectorTest : public CollectorTest {
protected:
    // The base set-up has to run first because the global object is used here. Attaching the
    // container to it gives the proxies registered inside a path from a root during collections.
    void SetUp() override {
        CollectorTest::SetUp();
        Ds_FreeAll();
        root = new GCObjectContainer();
        RootObjectContainer = root;
        global->AddObjectMember("ObjectContainer", root);
    }
    void TearDown() override {
        // The containers go first, while the collector's objects that they refer to still exist.
        Ds_FreeAll();
        CollectorTest::TearDown();
    }
    static RValue StructValue(QvObjectBase* o) {
        RValue v{};
        v.kind = VALUE_OBJECT;
        v.obj = o;
        return v;
    }
    GCObjectContainer* root = nullptr;
};

TEST_F(DsCollectorTest, StructInAMapLivesAcrossACollectionUntilCleared) {
    const int32_t index = DsMap_Create();
    CDS_Map* map = DsMap_Get(index);
    QvObjectBase* kept = NewStruct();
    // The table index is saved now because the struct may not be read once it has been collected;
    // Alive takes both pointer and index for that reason.
    const int32_t keptIndex = kept->tableIndex;
    map->Add(DsText("s"), StructValue(kept));
    ASSERT_NE(map->proxy, nullptr);
    EXPECT_EQ(map->proxy->kindTag, OBJECT_KIND_CONTAINER);
    EXPECT_TRUE(root->objects->Contains(map->proxy));
    GC_Collect(0);
    EXPECT_TRUE(Alive(kept, keptIndex));
    // The second collection shows that the map keeps the struct alive every time and not just for
    // the first pass.
    GC_Collect(0);
    EXPECT_TRUE(Alive(kept, keptIndex));

    // Clear sets the map's own pointer to null, so the proxy is saved beforehand. It can still be
    // read afterwards because no collection has run yet, and its kindCode of -1 shows that it is
    // detached.
    DS_GCProxy* proxy = map->proxy;
    map->Clear();
    EXPECT_EQ(map->proxy, nullptr);
    EXPECT_EQ(proxy->kindCode, -1);
    EXPECT_FALSE(root->objects->Contains(proxy));
    GC_Collect(0);
    EXPECT_FALSE(Alive(kept, keptIndex));
}

TEST_F(DsCollectorTest, EveryKindKeepsWhatItHolds) {
    QvObjectBase* inList = NewStruct();
    QvObjectBase* inStack = NewStruct();
    QvObjectBase* inQueue = NewStruct();
    QvObjectBase* inGrid = NewStruct();
    QvObjectBase* asPriority = NewStruct();
    GetDsList(DsList_Create())->Add(StructValue(inList));
    DsStack_Checked(DsStack_Create())->Push(StructValue(inStack));
    CDS_Queue* q = DsQueue_Checked(DsQueue_Create());
    q->Enqueue(StructValue(inQueue));
    DsHeld out;
    q->Dequeue(&out);  // dequeued slots still hold their values
    // The output value refers to the struct as well. Releasing it leaves the queue's old slot as
    // the holder being tested.
    ReleaseValue(&out);
    DsGrid_Checked(DsGridCreate(2, 2))->Set(1, 1, StructValue(inGrid));
    DsPriority_Checked(DsPriority_Create())->Add(DsReal(1), StructValue(asPriority));
    const int32_t indices[] = {inList->tableIndex, inStack->tableIndex, inQueue->tableIndex, inGrid->tableIndex,
                               asPriority->tableIndex};
    QvObjectBase* objects[] = {inList, inStack, inQueue, inGrid, asPriority};
    // The loose struct is the control: nothing holds it, so its loss proves that the collection
    // really frees objects and that the survivors were kept by their containers.
    QvObjectBase* loose = NewStruct();
    const int32_t looseIndex = loose->tableIndex;
    GC_Collect(0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Alive(objects[i], indices[i])) << i;
    EXPECT_FALSE(Alive(loose, looseIndex));
    Ds_FreeAll();
    GC_Collect(0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Alive(objects[i], indices[i])) << i;
}

// A proxy exists only to show objects to the collector, so containers of numbers and text do
// without one. For the grid, Clear writes the text into the cells, which also must not create one.
TEST_F(DsCollectorTest, NumbersAndStringsMakeNoProxy) {
    CDS_List* list = GetDsList(DsList_Create());
    list->Add(DsReal(1));
    list->Add(DsText("t"));
    EXPECT_EQ(list->proxy, nullptr);
    CDS_Grid* grid = DsGrid_Checked(DsGridCreate(2, 2));
    grid->Clear(DsText("x"));
    EXPECT_EQ(grid->proxy, nullptr);
}

TEST_F(DsCollectorTest, RootPassMarksStoredObjects) {
    QvObjectBase* held = NewStruct();
    GetDsList(DsList_Create())->Add(StructValue(held));
    const uint32_t before = held->markFrame;
    // Moving the frame past the struct's current mark makes the struct count as unmarked, so the
    // equality below can only come from this pass.
    MarkFrame = before + 1;
    std::vector<uint32_t> bitmap(size_t(g_ObjectTable.capacity / 32 + 1));
    GC_MarkDataStructures(bitmap.data(), g_ObjectTable.capacity);
    EXPECT_EQ(held->markFrame, before + 1);
    // The bitmap has one bit per table slot, 32 to a word, and starts as zeros. Slot 37, for
    // example, is bit 5 of word 1.
    EXPECT_NE(bitmap[size_t(held->tableIndex) >> 5] & (1u << (held->tableIndex & 31)), 0u);
}

}  // namespace
