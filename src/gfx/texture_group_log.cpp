/*
 * Writes texture events as lines on the output console. Both public functions pass their own verb
 * to one helper, which searches the groups by the texture's slot at the time of the event.
 */
#include "gfx/texture_group_log.h"

#include "core/console.h"
#include "gfx/gpu_texture.h"
#include "gfx/texture_groups.h"

int32_t TextureDebugMessageLevel = 0;

namespace {

void LogTexture(const GPUTexture* t, const char* what)
{
    if (t == nullptr || t->slot == -1) return;
    if (const TextureGroup* group = TextureGroup_FindByTexture(t->slot)) {
        // A group may have no name, and a null pointer must not reach %s, so it prints as empty
        // quotes.
        OutputConsole->Output("Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n", what,
                              group->name != nullptr ? group->name : "", t->slot, t->width, t->height);
    } else if (TextureDebugMessageLevel >= 2) {
        OutputConsole->Output("Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n", what, t->slot,
                              t->width, t->height);
    }
}

}  // namespace

void TextureGroup_LogFlushed(const GPUTexture* texture) { LogTexture(texture, "flushed"); }
void TextureGroup_LogUnpacked(const GPUTexture* texture) { LogTexture(texture, "unpacked"); }
