// What the error report asks of the drawing code before a dialog: the display
// prepares for it, and the shader layer names the shader whose compilation
// failed.
#pragma once

// Set by the shader layer (with CurrentEventType -1) before it reports a
// failed compilation.
extern const char* CurrentShaderName;
extern bool CurrentShaderIsFragment;

// Called before a message box or modal dialog is shown.
void Graphics_PrepareForDialog();
