// CInstance: one live instance of an object definition, and a collected
// script object (kind tag 1) whose members script code reads and writes.
//
// Design: the geometry setters are the only road by which other code changes
// position, scale, angle, mask or sprite: each marks the bounding box out of
// date (flag 8) and queues an instance-tree update, so the tree never holds a
// stale box. Detaching (ClearWeakRefs and the destructor) is idempotent: the
// collector clears weak references on the main thread and may destroy the
// instance later, so a second detach must find nothing left to do.
//
// Field names that other layers share through templates (instance_services.h)
// keep those names: flags, object, previousObject, physicsObject, depth,
// sortedDepth, roomNext, roomPrev. `flags` here is the instance flag word; it
// hides the collected object's own flag word, reached as QvObjectBase::flags.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "core/object_base.h"
#include "core/prefetch.h"

class CObjectDef;
class CCode;
class CRoom;

// Instance flag bits.
inline constexpr uint32_t kInstDestroyed = 1;
inline constexpr uint32_t kInstDeactivated = 2;
inline constexpr uint32_t kInstCreated = 4;
inline constexpr uint32_t kInstBoxDirty = 8;
inline constexpr uint32_t kInstVisible = 16;
inline constexpr uint32_t kInstSolid = 32;
inline constexpr uint32_t kInstPersistent = 64;
inline constexpr uint32_t kInstBeingDestroyed = 128;
inline constexpr uint32_t kInstBroughtIn = 256;
inline constexpr uint32_t kInstPreciseCollision = 512;
inline constexpr uint32_t kInstOnLayer = 1024;
inline constexpr uint32_t kInstTimelineRunning = 2048;
inline constexpr uint32_t kInstTimelineLoop = 4096;
inline constexpr uint32_t kInstWasOutside = 8192;
inline constexpr uint32_t kInstPlainDrawing = 16384;
inline constexpr uint32_t kInstInTree = 32768;
inline constexpr uint32_t kInstMadeForSequence = 65536;
inline constexpr uint32_t kInstInSequence = 131072;
inline constexpr uint32_t kInstObjectChangeQueued = 262144;
inline constexpr uint32_t kInstInDeactivatedList = 524288;

struct PathTimelineState {
    int32_t pathIndex = -1;
    float pathPosition = 0, pathPositionPrevious = 0, pathSpeed = 0, pathScale = 0, pathOrientation = 0;
    int32_t pathEndAction = 0;
    float pathXOffset = 0, pathYOffset = 0;
    int32_t timelineIndex = -1;
    float timelinePositionPrevious = 0;
    float timelinePosition = 0;
    float timelineSpeed = 1.0f;
};

// Membership of one intrusive list (collision list, tree-update list, with list).
struct InstanceLink {
    InstanceLink* next;
    InstanceLink* previous;
    void* owner;
};

// The event-pass counter; the frame step advances it once per pass.
extern uint64_t EventPassCounter;
// Set when an instance's activation changes: the cached lists of live
// instances are rebuilt on next use.
extern uint8_t LiveInstanceListsDirty[2];

// Where an instance's block starts: the per-frame fields' cache lines are the
// same in every instance (see the fields).
inline constexpr std::size_t kInstanceAlignment = 64;

