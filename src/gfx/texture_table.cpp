/*
 * Keeps the table that maps slot indices to textures, and the set of page entries known to be
 * live. The creation functions obtain a GPU texture and then fill the lowest free slot, returning
 * its index or -1 when no texture could be made from the data. Freeing releases the texture but
 * keeps the record for reuse, so an old index may later name a different texture. Page entries
 * refer to slots by index and are looked up through the same checks.
 */
#include "gfx/texture_table.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/memory_manager.h"
#include "gfx/bitmap32.h"
#include "gfx/pixel_order.h"
#include "gfx/surface.h"

// Read when a render target is created; changing it does not alter targets that exist already.
bool g_SurfaceDepthEnabled = true;

namespace {

// The pointer array grows by one record at a time and never shrinks, so
// slot pointers stay valid until the table is cleared.
std::vector<TextureSlot*> s_textureSlots;
// Holds addresses only and owns nothing: an entry must be unregistered before its memory is
// released.
std::unordered_set<const TPageEntry*> s_textureEntries;

// Fills the slot taken for `texture`: the slot index goes into the texture.
int32_t FillSlot(GPUTexture* texture, int32_t width, int32_t height, float texelWidth, float texelHeight)
{
    const int32_t index = Texture_AllocSlot();
    TextureSlot* slot = s_textureSlots[size_t(index)];
    texture->slot = index;
    slot->inUse = 1;
    slot->width = static_cast<int16_t>(width);
    slot->height = static_cast<int16_t>(height);
    slot->texelWidth = texelWidth;
    slot->texelHeight = texelHeight;
    slot->texture = texture;
    return index;
}

// Zero for an empty size avoids a division by zero; 256 gives 0.00390625.
float Inverse(int32_t n) { return n > 0 ? 1.0f / float(n) : 0.0f; }

// The texel size comes from the texture while the slot keeps the picture's size, so a 100 pixel
// picture in a 128 pixel texture has a UV width of 100 / 128 = 0.78125.
int32_t FromAllocated(GPUTexture* texture, int32_t width, int32_t height)
{
    return FillSlot(texture, width, height, Inverse(texture->width), Inverse(texture->height));
}

}  // namespace

// Fields are signed 16-bit little-endian values, two bytes apart. Assembling them from bytes works
// at any alignment and host byte order; FF FF reads as -1.
int16_t TPageEntry_Get(const TPageEntry* entry, TPageField field)
{
    const uint8_t* p = entry->bytes + 2 * int(field);
    return static_cast<int16_t>(uint16_t(p[0]) | uint16_t(p[1]) << 8);
}

