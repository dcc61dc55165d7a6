// The drawing group's registration. Families register in this order:
// draw state and primitives, sprites and text, surfaces, colours, display
// and window, texture queries, skeletons; a family joins the list when its
// handlers are built.
#include "gfx/builtins_graphic.h"

#include "vm/builtin_registry.h"

void InitGraphicFunctions()
{
    const GraphicFunctionRows families[] = {
        SurfaceFunctionRows(),
    };
    for (const GraphicFunctionRows& family : families)
        for (size_t i = 0; i < family.count; ++i)
            RegisterBuiltinFunction(family.rows[i].name, family.rows[i].handler, family.rows[i].argumentCount, 0);
}
