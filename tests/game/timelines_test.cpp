// Timelines: the TMLN chunk, the moment operations, the selection rules of a
// step (forward, backward, still, looping) and moments run as event 100000.
#include <gtest/gtest.h>

#include "data_file_support.h"
#include "game/timelines.h"
#include "game_objects_support.h"
#include "timelines_chunk_writer.h"
#include "support/vm_harness.h"

namespace {

// Checks timelines at three levels: loading them from the TMLN chunk, editing moments directly,
// and stepping an instance's timeline. In the run tests each moment calls the registered probe
// builtin, which appends the current event type and number to this vector; Frames clears it, steps
// the instance and returns the numbers in the order they ran. The timeline table is global, and
// expected indices such as 3 for an added timeline count on it being empty at the start, so each
// fixture and the moments test free it when they finish.
std::vector<std::pair<int32_t, int32_t>> g_ran;  // (event type, event number)

void Probe(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_ran.push_back({CurrentEventType, CurrentEventSubtype});
    result.kind = VALUE_UNDEFINED;
}

class TimelineLoadTest : public DataFileTest {
protected:
    void TearDown() override
    {
        TimeLines_Free();
        DataFileTest::TearDown();
    }
};

TEST_F(TimelineLoadTest, ChunkLoadsNamesMomentsAndFreeIndices)
{
    kvtool::DataFileWriter w;
    kvtool::TimelineSpec free;
    free.present = false;
    // The absent entry still takes index 1, which is why "tl_b" is found at 2.
    kvtool::SetTimelinesChunk(w, {{true, "tl_intro", {{0, 0}, {5, 0}, {10, 0}}}, free, {true, "tl_b", {}}});
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    EXPECT_EQ(TimeLine_Count(), 3);
    EXPECT_STREQ(TimeLine_GetName(0), "tl_intro");
    EXPECT_STREQ(TimeLine_GetName(1), "<undefined>");
    EXPECT_FALSE(TimeLine_Exists(1));
    EXPECT_EQ(TimeLine_Find("tl_b"), 2);
    const CTimeLine* t = TimeLine_Lookup(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Count(), 3);
    EXPECT_EQ(t->GetMomentTime(2), 10);
    EXPECT_NE(t->GetMomentAction(1), 0u);
    // Adding appends at the end and does not reuse the free index 1; the default name is built
    // from the new index.
    EXPECT_EQ(TimeLine_Add(), 3);
    EXPECT_STREQ(TimeLine_GetName(3), "__newtimeline3");
}

TEST_F(TimelineLoadTest, CountBeyondTheChunkIsAnError)
{
    kvtool::DataFileWriter w;
    // The first word, low byte first, claims five timelines, but only four bytes follow it.
    w.AddRawChunk("TMLN", {5, 0, 0, 0, 0, 0, 0, 0});
    Load(Build(w));
    std::string out, err;
    EXPECT_FALSE(ScanAndWalk(&out, &err));
    EXPECT_EQ(TimeLine_Count(), 0);
}

TEST(TimelineMomentsTest, AddClearAndDeleteKeepMomentsSorted)
{
    const int32_t index = TimeLine_Add();
    CTimeLine* t = TimeLine_Lookup(index);
    // The steps arrive unsorted and 10 comes twice; the second 10 adds no moment, so three remain.
    for (int32_t step : {10, 0, 20, 10}) t->AddMoment(step, 1);
    ASSERT_EQ(t->Count(), 3);
    // Packs the three times into one number: 0 * 100 + 10 * 10 + 20 / 10 = 102.
    EXPECT_EQ(t->GetMomentTime(0) * 100 + t->GetMomentTime(1) * 10 + t->GetMomentTime(2) / 10, 0 + 100 + 2);
    t->SetMomentScript(10, 4);
    // A script's action is its index times two plus one, so script 4 gives 9. Event moments store
    // a CObjectEvent pointer in the same value, and an aligned pointer is even, so the low bit
    // tells them apart.
    EXPECT_EQ(t->GetMomentAction(1), 4u * 2 + 1);
    // With steps 0, 10 and 20, nothing lies at or after 21, and the result is the count, 3. The
    // other search answers -1 when nothing lies before.
    EXPECT_EQ(t->FirstMomentAtOrAfter(21), 3);
    EXPECT_EQ(t->FirstMomentAtOrAfter(10.5), 2);
    EXPECT_EQ(t->LastMomentAtOrBefore(-1), -1);
    EXPECT_EQ(t->LastMomentAtOrBefore(19.5), 1);
    t->DeleteMoment(10);
    EXPECT_EQ(t->Count(), 2);
    EXPECT_EQ(t->GetMomentTime(1), 20);
    // An index past the end gives action 0.
    EXPECT_EQ(t->GetMomentAction(7), 0u);
    t->Clear();
    EXPECT_EQ(t->Count(), 0);

    TimeLine_Add();
    TimeLine_Add();
    EXPECT_TRUE(TimeLine_Delete(1));
    EXPECT_EQ(TimeLine_Count(), 2);
    EXPECT_STREQ(TimeLine_GetName(1), "__newtimeline2");  // moved down; its name stays
    EXPECT_FALSE(TimeLine_Delete(5));
    TimeLines_Free();
}

class TimelineRunTest : public GameObjectsTest {
protected:
    void SetUp() override
    {
        GameObjectsTest::SetUp();
        g_ran.clear();
        RegisterBuiltinFunction("probe", Probe, -1, 0);
        CCode* code = h.Code("call.i probe, 0\npopz.v\nexit.i\n");
        h.Script(0, "scr_moment", "call.i probe, 0\npopz.v\nexit.i\n");
        index_ = TimeLine_Add();
        CTimeLine* t = TimeLine_Lookup(index_);
        // Steps 0, 5 (a script) and 10.
        t->AppendEventMoment(0, new CObjectEvent(code, index_));
        t->AppendEventMoment(10, new CObjectEvent(code, index_));
        // Added last, but sorted by time to index 1. That leaves the two event moments at 0 and 2,
        // the only actions collected below, because a script's action is no pointer.
        t->AddMoment(5, 0);
        codes_.push_back(t->GetMomentAction(0));
        codes_.push_back(t->GetMomentAction(2));
        instance_ = Make(-1, 100001);
        PathTimelineState* s = instance_->PathTimeline();
        s->timelineIndex = index_;
    }
    void TearDown() override
    {
        // The harness owns the code objects of the event moments.
        for (uintptr_t a : codes_) reinterpret_cast<CObjectEvent*>(a)->code = nullptr;
        // Has to follow the loop, which writes through event pointers held by the table being
        // freed here.
        TimeLines_Free();
        Script_ClearTable();
        ClearBuiltinFunctions();
        GameObjectsTest::TearDown();
    }
    // Runs frames and returns the steps of the moments run.
    std::vector<int32_t> Frames(int n)
    {
        g_ran.clear();
        for (int k = 0; k < n; ++k) TimeLine_StepInstance(instance_);
        std::vector<int32_t> steps;
        for (auto& r : g_ran) {
            EXPECT_EQ(r.first, 100000);
            steps.push_back(r.second);
        }
        return steps;
    }
    vmtest::Harness h;
    int32_t index_ = 0;
    CInstance* instance_ = nullptr;
    std::vector<uintptr_t> codes_;
};

TEST_F(TimelineRunTest, ForwardRunsEachMomentOnceAndStopsWithoutLoop)
{
    // A frame runs the moments from the position up to, but not including, position plus speed. At
    // speed 1, step 10 therefore needs the eleventh frame, which moves from 10 to 11.
    EXPECT_EQ(Frames(11), (std::vector<int32_t>{0, 5, 10}));
    EXPECT_TRUE(Frames(5).empty());
    // Without looping the position keeps growing past the last moment: 11 + 5 = 16.
    EXPECT_EQ(instance_->pathTimeline->timelinePosition, 16.0f);
}

TEST_F(TimelineRunTest, LoopingSetsThePositionBackToZero)
{
    instance_->flags |= kInstTimelineLoop;
    EXPECT_EQ(Frames(11), (std::vector<int32_t>{0, 5, 10}));
    // The frame that runs step 10 also passes the end, so the reset has already happened when it
    // returns.
    EXPECT_EQ(instance_->pathTimeline->timelinePosition, 0.0f);
    EXPECT_EQ(Frames(1), (std::vector<int32_t>{0}));
}

TEST_F(TimelineRunTest, FastAndBackwardSpeedsSelectTheirRanges)
{
    PathTimelineState* s = instance_->pathTimeline;
    // From 9 at speed 2 the frame covers 9 to 11 and catches step 10 although the position never
    // stands on it.
    s->timelinePosition = 9;
    s->timelineSpeed = 2;
    EXPECT_EQ(Frames(1), (std::vector<int32_t>{10}));
    EXPECT_EQ(s->timelinePosition, 11.0f);

    s->timelinePosition = 10;
    s->timelineSpeed = -1;
    instance_->flags |= kInstTimelineLoop;
    // Backward, the moment at the starting position runs first. The eleventh frame runs step 0 and
    // goes to -1, which wraps.
    EXPECT_EQ(Frames(11), (std::vector<int32_t>{10, 5, 0}));
    EXPECT_EQ(s->timelinePosition, 10.0f);  // below 0 became the last step
}

TEST_F(TimelineRunTest, StillTimelineRunsMomentsAScriptMoveSkipped)
{
    PathTimelineState* s = instance_->pathTimeline;
    s->timelineSpeed = 0;
    // The speed moves nothing, so the range comes from the gap between the previous position 0 and
    // the current 7, which holds steps 0 and 5.
    s->timelinePositionPrevious = 0;
    s->timelinePosition = 7;
    EXPECT_EQ(Frames(1), (std::vector<int32_t>{0, 5}));
}

TEST_F(TimelineRunTest, PendingRoomChangeRunsNoMoment)
{
    // Without the request the first frame would run step 0.
    RoomChangeRequest = 2;
    EXPECT_TRUE(Frames(3).empty());
}

}  // namespace
