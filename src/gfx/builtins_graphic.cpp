// The drawing group's registration. Families register in this order:
// draw state, primitives and user primitives, read-back and screenshots,
// sprites and text, surfaces, colours, display and window, texture queries,
// skeletons. The order is part of the function indices, so rows whose
// handlers come later are registered in their places already.
#include "gfx/builtins_graphic.h"

#include "vm/builtin_registry.h"

void InitGraphicFunctions()
{
    const GraphicFunctionRows families[] = {
        DrawFunctionRows(),          ScreenFunctionRows(),        SpriteTextFunctionRows(),
        SurfaceFunctionRows(),       ColourFunctionRows(),        DisplayWindowFunctionRows(),
        TextureQueryFunctionRows(),  SkeletonFunctionRows(),
    };
    for (const GraphicFunctionRows& family : families)
        for (size_t i = 0; i < family.count; ++i) {
            const GraphicFunctionRow& row = family.rows[i];
            RegisterBuiltinFunction(row.name, row.handler, row.argumentCount, 0);
        }
}
