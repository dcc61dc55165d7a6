// The drawing group of built-ins: one table registered by
// InitGraphicFunctions, family by family in a fixed order (the order is part
// of the function indices a game's code resolves names into).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/builtin_handler.h"
#include "core/value.h"
#include "vm/arg_getters.h"

// Floats at positions first .. first + N - 1, read from the last to the
// first, so a wrong kind reports the highest wrong position.
template <int N>
std::array<float, N> Graphic_ReadFloats(RValue* args, int first)
{
    std::array<float, N> out{};
    for (int i = N - 1; i >= 0; --i) out[size_t(i)] = GetArgFloat(args, first + i);
    return out;
}

struct GraphicFunctionRow {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;  // registered; handlers read the positions they need
};

struct GraphicFunctionRows {
    const GraphicFunctionRow* rows;
    size_t count;
};

// The families of the group, in registration order, each from the file that
// owns its handlers.
GraphicFunctionRows DrawFunctionRows();          // draw state, primitives, user primitives
GraphicFunctionRows ScreenFunctionRows();        // pixel read-back and screenshots
GraphicFunctionRows SpriteTextFunctionRows();    // sprite and text drawing
GraphicFunctionRows SurfaceFunctionRows();
GraphicFunctionRows ColourFunctionRows();
GraphicFunctionRows DisplayWindowFunctionRows();
GraphicFunctionRows TextureQueryFunctionRows();
GraphicFunctionRows SkeletonFunctionRows();

// 260 names.
inline constexpr size_t kGraphicFunctionCount = 260;

void InitGraphicFunctions();
