// The sequence element built-ins called by name on a running room: element
// set-up and removal, placement with its change flags, and playback through
// the element's sequence instance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "game/header_flags.h"
#include "game/run_state.h"
#include "layer_test_rooms.h"
#include "room/builtins_layer.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "sequence/sequence_fixture.h"
#include "sequence/sequence_update.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/value_builders.h"

namespace {

using testsupport::RaisedMessage;
using testsupport::RecordingConsole;
using testvals::Real;

// Drives sequence elements through the built-ins and checks the element, its CSequenceInstance and
// the values returned. SetUp provides one layer and one sequence of length 10, and Create puts an
// element on them and returns its id. From that id ElementOf finds the element, and InstanceOf
// goes on through sequenceInstanceId to the instance that holds the playback state. Placement
// calls change the element and mark it for the next update, while playback calls change the
// instance. The room, timer, console and version flag are global, so TearDown puts them back.
class LayerSequenceBuiltinsTest : public SequenceTest, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        SequenceTest::SetUp();
        GameVersion2Flag = true;
        int32_t index = -1;
        if (!FindFunctionByName("layer_create", &index)) RegisterLayerBuiltins();
        g_RunState.currentRoom = &room;
        TargetRoom = -1;
        savedConsole_ = DebugConsole;
        DebugConsole = &console_;
        GameFrameTimer.SetFps(30.0);
        layer = CreateNamedLayer(&room, 0, "Seq");
        sequence = Sequence_Create();
        // The length sets the numbers used further down: the head is limited to 0 through 10, and
        // a finished backward run restarts at 9.
        sequence->length = 10.0f;
        sequence->playbackSpeed = 30.0f;
    }
    void TearDown() override
    {
        // Held values are released first, while the room and the sequences they may refer to still
        // exist.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        DebugConsole = savedConsole_;
        FreeTestRoomsAndLayers(&room);
        g_RunState.currentRoom = nullptr;
        TargetRoom = -1;
        GameFrameTimer.SetFps(0.0);
        GameVersion2Flag = false;
        SequenceTest::TearDown();
    }
    double Num(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).real; }
    // Returns the text of the error the call raises, so a test can compare the whole message,
    // including a line break at its end where there is one.
    std::string Error(const char* name, std::vector<RValue> args)
    {
        return RaisedMessage([&] { Call(name, std::move(args)); });
    }
    int32_t Create(float x = 0, float y = 0)
    {
        const double id = Num("layer_sequence_create", {Real(layer->id), Real(x), Real(y), Real(sequence->id)});
        return static_cast<int32_t>(id);
    }
    // The element is cast without looking at its type, so pass the id of a sequence element. An
    // unknown id gives null, and so does an instance that is gone, which callers have to check
    // before using the result.
    CSequenceInstance* InstanceOf(int32_t id)
    {
        auto* e = static_cast<SequenceElement*>(FindElementById(&room, id));
        return e ? PtrArray_Get(e->sequenceInstanceId) : nullptr;
    }
    SequenceElement* ElementOf(int32_t id) { return static_cast<SequenceElement*>(FindElementById(&room, id)); }

    CRoom room;
    RoomLayer* layer = nullptr;
    CSequence* sequence = nullptr;
    RecordingConsole console_;
    tagIConsole* savedConsole_ = nullptr;
};

TEST_F(LayerSequenceBuiltinsTest, CreateSetsUpAnInstanceOnTheRunningRoom)
{
    // The layer is called "Seq" but asked for as "seq", and as "SEQ" further down: layer names
    // match without regard to case.
    const int32_t id = static_cast<int32_t>(
        Num("layer_sequence_create", {Str("seq"), Real(12.5), Real(-3), Real(sequence->id)}));
    SequenceElement* e = ElementOf(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, kElementSequence);
    EXPECT_FLOAT_EQ(e->x, 12.5f);
    EXPECT_FLOAT_EQ(e->y, -3.0f);
    EXPECT_EQ(e->sequenceIndex, sequence->id);
    CSequenceInstance* si = InstanceOf(id);
    ASSERT_NE(si, nullptr);
    EXPECT_EQ(si->sequence, sequence->id);
    EXPECT_EQ(Num("layer_sequence_exists", {Str("SEQ"), Real(id)}), 1.0);
    EXPECT_EQ(Num("layer_sequence_exists", {Str("nothing"), Real(id)}), 0.0);
    // By name, and as a struct.
    sequence->name = static_cast<char*>(KV_ALLOC(8, true));
    std::snprintf(sequence->name, 8, "sq");
    // A larger id than the first shows two things at once: the call succeeded and it made a new
    // element instead of handing back the old one.
    EXPECT_GT(Num("layer_sequence_create", {Real(layer->id), Real(0), Real(0), Str("sq")}), id);
    RValue object{};
    object.kind = VALUE_OBJECT;
    // The sequence object itself is accepted in place of its id or name.
    object.obj = sequence;
    EXPECT_GT(Num("layer_sequence_create", {Real(layer->id), Real(0), Real(0), object}), id);
}

