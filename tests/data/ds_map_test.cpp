// CDS_Map: keys by value across numeric kinds, the key-type check of Set,
// bucket-order iteration, sized maps and the builders.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_test_values.h"
#include "vm/runtime_error.h"

namespace {

// ErrorsSuppressed and SuppressedErrorRaised are globals that outlive a test. While the first is
// set, an illegal key raises nothing, so a test that left it set would break later tests that
// expect an exception. That is why TearDown resets both, even after a failed assertion.
class DsMapTest : public ::testing::Test {
protected:
    void TearDown() override {
        Ds_FreeAll();
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }
};

TEST_F(DsMapTest, IntegerRealAndBoolOneAreOneKey) {
    CDS_Map map;
    EXPECT_TRUE(map.Add(DsInt32(1), DsText("first")));
    // Add never overwrites: when an equal key is present it returns false and keeps the stored
    // value, so the lookup below still reads "first".
    EXPECT_FALSE(map.Add(DsReal(1.0), DsText("second")));
    EXPECT_FALSE(map.Add(DsBool(true), DsText("third")));
    EXPECT_EQ(map.Size(), 1);
    const DsMapEntry* e = map.Find(DsReal(1.0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(DsTextOf(e->value), "first");
    // Comparing the entry pointers, not just the values, shows that the bool and the real reach
    // the very same node.
    EXPECT_EQ(map.Find(DsBool(true)), e);
}

// Fault guarded: -0.0 equals 0 but would hash apart and never be found by it.
TEST_F(DsMapTest, NegativeZeroFindsZero) {
    CDS_Map map;
    map.Add(DsInt32(0), DsReal(5));
    EXPECT_NE(map.Find(DsReal(-0.0)), nullptr);
    EXPECT_FALSE(map.Add(DsReal(-0.0), DsReal(6)));
}

TEST_F(DsMapTest, NearlyEqualRealsWithDifferentBitsAreDifferentKeys) {
    CDS_Map map;
    // In doubles 0.1 + 0.2 is 0.30000000000000004, a few bits above 0.3. List search treats
    // 3.0000000001 and 3 as equal, but a map must keep such near neighbours apart, so both adds
    // report a new key.
    EXPECT_TRUE(map.Add(DsReal(0.1 + 0.2), DsReal(1)));
    EXPECT_TRUE(map.Add(DsReal(0.3), DsReal(2)));
    EXPECT_EQ(map.Find(DsReal(0.1 + 0.2))->value.real, 1);
    EXPECT_EQ(map.Find(DsReal(0.3))->value.real, 2);
}

TEST_F(DsMapTest, IllegalKeyTypeOnlyInSet) {
    CDS_Map map;
    const uint32_t illegal[] = {VALUE_VEC3, VALUE_VEC4, VALUE_VEC44, VALUE_ACCESSOR, VALUE_NULL, VALUE_ITERATOR,
                                VALUE_UNSET};
    // Each kind gets its own try block, so one kind that is wrongly accepted is reported by number
    // and the remaining kinds are still checked.
    for (uint32_t kind : illegal) {
        RValue key{};
        key.kind = kind;
        try {
            map.Set(key, DsReal(1));
            ADD_FAILURE() << "no error for kind " << kind;
        } catch (const QvZSLException& e) {
            EXPECT_STREQ(e.Message(), "Illegal key type for ds_map") << kind;
        }
    }
    // The key check runs before anything is stored, so seven refused keys leave the map empty.
    EXPECT_EQ(map.Size(), 0);
    // A method (function object) is refused too; a plain struct is a key.
    QvObjectBase method(0, VALUE_UNSET);
    // The kindTag is what separates a method from a plain struct, since both arrive as
    // VALUE_OBJECT. The object is a local declared after the map and so dies before it; being
    // refused, it leaves no pointer behind in the map.
    method.kindTag = OBJECT_KIND_SCRIPTREF;
    RValue methodKey{};
    methodKey.kind = VALUE_OBJECT;
    methodKey.obj = &method;
    EXPECT_THROW(map.Set(methodKey, DsReal(1)), QvZSLException);
    // Add and Replace take any key the hash accepts.
    RValue vec{};
    vec.kind = VALUE_VEC3;
    EXPECT_TRUE(map.Add(vec, DsReal(1)));
    // A vec3 never compares equal, even to itself, so Replace adds another.
    EXPECT_FALSE(map.Replace(vec, DsReal(2)));
    // Null keys cannot be hashed: the conversion error, not the key-type one.
    RValue null{};
    null.kind = VALUE_NULL;
    try {
        // Add skips the key-type check of Set, so a null key gets as far as hashing, where the
        // conversion to a number raises. Nothing is stored.
        map.Add(null, DsReal(1));
        ADD_FAILURE();
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "REAL argument incorrect type 12");
    }
    // With errors suppressed, Set returns normally instead of throwing and leaves only the flag as
    // a sign of failure. The size of 2 below counts the two vec3 entries, which shows the iterator
    // key was dropped and not stored after the error.
    ErrorsSuppressed = true;
    RValue iterator{};
    iterator.kind = VALUE_ITERATOR;
    map.Set(iterator, DsReal(1));
    EXPECT_TRUE(SuppressedErrorRaised);
    EXPECT_EQ(map.Size(), 2);
}

TEST_F(DsMapTest, SetReplacesKeyAndValueAndReportsOldValue) {
    CDS_Map map;
    DsHeld out;
    map.Set(DsText("k"), DsReal(1), &out);
    EXPECT_EQ(out->real, 1);  // absent: the new value
    map.Set(DsText("k"), DsReal(2), &out);
    EXPECT_EQ(out->real, 1);  // present: the old value
    EXPECT_EQ(map.Find(DsText("k"))->value.real, 2);
    map.Set(DsInt32(4), DsReal(1));
    // Integer 4 and real 4 are one key, but Set writes the key as well as the value, so the stored
    // key changes from an integer to a real. Add, by contrast, would have left the old pair alone.
    map.Set(DsReal(4), DsReal(9));
    EXPECT_EQ(map.Find(DsInt32(4))->key.Kind(), VALUE_REAL);
    EXPECT_EQ(map.Size(), 2);
}

TEST_F(DsMapTest, ReplaceAndDelete) {
    CDS_Map map;
    EXPECT_FALSE(map.Replace(DsText("b"), DsReal(1)));  // absent: added
    EXPECT_TRUE(map.Replace(DsText("b"), DsReal(2)));
    EXPECT_EQ(map.Find(DsText("b"))->value.real, 2);
    map.Delete(DsText("missing"));
    EXPECT_EQ(map.Size(), 1);
    map.Delete(DsText("b"));
    EXPECT_TRUE(map.Empty());
    // Asking for the successor of a key that is no longer there gives null, which a walk reads as
    // its end.
    EXPECT_EQ(map.Next(DsText("b")), nullptr);
}

TEST_F(DsMapTest, IterationFollowsBucketOrderBothWays) {
    CDS_Map map;
    for (int i = 1; i <= 50; ++i) map.Add(DsReal(i), DsReal(i));
    std::vector<double> forward;
    for (const RValue* k = map.First(); k != nullptr; k = map.Next(*k)) forward.push_back(k->real);
    ASSERT_EQ(forward.size(), 50u);
    // Bucket order: ascending bucket of each key's hash.
    for (size_t i = 1; i < forward.size(); ++i) {
        // The mask 255 assumes the 256 buckets of a default map and must change along with that
        // default.
        const uint32_t a = DsKeyHash(DsReal(forward[i - 1])) & 255;
        const uint32_t b = DsKeyHash(DsReal(forward[i])) & 255;
        // Less-or-equal is needed because two keys may share a bucket.
        EXPECT_LE(a, b);
    }
    std::vector<double> backward;
    for (const RValue* k = map.Last(); k != nullptr; k = map.Previous(*k)) backward.push_back(k->real);
    ASSERT_EQ(backward.size(), 50u);
    // The backward walk must be the exact reverse, including the order of keys that share a
    // bucket, which the bucket comparison above does not check.
    EXPECT_TRUE(std::equal(forward.rbegin(), forward.rend(), backward.begin()));
    EXPECT_EQ(map.Previous(*map.First()), nullptr);
    EXPECT_EQ(map.Next(*map.Last()), nullptr);
    CDS_Map empty;
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Last(), nullptr);
}

// Small maps keep their nodes in one chain until they outgrow it; the order a
// walk sees must be the bucket table's at every size, deletions included, and
// stay the same when the table is made.
TEST_F(DsMapTest, WalkOrderIsTheBucketOrderBeforeAndAfterTheTableIsMade) {
    for (const int32_t buckets : {1, 4, 256}) {
        // The counts sit on both sides of kDsMapSparseLimit, so a run covers maps that stay small
        // as well as maps that add well past the limit.
        for (const int count : {1, 5, kDsMapSparseLimit, kDsMapSparseLimit + 1, 40}) {
            CDS_Map map(buckets);
            std::vector<int> live;
            for (int i = 0; i < count; ++i) {
                map.Add(DsReal(i * 7 + 3), DsReal(i));
                live.push_back(i * 7 + 3);
                // Every fourth add deletes the middle live key. At i = 3 the live keys are 3, 10,
                // 17 and 24, so index 4 / 2 = 2 removes 17. The map is changed first and the
                // vector second, while both still compute the same index.
                if (i % 4 == 3) {  // delete an earlier key now and then
                    map.Delete(DsReal(live[live.size() / 2]));
                    live.erase(live.begin() + std::ptrdiff_t(live.size() / 2));
                }
            }
            std::vector<int> expected = live;
            // Keys in one bucket must keep their insertion order, which a stable sort preserves
            // and std::sort would not. Masking with buckets - 1 works because 1, 4 and 256 are
            // powers of two; with one bucket the mask is 0 and the expected order is plain
            // insertion order.
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                return (DsKeyHash(DsReal(a)) & uint32_t(buckets - 1)) < (DsKeyHash(DsReal(b)) & uint32_t(buckets - 1));
            });
            std::vector<int> forward;
            for (const RValue* k = map.First(); k != nullptr; k = map.Next(*k)) forward.push_back(int(k->real));
            std::vector<int> backward;
            // Inserting at the front turns the backward walk around, so all three walks can be
            // compared with the same expected vector.
            for (const RValue* k = map.Last(); k != nullptr; k = map.Previous(*k)) backward.insert(backward.begin(), int(k->real));
            std::vector<int> each;
            map.ForEachEntry([&](const DsMapEntry& e) { each.push_back(int(e.key.real)); });
            EXPECT_EQ(forward, expected) << buckets << " buckets, " << count << " keys";
            EXPECT_EQ(backward, expected) << buckets << " buckets, " << count << " keys";
            EXPECT_EQ(each, expected) << buckets << " buckets, " << count << " keys";
            EXPECT_EQ(map.Size(), int32_t(live.size()));
            for (const int key : live) EXPECT_NE(map.Find(DsReal(key)), nullptr);
            map.Clear();
            EXPECT_EQ(map.First(), nullptr);
            EXPECT_EQ(map.Last(), nullptr);
        }
    }
}

