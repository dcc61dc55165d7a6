// Our small skeletal-animation runtime: skeleton descriptions in the common
// skeletal-animation JSON and atlases in its line-based text, posed by bone
// hierarchies, keyed animations, mixing tracks and one- and two-bone IK.
//
// Subset read from the skeleton JSON (unknown fields are ignored):
//   "skeleton": version, width, height
//   "bones": name, parent, length, x, y, rotation, scaleX, scaleY, shearX, shearY
//   "slots": name, bone, color, dark, attachment, blend
//   "ik": name, bones (1 or 2), target, mix, bendPositive; "transform" and
//         "path" constraints are read over and not applied
//   "skins": array of {name, attachments} or the older {skin: {slot: ...}}
//   attachments: type region (default), mesh (uvs, triangles, hull, vertices
//         plain or weighted: bone count then bone, x, y, weight per bone),
//         linkedmesh (parent, skin), boundingbox, point, clipping (end)
//   "events": name -> {int, float, string}
//   "animations": bones (rotate, translate, scale, shear), slots (attachment,
//         color / rgba), drawOrder, events, deform; keys "time", rotation as
//         "angle" or "value", "x"/"y"; curves "stepped", linear, bezier given
//         as "curve": [c1, c2, c3, c4] or "curve": c1 with "c2", "c3", "c4"
// Atlas: pages separated by blank lines; a page is its file name, then
// "size", "format", "filter", "repeat", "pma"; then regions: name, then
// "rotate", "xy" and "size" or "bounds", "orig" and "offset" or "offsets",
// "index".
//
// Colours are floats 0..1. Angles are degrees. Y points up, as in the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct spColor {
    float r = 1, g = 1, b = 1, a = 1;
};
void spColor_setFromFloats(spColor* c, float r, float g, float b, float a);
void spColor_setFromColor(spColor* c, const spColor* other);
void spColor_clamp(spColor* c);

// ---- atlas ------------------------------------------------------------------
struct spAtlas;
struct spAtlasPage {
    spAtlas* atlas = nullptr;
    std::string name;
    std::string format, minFilter, magFilter, uWrap, vWrap;
    bool pma = false;
    int width = 0, height = 0;
    intptr_t rendererObject = 0;
};
struct spAtlasRegion {
    std::string name;
    spAtlasPage* page = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;
    int offsetX = 0, offsetY = 0, originalWidth = 0, originalHeight = 0;
    int index = -1;
    int degrees = 0;    // 0 or 90 (rotated)
};
struct spAtlas {
    std::vector<spAtlasPage*> pages;
    std::vector<spAtlasRegion*> regions;
    void* rendererObject = nullptr;
};
// Null (with the error hook called) when the text does not parse.
spAtlas* spAtlas_create(const char* text, int length, const char* folder, void* rendererObject);
void spAtlas_dispose(spAtlas* atlas);
spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name);
// Pages and regions made by hand (for attachments built from other images).
spAtlasPage* spAtlasPage_create(spAtlas* atlas, const char* name);
spAtlasRegion* spAtlasRegion_create();

// ---- host hooks (supplied by the program) ------------------------------------
void _spAtlasPage_createTexture(spAtlasPage* page, const char* path);
void _spAtlasPage_disposeTexture(spAtlasPage* page);
char* _spUtil_readFile(const char* path, int* length);   // freed with std::free
// Called with every error text the runtime raises; may be null.
extern void (*spErrorHook)(const char* text);

// ---- setup data -----------------------------------------------------------------
enum spBlendMode { SP_BLEND_MODE_NORMAL, SP_BLEND_MODE_ADDITIVE, SP_BLEND_MODE_MULTIPLY, SP_BLEND_MODE_SCREEN };
enum spAttachmentType {
    SP_ATTACHMENT_REGION, SP_ATTACHMENT_BOUNDING_BOX, SP_ATTACHMENT_MESH, SP_ATTACHMENT_LINKED_MESH,
    SP_ATTACHMENT_PATH, SP_ATTACHMENT_POINT, SP_ATTACHMENT_CLIPPING
};

struct spBoneData {
    int index = 0;
    std::string name;
    spBoneData* parent = nullptr;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};
struct spSlotData {
    int index = 0;
    std::string name;
    spBoneData* boneData = nullptr;
    spColor color;
    spColor darkColor;
    bool hasDarkColor = false;
    std::string attachmentName;     // empty: none
    spBlendMode blendMode = SP_BLEND_MODE_NORMAL;
};

