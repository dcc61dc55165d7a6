// The sweep and the collector thread's free pass against a model of what
// they must leave behind: which objects survive (and where, in which
// generation), the order of the hand-over list, the table's free stack, the
// collected count, weak references cleared, remembered sets, the order in
// which dead structs reach their pool and their member blocks the free list,
// string counts, and the memory manager's live blocks. Each case runs with
// the collector thread's path (the pass run at the next wait) and with the
// main thread's path (collector thread off).
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/block_pools.h"
#include "core/gc_test_support.h"
#include "core/weak_ref.h"
#include "vm/string_values.h"

namespace {

using GCSweepPassTest = CollectorTest;

enum MemberKind { kReals, kStrings, kArrays, kStructs, kMixed, kOwnedPointers };

// An owned ptr member's target: counts its destructions.
int OwnedTargetsDestroyed = 0;
struct CountedTarget : OwnedPointerObject {
    ~CountedTarget() override { ++OwnedTargetsDestroyed; }
};

struct SweepCase {
    const char* name;
    MemberKind kind;
    int32_t members;   // per struct: 2 fills a map of 8, 7 one of 16, 20 one of 64
    bool weakRefs;     // a living weak reference to every struct
    bool remembered;   // every struct once stored into the global object
    int32_t generation;  // the generation collected
    bool keptMapsFull = false;  // no more emptied maps may be kept: dead ones are freed
};

// One collected object of the population and whether it must survive.
struct Made {
    QvObjectBase* object;
    int32_t index;
    int32_t tag;  // read while it lives: arrays and weak references are destroyed
    bool alive;
    bool smallMap = false;  // a struct whose map has the first capacity (SortedDead)
};

class Population {
public:
    // Names of the global object's members are new for every population:
    // an earlier one's survivors stay where they are.
    Population(QvObjectBase* global, const SweepCase& c) : global_(global), case_(c), prefix_(NextPrefix()) {}

    void Build(int32_t units) {
        // Every struct inherits from one prototype, which a dead one lets go.
        QvObjectBase* proto = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        global_->AddObjectMember(Global("proto").c_str(), proto);
        Add(proto, true);
        for (int32_t k = 0; k < units; ++k) {
            const bool alive = k % 3 == 1;
            QvObjectBase* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
            s->prototype = proto;
            GC_RecordReference(s, proto);
            Add(s, alive);
            structs_.push_back(s);
            for (int32_t m = 0; m < case_.members; ++m) AddMember(s, k, m, alive);
            if (alive) global_->AddObjectMember(Global("keep" + std::to_string(k)).c_str(), s);
            if (case_.remembered) {
                // The global object is older: the struct enters generation 0's
                // remembered set and stays there after the store is undone.
                const std::string name = Global("was" + std::to_string(k));
                global_->AddObjectMember(name.c_str(), s);
                global_->AddNullMember(name.c_str());
            }
            if (case_.weakRefs) {
                auto* ref = new CWeakRef(s);
                global_->AddObjectMember(Global("ref" + std::to_string(k)).c_str(), ref);
                Add(ref, true);
                refs_.push_back(ref);
            }
        }
    }

    // The member blocks of every dead struct in map order, taken before the
    // collection empties the maps.
    struct DeadBlocks {
        std::vector<RValue*> plain;     // released where the struct is freed
        std::vector<RValue*> deferred;  // strings and arrays: released at completion
        std::vector<RValue*> all;       // both, in map order
    };
    DeadBlocks BlocksOfDead() const {
        DeadBlocks b;
        for (const Made& m : SortedDead()) {
            if (m.tag != OBJECT_KIND_STRUCT || m.object->members == nullptr) continue;
            int32_t cursor = -1;
            int32_t id;
            RValue* v;
            while (m.object->members->Iterate(&cursor, &id, &v)) {
                const uint32_t kind = v->Kind();
                (kind == VALUE_STRING || kind == VALUE_ARRAY ? b.deferred : b.plain).push_back(v);
                b.all.push_back(v);
            }
        }
        return b;
    }

