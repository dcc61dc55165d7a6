/*
 * Fills sprite table slots at run time, either within the call from a local image or another
 * sprite, or later when a download ends. A web load puts the slot's index and load settings into a
 * heap SpriteLoadRequest, hands that to the HTTP layer and returns. Sprite_AsyncLoaded then looks
 * the slot up again by index, builds the event map and loads the pixels. Work on a slot ends with
 * setting the sprite's index and name, after its content is in place.
 */
#include "sprite/sprite_table_ops.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/ds_pools.h"
#include "data/http_request.h"
#include "data/file_whole.h"
#include "game/async_queue.h"
#include "game/sprite_users.h"
#include "gfx/texture_table.h"
#include "sprite/sprite.h"
#include "sprite/sprite_file_load.h"
#include "sprite/sprite_table.h"

namespace {

bool IsWebAddress(const char* name)
{
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

// Compares the last four characters without regard to case, so "hero.QVS" counts. Names shorter
// than four characters are turned away first, since ext would otherwise point before the string.
bool IsVectorFile(const char* path)
{
    const size_t n = std::strlen(path);
    if (n < 4) return false;
    const char* ext = path + n - 4;
    const char want[] = ".qvs";
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // above 127 can hold.
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(ext[i])) != want[i]) return false;
    return true;
}

// A name the game gave is found in the save area first, then in its folder;
// both go through the sandbox, so a name leaving them finds nothing.
bool GameFileExists(const char* name) { return File_ExistsInSaveArea(name) || File_ExistsInBundle(name); }

// Packs the switches into one word for the request; precise with smooth gives 1 | 4 = 5.
uint32_t LoadFlags(bool precise, bool removeBackground, bool smooth, bool preload)
{
    return (precise ? kSpriteLoadPrecise : 0) | (removeBackground ? kSpriteLoadRemoveBackground : 0) |
           (smooth ? kSpriteLoadSmooth : 0) | (preload ? kSpriteLoadPreload : 0);
}

void FreeRequestOf(HTTP_REQ_CONTEXT* record)
{
    Sprite_AsyncRequestFree(static_cast<SpriteLoadRequest*>(record->payload));
    record->payload = nullptr;
}

void StartWebLoad(const char* url, SpriteLoadRequest* request)
{
    Http_SetErrorLog();
    // A negative result means the request was not taken over, so it is freed here. Otherwise
    // FreeRequestOf, passed along as the cleanup callback, frees it; freeing it in both places
    // would be a double delete.
    if (Http_Get(url, Sprite_AsyncLoaded, FreeRequestOf, request) < 0) Sprite_AsyncRequestFree(request);
}

}  // namespace

int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth, bool preload,
                   int32_t xOrigin, int32_t yOrigin)
{
    if (name == nullptr) return -1;
    // The slot comes first because both paths need its index: the web path stores it in the
    // request, the file path loads straight into the new sprite.
    const int32_t index = Sprite_AppendSlot(std::make_unique<CSprite>());
    if (IsWebAddress(name)) {
        auto* request = new SpriteLoadRequest{index, frames, xOrigin, yOrigin,
                                              LoadFlags(precise, removeBackground, smooth, preload)};
        StartWebLoad(name, request);
        Sprite_InsertName(index);
        return index;
    }
    CSprite* sprite = Sprite_Lookup(index);
    bool loaded = false;
    if (GameFileExists(name)) {
        loaded = IsVectorFile(name) ? sprite->LoadVectorFile(name, xOrigin, yOrigin)
                                    : sprite->LoadFromFile(name, frames, precise, removeBackground, smooth, preload,
                                                           xOrigin, yOrigin, !removeBackground);
    }
    if (!loaded) {
        // Takes back the slot appended above. This relies on that slot still being the last one.
        Sprite_DropLastSlot();
        return -1;
    }
    Sprite_SetIndexAndName(index);
    Sprite_InsertName(index);
    return index;
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin)
{
    if (name == nullptr || index < 0 || index >= Sprite_Count()) return false;
    if (IsWebAddress(name)) {
        // The completion gives up when the slot holds no sprite, so an empty slot must get one
        // before the download starts.
        Sprite_EnsureSlot(index);
        auto* request = new SpriteLoadRequest{index, frames, xOrigin, yOrigin,
                                              LoadFlags(precise, removeBackground, smooth, preload)};
        StartWebLoad(name, request);
        return false;
    }
    // Checked before Sprite_EnsureSlot, so a missing file does not put a new sprite into an empty
    // slot.
    if (!GameFileExists(name)) return false;
    CSprite* sprite = Sprite_EnsureSlot(index);
    const bool loaded =
        sprite->LoadFromFile(name, frames, precise, removeBackground, smooth, preload, xOrigin, yOrigin, !removeBackground);
    Sprite_SetIndexAndName(index);
    Sprite_InsertName(index);
    Sprite_MarkInstancesDirty(index);
    return loaded;
}

int32_t Sprite_New()
{
    const int32_t index = Sprite_AppendSlot(std::make_unique<CSprite>());
    Sprite_InsertName(index);
    Sprite_SetIndexAndName(index);
    return index;
}

