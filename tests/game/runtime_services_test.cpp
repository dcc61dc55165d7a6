// The start-up wiring: after Runtime_InstallServices every service the core
// and the platform name is filled, and the collector sees the game's run
// state.
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/file_system.h"
#include "core/gc_settings.h"
#include "core/script_services.h"
#include "game/run_state.h"
#include "game/runtime_services.h"
#include "objmodel/json_write.h"
#include "platform/hooks.h"
#include "vm/instance_access.h"
#include "vm/instance_lookup.h"

namespace {

TEST(RuntimeServicesTest, EveryServiceOfTheFloorsIsInstalled)
{
    Runtime_InstallServices();
    Runtime_InstallServices();  // again: the same wiring

    const ScriptServices& s = g_ScriptServices;
    EXPECT_NE(s.lookupMemberId, nullptr);
    EXPECT_NE(s.addMemberId, nullptr);
    EXPECT_NE(s.memberName, nullptr);
    EXPECT_NE(s.newString, nullptr);
    EXPECT_NE(s.setString, nullptr);
    EXPECT_NE(s.appendValueText, nullptr);
    EXPECT_NE(s.raiseError, nullptr);

    const GameFileServices& f = g_GameFileServices;
    EXPECT_NE(f.sandboxConfigured, nullptr);
    EXPECT_NE(f.loadFromSaveArea, nullptr);
    EXPECT_NE(f.loadFromBundle, nullptr);

    EXPECT_NE(ConsoleCaptureHook, nullptr);

    const PlatformHooks& h = g_PlatformHooks;
    EXPECT_NE(h.alloc, nullptr);
    EXPECT_NE(h.debugOutput, nullptr);
    EXPECT_NE(h.sleepMargin, nullptr);

    EXPECT_NE(g_JsonWriteServices.markedValue, nullptr);
}

// A test that clears its own instance table goes back to the game's: the
// running room is the run state's, and an unknown object is "<undefined>".
TEST(RuntimeServicesTest, ClearedInstanceTablesFallBackToTheGame)
{
    Runtime_InstallServices();
    const InstanceAccessServices saved = g_InstanceAccessServices;
    CRoom* const savedRoom = g_RunState.currentRoom;
    g_InstanceAccessServices = InstanceAccessServices{};
    alignas(16) static char room[16];
    g_RunState.currentRoom = reinterpret_cast<CRoom*>(room);
    EXPECT_EQ(Room_Current(), reinterpret_cast<CRoom*>(room));
    EXPECT_STREQ(Object_GetName(123456), "<undefined>");
    EXPECT_EQ(FindInstanceById(123456), nullptr);
    g_InstanceAccessServices.currentRoom = [] { return static_cast<CRoom*>(nullptr); };
    EXPECT_EQ(Room_Current(), nullptr);  // an installed service wins
    g_RunState.currentRoom = savedRoom;
    g_InstanceAccessServices = saved;
}

TEST(RuntimeServicesTest, CollectorSeesWhetherTheGameRuns)
{
    Runtime_InstallServices();
    const bool saved = GameRunning;
    for (bool running : {true, false}) {
        GameRunning = running;
        EXPECT_EQ(GC_GameRunning(), running);
    }
    GameRunning = saved;
}

}  // namespace
