// Test programs start the way the program does: the layers' services are
// installed before the first test (the core and the platform reach the
// script engine, the sandbox, the debugger and the game's run state only
// through them). Each area's program adds the environment once, in its
// runtime_services_env.cpp.
#pragma once

#include <gtest/gtest.h>

#include "game/runtime_services.h"

class RuntimeServicesEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { Runtime_InstallServices(); }
};

// Adds the environment when the test program starts; used as the initialiser
// of one namespace-scope variable per program.
inline ::testing::Environment* AddRuntimeServicesEnvironment()
{
    return ::testing::AddGlobalTestEnvironment(new RuntimeServicesEnvironment);
}
