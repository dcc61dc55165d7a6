// Keyframe stores: sorted by strictly increasing frame, one keyframe per
// frame, the keyframe owning the channel map it is given.
#include <vector>

#include "sequence_fixture.h"

namespace {

using KeyframeStoreTest = SequenceTest;

// Reads the frames in stored order without sorting, so comparing the result with a list also
// checks the order.
template <class T>
std::vector<float> Frames(const CKeyFrameStore<T>* store)
{
    std::vector<float> out;
    for (int32_t i = 0; i < store->GetKeyframeCount(); ++i) out.push_back(store->At(i)->frame);
    return out;
}

TEST_F(KeyframeStoreTest, KeyframesAreKeptInFrameOrderAndAFrameIsTakenOnce)
{
    struct Case {
        std::vector<float> adds;
        std::vector<bool> results;
        std::vector<float> order;
    };
    // Negative and fractional frames are ordinary ones. The last row adds 0 and -0, which compare
    // equal in float, so the second add is refused as a duplicate.
    const Case cases[] = {
        {{10, 5, 20}, {true, true, true}, {5, 10, 20}},
        {{10, 5, 20, 10}, {true, true, true, false}, {5, 10, 20}},
        {{0.5f, 0}, {true, true}, {0, 0.5f}},
        {{3, 3, 3}, {true, false, false}, {3}},
        {{-1, 2, 1.5f, -2}, {true, true, true, true}, {-2, -1, 1.5f, 2}},
        {{0.0f, -0.0f}, {true, false}, {0}},
    };
    for (const Case& c : cases) {
        auto* store = new CKeyFrameStore<CGraphicTrackKey>();
        for (size_t i = 0; i < c.adds.size(); ++i) {
            // Every add needs a map of its own, because a store that accepts the keyframe takes
            // the map over.
            auto* keys = Keys<CGraphicTrackKey>({0});
            const bool added = store->AddKeyframe(c.adds[i], 1, false, false, keys);
            EXPECT_EQ(added, bool(c.results[i])) << "add " << i;
            if (!added) {
                // Refused: the map is still the caller's.
                int32_t cursor = -1;
                // Iterate starts from a cursor of -1 and accepts null for an output that is not
                // wanted. The keys are deleted one at a time, and the map after them.
                CGraphicTrackKey* key;
                while (keys->Iterate(&cursor, nullptr, &key)) delete key;
                delete keys;
            }
        }
        EXPECT_EQ(Frames(store), c.order);
        EXPECT_LE(store->count, store->capacity);
    }
}

TEST_F(KeyframeStoreTest, AnAddSetsTheFieldsAndStampsKeyframeThenStore)
{
    auto* store = new CKeyFrameStore<CAudioTrackKey>();
    // Every stamp is drawn from one global counter, so stamps of different objects can be compared
    // to tell which changed later.
    const int32_t before = SequenceChangeCounter;
    ASSERT_TRUE(store->AddKeyframe(4, 2.5f, true, true, Keys<CAudioTrackKey>({0, 3})));
    Keyframe<CAudioTrackKey>* k = store->At(0);
    EXPECT_EQ(k->frame, 4.0f);
    EXPECT_EQ(k->length, 2.5f);
    EXPECT_TRUE(k->stretch);
    EXPECT_TRUE(k->disabled);
    EXPECT_EQ(k->kindTag, kKindKeyframe);
    EXPECT_GE(k->changeStamp, before);
    EXPECT_GT(store->changeStamp, k->changeStamp);
    // A stamp takes the counter's value and then advances it, so the newest stamp is the counter
    // less 1. The store holds it, having been stamped after the keyframe: if the keyframe got 40,
    // the store got 41 and the counter reads 42.
    EXPECT_EQ(store->changeStamp, SequenceChangeCounter - 1);
    // Both channels reach the keyframe, each key carrying its channel number.
    ASSERT_EQ(k->channels->Count(), 2);
    EXPECT_EQ(k->channels->Find(0)->value->channel, 0);
    EXPECT_EQ(k->channels->Find(3)->value->channel, 3);
    EXPECT_NE(k->FirstChannelKey(), nullptr);
}

TEST_F(KeyframeStoreTest, AnEmptyOrMissingChannelMapGivesNoFirstKey)
{
    auto* store = new CKeyFrameStore<CMomentEventKey>();
    // The two keyframes differ: one has a map without entries, the other no map at all. Neither
    // may make FirstChannelKey read a key that is not there.
    ASSERT_TRUE(store->AddKeyframe(0, 0, false, false, new ChannelMap<CMomentEventKey>()));
    ASSERT_TRUE(store->AddKeyframe(1, 0, false, false, nullptr));
    EXPECT_EQ(store->At(0)->FirstChannelKey(), nullptr);
    EXPECT_EQ(store->At(1)->FirstChannelKey(), nullptr);
    // An index just past the end or below 0 gives null, so a caller can test the result in place
    // of the range.
    EXPECT_EQ(store->At(2), nullptr);
    EXPECT_EQ(store->At(-1), nullptr);
}

TEST_F(KeyframeStoreTest, TheFirstChannelKeyIsTheFirstOccupiedSlotNotTheLowestChannel)
{
    auto* store = new CKeyFrameStore<CSpriteFramesTrackKey>();
    auto* keys = Keys<CSpriteFramesTrackKey>({7, 1, 4});
    int32_t cursor = -1;
    int32_t firstChannel = -1;
    // The first slot is read from the map itself, before the store takes it over. The test thus
    // assumes nothing about where the hash puts channels 7, 1 and 4, only that FirstChannelKey
    // agrees with Iterate.
    ASSERT_TRUE(keys->Iterate(&cursor, &firstChannel, nullptr));
    ASSERT_TRUE(store->AddKeyframe(0, 1, false, false, keys));
    EXPECT_EQ(store->At(0)->FirstChannelKey()->channel, firstChannel);
}

TEST_F(KeyframeStoreTest, AStoreIsAPlainStructOfItsOwnClass)
{
    auto* store = new CKeyFrameStore<CStringTrackKey>();
    EXPECT_EQ(store->kindTag, kKindKeyframeStore);
    EXPECT_STREQ(store->className, "SequenceKeyframeStore");
    EXPECT_TRUE(store->IsExtensible());
    ASSERT_NE(store->prototype, nullptr);
    EXPECT_STREQ(store->prototype->className, "[[Object]]");
    // The chain ends here: the shared prototype has none of its own.
    EXPECT_EQ(store->prototype->prototype, nullptr);
    EXPECT_EQ(store->GetKeyframeCount(), 0);
    // Every plain struct shares the one prototype, which the root container keeps.
    auto* other = new CKeyFrameStore<CBoolTrackKey>();
    // The two stores hold different key types, so the prototype does not depend on the template
    // argument.
    EXPECT_EQ(other->prototype, store->prototype);
    EXPECT_TRUE(root->objects->Contains(store->prototype));
}

TEST_F(KeyframeStoreTest, WithoutARootContainerNoPrototypeIsShared)
{
    // Taken away only while the two stores are made, since the shared prototype is looked up
    // through it.
    RootObjectContainer = nullptr;
    auto* a = new CKeyFrameStore<CBoolTrackKey>();
    auto* b = new CKeyFrameStore<CBoolTrackKey>();
    // Put back before the first ASSERT, which would return from the test on failure and leave the
    // global null for whatever runs next.
    RootObjectContainer = root;
    ASSERT_NE(a->prototype, nullptr);
    EXPECT_NE(a->prototype, b->prototype);
    EXPECT_STREQ(a->prototype->className, "[[Object]]");
    // Each lives as long as its store: a collection keeps what a store holds.
    ObjectContainer_Add(a);
    // The table index is noted before the collection, because reading it from the prototype
    // afterwards would touch freed memory if the object had been collected.
    const int32_t index = a->prototype->tableIndex;
    GC_Collect(0);
    EXPECT_TRUE(Alive(a->prototype, index));
}

}  // namespace
