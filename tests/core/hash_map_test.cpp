// Robin Hood maps (PropertyMap, ObjectSet, RememberedSet) and the chained Hash.
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <random>
#include <vector>

#include "core/hash.h"
#include "core/hash_map.h"

namespace {

RValue* Slot(uintptr_t n) { return reinterpret_cast<RValue*>(n * 16); }
QvObjectBase* Obj(uintptr_t n) { return reinterpret_cast<QvObjectBase*>(n * 64); }

// Member ids whose stored hash shares the home index `home` at capacity 8.
std::vector<int32_t> IdsWithHome(int32_t home, size_t count, int32_t from = 0) {
    std::vector<int32_t> ids;
    for (int32_t id = from; ids.size() < count; ++id)
        if ((PropertyMap::HashOf(id) & 7) == static_cast<uint32_t>(home)) ids.push_back(id);
    return ids;
}

// Index of a key in the entry array, through the index-order walk.
int32_t IndexOf(const PropertyMap& map, int32_t id) {
    int32_t cursor = -1, key = 0;
    while (map.Iterate(&cursor, &key, nullptr))
        if (key == id) return cursor;
    return -1;
}

}  // namespace

TEST(HashFunctions, IntAndPointerHashes) {
    EXPECT_EQ(PropertyMap::HashOf(0), 1u);
    EXPECT_EQ(PropertyMap::HashOf(1), 0x1E3779B2u);
    EXPECT_EQ(Hash_IntKey(1), 0x9E3779B2u);
    EXPECT_EQ(Hash_IntKey(-1), 1u - 0x9E3779B1u);
    // Low 32 bits as a signed number, shifted with sign: 0x80000040 -> -33554431.
    EXPECT_EQ(Hash_PointerKey(reinterpret_cast<void*>(uintptr_t{0x80000040})),
              static_cast<uint32_t>(-33554431) * 7u + 1u);
    EXPECT_EQ(Hash_PointerKey(reinterpret_cast<void*>(uintptr_t{0x1000})), 64u * 7u + 1u);
}

TEST(PropertyMap, NewMapHoldsFiveAndGrowsOnTheSixthInsert) {
    PropertyMap map;
    EXPECT_EQ(map.Capacity(), 8);
    EXPECT_EQ(map.Threshold(), 4);
    for (int32_t id = 0; id < 5; ++id) map.Insert(100000 + id, Slot(id + 1));
    EXPECT_EQ(map.Capacity(), 8);
    EXPECT_EQ(map.Count(), 5);
    map.Insert(100005, Slot(6));
    EXPECT_EQ(map.Capacity(), 16);
    EXPECT_EQ(map.Threshold(), 9);
    EXPECT_EQ(map.Count(), 6);
    for (int32_t id = 0; id < 6; ++id) {
        auto* e = map.Find(100000 + id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->value, Slot(id + 1));
    }
    EXPECT_EQ(map.Find(99999), nullptr);
}

TEST(PropertyMap, ReinsertingAKeyReplacesValueAndKeepsCount) {
    PropertyMap map;
    map.Insert(7, Slot(1));
    map.Insert(8, Slot(2));
    map.Insert(7, Slot(3));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Find(7)->value, Slot(3));
    EXPECT_EQ(map.Find(8)->value, Slot(2));
}

TEST(PropertyMap, RemovingFromACollidingRunShiftsItBack) {
    PropertyMap map;
    const std::vector<int32_t> run = IdsWithHome(2, 3);        // homes 2: land at 2, 3, 4
    const int32_t atHome = IdsWithHome(5, 1, run.back() + 1)[0];  // home 5: lands at 5
    for (int32_t id : run) map.Insert(id, Slot(static_cast<uintptr_t>(id) + 1));
    map.Insert(atHome, Slot(99));
    ASSERT_EQ(IndexOf(map, run[0]), 2);
    ASSERT_EQ(IndexOf(map, run[2]), 4);
    ASSERT_EQ(IndexOf(map, atHome), 5);

    EXPECT_TRUE(map.Remove(run[0]));
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Find(run[0]), nullptr);
    EXPECT_EQ(IndexOf(map, run[1]), 2);
    EXPECT_EQ(IndexOf(map, run[2]), 3);
    EXPECT_EQ(IndexOf(map, atHome), 5);  // an entry at its home index stops the shift
    for (int32_t id : {run[1], run[2]}) EXPECT_EQ(map.Find(id)->value, Slot(static_cast<uintptr_t>(id) + 1));

    EXPECT_FALSE(map.Remove(run[0]));  // absent: nothing changes
    EXPECT_EQ(map.Count(), 3);
}