// Fault guarded: with "10" and 10 both present, a walk that finds a key by the
// first equal entry goes round in a loop.
TEST_F(DsMapTest, FindNextWalkEndsWithKeysThatCompareEqual) {
    CDS_Map map;
    map.Add(DsText("10"), DsReal(1));
    map.Add(DsReal(10), DsReal(2));
    int steps = 0;
    // The limit of 10 steps makes a looping walk fail the check below instead of hanging the test
    // run.
    for (const RValue* k = map.First(); k != nullptr && steps < 10; k = map.Next(*k)) ++steps;
    EXPECT_EQ(steps, 2);
}

TEST_F(DsMapTest, OneBucketAndOddSizedMapsFindEveryKey) {
    // One bucket forces all 40 keys to share it, while 3 and 100 are not powers of two and must be
    // reported back unrounded.
    for (int32_t buckets : {1, 3, 100}) {
        CDS_Map map(buckets);
        EXPECT_EQ(map.BucketCount(), buckets);
        for (int i = 0; i < 40; ++i) map.Add(DsText("key" + std::to_string(i)), DsReal(i));
        for (int i = 0; i < 40; ++i) {
            const DsMapEntry* e = map.Find(DsText("key" + std::to_string(i)));
            ASSERT_NE(e, nullptr) << buckets << " " << i;
            EXPECT_EQ(e->value.real, i);
        }
        int visited = 0;
        for (const RValue* k = map.First(); k != nullptr; k = map.Next(*k)) ++visited;
        EXPECT_EQ(visited, 40);
    }
    EXPECT_EQ(CDS_Map(0).BucketCount(), 256);
}