struct spAttachment {
    std::string name;
    spAttachmentType type = SP_ATTACHMENT_REGION;
    virtual ~spAttachment() = default;
};
void spAttachment_dispose(spAttachment* attachment);

struct spRegionAttachment : spAttachment {
    std::string path;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, width = 32, height = 32;
    spColor color;
    void* rendererObject = nullptr;     // the atlas region
    float regionOffsetX = 0, regionOffsetY = 0, regionWidth = 0, regionHeight = 0;
    float regionOriginalWidth = 0, regionOriginalHeight = 0;
    float offset[8] = {};
    float uvs[8] = {};
};
void spRegionAttachment_setUVs(spRegionAttachment* a, float u, float v, float u2, float v2, int rotate);
void spRegionAttachment_updateOffset(spRegionAttachment* a);
struct spBone;
// Four corners (x, y) in world space.
void spRegionAttachment_computeWorldVertices(const spRegionAttachment* a, const spBone* bone, float* out);

struct spVertexAttachment : spAttachment {
    std::vector<int> bones;         // empty: plain vertices; else per vertex: count, then bone indices
    std::vector<float> vertices;    // plain: x, y pairs; weighted: x, y, weight per bone
    int worldVerticesLength = 0;
};
struct spSlot;
// World positions of the attachment's vertices for the slot (deform applied).
void spVertexAttachment_computeWorldVertices(const spVertexAttachment* a, const spSlot* slot, float* out);

struct spMeshAttachment : spVertexAttachment {
    std::string path;
    std::vector<float> regionUVs, uvs;
    std::vector<unsigned short> triangles;
    int hullLength = 0;
    spColor color;
    float width = 0, height = 0;
    void* rendererObject = nullptr;
    spMeshAttachment* parentMesh = nullptr;     // linked meshes
};
void spMeshAttachment_updateUVs(spMeshAttachment* a);
struct spBoundingBoxAttachment : spVertexAttachment {};
struct spClippingAttachment : spVertexAttachment {
    struct spSlotData* endSlot = nullptr;
};
struct spPointAttachment : spAttachment {
    float x = 0, y = 0, rotation = 0;
};

struct spSkin {
    std::string name;
    // (slot index, attachment name) in the order read.
    std::vector<std::pair<std::pair<int, std::string>, spAttachment*>> entries;
    ~spSkin();
};
spAttachment* spSkin_getAttachment(const spSkin* skin, int slotIndex, const char* name);
void spSkin_setAttachment(spSkin* skin, int slotIndex, const char* name, spAttachment* attachment);

struct spEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};
struct spEvent {
    spEventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct spIkConstraintData {
    std::string name;
    std::vector<spBoneData*> bones;
    spBoneData* target = nullptr;
    float mix = 1;
    int bendDirection = 1;
};

struct spSkeleton;
struct spTimeline;
struct spAnimation {
    std::string name;
    float duration = 0;
    std::vector<spTimeline*> timelines;
    ~spAnimation();
};

struct spSkeletonData {
    std::string version;
    float width = 0, height = 0;
    std::vector<spBoneData*> bones;
    std::vector<spSlotData*> slots;
    std::vector<spSkin*> skins;
    spSkin* defaultSkin = nullptr;
    std::vector<spEventData*> events;
    std::vector<spAnimation*> animations;
    std::vector<spIkConstraintData*> ikConstraints;
};
void spSkeletonData_dispose(spSkeletonData* data);
spBoneData* spSkeletonData_findBone(const spSkeletonData* data, const char* name);
spSlotData* spSkeletonData_findSlot(const spSkeletonData* data, const char* name);
spSkin* spSkeletonData_findSkin(const spSkeletonData* data, const char* name);
spEventData* spSkeletonData_findEvent(const spSkeletonData* data, const char* name);
spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const char* name);

// ---- attachment loaders and the JSON reader ----------------------------------------
struct spAttachmentLoader {
    spAtlas* atlas = nullptr;
    std::string error;
};
spAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas);
// Region, mesh and the region-less kinds; null with the loader's error when
// a region or mesh names no region of the atlas.
spAttachment* spAttachmentLoader_createAttachment(spAttachmentLoader* loader, spSkin* skin, spAttachmentType type,
                                                  const char* name, const char* path);
void spAttachmentLoader_dispose(spAttachmentLoader* loader);

