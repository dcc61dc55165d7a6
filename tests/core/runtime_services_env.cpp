// This program's tests run with the layers wired as at the program's start.
#include "support/runtime_services.h"

namespace {

::testing::Environment* const kRuntimeServices = AddRuntimeServicesEnvironment();

}  // namespace
