// What the platform layers take from the runtime above them: its tracked
// allocator, its debug console and its sleep margin.
//
// The platform sits below everything else in src/, so the core installs these
// at start-up (Core_InstallPlatformHooks). Until then an allocation fails,
// debug text is dropped and the scheduler keeps no margin.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatformHooks {
    // A block the caller frees with the runtime's allocator; null on failure.
    void* (*alloc)(size_t size, const char* file, int line, bool clear) = nullptr;
    // Finished text for the debug console (not a format).
    void (*debugOutput)(const char* text) = nullptr;
    // The frame loop's sleep margin, milliseconds.
    int32_t* sleepMargin = nullptr;
};
extern PlatformHooks g_PlatformHooks;

// The platform's tracked allocation: the hook, or null while none is set.
#define PLATFORM_ALLOC(size, clear) \
    (g_PlatformHooks.alloc != nullptr ? g_PlatformHooks.alloc((size), __FILE__, __LINE__, (clear)) : nullptr)