    std::vector<Made> SortedDead() const {
        std::vector<Made> dead;
        for (const Made& m : made_) {
            if (m.alive) continue;
            dead.push_back(m);
            const PropertyMap* map = m.tag == OBJECT_KIND_STRUCT ? m.object->members : nullptr;
            dead.back().smallMap = map != nullptr && map->Capacity() == PropertyMapPolicy::kInitialCapacity;
        }
        std::sort(dead.begin(), dead.end(), [](const Made& a, const Made& b) { return a.index < b.index; });
        return dead;
    }

    const std::vector<Made>& All() const { return made_; }
    const std::vector<CWeakRef*>& Refs() const { return refs_; }
    const std::vector<QvObjectBase*>& Structs() const { return structs_; }
    struct Held {
        RValue value;
        bool alive;
    };
    std::vector<Held>& HeldStrings() { return held_; }
    int32_t OwnedTargetsOfDead() const { return ownedDead_; }

private:
    void Add(QvObjectBase* o, bool alive) { made_.push_back(Made{o, o->tableIndex, o->kindTag, alive}); }

    void AddMember(QvObjectBase* s, int32_t k, int32_t m, bool alive) {
        const std::string name = "m" + std::to_string(m);
        MemberKind kind = case_.kind;
        if (kind == kMixed) kind = MemberKind(m % 4);
        switch (kind) {
        case kReals: s->AddRealMember(name.c_str(), double(k * 100 + m)); break;
        case kStrings: {
            s->AddStringMember(name.c_str(), ("text" + std::to_string(k) + "_" + std::to_string(m)).c_str());
            if (m == 0) {  // a copy held here: a dead struct's count must come back to 1
                RValue copy{};
                copy.kind = VALUE_UNDEFINED;
                CopyValue(&copy, s->FindMember(name.c_str()));
                held_.push_back(Held{copy, alive});
            }
            break;
        }
        case kArrays: {
            RValue item{};
            item.kind = VALUE_REAL;
            item.real = double(m);
            RefDynamicArrayOfRValue* a = NewArrayWith(&item, 1);
            RValue v{};
            v.kind = VALUE_ARRAY;
            v.arr = a;
            s->AddValueMember(name.c_str(), &v);
            Add(a, alive);  // reachable only through its struct
            break;
        }
        case kStructs: {
            QvObjectBase* child = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
            child->AddRealMember("x", double(m));
            s->AddObjectMember(name.c_str(), child);
            // Every other child is kept by the global object as well: a dead
            // struct's member does not take it along.
            const bool kept = k % 2 == 0;
            if (kept) global_->AddObjectMember(Global("child" + std::to_string(k) + "_" + name).c_str(), child);
            Add(child, alive || kept);
            break;
        }
        case kOwnedPointers: {
            RValue* v = s->GetOrAddMember(name.c_str());
            v->kind = VALUE_PTR;
            v->flags = kOwnedPointerFlag;
            v->ptr = new CountedTarget();
            if (!alive) ++ownedDead_;
            break;
        }
        case kMixed: break;
        }
    }

    static std::string NextPrefix() {
        static int32_t populations = 0;
        return "p" + std::to_string(populations++) + "_";
    }
    std::string Global(const std::string& name) const { return prefix_ + name; }

