// The game's side of the runtime error report: the heading names the event
// and the object by the game's own tables, and an error that ends the game
// asks for the abort room change.
#include <gtest/gtest.h>

#include <string>

#include "core/console.h"
#include "core/object_base.h"
#include "core/string_record.h"
#include "game/error_services.h"
#include "game/event_names.h"
#include "game/game_loop_state.h"
#include "game/instance_access.h"
#include "game/main_window.h"
#include "support/recording_console.h"
#include "support/vm_harness.h"
#include "vm/error_report.h"

namespace {

void Boom(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RaiseRuntimeError("boom %d", 7); }

class GameErrorServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorReport_InstallGameServices();
        RegisterBuiltinFunction("boom", Boom, -1, 0);
        g_InstanceAccessServices.objectData = [](int32_t i) {
            return i == 0 ? reinterpret_cast<CObjectDef*>(1) : nullptr;
        };
        g_InstanceAccessServices.objectName = [](const CObjectDef*) { return "obj_player"; };
    }
    void TearDown() override
    {
        g_InstanceAccessServices = InstanceAccessServices{};
        CurrentEventType = CurrentEventSubtype = CurrentEventObject = 0;
    }
    vmtest::Harness h;
};

TEST_F(GameErrorServicesTest, StepEventErrorNamesTheGamesEventAndObject)
{
    CCode* code = h.Code("call.i boom, 0\npopz.v\nexit.i\n");
    code->name = "zsl_Object_obj_player_Step_0";
    CurrentEventType = 3;
    CurrentEventObject = 0;
    try {
        h.Run(code);
        FAIL() << "no error";
    } catch (const QvZSLException& e) {
        const RValue* text = e.GetValue().obj->FindMember("longMessage");
        ASSERT_NE(text, nullptr);
        const std::string expected = std::string("ERROR in\naction number 1\nof ") + Event_GetName(3, 0) +
                                     "\nfor object obj_player:\n\n\nboom 7\nat zsl_Object_obj_player_Step_0\n";
        EXPECT_EQ(text->str->text, expected);
    }
}

TEST_F(GameErrorServicesTest, AFatalErrorAsksForTheAbortRoomChange)
{
    testsupport::RecordingConsole capture;
    testsupport::ConsoleCapture swap(OutputConsole, capture);
    ErrorBoxesEnabled = false;
    GameAborting = false;
    AllErrorsFatal = true;
    const int32_t pending = RoomChangeRequest;
    ShowError("fatal", false);
    EXPECT_TRUE(GameAborting);
    EXPECT_EQ(RoomChangeRequest, kRoomChangeAbort);
    EXPECT_TRUE(g_MainWindow.quitRequested);
    EXPECT_EQ(capture.text, "ERROR!!! :: fatal\n");

    AllErrorsFatal = false;
    GameAborting = false;
    RoomChangeRequest = pending;
    g_MainWindow.quitRequested = false;
    LastErrorOccurred = false;
    ReleaseStringRecord(LastErrorText);
    LastErrorText = nullptr;
    ErrorBoxesEnabled = true;
}

}  // namespace
