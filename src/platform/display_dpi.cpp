/*
 * Both functions ask SDL anew on each call, so a caller before video starts gets 96 and a later
 * one can get the measured value.
 */
#include "platform/display_dpi.h"

#include <SDL.h>

#include <cmath>

namespace {

constexpr float kDefaultDpi = 96.0f;

float Dpi(bool horizontal)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return kDefaultDpi;
    float h = 0, v = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &h, &v) != 0) return kDefaultDpi;
    const float dpi = horizontal ? h : v;
    return std::isfinite(dpi) && dpi > 0.0f ? dpi : kDefaultDpi;
}

}  // namespace

float PlatformDpiX() { return Dpi(true); }
float PlatformDpiY() { return Dpi(false); }