    QvObjectBase* global_;
    const SweepCase& case_;
    const std::string prefix_;
    std::vector<Made> made_;
    std::vector<CWeakRef*> refs_;
    std::vector<QvObjectBase*> structs_;
    std::vector<Held> held_;
    int32_t ownedDead_ = 0;
};

// The first n blocks of the member block free list.
std::vector<RValue*> FreeListHead(size_t n) {
    std::vector<RValue*> blocks;
    for (void* b = MemberBlockFreeList.head; b != nullptr && blocks.size() < n; b = *static_cast<void**>(b))
        blocks.push_back(static_cast<RValue*>(b));
    return blocks;
}

// The struct pool from its head, n entries.
std::vector<QvObjectBase*> StructPoolHead(size_t n) {
    std::vector<QvObjectBase*> objects;
    for (QvObjectBase* o = ObjectFreePools[OBJECT_KIND_STRUCT].head; o != nullptr && objects.size() < n;
         o = o->poolNext)
        objects.push_back(o);
    return objects;
}

const SweepCase kCases[] = {
    {"two reals", kReals, 2, false, false, 0},
    {"seven reals", kReals, 7, false, false, 0},
    {"twenty reals", kReals, 20, false, false, 0},
    {"strings", kStrings, 3, false, false, 0},
    {"arrays", kArrays, 2, false, false, 0},
    {"structs, some kept elsewhere", kStructs, 2, false, false, 0},
    {"mixed", kMixed, 9, false, false, 0},
    {"weak references", kReals, 2, true, false, 0},
    {"remembered", kReals, 2, false, true, 1},
    {"promoted", kMixed, 5, true, false, 2},
    {"owned pointers", kOwnedPointers, 2, false, false, 0},
    {"no map may be kept", kMixed, 3, false, false, 0, true},
    {"no map may be kept, reals", kReals, 2, false, false, 1, true},
};

void RunCase(QvObjectBase* global, const SweepCase& c, bool threadOn, int64_t* liveDelta) {
    SCOPED_TRACE(std::string(c.name) + (threadOn ? " (collector thread)" : " (main thread)"));
    CollectorThreadOn = CollectorThreadWanted = threadOn;
    GC_StopThread();  // a handed-over pass runs on this thread at the next wait

    const int64_t liveBefore = MemoryManager::GetLiveBlockCount();
    Population p(global, c);
    p.Build(30);
    // Earlier dead structs in the pool and blocks on the free list: what the
    // collection adds must come in front of them.
    for (int i = 0; i < 3; ++i) {
        QvObjectBase* old = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        old->AddRealMember("old", 1.0);
        old->FreeNow(false);
    }
    const std::vector<QvObjectBase*> poolBefore = StructPoolHead(size_t(1) << 20);
    const std::vector<RValue*> listBefore = FreeListHead(1000);
    const int32_t listCountBefore = MemberBlockFreeList.count;
    const std::vector<Made> dead = p.SortedDead();
    const Population::DeadBlocks blocks = p.BlocksOfDead();
    const int32_t hintBefore = g_ObjectTable.hint;
    const int32_t freeBefore = g_ObjectTable.freeCount;
    const int32_t countBefore = g_ObjectTable.count;
    const int32_t ownedDestroyedBefore = OwnedTargetsDestroyed;
    const int32_t keptBefore = MemberMaps_KeptCount();
    const int32_t keptRaised = c.keptMapsFull ? kKeptMemberMapLimit - keptBefore : 0;
    MemberMaps_AddKept(keptRaised);

    GC_Collect(c.generation);
    ASSERT_FALSE(GCCollectionInProgress);

    // What survives, and where.
    EXPECT_EQ(GC_Generation(c.generation).collected, int32_t(dead.size()));
    EXPECT_EQ(g_ObjectTable.count, countBefore - int32_t(dead.size()));
    for (const Made& m : dead) {
        // A compaction slides survivors into the freed slots.
        if (c.generation < 2) {
            EXPECT_EQ(ObjectTable_Get(m.index), nullptr) << m.index;
        } else {
            EXPECT_NE(ObjectTable_Get(m.index), m.object) << m.index;
        }
    }
    std::vector<Made> alive;
    for (const Made& m : p.All())
        if (m.alive) alive.push_back(m);
    std::sort(alive.begin(), alive.end(), [](const Made& a, const Made& b) { return a.index < b.index; });
    int32_t previous = -1;
    for (const Made& m : alive) {
        ASSERT_GE(m.object->tableIndex, 0);
        EXPECT_EQ(ObjectTable_Get(m.object->tableIndex), m.object);
        if (c.generation < 2) {
            EXPECT_EQ(m.object->tableIndex, m.index);
        } else {
            EXPECT_GT(m.object->tableIndex, previous) << "compaction keeps the order";
            EXPECT_LE(m.object->tableIndex, m.index);
            EXPECT_EQ(m.object->generation, 1) << "promoted once";
        }
        previous = m.object->tableIndex;
    }

    // The table's free stack: the dead indices pushed in ascending order
    // (emptied by a compaction), the hint lowered to the first of them.
    if (c.generation < 2) {
        ASSERT_EQ(g_ObjectTable.freeCount, freeBefore + int32_t(dead.size()));
        for (size_t i = 0; i < dead.size(); ++i)
            EXPECT_EQ(g_ObjectTable.freeStack[size_t(freeBefore) + i], dead[i].index) << i;
        EXPECT_EQ(g_ObjectTable.hint, std::min(hintBefore, dead.front().index));
    } else {
        EXPECT_EQ(g_ObjectTable.freeCount, 0);
    }

    // Weak references and remembered sets.
    for (size_t k = 0; k < p.Refs().size(); ++k) {
        const bool structAlive = k % 3 == 1;
        EXPECT_EQ(p.Refs()[k]->target, structAlive ? p.Structs()[k] : nullptr) << k;
        EXPECT_EQ(p.Structs()[k]->weakRefCount, structAlive ? 1 : 0) << k;
    }
    if (c.remembered) {
        for (size_t k = 0; k < p.Structs().size(); ++k) {
            EXPECT_EQ(GC_Generation(0).rememberedSet->Contains(p.Structs()[k]), k % 3 == 1) << k;
        }
    }

    // The hand-over list: every dead object in index order.
    if (threadOn) {
        ASSERT_EQ(GCHandover.count, int32_t(dead.size()));
        for (size_t i = 0; i < dead.size(); ++i) EXPECT_EQ(GCHandover.items[i], dead[i].object) << i;
    } else {
        EXPECT_EQ(GCHandover.count, 0);
    }
    GC_WaitForThreadPass();
    GC_ProcessDeferredFrees();

    // Dead structs reach their pool last first, in front of the earlier dead.
    std::vector<QvObjectBase*> expectedPool;
    for (auto it = dead.rbegin(); it != dead.rend(); ++it)
        if (it->tag == OBJECT_KIND_STRUCT) expectedPool.push_back(it->object);
    expectedPool.insert(expectedPool.end(), poolBefore.begin(), poolBefore.end());
    EXPECT_EQ(StructPoolHead(expectedPool.size() + 1), expectedPool);
    for (QvObjectBase* o : expectedPool) {
        if (o->members != nullptr) {
            EXPECT_EQ(o->members->Count(), 0);
            for (int32_t i = 0; i < o->members->Capacity(); ++i) {
                const PropertyMap::Entry& e = o->members->EntryAtIndex(i);
                EXPECT_TRUE(e.value == nullptr && e.key == 0 && e.hash == 0) << "entry " << i << " left filled";
            }
        }
        EXPECT_EQ(o->prototype, nullptr);
        EXPECT_EQ(o->slotCount, 0);
    }
    // A map of the first capacity waits with its struct, counted, until the
    // bound is reached; past it, or larger, it is freed with its struct.
    int32_t keptMaps = 0;
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        if (it->tag != OBJECT_KIND_STRUCT) continue;
        const bool kept = it->smallMap && !c.keptMapsFull;
        EXPECT_EQ(it->object->members != nullptr, kept) << it->index;
        if (kept) {
            EXPECT_NE(it->object->flags & kObjectFlagKeptMap, 0u) << it->index;
            ++keptMaps;
        }
    }
    EXPECT_EQ(MemberMaps_KeptCount(), keptBefore + keptRaised + keptMaps);
    MemberMaps_AddKept(-keptRaised);
    EXPECT_EQ(OwnedTargetsDestroyed - ownedDestroyedBefore, p.OwnedTargetsOfDead());

