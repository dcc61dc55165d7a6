// Stand-in until the display side of the drawing back end is built: there is
// nothing to prepare before a dialog. The shader name the error report shows
// lives here too; the game-shader layer sets it.
#pragma once

// Set by the shader layer (with CurrentEventType -1) before it reports a
// failed compilation.
extern const char* CurrentShaderName;
extern bool CurrentShaderIsFragment;

// Called before a message box or modal dialog is shown.
void Graphics_PrepareForDialog();
