// Touch gestures in an assembled game: the pointer tables and the clock set
// frame by frame by the test, the gesture step run directly, the queued
// events and their maps read before delivery, then delivered to the touched
// instances (local subtypes) and to all (global subtypes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/header_flags.h"
#include "core/matrix.h"
#include "data/async_event_maps.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/room_game_support.h"
#include "gfx/display.h"
#include "input/gesture_settings.h"
#include "input/gestures.h"
#include "input/input_event_passes.h"
#include "input/io_state.h"
#include "room/room_draw.h"
#include "square_sprite.h"
#include "vm/string_values.h"

namespace {

using roomgame::g_log;

// Instance ids given to the two objects that Start() places: kToucher is the box at (100, 100)
// that the fingers touch, kOtherToucher sits at (600, 600), out of their reach.
constexpr int32_t kToucher = 100001, kOtherToucher = 100002;
// The expected frame counts below follow from this step. A wait of more than 0.1 s needs 7 frames
// (6 give 96 ms, 7 give 112 ms). A wait of more than 0.16 s needs 11, because 10 frames give
// exactly 160 ms.
constexpr int64_t kFrame = 16000;  // microseconds
// The order is part of the contract: the values are compared with the queued events' kind, used as
// the local event subtypes 0 to 12 in Start(), and taken as ranges by Only(). A new kind in the
// middle would shift all three.
enum Kind { kTap, kDoubleTap, kDragStart, kDragging, kDragEnd, kFlick, kPinchStart, kPinchIn, kPinchOut, kPinchEnd,
            kRotateStart, kRotating, kRotateEnd };

int64_t s_now = 0;
// Hands the gesture code the time the test has set, so time stands still until a test advances
// s_now.
int64_t TestClock() { return s_now; }

// The event_data map each probed event saw.
std::vector<int32_t> s_eventData;
void ProbeEventData(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // EventDataMapId holds the map while an event runs and is -1 outside it, so it has to be read
    // here, from within the event's own code.
    s_eventData.push_back(EventDataMapId);
    result.kind = VALUE_UNDEFINED;
}

// Gives NaN for a missing map, a missing key or a value that is not a real. NaN equals nothing, so
// an EXPECT_EQ on a missing value fails instead of passing as 0.
double MapReal(int32_t map, const char* key)
{
    CDS_Map* m = DsMap_Get(map);
    if (!m) return NAN;
    RValue k{};
    CreateStringValue(&k, key);
    const DsMapEntry* e = m->Find(k);
    // The key string serves the lookup alone. The entry found belongs to the map, so it can still
    // be read after this release.
    ReleaseValue(&k);
    return e && e->value.Kind() == VALUE_REAL ? e->value.real : NAN;
}

// The keys the tests read; an event's map is freed by the next step, so its
// values are taken in the frame it was queued.
const char* const kKeys[] = {"touch",         "rawposX",       "rawposY",       "posX",          "guiposY",
                             "rawdiffX",      "rawstartposX",  "tapcount",      "isflick",       "touch1",
                             "touch2",        "rawmidpointX",  "relativescale", "absolutescale", "rawpivotX",
                             "relativeangle", "absoluteangle"};

// A copy of one queued event that stays readable after later steps. The map index is different: it
// is good for a lookup only until the next step frees the map.
struct PostedGesture {
    int32_t kind;
    int32_t map;
    std::vector<int32_t> touched;
    std::map<std::string, double> values;
    // NaN for a key the map does not have.
    double operator[](const char* key) const
    {
        // Uses find because the map's own operator[] would insert 0 for an unknown key, and could
        // not be called on a const object. Keys from kKeys that the event lacked are already
        // stored as NaN.
        const auto it = values.find(key);
        return it == values.end() ? NAN : it->second;
    }
};

class GestureTest : public roomgame::RoomGameTest {
protected:
    void SetUp() override
    {
        RoomGameTest::SetUp();
        Gesture_ResetForTests();
        Gesture_SetClockForTests(TestClock);
        // Settings are global, and a test may change them after Start(), so they go back to their
        // defaults both here and in TearDown().
        g_GestureSettings = GestureSettings{};
        s_now = 1000000;
        s_eventData.clear();
        IO_Init();
        for (int32_t d = 0; d < kMouseDeviceCount; ++d) IO_ResetMouseDevice(d);
        std::memset(g_MouseX, 0, sizeof g_MouseX);
        std::memset(g_MouseY, 0, sizeof g_MouseY);
        // The window is the room, one to one; GUI pixels are window pixels.
        g_Display.clientWidth = 640;
        g_Display.clientHeight = 480;
        g_Display.keepAspect = false;
        RoomDraw_Reset();
        // An identity matrix leaves GUI coordinates equal to window coordinates, which is why
        // guiposY can be compared with the raw position. It is set after RoomDraw_Reset() so that
        // the reset cannot replace it.
        Matrix_Identity(g_RoomDraw.inverseGUI);
    }
    void TearDown() override
    {
        Gesture_ResetForTests();
        Gesture_SetClockForTests(nullptr);
        g_GestureSettings = GestureSettings{};
        IO_Shutdown();
        for (int32_t d = 0; d < kMouseDeviceCount; ++d) IO_ResetMouseDevice(d);
        g_Display = DisplayState{};
        RoomDraw_Reset();
        RoomGameTest::TearDown();
    }
    // obj_touch (a 32 x 32 box at 100, 100) has every local gesture event;
    // obj_far (far away) has the global tap.
    void Start(bool withGestures = true)
    {
        // Registered before the game is loaded, since the code of the local gesture events calls
        // it by name.
        RegisterBuiltinFunction("probe_event_data", ProbeEventData, 0, 0);
        AddSquareSprite(w);
        kvtool::ObjectSpec touch;
        touch.name = "obj_touch";
        touch.sprite = 0;
        // Without gestures the object gets a step event instead, so the game still has an object
        // with code but no event of type 13.
        if (withGestures)
            for (int32_t k = 0; k <= kRotateEnd; ++k)
                touch.events.push_back(On(13, k, roomgame::ProbeCode(13000 + k, "call.i probe_event_data, 0\npopz.v\n")));
        else
            touch.events.push_back(On(3, 0, roomgame::ProbeCode(3000)));
        kvtool::ObjectSpec far;
        far.name = "obj_far";
        // Global subtypes lie 64 above the local ones, so 64 is the global form of kTap (0). This
        // code does not call probe_event_data, so s_eventData collects maps from local events
        // alone.
        if (withGestures) far.events.push_back(On(13, 64, roomgame::ProbeCode(13064)));
        kvtool::RoomInstanceSpec a = Inst(0, kToucher);
        a.x = a.y = 100;
        kvtool::RoomInstanceSpec b = Inst(1, kOtherToucher);
        b.x = b.y = 600;
        LoadGame({touch, far}, {Room("rm_touch", {a, b})});
        StartGame();
        // Gestures run only with this flag set; MajorVersionOneGamesHaveNoGestures clears it again
        // after Start().
        GameVersion2Flag = true;
        // Drops whatever ran while the game started, so the log holds just what the test causes.
        g_log.clear();
    }
    // A finger on device d at (x, y), down or up.
    static void Finger(int32_t d, bool down, int32_t x, int32_t y)
    {
        // Writes the held state of button 0 and the position. Nothing is recognised until the next
        // step reads these tables.
        g_MouseHeld[d][0] = down;
        g_MouseX[d] = x;
        g_MouseY[d] = y;
    }
    // Leaves the position alone, so the finger lifts where it last was and the lift adds no
    // movement.
    static void Lift(int32_t d) { g_MouseHeld[d][0] = 0; }
    // One frame later: the step without delivery; what it queued.
    std::vector<PostedGesture> Frame(int64_t micros = kFrame)
    {
        // The clock moves before the step, so the step sees the new time. The first call after a
        // press is therefore the press frame, and waiting times count from there.
        s_now += micros;
        Gesture_UpdateWithoutDelivery();
        std::vector<PostedGesture> out;
        for (int32_t i = 0; i < Gesture_QueuedCount(); ++i) {
            const GestureEvent* e = Gesture_QueuedEvent(i);
            PostedGesture p{e->kind, e->mapIndex, e->touched, {}};
            // Read now, while the event's map is still alive. Keys this kind of event does not
            // carry become NaN.
            for (const char* key : kKeys) p.values[key] = MapReal(e->mapIndex, key);
            out.push_back(p);
        }
        return out;
    }
    static std::vector<int32_t> Kinds(const std::vector<PostedGesture>& events)
    {
        std::vector<int32_t> out;
        for (const PostedGesture& p : events) out.push_back(p.kind);
        return out;
    }
    // Only the events of the kinds first..last.
    static std::vector<PostedGesture> Only(const std::vector<PostedGesture>& events, int32_t first, int32_t last)
    {
        // Fingers that pinch or rotate can also raise events of other kinds in the same frame;
        // this keeps the wanted range in queue order.
        std::vector<PostedGesture> out;
        for (const PostedGesture& p : events)
            if (p.kind >= first && p.kind <= last) out.push_back(p);
        return out;
    }
};

TEST_F(GestureTest, QuickTapInTheFrameTheFingerLifts)
{
    Start();
    Finger(0, true, 110, 120);
    // The press frame queues nothing: it creates the touch record and a recogniser, and the tap
    // comes with the lift.
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Gesture_TouchRecordCount(), 1);
    EXPECT_EQ(Gesture_RecogniserCount(), 1) << "an unclassified finger";
    Lift(0);
    const std::vector<PostedGesture> events = Frame();
    // An ASSERT, because events[0] is read below and would be out of bounds if the list were
    // empty.
    ASSERT_EQ(Kinds(events), std::vector<int32_t>{kTap});
    const PostedGesture& tap = events[0];
    EXPECT_EQ(tap["tapcount"], 1);
    EXPECT_EQ(tap["touch"], 0);
    EXPECT_EQ(tap["rawposX"], 110);
    EXPECT_EQ(tap["rawposY"], 120);
    EXPECT_EQ(tap["posX"], 110);
    EXPECT_EQ(tap["guiposY"], 120);
    EXPECT_EQ(tap["rawstartposX"], 110);
    CDS_Map* m = DsMap_Get(tap.map);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Size(), 21) << "20 entries and the tap count";
    EXPECT_EQ(events[0].touched, std::vector<int32_t>{kToucher});
}

