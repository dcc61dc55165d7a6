// The collector's steps: incremental marking against the window, the dispose
// pass, the sweep, promotion and compaction, the per-frame budget, the policy
// and the messages.
#include <string>
#include <vector>

#include "core/gc_test_support.h"
#include "core/weak_ref.h"

namespace {

using GCCollectTest = CollectorTest;

// Fault guarded: an object made after the window was fixed must not be swept by
// the collection in progress, even though it is in generation 0 and was never
// traced.
TEST_F(GCCollectTest, StructMadeDuringIncrementalCollectionAndStoredInGlobalSurvives) {
    QvObjectBase* hub = NewStruct();
    global->AddObjectMember("hub", hub);
    for (int i = 0; i < 300; ++i) hub->AddObjectMember(("c" + std::to_string(i)).c_str(), NewStruct());
    std::vector<int32_t> garbage;
    for (int i = 0; i < 50; ++i) garbage.push_back(NewStruct()->tableIndex);

    GCBudgetMicroseconds = -1;  // every slice stops at its first time check
    GC_Collect(-1);
    ASSERT_TRUE(GCCollectionInProgress);
    EXPECT_EQ(GCSliceWork, 32);

    QvObjectBase* late = NewStruct();
    const int32_t lateIndex = late->tableIndex;
    EXPECT_FALSE(SweepWindow.Contains(lateIndex));
    global->AddObjectMember("late", late);

    RunToCompletion();
    EXPECT_TRUE(Alive(late, lateIndex));
    EXPECT_TRUE(Alive(hub, hub->tableIndex));
    for (int32_t index : garbage) EXPECT_EQ(ObjectTable_Get(index), nullptr) << index;
    EXPECT_EQ(GC_Generation(0).collected, 50);
}

// Fault guarded: a new object stored into an already traced object inside the
// window would be freed with nothing pointing the sweep at it.
TEST_F(GCCollectTest, StoreIntoTracedOwnerDuringCollectionKeepsOldUntracedTarget) {
    QvObjectBase* owner = NewStruct();
    global->AddObjectMember("owner", owner);
    QvObjectBase* loose = NewStruct();  // unreachable when the collection starts
    for (int i = 0; i < 200; ++i) owner->AddObjectMember(("c" + std::to_string(i)).c_str(), NewStruct());
    GCBudgetMicroseconds = -1;
    GC_Collect(-1);
    ASSERT_TRUE(GCCollectionInProgress);
    ASSERT_FALSE(owner->markFrame < MarkFrame);  // traced in the first slice
    owner->AddObjectMember("loose", loose);
    RunToCompletion();
    EXPECT_TRUE(Alive(loose, loose->tableIndex));
}

TEST_F(GCCollectTest, DisposeRunsOnceAndTheObjectDiesInTheNextCycle) {
    InfoFlag15 = true;
    InstallCallable();
    QvObjectBase* doomed = NewStruct();
    doomed->AddObjectMember("dispose", NewCallable());
    const int32_t index = doomed->tableIndex;
    const int32_t frame = GCFrame;

    GC_Collect(0);
    EXPECT_EQ(DisposeCalls, 1);
    EXPECT_EQ(LastDisposedSelf, doomed);
    EXPECT_TRUE(Alive(doomed, index)) << "the collection that calls dispose frees nothing";
    EXPECT_FALSE(GCCollectionInProgress);
    EXPECT_EQ(GCFrame, frame) << "an abandoned collection is not counted";

    GC_Collect(0);
    EXPECT_EQ(DisposeCalls, 1) << "no second call";
    EXPECT_EQ(ObjectTable_Get(index), nullptr);
}

TEST_F(GCCollectTest, ObjectBroughtBackAfterDisposeGetsANewCallWhenItDiesAgain) {
    InfoFlag15 = true;
    InstallCallable();
    QvObjectBase* o = NewStruct();
    o->AddObjectMember("dispose", NewCallable());
    GC_Collect(4);
    ASSERT_EQ(DisposeCalls, 1);
    ASSERT_NE(o->flags & kObjectFlagDisposed, 0u);

    global->AddObjectMember("back", o);
    GC_Collect(4);
    EXPECT_EQ(o->flags & kObjectFlagDisposed, 0u) << "marking clears the disposed flag";

    global->AddNullMember("back");
    GC_Collect(4);
    EXPECT_EQ(DisposeCalls, 2);
}

// Each header form calls only its own dispose member: "dispose" with the
// object model, else "@@Dispose@@" while the game runs; an object holding
// the other one's name is freed without a call.
TEST_F(GCCollectTest, EachHeaderFormCallsItsOwnDisposeMember) {
    InstallCallable();
    struct Case {
        bool objectModel;
        const char* member;
        bool running;
        int calls;
    } cases[] = {
        {true, "dispose", false, 1},      {true, "@@Dispose@@", true, 0},  {false, "@@Dispose@@", true, 1},
        {false, "@@Dispose@@", false, 0}, {false, "dispose", true, 0},
    };
    static bool running = false;
    const GCGameRunningQuery savedQuery = GC_GameRunningQuery();
    GC_SetGameRunningQuery([] { return running; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + (c.objectModel ? " (object model)" : "") + (c.running ? " running" : ""));
        InfoFlag15 = c.objectModel;
        running = c.running;
        DisposeCalls = 0;
        QvObjectBase* o = NewStruct();
        o->AddObjectMember(c.member, NewCallable());
        const int32_t index = o->tableIndex;
        GC_Collect(0);
        EXPECT_EQ(DisposeCalls, c.calls);
        if (c.calls > 0) {
            EXPECT_EQ(LastDisposedSelf, o);
            EXPECT_TRUE(Alive(o, index));
            GC_Collect(0);
            EXPECT_EQ(DisposeCalls, c.calls) << "no second call";
        }
        EXPECT_EQ(ObjectTable_Get(index), nullptr);
    }
    GC_SetGameRunningQuery(savedQuery);
}

TEST_F(GCCollectTest, NoDisposeCallWithoutTheObjectModelsCallOperation) {
    InfoFlag15 = true;
    QvObjectBase* o = NewStruct();
    o->AddObjectMember("dispose", NewCallable());
    const int32_t index = o->tableIndex;
    GC_Collect(0);
    EXPECT_EQ(DisposeCalls, 0);
    EXPECT_EQ(ObjectTable_Get(index), nullptr);
}

TEST_F(GCCollectTest, GenerationOnePromotesNothingAndGenerationTwoOnlyGenerationZero) {
    for (int i = 0; i < 10; ++i) NewStruct();  // garbage below the survivors
    QvObjectBase* young = NewStruct();
    GC_SetCurrentAllocGeneration(1);
    QvObjectBase* middle = NewStruct();
    GC_SetCurrentAllocGeneration(0);
    global->AddObjectMember("young", young);
    global->AddObjectMember("middle", middle);

    GC_Collect(1);
    EXPECT_EQ(young->generation, 0);
    EXPECT_EQ(middle->generation, 1);

    GC_Collect(2);
    EXPECT_EQ(young->generation, 1);
    EXPECT_EQ(middle->generation, 1);
    EXPECT_EQ(global->generation, 4);
    // Compaction slid the survivors down to the lowest free slots.
    EXPECT_EQ(young->tableIndex, 1);
    EXPECT_EQ(middle->tableIndex, 2);
    EXPECT_EQ(ObjectTable_Get(1), young);
    EXPECT_EQ(GC_Generation(1).lowIndex, 1);
    EXPECT_EQ(GC_Generation(1).highIndex, 2);
    EXPECT_EQ(GC_Generation(0).highIndex, -1);
    EXPECT_EQ(g_ObjectTable.freeCount, 0);
    EXPECT_TRUE(GC_Generation(1).rememberedSet->Contains(young)) << "remembered entries move up with promotion";
}

TEST_F(GCCollectTest, SweptWeakReferenceTargetReadsBackAsPtrZero) {
    for (bool threadOn : {false, true}) {
        CollectorThreadOn = CollectorThreadWanted = threadOn;
        QvObjectBase* target = NewStruct();
        auto* ref = new CWeakRef(target);
        global->AddObjectMember("ref", ref);
        GC_Collect(0);
        GC_WaitForThreadPass();
        GC_ProcessDeferredFrees();
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        WeakRef_GetRef(ref, nullptr, &result, 0, nullptr);
        EXPECT_EQ(result.Kind(), VALUE_PTR) << threadOn;
        EXPECT_EQ(result.ptr, nullptr) << threadOn;
    }
}

// Fault guarded: a weak reference freed on the collector thread used to take
// itself off its living target's list there, racing with the main thread.
TEST_F(GCCollectTest, DeadWeakReferenceLeavesItsLivingTargetBeforeHandOver) {
    CollectorThreadOn = CollectorThreadWanted = true;
    GC_SetCurrentAllocGeneration(4);
    QvObjectBase* target = NewStruct();  // alive, and not traced by a collection of 0
    GC_SetCurrentAllocGeneration(0);
    global->AddObjectMember("target", target);
    new CWeakRef(target);  // unreachable
    ASSERT_EQ(target->weakRefCount, 1);
    GC_Collect(0);
    EXPECT_EQ(target->weakRefCount, 0) << "detached by the sweep, before the thread runs";
    GC_WaitForThreadPass();
    GC_ProcessDeferredFrees();
}

struct SliceCase {
    float smoothedGrowth;
    int32_t expectedWork;
};

// A slice past its deadline stops at the first time check after the minimum
// work: the budget is overrun by at most the minimum work and 31 entries.
TEST_F(GCCollectTest, FrameStepStaysWithinBudgetPlusMinimumWork) {
    const SliceCase cases[] = {{0.0f, 32}, {64.0f, 64}, {100.0f, 128}, {300.0f, 320}};
    for (const SliceCase& c : cases) {
        GC_ResetCollectorState();
        QvObjectBase* hub = NewStruct();
        global->AddObjectMember("hub", hub);
        for (int i = 0; i < 1000; ++i) hub->AddObjectMember(("c" + std::to_string(i)).c_str(), NewStruct());
        GCBudgetMicroseconds = -1;
        GCSmoothedGrowth = c.smoothedGrowth;
        GC_Collect(-1);
        EXPECT_TRUE(GCCollectionInProgress);
        EXPECT_EQ(GCSliceWork, c.expectedWork) << c.smoothedGrowth;
        GCBudgetMicroseconds = 100;
        RunToCompletion();
        global->AddNullMember("hub");
        GC_Collect(4);
    }
}

TEST_F(GCCollectTest, FrameStepWithTheDefaultBudgetSpreadsALargeMarkOverFrames) {
    QvObjectBase* hub = NewStruct();
    global->AddObjectMember("hub", hub);
    for (int i = 0; i < 20000; ++i) hub->AddObjectMember(("k" + std::to_string(i)).c_str(), NewStruct());
    const int steps = RunToCompletion();
    EXPECT_GT(steps, 1);
    EXPECT_EQ(GC_Generation(0).touched, 20001);
    EXPECT_EQ(GC_Generation(0).collected, 0);
}

TEST_F(GCCollectTest, MultithreadGCOffFreesEverythingInsideTheSweep) {
    CollectorThreadOn = true;
    EXPECT_TRUE(GC_DebugEventCommand("MultithreadGCOff"));
    EXPECT_FALSE(GC_DebugEventCommand("SomethingElse"));
    for (int i = 0; i < 5; ++i) NewStruct()->AddStringMember("s", "text");
    const int32_t requested = GCHandover.requested.load();
    GC_Collect(0);
    EXPECT_FALSE(CollectorThreadOn);
    EXPECT_EQ(GCHandover.count, 0);
    EXPECT_EQ(GCHandover.requested.load(), requested);
    int pooled = 0;
    for (QvObjectBase* o = ObjectFreePools[OBJECT_KIND_STRUCT].head; o != nullptr; o = o->poolNext) ++pooled;
    EXPECT_EQ(pooled, 5);

    // Back on: the next collection takes the switch before its sweep and hands
    // its dead objects over.
    EXPECT_TRUE(GC_DebugEventCommand("MultithreadGCOn"));
    for (int i = 0; i < 3; ++i) NewStruct();
    GC_Collect(0);
    EXPECT_TRUE(CollectorThreadOn);
    EXPECT_EQ(GCHandover.count, 3);
    EXPECT_EQ(GCHandover.requested.load(), requested + 1);
}

TEST_F(GCCollectTest, CollectRequestCollectsUpToGenerationThreeInOneStep) {
    QvObjectBase* hub = NewStruct();
    global->AddObjectMember("hub", hub);
    for (int i = 0; i < 2000; ++i) hub->AddObjectMember(("c" + std::to_string(i)).c_str(), NewStruct());
    GCBudgetMicroseconds = -1;
    GC_Collect(-1);
    ASSERT_TRUE(GCCollectionInProgress);
    CollectRequest = true;
    GC_Collect(-1);
    EXPECT_TRUE(GCFinishedThisStep);
    EXPECT_EQ(GCCollectedGeneration, 3);
    EXPECT_FALSE(CollectRequest);
}

TEST_F(GCCollectTest, NothingRunsWithoutAutoCollectOrRequest) {
    AutoCollect = false;
    const int32_t index = NewStruct()->tableIndex;
    GC_Collect(0);
    EXPECT_NE(ObjectTable_Get(index), nullptr);
    EXPECT_EQ(GCFrame, 0);
}

struct PolicyCase {
    const char* name;
    int32_t generation;
    int32_t touchedBaseline, collectedBaseline, touched, collected;
    float ratio;
    int64_t time, youngerTime;
    int32_t expected;
};

TEST_F(GCCollectTest, PolicyPicksTheNextGeneration) {
    const PolicyCase cases[] = {
        {"never measured", 0, 0, 0, 500, 0, 1.0f, 0, 0, 0},
        {"too small to matter", 0, 100, 10, 150, 10, 1.0f, 100, 0, 0},
        {"survivors grew", 0, 300, 200, 600, 100, 4096.0f, 100, 0, 1},
        {"ratio zero", 1, 300, 0, 300, 0, 0.0f, 100, 0, 2},
        {"collecting little for its ratio", 0, 1000, 0, 1000, 100, 1.0f, 100, 0, 1},
        {"traversal much slower than younger", 2, 1000, 0, 1000, 900, 0.1f, 3000, 1000, 3},
        {"top stays at three", 3, 1000, 0, 5000, 0, 1.0f, 100, 0, 3},
        {"healthy", 1, 1000, 500, 1000, 500, 0.1f, 100, 1000, 0},
    };
    for (const PolicyCase& c : cases) {
        GC_ResetBarrierState();
        GCGeneration& e = GC_Generation(c.generation);
        e.touchedBaseline = c.touchedBaseline;
        e.collectedBaseline = c.collectedBaseline;
        e.touched = c.touched;
        e.collected = c.collected;
        e.ratio = c.ratio;
        e.traversalTime = c.time;
        if (c.generation > 0) GC_Generation(c.generation - 1).traversalTime = c.youngerTime;
        EXPECT_EQ(GC_ChooseNextGeneration(c.generation), c.expected) << c.name;
    }
}

TEST_F(GCCollectTest, MovingUpFromGenerationThreeRenewsItsBaseline) {
    GCGeneration& e = GC_Generation(3);
    e.touchedBaseline = 100;
    e.collectedBaseline = 90;
    e.touched = 5000;
    e.collected = 0;
    EXPECT_EQ(GC_ChooseNextGeneration(3), 3);
    EXPECT_EQ(e.touchedBaseline, 5000);
}

TEST_F(GCCollectTest, EntryInWrongSlotIsReportedAndItsRealSlotReleased) {
    QvObjectBase* o = NewStruct();
    const int32_t real = o->tableIndex;
    o->tableIndex = real + 40;  // corrupted bookkeeping
    GC_Collect(0);
    EXPECT_NE(console.text.find("Entry in wrong slot - entry = " + std::to_string(real + 40) +
                                ", actual = " + std::to_string(real) + "\n"),
              std::string::npos);
    EXPECT_EQ(ObjectTable_Get(real), nullptr);
}

// Fault guarded: an object a table reset forgot (a remembered generation-4
// object, as a game's load makes) kept its old index and stayed in the
// remembered set. Marked as a root, it set the bit of the struct that took its
// slot, so that struct outlived its unmarked array, and freeing the struct
// later released the freed array.
TEST_F(GCCollectTest, ObjectsForgottenByATableResetMarkNothing) {
    GC_SetCurrentAllocGeneration(4);
    QvObjectBase* forgotten = NewStruct();
    GC_SetCurrentAllocGeneration(0);
    GC_Generation(4).AddObject(forgotten);
    QvObjectBase* oldGlobal = global;
    ObjectTable_Reset();
    EXPECT_EQ(forgotten->tableIndex, -1);
    EXPECT_EQ(GC_Generation(4).rememberedSet->Count(), 0);

    GC_SetCurrentAllocGeneration(4);
    global = NewStruct();
    GC_SetCurrentAllocGeneration(0);
    GC_Generation(4).AddObject(global);
    GlobalObject = global;
    QvObjectBase* garbage = NewStruct();
    ASSERT_EQ(garbage->tableIndex, 1);  // the forgotten object's old slot
    RValue one{};
    one.kind = VALUE_REAL;
    RValue list{};
    list.arr = NewArrayWith(&one, 1);
    list.kind = VALUE_ARRAY;
    garbage->AddValueMember("list", &list);
    ReleaseValue(&list);

    GC_Collect(4);
    EXPECT_EQ(ObjectTable_Get(1), nullptr);
    EXPECT_EQ(g_ObjectTable.count, 1);  // the new global only
    forgotten->FreeNow(false);
    oldGlobal->FreeNow(false);
}

TEST_F(GCCollectTest, StatisticsOfAFinishedCollection) {
    for (int i = 0; i < 7; ++i) NewStruct();
    global->AddObjectMember("kept", NewStruct());
    GC_Collect(0);
    const GCGeneration& g0 = GC_Generation(0);
    EXPECT_EQ(g0.collected, 7);
    EXPECT_EQ(g0.touched, 1);
    EXPECT_EQ(g0.touchedBaseline, 1);
    EXPECT_EQ(g0.collectedBaseline, 7);
    EXPECT_EQ(g0.lastCollected, 0);
    EXPECT_EQ(GCFrame, 1);
    EXPECT_EQ(SweepWindow.Size(), 0);
    EXPECT_FALSE(GCCollectionInProgress);
}

TEST_F(GCCollectTest, ValueVisitorsReachObjectsAndAccessors) {
    QvObjectBase* a = NewStruct();
    RValue v{};
    v.kind = VALUE_ACCESSOR;
    v.obj = a;
    GCObjectList list;
    GC_CollectValueObject(v, &list);
    RValue real{};
    GC_CollectValueObject(real, &list);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.items[0], a);

    MarkFrame = 3;
    uint32_t bitmap[8] = {};
    EXPECT_TRUE(GC_MarkValueSelf(v, bitmap, 256));
    EXPECT_FALSE(GC_MarkValueSelf(v, bitmap, 256)) << "already marked in this cycle";
    EXPECT_NE(bitmap[a->tableIndex >> 5] & (1u << (a->tableIndex & 31)), 0u);
}

}  // namespace
