/*
 * Holds the failed shader's name and stage, beside an empty dialog hook.
 */
#include "gfx/dialog_seam.h"

const char* CurrentShaderName = nullptr;
bool CurrentShaderIsFragment = false;

void Graphics_PrepareForDialog() {}
