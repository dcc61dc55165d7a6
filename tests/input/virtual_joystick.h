// Attaching and detaching SDL virtual joysticks for the pad tests.
#pragma once

#include <SDL.h>

namespace padtest {

// Attaches the described joystick and opens it; null when SDL refuses.
inline SDL_Joystick* AttachVirtual(const SDL_VirtualJoystickDesc& desc)
{
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

// Closes and detaches it, as pulling the plug.
inline void DetachVirtual(SDL_Joystick* joystick)
{
    if (!joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    SDL_JoystickUpdate();
}

}  // namespace padtest