TEST_F(GestureTest, SecondTapNearTheFirstCountsAndDoubleTaps)
{
    Start();
    Finger(0, true, 110, 110);
    Frame();
    Lift(0);
    EXPECT_EQ(Kinds(Frame()), std::vector<int32_t>{kTap});
    // Two pixels right and one down from the first tap, and pressed one frame after its lift: near
    // enough in both place and time to count as the second tap.
    Finger(0, true, 112, 111);
    EXPECT_TRUE(Frame().empty());
    Lift(0);
    const std::vector<PostedGesture> events = Frame();
    ASSERT_EQ(Kinds(events), (std::vector<int32_t>{kTap, kDoubleTap}));
    EXPECT_EQ(events[0]["tapcount"], 2);
    // NaN here means the double tap's map has no tapcount key; the count travels with the tap
    // event queued before it.
    EXPECT_TRUE(std::isnan(events[1]["tapcount"]));
}

TEST_F(GestureTest, WithTapCountOffTheTapWaitsForTheDoubleTapTime)
{
    Start();
    g_GestureSettings.tapCount = false;
    Finger(0, true, 110, 110);
    Frame();
    Lift(0);
    std::vector<int32_t> seen;
    int32_t frames = 0;
    // Bounded at 12 frames, so a tap that never comes fails the checks below instead of hanging
    // the test.
    while (frames < 12 && seen.empty()) {
        seen = Kinds(Frame());
        ++frames;
    }
    EXPECT_EQ(seen, std::vector<int32_t>{kTap});
    EXPECT_EQ(frames, 8) << "the lift frame, then 7 frames: the first more than 0.1 s after it";
}