TEST_F(DsMapTest, CopyTakesEveryEntryAndKeepsOwnBuckets) {
    CDS_Map source;
    for (int i = 0; i < 10; ++i) source.Add(DsInt32(i), DsText(std::to_string(i * i)));
    CDS_Map dest(4);
    dest.Add(DsText("old"), DsReal(1));
    // Copy drops what the destination held and spreads the entries over the destination's own 4
    // buckets, whatever the source uses.
    dest.Copy(source);
    EXPECT_EQ(dest.Size(), 10);
    EXPECT_EQ(dest.BucketCount(), 4);
    EXPECT_EQ(DsTextOf(dest.Find(DsInt32(7))->value), "49");
    EXPECT_EQ(dest.Find(DsText("old")), nullptr);
    // A copy that emptied its destination first would also empty its source here.
    dest.Copy(dest);  // onto itself: unchanged
    EXPECT_EQ(dest.Size(), 10);
}

TEST_F(DsMapTest, CreateFromPairsFirstKeyWins) {
    // The arguments come in groups of key, number and text, and the leading 3 counts groups. A
    // null text selects the number, so "id" gets 3 while "status" gets "ok" and its 0.0 is
    // ignored. The second "id" is dropped, leaving two entries.
    const int32_t index = DsMap_CreateFromPairs(3, "id", 3.0, static_cast<const char*>(nullptr), "status", 0.0,
                                                "ok", "id", 9.0, static_cast<const char*>(nullptr));
    CDS_Map* map = DsMap_Get(index);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Size(), 2);
    EXPECT_EQ(map->Find(DsText("id"))->value.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(map->Find(DsText("id"))->value.real, 3);
    EXPECT_EQ(DsTextOf(map->Find(DsText("status"))->value), "ok");
}

