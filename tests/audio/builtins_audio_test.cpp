// The audio built-ins called by name as the interpreter calls them: a table
// of (name, arguments, expected result) run with "-noaudio" off and on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_groups.h"
#include "audio/builtins_audio.h"
#include "audio_tick_fixture.h"
#include "support/builtin_call_support.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"

namespace {

using testvals::Real;
using ticktest::AudioTickTest;

// What a call gives back: undefined, a real, or a string.
struct Expect {
    // With kAnyReal only the kind of the result is checked and the number is ignored, which suits
    // a voice id handed out by audio_play_sound.
    enum Kind { kUndefined, kReal, kString, kAnyReal } kind;
    double real = 0;
    const char* text = "";
};
constexpr Expect U{Expect::kUndefined};
constexpr Expect R(double v) { return {Expect::kReal, v}; }
constexpr Expect S(const char* t) { return {Expect::kString, 0, t}; }
constexpr Expect AnyReal{Expect::kAnyReal};

// Both expectations belong to the same call, made in two separate tests that each start from a
// fresh fixture.
struct Row {
    const char* name;
    std::vector<double> args;
    Expect on;   // audio running
    Expect off;  // "-noaudio"
    // When set, it is passed as the first argument and the reals in args follow it.
    const char* text = nullptr;  // a string argument instead of the reals
};

class AudioBuiltinsTest : public AudioTickTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so the sounds, the listener and the test clock are in place
        // before any built-in can be called.
        AudioTickTest::SetUp();
        ClearBuiltinFunctions();
        InitSoundFunctions();
    }
    void TearDown() override
    {
        // Results are released while the audio layer is still up, ahead of the base teardown.
        for (RValue& v : held_) ReleaseValue(&v);
        ClearBuiltinFunctions();
        AudioTickTest::TearDown();
    }

    // Builds the argument list, calls the built-in by name and releases the arguments straight
    // after. The result stays owned by held_, so a test can read its string until the test ends
    // and must not release it itself.
    RValue Call(const char* name, const std::vector<double>& args, const char* text = nullptr)
    {
        std::vector<RValue> values;
        if (text) {
            values.push_back(RValue{});
            CreateStringValue(&values.back(), text);
        }
        for (double a : args) values.push_back(Real(a));
        RValue result{};
        // Starting from undefined lets a built-in that writes no result satisfy a row that expects
        // U.
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, values);
        for (RValue& v : values) ReleaseValue(&v);
        held_.push_back(result);
        return result;
    }

    // A failing ASSERT returns from Check alone, so the loop over the rows goes on with the next
    // one. The kind is asserted before the value, so the text pointer is not followed unless the
    // result is a string.
    void Check(const Row& row, const Expect& e)
    {
        const RValue r = Call(row.name, row.args, row.text);
        switch (e.kind) {
        case Expect::kUndefined: EXPECT_EQ(r.Kind(), uint32_t(VALUE_UNDEFINED)) << row.name; break;
        case Expect::kAnyReal: EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL)) << row.name; break;
        case Expect::kReal:
            ASSERT_EQ(r.Kind(), uint32_t(VALUE_REAL)) << row.name;
            // Both sides are narrowed to float, so a value kept in single precision still matches
            // the double written in the row.
            EXPECT_FLOAT_EQ(float(r.real), float(e.real)) << row.name;
            break;
        case Expect::kString:
            ASSERT_EQ(r.Kind(), uint32_t(VALUE_STRING)) << row.name;
            EXPECT_STREQ(r.str->text, e.text) << row.name;
            break;
        }
    }

    std::vector<RValue> held_;
};

