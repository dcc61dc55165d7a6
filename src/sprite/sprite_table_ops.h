// Sprites the game adds while it runs: from image files in the save area or
// the game's folder, from web addresses, empty ones to fill later, duplicates
// and copies of other sprites; and deleting them. New slots are always
// appended and named "__newsprite%d"; deleted slots are never reused.
#pragma once

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// What a web load remembers until its download finishes.
struct SpriteLoadRequest {
    int32_t index = -1;
    int32_t frames = 1;
    int32_t xOrigin = 0;
    int32_t yOrigin = 0;
    uint32_t flags = 0;  // bit 0 precise, 1 remove background, 2 smooth, 3 preload
};
constexpr uint32_t kSpriteLoadPrecise = 1u << 0;
constexpr uint32_t kSpriteLoadRemoveBackground = 1u << 1;
constexpr uint32_t kSpriteLoadSmooth = 1u << 2;
constexpr uint32_t kSpriteLoadPreload = 1u << 3;

// A file (or an "http://" / "https://" address, loaded asynchronously) as a
// new sprite; its index, or -1 with the table as it was.
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth, bool preload,
                   int32_t xOrigin, int32_t yOrigin);
// A slot's content from a file; false for a missing file, an index outside
// the table and (at once, the load going on) a web address.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin);
// A new empty sprite's index.
int32_t Sprite_New();
// A copy of a sprite in a new slot; frames on texture pages are read back
// and drawn at their full size. -1 for an empty slot or one outside the table.
int32_t Sprite_Duplicate(int32_t index);
// Copies the source over the destination (an empty destination slot gets a
// new sprite); false when either index is outside the table or the source
// slot is empty.
bool Sprite_Assign(int32_t destination, int32_t source);
// A new empty sprite and the request that will fill it; *index gets its index.
SpriteLoadRequest* Sprite_CreateForAsync(int32_t* index, int32_t xOrigin, int32_t yOrigin, int32_t frames,
                                         uint32_t flags);
// The completion of a web load (main thread): the event map {"filename",
// "id", "http_status", "status"} in *mapId, the sprite filled from the data
// when it decodes; gives the event kind (the web-image load).
int32_t Sprite_AsyncLoaded(HTTP_REQ_CONTEXT* record, void* request, int32_t* mapId);
void Sprite_AsyncRequestFree(SpriteLoadRequest* request);
