// The room definition built-ins called by name on rooms of a written game:
// answers for missing rooms and views, setters on the definitions, and rooms
// added, duplicated, assigned and given instance definitions.
#include "game/data_file_support.h"

#include "core/header_flags.h"
#include "core/string_record.h"
#include "gfx/camera.h"
#include "room/builtins_room.h"
#include "room/room.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/vm_harness.h"
#include "vm/array_access.h"
#include "vm/code.h"
#include "vm/string_values.h"

namespace {

using kvtool::RoomSpec;

// Fixture with a two-slot room table: room 0 is real and slot 1 is empty. The same built-ins are
// reached directly through Call and from assembled scripts through RunScript.
class RoomBuiltinsTest : public DataFileTest, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        RoomSpec first;
        first.name = "rm_first";
        first.caption = "First";
        // Eight views make 0 to 7 the valid indices, so tests use 8 and -1 as the nearest bad
        // ones. View 2 gets distinct numbers so that swapped fields would show.
        first.views.resize(8);
        first.views[2].visible = 1;
        first.views[2].portX = 5;
        first.views[2].portY = 6;
        first.views[2].portWidth = 320;
        first.views[2].portHeight = 240;
        RoomSpec hole;
        // Leaves a slot with an index but no room behind it, which is a different case from an
        // index past the end of the table.
        hole.present = false;
        kvtool::DataFileWriter w;
        kvtool::AddRoomsChunk(w, {first, hole});
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        // Must be set before InitRoomFunctions, which registers the viewport and camera built-ins
        // only in this mode.
        GameVersion2Flag = true;
        // The order matters: built-ins registered before the harness is made would be wiped out by
        // it.
        harness_ = std::make_unique<vmtest::Harness>();  // clears the built-in table
        InitRoomFunctions();
    }
    void TearDown() override
    {
        harness_.reset();
        ReleaseHeld();
        Room_Free();
        CameraManager_Shutdown();
        CodeMain_Shutdown();
        SetLastInstanceId(0);
        DataFileTest::TearDown();
    }
    double Real(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).real; }
    std::string Text(const char* name, std::vector<RValue> args)
    {
        // A result of another kind gives a marker text, so a wrong type fails the comparison and
        // no null string is read.
        const RValue v = Call(name, std::move(args));
        return v.kind == VALUE_STRING && v.str != nullptr ? v.str->text : "<not a string>";
    }
    // An assembled script that calls `name` with integer arguments and
    // returns its result.
    RValue RunScript(const char* name, const std::vector<int32_t>& args)
    {
        // Arguments are pushed last to first, so the first one ends on top of the stack. For
        // room_get_camera with 0 and 8 the script pushes 8, then 0, and calls with a count of 2.
        // The caller must release the value returned.
        std::string source;
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            source += "push.i " + std::to_string(*it) + "\nconv.i.v\n";
        source += std::string("call.i ") + name + ", " + std::to_string(args.size()) + "\nret.v\n";
        return harness_->Run(harness_->Code(source));
    }
    std::unique_ptr<vmtest::Harness> harness_;
    // Lists visible flag, x, y, width and height, in that order.
    std::vector<double> Viewport(int32_t room, int32_t view)
    {
        RValue v = Call("room_get_viewport", {Num(room), Num(view)});
        std::vector<double> out;
        for (int32_t i = 0; i < 5; ++i) {
            const RValue* item = ArrayElementPtr(&v, i);
            // A missing element reads as -99, so an array that is too short cannot pass for one
            // filled with zeros.
            out.push_back(item ? item->real : -99);
        }
        return out;
    }
};