// Sounds: 0 "a", 1 "b" (group 0), 2 "g" (group 2). Groups 0..2, none loaded but 0.
const std::vector<Row>& Rows()
{
    // The order matters, because the rows run top to bottom on one fixture and later ones read
    // what earlier ones left. The first row creates emitter 0, the position row sets its x to 1,
    // and audio_emitter_get_x then expects 1. In the same way the gain 0.25 and the pitch 2 set on
    // sound 1 are read back by the rows after them. Ids such as 7, 9 and 77 are deliberately
    // unknown and pin the fallback results. Sound 2 exists but its group is not loaded, so playing
    // it gives -1, while the unknown sound 9 gives 0.
    static const std::vector<Row> rows = {
        {"audio_emitter_create", {}, R(0), U},
        {"audio_emitter_exists", {0}, R(1), U},
        {"audio_emitter_position", {0, 1, 2, 3}, U, U},
        {"audio_emitter_get_x", {0}, R(1), U},
        {"audio_emitter_get_gain", {7}, R(0), U},
        {"audio_emitter_get_pitch", {7}, R(1), U},
        {"audio_emitter_get_listener_mask", {7}, R(1), U},
        {"audio_falloff_set_model", {1}, U, U},
        {"audio_listener_position", {1, 2, 3}, U, U},
        {"audio_get_listener_count", {}, R(1), U},
        {"audio_get_listener_mask", {}, R(1), U},
        {"audio_set_listener_mask", {1}, U, U},
        {"audio_master_gain", {0.5}, U, U},
        {"audio_get_master_gain", {0}, R(0.5), U},
        {"audio_get_master_gain", {1}, R(0), U},
        {"audio_system", {}, R(1), U},
        {"audio_system_is_available", {}, R(1), R(1)},
        {"audio_play_sound", {0, 1, 0}, AnyReal, U},
        {"audio_play_sound", {9, 1, 0}, R(0), U},
        {"audio_play_sound", {2, 1, 0}, R(-1), U},
        {"audio_stop_sound", {0}, U, U},
        {"audio_stop_all", {}, U, U},
        {"audio_pause_sound", {0}, U, U},
        {"audio_resume_sound", {0}, U, U},
        {"audio_pause_all", {}, U, U},
        {"audio_resume_all", {}, U, U},
        {"audio_is_playing", {9}, R(0), U},
        {"audio_is_paused", {9}, R(0), U},
        {"audio_exists", {1}, R(1), U},
        {"audio_sound_is_playable", {1}, R(1), R(0)},
        {"audio_get_type", {1}, R(0), U},
        {"audio_get_name", {1}, S("b"), U},
        {"audio_get_name", {9}, S("<undefined>"), U},
        {"audio_sound_length", {0}, R(1), U},
        {"audio_sound_gain", {1, 0.25, 0}, U, U},
        {"audio_sound_get_gain", {1}, R(0.25), U},
        {"audio_sound_pitch", {1, 2}, U, U},
        {"audio_sound_get_pitch", {1}, R(2), U},
        {"audio_sound_set_track_position", {1, 0.5}, U, U},
        {"audio_sound_get_track_position", {1}, R(0.5), U},
        {"audio_sound_get_listener_mask", {12345}, R(1), U},
        {"audio_channel_num", {16}, U, U},
        {"audio_group_load", {0}, R(0), U},
        {"audio_group_is_loaded", {0}, R(1), U},
        {"audio_group_is_loaded", {2}, R(0), U},
        {"audio_group_load_progress", {0}, R(100), U},
        {"audio_group_load_progress", {2}, R(0), U},
        {"audio_group_unload", {2}, R(0), U},
        {"audio_group_name", {9}, S("<undefined>"), U},
        {"audio_group_stop_all", {2}, U, U},
        {"audio_group_set_gain", {0, 0.5, 0}, U, U},
        {"audio_free_play_queue", {kQueueIdBase + 7}, R(0), U},
        {"audio_destroy_sync_group", {77}, R(0), U},
        {"audio_sync_group_is_playing", {77}, R(0), U},
        {"audio_sync_group_get_track_pos", {77}, R(-1), U},
        {"audio_debug", {0}, R(0), U},
        {"audio_stop_recording", {5}, R(-1), R(-1)},
        {"audio_play_music", {0, 0}, U, U},
        {"audio_stop_music", {}, U, U},
        {"audio_music_gain", {0, 0}, U, U},
        {"audio_music_is_playing", {}, R(0), U},
        {"MCI_command", {}, S(""), S(""), "play cdaudio"},
    };
    return rows;
}

TEST_F(AudioBuiltinsTest, EveryRowGivesItsResultWithAudioOn)
{
    for (const Row& row : Rows()) Check(row, row.on);
}

TEST_F(AudioBuiltinsTest, EveryRowGivesItsResultUnderNoAudio)
{
    // Set after SetUp, so the sounds and sources exist and the flag alone makes the difference.
    // Most rows then give undefined; the exceptions are audio_system_is_available,
    // audio_sound_is_playable, audio_stop_recording and MCI_command.
    g_AudioOff = true;
    for (const Row& row : Rows()) Check(row, row.off);
    // The flag is global and has to be cleared for the teardown and the tests that follow. A
    // failed row cannot skip this line, since its ASSERT leaves only Check.
    g_AudioOff = false;
}

