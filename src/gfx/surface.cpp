// Surface records, their ids and the read-back of their pixels. The map owns
// the records; a surface's render target is one slot of the texture table.
#include "gfx/surface.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/hash.h"
#include "core/memory_manager.h"
#include "gfx/bitmap_tbitmap.h"
#include "gfx/gpu_device.h"
#include "gfx/pixel_order.h"
#include "gfx/render_targets.h"
#include "gfx/surface_internal.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "vm/runtime_error.h"

AppSurfaceWords g_AppSurface;

void AppSurface_ResetWords() { g_AppSurface = AppSurfaceWords{}; }

namespace {

constexpr int32_t kSurfaceBuckets = 128;
constexpr int32_t kTextureKindSurface = 4;

int32_t s_nextId = 0;

// Made on first use and kept for the process, so no static destructor runs
// after the memory manager's.
Hash<Surface>& Map()
{
    static Hash<Surface>* map = new Hash<Surface>(kSurfaceBuckets);
    return *map;
}

// Counts up from the last id handed out and skips ids the map already holds. After 0, 1 and 2,
// freeing 1 still makes the next id 3, so an old id kept by a game does not quietly come to mean a
// new surface.
int32_t TakeId()
{
    int32_t id = s_nextId;
    while (Surface_Exists(id)) ++id;
    s_nextId = id + 1;
    return id;
}

// The width and height getters answer from g_AppSurface for the application surface, so create and
// resize must call this after storing a size or those getters would go on reporting the old one.
void KeepApplicationSize(const Surface& s)
{
    if (s.id != g_AppSurface.surfaceId) return;
    g_AppSurface.width = s.width;
    g_AppSurface.height = s.height;
}

bool ValidSize(int32_t width, int32_t height)
{
    const int32_t most = Graphics::GetMaxTextureSize();
    return width >= 1 && height >= 1 && width <= most && height <= most;
}

}  // namespace

int32_t Surface_Create(int32_t width, int32_t height)
{
    // Checked here so that no size outside what a texture can hold reaches
    // the texture code.
    if (!ValidSize(width, height)) {
        RaiseRuntimeError("Invalid surface dimensions");
        return -1;
    }
    // The record goes into the map with texture slot -1 and gets its slot afterwards; -1 is the
    // mark for having no render target.
    const int32_t id = TakeId();
    auto* s = new Surface{id, -1, width, height};
    Map().Insert(id, s);
    s->texture = Texture_Create(width, height, true, kTextureKindSurface);
    KeepApplicationSize(*s);
    return id;
}

// Gives the same id a new texture of the new size; the old pixels are not carried over. Each
// refusal comes before the old texture is freed, so a refused call leaves the surface as it was.
bool Surface_Resize(int32_t id, int32_t width, int32_t height)
{
    Surface* s = Surface_Get(id);
    if (s == nullptr) return false;
    if (Surface_IsOnStack(id)) {
        RaiseRuntimeError("Surface in use via surface_set_target(). It can not be resized until it has been "
                          "removed from the surface stack.");
        return false;
    }
    if (!ValidSize(width, height)) {
        RaiseRuntimeError("Invalid surface dimensions");
        return false;
    }
    // Quads still waiting in the batch may sample the old texture, so they are drawn before it
    // goes.
    Graphics::Flush();
    Surface_FreeTexture(id);
    s->texture = Texture_Create(width, height, true, kTextureKindSurface);
    s->width = width;
    s->height = height;
    KeepApplicationSize(*s);
    return true;
}

void Surface_Free(int32_t id, bool force)
{
    if (id == g_AppSurface.surfaceId && !force) return;
    // The node is looked up rather than the record because DeleteNode needs it.
    // Surface_FreeTexture finds the record through the map, so it has to run while the node is
    // still in place.
    Hash<Surface>::Node* node = Map().FindNode(id);
    if (node == nullptr || node->value == nullptr) return;
    Graphics::Flush();
    Surface_FreeTexture(id);
    // Read before the node is deleted, since the record is deleted separately afterwards.
    Surface* s = node->value;
    Map().DeleteNode(node);
    delete s;
}

Surface* Surface_FreeTexture(int32_t id)
{
    Surface* s = Surface_Get(id);
    if (s == nullptr) return nullptr;
    // The binding is released first, while the texture still exists, so the target slots do not
    // keep pointing at a freed one.
    SurfaceStack_ReleaseBinding(id);
    Texture_Free(s->texture);
    s->texture = -1;
    return s;
}

