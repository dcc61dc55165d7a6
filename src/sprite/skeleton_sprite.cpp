/*
 * Loads skeleton sprites from packed blocks, texts or game files, and answers queries about their
 * names, frame count, page textures and the slots under a point. For a block, the sizes are
 * checked, the page images queued in s_pages and the texts unscrambled; building the atlas then
 * calls the texture hook, which takes its images from that queue. With an empty queue the hook
 * reads image files instead, so the queue must be filled before the atlas is built and emptied
 * afterwards. The queue, the last error, the last file name and the disposal flag are static state
 * shared by all sprites.
 */
#include "sprite/skeleton_sprite.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "core/script_services.h"
#include "core/timing.h"
#include "core/value.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "gfx/image_png.h"
#include "gfx/texture_table.h"
#include "room/room.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_instance.h"
#include "sprite/sprite_file_load.h"

// Goes up by one for each call of the runtime's error hook. A JSON error that is merely copied
// into s_lastError does not change it.
int32_t SkeletonLoadErrors = 0;

namespace {

// Written by the error hook, by failed JSON reads and by Skeleton_SetRuntimeLastError; the newest
// text replaces the older one.
std::string s_lastError;
std::string s_lastFile;

// Atlas pages waiting for the texture hook, in page order. The arrays only
// grow, so repeated loads reuse them.
struct PageQueue {
    // These pointers lead into the caller's block, not to copies, so the block must stay alive
    // until the load is done.
    std::vector<const uint8_t*> image;
    std::vector<size_t> length;
    std::vector<int32_t> width, height;
    // Number of valid entries, which can be less than the array size. Above zero it also tells the
    // texture hook to use the queue rather than files.
    size_t count = 0;
    size_t next = 0;
    void Reserve(size_t n)
    {
        if (image.size() >= n) return;
        image.resize(n);
        length.resize(n);
        width.resize(n);
        height.resize(n);
    }
};
PageQueue s_pages;
// Raised while a skeleton sprite disposes its atlas: only then do page
// textures go (atlases of made attachments share sprite textures).
bool s_disposingAtlas = false;

void OnRuntimeError(const char* text)
{
    DebugConsole->Output("Spine Error:%s\n", text ? text : "");
    s_lastError = text ? text : "";
    ++SkeletonLoadErrors;
}

// Reads four bytes, lowest first, whatever the alignment or byte order of the machine: the bytes
// 16, 2, 0, 0 give 16 + 512 = 528.
uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

uint8_t NextKey(uint8_t key) { return uint8_t(key * 5 + kSkeletonScrambleStep); }

} // namespace

// Adds a key stream that depends on the position alone, so Skeleton_Unscramble can subtract the
// same stream. Both wrap at 256: byte 250 with key 10 becomes 4, and 4 minus 10 gives 250 again.
// Each text must be processed from its first byte in one call, since the key restarts there.
void Skeleton_Scramble(uint8_t* bytes, size_t count)
{
    uint8_t key = kSkeletonScrambleStart;
    for (size_t i = 0; i < count; ++i, key = NextKey(key)) bytes[i] = uint8_t(bytes[i] + key);
}

void Skeleton_Unscramble(uint8_t* bytes, size_t count)
{
    uint8_t key = kSkeletonScrambleStart;
    for (size_t i = 0; i < count; ++i, key = NextKey(key)) bytes[i] = uint8_t(bytes[i] - key);
}

void Skeleton_InstallHooks() { spErrorHook = OnRuntimeError; }

// Proves that the lengths in words fit into size before a loader follows them. The block holds the
// JSON, the atlas text and then either one image (version 0 or 1) or page records (version 2). On
// failure, field names the part at fault if the caller passed one.
bool Skeleton_CheckBlock(uint32_t version, const uint32_t* words, const uint8_t* data, size_t size,
                         std::string* field)
{
    auto fail = [&](const char* name) {
        if (field) *field = name;
        return false;
    };
    if (version > 2) return fail("skeleton version");
    // Each length is compared with what remains rather than added up, so a huge value cannot wrap
    // round. With size 1000 and lengths 600 and 300, 100 bytes remain, and a texture length of 101
    // fails.
    size_t left = size;
    if (words[0] > left) return fail("skeleton JSON length");
    left -= words[0];
    if (words[1] > left) return fail("atlas length");
    left -= words[1];
    if (version <= 1) {
        if (words[2] > left) return fail("texture length");
        return true;
    }
    const uint32_t pages = words[2];
    // Each page needs at least its 12-byte record, so 100 remaining bytes allow 8 pages at most.
    // This bounds the loop here and the arrays that CreateFromPages reserves.
    if (pages == 0 || pages > left / 12) return fail("atlas page count");
    const uint8_t* p = data + words[0] + words[1];
    for (uint32_t i = 0; i < pages; ++i) {
        if (left < 12) return fail("atlas page record");
        const uint32_t length = Word(p + 8);
        left -= 12;
        if (length > left) return fail("atlas page length");
        left -= length;
        p += 12 + length;
    }
    return true;
}

