// Skeleton sprites: the skeleton data and atlas of one sprite of the
// skeleton kind, loaded from its SPRT block or from ".json"/".atlas" files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CDS_List;
class CInstance;
class CSkeletonInstance;
class CSprite;
struct SkeletonPose;
struct spAtlas;
struct spSkeletonClipping;
struct spSkeletonData;
struct spSkeletonJson;

// The stored skeleton texts are scrambled byte by byte: the stored byte is
// the text byte plus a running key, which starts at kSkeletonScrambleStart
// and after every byte becomes key * 5 + kSkeletonScrambleStep (8 bits).
// The data-file writer uses the same pair.
constexpr uint8_t kSkeletonScrambleStart = 0x5A;
constexpr uint8_t kSkeletonScrambleStep = 0x2B;
void Skeleton_Scramble(uint8_t* bytes, size_t count);
void Skeleton_Unscramble(uint8_t* bytes, size_t count);

// Checks the skeleton block's lengths (`words` as the loaders take them)
// against the `size` bytes of data after the words, page records included.
// False with `field` naming the first field that does not fit.
bool Skeleton_CheckBlock(uint32_t version, const uint32_t* words, const uint8_t* data, size_t size,
                         std::string* field);

class CSkeletonSprite {
public:
    ~CSkeletonSprite();
    // Versions 0 and 1 of the skeleton block: words J, A, T, width, height,
    // then the data. Null when the block does not fit `size`.
    static CSkeletonSprite* CreateFromTexture(const uint8_t* data, size_t size, const uint32_t words[5]);
    // Version 2: words J, A, P, then the data and P page records.
    static CSkeletonSprite* CreateFromPages(const uint8_t* data, size_t size, const uint32_t words[3]);
    // "<folder><name>.atlas" and "<folder><name>.json" beside `path`.
    static CSkeletonSprite* CreateFromFile(const char* path);
    // Straight from the two texts (already plain), pages from the queue.
    static CSkeletonSprite* CreateFromTexts(const char* json, size_t jsonLength, const char* atlas,
                                            size_t atlasLength, const char* folder);

    bool IsValid() const { return json && data && atlas; }
    // Frames of the first animation at the game speed (1 without one).
    int32_t FirstAnimationFrameCount() const;
    // Poses the skeleton of `Skeleton_CurrentInstance` (made on first need)
    // for the frame and draws it (and its bounds when marked); without such
    // an instance, as Draw with no names.
    void DrawForInstance(CSprite& sprite, float frame, float x, float y, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha) const;
    // Draws the skeleton of `instance` (when it has one of this data) or a
    // temporary one, with the animation and skin named (first animation and
    // default skin for null names).
    void Draw(CSprite& sprite, const char* animation, const char* skin, float frame, float x, float y, float xscale,
              float yscale, float angle, uint32_t colour, float alpha, CInstance* instance) const;
    // A temporary skeleton at `time` seconds (animation and skin as Draw).
    void DrawTime(CSprite& sprite, const char* animation, const char* skin, float time, float x, float y,
                  float xscale, float yscale, float angle, uint32_t colour, float alpha) const;
    // The bounds of a temporary skeleton posed at the frame.
    void DrawCollision(CSprite& sprite, const char* animation, float frame, float x, float y, float xscale,
                       float yscale, float angle) const;
    // A posed skeleton through the vertex batch; colour 0xBBGGRR.
    void Render(CSkeletonInstance& skeleton, uint32_t colour, float alpha) const;
    // The bounds' box and polygons as lines in the current draw colour.
    void DrawBounds(const CSkeletonInstance& skeleton) const;
    // The names of the slots whose attachment (region, bounding box or
    // mesh) holds the point, last drawn first, appended to the list. The
    // instance's own skeleton (given names set on it) or a temporary one as
    // Draw makes it, posed with the instance (its update event raised);
    // false without a list.
    bool FindSlotsAt(CInstance* instance, const char* animation, const char* skin, const SkeletonPose& pose, float x,
                     float y, CDS_List* list) const;
    // A temporary copy of `source` with the animation and skin named (the
    // first and the default for null), showing the source's made
    // attachments where its slots show them and nothing where they are empty.
    void DrawInstance(CSprite& sprite, const CSkeletonInstance& source, const char* animation, const char* skin,
                      float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                      float alpha) const;
    // Whether an attachment `name` exists for the slot in any skin of the
    // data or among the instance's made attachments.
    bool FindAttachment(const CSkeletonInstance& instance, const char* slot, const char* name) const;
    // Names in the data's order appended to the list (nothing without one).
    void ListAnimations(CDS_List* list) const;
    void ListSkins(CDS_List* list) const;
    void ListBones(CDS_List* list) const;
    void ListSlots(CDS_List* list) const;
    // A new map of "name", "bone" and "attachment" ("(none)") per setup slot.
    void GetSlotData(CDS_List* list) const;
    int32_t GetAtlasPageCount() const;
    int32_t GetAtlasPageTexture(int32_t page) const;

    spSkeletonJson* json = nullptr;
    spSkeletonData* data = nullptr;
    spAtlas* atlas = nullptr;
    // Made on the first clipping attachment drawn.
    mutable spSkeletonClipping* clipper = nullptr;
    bool premultiplied = false;
};

// The instance draws of a skeleton sprite: the instance's skeleton posed at
// its image index, with the instance as the current instance meanwhile.
void Skeleton_DrawInstance(CSprite& sprite, CInstance* instance, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha);

// The sprite draws of a skeleton sprite. The instance they work for (the one
// skeleton code runs for, else the one whose draw is running), when it shows
// this skeleton, is posed at the frame wrapped by the length of its track 0;
// otherwise a temporary skeleton at the frame wrapped by the length of the
// first animation.
void Skeleton_DrawSpriteExt(CSprite& sprite, double frame, float x, float y, float xscale, float yscale, float angle,
                            uint32_t colour, float alpha);
// The frame as given, at scale 1, unturned, white and opaque.
void Skeleton_DrawSprite(CSprite& sprite, int32_t frame, float x, float y);

// A skeleton drawn without its instance's state: the animation named (the
// first for null; with `compare` only when it differs from track 0's) and the
// skin named (the default for null) with the slots at the setup pose.
void Skeleton_SetAnimationAndSkin(CSkeletonInstance& skeleton, const char* animation, const char* skin,
                                  bool compare);

// Appends a new map {"name", "bone", "attachment"} to the list.
void Skeleton_AppendSlotMap(CDS_List* list, const char* name, const char* bone, const char* attachment);

// The skeleton runtime's last error text; the sprite loader replaces it with
// its banner so the start-up summary shows it.
const char* Skeleton_RuntimeLastError();
// The last file a skeleton was asked from ("" before any).
const char* Skeleton_LastFileAsked();
void Skeleton_SetRuntimeLastError(const char* text);
// Errors the runtime raised through its error hook.
extern int32_t SkeletonLoadErrors;
// Installs the runtime's error hook ("Spine Error:%s\n" to the debug console).
void Skeleton_InstallHooks();

// Errors the skeletal-animation kit reported while loading, and the last text
// (the start-up summary shows them).
int32_t Skeleton_LoadErrorCount();
const char* Skeleton_LastLoadError();