TEST_F(AudioBuiltinsTest, TheFamilyHasNinetySixNamesWithTheirCounts)
{
    // Registers again from an empty table, so the count covers what InitSoundFunctions adds and
    // nothing else.
    ClearBuiltinFunctions();
    InitSoundFunctions();
    int32_t count = 0;
    // The lookup gives null past the last entry, which ends the count.
    for (int32_t i = 0; BuiltinFunctionAt(i); ++i) ++count;
    EXPECT_EQ(count, 96);
    const std::pair<const char*, int32_t> counts[] = {
        {"audio_free_play_queue", 0}, {"audio_get_listener_info", 0}, {"audio_play_sound_at", 9},
        {"audio_listener_set_orientation", 7}, {"audio_play_in_sync_group", 4}, {"audio_play_music", 2},
        {"MCI_command", 1}, {"audio_group_set_gain", 3},
    };
    for (const auto& [name, argc] : counts) {
        int32_t index = -1;
        // Must be an ASSERT: with an unknown name the index could stay -1 and the next line would
        // dereference whatever the lookup gives for it.
        ASSERT_TRUE(FindFunctionByName(name, &index)) << name;
        EXPECT_EQ(BuiltinFunctionAt(index)->argumentCount, argc) << name;
    }
}

// 2147483648 is bit 31 alone and 4294967295 is all 32 bits. Read back through a signed 32-bit
// integer they would come out as -2147483648 and -1, so the test fails if a getter for a voice,
// the listener or an emitter loses the unsigned conversion.
TEST_F(AudioBuiltinsTest, ListenerMasksReadBackAsUnsignedNumbers)
{
    const int32_t id = int32_t(Call("audio_play_sound", {0, 1, 1}).real);
    Call("audio_sound_set_listener_mask", {double(id), 2147483648.0});
    EXPECT_EQ(Call("audio_sound_get_listener_mask", {double(id)}).real, 2147483648.0);
    Call("audio_set_listener_mask", {4294967295.0});
    EXPECT_EQ(Call("audio_get_listener_mask", {}).real, 4294967295.0);
    Call("audio_emitter_create", {});
    // Emitter 0 is the one created just above, the first of this test.
    Call("audio_emitter_set_listener_mask", {0, 2147483648.0});
    EXPECT_EQ(Call("audio_emitter_get_listener_mask", {0}).real, 2147483648.0);
}

TEST_F(AudioBuiltinsTest, TheMusicStubsPrintTheirLines)
{
    // The whole captured text is compared, so the calls must stay in the order of the expected
    // lines, and any extra output from them fails the test.
    std::string printed = Printed([&] {
        Call("audio_play_music", {0, 1});
        Call("audio_stop_music", {});
        Call("audio_pause_music", {});
        Call("audio_resume_music", {});
        Call("audio_music_gain", {1, 0});
        Call("audio_music_is_playing", {});
    });
    EXPECT_EQ(printed,
              "audio_play_music :: deprecated function\n"
              "audio_stop_music :: deprecated function\n"
              "audio_pause_music :: deprecated function\n"
              "audio_resume_music :: deprecated function\n"
              "audio_music_gain :: deprecated function\n"
              "audio_music_is_playing :: deprecated function\n");
}

TEST_F(AudioBuiltinsTest, PlayPauseAndStopReachTheVoice)
{
    const int32_t id = int32_t(Call("audio_play_sound", {0, 1, 1}).real);
    // Voice ids lie above kVoiceIdBase, which keeps them apart from the sound indices 0 to 2 that
    // the same built-ins also accept.
    EXPECT_GT(id, kVoiceIdBase);
    EXPECT_EQ(Call("audio_is_playing", {double(id)}).real, 1.0);
    Call("audio_pause_sound", {double(id)});
    EXPECT_EQ(Call("audio_is_paused", {double(id)}).real, 1.0);
    Call("audio_resume_sound", {double(id)});
    EXPECT_EQ(Call("audio_is_paused", {double(id)}).real, 0.0);
    const int32_t at = int32_t(Call("audio_play_sound_at", {1, 10, 20, 0, 100, 300, 1, 0, 5}).real);
    EXPECT_GT(at, id);
    Call("audio_stop_all", {});
    // Stopping only marks the voices here: with no tick run by the test, both are still found in
    // the pool under their ids, with softStop set.
    EXPECT_EQ(Voice(id)->softStop, 1);
    EXPECT_EQ(Voice(at)->softStop, 1);
}

}  // namespace
