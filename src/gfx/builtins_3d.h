// The 3-D group of built-ins: matrices and the matrix stack, the two flush
// built-ins, and for version-2 games the gpu_ state family and the lights.
#pragma once

#include "core/value.h"

// Registers the group in its fixed order (part of the function indices).
void Init3DFunctions();

// The registrars of the group's files, in the order Init3DFunctions runs them.
void RegisterMatrixBuiltins();
void RegisterFlushBuiltins();
void RegisterMatrixStackBuiltins();
void RegisterGPURenderStateBuiltins();
void RegisterGPUSamplerStateBuiltins();
void RegisterLightBuiltins();
// The matrix stack back to depth 0 with the identity at level 0.
void MatrixStack_Reset();
