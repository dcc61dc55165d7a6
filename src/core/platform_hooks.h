// Hands the core's tracked allocator, debug console and sleep margin to the
// platform layers (g_PlatformHooks), which cannot see the core.
#pragma once

// Called first thing at start-up; calling it again changes nothing.
void Core_InstallPlatformHooks();