    // Member blocks: each released one pushed in map order; on the thread's
    // path the strings and arrays follow at completion, last first.
    std::deque<RValue*> expectedList(listBefore.begin(), listBefore.end());
    if (threadOn) {
        for (RValue* b : blocks.plain) expectedList.push_front(b);
        for (auto it = blocks.deferred.rbegin(); it != blocks.deferred.rend(); ++it) expectedList.push_front(*it);
    } else {
        for (RValue* b : blocks.all) expectedList.push_front(b);
    }
    const std::vector<RValue*> expectedBlocks(expectedList.begin(), expectedList.end());
    EXPECT_EQ(FreeListHead(expectedBlocks.size()), expectedBlocks);
    EXPECT_EQ(MemberBlockFreeList.count, listCountBefore + int32_t(blocks.all.size()));
    for (RValue* b : blocks.plain) EXPECT_EQ(b->Kind(), uint32_t(VALUE_UNDEFINED));

    // Strings let go, and the memory the dead held is back.
    for (Population::Held& held : p.HeldStrings()) {
        EXPECT_EQ(held.value.str->refCount, held.alive ? 2 : 1);
        ReleaseValue(&held.value);
    }
    *liveDelta = MemoryManager::GetLiveBlockCount() - liveBefore;
}

// DrainLive against Drain on maps of every shape the inserts and removals
// give: the same values in the same order, and an emptied map laid out as
// a new one (every entry zero).
TEST(MemberMapDrainLive, GivesWhatDrainGivesOnEveryShape) {
    struct Shape {
        int32_t keys;
        int32_t removeEvery;  // 0: none
        uint32_t seed;
    };
    const Shape shapes[] = {{0, 0, 1},  {1, 0, 2},  {2, 0, 3},  {3, 0, 4},  {4, 0, 5},   {5, 2, 6},
                            {7, 0, 7},  {9, 3, 8},  {12, 0, 9}, {17, 4, 10}, {31, 0, 11}, {40, 2, 12},
                            {64, 5, 13}, {100, 0, 14}, {100, 1, 15}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.keys) + " keys, seed " + std::to_string(shape.seed));
        PropertyMap general;
        PropertyMap lean;
        RValue values[128];
        uint32_t x = shape.seed;
        for (int32_t k = 0; k < shape.keys; ++k) {
            x = x * 1103515245u + 12345u;
            const int32_t id = int32_t(x >> 12) % 5000;
            general.Insert(id, &values[k]);
            lean.Insert(id, &values[k]);
            if (shape.removeEvery != 0 && k % shape.removeEvery == 0) {
                general.Remove(id);
                lean.Remove(id);
            }
        }
        std::vector<RValue*> expected;
        std::vector<RValue*> got;
        general.Drain([&](RValue* v) { expected.push_back(v); });
        lean.DrainLive([&](RValue* v) { got.push_back(v); });
        EXPECT_EQ(got, expected);
        EXPECT_EQ(lean.Count(), 0);
        EXPECT_EQ(lean.Capacity(), general.Capacity());
        for (int32_t i = 0; i < lean.Capacity(); ++i) {
            const PropertyMap::Entry& e = lean.EntryAtIndex(i);
            EXPECT_TRUE(e.value == nullptr && e.key == 0 && e.hash == 0) << i;
        }
    }
}

TEST_F(GCSweepPassTest, EachPathLeavesWhatTheModelSays) {
    for (const SweepCase& c : kCases) {
        int64_t delta[2] = {0, 0};
        // The main thread's path with arrays too: a dead array swept before
        // the dead struct that holds it must outlive the struct's release.
        for (const bool threadOn : {true, false}) {
            // Each path from a clean heap, twice: the second run finds every
            // list grown and the pools filled, so what it keeps is what the
            // survivors hold.
            TearDown();
            SetUp();
            int64_t first = 0;
            RunCase(global, c, threadOn, &first);
            RunCase(global, c, threadOn, &delta[threadOn ? 1 : 0]);
        }
        EXPECT_EQ(delta[0], delta[1]) << c.name << ": both paths free the same memory";
    }
}

}  // namespace
