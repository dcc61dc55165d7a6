// The head: the loop-mode wrap, the keyframe point lookup and the range
// searches, as tables of cases and against a brute-force scan of extents.
#include <cfloat>
#include <random>
#include <vector>

#include "sequence/head_position.h"
#include "sequence_fixture.h"

namespace {

using HeadPositionTest = SequenceTest;

// One keyframe as the tables write it: where it starts, how long it is and whether it stretches.
// The searches need nothing else, so no keys are described.
struct Span {
    float frame;
    float length;
    bool stretch;
};

// Adds the spans with null channel maps, since only extents matter to the searches. A refused span
// fails the test, so the frames in one list must be distinct.
CKeyFrameStore<CMessageEventKey>* Store(const std::vector<Span>& spans)
{
    auto* store = new CKeyFrameStore<CMessageEventKey>();
    for (const Span& s : spans) EXPECT_TRUE(store->AddKeyframe(s.frame, s.length, s.stretch, false, nullptr));
    return store;
}

TEST_F(HeadPositionTest, WrappingFollowsTheLoopMode)
{
    // The head before and after the call, with the two flags expected from it. The position and
    // direction are passed by pointer and changed in place.
    struct Case {
        int32_t mode;
        float position, direction;
        float wantPosition, wantDirection;
        bool finished, wrapped;
    };
    // With length 10, mode 0 clamps and finishes only when the head moves outward: at 10 with
    // direction -1 it plays on. Mode 1 shifts by the length, and exactly 10 becomes 0. Mode 2
    // reflects with a period of 20: 25 leaves 5 on a forward pass, while 35 leaves 15, which reads
    // as 20 - 15 = 5 going backwards. The direction follows from that pass, so 10.3 gives -1
    // whichever way it came. Another mode leaves the head alone.
    const Case cases[] = {
        {0, 10.4f, 1, 10, 1, true, true},
        {0, 10, -1, 10, -1, false, false},
        {0, -0.2f, -1, 0, -1, true, true},
        {0, 0, 1, 0, 1, false, false},
        {0, 0, 0, 0, 0, false, false},
        {0, 5, 1, 5, 1, false, false},
        {1, 10.5f, 1, 0.5f, 1, false, true},
        {1, -0.5f, -1, 9.5f, -1, false, true},
        {1, 10, 1, 0, 1, false, true},
        {1, 9.9f, 1, 9.9f, 1, false, false},
        {2, 10.3f, 1, 9.7f, -1, false, true},
        {2, 10.3f, -1, 9.7f, -1, false, true},
        {2, -0.3f, -1, 0.3f, 1, false, true},
        {2, 25, 1, 5, 1, false, true},
        {2, 35, 1, 5, -1, false, true},
        {2, 5, -1, 5, -1, false, false},
        {7, 50, 1, 50, 1, false, false},
    };
    CSequence* s = new CSequence();
    s->length = 10;
    for (const Case& c : cases) {
        s->loopmode = c.mode;
        float p = c.position, d = c.direction;
        // The flag finished starts as true so that rows wanting false prove the call writes it;
        // wrapped starts as false so that rows wanting true do the same.
        bool finished = true, wrapped = false;
        Sequence_WrapHeadPosition(s, &p, &d, &finished, &wrapped);
        // Positions are compared with a tolerance because results such as 20 - 10.3 are not exact
        // in float. Directions are whole numbers and must match exactly.
        EXPECT_NEAR(p, c.wantPosition, 1e-5f) << c.mode << " " << c.position;
        EXPECT_EQ(d, c.wantDirection) << c.mode << " " << c.position;
        EXPECT_EQ(finished, c.finished) << c.mode << " " << c.position;
        EXPECT_EQ(wrapped, c.wrapped) << c.mode << " " << c.position;
    }
    float p = 3, d = 1;
    bool finished = true, wrapped = true;
    Sequence_WrapHeadPosition(nullptr, &p, &d, &finished, &wrapped);
    EXPECT_TRUE(finished);  // untouched
}

TEST_F(HeadPositionTest, AZeroLengthSequenceNeverDividesByZero)
{
    CSequence* s = new CSequence();
    for (int32_t mode : {0, 1, 2}) {
        s->loopmode = mode;
        float p = 4, d = 1;
        bool finished = false, wrapped = false;
        Sequence_WrapHeadPosition(s, &p, &d, &finished, &wrapped);
        // A remainder or quotient by a zero length would be NaN or infinite in float and would
        // raise no error by itself, so the result is tested directly.
        EXPECT_TRUE(std::isfinite(p)) << mode;
    }
}

TEST_F(HeadPositionTest, FindKeyframeAtUsesExtents)
{
    struct Case {
        std::vector<Span> spans;
        float t, length;
        int32_t want;
    };
    // Each has a length of 1, yet a stretched keyframe runs until the next one starts, and the
    // last one runs on without limit: 15 finds index 1 and 1e9 still finds index 2.
    const std::vector<Span> stretched = {{0, 1, true}, {10, 1, true}, {20, 1, true}};
    // Extents include their start and exclude their end: [0, 5) holds 4.99 but not 5, and 7 falls
    // in the gap before 10. The exception is a head resting on the sequence's own end: 15 finds
    // the last keyframe when the length is 15, but not when it is 16.
    const Case cases[] = {
        {{}, 0, 10, -1},
        {stretched, 25, 30, 2},
        {stretched, 15, 30, 1},
        {stretched, 1e9f, 30, 2},
        {stretched, 0, 30, 0},
        {stretched, -1, 30, -1},
        {{{0, 5, false}, {10, 5, false}}, 7, 20, -1},
        {{{0, 5, false}, {10, 5, false}}, 4.99f, 20, 0},
        {{{0, 5, false}, {10, 5, false}}, 5, 20, -1},
        {{{0, 5, false}, {10, 5, false}}, 15, 15, 1},  // resting on the end
        {{{0, 5, false}, {10, 5, false}}, 15, 16, -1},
        {{{3, 2, false}}, 4, 10, 0},
        {{{3, 2, false}}, 2, 10, -1},
    };
    for (const Case& c : cases) {
        auto* store = Store(c.spans);
        EXPECT_EQ(store->FindKeyframeAt(c.t, c.length), c.want) << c.t;
    }
}

// A trip that wraps has two legs, so a search gives two index ranges: first0 to last0 for the leg
// up to the turn, first1 to last1 for the leg after it. A range that is not used holds -1.
struct RangeCase {
    const char* name;
    std::vector<Span> spans;
    int32_t mode;
    float step, length, from, to, direction;
    bool includeEnd, wrapped;
    bool found;
    int32_t first0, last0, first1, last1;
};

TEST_F(HeadPositionTest, RangeSearchesFollowTheInclusionRules)
{
    // A zero-length keyframe on each end of the timeline shows whether an end of the trip is
    // counted.
    const std::vector<Span> zeroAt0And10 = {{0, 0, false}, {10, 0, false}};
    const std::vector<Span> five = {{0, 5, false}};
    const std::vector<Span> three = {{0, 1, false}, {5, 1, false}, {9.75f, 0.25f, false}};
    // A forward trip leaves out a keyframe starting at its upper end: 0 to 10 skips the one at 10
    // and 10 to 20 reports it, so two steps in a row report it once. Only includeEnd at the length
    // takes it early. A bounce searches both legs: 0.5 to 5.5 after turning at 0 reports index 0
    // on the way down, then 0 and 1 on the way up.
    const RangeCase cases[] = {
        {"forward 0-10 stops before 10", zeroAt0And10, 0, 1, 10, 0, 10, 1, false, false, true, 0, 0, -1, -1},
        {"forward 10-20 reports 10", zeroAt0And10, 0, 1, 20, 10, 20, 1, false, false, true, 1, 1, -1, -1},
        {"includeEnd at the length", zeroAt0And10, 0, 1, 10, 0, 10, 1, true, false, true, 0, 1, -1, -1},
        {"end touching lo forward", five, 0, 1, 10, 5, 6, 1, false, false, true, 0, 0, -1, -1},
        {"end touching lo backward", five, 0, 1, 10, 6, 5, -1, false, false, false, -1, -1, -1, -1},
        {"backward to 0 without includeEnd", {{0, 0, false}}, 0, 1, 10, 3, 0, -1, false, false, false, -1, -1, -1,
         -1},
        {"backward to 0 with includeEnd", {{0, 0, false}}, 0, 1, 10, 3, 0, -1, true, false, true, 0, 0, -1, -1},
        {"backward reports high to low", three, 0, 1, 10, 9.9f, 0, -1, false, false, true, 2, 0, -1, -1},
        {"loop wrapped forward", three, 1, 1, 10, 9.5f, 0.5f, 1, false, true, true, 2, 2, 0, 0},
        {"loop forward not wrapped", three, 1, 1, 10, 4, 6, 1, false, false, true, 1, 1, -1, -1},
        {"loop backward wrapped", three, 1, 1, 10, 0.5f, 9.8f, -1, false, true, true, 0, 0, 2, 2},
        {"ping-pong forward long step", three, 2, 1, 10, 4, 6, 1, false, false, true, 1, 1, -1, -1},
        {"ping-pong forward bounced at 0", three, 2, 1, 10, 0.5f, 5.5f, 1, false, true, true, 0, 0, 0, 1},
        {"ping-pong backward bounced at L", three, 2, 1, 10, 9.9f, 9.0f, -1, false, true, true, 2, 2, 2, 2},
        {"other mode", three, 5, 1, 10, 0, 10, 1, false, false, false, -1, -1, -1, -1},
        {"empty store", {}, 0, 1, 10, 0, 10, 1, true, false, false, -1, -1, -1, -1},
        {"empty store looping", {}, 1, 1, 10, 9, 1, 1, false, true, false, -1, -1, -1, -1},
    };
    for (const RangeCase& c : cases) {
        auto* store = Store(c.spans);
        // Filled with 7, which no row expects, so the -1 entries must have been written by the
        // search, even when it finds nothing.
        int32_t first[2] = {7, 7}, last[2] = {7, 7};
        const bool found = store->FindKeyframesInRange(c.mode, c.step, c.length, c.from, c.to, c.direction, first,
                                                       last, c.includeEnd, c.wrapped);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(first[0], c.first0) << c.name;
        EXPECT_EQ(last[0], c.last0) << c.name;
        EXPECT_EQ(first[1], c.first1) << c.name;
        EXPECT_EQ(last[1], c.last1) << c.name;
    }
}

// The rule written out over every keyframe: which ones a one-way trip
// crosses, as the lowest and highest such index. A keyframe ending exactly at
// the lower bound counts (when ends there count) only while no later keyframe
// has begun by then.
bool BruteBetween(const IKeyframeStore* s, float a, float b, float direction, bool includeEnd, float length,
                  int32_t* first, int32_t* last)
{
    // The bounds are sorted here, while the direction stays a separate input, because it decides
    // which of the two edges counts.
    const float lo = std::min(a, b), hi = std::max(a, b);
    bool startAtHi, endAtLo;
    // Going backwards, the trip leaves from the upper bound, so a keyframe starting there counts.
    // One that ends at the lower bound counts only if that bound is 0 and includeEnd is set.
    if (direction <= 0) {
        startAtHi = true;
        endAtLo = includeEnd && lo == 0;
    } else if (includeEnd && hi == length) {
        // Arriving at the length leaves no later step to report a keyframe starting there, so both
        // edges are taken.
        startAtHi = endAtLo = true;
    } else {
        startAtHi = false;
        endAtLo = true;
    }
    int32_t low = -1, high = -1;
    for (int32_t i = 0; i < s->count; ++i) {
        const float start = s->keyframes[i]->frame, end = start + s->keyframes[i]->length;
        const bool starts = start < hi || (start == hi && startAtHi);
        // With keyframes 0 to 2 and 2 to 3 and a lower bound of 2, the first ends just as the
        // second begins, so only the second counts.
        const bool nextBegun = i + 1 < s->count && s->keyframes[i + 1]->frame <= lo;
        const bool ends = end > lo || (end == lo && endAtLo && !nextBegun);
        if (!starts || !ends) continue;
        if (low < 0) low = i;
        high = i;
    }
    // Nothing is written to first and last when no keyframe matches. Otherwise they follow the
    // trip: if a is above b, first gets the highest index and last the lowest.
    if (low < 0) return false;
    *first = a > b ? high : low;
    *last = a > b ? low : high;
    return true;
}

TEST_F(HeadPositionTest, OneWaySearchesAgreeWithABruteForceScanOnRandomStores)
{
    // A fixed seed repeats the same stores with one standard library. The distribution may yield
    // other numbers with a different library, so no check here relies on a particular value.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int32_t> units(0, 8);
    for (int32_t round = 0; round < 300; ++round) {
        // Sorted, non-overlapping keyframes on a quarter-frame grid.
        auto* store = new CKeyFrameStore<CBoolTrackKey>();
        // Quarters are exact in float, so edges that should coincide compare equal and the edge
        // rules really get tested.
        float at = float(units(random)) * 0.25f;
        // Runs through 0 to 8 keyframes, empty stores included.
        const int32_t n = round % 9;
        for (int32_t i = 0; i < n; ++i) {
            const float gap = float(1 + units(random)) * 0.25f;
            const float len = float(units(random) % 5) * 0.25f;
            // The gap is at least 0.25, so frames strictly increase and no add is refused. Capping
            // the length at the gap lets a keyframe touch the next one but not overlap it.
            store->AddKeyframe(at, std::min(len, gap), false, false, nullptr);
            at += gap;
        }
        const float length = at;
        for (int32_t probe = 0; probe < 40; ++probe) {
            // Probes fall between 0 and 6 on the same quarter grid as the keyframes, so they often
            // hit a start or an end exactly.
            const float a = float(units(random) + units(random) * 2) * 0.25f;
            const float b = float(units(random) + units(random) * 2) * 0.25f;
            // A trip of no length, with a equal to b, is searched as a forward one.
            const float direction = b >= a ? 1.0f : -1.0f;
            const bool includeEnd = (probe & 1) != 0;
            int32_t f1 = -1, l1 = -1, f2 = -1, l2 = -1;
            const bool got = store->FindKeyframesBetween(a, b, &f1, &l1, direction, includeEnd, length);
            const bool want = BruteBetween(store, a, b, direction, includeEnd, length, &f2, &l2);
            ASSERT_EQ(got, want) << "round " << round << " " << a << " -> " << b;
            // Without a match only the return values are compared, because the brute-force scan
            // leaves its outputs as they were.
            if (want) {
                EXPECT_EQ(f1, f2) << "round " << round << " " << a << " -> " << b;
                EXPECT_EQ(l1, l2) << "round " << round << " " << a << " -> " << b;
            }
            // The point lookup agrees with a linear scan of the extents.
            int32_t covering = -1;
            for (int32_t i = 0; i < store->count; ++i) {
                const float start = store->keyframes[i]->frame;
                if (start <= a && a < start + store->keyframes[i]->length) covering = i;
            }
            // The length is raised by 100 so that the probe, at most 6, can never equal it. That
            // keeps out the rule for a head resting on the end, which the linear scan does not
            // know.
            const int32_t at_ = store->FindKeyframeAt(a, length + 100);
            EXPECT_EQ(at_, covering) << "round " << round << " at " << a;
        }
    }
}

TEST_F(HeadPositionTest, TrackKeysFollowLinksAndTheSignOfTheSpeed)
{
    CSequence* s = new CSequence();
    s->length = 10;
    s->loopmode = 0;
    // This track stays without keyframes of its own, so a hit below can only come from the linked
    // track.
    auto* own = new CSequenceBoolTrack();
    auto* linked = new CSequenceBoolTrack();
    linked->Keys()->AddKeyframe(2, 1, false, false, nullptr);
    linked->Keys()->AddKeyframe(6, 1, false, false, nullptr);
    int32_t first[2], last[2];
    // The new head position comes first and the previous one second: this is the trip 0 to 10. A
    // missing track, a missing sequence and an empty store each find nothing.
    EXPECT_FALSE(Sequence_FindTrackKeys(10, 0, 1, 1, nullptr, s, first, last));
    EXPECT_FALSE(Sequence_FindTrackKeys(10, 0, 1, 1, own, nullptr, first, last));
    EXPECT_FALSE(Sequence_FindTrackKeys(10, 0, 1, 1, own, s, first, last));  // own store empty
    own->tags = new TrackTagMap(8);
    auto* link = new TagLink();
    link->linkedTrackId = linked->id;
    own->tags->Insert(kTagLink, link);
    // The same call as before now succeeds, since the link leads to the other track's store; the
    // trip crosses both of its keyframes.
    ASSERT_TRUE(Sequence_FindTrackKeys(10, 0, 1, 1, own, s, first, last));
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(last[0], 1);
    // A negative speed turns the direction round: the trip 7 -> 1 read backwards.
    ASSERT_TRUE(Sequence_FindTrackKeys(1, 7, 1, -1, own, s, first, last));
    // Frame 6 is met before frame 2, so first is larger than last, and a caller has to step
    // downwards from first to last.
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(last[0], 0);
}

}  // namespace