TEST_F(DsMapTest, StringAddersAndNativeHelpers) {
    const int32_t index = DsMapCreate();
    DsMapAddInt(index, "a", 1.5);
    DsMapAddReal(index, "b", 7);
    // 1 << 40 does not fit in 32 bits, so the entry has to keep the 64-bit kind.
    DsMapAddInt64(index, "c", int64_t(1) << 40);
    DsMapAddString(index, "d", "text");
    EXPECT_TRUE(DsMapAddStringByKey(index, "e", "x"));
    EXPECT_FALSE(DsMapAddStringByKey(index, "e", "y"));
    EXPECT_TRUE(DsMapAddRealByKey(index, "f", 2));
    EXPECT_TRUE(DsMapAddRealChecked(index, "g", 3));
    // The adders that return a bool report a null key or a missing map as false, whereas
    // DsMapAddInt raises for a missing map, as checked further down. The size of 7 covers keys a
    // to g, so no refused call left an entry.
    EXPECT_FALSE(DsMapAddRealChecked(index, nullptr, 3));
    EXPECT_FALSE(DsMapAddRealChecked(index + 1, "g", 3));
    EXPECT_FALSE(DsMapAddStringByKey(-1, "e", "x"));
    CDS_Map* map = DsMap_Get(index);
    EXPECT_EQ(map->Size(), 7);
    EXPECT_EQ(map->Find(DsText("b"))->value.real, 7);
    EXPECT_EQ(map->Find(DsText("c"))->value.Kind(), uint32_t(VALUE_INT64));
    DsMapClear(index);
    EXPECT_TRUE(map->Empty());
    EXPECT_THROW(DsMapAddInt(index + 5, "a", 1), QvZSLException);
    DsMapDestroyByIndex(index);
    EXPECT_EQ(DsMap_Get(index), nullptr);
}

}  // namespace
