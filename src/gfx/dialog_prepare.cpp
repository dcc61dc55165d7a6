#include "gfx/dialog_prepare.h"

#include "gfx/display.h"

const char* CurrentShaderName = nullptr;
bool CurrentShaderIsFragment = false;

void Graphics_PrepareForDialog() { Graphics::PrepareForDialog(); }