TEST_F(LayerSequenceBuiltinsTest, CreateRaisesForAMissingLayerOrSequenceOrAWrongCount)
{
    // The sequence is valid here and the layer is valid in the next call, so each message can have
    // just one cause.
    EXPECT_EQ(Error("layer_sequence_create", {Str("none"), Real(0), Real(0), Real(sequence->id)}),
              "layer_sequence_create() - could not find specified layer in current room");
    EXPECT_EQ(Error("layer_sequence_create", {Real(layer->id), Real(0), Real(0), Real(99)}),
              "layer_sequence_create() - couldn't find specified sequence\n");
    EXPECT_EQ(Error("layer_sequence_create", {Real(layer->id), Real(0), Real(0)}),
              "layer_sequence_create() - wrong number of arguments");
    struct Case {
        const char* name;
        int32_t count;
    };
    // The counts are off by one in either direction. layer_sequence_x needs an id and a value and
    // gets 1 argument; layer_sequence_headpos needs the same and gets 3.
    for (const Case& c : {Case{"layer_sequence_x", 1}, Case{"layer_sequence_headpos", 3},
                          Case{"layer_sequence_get_headdir", 0}, Case{"sequence_instance_exists", 2},
                          Case{"layer_sequence_destroy", 2}, Case{"layer_sequence_exists", 1}}) {
        std::vector<RValue> args(static_cast<size_t>(c.count), Real(0));
        EXPECT_EQ(Error(c.name, args), std::string(c.name) + "() - wrong number of arguments");
    }
}

TEST_F(LayerSequenceBuiltinsTest, InstanceExistsWhileAnyElementPlaysTheSequence)
{
    // Both elements play the same sequence, but each has an instance of its own.
    const int32_t a = Create(), b = Create();
    RValue r = Call("sequence_instance_exists", {Real(sequence->id)});
    EXPECT_EQ(r.Kind(), VALUE_BOOL);
    EXPECT_EQ(r.real, 1.0);
    EXPECT_EQ(Num("sequence_instance_exists", {Real(sequence->id + 1)}), 0.0);
    // The number is noted before the destroy, because afterwards there is no element left to read
    // it from. The slot must then be empty, which shows that the instance went with its element.
    const int32_t instanceA = ElementOf(a)->sequenceInstanceId;
    Call("layer_sequence_destroy", {Real(a)});
    EXPECT_EQ(ElementOf(a), nullptr);
    EXPECT_EQ(PtrArray_Get(instanceA), nullptr);
    // The second element still plays the sequence, so the answer turns to 0 only once that one is
    // destroyed too.
    EXPECT_EQ(Num("sequence_instance_exists", {Real(sequence->id)}), 1.0);
    Call("layer_sequence_destroy", {Real(b)});
    EXPECT_EQ(Num("sequence_instance_exists", {Real(sequence->id)}), 0.0);
}

TEST_F(LayerSequenceBuiltinsTest, DestroyRemovesAnElementOfAnotherKindToo)
{
    auto* sprite = ElementPool_Take<SpriteElement>();
    const int32_t id = AddElementToLayer(&room, layer, sprite, true);
    // The result is -1 although the removal succeeds, so it says nothing about success; the lookup
    // that follows does.
    EXPECT_EQ(Num("layer_sequence_destroy", {Real(id)}), -1.0);
    EXPECT_EQ(FindElementById(&room, id), nullptr);
}