// The runtime's host hooks.
void _spAtlasPage_createTexture(spAtlasPage* page, const char* path)
{
    int32_t slot = 0;
    // A filled queue means a block is being loaded; the path is then ignored and pages are matched
    // by order alone.
    if (s_pages.count > 0) {
        const size_t i = s_pages.next;
        const int32_t made = Texture_CreateFromData(s_pages.width[i], s_pages.height[i], s_pages.image[i],
                                                    s_pages.length[i]);
        slot = made < 0 ? 0 : made;
        // The size from the block replaces what the atlas text gave for this page.
        page->width = s_pages.width[i];
        page->height = s_pages.height[i];
        // The index stops at the last entry, so an atlas text with more pages than the block makes
        // further textures from the last image and does not read past the queue.
        if (s_pages.next + 1 < s_pages.count) ++s_pages.next;
    } else {
        size_t size = 0;
        char* bytes = Sprite_LoadGameFile(path, &size);
        if (bytes) {
            int32_t w = 0, h = 0;
            const uint8_t* pixels = Png_ReadTexture(reinterpret_cast<const uint8_t*>(bytes), size, &w, &h, false);
            if (pixels) {
                const int32_t made = Texture_CreateFromData(w, h, pixels, size_t(w) * size_t(h) * 4);
                slot = made < 0 ? 0 : made;
                page->width = w;
                page->height = h;
            }
            // Comes after the texture is made, because pixels is still being read up to that
            // point.
            Png_Free();
            MemoryManager::Free(bytes);
        }
    }
    // A failed load leaves 0 here, and the dispose hook frees only values above 0.
    page->rendererObject = slot;
}

void _spAtlasPage_disposeTexture(spAtlasPage* page)
{
    if (s_disposingAtlas && page->rendererObject > 0) Texture_Free(int32_t(page->rendererObject));
}

// Returns malloc memory with a zero added at the end, so it is released with free and not through
// MemoryManager. The reported length leaves out that zero. Files too large for an int are refused.
char* _spUtil_readFile(const char* path, int* length)
{
    size_t size = 0;
    char* bytes = Sprite_LoadGameFile(path, &size);
    if (!bytes || size > size_t(INT32_MAX)) {
        if (bytes) MemoryManager::Free(bytes);
        return nullptr;
    }
    char* copy = static_cast<char*>(std::malloc(size + 1));
    if (copy) {
        std::memcpy(copy, bytes, size);
        copy[size] = 0;
        if (length) *length = int(size);
    }
    MemoryManager::Free(bytes);
    return copy;
}

CSkeletonSprite::~CSkeletonSprite()
{
    // The atlas goes last, since mesh attachments in the data can point to its regions. The flag
    // is raised around that one call so that the dispose hook frees this sprite's page textures
    // and leaves shared ones alone.
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(json);
    spSkeletonClipping_dispose(clipper);
    s_disposingAtlas = true;
    spAtlas_dispose(atlas);
    s_disposingAtlas = false;
}

// Returns a sprite even when parsing fails; it then has no skeleton data, so callers must test for
// that and not for null. The atlas is made first because the JSON reader is created on top of it.
CSkeletonSprite* CSkeletonSprite::CreateFromTexts(const char* jsonText, size_t jsonLength, const char* atlasText,
                                                  size_t atlasLength, const char* folder)
{
    Skeleton_InstallHooks();
    auto* sprite = new CSkeletonSprite();
    sprite->atlas = spAtlas_create(atlasText, int(atlasLength), folder, nullptr);
    if (!sprite->atlas) return sprite;
    sprite->json = spSkeletonJson_create(sprite->atlas);
    const std::string text(jsonText, jsonLength);   // the reader wants a terminated text
    sprite->data = spSkeletonJson_readSkeletonData(sprite->json, text.c_str());
    if (!sprite->data) s_lastError = sprite->json->error;
    return sprite;
}