void Surface_FreeAll()
{
    Hash<Surface>& map = Map();
    Hash<Surface>::Cursor cursor;
    // Textures are freed before the map is cleared because their slot numbers are held in the
    // records. The id counter is not touched, so surfaces made afterwards get fresh ids.
    for (Hash<Surface>::Node* n = map.Next(&cursor); n != nullptr; n = map.Next(&cursor)) {
        Surface* s = n->value;
        if (s == nullptr) continue;
        SurfaceStack_ReleaseBinding(s->id);
        Texture_Free(s->texture);
        s->texture = -1;
    }
    map.Clear(HASH_CLEAR_DELETE);
    g_AppSurface.surfaceId = kNoApplicationSurface;
}

bool Surface_Exists(int32_t id) { return Map().Find(id) != nullptr; }

Surface* Surface_Get(int32_t id) { return Map().Find(id); }

int32_t Surface_GetTexture(int32_t id)
{
    const Surface* s = Surface_Get(id);
    return s ? s->texture : -1;
}

int32_t Surface_GetWidth(int32_t id)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr) return -1;
    // For the application surface the kept size is the answer, not the record's own.
    return id == g_AppSurface.surfaceId ? g_AppSurface.width : s->width;
}

int32_t Surface_GetHeight(int32_t id)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr) return -1;
    return id == g_AppSurface.surfaceId ? g_AppSurface.height : s->height;
}

int32_t Surface_Count() { return Map().Count(); }

Surface* SurfaceMap_NextEntry(SurfaceMapCursor* cursor)
{
    Hash<Surface>::Node* node = Map().Next(cursor);
    return node != nullptr ? node->value : nullptr;
}

TBitmap* Surface_GrabBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const Surface* s = Surface_Get(id);
    GPUTexture* texture = s ? Texture_GetGPUTexture(s->texture) : nullptr;
    if (Graphics::Device() == nullptr || texture == nullptr || width < 1 || height < 1) return nullptr;
    // No grab can be larger than a texture; a larger one would only ask for a
    // block of zeros as big as the request.
    if (width > Graphics::GetMaxTextureSize() || height > Graphics::GetMaxTextureSize()) return nullptr;
    Graphics::Flush();
    // The sums are taken in 64 bits because x near the 32-bit limit plus a width would overflow.
    // With a texture 256 wide, x = 250 and width = 10 end at 260, which counts as outside.
    const bool outside = x < 0 || y < 0 || int64_t(x) + width > texture->width || int64_t(y) + height > texture->height;
    // The read clips to the texture and zero-fills what lies outside it.
    uint32_t* block = Graphics::ReadSurfacePixels(texture, x, y, width, height);
    if (outside) {
        DebugConsole->Output("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x, y,
                             width, height);
        // A failed read of a rectangle reaching outside still yields a block, so the caller gets a
        // bitmap; a failed read wholly inside yields null.
        if (block == nullptr)
            block = static_cast<uint32_t*>(
                MemoryManager::Alloc(size_t(width) * size_t(height) * 4, __FILE__, __LINE__, true));
    }
    if (block == nullptr) return nullptr;
    // Surfaces hold red first, bitmaps blue first.
    Pixels_SwapRedBlue(block, size_t(width) * size_t(height));
    std::unique_ptr<TBitmap> bitmap = TBitmap_Create();
    bitmap->SetPixelFormat(kPixelFormat32Bit);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    int32_t pitch = 0;
    uint8_t* rows = bitmap->Lock(0, nullptr, &pitch);
    if (rows != nullptr) {
        // Copied row by row because the bitmap's pitch is in bytes and may differ from width * 4,
        // while the block is packed and indexed in whole pixels.
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(rows + size_t(row) * size_t(pitch), block + size_t(row) * size_t(width), size_t(width) * 4);
        bitmap->Unlock(nullptr);
    }
    MemoryManager::Free(block);
    // On success the caller takes ownership of the bitmap; if the lock failed, the unique_ptr
    // destroys it here.
    return rows != nullptr ? bitmap.release() : nullptr;
}

void Surface_ResetAll()
{
    // The stack is emptied along with the counter, so no target slot or frame still holds an id
    // that a new surface will be given again.
    SurfaceStack_Reset();
    Map().Clear(HASH_CLEAR_DELETE);
    s_nextId = 0;
}
