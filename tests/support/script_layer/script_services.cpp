// The start of a test program of the script layer alone: the core's services
// that the script engine owns are installed before the first test, as the
// program's start-up does for the whole runtime. Nothing above the script
// layer is linked into these programs.
#include <gtest/gtest.h>

#include "core/platform_hooks.h"
#include "vm/core_services.h"

namespace {

class ScriptServicesEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        Core_InstallPlatformHooks();
        VM_InstallCoreServices();
    }
};

::testing::Environment* const kScriptServices = ::testing::AddGlobalTestEnvironment(new ScriptServicesEnvironment);

}  // namespace
