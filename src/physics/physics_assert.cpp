#include "physics/physics_assert.h"

#include <cstdio>

#include "vm/runtime_error.h"

namespace {

// Text the library may add after the expression; nothing fills it after the
// handler clears it, so a raised message is the expression and a space.
char s_message[512];

void IgnoreAssert(bool, const char*) {}

void RaiseAssert(bool condition, const char* expression)
{
    if (condition) return;
    char text[1024];
    std::snprintf(text, sizeof text, "%s %s", expression != nullptr ? expression : "", s_message);
    RaiseRuntimeError("%s", text);
}

PhysicsAssertHook s_hook = IgnoreAssert;

}  // namespace

void Physics_InstallAssertHandler()
{
    s_hook = RaiseAssert;
    s_message[0] = '\0';
}

void Physics_RemoveAssertHandler() { s_hook = IgnoreAssert; }

bool Physics_AssertHandlerInstalled() { return s_hook == RaiseAssert; }

bool Physics_Check(bool condition, const char* expression)
{
    if (!condition) s_hook(false, expression);
    return condition;
}
