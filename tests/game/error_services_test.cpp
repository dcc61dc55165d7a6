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
#include "vm/error_report.h"
#include "vm/runtime_error.h"

namespace {

class GameErrorServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorReport_InstallGameServices();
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
};

TEST_F(GameErrorServicesTest, AnEventErrorNamesTheGamesEventAndObject)
{
    struct Case {
        int32_t type, subtype, object;
        const char* objectName;
    };
    for (const Case& k : {Case{3, 0, 0, "obj_player"}, Case{2, 5, 0, "obj_player"}, Case{0, 0, 9, "<undefined>"}}) {
        CurrentEventType = k.type;
        CurrentEventSubtype = k.subtype;
        CurrentEventObject = k.object;
        try {
            RaiseRuntimeError("boom");
            ADD_FAILURE() << "no error";
        } catch (const QvZSLException& e) {
            const RValue* text = e.GetValue().obj->FindMember("longMessage");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->str->text, std::string("ERROR in\naction number 1\nof ") +
                                           Event_GetName(k.type, k.subtype) + "\nfor object " + k.objectName +
                                           ":\n\n\nboom");
        }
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
