// Change stamps: construction and MarkChanged take the counter, and a
// container takes the newest stamp of the children it answers for.
#include <functional>

#include "sequence_fixture.h"

namespace {

using ChangeStampTest = SequenceTest;

// A new object takes the counter's current value as its stamp and moves the counter on by one.
// ChangedSince is a strict comparison, so asking with the object's own stamp, or a later one,
// gives false.
TEST_F(ChangeStampTest, AFreshObjectHasChangedSinceEveryEarlierStampButNotItsOwn)
{
    CCurvePoint* p = new CCurvePoint();
    const int32_t own = p->changeStamp;
    EXPECT_EQ(SequenceChangeCounter, own + 1);
    for (int32_t s : {own - 1, own - 100, 0, -1}) EXPECT_TRUE(p->ChangedSince(s)) << s;
    EXPECT_FALSE(p->ChangedSince(own));
    EXPECT_FALSE(p->ChangedSince(own + 1));
}

TEST_F(ChangeStampTest, MarkChangedGivesIncreasingStampsInCallOrder)
{
    CCurvePoint* a = new CCurvePoint();
    CCurvePoint* b = new CCurvePoint();
    // Marked in the reverse of construction order, so the comparison below shows that the order of
    // the calls decides.
    b->MarkChanged();
    a->MarkChanged();
    EXPECT_LT(b->changeStamp, a->changeStamp);
    const int32_t before = a->changeStamp;
    a->MarkChanged();
    EXPECT_GT(a->changeStamp, before);
}

TEST_F(ChangeStampTest, IdentitiesAreDistinctSerialNumbers)
{
    // Peeking does not use the number up: the next object constructed receives exactly this
    // identity.
    const uint32_t next = SequenceIdentity_Peek();
    CCurvePoint* a = new CCurvePoint();
    CSequence* s = new CSequence();  // makes its two stores after itself
    EXPECT_EQ(a->identity, next);
    EXPECT_EQ(s->identity, next + 1);
    // The sequence takes its own number before its stores take theirs, message events first and
    // moments second. Reordering that construction would shift these serials.
    EXPECT_EQ(s->messageEventKeyframes->identity, next + 2);
    EXPECT_EQ(s->momentKeyframes->identity, next + 3);
}

// Which change below a container reaches the container's stamp.
struct RefreshCase {
    const char* name;
    // Builds a container and changes something below it; true when that change
    // should show in the container.
    std::function<bool(CSequenceBaseClass** container)> build;
};

TEST_F(ChangeStampTest, ContainersTakeTheNewestStampOfTheChildrenTheyAnswerFor)
{
    // Each entry follows one order: build, call ChangedSince(0) so the container settles on its
    // present children, then make a single change as the last step. Without the settling call,
    // stamps left over from the building could show up as a change and spoil the cases that expect
    // none.
    const RefreshCase cases[] = {
        {"store sees a changed key through its keyframe",
         [](CSequenceBaseClass** c) {
             auto* store = new CKeyFrameStore<CBoolTrackKey>();
             auto* keys = Keys<CBoolTrackKey>({0});
             // Fetched before the map goes into the store, so the key can be changed directly
             // later, without passing through the container.
             CBoolTrackKey* key = keys->Find(0)->value;
             store->AddKeyframe(1, 1, false, false, keys);
             *c = store;
             store->ChangedSince(0);
             // The key lies two levels below the store, so its new stamp has to travel through the
             // keyframe.
             key->MarkChanged();
             return true;
         }},
        {"colour keyframe sees its key",
         [](CSequenceBaseClass** c) {
             auto* store = new CKeyFrameStore<CColorTrackKey>();
             auto* keys = Keys<CColorTrackKey>({0});
             CColorTrackKey* key = keys->Find(0)->value;
             store->AddKeyframe(1, 1, false, false, keys);
             *c = store->At(0);
             store->At(0)->ChangedSince(0);
             key->MarkChanged();
             return true;
         }},
        {"real keyframe sees the table curve its key names",
         [](CSequenceBaseClass** c) {
             CAnimCurve* curve = AnimCurve_Create();
             auto* store = new CKeyFrameStore<CRealTrackKey>();
             auto* keys = Keys<CRealTrackKey>({0});
             // The key refers to the curve by table id and holds no pointer, so the keyframe has
             // to look the curve up to see its stamp.
             keys->Find(0)->value->curveIndex = curve->id;
             store->AddKeyframe(1, 1, false, false, keys);
             *c = store->At(0);
             store->At(0)->ChangedSince(0);
             curve->MarkChanged();
             return true;
         }},
        {"real keyframe ignores a change of the key itself",
         [](CSequenceBaseClass** c) {
             auto* store = new CKeyFrameStore<CRealTrackKey>();
             auto* keys = Keys<CRealTrackKey>({0});
             CRealTrackKey* key = keys->Find(0)->value;
             store->AddKeyframe(1, 1, false, false, keys);
             *c = store->At(0);
             store->At(0)->ChangedSince(0);
             // The counter moves, so the keyframe does refresh, but a real key's own stamp is not
             // among those it takes.
             key->MarkChanged();
             return false;
         }},
        {"real keyframe ignores its key's embedded curve",
         [](CSequenceBaseClass** c) {
             auto* store = new CKeyFrameStore<CRealTrackKey>();
             auto* keys = Keys<CRealTrackKey>({0});
             CRealTrackKey* key = keys->Find(0)->value;
             // Attached before the keyframe is added and settled, so that marking the curve is the
             // one change left to notice.
             key->embeddedCurve = new CAnimCurve();
             store->AddKeyframe(1, 1, false, false, keys);
             *c = store->At(0);
             store->At(0)->ChangedSince(0);
             key->embeddedCurve->MarkChanged();
             return false;
         }},
        {"real keyframe with a free curve slot sees nothing",
         [](CSequenceBaseClass** c) {
             CAnimCurve* curve = AnimCurve_Create();
             auto* store = new CKeyFrameStore<CRealTrackKey>();
             auto* keys = Keys<CRealTrackKey>({0});
             // Names a slot five past the curve just made, where the table has none. The refresh
             // must cope with the empty slot and must not pick up the existing curve's change.
             keys->Find(0)->value->curveIndex = curve->id + 5;
             store->AddKeyframe(1, 1, false, false, keys);
             *c = store->At(0);
             store->At(0)->ChangedSince(0);
             curve->MarkChanged();
             return false;
         }},
        {"a curve point changes nothing above it without a container",
         [](CSequenceBaseClass** c) {
             auto* track = new CSequenceGroupTrack();
             *c = track;
             // The group track has no children. Creating and marking the unrelated point moves the
             // counter, which makes the track refresh and still find nothing newer.
             track->ChangedSince(0);
             (new CCurvePoint())->MarkChanged();
             return false;
         }},
    };
    for (const RefreshCase& k : cases) {
        CSequenceBaseClass* container = nullptr;
        const bool shows = k.build(&container);
        // Reads the field directly, without a refresh, so this is the stamp from before the
        // change. The ChangedSince call below then refreshes the container and compares.
        const int32_t before = container->changeStamp;
        EXPECT_EQ(container->ChangedSince(before), shows) << k.name;
        if (shows) {
            // The change was the last thing to take a stamp, so its value is one below the
            // counter. A container that took a fresh stamp of its own while refreshing would break
            // this.
            EXPECT_EQ(container->changeStamp, SequenceChangeCounter - 1) << k.name;
        }
    }
}

TEST_F(ChangeStampTest, AContainerRefreshesOncePerCounterValue)
{
    auto* store = new CKeyFrameStore<CBoolTrackKey>();
    auto* keys = Keys<CBoolTrackKey>({0});
    CBoolTrackKey* key = keys->Find(0)->value;
    store->AddKeyframe(0, 1, false, false, keys);
    // Refreshes the store and records the counter in refreshedAt. The answer is false because
    // adding the keyframe already left the store at least as new as what it holds.
    EXPECT_FALSE(store->ChangedSince(store->changeStamp));
    EXPECT_EQ(store->refreshedAt, SequenceChangeCounter);
    // A stamp written behind the counter's back is not seen until the counter moves.
    key->changeStamp = SequenceChangeCounter + 50;
    // The keyframe gets the same future stamp as its key, so both levels below the store look
    // newer than it.
    store->At(0)->changeStamp = SequenceChangeCounter + 50;
    // The counter still equals refreshedAt, so the store does not look at its children again. Code
    // that changes a child must therefore go through MarkChanged, which moves the counter.
    EXPECT_FALSE(store->ChangedSince(store->changeStamp));
    (new CCurvePoint())->MarkChanged();
    // The new point moves the counter by two, once when constructed and once when marked, so this
    // call refreshes again. The stamp of counter + 50 is still far ahead, which is how the next
    // check can tell that it came from the key.
    EXPECT_TRUE(store->ChangedSince(store->changeStamp - 1));
    EXPECT_EQ(store->changeStamp, key->changeStamp);
}

}  // namespace
