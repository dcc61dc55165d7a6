// Skeleton instances: one posable copy of a skeleton sprite's data, with its
// animation state, bounds and the attachments made at run time. Poses follow
// the engine's frame numbers and map them onto the animations' seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDS_List;
class CDS_Map;
class CInstance;
class CSprite;
struct spAnimation;
struct spAnimationState;
struct spAnimationStateData;
struct spAtlas;
struct spEvent;
struct spRegionAttachment;
struct spSkeleton;
struct spSkeletonBounds;
struct spSkeletonData;
struct spTrackEntry;

// Where an instance shows its skeleton or sprite.
struct SkeletonPose {
    float imageIndex = 0;
    float x = 0, y = 0;
    float xscale = 1, yscale = 1;
    float angle = 0;
};

// The game instance on whose behalf skeleton code runs (set around draws and
// collision tests); animation events go to it.
extern CInstance* Skeleton_CurrentInstance;

// Names `instance` as Skeleton_CurrentInstance for one skeleton call.
class SkeletonInstanceScope {
public:
    explicit SkeletonInstanceScope(CInstance* instance) : before_(Skeleton_CurrentInstance)
    {
        Skeleton_CurrentInstance = instance;
    }
    ~SkeletonInstanceScope() { Skeleton_CurrentInstance = before_; }
    SkeletonInstanceScope(const SkeletonInstanceScope&) = delete;
    SkeletonInstanceScope& operator=(const SkeletonInstanceScope&) = delete;

private:
    CInstance* before_;
};

class CSkeletonInstance {
public:
    CSkeletonInstance() = default;
    explicit CSkeletonInstance(CSprite* sprite);
    virtual ~CSkeletonInstance();
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    void Init(spSkeletonData* data);
    void CopyFrom(const CSkeletonInstance& other);
    void Delete();

    // Poses for frame `frame` shown at (x, y) with the scales and angle; see
    // the frame-driven playback in the source. False when the instance's
    // update event deleted this skeleton: nothing of it may be touched then.
    bool Pose(float frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance,
              CSprite* sprite);

    bool SetAnimation(const char* name);
    bool SetAnimationExt(const char* name, int32_t track);
    void ClearTrack(int32_t track);
    void SetMix(const char* from, const char* to, float duration);
    std::string GetAnimationName(int32_t track) const;

    float GetTrackFrameCount(const CSprite* sprite, int32_t track) const;
    float GetTrackFrame(int32_t track) const;
    void SetFrame(int32_t track, float frame);
    float GetAnimationDuration(const char* name) const;
    int32_t GetAnimationFrames(const char* name) const;
    // Frames of the event keys named `event`; empty with a warning when none.
    std::vector<float> GetEventFrames(const char* animation, const char* event) const;

    void SetSkin(const char* name);
    std::string GetSkinName() const;
    void SetAttachment(const char* slot, const char* name, bool createdOnly);
    std::string GetAttachment(const char* slot) const;
    // A region attachment named `name` from the sprite's frame (origin,
    // scale, rotation, 0xBBGGRR colour and alpha), kept with its own small
    // atlas; false (with the error line) for a sprite without frames.
    bool CreateAttachment(const char* name, CSprite* sprite, int32_t frame, float xOrigin, float yOrigin, float xScale,
                          float yScale, float rotation, int32_t colour, float alpha);

    int32_t GetSlotColour(const char* slot) const;
    void SetSlotColour(const char* slot, int32_t colour);
    float GetSlotAlpha(const char* slot) const;
    void SetSlotAlpha(const char* slot, float alpha);

    // Bone maps (under the data-structure mutex); false for an unknown bone
    // or map.
    bool GetBoneData(const char* bone, int32_t map) const;
    bool GetBoneState(const char* bone, int32_t map) const;
    bool SetBoneData(const char* bone, int32_t map);
    bool SetBoneState(const char* bone, int32_t map);
    // A map of "name", "bone" and "attachment" per current slot, appended.
    void GetSlotDataInstance(CDS_List* list) const;

    // The bounding-box polygons of the current pose (world transforms and
    // bounds refreshed, not posed): their box, false without polygons; their
    // count; polygon n's attachment name and x, y pairs, false out of range.
    bool GetMinMax(float box[4]);
    int32_t GetNumBounds();
    bool GetBounds(int32_t n, std::string* name, std::vector<float>* points);

    // Collision geometry of the pose (posed first, y down, without raising
    // the update event). ComputeBounds: false, without posing, when the
    // bounds held no polygon at the last update (the caller then uses the
    // sprite's box), else posed with Skeleton_CurrentInstance (its update
    // event raised) and the polygons' box rounded. IntersectsRect tests the diagonal, then the
    // edges; CollidesWithEllipse tests whole-pixel points of the ellipse
    // inside the box; CollidesWith tests the other's polygon edges;
    // CollidesWithMask tests the other's solid mask pixels.
    virtual bool ComputeBounds(const SkeletonPose& pose, int32_t box[4]);
    virtual bool ContainsPoint(const SkeletonPose& pose, float x, float y);
    virtual bool IntersectsRect(const SkeletonPose& pose, float x1, float y1, float x2, float y2);
    virtual bool CollidesWithEllipse(const SkeletonPose& pose, float x1, float y1, float x2, float y2);
    virtual bool IntersectsSegment(const SkeletonPose& pose, float x1, float y1, float x2, float y2);
    virtual bool CollidesWith(const SkeletonPose& pose, CSkeletonInstance* other, const SkeletonPose& otherPose);
    virtual bool CollidesWithMask(const SkeletonPose& pose, CSprite* sprite, const SkeletonPose& otherPose,
                                  const int32_t otherBox[4]);

    // Set to true by the destructor (code that may delete the skeleton
    // through a game event checks it afterwards).
    bool* deletedFlag = nullptr;

    float lastFrame = 0;
    int32_t direction = 0;
    bool drawBounds = false;
    bool poseDirty = false;
    float baseScaleX = 1, baseScaleY = 1;
    std::vector<spRegionAttachment*> createdAttachments;
    std::vector<spAtlas*> createdAtlases;
    spSkeleton* skeleton = nullptr;
    spSkeletonBounds* bounds = nullptr;
    spAnimation* currentAnimation = nullptr;
    spAnimationState* state = nullptr;
    spAnimationStateData* stateData = nullptr;
    spSkeletonData* data = nullptr;

private:
    bool PoseUnchanged(float frame, float x, float y, float sx, float sy, float rotation) const;
    spTrackEntry* Track(int32_t track) const;
    CSprite* sprite_ = nullptr;
    // Stored pose inputs.
    float poseX_ = 0, poseY_ = 0, poseScaleX_ = 1, poseScaleY_ = 1, poseSignX_ = 1, poseSignY_ = 1, poseAngle_ = 0;
    bool posed_ = false;
};

// The runtime's listener: raises the owner's animation event with the event
// as `event_data`.
void Skeleton_OnAnimationEvent(spAnimationState* state, int type, spTrackEntry* entry, spEvent* event);

// The frames per second that turn animation seconds into frames; with
// `sprite` the sprite's own speed counts (newer games, speed per second).
double Skeleton_Fps(const CSprite* sprite);
