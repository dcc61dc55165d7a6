// The script's interaction family: keyboard and mouse queries and clears, the
// key map, key injection, the splash and "show" stubs, and (registered in
// their places) the dialog, high-score and gesture built-ins. Also the
// Windows 8 and UWP names, registered with stubs that say they are not
// supported.
#pragma once

#include <cstdint>
#include <string>

void RegisterInteractionBuiltins();
void RegisterWin8Stubs();

// Button 0: 1 when none of buttons 1..5 of the device is held (pressed,
// released); -1: 1 when any is; 1..5: that button; anything else 0.
int32_t Mouse_CheckButton(int32_t button, int32_t device);
int32_t Mouse_CheckButtonPressed(int32_t button, int32_t device);
int32_t Mouse_CheckButtonReleased(int32_t button, int32_t device);

// What the splash setters store for a splash back end; this platform shows
// no splash and ignores them.
struct SplashSettings {
    std::string caption;
    bool fullscreen = false, border = true, adapt = false, top = false, main = true, cursor = true;
    bool interrupt = false, stopKey = false, stopMouse = false;
    int32_t colour = 0, width = 0, height = 0;
    double scale = 1.0;
};
extern SplashSettings g_SplashSettings;