// A hinted find gives what Find gives whatever the hint: right, stale after
// a shift or a growth, out of range, or for an absent key (hint untouched).
TEST(PropertyMap, HintedFindAgreesWithFindWhateverTheHint) {
    PropertyMap map;
    const std::vector<int32_t> run = IdsWithHome(2, 3);  // land at 2, 3, 4
    for (int32_t id : run) map.Insert(id, Slot(static_cast<uintptr_t>(id) + 1));
    int32_t hint = 0;
    ASSERT_NE(map.FindHinted(run[2], &hint), nullptr);
    EXPECT_EQ(hint, 4);
    EXPECT_EQ(map.FindHinted(run[2], &hint), map.Find(run[2]));  // the hint hits
    map.Remove(run[0]);                                         // run[2] moves to 3
    EXPECT_EQ(map.FindHinted(run[2], &hint), map.Find(run[2]));
    EXPECT_EQ(hint, 3);
    for (int32_t id = 1000; id < 1010; ++id) map.Insert(id, Slot(static_cast<uintptr_t>(id)));  // grows
    for (int32_t stale : {hint, -1, 1 << 20, map.Capacity()}) {
        hint = stale;
        PropertyMap::Entry* found = map.FindHinted(run[2], &hint);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, map.Find(run[2]));
        EXPECT_EQ(found->value, Slot(static_cast<uintptr_t>(run[2]) + 1));
    }
    hint = 3;
    EXPECT_EQ(map.FindHinted(run[0], &hint), nullptr);  // removed: absent
    EXPECT_EQ(hint, 3);
}

TEST(PropertyMap, IterationVisitsEveryLiveEntryOnceInIndexOrder) {
    PropertyMap map;
    for (int32_t id = 1; id <= 20; ++id) map.Insert(id, Slot(static_cast<uintptr_t>(id)));
    int32_t cursor = -1, last = -1, key = 0, seen = 0;
    RValue* value = nullptr;
    while (map.Iterate(&cursor, &key, &value)) {
        EXPECT_GT(cursor, last);
        EXPECT_EQ(value, Slot(static_cast<uintptr_t>(key)));
        last = cursor;
        ++seen;
    }
    EXPECT_EQ(seen, 20);
    EXPECT_EQ(cursor, map.Capacity());
}

// Random inserts and removals against std::map, across growth.
TEST(PropertyMap, AgreesWithAReferenceMapUnderChurn) {
    PropertyMap map;
    std::map<int32_t, RValue*> expected;
    std::mt19937 rng(12345);
    for (int step = 0; step < 20000; ++step) {
        const int32_t id = static_cast<int32_t>(rng() % 600);
        if (rng() % 3 == 0) {
            EXPECT_EQ(map.Remove(id), expected.erase(id) == 1);
        } else {
            map.Insert(id, Slot(static_cast<uintptr_t>(step) + 1));
            expected[id] = Slot(static_cast<uintptr_t>(step) + 1);
        }
    }
    ASSERT_EQ(map.Count(), static_cast<int32_t>(expected.size()));
    for (const auto& [id, value] : expected) {
        auto* e = map.Find(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->value, value);
    }
}

namespace {
// Keys 0 and 100 hash to 0; key 1 hashes to 1, the substitute for 0.
struct ZeroHashPolicy {
    static constexpr int32_t kInitialCapacity = 8;
    static uint32_t Hash(int32_t k) { return k % 100 == 0 ? 0u : static_cast<uint32_t>(k); }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};
}  // namespace

// Guards a zero hash (MurmurHash3 of "" is 0) being stored as "empty".
TEST(CHashMap, ZeroHashIsStoredAndFoundAsNonZero) {
    CHashMap<int32_t, RValue*, ZeroHashPolicy> map;
    EXPECT_EQ(map.HashOf(0), map.kZeroHashSubstitute);
    map.Insert(0, Slot(1));
    map.Insert(1, Slot(2));
    map.Insert(100, Slot(3));
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Find(0)->value, Slot(1));
    EXPECT_EQ(map.Find(1)->value, Slot(2));
    EXPECT_EQ(map.Find(100)->value, Slot(3));
    EXPECT_TRUE(map.Remove(0));
    EXPECT_EQ(map.Find(0), nullptr);
    EXPECT_EQ(map.Find(100)->value, Slot(3));
}

// Guards comparing only the low 32 bits of pointers.
TEST(ObjectSet, PointersEqualInTheirLowBitsStayDistinct) {
    ObjectSet set;
    auto* a = reinterpret_cast<QvObjectBase*>(uintptr_t{0x0000100000001000});
    auto* b = reinterpret_cast<QvObjectBase*>(uintptr_t{0x0000200000001000});
    ASSERT_EQ(ObjectSet::HashOf(a), ObjectSet::HashOf(b));
    set.Insert(a, a);
    EXPECT_FALSE(set.Contains(b));
    set.Insert(b, b);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_TRUE(set.Remove(a));
    EXPECT_TRUE(set.Contains(b));
    EXPECT_FALSE(set.Contains(a));
}

