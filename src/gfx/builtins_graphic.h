// The drawing group of built-ins: one table registered by
// InitGraphicFunctions, family by family in a fixed order (the order is part
// of the function indices a game's code resolves names into).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/builtin_handler.h"

struct GraphicFunctionRow {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;  // registered; handlers read the positions they need
};

struct GraphicFunctionRows {
    const GraphicFunctionRow* rows;
    size_t count;
};

// The families of the group, each from the file that owns its handlers.
GraphicFunctionRows SurfaceFunctionRows();

void InitGraphicFunctions();