class CInstance : public QvObjectBase {
public:
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool link);
    ~CInstance() override;

    static void* operator new(std::size_t size) { return ::operator new(size, std::align_val_t{kInstanceAlignment}); }
    static void operator delete(void* block) noexcept { ::operator delete(block, std::align_val_t{kInstanceAlignment}); }

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;
    void ClearWeakRefs() override;

    void Instance_SetObject(int32_t objectIndex, bool link);
    void Instance_ChangeObject(int32_t objectIndex);
    void Instance_CopyFrom(const CInstance* source, bool link);
    void Instance_SetPosition(float x, float y);
    void Instance_SetImageAngle(float angle);
    void Instance_SetImageXScale(float scale);
    void Instance_SetImageYScale(float scale);
    void Instance_SetMaskIndex(int32_t mask);
    void Instance_SetSpriteIndex(int32_t sprite);
    void Instance_SetDeactivated(bool deactivate);
    int32_t Instance_GetAlarm(int32_t i) const;
    void Instance_SetAlarm(int32_t i, int32_t value);
    float Instance_GetImageIndex();
    float Instance_GetImageNumber();
    // The skeleton instance of a skeleton sprite, made on first request.
    void* Instance_GetSkeleton();
    void Instance_DeleteSkeleton();
    // Replaces the skeleton instance with a copy of the source's (none when it has none).
    void Instance_CopySkeletonFrom(const CInstance* source);
    void Instance_CreatePhysicsFixture(CRoom* room);
    // The path and timeline block, made on first use.
    PathTimelineState* PathTimeline();
    // Drops the instance from the queues, the tree and its object's lists.
    void Detach();
    // The object whose instance lists hold the instance while it is active:
    // until the frame step applies a queued change of object, the one it had
    // before (none when it had none).
    CObjectDef* ListedObject() const { return (flags & kInstObjectChangeQueued) ? previousObject : object; }

    // What the frame touches of every instance sits in one cache line (the
    // fourth: instances are allocated at a line's alignment, operator new
    // above): the link the room-list walk of every frame follows and what it
    // reads and writes (flags, position and previous position, the image
    // step), what the event walk and its dispatch read (flags, creation
    // stamp, object), and what the event's position code reads (sprite,
    // skeleton, object). The line before it, shared with the base's kind tag,
    // holds what no frame reads of every instance; the one after it the move
    // pass's. The static_asserts in instance.cpp pin the lines.
    int32_t i_id = 0;  // first: fills the base's tail, beside the kind tag
    int32_t i_objindex = 0;
    int32_t layerId = -1;
    float i_xstart = 0, i_ystart = 0;
    CInstance* roomNext = nullptr;
    CObjectDef* object = nullptr;
    void* skeleton = nullptr;  // owned CSkeletonInstance of a skeleton sprite
    uint64_t creationStamp = 0;
    uint32_t flags = 0;
    int32_t i_spriteindex = -1;
    float i_x = 0, i_y = 0, i_xprevious = 0, i_yprevious = 0;
    float i_imageindex = 0, i_imagespeed = 1.0f;
    // The move pass's (when anything may move), next to them.
    PathTimelineState* pathTimeline = nullptr;
    float i_friction = 0, i_gravity = 0, i_hspeed = 0, i_vspeed = 0;
    float i_direction = 0, i_speed = 0, i_gravitydir = 270.0f;
    float sequenceHead = 0, sequenceHeadPrevious = 0, headSpeedFactor = 1.0f;
    float i_imagescalex = 1.0f, i_imagescaley = 1.0f;
    float i_imageangle = 0, i_imagealpha = 1.0f;
    uint32_t i_imageblend = 0xFFFFFF;
    int32_t i_bbox[4] = {0, 0, 0, 0};
    int32_t i_timer[12];
    void* physicsObject = nullptr;  // none until physics is built
    QvObjectBase* sequenceInstance = nullptr;
    CCode* creationCode = nullptr;
    CCode* preCreateCode = nullptr;
    CObjectDef* previousObject = nullptr;
    int32_t i_maskindex = -1;
    uint16_t hoverState = 2;
    CInstance* roomPrev = nullptr;
    InstanceLink collisionLink, treeUpdateLink, withLink;
    float depth = 0;
    float sortedDepth = 0;
    float seenFrameCount = -1.0f;
    int32_t collisionPassMark = -1;

    // Sets or clears kInstPlainDrawing from the scale, angle, blend and alpha;
    // the drawing code's fast path relies on the flag being exact.
    void RecomputePlainDrawing();

private:
    void MarkBoxDirty();
};

// Where the line every frame reads of an instance starts (the fields from
// roomNext; instance.cpp pins it).
inline constexpr std::size_t kInstanceFrameLineAt = 192;
// Fetches that line ahead of a walk that reads it soon. Only the address is
// used: `instance` may be one freed since (a guess), which costs the fetch.
inline void Instance_FetchFrameLine(const CInstance* instance)
{
    PrefetchForWrite(reinterpret_cast<const char*>(instance) + kInstanceFrameLineAt);
}

// Neither destroyed nor deactivated: an instance the game's queries see.
inline bool Instance_IsLive(const CInstance* i) { return (i->flags & (kInstDestroyed | kInstDeactivated)) == 0; }

// Sprite facts the instance needs, installed by the sprite table when a data
// file is read (tests may install their own); with none installed no sprite
// index is valid.
struct InstanceSpriteServices {
    bool (*exists)(int32_t sprite) = nullptr;
    int32_t (*frameCount)(int32_t sprite) = nullptr;
};
extern InstanceSpriteServices g_InstanceSpriteServices;
bool Sprite_Exists(int32_t sprite);
int32_t Sprite_FrameCount(int32_t sprite);

// ---- the id hash ----------------------------------------------------------------
void InstanceIdHash_Insert(CInstance* instance);
void InstanceIdHash_Remove(int32_t id);
CInstance* InstanceIdHash_Find(int32_t id);
int32_t InstanceIdHash_Count();
// Every instance the hash holds, bucket by bucket (id AND 511 ascending),
// each bucket oldest first.
std::vector<CInstance*> InstanceIdHash_InBucketOrder();
// Deletes every instance the hash still holds and empties it.
void Instances_FreeAll();

// The shared "[[Instance]]" prototype, made on first use (null while the
// object model's root container is absent).
QvObjectBase* Instance_Prototype();
// Forgets it; the collector's shutdown runs this (registered at start-up).
void Instance_ForgetPrototype();
