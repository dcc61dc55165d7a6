/*
 * Turns a script value into a 64-bit number, then reads it as a table index when it is below the
 * slot count, otherwise as a registered entry.
 */
#include "gfx/texture_value.h"

#include "core/value.h"
#include "gfx/texture_table.h"

TextureValue ResolveTextureValue(const RValue& value)
{
    int64_t v = -1;
    switch (value.Kind()) {
    // The range test keeps the cast defined; NaN fails it too and ends as -1, none.
    case VALUE_REAL: v = value.real >= -9.2e18 && value.real <= 9.2e18 ? int64_t(value.real) : -1; break;
    case VALUE_PTR:
    case VALUE_INT64: v = value.i64; break;
    case VALUE_INT32: v = value.i32; break;
    default: return {TextureValueKind::Refused, -1};
    }
    if (v == -1) return {};
    if (v >= 0 && v < Texture_Count()) return Texture_Exists(int32_t(v)) ? TextureValue{TextureValueKind::Texture, int32_t(v)} : TextureValue{};
    if (v < 0) return {};
    const TPageEntry* entry = TPageEntry_FromValue(uint64_t(v));
    if (entry == nullptr || !TPageEntry_IsValid(entry)) return {TextureValueKind::Refused, -1};
    return {TextureValueKind::Texture, TPageEntry_Get(entry, kTPageTexture)};
}
