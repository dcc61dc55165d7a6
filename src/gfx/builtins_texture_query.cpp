// Texture, sprite, font and tileset texture queries. A texture value is a
// pointer-kind value whose 64-bit payload is a texture slot index, -1, or a
// texture-page entry handed out earlier; a payload is taken as an entry
// only when the entry registry knows it, so no script number is ever
// dereferenced.
#include "gfx/builtins_texture_query.h"

#include <cmath>
#include <iterator>

#include "game/instance.h"
#include "gfx/builtins_graphic.h"
#include "gfx/image_png.h"
#include "gfx/texture_table.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "sprite/font.h"
#include "sprite/font_table.h"
#include "sprite/sprite.h"
#include "sprite/sprite_frame_select.h"
#include "sprite/sprite_table.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/runtime_error.h"

namespace {

// The whole 64-bit payload of a texture value (plain numbers accepted).
int64_t TexturePayload(RValue* args, int i)
{
    // Called first for its check of the argument kind; its 32-bit result serves only as the
    // fallback at the end.
    const int32_t low = GetArgNumberOrPtr(args, i);  // raises for other kinds
    const RValue& v = ArgValue(args, i);
    // These kinds are read at full width, since an entry's address squeezed through the 32-bit
    // `low` would lose its upper half.
    if (v.Kind() == VALUE_PTR || v.Kind() == VALUE_INT64) return v.i64;
    // The bound lies just under 2^63 (about 9.223e18). Converting a NaN, an infinity or a larger
    // double to int64_t is undefined, so those fall through to `low`. The cast truncates toward
    // zero: 3.7 becomes slot 3.
    if (v.Kind() == VALUE_REAL && std::isfinite(v.real) && std::fabs(v.real) < 9.2e18) return int64_t(v.real);
    return low;
}

// An entry for a payload above the slot numbers that the registry knows.
const TPageEntry* PayloadEntry(int64_t payload)
{
    // Slot numbers and entry addresses share one number space, and the slot count divides it. With
    // 40 slots, payload 12 is a slot and gives null here, while 40 and above is put to the
    // registry.
    if (payload == -1 || payload < int64_t(Texture_Count())) return nullptr;
    return TPageEntry_FromValue(uint64_t(payload));
}

int32_t PayloadSlot(int64_t payload)
{
    // The comparison is made in 64 bits before narrowing, so an address whose low half happens to
    // look like a slot number is not mistaken for one. With 40 slots, 39 stays 39, while 40 and -1
    // both give -1.
    return payload >= 0 && payload < int64_t(Texture_Count()) ? int32_t(payload) : -1;
}

void SetUVArray(RValue& result, const TPageEntry* entry, int32_t n)
{
    // All 8 values are computed whatever `n` is, and the array takes the first `n` of them, so `n`
    // must not exceed 8.
    double uvs[8];
    TextureQuery_EntryUVs(entry, uvs);
    NewArrayValue(&result, n, uvs);
}

void F_TextureGetWidth(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t slot = PayloadSlot(TexturePayload(args, 0));
    // Only a slot index has a size here. A payload that is an entry gives 1.0, just as -1 does.
    SetReal(result, slot >= 0 ? Texture_GetUVWidth(slot) : 1.0);
}

void F_TextureGetHeight(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t slot = PayloadSlot(TexturePayload(args, 0));
    SetReal(result, slot >= 0 ? Texture_GetUVHeight(slot) : 1.0);
}

void F_TextureGetUvs(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The reverse of the size queries: a plain slot index yields no entry, so the script gets the
    // default coordinates 0, 0, 1, 1, 0, 0, 1, 1.
    SetUVArray(result, PayloadEntry(TexturePayload(args, 0)), 8);
}

void F_TexturePreload(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const int32_t slot = PayloadSlot(TexturePayload(args, 0));
    // For a payload that is an entry or -1 nothing is preloaded, and the script still gets 0.
    if (slot >= 0) Texture_Preload(slot);
}

void F_TextureSetPriority(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // Read ahead of the slot test, so the priority argument is converted even when the texture
    // turns out to have no slot.
    const int32_t priority = GetArgInt32(args, 1);
    const int32_t slot = PayloadSlot(TexturePayload(args, 0));
    if (slot >= 0) Texture_SetPriority(slot, priority);
}

void F_TextureGlobalScale(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const int32_t scale = GetArgInt32(args, 0);
    // A power of two has a single bit set, so 8 & 7 is 0 and passes, while 6 & 5 is 4 and is
    // refused. The sign test must come first: 0 would pass the bit test, and subtracting 1 from
    // the lowest int32_t would overflow.
    if (scale <= 0 || (scale & (scale - 1)) != 0) {
        RaiseRuntimeError("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        return;
    }
    TextureGlobalScale = scale;
}

// The sprite and frame of sprite_get_texture and sprite_get_uvs; null after
// the missing-sprite error. A negative frame is the caller's image.
CSprite* SpriteAndFrame(CInstance* self, RValue* args, int32_t* frame)
{
    const int32_t index = GetArgInt32(args, 0);
    *frame = GetArgInt32(args, 1);
    // The image index is rounded down, so 2.7 selects frame 2; without a calling instance frame 0
    // is used. `*frame` is filled in before the sprite is looked up, so it is set even when null
    // is returned.
    if (*frame < 0) *frame = self ? int32_t(std::floor(self->Instance_GetImageIndex())) : 0;
    CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) RaiseRuntimeError("Trying to get texture from non-existing sprite.");
    return sprite;
}

void F_SpriteGetTexture(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    // This -1 is what remains in the result on each early return below. SpriteAndFrame has already
    // raised its error when it gives null, so that case just returns.
    SetReal(result, -1.0);
    int32_t frame = 0;
    const CSprite* sprite = SpriteAndFrame(self, args, &frame);
    if (sprite == nullptr) return;
    if (sprite->kind == SPRITE_KIND_VECTOR) {
        RaiseRuntimeError("sprite_get_texture: not supported for vector sprites");
        return;
    }
    if (sprite->kind == SPRITE_KIND_SKELETON) {
        RaiseRuntimeError("sprite_get_texture: not supported for skeleton based sprites");
        return;
    }
    // The frame may be backed by a page entry or by a texture slot of its own; both are passed on,
    // and the entry wins when there is one.
    const SpriteFrameTexture t = sprite->GetFrameTPage(frame);
    TextureQuery_SetTextureValue(result, t.entry, t.slot);
}

void F_SpriteGetUvs(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1.0);
    int32_t frame = 0;
    const CSprite* sprite = SpriteAndFrame(self, args, &frame);
    if (sprite == nullptr) return;
    // Stricter than sprite_get_texture: every kind except bitmap is refused, not just the vector
    // and skeleton kinds.
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        RaiseRuntimeError("sprite_get_uvs: not supported for vector sprites");
        return;
    }
    // A frame without a page entry passes null, which gives the default coordinates of a whole
    // texture.
    SetUVArray(result, sprite->GetFrameTPage(frame).entry, 8);
}

