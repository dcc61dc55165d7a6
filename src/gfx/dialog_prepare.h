// What the error report asks of the drawing code before a dialog: the display
// prepares for it, and the shader layer names the shader whose compilation
// failed.
#pragma once

// The shader layer sets CurrentShaderName and CurrentShaderIsFragment (with
// CurrentEventType -1) before it reports a failed compilation.
#include "vm/error_context.h"

// Called before a message box or modal dialog is shown.
void Graphics_PrepareForDialog();