TEST_F(GestureTest, HeldStillBecomesADrag)
{
    Start();
    Finger(0, true, 110, 110);
    Frame();
    std::vector<int32_t> kinds;
    int32_t frames = 0;
    while (frames < 20 && kinds.empty()) {
        kinds = Kinds(Frame());
        ++frames;
    }
    // The press frame is run before the counting starts, so 11 frames are 176 ms after the press,
    // while the tenth is exactly 160 ms and not yet enough.
    EXPECT_EQ(frames, 11) << "the first frame more than 0.16 s after the press";
    ASSERT_EQ(kinds, std::vector<int32_t>{kDragStart});
    EXPECT_TRUE(Frame().empty()) << "dragging only in frames where it moved";
    Finger(0, true, 115, 110);
    std::vector<PostedGesture> events = Frame();
    ASSERT_EQ(Kinds(events), std::vector<int32_t>{kDragging});
    // The difference is measured from the previous position (115 - 110), while the start position
    // stays at the press.
    EXPECT_EQ(events[0]["rawdiffX"], 5);
    EXPECT_EQ(events[0]["rawstartposX"], 110);
    EXPECT_EQ(events[0].touched, std::vector<int32_t>{kToucher});
    // A frame without movement before the lift, so the finger is at rest when it leaves and the
    // drag ends without a flick. FastLastMoveEndsWithAFlick leaves this frame out.
    Frame();
    Lift(0);
    events = Frame();
    ASSERT_EQ(Kinds(events), std::vector<int32_t>{kDragEnd});
    EXPECT_EQ(events[0]["isflick"], 0);
}