namespace {

// The texts of a checked block, once its pages are queued. They are restored
// in a copy: the file image stays as loaded, so a second load of the same
// record reads the same bytes.
CSkeletonSprite* LoadQueued(const uint8_t* data, const uint32_t* words)
{
    std::vector<uint8_t> json(data, data + words[0]), atlas(data + words[0], data + words[0] + words[1]);
    // Each text was scrambled with its own key stream, so they are restored in two calls, not as
    // one run over both.
    Skeleton_Unscramble(json.data(), json.size());
    Skeleton_Unscramble(atlas.data(), atlas.size());
    CSkeletonSprite* sprite = CSkeletonSprite::CreateFromTexts(reinterpret_cast<const char*>(json.data()), json.size(),
                                                               reinterpret_cast<const char*>(atlas.data()),
                                                               atlas.size(), "");
    // Closes the queue once the atlas has taken its pages. Left open, it would hold pointers into
    // a block that may be gone, and a later atlas load would use these images in place of its
    // files.
    s_pages.count = 0;
    return sprite;
}

} // namespace

// The words are JSON length, atlas length, image length, image width and image height. Returns
// null when the lengths do not fit, whereas a block that fits but cannot be parsed yields a sprite
// without skeleton data.
CSkeletonSprite* CSkeletonSprite::CreateFromTexture(const uint8_t* data, size_t size, const uint32_t words[5])
{
    if (!data || !Skeleton_CheckBlock(1, words, data, size, nullptr)) return nullptr;
    s_pages.Reserve(1);
    s_pages.image[0] = data + words[0] + words[1];
    s_pages.length[0] = words[2];
    s_pages.width[0] = int32_t(words[3]);
    s_pages.height[0] = int32_t(words[4]);
    s_pages.count = 1;
    s_pages.next = 0;
    return LoadQueued(data, words);
}

// The words are JSON length, atlas length and page count. Each page record holds width, height and
// image length as 4-byte words, followed by the image.
CSkeletonSprite* CSkeletonSprite::CreateFromPages(const uint8_t* data, size_t size, const uint32_t words[3])
{
    if (!data || !Skeleton_CheckBlock(2, words, data, size, nullptr)) return nullptr;
    const size_t pages = words[2];
    s_pages.Reserve(pages);
    const uint8_t* p = data + words[0] + words[1];
    for (size_t i = 0; i < pages; ++i) {
        s_pages.width[i] = int32_t(Word(p));
        s_pages.height[i] = int32_t(Word(p + 4));
        s_pages.length[i] = Word(p + 8);
        s_pages.image[i] = p + 12;
        // The check above has already walked these same steps, so p stays inside the block. A page
        // with 100 image bytes puts the next record 112 bytes further on.
        p += 12 + s_pages.length[i];
    }
    s_pages.count = pages;
    s_pages.next = 0;
    return LoadQueued(data, words);
}

// Loads the .atlas and .json files that share the path's base name, whatever extension was passed.
// A path of "spines/hero.json" gives folder "spines/" and name "hero", and page images are looked
// up through the same folder.
CSkeletonSprite* CSkeletonSprite::CreateFromFile(const char* path)
{
    s_lastFile = path ? path : "";
    Skeleton_InstallHooks();
    const std::string full = s_lastFile;
    const size_t slash = full.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    std::string name = full.substr(folder.size());
    // Searches the file name alone, so a dot in a folder name does no harm. Only the last
    // extension goes: "hero.v2.json" becomes "hero.v2".
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    // An empty queue makes the texture hook read the page images from files.
    s_pages.count = 0;
    auto* sprite = new CSkeletonSprite();
    size_t atlasSize = 0, jsonSize = 0;
    char* atlasText = Sprite_LoadGameFile((folder + name + ".atlas").c_str(), &atlasSize);
    char* jsonText = Sprite_LoadGameFile((folder + name + ".json").c_str(), &jsonSize);
    if (atlasText && jsonText) {
        sprite->atlas = spAtlas_create(atlasText, int(atlasSize), folder.c_str(), nullptr);
        if (sprite->atlas) {
            const spAtlasRegion* region = sprite->atlas->regions.empty() ? nullptr : sprite->atlas->regions[0];
            const spAtlasPage* page = sprite->atlas->pages[0];
            DebugConsole->Output("First region name: %s, x: %d, y: %d\n", region ? region->name.c_str() : "",
                                 region ? region->x : 0, region ? region->y : 0);
            DebugConsole->Output("First page name: %s, size: %d, %d\n", page->name.c_str(), page->width,
                                 page->height);
            sprite->json = spSkeletonJson_create(sprite->atlas);
            const std::string text(jsonText, jsonSize);
            sprite->data = spSkeletonJson_readSkeletonData(sprite->json, text.c_str());
            if (sprite->data) {
                DebugConsole->Output("Default skin name: %s\n",
                                     sprite->data->defaultSkin ? sprite->data->defaultSkin->name.c_str() : "");
            } else {
                s_lastError = sprite->json->error;
                DebugConsole->Output("Error: %s\n", sprite->json->error.c_str());
            }
        }
    }
    // Both texts are released here whether one, both or neither could be loaded. The sprite is
    // returned in every case, without skeleton data if something failed.
    if (atlasText) MemoryManager::Free(atlasText);
    if (jsonText) MemoryManager::Free(jsonText);
    return sprite;
}