TEST_F(LayerSequenceBuiltinsTest, HeadPositionIsClampedToTheSequenceAndSetsBothHeads)
{
    const int32_t id = Create();
    struct Case {
        double value, expected;
    };
    // Both ends of the range are allowed: 10 stays 10 on a sequence of length 10, while 250 comes
    // down to it. NaN goes to 0 and does not slip through the limits.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{3.5, 3.5}, Case{10, 10}, Case{250, 10},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        Call("layer_sequence_headpos", {Real(id), Real(c.value)});
        EXPECT_EQ(Num("layer_sequence_get_headpos", {Real(id)}), c.expected) << c.value;
        // The previous head moves along, so a jump leaves no distance between the old and the new
        // position.
        EXPECT_FLOAT_EQ(InstanceOf(id)->previousHeadPosition, static_cast<float>(c.expected)) << c.value;
    }
}

TEST_F(LayerSequenceBuiltinsTest, HeadDirectionTakesTheSignAndZeroKeepsIt)
{
    const int32_t id = Create();
    struct Case {
        double value, expected;
    };
    // The order matters, since each case starts from the direction the one before it left. Zero
    // keeps -1 after the -2 and keeps 1 after the 0.001, and NaN keeps the -1 left by -0.5.
    for (const Case& c : {Case{-2, -1}, Case{0, -1}, Case{0.001, 1}, Case{0, 1}, Case{-0.5, -1},
                          Case{std::numeric_limits<double>::quiet_NaN(), -1}}) {
        Call("layer_sequence_headdir", {Real(id), Real(c.value)});
        EXPECT_EQ(Num("layer_sequence_get_headdir", {Real(id)}), c.expected) << c.value;
    }
    // Unlike the direction, the speed scale is not reduced to a sign: -2.5 comes back whole.
    Call("layer_sequence_speedscale", {Real(id), Real(-2.5)});
    EXPECT_EQ(Num("layer_sequence_get_speedscale", {Real(id)}), -2.5);
}

TEST_F(LayerSequenceBuiltinsTest, PlayRestartsAFinishedInstanceAndOnlyResumesAnUnfinishedOne)
{
    const int32_t id = Create();
    CSequenceInstance* si = InstanceOf(id);
    ASSERT_NE(si, nullptr);
    struct Case {
        float direction;
        bool finished;
        float expected;
    };
    // A finished run restarts at the end it plays from: 0 going forward and 9, the length less 1,
    // going backward. An unfinished one goes on from 4 in either direction.
    for (const Case& c : {Case{1, true, 0}, Case{-1, true, 9}, Case{1, false, 4}, Case{-1, false, 4}}) {
        si->headPosition = si->previousHeadPosition = 4.0f;
        si->headDirection = c.direction;
        si->finished = c.finished;
        Call("layer_sequence_pause", {Real(id)});
        EXPECT_EQ(Num("layer_sequence_is_paused", {Real(id)}), 1.0);
        // Pausing must not alter the finished mark, since play relies on it to choose between a
        // restart and a resume.
        EXPECT_EQ(Num("layer_sequence_is_finished", {Real(id)}), c.finished ? 1.0 : 0.0);
        Call("layer_sequence_play", {Real(id)});
        EXPECT_EQ(Num("layer_sequence_is_paused", {Real(id)}), 0.0);
        EXPECT_EQ(Num("layer_sequence_is_finished", {Real(id)}), 0.0);
        EXPECT_FLOAT_EQ(si->headPosition, c.expected);
        EXPECT_FLOAT_EQ(si->previousHeadPosition, c.expected);
    }
}

