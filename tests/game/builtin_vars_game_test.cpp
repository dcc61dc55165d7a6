// The game-state variables: score, lives, health, captions and the event run.
#include <gtest/gtest.h>

#include "builtin_vars_support.h"
#include "game/game_loop_state.h"
#include "core/string_record.h"
#include "data/async_event_maps.h"
#include "game/run_state.h"

using namespace bvartest;

namespace {

// Writes the game-state rows by name and checks the result through the row, in g_RunState, or
// both. Set-up runs RunState_Init after the base fixture, so each case begins from fresh state.
// Tear-down gives up the three caption records before the base fixture is torn down. The event
// rows are the reverse case: their globals are set directly and the rows are just read.
class GameVarsTest : public BuiltinVarsTest {
protected:
    void SetUp() override
    {
        BuiltinVarsTest::SetUp();
        RunState_Init();
    }
    void TearDown() override
    {
        ReleaseCaptions();
        BuiltinVarsTest::TearDown();
    }
    void ReleaseCaptions()
    {
        for (StringRecord** r : {&g_RunState.captionScore, &g_RunState.captionLives, &g_RunState.captionHealth}) {
            // A caption may hold no record, so null is skipped; nulling it afterwards keeps a
            // second call from releasing the same record twice.
            if (*r) ReleaseStringRecord(*r);
            *r = nullptr;
        }
    }
};

TEST_F(GameVarsTest, ScoreRoundsHalvesToEven)
{
    // Rounding halves away from zero would give 3 for 2.5 and -1 for -0.5. The -0.5 row expects 0.
    const struct {
        double written;
        double stored;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {7.49, 7}, {-2.6, -3}};
    for (const auto& c : cases) {
        EXPECT_TRUE(SetReal("score", c.written));
        EXPECT_EQ(GetReal("score"), c.stored) << c.written;
    }
}

TEST_F(GameVarsTest, LivesRoundAndHealthStoresTheReal)
{
    // Starting from 3 makes the next write a real drop to zero.
    SetReal("lives", 3);
    SetReal("lives", 0.4);  // rounds to 0: the no-more-lives event is due (no room: nothing runs)
    EXPECT_EQ(g_RunState.lives, 0);
    SetReal("health", 10.25);
    EXPECT_EQ(GetReal("health"), 10.25);
    SetReal("health", -5);
    EXPECT_EQ(g_RunState.health, -5.0);
}

TEST_F(GameVarsTest, ShowFlagsAreRoundFlags)
{
    // The value is rounded first and the flag is set if the result is above zero: 0.5 rounds to 0
    // and reads 0, 1.5 rounds to 2 and reads 1, and -1 reads 0 although it is not zero.
    const struct {
        double written;
        double read;
    } cases[] = {{0.7, 1}, {0.5, 0}, {1.5, 1}, {-1, 0}, {2, 1}, {0.2, 0}};
    for (const char* name : {"show_score", "show_lives", "show_health"}) {
        for (const auto& c : cases) {
            SetReal(name, c.written);
            EXPECT_EQ(GetReal(name), c.read) << name << " " << c.written;
        }
    }
    // The last value written was 0.2, which switched the display off, yet this mark stays 1: it
    // records that a write took place, not what was written.
    EXPECT_EQ(g_RunState.showScoreSet, 1);  // the save keeps that the game chose
}

TEST_F(GameVarsTest, CaptionsShareTheRecordAndReleaseThePrevious)
{
    for (const char* name : {"caption_score", "caption_lives", "caption_health"}) ExpectSharedTextRow(name);
}

TEST_F(GameVarsTest, CaptionsReadTheirStartTexts)
{
    EXPECT_EQ(GetText("caption_lives"), "Lives: ");
    EXPECT_EQ(GetText("caption_health"), "Health: ");
}

TEST_F(GameVarsTest, EventStateAndAsyncMaps)
{
    // Three different values, so a row wired to the wrong global fails. event_number reads the
    // subtype.
    CurrentEventType = 3;
    CurrentEventSubtype = 2;
    CurrentEventObject = 14;
    EXPECT_EQ(GetReal("event_type"), 3);
    EXPECT_EQ(GetReal("event_number"), 2);
    EXPECT_EQ(GetReal("event_object"), 14);
    EXPECT_EQ(GetReal("event_action"), 0.0);
    CurrentEventType = CurrentEventSubtype = CurrentEventObject = 0;
    EXPECT_EQ(GetReal("async_load"), -1);
    EXPECT_EQ(GetReal("event_data"), -1);
}

}  // namespace