// Length of the first animation in game frames, rounded down: 1.25 seconds at 30 frames per second
// is 37.5 and gives 37. Without a valid sprite or an animation it is 1. The rate falls back to 30
// when the older game version has no current room.
int32_t CSkeletonSprite::FirstAnimationFrameCount() const
{
    if (!IsValid() || data->animations.empty()) return 1;
    double fps = 30;
    if (GameVersion2Flag) fps = GameFrameTimer.GetFps();
    else if (g_RunState.currentRoom) fps = g_RunState.currentRoom->speed;
    return int32_t(fps * data->animations[0]->duration);
}

namespace {

void AppendText(CDS_List* list, const std::string& text)
{
    RValue v{};
    Script_SetString(&v, text.c_str());
    list->Add(v);
    ReleaseValue(&v);
}

// The pointer to member picks which vector of the data to list, so one function serves animations,
// skins, bones and slots.
template <typename T>
void AppendNames(CDS_List* list, const spSkeletonData* data, const std::vector<T*> spSkeletonData::*items)
{
    if (!list || !data) return;
    for (const T* item : data->*items) AppendText(list, item->name);
}

} // namespace

namespace {

// Here points counts x, y pairs, so xy must hold twice as many floats.
bool Inside(const float* xy, size_t points, float x, float y)
{
    spPolygon polygon;
    polygon.vertices.assign(xy, xy + points * 2);
    return spPolygon_containsPoint(&polygon, x, y);
}

// Tests the point against the slot's shape in world space: the quad of a region, the outline of a
// bounding box or the triangles of a mesh. Other attachment types never match. The skeleton must
// be posed first.
bool AttachmentHolds(const spSlot* slot, float x, float y)
{
    const spAttachment* a = slot->attachment;
    if (a == nullptr) return false;
    if (a->type == SP_ATTACHMENT_REGION) {
        float corners[8];
        spRegionAttachment_computeWorldVertices(static_cast<const spRegionAttachment*>(a), slot->bone, corners);
        return Inside(corners, 4, x, y);
    }
    if (a->type != SP_ATTACHMENT_BOUNDING_BOX && a->type != SP_ATTACHMENT_MESH && a->type != SP_ATTACHMENT_LINKED_MESH)
        return false;
    const auto* v = static_cast<const spVertexAttachment*>(a);
    std::vector<float> world(size_t(std::max(v->worldVerticesLength, 0)), 0.0f);
    spVertexAttachment_computeWorldVertices(v, slot, world.data());
    if (a->type == SP_ATTACHMENT_BOUNDING_BOX) return Inside(world.data(), world.size() / 2, x, y);
    const auto* mesh = static_cast<const spMeshAttachment*>(a);
    // Mesh vertices need not be listed along the outline, so each triangle is tested by itself.
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        float triangle[6];
        bool fits = true;
        for (size_t k = 0; k < 3; ++k) {
            const size_t i = mesh->triangles[t + k];
            // A triangle with an index beyond the computed vertices is skipped. Four vertices make
            // 8 floats: index 3 needs element 7 and fits, index 4 would need element 9.
            fits = fits && i * 2 + 1 < world.size();
            if (!fits) break;
            triangle[2 * k] = world[2 * i];
            triangle[2 * k + 1] = world[2 * i + 1];
        }
        if (fits && Inside(triangle, 3, x, y)) return true;
    }
    return false;
}

}  // namespace