CFontKV* FontOrRaise(RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    // Existence is checked before the data is fetched, and both callers take null as the signal to
    // stop with their preset -1.
    if (!Font_Exists(index)) {
        RaiseRuntimeError("trying to get texture from non-existing font");
        return nullptr;
    }
    return Font_Data(index);
}

void F_FontGetTexture(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1.0);
    const CFontKV* font = FontOrRaise(args);
    if (font == nullptr) return;
    // Falls back to the font's cache texture slot when the font has no page entry.
    TextureQuery_SetTextureValue(result, font->GetTPageEntry(), font->CacheTexture());
}

void F_FontGetUvs(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1.0);
    const CFontKV* font = FontOrRaise(args);
    if (font == nullptr) return;
    // Fonts give just left, top, right and bottom; the crop offsets and ratios that sprites and
    // tilesets return are cut off by the count of 4.
    SetUVArray(result, font->GetTPageEntry(), 4);
}

// The tileset's entry; null for a slot (or after the missing-tileset error).
bool TilesetEntry(RValue* args, const TPageEntry** entry, int32_t* slot)
{
    const int32_t index = GetArgInt32(args, 0);
    if (!Background_Exists(index)) {
        RaiseRuntimeError("Trying to get texture from non-existing background.");
        return false;
    }
    const CBackground* background = Background_Data(index);
    // The word holds either an entry or a slot index, so the registry is asked first and the
    // remainder is tried as a slot. Missing data is written as all ones, which turns back into -1
    // in the signed cast and so gives no slot.
    const uint64_t word = background ? background->GetTPageEntry() : uint64_t(int64_t(-1));
    *entry = TPageEntry_FromValue(word);
    *slot = *entry ? -1 : PayloadSlot(int64_t(word));
    return true;
}

}  // namespace