// The caller owns the returned request and releases it with Sprite_AsyncRequestFree. A null index
// pointer is allowed, as the request carries the index too.
SpriteLoadRequest* Sprite_CreateForAsync(int32_t* index, int32_t xOrigin, int32_t yOrigin, int32_t frames,
                                         uint32_t flags)
{
    const int32_t made = Sprite_New();
    if (index != nullptr) *index = made;
    return new SpriteLoadRequest{made, frames, xOrigin, yOrigin, flags};
}

void Sprite_AsyncRequestFree(SpriteLoadRequest* request) { delete request; }

// Fills the event map before judging the download, so a failed load is still reported. The request
// is only read here, not freed.
int32_t Sprite_AsyncLoaded(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId)
{
    const auto* request = static_cast<const SpriteLoadRequest*>(payload);
    const int32_t index = request ? request->index : -1;
    const bool arrived = record->data != nullptr && record->length > 0;
    const int32_t map = DsMapCreate();
    DsMapAddStringByKey(map, "filename", record->url ? record->url : "");
    DsMapAddRealByKey(map, "id", index);
    DsMapAddRealByKey(map, "http_status", record->status);
    // Tells only whether bytes came in: a 404 answer with a body gives "status" 0 and
    // "http_status" 404, and the sprite stays as it was.
    DsMapAddRealByKey(map, "status", arrived ? 0 : -1);
    if (mapId != nullptr) *mapId = map;

    // Looked up afresh because the sprite may have been deleted during the download; the request
    // holds an index, not a pointer that could dangle.
    CSprite* sprite = Sprite_Lookup(index);
    if (record->status != 200 || !arrived || sprite == nullptr || request == nullptr) return ASYNC_WEB_IMAGE_LOAD;
    const size_t size = size_t(record->length);
    int32_t w = 0, h = 0;
    uint8_t* pixels = Sprite_DecodeImage(record->data, size, false, &w, &h);
    if (pixels == nullptr) {
        DebugConsole->Output("Failed to decode data in Sprite_Add %s\n", record->url ? record->url : "");
    } else {
        const uint32_t f = request->flags;
        const bool removeBackground = (f & kSpriteLoadRemoveBackground) != 0;
        sprite->LoadFromPixels(reinterpret_cast<const uint32_t*>(pixels), w, h, request->frames,
                               (f & kSpriteLoadPrecise) != 0, removeBackground, (f & kSpriteLoadSmooth) != 0,
                               request->xOrigin, request->yOrigin, !removeBackground);
        // The decoded pixels belong to this function, so they are released once the sprite has
        // loaded from them.
        MemoryManager::Free(pixels);
    }
    Sprite_SetIndexAndName(index);
    Sprite_MarkInstancesDirty(index);
    return ASYNC_WEB_IMAGE_LOAD;
}

int32_t Sprite_Duplicate(int32_t index)
{
    const CSprite* source = Sprite_Lookup(index);
    if (source == nullptr) return -1;
    const int32_t made = Sprite_AppendSlot(std::make_unique<CSprite>());
    Sprite_InsertName(made);
    CSprite* copy = Sprite_Lookup(made);
    copy->CopyFrom(source);
    // When the copy holds no frame images but they can be fetched, it gets textures and entries
    // built from them instead of relying on the copied ones.
    if (copy->frameImages.empty() && copy->FetchFrameImages()) {
        std::vector<TPageEntry> saved;
        // Entries are saved by value because the rebuild below replaces them. A null entry is
        // saved as a blank one so that positions still match the frames.
        for (const TPageEntry* e : copy->frames) saved.push_back(e ? *e : TPageEntry{});
        if (!copy->ownsEntries) copy->frames.clear();
        copy->MakeFrameTextures();
        copy->MakeFrameEntries();
        for (size_t i = 0; i < saved.size() && i < copy->frames.size(); ++i) {
            const float drawn = TPageEntry_Get(&saved[i], kTPageTargetWidth);
            // The whole-number ratio of drawn width to page width is the factor: 64 drawn from 32
            // on the page gives 2, and a rebuilt width of 32 becomes 64. The width's factor serves
            // the heights as well.
            const float onPage = TPageEntry_Get(&saved[i], kTPageSourceWidth);
            // A page part of width 0 gives no factor to scale by.
            const int32_t k = onPage != 0 ? int32_t(drawn / onPage) : 1;
            auto* entry = const_cast<TPageEntry*>(copy->frames[i]);
            // The fields are 16-bit, so the product is clamped before narrowing; 20000 * 2 is
            // stored as 32767 instead of wrapping.
            for (TPageField f : {kTPageTargetWidth, kTPageTargetHeight, kTPageBoundingWidth, kTPageBoundingHeight})
                TPageEntry_Set(entry, f, int16_t(std::clamp(int32_t(TPageEntry_Get(entry, f)) * k, -32768, 32767)));
        }
    }
    Sprite_SetIndexAndName(made);
    return made;
}

bool Sprite_Assign(int32_t destination, int32_t source)
{
    if (destination < 0 || destination >= Sprite_Count()) return false;
    const CSprite* from = Sprite_Lookup(source);
    // Tested before Sprite_EnsureSlot, so an empty source leaves an empty destination slot empty.
    if (from == nullptr) return false;
    CSprite* to = Sprite_EnsureSlot(destination);
    to->CopyFrom(from);
    Sprite_SetIndexAndName(destination);
    return true;
}