// Returns true when the test could run, even if no slot was hit. Names are added from the last
// drawn slot back to the first, so the topmost one leads the list.
bool CSkeletonSprite::FindSlotsAt(CInstance* instance, const char* animation, const char* skin,
                                  const SkeletonPose& pose, float x, float y, CDS_List* list) const
{
    if (list == nullptr || !IsValid()) return false;
    spBone_setYDown(true);
    SkeletonInstanceScope scope(instance);
    auto* own = instance ? static_cast<CSkeletonInstance*>(instance->Instance_GetSkeleton()) : nullptr;
    // The instance's skeleton is used only if it was built from this sprite's data; otherwise its
    // slots would belong to another sprite, and a temporary skeleton is posed instead.
    if (own != nullptr && own->data != data) own = nullptr;
    CSkeletonInstance temporary;
    CSkeletonInstance* skeleton = own;
    if (skeleton == nullptr) {
        temporary.Init(data);
        if (temporary.skeleton == nullptr) return false;
        Skeleton_SetAnimationAndSkin(temporary, animation, skin, true);
        skeleton = &temporary;
    } else {
        // This changes the instance's own skeleton, and the new animation or skin stays after the
        // query. Null keeps the current one.
        if (animation != nullptr) skeleton->SetAnimation(animation);
        if (skin != nullptr) skeleton->SetSkin(skin);
    }
    // The update event may change the instance's sprite and so delete its skeleton.
    if (!skeleton->Pose(pose.imageIndex, pose.x, pose.y, pose.xscale, pose.yscale, pose.angle, instance, nullptr))
        return false;
    // Checked again because the pose step can run game code.
    if (skeleton->skeleton == nullptr) return false;
    const std::vector<spSlot*>& order = skeleton->skeleton->drawOrder;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (AttachmentHolds(*it, x, y)) AppendText(list, (*it)->data->name);
    return true;
}

void CSkeletonSprite::ListAnimations(CDS_List* list) const { AppendNames(list, data, &spSkeletonData::animations); }
void CSkeletonSprite::ListSkins(CDS_List* list) const { AppendNames(list, data, &spSkeletonData::skins); }
void CSkeletonSprite::ListBones(CDS_List* list) const { AppendNames(list, data, &spSkeletonData::bones); }
void CSkeletonSprite::ListSlots(CDS_List* list) const { AppendNames(list, data, &spSkeletonData::slots); }

void Skeleton_AppendSlotMap(CDS_List* list, const char* name, const char* bone, const char* attachment)
{
    const int32_t index = DsMap_Create();
    {
        DsMutexScope lock;
        if (CDS_Map* map = DsMap_Get(index)) {
            map->AddString("name", 0, name);
            map->AddString("bone", 0, bone);
            map->AddString("attachment", 0, attachment);
        }
    }
    RValue v{};
    // The list receives the map's index as a plain number, not the map itself.
    v.real = index;
    v.kind = VALUE_REAL;
    list->Add(v);
}

// Looks in all skins for the given slot, not just the active one, then among the attachments made
// for this instance. Those are matched by name alone, yet an unknown slot still gives false.
bool CSkeletonSprite::FindAttachment(const CSkeletonInstance& instance, const char* slot, const char* name) const
{
    if (!data || !slot || !name) return false;
    const spSlotData* slotData = spSkeletonData_findSlot(data, slot);
    if (!slotData) return false;
    for (const spSkin* skin : data->skins)
        if (spSkin_getAttachment(skin, slotData->index, name)) return true;
    for (const spRegionAttachment* made : instance.createdAttachments)
        if (made->name == name) return true;
    return false;
}

void CSkeletonSprite::GetSlotData(CDS_List* list) const
{
    if (!list || !data) return;
    for (const spSlotData* slot : data->slots)
        Skeleton_AppendSlotMap(list, slot->name.c_str(), slot->boneData->name.c_str(),
                               slot->attachmentName.empty() ? "(none)" : slot->attachmentName.c_str());
}

int32_t CSkeletonSprite::GetAtlasPageCount() const { return atlas ? int32_t(atlas->pages.size()) : 0; }

// Without an atlas page the result is -1, while a page number out of range falls back to the first
// page: with two pages, both -3 and 7 return the texture of page 0.
int32_t CSkeletonSprite::GetAtlasPageTexture(int32_t page) const
{
    if (!atlas || atlas->pages.empty()) return -1;
    if (page <= 0 || size_t(page) >= atlas->pages.size()) page = 0;
    return int32_t(atlas->pages[size_t(page)]->rendererObject);
}

// This pointer and those of the error getters below lead into static strings and stay valid only
// until the string is next changed.
const char* Skeleton_LastFileAsked() { return s_lastFile.c_str(); }
const char* Skeleton_RuntimeLastError() { return s_lastError.c_str(); }
// Skeleton_LastLoadError reads the same string, so setting or clearing it here changes both
// answers. The error count is not touched.
void Skeleton_SetRuntimeLastError(const char* text) { s_lastError = text ? text : ""; }

int32_t Skeleton_LoadErrorCount() { return SkeletonLoadErrors; }
const char* Skeleton_LastLoadError() { return s_lastError.c_str(); }
