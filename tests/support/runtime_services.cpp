// Test programs start the way the program does: the layers' services are
// installed before the first test (the core and the platform reach the
// script engine, the sandbox, the debugger and the game's run state only
// through them). Linked into every test program.
#include <gtest/gtest.h>

#include "game/runtime_services.h"

namespace {

class RuntimeServicesEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { Runtime_InstallServices(); }
};

::testing::Environment* const kRuntimeServices =
    ::testing::AddGlobalTestEnvironment(new RuntimeServicesEnvironment);

}  // namespace
