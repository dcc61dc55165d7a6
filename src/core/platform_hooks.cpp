/*
 * Fills g_PlatformHooks with two adapters matching the hook signatures and the address of
 * SleepMargin.
 */
#include "core/platform_hooks.h"

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "platform/hooks.h"

namespace {

void* TrackedAlloc(size_t size, const char* file, int line, bool clear)
{
    return MemoryManager::Alloc(size, file, line, clear);
}

// The text goes through "%s", so a percent sign in it prints literally.
void DebugText(const char* text) { DebugConsole->Output("%s", text); }

}  // namespace

void Core_InstallPlatformHooks()
{
    PlatformHooks& h = g_PlatformHooks;
    h.alloc = TrackedAlloc;
    h.debugOutput = DebugText;
    h.sleepMargin = &SleepMargin;
}
