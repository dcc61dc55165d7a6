// Init3DFunctions: the matrix and flush built-ins always; the rest only for
// games of the version-2 format, which also start with a white draw colour.
#include "gfx/builtins_3d.h"

#include "core/header_flags.h"
#include "gfx/draw_state.h"

void Init3DFunctions()
{
    RegisterMatrixBuiltins();
    RegisterFlushBuiltins();
    if (!GameVersion2Flag) return;
    Draw_SetColour(0xFFFFFFFFu);
    RegisterMatrixStackBuiltins();
    RegisterGPURenderStateBuiltins();
    RegisterGPUSamplerStateBuiltins();
    RegisterLightBuiltins();
    MatrixStack_Reset();
}
