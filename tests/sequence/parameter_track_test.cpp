// Track tags, and parameter tracks: rows built from keyframes and curves,
// evaluated, packed and integrated; sprite-frames lookups.
#include <vector>

#include "sequence_fixture.h"

namespace {

// Real makes a track from a short list of keys, Row shows the points a track builds from them, and
// At reads a value the way playback does, through Evaluate. Most tests compare one of these with
// numbers worked out by hand.
class ParameterTrackTest : public SequenceTest {
protected:
    // One keyframe with the value of its single key. Rows that leave out stretch get a plain
    // keyframe.
    struct K {
        float frame, length;
        float value;
        bool stretch = false;
    };
    // The key is given its value before AddKeyframe, while the map still belongs to this function.
    // Interpolation 1 joins points by straight lines; 0 holds a value until the next point.
    static CSequenceRealTrack* Real(const std::vector<K>& keys, int32_t interpolation = 1, int32_t channel = 0)
    {
        auto* t = new CSequenceRealTrack();
        t->interpolation = interpolation;
        for (const K& k : keys) {
            auto* map = Keys<CRealTrackKey>({channel});
            map->Find(channel)->value->value = k.value;
            EXPECT_TRUE(t->Keys()->AddKeyframe(k.frame, k.length, k.stretch, false, map));
        }
        return t;
    }
    // Builds the row directly, without Evaluate, and copies the points out as pairs, which compare
    // with a literal list and do not change when the track rebuilds.
    static std::vector<std::pair<float, float>> Row(CSequenceParameterTrack* t, int32_t row, float length)
    {
        t->BuildChannel(row, length);
        std::vector<std::pair<float, float>> out;
        for (int32_t i = 0; i < t->pointCounts[row]; ++i) out.emplace_back(t->points[row][i].x, t->points[row][i].y);
        return out;
    }
    // The value is preset to -999 so that an Evaluate that reports success without writing is
    // noticed.
    static float At(CSequenceParameterTrack* t, float head, float length = 100, int32_t row = 0)
    {
        ParameterValue v;
        v.value = -999;
        EXPECT_TRUE(t->Evaluate(row, head, length, &v)) << head;
        return v.value;
    }
    using Points = std::vector<std::pair<float, float>>;
};

TEST_F(ParameterTrackTest, TagsSwitchVisibilityAndEnabledStateOnce)
{
    auto* t = new CSequenceGroupTrack();
    EXPECT_TRUE(t->IsVisible());
    EXPECT_TRUE(t->IsEnabled());
    t->SetVisible(true);
    EXPECT_EQ(t->tags, nullptr);  // nothing to change: no map made
    t->SetVisible(false);
    t->SetEnabled(false);
    EXPECT_FALSE(t->IsVisible());
    EXPECT_FALSE(t->IsEnabled());
    // A state is stored as the presence of a tag that switches it off, so hidden and disabled make
    // two. Making the track visible again removes one tag and leaves the other, and repeating a
    // state adds nothing.
    EXPECT_EQ(t->tags->Count(), 2);
    t->SetEnabled(false);
    EXPECT_EQ(t->tags->Count(), 2);
    t->SetVisible(true);
    EXPECT_TRUE(t->IsVisible());
    EXPECT_FALSE(t->IsEnabled());
    EXPECT_EQ(t->tags->Count(), 1);
}

TEST_F(ParameterTrackTest, LinksResolveOnceAndCyclesEndTheChain)
{
    auto* a = new CSequenceBoolTrack();
    auto* b = new CSequenceBoolTrack();
    auto* c = new CSequenceBoolTrack();
    // Makes the tag map on first use. A track holds one link: inserting under the same key again
    // replaces the target, as the tests do with a and c.
    auto link = [](CSequenceBaseTrack* from, int32_t to) {
        if (from->tags == nullptr) from->tags = new TrackTagMap(8);
        auto* tag = new TagLink();
        tag->linkedTrackId = to;
        from->tags->Insert(kTagLink, tag);
    };
    b->Keys()->AddKeyframe(0, 1, false, false, nullptr);
    link(a, 987654);  // names no track: unlinked
    EXPECT_EQ(a->GetLinkedTrack(), nullptr);
    EXPECT_EQ(a->GetKeyframeStore(), a->keyframeStore);
    link(a, b->id);
    EXPECT_EQ(a->GetLinkedTrack(), b);
    EXPECT_EQ(a->GetKeyframeStore(), b->keyframeStore);
    EXPECT_EQ(a->GetNumKeyframes(), 1);
    // a -> b -> c -> b: the chain stops at c, the track before the repeat.
    link(b, c->id);
    link(c, b->id);
    EXPECT_EQ(a->LinkChainEnd(), c);
    EXPECT_EQ(b->LinkChainEnd(), c);
    // The end depends on where the walk starts. From c it goes to b and would return to c, so b is
    // the last track before the repeat.
    EXPECT_EQ(c->LinkChainEnd(), b);
    link(c, c->id);  // a track linked to itself is its own end
    EXPECT_EQ(c->LinkChainEnd(), c);
    EXPECT_EQ((new CSequenceGroupTrack())->GetNumKeyframes(), 0);
}

TEST_F(ParameterTrackTest, ARealTrackInterpolatesHoldsAndClamps)
{
    // Keyframes of length 1 give one point each, here (0, 0) and (10, 10), so between them the
    // value equals the head position.
    CSequenceRealTrack* t = Real({{0, 1, 0}, {10, 1, 10}});
    // Heads outside the points take the nearest one's value: -2 reads 0 and 30 reads 10.
    const std::pair<float, float> linear[] = {{5, 5}, {-2, 0}, {30, 10}, {0, 0}, {10.5f, 10}, {2.5f, 2.5f}};
    for (auto [head, want] : linear) EXPECT_FLOAT_EQ(At(t, head), want) << head;
    t->interpolation = 0;
    EXPECT_EQ(At(t, 5), 0.0f);
    EXPECT_EQ(At(t, 10.5f), 10.0f);
}

TEST_F(ParameterTrackTest, KeysWithoutCurvesGivePointsAtTheirSpanEnds)
{
    struct Case {
        const char* name;
        std::vector<K> keys;
        float length;
        Points points;
    };
    // The end point of a key lies at frame plus length: 2 + 4 = 6. A stretched key ends at the
    // next key's frame, so 9 appears twice and the value steps from 3 to 5 there. With no next key
    // it ends at the sequence length plus 1, 20 + 1 = 21. A span of one frame or less, such as 2
    // to 2.5, adds no end point.
    const Case cases[] = {
        {"length 4 at 2", {{2, 4, 3}}, 100, {{2, 3}, {6, 3}}},
        {"length 1 adds no end", {{2, 1, 3}}, 100, {{2, 3}}},
        {"stretched before a key at 9", {{2, 4, 3, true}, {9, 1, 5}}, 100, {{2, 3}, {9, 3}, {9, 5}}},
        {"stretched last runs to length + 1", {{2, 4, 3, true}}, 20, {{2, 3}, {21, 3}}},
        {"stretched next within a frame", {{2, 4, 3, true}, {2.5f, 1, 5}}, 100, {{2, 3}, {2.5f, 5}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Row(Real(c.keys), 0, c.length), c.points) << c.name;
}

TEST_F(ParameterTrackTest, ACurveIsMappedOntoItsKeysSpan)
{
    // Made through AnimCurve_Create because a key names its curve by id, not by pointer, and the
    // track has to find it again.
    CAnimCurve* curve = AnimCurve_Create();
    auto* channel = new CAnimCurveChannel();
    curve->AddChannel(channel);
    for (auto [x, y] : {std::pair{0.0f, 1.0f}, {1.0f, 3.0f}}) {
        auto* p = new CCurvePoint();
        p->posx = x;
        p->value = y;
        channel->AddPoint(p);
    }
    auto* t = new CSequenceRealTrack();
    t->interpolation = 1;
    auto* map = Keys<CRealTrackKey>({0});
    map->Find(0)->value->curveIndex = curve->id;
    ASSERT_TRUE(t->Keys()->AddKeyframe(10, 4.7f, false, false, map));
    // The curve's x runs from 0 to 1 and is spread over the key: 0 lands on 10 and 1 on 14, not on
    // 14.7. Halfway, at 12, the value is 1 + (3 - 1) / 2 = 2.
    EXPECT_EQ(Row(t, 0, 100), (Points{{10, 1}, {14, 3}}));
    EXPECT_FLOAT_EQ(At(t, 12), 2.0f);
    // A row without its own channel takes the curve's last one.
    EXPECT_EQ(Row(t, 3, 100), (Points{{10, 1}, {14, 3}}));
    // The curve changes: the track's next evaluation rebuilds its rows.
    channel->points[1]->value = 5;
    // Writing the field directly leaves no trace, so the change has to be marked; the track
    // compares stamps to learn that its rows are out of date.
    channel->points[1]->MarkChanged();
    EXPECT_FLOAT_EQ(At(t, 14), 5.0f);

    // A key naming a curve that does not exist adds nothing and says so.
    auto* missing = new CSequenceRealTrack();
    auto* m = Keys<CRealTrackKey>({0});
    m->Find(0)->value->curveIndex = 40;
    ASSERT_TRUE(missing->Keys()->AddKeyframe(0, 4, false, false, m));
    // Emptied so that the comparison below covers just the text this build prints.
    console.text.clear();
    EXPECT_EQ(Row(missing, 0, 10), Points{});
    EXPECT_EQ(console.text, "Could not find anim curve.\n");
}

TEST_F(ParameterTrackTest, ColourKeysPackTheirEvaluatedComponents)
{
    auto* t = new CSequenceColorTrack();
    auto* map = Keys<CColorTrackKey>({0});
    map->Find(0)->value->colour = int32_t(0xFF0000FFu);  // opaque red: alpha 255, red 255
    ASSERT_TRUE(t->Keys()->AddKeyframe(0, 5, false, false, map));
    ParameterValue v;
    ASSERT_TRUE(t->Evaluate(0, 2, 10, &v));
    EXPECT_EQ(v.colour, (255u << 24) | 255u);
    // The extra point of a colour key sits on its last frame.
    EXPECT_EQ(Row(t, 1, 10), (Points{{0, 1}, {4, 1}}));
    // Rows hold colour components as fractions, 255 as 1 and 0 as 0. The key starts at 0 and is 5
    // long, so its last frame is 0 + 5 - 1 = 4.
    EXPECT_EQ(Row(t, 2, 10), (Points{{0, 0}, {4, 0}}));

    auto* mixed = new CSequenceColorTrack();
    mixed->interpolation = 1;
    auto* a = Keys<CColorTrackKey>({0});
    // Four different bytes, so swapped components, or a loss in the conversion to fractions and
    // back, would change the packed result.
    a->Find(0)->value->colour = int32_t(0x80402010u);
    ASSERT_TRUE(mixed->Keys()->AddKeyframe(0, 1, false, false, a));
    ParameterValue w;
    ASSERT_TRUE(mixed->Evaluate(0, 0, 10, &w));
    EXPECT_EQ(w.colour, 0x80402010u);
}

TEST_F(ParameterTrackTest, DisabledOrEmptyTracksDoNotEvaluate)
{
    CSequenceRealTrack* t = Real({{0, 1, 4}});
    ParameterValue v;
    // Preset so that a refused Evaluate can be seen to leave the output as it was.
    v.value = 77;
    t->SetEnabled(false);
    EXPECT_FALSE(t->Evaluate(0, 0, 10, &v));
    EXPECT_EQ(v.value, 77.0f);
    t->SetEnabled(true);
    EXPECT_TRUE(t->Evaluate(0, 0, 10, &v));
    EXPECT_EQ(v.value, 4.0f);
    // Enabling a track that is already enabled must not disturb it.
    t->SetEnabled(true);
    EXPECT_TRUE(t->Evaluate(0, 0, 10, &v));
    EXPECT_FALSE((new CSequenceRealTrack())->Evaluate(0, 0, 10, &v));
    EXPECT_FALSE(t->Evaluate(0, 0, 10, nullptr));
    float out = 0;
    // A negative row and one far too large are turned down before being used as an index.
    EXPECT_FALSE(t->EvaluateChannel(-1, 0, 10, &out));
    EXPECT_FALSE(t->EvaluateChannel(1 << 20, 0, 10, &out));
    // A channel no key has builds empty and gives nothing.
    EXPECT_FALSE(t->EvaluateChannel(2, 0, 10, &out));
}

TEST_F(ParameterTrackTest, EvaluationFollowsLinksToTheLastParameterTrack)
{
    CSequenceRealTrack* target = Real({{0, 1, 6}});
    // The linking track has no keyframes, so the 6 read below must come from the target.
    auto* linking = new CSequenceRealTrack();
    linking->tags = new TrackTagMap(8);
    auto* tag = new TagLink();
    tag->linkedTrackId = target->id;
    linking->tags->Insert(kTagLink, tag);
    ParameterValue v;
    ASSERT_TRUE(EvaluateParameterTrack(linking, 0, 0, 10, &v));
    EXPECT_EQ(v.value, 6.0f);
    // A track that is not a parameter track gives false, as does a null one, so a caller need not
    // check the kind first.
    EXPECT_FALSE(EvaluateParameterTrack(new CSequenceGroupTrack(), 0, 0, 10, &v));
    EXPECT_FALSE(EvaluateParameterTrack(nullptr, 0, 0, 10, &v));
}

TEST_F(ParameterTrackTest, IntegrationAddsTheAreaUnderTheRow)
{
    struct Case {
        const char* name;
        std::vector<K> keys;
        int32_t interpolation;
        float from, to, want;
    };
    // The area is value times frames. Holding 2 for 4 frames and 6 for 2 more gives 8 + 12 = 20;
    // the ramp from 0 to 8 gives 4 * 8 / 2 = 16, and its second half 2 * (4 + 8) / 2 = 12. Outside
    // the points the nearest value extends: 3 from frame 0 to 4 is 12. A range that runs backwards
    // gives 0, and an area of -8 is raised to 0.
    const Case cases[] = {
        {"single point", {{0, 1, 2}}, 1, 3, 5, 4},
        {"empty range", {{0, 1, 2}}, 1, 5, 3, 0},
        {"hold between points", {{0, 1, 2}, {4, 1, 6}}, 0, 0, 4, 8},
        {"hold past the end", {{0, 1, 2}, {4, 1, 6}}, 0, 0, 6, 20},
        {"linear ramp", {{0, 1, 0}, {4, 1, 8}}, 1, 0, 4, 16},
        {"linear from inside", {{0, 1, 0}, {4, 1, 8}}, 1, 2, 4, 12},
        {"before the first point", {{2, 1, 3}, {4, 1, 3}}, 1, 0, 4, 12},
        {"entirely after the last point", {{0, 1, 1}, {2, 1, 3}}, 1, 5, 6, 3},
        {"negative area floors at 0", {{0, 1, -2}, {4, 1, -2}}, 1, 0, 4, 0},
    };
    for (const Case& c : cases) {
        CSequenceRealTrack* t = Real(c.keys, c.interpolation);
        ParameterValue unused;
        t->Evaluate(0, 0, 100, &unused);  // builds the row
        // Preset to -1 because two cases expect 0, which must be written and not just left over.
        float out = -1;
        ASSERT_TRUE(t->IntegrateChannel(0, c.from, c.to, &out)) << c.name;
        EXPECT_FLOAT_EQ(out, c.want) << c.name;
    }
    float out;
    // Without keys or a built row the call reports failure, not an area of 0.
    EXPECT_FALSE((new CSequenceRealTrack())->IntegrateChannel(0, 0, 1, &out));
}

TEST_F(ParameterTrackTest, SpriteFramesInterpolateImageIndices)
{
    auto* t = new CSequenceSpriteFramesTrack();
    // With withKey false the keyframe gets a map that has no entries. The ASSERT inside returns
    // from the lambda only, not from the test.
    auto add = [&](float frame, float length, int32_t image, bool stretch = false, bool withKey = true) {
        auto* map = withKey ? Keys<CSpriteFramesTrackKey>({0}) : new ChannelMap<CSpriteFramesTrackKey>();
        if (withKey) map->Find(0)->value->imageIndex = image;
        ASSERT_TRUE(t->Keys()->AddKeyframe(frame, length, stretch, false, map));
    };
    // The value -1 stands for no image at this head position.
    EXPECT_EQ(t->GetFrameAtTime(1), -1.0f);
    add(0, 5, 2);
    add(5, 5, 7);
    // Halfway through the first keyframe the index is halfway to the next one's image: 2 + (7 - 2)
    // * 2.5 / 5 = 4.5.
    EXPECT_FLOAT_EQ(t->GetFrameAtTime(2.5f), 4.5f);
    EXPECT_FLOAT_EQ(t->GetFrameAtTime(0), 2.0f);
    // The last keyframe runs over its own length.
    EXPECT_FLOAT_EQ(t->GetFrameAtTime(7.5f), 7.5f);
    // The extent excludes its end, so 10, where the last keyframe stops, already gives no image.
    EXPECT_EQ(t->GetFrameAtTime(10), -1.0f);
    EXPECT_EQ(t->GetFrameAtTime(-1), -1.0f);
    // A keyframe without a key holds no head position.
    add(20, 5, 0, false, false);
    // The head at 21 lies within the keyframe from 20 to 25, yet there is no key to take an image
    // from.
    EXPECT_EQ(t->GetFrameAtTime(21), -1.0f);
}

}  // namespace