struct spSkeletonJson {
    spAttachmentLoader* loader = nullptr;
    float scale = 1;
    std::string error;      // empty until a read fails
};
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
// Null with `json->error` set when the text is not a skeleton we can read.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text);
void spSkeletonJson_dispose(spSkeletonJson* json);

// ---- posed skeleton ----------------------------------------------------------------
struct spBone {
    spBoneData* data = nullptr;
    spSkeleton* skeleton = nullptr;
    spBone* parent = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float arotation = 0;    // applied rotation (after constraints)
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};
float spBone_getWorldRotationX(const spBone* bone);
float spBone_getWorldRotationY(const spBone* bone);
float spBone_getWorldScaleX(const spBone* bone);
float spBone_getWorldScaleY(const spBone* bone);
void spBone_setToSetupPose(spBone* bone);

struct spSlot {
    spSlotData* data = nullptr;
    spBone* bone = nullptr;
    spColor color;
    spColor darkColor;
    bool hasDarkColor = false;
    spAttachment* attachment = nullptr;
    std::vector<float> deform;
};
void spSlot_setAttachment(spSlot* slot, spAttachment* attachment);
void spSlot_setToSetupPose(spSlot* slot);

struct spSkeleton {
    spSkeletonData* data = nullptr;
    std::vector<spBone*> bones;
    std::vector<spSlot*> slots;
    std::vector<spSlot*> drawOrder;
    spSkin* skin = nullptr;
    spColor color;
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    spBone* root = nullptr;
};
spSkeleton* spSkeleton_create(spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* skeleton);
void spSkeleton_updateWorldTransform(spSkeleton* skeleton);
void spSkeleton_setToSetupPose(spSkeleton* skeleton);
void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton);
void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton);
// False when no skin has the name; a null name clears the skin.
bool spSkeleton_setSkinByName(spSkeleton* skeleton, const char* name);
void spSkeleton_setSkin(spSkeleton* skeleton, spSkin* skin);
spBone* spSkeleton_findBone(const spSkeleton* skeleton, const char* name);
spSlot* spSkeleton_findSlot(const spSkeleton* skeleton, const char* name);
int spSkeleton_findSlotIndex(const spSkeleton* skeleton, const char* name);
// The skin's attachment, else the default skin's.
spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* skeleton, int slotIndex, const char* name);

// ---- animations ------------------------------------------------------------------------
// One keyed property. `apply` moves the skeleton toward the keyed value at
// `time` by `alpha` and appends the events keyed in (lastTime, time].
struct spTimeline {
    virtual ~spTimeline() = default;
    virtual void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* events,
                       float alpha) = 0;
    // Event timelines answer themselves (no cast in the per-pose loop).
    virtual struct spEventTimeline* asEventTimeline() { return nullptr; }
    std::vector<float> frames;     // key times
};
// Events keyed on one animation: the frames and their events.
struct spEventTimeline : spTimeline {
    std::vector<spEvent*> events;
    ~spEventTimeline() override;
    spEventTimeline* asEventTimeline() override { return this; }
    void apply(spSkeleton*, float lastTime, float time, std::vector<spEvent*>* fired, float alpha) override;
};
// Applies the animation at `time` (wrapped when looping).
void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float lastTime, float time, bool loop,
                       std::vector<spEvent*>* events, float alpha);

struct spAnimationStateData {
    spSkeletonData* skeletonData = nullptr;
    float defaultMix = 0;
    std::map<std::pair<const spAnimation*, const spAnimation*>, float> mixes;
};
spAnimationStateData* spAnimationStateData_create(spSkeletonData* data);
void spAnimationStateData_dispose(spAnimationStateData* data);
void spAnimationStateData_setMixByName(spAnimationStateData* data, const char* from, const char* to, float duration);
void spAnimationStateData_setMix(spAnimationStateData* data, const spAnimation* from, const spAnimation* to,
                                 float duration);
float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from, const spAnimation* to);

struct spTrackEntry {
    spAnimation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float trackTime = 0;
    float trackLast = 0;        // the track time at the last apply
    bool applied = false;       // false until the first apply
    float mixTime = 0, mixDuration = 0;
    spTrackEntry* mixingFrom = nullptr;
};
enum spEventType { SP_ANIMATION_START, SP_ANIMATION_INTERRUPT, SP_ANIMATION_END, SP_ANIMATION_COMPLETE,
                   SP_ANIMATION_DISPOSE, SP_ANIMATION_EVENT };
struct spAnimationState;
using spAnimationStateListener = void (*)(spAnimationState* state, spEventType type, spTrackEntry* entry,
                                          spEvent* event);
