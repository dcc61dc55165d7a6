/*
 * Passes the error report's request on to the display code's own hook.
 */
#include "gfx/dialog_prepare.h"

#include "gfx/display.h"

void Graphics_PrepareForDialog() { Graphics::PrepareForDialog(); }
