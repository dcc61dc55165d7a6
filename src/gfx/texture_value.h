// A script's texture value: a texture index, -1, or a texture-page entry
// handed out by a sprite or background query (a pointer, resolved only
// through the entry registry).
#pragma once

#include <cstdint>

struct RValue;

enum class TextureValueKind { None, Texture, Refused };

struct TextureValue {
    TextureValueKind kind = TextureValueKind::None;
    int32_t texture = -1;  // the texture index when kind is Texture
};

// A valid index names its texture; -1 and other numbers inside the table
// name none; anything larger must be a registered entry whose texture is
// valid, else it is refused.
TextureValue ResolveTextureValue(const RValue& value);