void TPageEntry_Set(TPageEntry* entry, TPageField field, int16_t value)
{
    uint8_t* p = entry->bytes + 2 * int(field);
    const auto v = static_cast<uint16_t>(value);
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void TPageEntry_Register(const TPageEntry* entry)
{
    if (entry) s_textureEntries.insert(entry);
}

void TPageEntry_Unregister(const TPageEntry* entry) { s_textureEntries.erase(entry); }

bool TPageEntry_IsRegistered(const TPageEntry* entry) { return entry && s_textureEntries.count(entry) != 0; }

TPageEntry* TPageEntry_FromValue(uint64_t payload)
{
    // Only compared as a key; dereferenced by callers only once found.
    const auto* key = reinterpret_cast<const TPageEntry*>(static_cast<uintptr_t>(payload));
    return s_textureEntries.count(key) ? const_cast<TPageEntry*>(key) : nullptr;
}

// Covers begin up to but not including begin + size. erase returns the next iterator, so the loop
// advances once either way.
void TPageEntry_UnregisterRange(const void* begin, size_t size)
{
    const auto lo = reinterpret_cast<uintptr_t>(begin), hi = lo + size;
    for (auto it = s_textureEntries.begin(); it != s_textureEntries.end();) {
        const auto at = reinterpret_cast<uintptr_t>(*it);
        it = (at >= lo && at < hi) ? s_textureEntries.erase(it) : std::next(it);
    }
}

// Reads the entry without asking whether it is registered, so the pointer must already be known to
// be live.
bool TPageEntry_IsValid(const TPageEntry* entry)
{
    return entry != nullptr && Texture_Exists(TPageEntry_Get(entry, kTPageTexture));
}

// The slot is not marked as used here. Two calls without filling the first would return the same
// index, so FillSlot sets inUse straight away.
int32_t Texture_AllocSlot()
{
    for (size_t i = 0; i < s_textureSlots.size(); ++i)
        if (s_textureSlots[i]->inUse == 0) return int32_t(i);
    s_textureSlots.push_back(new TextureSlot{});
    return int32_t(s_textureSlots.size() - 1);
}

int32_t Texture_CreateFromData(int32_t width, int32_t height, const void* data, size_t size)
{
    if (data == nullptr) return -1;
    // A size of exactly width * height * 4 means plain 32-bit pixels, for example 1024 bytes for
    // 16 x 16. Anything else is treated as an encoded block, and the slot then takes the caller's
    // width and height, not the block's.
    if (width > 0 && height > 0 && size == size_t(width) * size_t(height) * 4) {
        GPUTexture* t = Graphics::CreateTextureFromPixels(static_cast<const uint32_t*>(data), width, height, nullptr);
        if (t == nullptr) return -1;
        return FromAllocated(t, width, height);
    }
    GPUTexture* t = Graphics::CreateTextureFromMemory(data, size, nullptr, true);
    if (t == nullptr) return -1;
    return FromAllocated(t, width, height);
}

int32_t Texture_CreateFromImageFlags(const void* block, size_t size, bool scalable)
{
    TextureInfo info;
    GPUTexture* t = Graphics::CreateTextureFromMemory(block, size, &info, scalable);
    if (t == nullptr) return -1;
    return FromAllocated(t, info.width, info.height);
}

int32_t Texture_CreateFromImage(const void* block, size_t size)
{
    return Texture_CreateFromImageFlags(block, size, true);
}

int32_t Texture_CreateFromBitmap32(CBitmap32* bitmap)
{
    if (bitmap == nullptr) return -1;
    const int32_t w = bitmap->GetWidth(), h = bitmap->GetHeight();
    // Clamping first keeps a negative size from becoming a huge count.
    const size_t count = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    const uint32_t* pixels = bitmap->GetPixels();
    if (pixels == nullptr || count == 0) return Texture_CreateFromData(w, h, pixels, count * 4);
    // Images hold blue first, textures red first.
    const std::vector<uint32_t> texels = Pixels_SwappedRedBlue(pixels, count);
    return Texture_CreateFromData(w, h, texels.data(), count * 4);
}

int32_t Texture_CreateFromAlphaMap(int32_t width, int32_t height, const uint8_t* alpha)
{
    if (alpha == nullptr || width <= 0 || height <= 0) return -1;
    const size_t n = size_t(width) * size_t(height);
    std::vector<uint32_t> pixels(n);
    // White with the coverage in the top byte: 0x80 becomes 0x80FFFFFF.
    for (size_t i = 0; i < n; ++i) pixels[i] = 0x00FFFFFFu | uint32_t(alpha[i]) << 24;
    GPUTexture* t = Graphics::CreateTexture(width, height, 0, 0, 6);
    Graphics::UpdateTextureRegion(t, width, height, pixels.data());
    return FromAllocated(t, width, height);
}

int32_t Texture_Create(int32_t width, int32_t height, bool renderTarget, int32_t kind)
{
    const int32_t format = kind == 1 ? 12 : kind == 2 ? 13 : 6;
    uint32_t flags = 0;
    // Depth is only requested along with a render target.
    if (renderTarget) flags = kCreateRenderTarget | (g_SurfaceDepthEnabled ? kCreateDepth : 0u);
    GPUTexture* t = Graphics::CreateTexture(width, height, 0, flags, format);
    return FromAllocated(t, width, height);
}

int32_t Texture_AddExisting(GPUTexture* texture, int32_t width, int32_t height)
{
    if (texture == nullptr) return -1;
    // Texel sizes come from the given width and height, unlike in FromAllocated, so the UV extent
    // is about 1 whatever size the texture records.
    return FillSlot(texture, width, height, Inverse(width), Inverse(height));
}

void Texture_SetMipLevels(int32_t index, uint32_t levels)
{
    GPUTexture* t = Texture_GetGPUTexture(index);
    // Zero levels leaves the texture without the mipmap flag; it does not clear a flag set
    // earlier.
    if (t == nullptr || levels == 0) return;
    t->levelParameter = static_cast<int32_t>(std::min<uint32_t>(levels, 0x7FFFFFFF));
    t->flags |= kTexMipmap;
}

int32_t Texture_Count() { return int32_t(s_textureSlots.size()); }

bool Texture_Exists(int32_t index)
{
    // The sign is tested before the cast, since -1 would turn into a very large size_t.
    return index >= 0 && size_t(index) < s_textureSlots.size() && s_textureSlots[size_t(index)]->inUse != 0;
}

TextureSlot* Texture_GetSlot(int32_t index) { return Texture_Exists(index) ? s_textureSlots[size_t(index)] : nullptr; }

GPUTexture* Texture_GetGPUTexture(int32_t index)
{
    return Texture_Exists(index) ? s_textureSlots[size_t(index)]->texture : nullptr;
}

float Texture_GetUVWidth(int32_t index)
{
    const TextureSlot* s = Texture_GetSlot(index);
    // A missing slot answers 1, the full extent of a texture.
    return s ? float(s->width) * s->texelWidth : 1.0f;
}

float Texture_GetUVHeight(int32_t index)
{
    const TextureSlot* s = Texture_GetSlot(index);
    return s ? float(s->height) * s->texelHeight : 1.0f;
}

void Texture_Free(int32_t index)
{
    TextureSlot* s = Texture_GetSlot(index);
    if (s == nullptr) return;
    if (s->texture) Graphics::FreeTexture(s->texture);
    s->texture = nullptr;
    s->inUse = 0;
}

TextureSlot* Texture_Preload(int32_t index)
{
    // Unlike Texture_GetSlot, this also returns records that are not in use, so callers must check
    // inUse.
    if (index < 0 || size_t(index) >= s_textureSlots.size()) return nullptr;
    // The back end's preload does nothing.
    return s_textureSlots[size_t(index)];
}

void Texture_SetPriority(int32_t, int32_t) {}

void Graphics_FlushAllTextures(bool all)
{
    for (GPUTexture* t = g_TextureList; t; t = t->next)
        if (all || (t->flags & kTexKeep) == 0) Graphics::FlushTexture(t);
}

void Texture_ClearTable()
{
    // Deletes the records but not their GPU textures, which must be freed beforehand. Slot
    // pointers held elsewhere dangle from here on.
    for (TextureSlot* s : s_textureSlots) delete s;
    s_textureSlots.clear();
    s_textureSlots.shrink_to_fit();
}

void Texture_FreeAll()
{
    // Textures go first, because the table holds the pointers needed to free them.
    for (size_t i = 0; i < s_textureSlots.size(); ++i) Texture_Free(int32_t(i));
    Texture_ClearTable();
    // The surfaces' textures went with the table; their records go now.
    Surface_ResetAll();
}

// Call this before the memory range is released: textures made from encoded blocks keep a pointer
// into it and would read it at a later upload. Textures without a source block are left alone.
void Texture_FreeFromBlocksIn(const void* begin, size_t size)
{
    const auto lo = reinterpret_cast<uintptr_t>(begin), hi = lo + size;
    for (size_t i = 0; i < s_textureSlots.size(); ++i) {
        const TextureSlot* s = s_textureSlots[i];
        if (!s->inUse || s->texture == nullptr || s->texture->source == nullptr) continue;
        const auto at = reinterpret_cast<uintptr_t>(s->texture->source);
        if (at >= lo && at < hi) Texture_Free(int32_t(i));
    }
}