TEST_F(RoomBuiltinsTest, MissingRoomsAndViewsGiveTheDefaults)
{
    struct Case {
        // Room 1 is the empty slot and room 40 lies past the table; both must give the same kind
        // of answer.
        const char* name;
        std::vector<double> args;
        double expected;
    } cases[] = {
        {"room_exists", {0}, 1},         {"room_exists", {1}, 0},          {"room_exists", {-1}, 0},
        {"room_exists", {40}, 0},        {"room_get_camera", {0, -1}, -1}, {"room_get_camera", {0, 8}, -1},
        {"room_get_camera", {40, 0}, -1}, {"room_instance_add", {1, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double a : c.args) args.push_back(Num(a));
        EXPECT_EQ(Real(c.name, args), c.expected) << c.name << " " << c.args[0];
    }
    EXPECT_EQ(Text("room_get_name", {Num(0)}), "rm_first");
    EXPECT_EQ(Text("room_get_name", {Num(1)}), "<undefined>");
    // A missing room or view still yields an array of five numbers, all 0.
    const std::vector<double> zeros(5, 0.0);
    EXPECT_EQ(Viewport(0, 8), zeros);
    EXPECT_EQ(Viewport(0, -1), zeros);
    EXPECT_EQ(Viewport(1, 0), zeros);
    EXPECT_EQ(Viewport(0, 2), (std::vector<double>{1, 5, 6, 320, 240}));
    // Setters on a missing room or view do nothing and do not raise.
    Call("room_set_width", {Num(1), Num(5)});
    // View 8 is one past the last, so view 2 is read again to show that the write did not land
    // elsewhere.
    Call("room_set_viewport", {Num(0), Num(8), Num(1), Num(1), Num(1), Num(1), Num(1)});
    EXPECT_EQ(Viewport(0, 2), (std::vector<double>{1, 5, 6, 320, 240}));
}

TEST_F(RoomBuiltinsTest, SettersChangeTheDefinition)
{
    // The fraction is dropped, not rounded: 1024.7 becomes 1024.
    Call("room_set_width", {Num(0), Num(1024.7)});
    Call("room_set_height", {Num(0), Num(300)});
    Call("room_set_caption", {Num(0), Str("Renamed")});
    Call("room_set_persistent", {Num(0), Num(1)});
    // The last argument is the show flag. The colour is stored even when that flag is off.
    Call("room_set_background_colour", {Num(0), Num(0x123456), Num(0)});
    Call("room_set_view_enabled", {Num(0), Num(1)});
    Call("room_set_viewport", {Num(0), Num(7), Num(1), Num(10), Num(20), Num(30), Num(40)});
    // No camera 12 is created here; the setter keeps the number and room_get_camera gives it back.
    Call("room_set_camera", {Num(0), Num(7), Num(12)});
    const CRoom* room = Room_Data(0);
    EXPECT_EQ(room->width, 1024);
    EXPECT_EQ(room->height, 300);
    EXPECT_EQ(room->caption.value_or(""), "Renamed");
    EXPECT_TRUE(room->persistent);
    EXPECT_EQ(room->colour, 0x123456);
    EXPECT_FALSE(room->showColour);
    EXPECT_TRUE(room->viewsEnabled);
    EXPECT_EQ(Viewport(0, 7), (std::vector<double>{1, 10, 20, 30, 40}));
    EXPECT_EQ(Real("room_get_camera", {Num(0), Num(7)}), 12);
    Call("room_set_background_color", {Num(0), Num(7), Num(1)});
    EXPECT_EQ(room->colour, 7);
    EXPECT_TRUE(room->showColour);
}

TEST_F(RoomBuiltinsTest, AddedAndDuplicatedRoomsAreNewSlots)
{
    const int32_t added = static_cast<int32_t>(Real("room_add", {}));
    // The empty slot 1 is not reused, so the new room goes to the end of the table.
    EXPECT_EQ(added, 2);
    // The default name is built from the slot index.
    EXPECT_EQ(Text("room_get_name", {Num(added)}), "__newroom2");
    const double id = Real("room_instance_add", {Num(added), Num(16.9), Num(8), Num(3)});
    EXPECT_GT(id, 0);
    ASSERT_EQ(Room_Data(added)->instanceDefinitions->Count(), 1);
    const auto r = ReadRoomRecord<RoomInstanceRecord>(Room_Data(added)->instanceDefinitions->items[0]);
    // The position is cut to whole numbers, so 16.9 is stored as 16.
    EXPECT_EQ(r.x, 16);
    EXPECT_EQ(r.objectIndex, 3);
    EXPECT_EQ(r.id, static_cast<int32_t>(id));
    Call("room_instance_clear", {Num(added)});
    // The definition added above is still in the list after the call.
    EXPECT_EQ(Room_Data(added)->instanceDefinitions->Count(), 1);

    // A refused duplicate takes no slot, so the next successful copy gets index 3.
    EXPECT_EQ(Real("room_duplicate", {Num(1)}), -1);
    const int32_t copy = static_cast<int32_t>(Real("room_duplicate", {Num(0)}));
    EXPECT_EQ(copy, 3);
    EXPECT_EQ(Text("room_get_name", {Num(copy)}), "__newroom3");
    // The caption is copied from the source, while the name is made new for the slot.
    EXPECT_EQ(Room_Data(copy)->caption.value_or(""), "First");
}

TEST_F(RoomBuiltinsTest, DuplicateUnmarksTheCopysCameras)
{
    CCamera* camera = CameraManager_CreateCamera();
    camera->roomCamera = 1;
    // View 3 now refers to a marked camera, so duplicating the room has one to clone.
    Room_Data(0)->views[3].cameraId = camera->id;
    const int32_t copy = static_cast<int32_t>(Real("room_duplicate", {Num(0)}));
    const int32_t cloned = Room_Data(copy)->views[3].cameraId;
    ASSERT_NE(cloned, -1);
    // The copy needs a camera of its own; sharing the id would let clearing the copy's mark change
    // the source as well.
    ASSERT_NE(cloned, camera->id);
    ASSERT_NE(CameraManager_GetCamera(cloned), nullptr);
    EXPECT_EQ(CameraManager_GetCamera(cloned)->roomCamera, 0);
    EXPECT_EQ(camera->roomCamera, 1);  // the source's camera keeps its mark
}

TEST_F(RoomBuiltinsTest, AssignCopiesAndRefusesMissingRooms)
{
    const int32_t added = static_cast<int32_t>(Real("room_add", {}));
    // The target comes first and the source second.
    Call("room_assign", {Num(added), Num(0)});
    EXPECT_EQ(Room_Data(added)->caption.value_or(""), "First");
    // Tries an empty source, an empty target and a target past the table. Each must raise, unlike
    // the setters, which ignore a missing room.
    for (auto pair : {std::pair{added, 1}, std::pair{1, 0}, std::pair{40, 0}}) {
        EXPECT_EQ(testsupport::RaisedMessage([&] { Call("room_assign", {Num(pair.first), Num(pair.second)}); }),
                  "Error assigning a room.")
            << pair.first << " <- " << pair.second;
    }
}

TEST_F(RoomBuiltinsTest, ScriptsSeeTheAnswersForMissingRoomsAndNewSlots)
{
    struct Case {
        const char* name;
        std::vector<int32_t> args;
        double expected;
    } cases[] = {
        {"room_exists", {0}, 1},
        {"room_exists", {1}, 0},
        {"room_get_camera", {0, 8}, -1},
        {"room_get_camera", {0, -1}, -1},
        {"room_duplicate", {1}, -1},
        {"room_instance_add", {40, 0, 0, 0}, -1},
        {"room_add", {}, 2},
        {"room_exists", {2}, 1},
        {"room_duplicate", {2}, 3},
    };
    for (const Case& c : cases) {
        RValue r = RunScript(c.name, c.args);
        EXPECT_EQ(r.kind, VALUE_REAL) << c.name;
        EXPECT_EQ(r.real, c.expected) << c.name;
        // RunScript results are not held by the fixture, so each is released here.
        ReleaseValue(&r);
    }
    RValue name = RunScript("room_get_name", {3});
    ASSERT_EQ(name.kind, VALUE_STRING);
    EXPECT_STREQ(name.str->text, "__newroom3");
    ReleaseValue(&name);
    RValue none = RunScript("room_set_width", {0, 99});
    EXPECT_EQ(none.kind, VALUE_UNDEFINED);  // setters leave the preset
    EXPECT_EQ(Room_Data(0)->width, 99);
    EXPECT_EQ(testsupport::RaisedMessage([&] {
                  // The raise has to travel out of the running script to be caught. The release
                  // below is reached only if nothing is raised.
                  RValue r = RunScript("room_assign", {40, 0});
                  ReleaseValue(&r);
              }),
              "Error assigning a room.");
}

// Runs without the fixture because it has to choose the flag before registering.
TEST(RoomBuiltinsRegistrationTest, ViewBuiltinsOnlyInLayerMode)
{
    for (bool layers : {false, true}) {
        // Emptied on each pass, or names registered in one mode would still be found in the other.
        ClearBuiltinFunctions();
        GameVersion2Flag = layers;
        InitRoomFunctions();
        int32_t index = -1;
        EXPECT_TRUE(FindFunctionByName("room_add", &index));
        // The four names must be found exactly when the flag is set, whereas room_add is present
        // in both modes.
        for (const char* name : {"room_set_viewport", "room_get_viewport", "room_get_camera", "room_set_camera"})
            EXPECT_EQ(FindFunctionByName(name, &index), layers) << name;
    }
    // Leaves the shared table empty and the flag off for the tests that follow.
    ClearBuiltinFunctions();
    GameVersion2Flag = false;
}

}  // namespace
