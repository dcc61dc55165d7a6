// sprite_prefetch, sprite_flush and their array forms: the textures behind a
// sprite's frames (or a skeleton sprite's atlas pages) made resident or
// released. Every warning starts with the built-in's own name; the array
// forms warn with their own name and go on with the next element.
#include "sprite/builtins_sprite_info.h"

#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "gfx/gpu_texture.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_frame_select.h"
#include "sprite/sprite_table.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/value_conversions.h"

namespace {

// Finds the textures behind a sprite and asks the graphics layer to load or release each of them.
// The four script handlers differ only in a prefetch flag and in taking one index or an array; One
// and Multi turn that into calls of ApplyToSprite, which walks frames or atlas pages and calls
// Apply for each texture id. An id without a GPU texture is skipped silently. Before a release,
// pending drawing is flushed once per script call, not once per sprite.
void Apply(int32_t textureId, bool prefetch)
{
    GPUTexture* texture = Texture_GetGPUTexture(textureId);
    if (texture == nullptr) return;
    if (prefetch)
        Graphics::PrefetchTexture(texture);
    else
        Graphics::FlushTexture(texture);
}

// One sprite's textures; 0 for a bitmap sprite or no sprite, -1 for a vector
// or skeleton sprite.
int32_t ApplyToSprite(int32_t index, bool prefetch, const char* builtin)
{
    const CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) {
        DebugConsole->Output("%s: Sprite id %d not found\n", builtin, index);
        return 0;
    }
    if (sprite->kind == SPRITE_KIND_VECTOR) {
        DebugConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", builtin, index);
        return -1;
    }
    if (sprite->kind == SPRITE_KIND_SKELETON) {
        // A skeleton sprite can lack its skeleton data, so this is tested before the page count is
        // read.
        if (sprite->skeleton == nullptr) {
            DebugConsole->Output("%s: spine sprite does not have skeleton (sprite id %d)\n", builtin, index);
            return -1;
        }
        for (int32_t page = 0; page < sprite->skeleton->GetAtlasPageCount(); ++page) {
            const int32_t id = sprite->skeleton->GetAtlasPageTexture(page);
            // A bad page is reported and the loop goes on, so the remaining pages are still
            // handled.
            if (id == -1)
                DebugConsole->Output("%s: spine sprite atlas texture not valid (sprite id %d)\n", builtin, index);
            else
                Apply(id, prefetch);
        }
        return -1;
    }
    for (int32_t frame = 0; frame < sprite->frameCount; ++frame) {
        // A frame either has a texture page entry, whose texture id is read from it, or names its
        // texture directly in slot. Frames that share a page repeat the same id: four frames on
        // one page call Apply four times with it.
        const SpriteFrameTexture t = sprite->GetFrameTPage(frame);
        Apply(t.entry != nullptr ? TPageEntry_Get(t.entry, kTPageTexture) : t.slot, prefetch);
    }
    return 0;
}

// The result comes straight from ApplyToSprite, so a skeleton sprite gives -1 even when all its
// pages were handled.
void One(RValue& result, RValue* args, bool prefetch)
{
    // Batched vertices may still refer to a texture about to be released, so they are drawn first.
    // Prefetching releases nothing and needs no flush.
    if (!prefetch) Graphics::Flush();
    SetReal(result, ApplyToSprite(GetArgInt32(args, 0), prefetch, prefetch ? "sprite_prefetch" : "sprite_flush"));
}

// Stops with -1 only when the argument itself is unusable. Results for single elements are
// dropped: for 3, 99, 5 with no sprite 99, a warning is printed for 99, the other two are handled
// and the answer is 0.
void Multi(RValue& result, RValue* args, bool prefetch)
{
    const char* builtin = prefetch ? "sprite_prefetch_multi" : "sprite_flush_multi";
    if (!prefetch) Graphics::Flush();
    SetReal(result, -1);
    const RValue& given = ArgValue(args, 0);
    // The kind is tested before arr, because that member is meaningful only for an array value.
    if (given.Kind() != VALUE_ARRAY || given.arr == nullptr) {
        DebugConsole->Output("%s: parameter should be array of sprite indices\n", builtin);
        return;
    }
    const RefDynamicArrayOfRValue* array = given.arr;
    if (array->items == nullptr) {
        DebugConsole->Output("%s: array parameter invalid\n", builtin);
        return;
    }
    // Indices are read first: a warning's output cannot change the array.
    std::vector<int32_t> indices;
    // An element that is not an integer goes through ValueToInt32. An array of length 0 leaves the
    // list empty and still ends with 0.
    for (int32_t i = 0; i < array->length; ++i) indices.push_back(ValueToInt32(array->items[i]));
    for (int32_t index : indices) ApplyToSprite(index, prefetch, builtin);
    SetReal(result, 0);
}

// The flag chooses both the action and the name used in warnings, so the handlers need no logic of
// their own.
void F_SpritePrefetch(RValue& result, CInstance*, CInstance*, int32_t, RValue* args) { One(result, args, true); }
void F_SpriteFlush(RValue& result, CInstance*, CInstance*, int32_t, RValue* args) { One(result, args, false); }
void F_SpritePrefetchMulti(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Multi(result, args, true);
}
void F_SpriteFlushMulti(RValue& result, CInstance*, CInstance*, int32_t, RValue* args) { Multi(result, args, false); }

}  // namespace

void InitSpriteTextureFunctions()
{
    RegisterBuiltinFunction("sprite_prefetch", F_SpritePrefetch, 1, 0);
    RegisterBuiltinFunction("sprite_prefetch_multi", F_SpritePrefetchMulti, 1, 0);
    RegisterBuiltinFunction("sprite_flush", F_SpriteFlush, 1, 0);
    RegisterBuiltinFunction("sprite_flush_multi", F_SpriteFlushMulti, 1, 0);
}