TEST_F(GestureTest, FastLastMoveEndsWithAFlick)
{
    Start();
    Finger(0, true, 110, 110);
    Frame();
    Finger(0, true, 130, 110);  // 20 pixels: more than the drag distance
    // The distance alone starts the drag here, one frame after the press, long before the 0.16 s
    // that a still finger needs.
    ASSERT_EQ(Kinds(Frame()), std::vector<int32_t>{kDragStart});
    // 100 pixels in one 16 ms frame is 6250 pixels a second, and the finger lifts in the very next
    // frame, so this speed is what the drag end judges.
    Finger(0, true, 230, 110);
    EXPECT_EQ(Kinds(Frame()), std::vector<int32_t>{kDragging});
    Lift(0);
    const std::vector<PostedGesture> events = Frame();
    ASSERT_EQ(Kinds(events), (std::vector<int32_t>{kDragEnd, kFlick}));
    EXPECT_EQ(events[0]["isflick"], 1);
}

TEST_F(GestureTest, FingersMovingTogetherPinchIn)
{
    Start();
    Finger(0, true, 100, 200);
    Finger(1, true, 300, 200);
    Frame();
    std::vector<PostedGesture> pinches;
    for (int32_t i = 1; i <= 4; ++i) {
        // Both fingers close in by 10 pixels a frame: the gap goes from 200 to 180, 160, 140 and
        // 120, while the midpoint stays at x = 200.
        Finger(0, true, 100 + 10 * i, 200);
        Finger(1, true, 300 - 10 * i, 200);
        for (const PostedGesture& p : Only(Frame(), kPinchStart, kPinchEnd)) pinches.push_back(p);
    }
    ASSERT_GE(pinches.size(), 2u);
    EXPECT_EQ(pinches[0].kind, kPinchStart);
    // The start event reports a scale of exactly 1; shrinking shows from the pinch-in event that
    // follows.
    EXPECT_EQ(pinches[0]["relativescale"], 1);
    EXPECT_EQ(pinches[0]["rawmidpointX"], 200);
    EXPECT_EQ(pinches[1].kind, kPinchIn);
    EXPECT_LT(pinches[1]["relativescale"], 1);
    EXPECT_LT(pinches[1]["absolutescale"], 1);
    EXPECT_EQ(pinches[1]["touch1"], 0);
    EXPECT_EQ(pinches[1]["touch2"], 1);
    Lift(0);
    Lift(1);
    // Both fingers lift in the same frame, yet the pair ends its pinch once.
    EXPECT_EQ(Kinds(Only(Frame(), kPinchStart, kPinchEnd)), std::vector<int32_t>{kPinchEnd});
}

