// The texture residency and texture-group built-ins. A string argument names
// a texture group (every texture it lists), any other value one texture id.
// The group lists copy the group's lists of the data file as arrays.
#include "gfx/builtins_texture_group.h"

#include <vector>

#include "core/console.h"
#include "gfx/gpu_texture.h"
#include "gfx/texture_group_log.h"
#include "gfx/texture_groups.h"
#include "gfx/texture_table.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// The texture of an id whose slot exists and holds one, else null.
GPUTexture* TextureOfId(int32_t id)
{
    // A null result is a normal outcome here, and whatever consumes it must test for it, because a
    // listed id may have no slot or an empty one.
    const TextureSlot* slot = Texture_GetSlot(id);
    return slot != nullptr ? slot->texture : nullptr;
}

// Runs `apply` on each texture the argument names; a group name that names no
// group warns "<builtin>(): Texture group %s not found\n" and gives false.
template <class Apply>
bool ForEachNamedTexture(RValue* args, const char* builtin, Apply apply)
{
    // The kind of the argument decides, not its content: a string such as "3" is looked up as a
    // group name and is not converted to texture id 3.
    if (ArgValue(args, 0).Kind() == VALUE_STRING) {
        const char* name = GetArgString(args, 0);
        const TextureGroup* group = TextureGroup_Find(name);
        if (group == nullptr) {
            DebugConsole->Output("%s(): Texture group %s not found\n", builtin, name);
            return false;
        }
        // A group that lists nothing never runs `apply` but still gives true, so texture_is_ready
        // answers 1 for it.
        for (const int32_t id : group->textures) apply(TextureOfId(id));
        return true;
    }
    // The single-id path gives true even when the id has no texture. The null is handed to
    // `apply`, which has to deal with it.
    apply(TextureOfId(GetArgInt32(args, 0)));
    return true;
}

void F_TextureIsReady(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The flag starts true and can only be cleared, so the answer is an AND over the textures: a
    // group of three with one not resident gives 0. A null texture counts as not ready.
    bool ready = true;
    const bool found = ForEachNamedTexture(args, "texture_is_ready", [&ready](const GPUTexture* t) {
        if (t == nullptr || (t->flags & kTexResident) == 0) ready = false;
    });
    // `found` is needed as well, because an unknown group name never runs the lambda and would
    // leave `ready` true.
    SetReal(result, found && ready ? 1 : 0);
}

void F_TexturePrefetch(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The result is written before the work, so the script gets -1 whether the group was found,
    // was unknown or held textures that are null.
    SetReal(result, -1);
    ForEachNamedTexture(args, "texture_prefetch", [](GPUTexture* t) {
        // Skipping a null entry lets the remaining textures of the group still be prefetched.
        if (t != nullptr) Graphics::PrefetchTexture(t);
    });
}

void F_TextureFlush(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    ForEachNamedTexture(args, "texture_flush", [](GPUTexture* t) {
        if (t != nullptr) Graphics::FlushTexture(t);
    });
}

void F_TextureDebugMessages(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    // The level is a shared global, stored as given with no range check, and it stays in force
    // until the next call.
    TextureDebugMessageLevel = GetArgInt32(args, 0);
}

enum class GroupList { kTextures, kSprites, kFonts, kTilesets };

// One of a group's lists as a new array of reals (empty for no such group).
void GroupListBuiltin(RValue& result, int32_t argc, RValue* args, const char* builtin, GroupList which)
{
    if (argc != 1) {
        RaiseRuntimeError("%s() - needs the name of the texture group", builtin);
        return;
    }
    // Collected as doubles because NewArrayValue takes them; a 32-bit id fits a double exactly.
    std::vector<double> items;
    // An unknown name leaves `items` empty and ends in an empty array. Unlike ForEachNamedTexture,
    // this path prints no console warning of its own.
    if (const TextureGroup* group = TextureGroup_Find(GetArgString(args, 0))) {
        switch (which) {
        case GroupList::kTextures:
            // The texture list is a container with iterators, while the other three lists are read
            // by count through TextureGroup_ListItem.
            items.assign(group->textures.begin(), group->textures.end());
            break;
        case GroupList::kSprites:
            for (int32_t i = 0; i < group->spriteCount; ++i) items.push_back(TextureGroup_ListItem(group->sprites, i));
            break;
        case GroupList::kFonts:
            for (int32_t i = 0; i < group->fontCount; ++i) items.push_back(TextureGroup_ListItem(group->fonts, i));
            break;
        case GroupList::kTilesets:
            for (int32_t i = 0; i < group->tilesetCount; ++i)
                items.push_back(TextureGroup_ListItem(group->tilesets, i));
            break;
        }
    }
    NewArrayValue(&result, static_cast<int32_t>(items.size()), items.data());
}

void F_TextureGroupGetTextures(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GroupListBuiltin(result, argc, args, "texturegroup_get_textures", GroupList::kTextures);
}

void F_TextureGroupGetSprites(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GroupListBuiltin(result, argc, args, "texturegroup_get_sprites", GroupList::kSprites);
}

void F_TextureGroupGetFonts(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GroupListBuiltin(result, argc, args, "texturegroup_get_fonts", GroupList::kFonts);
}

void F_TextureGroupGetTilesets(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GroupListBuiltin(result, argc, args, "texturegroup_get_tilesets", GroupList::kTilesets);
}

}  // namespace

// The names here are repeated as literals in the handlers for their messages, so renaming a
// built-in means changing both places.
void InitTextureGroupFunctions()
{
    RegisterBuiltinFunction("texture_is_ready", F_TextureIsReady, 1, 0);
    RegisterBuiltinFunction("texture_prefetch", F_TexturePrefetch, 1, 0);
    RegisterBuiltinFunction("texture_flush", F_TextureFlush, 1, 0);
    RegisterBuiltinFunction("texturegroup_get_textures", F_TextureGroupGetTextures, 1, 0);
    RegisterBuiltinFunction("texturegroup_get_sprites", F_TextureGroupGetSprites, 1, 0);
    RegisterBuiltinFunction("texturegroup_get_fonts", F_TextureGroupGetFonts, 1, 0);
    RegisterBuiltinFunction("texturegroup_get_tilesets", F_TextureGroupGetTilesets, 1, 0);
    RegisterBuiltinFunction("texture_debug_messages", F_TextureDebugMessages, 1, 0);
}