void TextureQuery_EntryUVs(const TPageEntry* entry, double out[8])
{
    const double defaults[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    // The defaults are written first, so the early return for a null entry still leaves all 8
    // values set.
    for (int i = 0; i < 8; ++i) out[i] = defaults[i];
    if (entry == nullptr) return;
    const auto f = [entry](TPageField field) { return double(TPageEntry_Get(entry, field)); };
    double tw = 0, th = 0;
    if (const GPUTexture* texture = Texture_GetGPUTexture(TPageEntry_Get(entry, kTPageTexture))) {
        tw = texture->width;
        th = texture->height;
    }
    // A missing texture or an unknown size divides by 1, which avoids a division by zero and
    // leaves the coordinates in page pixels.
    if (tw <= 0) tw = 1;
    if (th <= 0) th = 1;
    const double bw = f(kTPageBoundingWidth), bh = f(kTPageBoundingHeight);
    // Source pixels are divided by the page size: x 64 and width 32 on a page 256 wide give left
    // 0.25 and right 0.375.
    out[0] = f(kTPageSourceX) / tw;
    out[1] = f(kTPageSourceY) / th;
    out[2] = (f(kTPageSourceX) + f(kTPageSourceWidth)) / tw;
    out[3] = (f(kTPageSourceY) + f(kTPageSourceHeight)) / th;
    // The offsets stay in pixels and are not divided by the page size. The ratios below compare
    // the cropped size with the bounding size: a target width of 30 in a bounding width of 40
    // gives 0.75.
    out[4] = f(kTPageTargetX);
    out[5] = f(kTPageTargetY);
    out[6] = bw != 0 ? f(kTPageTargetWidth) / bw : 1.0;
    out[7] = bh != 0 ? f(kTPageTargetHeight) / bh : 1.0;
}

void TextureQuery_SetTextureValue(RValue& result, const TPageEntry* entry, int32_t slot)
{
    // Whatever the result held must be released before its payload is overwritten, or its
    // reference would be lost.
    ReleaseValue(&result);
    // A slot of -1 is sign-extended to a 64-bit -1, so TexturePayload reads back the same number
    // that was stored here.
    result.i64 = entry ? int64_t(reinterpret_cast<uintptr_t>(entry)) : slot;
    result.flags = 0;
    result.kind = VALUE_PTR;
}

void F_TilesetGetTexture(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1.0);
    // TilesetEntry leaves both outputs untouched when it fails, hence the starting values.
    const TPageEntry* entry = nullptr;
    int32_t slot = -1;
    if (!TilesetEntry(args, &entry, &slot)) return;
    TextureQuery_SetTextureValue(result, entry, slot);
}

void F_TilesetGetUvs(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1.0);
    const TPageEntry* entry = nullptr;
    int32_t slot = -1;
    if (!TilesetEntry(args, &entry, &slot)) return;
    SetUVArray(result, entry, 8);
}

// Declared at global scope, outside the unnamed namespace, so that the table below can take the
// addresses of functions with external linkage.
void F_SpriteGetInfo(RValue& result, CInstance*, CInstance*, int32_t, RValue* args);
void F_FontGetInfo(RValue& result, CInstance*, CInstance*, int32_t, RValue* args);
void F_FontCacheGlyph(RValue& result, CInstance*, CInstance*, int32_t, RValue* args);

namespace {

const GraphicFunctionRow kTextureQueryRows[] = {
    {"texture_get_width", F_TextureGetWidth, 1},
    {"texture_get_height", F_TextureGetHeight, 1},
    {"texture_get_uvs", F_TextureGetUvs, 1},
    {"texture_preload", F_TexturePreload, 1},
    {"texture_set_priority", F_TextureSetPriority, 2},
    {"texture_global_scale", F_TextureGlobalScale, 1},
    {"sprite_get_texture", F_SpriteGetTexture, 2},
    {"sprite_get_uvs", F_SpriteGetUvs, 2},
    {"sprite_get_info", F_SpriteGetInfo, 1},
    {"font_get_texture", F_FontGetTexture, 1},
    {"font_get_uvs", F_FontGetUvs, 2},
    {"font_get_info", F_FontGetInfo, 1},
    {"font_cache_glyph", F_FontCacheGlyph, 2},
};

}  // namespace

// The rows point into a static array and the count comes from std::size, so a new built-in needs
// just a new row in the table.
GraphicFunctionRows TextureQueryFunctionRows() { return {kTextureQueryRows, std::size(kTextureQueryRows)}; }
