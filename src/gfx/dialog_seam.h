// Stand-in until shaders and the drawing back end are built: no shader has
// failed, and there is nothing to prepare before a dialog.
#pragma once

// Set by the shader layer (with CurrentEventType -1) before it reports a
// failed compilation.
extern const char* CurrentShaderName;
extern bool CurrentShaderIsFragment;

// Called before a message box or modal dialog is shown.
void Graphics_PrepareForDialog();