TEST(ObjectSet, ShrinkRule) {
    struct Case { int32_t capacity, count, expected; };
    const Case cases[] = {
        {64, 3, 8},    // under a quarter full: smallest fit, at least 8
        {8, 0, 8},     // emptied: rebuilt at the same capacity
        {64, 16, 64},  // a quarter full: left alone
        {256, 40, 128},  // 40 x 5/3 = 66 -> 128
    };
    for (const Case& c : cases) {
        ObjectSet set(c.capacity);
        for (int32_t i = 1; i <= c.count; ++i) set.Insert(Obj(static_cast<uintptr_t>(i)), Obj(static_cast<uintptr_t>(i)));
        ASSERT_EQ(set.Capacity(), c.capacity);
        ObjectSet_Shrink(&set);
        EXPECT_EQ(set.Capacity(), c.expected) << c.capacity << "/" << c.count;
        EXPECT_EQ(set.Count(), c.count);
        for (int32_t i = 1; i <= c.count; ++i) EXPECT_TRUE(set.Contains(Obj(static_cast<uintptr_t>(i))));
    }
}

TEST(RememberedSet, ShrinkRule) {
    RememberedSet fresh;
    EXPECT_EQ(fresh.Capacity(), 16);
    EXPECT_EQ(fresh.Threshold(), 9);
    RememberedSet_Shrink(&fresh);
    EXPECT_EQ(fresh.Capacity(), 16);  // 16 is never shrunk

    struct Case { int32_t capacity, count, expected; };
    const Case cases[] = {{128, 7, 16}, {128, 8, 128}, {1024, 20, 64}};
    for (const Case& c : cases) {
        RememberedSet set(c.capacity);
        for (int32_t i = 1; i <= c.count; ++i) set.Insert(Obj(static_cast<uintptr_t>(i)), Obj(static_cast<uintptr_t>(i)));
        RememberedSet_Shrink(&set);
        EXPECT_EQ(set.Capacity(), c.expected) << c.capacity << "/" << c.count;
        for (int32_t i = 1; i <= c.count; ++i) EXPECT_TRUE(set.Contains(Obj(static_cast<uintptr_t>(i))));
    }
}

namespace {
struct Tracked {
    static int destroyed;
    virtual ~Tracked() { ++destroyed; }
};
int Tracked::destroyed = 0;
}  // namespace

TEST(ChainedHash, AppendsAtTailAndWalksBucketsInOrder) {
    Hash<int> hash(4);
    int values[5] = {10, 11, 12, 13, 14};
    hash.Insert(5, &values[0]);  // bucket 1
    hash.Insert(0, &values[1]);  // bucket 0
    hash.Insert(1, &values[2]);  // bucket 1, after key 5
    hash.Insert(5, &values[3]);  // duplicate key: appended, Find gives the first
    EXPECT_EQ(hash.Count(), 4);
    EXPECT_EQ(hash.Find(5), &values[0]);
    EXPECT_EQ(hash.Find(9), nullptr);

    std::vector<int> walked;
    Hash<int>::Cursor cursor;
    while (auto* node = hash.Next(&cursor)) walked.push_back(*node->value);
    EXPECT_EQ(walked, (std::vector<int>{11, 10, 12, 13}));

    EXPECT_TRUE(hash.Delete(5));
    EXPECT_EQ(hash.Find(5), &values[3]);
    EXPECT_FALSE(hash.Delete(7));
    EXPECT_EQ(hash.Count(), 3);
}

// Mode 3 destroys and frees each value once (not delete and then free again).
TEST(ChainedHash, ClearModes) {
    Tracked::destroyed = 0;
    {
        Hash<Tracked> hash(8);
        hash.Insert(1, new Tracked);
        hash.Insert(2, new Tracked);
        hash.Clear(HASH_CLEAR_DELETE);
        EXPECT_EQ(Tracked::destroyed, 2);
        EXPECT_EQ(hash.Count(), 0);
        EXPECT_EQ(hash.Find(1), nullptr);

        hash.Insert(3, new (KV_ALLOC(sizeof(Tracked), true)) Tracked);
        hash.Clear(HASH_CLEAR_DESTROY_AND_FREE);
        EXPECT_EQ(Tracked::destroyed, 3);
    }
    Hash<char> raw(2);
    raw.Insert(1, static_cast<char*>(KV_ALLOC(32, true)));
    raw.Clear(HASH_CLEAR_FREE);
    EXPECT_EQ(raw.Count(), 0);
    char keep = 'k';
    raw.Insert(2, &keep);  // the destructor frees nodes, never values
}