struct spAnimationState {
    spAnimationStateData* data = nullptr;
    std::vector<spTrackEntry*> tracks;      // null where a track is empty
    spAnimationStateListener listener = nullptr;
    void* rendererObject = nullptr;
    float timeScale = 1;
};
spAnimationState* spAnimationState_create(spAnimationStateData* data);
void spAnimationState_dispose(spAnimationState* state);
// The new entry; mixes from the track's previous animation when the state
// data has a mix for the pair.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex, spAnimation* animation, bool loop);
spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* state, int trackIndex, const char* name, bool loop);
void spAnimationState_clearTrack(spAnimationState* state, int trackIndex);
spTrackEntry* spAnimationState_getCurrent(const spAnimationState* state, int trackIndex);
// Advances every track by `delta` seconds; negative plays backwards.
void spAnimationState_update(spAnimationState* state, float delta);
// Poses the skeleton from the tracks (in track order) and reports the event
// keys crossed since the last apply to the listener.
void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton);

// ---- bounds ------------------------------------------------------------------------------
struct spPolygon {
    std::vector<float> vertices;    // x, y pairs
};
struct spSkeletonBounds {
    std::vector<spBoundingBoxAttachment*> boundingBoxes;
    std::vector<spPolygon> polygons;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
spSkeletonBounds* spSkeletonBounds_create();
void spSkeletonBounds_dispose(spSkeletonBounds* bounds);
void spSkeletonBounds_update(spSkeletonBounds* bounds, spSkeleton* skeleton, bool updateAabb);

// ---- clipping (the state kept for drawing clipped slots) ----------------------------
struct spSkeletonClipping {
    spClippingAttachment* clipAttachment = nullptr;
    std::vector<float> clippingPolygon;     // world x, y pairs, counter-clockwise
    // The polygon cut into convex counter-clockwise pieces (one piece when it
    // is convex already); triangles are clipped by each piece in turn.
    std::vector<std::vector<float>> convexPieces;
    std::vector<float> pieceBounds;  // min x, min y, max x, max y of each piece
    // The last clipTriangles output: x, y pairs, u, v pairs and indices.
    std::vector<float> clippedVertices, clippedUVs;
    std::vector<unsigned short> clippedTriangles;
    std::vector<float> scratch, scratchOut, scratchTriangle;
};
spSkeletonClipping* spSkeletonClipping_create();
void spSkeletonClipping_dispose(spSkeletonClipping* clipping);
// Starts clipping by the attachment's polygon in the slot's pose (nothing
// while clipping already). Concave outlines are cut into convex pieces
// first, so what is drawn is exactly the inside of the outline.
void spSkeletonClipping_clipStart(spSkeletonClipping* clipping, const spSlot* slot, spClippingAttachment* clip);
// The same with the outline's world x, y pairs given (`length` floats).
void spSkeletonClipping_clipStartPolygon(spSkeletonClipping* clipping, spClippingAttachment* clip,
                                         const float* world, int length);
bool spSkeletonClipping_isClipping(const spSkeletonClipping* clipping);
// Clips `triangleCount` indices of triangles over x, y `vertices` (with u, v
// `uvs`) into the clipping's clipped lists.
void spSkeletonClipping_clipTriangles(spSkeletonClipping* clipping, const float* vertices, int verticesLength,
                                      const unsigned short* triangles, int triangleCount, const float* uvs);
// Ends clipping when `slot` is the clipping attachment's end slot.
void spSkeletonClipping_clipEnd(spSkeletonClipping* clipping, const spSlot* slot);
// Ends clipping whatever the slot.
void spSkeletonClipping_clipEnd2(spSkeletonClipping* clipping);

// Whether a point is inside any polygon (even-odd rule); null when not, else
// the first bounding box containing it.
spBoundingBoxAttachment* spSkeletonBounds_containsPoint(const spSkeletonBounds* bounds, float x, float y);
bool spPolygon_containsPoint(const spPolygon* polygon, float x, float y);
// The first bounding box whose polygon an edge of crosses the segment.
spBoundingBoxAttachment* spSkeletonBounds_intersectsSegment(const spSkeletonBounds* bounds, float x1, float y1,
                                                            float x2, float y2);
bool spPolygon_intersectsSegment(const spPolygon* polygon, float x1, float y1, float x2, float y2);

// World y pointing down (screen space): set before posing for drawing.
void spBone_setYDown(bool yDown);
bool spBone_isYDown();