TEST_F(LayerSequenceBuiltinsTest, MissesLeaveTheDefaults)
{
    auto* sprite = ElementPool_Take<SpriteElement>();
    const int32_t spriteId = AddElementToLayer(&room, layer, sprite, true);
    // The first id belongs to no element and the second to a sprite; both count as a miss. The
    // answer is then -1, except for the direction, which is 1.
    for (double id : {9999.0, double(spriteId)}) {
        EXPECT_EQ(Num("layer_sequence_get_headdir", {Real(id)}), 1.0);
        EXPECT_EQ(Num("layer_sequence_is_paused", {Real(id)}), -1.0);
        EXPECT_EQ(Num("layer_sequence_get_x", {Real(id)}), -1.0);
        EXPECT_EQ(Num("layer_sequence_get_length", {Real(id)}), -1.0);
        // A hit would give an object here, so the kind of the value is enough to tell a miss
        // apart.
        EXPECT_EQ(Call("layer_sequence_get_instance", {Real(id)}).Kind(), VALUE_REAL);
        EXPECT_EQ(Num("layer_sequence_headpos", {Real(id), Real(3)}), -1.0);
    }
    // These misses are silent, unlike the placement setters on an element of another kind.
    EXPECT_EQ(console_.All(), "");
}

TEST_F(LayerSequenceBuiltinsTest, PlacementSettersOnAWrongElementWriteTheirNotice)
{
    auto* sprite = ElementPool_Take<SpriteElement>();
    sprite->x = 7;
    const int32_t spriteId = AddElementToLayer(&room, layer, sprite, true);
    for (const char* name : {"layer_sequence_x", "layer_sequence_y", "layer_sequence_xscale", "layer_sequence_yscale",
                             "layer_sequence_angle"}) {
        // Emptied for each setter, so that the comparison sees one notice and not those of the
        // setters before it.
        console_.calls.clear();
        EXPECT_EQ(Num(name, {Real(spriteId), Real(40)}), -1.0);
        EXPECT_EQ(console_.All(), std::string(name) + "() - invalid sequence element specified\n");
    }
    // The sprite keeps its 7, so the refused setter did not write 40 into an element of the wrong
    // kind.
    EXPECT_FLOAT_EQ(sprite->x, 7.0f);
}

TEST_F(LayerSequenceBuiltinsTest, PlacementSettersMarkTheElementUntilTheNextUpdate)
{
    const int32_t id = Create();
    SequenceElement* e = ElementOf(id);
    struct Case {
        const char* setter;
        const char* getter;
        uint32_t flag;
    };
    // Position, scale and angle each have a flag of their own, and x and y share one, as do the
    // two scales.
    for (const Case& c : {Case{"layer_sequence_x", "layer_sequence_get_x", 0x4000},
                          Case{"layer_sequence_y", "layer_sequence_get_y", 0x4000},
                          Case{"layer_sequence_xscale", "layer_sequence_get_xscale", 0x8000},
                          Case{"layer_sequence_yscale", "layer_sequence_get_yscale", 0x8000},
                          Case{"layer_sequence_angle", "layer_sequence_get_angle", 0x80000}}) {
        // Starting from 0 makes the comparison exact: the setter must add its own flag and no
        // other. The 2.5 is exact as a float, so it reads back unchanged.
        e->changeFlags = 0;
        Call(c.setter, {Real(id), Real(2.5)});
        EXPECT_EQ(Num(c.getter, {Real(id)}), 2.5) << c.setter;
        EXPECT_EQ(e->changeFlags, c.flag) << c.setter;
    }
    // A paused instance is still evaluated once for the change.
    Call("layer_sequence_pause", {Real(id)});
    // Stands for a placement change made during the pause. The update must take the flag away and
    // still leave the head at 0.
    e->changeFlags = 0x4000;
    InstanceOf(id)->started = true;
    SequenceManager_UpdateAll(&room);
    EXPECT_EQ(e->changeFlags, 0u);
    EXPECT_EQ(Num("layer_sequence_get_headpos", {Real(id)}), 0.0);
}

TEST_F(LayerSequenceBuiltinsTest, SequenceAndInstanceComeBackAsObjects)
{
    const int32_t id = Create();
    RValue s = Call("layer_sequence_get_sequence", {Real(id)});
    ASSERT_EQ(s.Kind(), VALUE_OBJECT);
    // The pointers are compared, so the built-in has to hand out the live object; a copy with
    // equal contents would fail.
    EXPECT_EQ(s.obj, sequence);
    RValue i = Call("layer_sequence_get_instance", {Real(id)});
    ASSERT_EQ(i.Kind(), VALUE_OBJECT);
    EXPECT_EQ(i.obj, InstanceOf(id));
    EXPECT_EQ(Num("layer_sequence_get_length", {Real(id)}), 10.0);
}

}  // namespace
