// The display's dots per inch on each axis, from SDL's first display; 96 when
// SDL cannot tell (no video, or the offscreen driver).
#pragma once

float PlatformDpiX();
float PlatformDpiY();