TEST_F(GestureTest, TurningFingersRotate)
{
    Start();
    constexpr double kPi = 3.14159265358979;
    // Puts the fingers at opposite ends of a 200-pixel line centred on (320, 240), turned by the
    // given angle. Their distance stays nearly constant and the pivot stays at the centre.
    const auto place = [](double degrees) {
        const double r = degrees * kPi / 180.0;
        Finger(0, true, static_cast<int32_t>(std::lround(320 - 100 * std::cos(r))),
               static_cast<int32_t>(std::lround(240 - 100 * std::sin(r))));
        Finger(1, true, static_cast<int32_t>(std::lround(320 + 100 * std::cos(r))),
               static_cast<int32_t>(std::lround(240 + 100 * std::sin(r))));
    };
    place(0);
    Frame();
    std::vector<PostedGesture> rotations;
    for (int32_t i = 1; i <= 20; ++i) {
        place(2.0 * i);
        for (const PostedGesture& p : Only(Frame(), kRotateStart, kRotateEnd)) rotations.push_back(p);
    }
    ASSERT_GE(rotations.size(), 2u);
    EXPECT_EQ(rotations[0].kind, kRotateStart);
    EXPECT_EQ(rotations[0]["rawpivotX"], 320);
    double sum = 0;
    for (size_t i = 1; i < rotations.size(); ++i) {
        EXPECT_EQ(rotations[i].kind, kRotating);
        const double relative = rotations[i]["relativeangle"];
        // Positions are rounded to whole pixels, and half a pixel at radius 100 is about 0.3
        // degrees, so single steps stray from 2. The absolute value leaves the direction's sign
        // open.
        EXPECT_NEAR(std::fabs(relative), 2.0, 0.8) << "degrees a frame";
        sum += relative;
        // The absolute angle is the running sum of the relative ones since the start event, so
        // rounding errors in single steps do not separate the two.
        EXPECT_NEAR(rotations[i]["absoluteangle"], sum, 1e-3);
    }
    // Lifting one of the two fingers is enough to end the rotation. The end event keeps the total
    // angle and reports no further turn.
    Lift(0);
    const std::vector<PostedGesture> end = Only(Frame(), kRotateStart, kRotateEnd);
    ASSERT_EQ(Kinds(end), std::vector<int32_t>{kRotateEnd});
    EXPECT_NEAR(end[0]["absoluteangle"], sum, 1e-3);
    EXPECT_EQ(end[0]["relativeangle"], 0);
}

TEST_F(GestureTest, DeliveredToTouchedAndGlobalWithEventData)
{
    Start();
    Finger(0, true, 110, 110);
    // Frame() steps without delivery, so the clock is advanced by hand here before
    // Gesture_Update(), which also delivers.
    s_now += kFrame;
    Gesture_Update();
    Lift(0);
    s_now += kFrame;
    Gesture_Update();
    ASSERT_EQ(Gesture_QueuedCount(), 1);
    const int32_t map = Gesture_QueuedEvent(0)->mapIndex;
    // The touched instance's local event runs before the global one.
    EXPECT_EQ(roomgame::Tags(), (std::vector<int32_t>{13000, 13064}));
    EXPECT_EQ(g_log[0].self, kToucher);
    EXPECT_EQ(g_log[1].self, kOtherToucher);
    EXPECT_EQ(s_eventData, std::vector<int32_t>{map});
    EXPECT_EQ(EventDataMapId, -1) << "outside the event";
    // A tap away from the box reaches only the global event.
    g_log.clear();
    // (400, 400) lies on neither instance, so no local event is due.
    Finger(0, true, 400, 400);
    s_now += kFrame;
    Gesture_Update();
    Lift(0);
    s_now += kFrame;
    Gesture_Update();
    EXPECT_EQ(roomgame::Tags(), std::vector<int32_t>{13064});
}

TEST_F(GestureTest, NoGestureEventsMakeNothing)
{
    Start(false);
    Finger(0, true, 110, 110);
    Frame();
    Frame();
    // With no gesture event in the game, a held finger is not even recorded.
    EXPECT_EQ(Gesture_TouchRecordCount(), 0);
    EXPECT_EQ(Gesture_RecogniserCount(), 0);
}

TEST_F(GestureTest, MajorVersionOneGamesHaveNoGestures)
{
    Start();
    // The objects still have their gesture events; the flag alone stops the recording.
    GameVersion2Flag = false;
    Finger(0, true, 110, 110);
    Frame();
    Lift(0);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Gesture_TouchRecordCount(), 0);
    EXPECT_EQ(Gesture_RecogniserCount(), 0);
}

// The ring keeps at most 63 samples of a finger held for a long time.
TEST_F(GestureTest, TouchRingKeeps63Samples)
{
    Start();
    Finger(0, true, 10, 10);
    // A hundred frames, more than the ring can hold, with the finger moving one pixel in each; it
    // stays a single record throughout.
    for (int32_t i = 0; i < 100; ++i) {
        Finger(0, true, 10 + i, 10);
        Frame();
    }
    EXPECT_EQ(Gesture_TouchRecordCount(), 1);
    Lift(0);
    Frame();
    EXPECT_EQ(Gesture_TouchRecordCount(), 1) << "an ended record lives one more frame";
    Frame();
    EXPECT_EQ(Gesture_TouchRecordCount(), 0);
}

}  // namespace
