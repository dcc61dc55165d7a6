// Stand-in until skeleton instances are built: no instance has one
// (Instance_GetSkeleton answers null), so the collision code reaches these
// operations only through tests that attach an implementation of their own.
#pragma once

#include <cstdint>

class CSprite;

// Where an instance shows its skeleton or sprite.
struct SkeletonPose {
    float imageIndex = 0;
    float x = 0, y = 0;
    float xscale = 1, yscale = 1;
    float angle = 0;
};

class CSkeletonInstance {
public:
    virtual ~CSkeletonInstance() = default;
    // The bounding box {left, top, right, bottom} of the pose; false when none.
    virtual bool ComputeBounds(const SkeletonPose& pose, int32_t box[4]) = 0;
    virtual bool ContainsPoint(const SkeletonPose& pose, float x, float y) = 0;
    virtual bool IntersectsRect(const SkeletonPose& pose, float x1, float y1, float x2, float y2) = 0;
    virtual bool IntersectsEllipse(const SkeletonPose& pose, float x1, float y1, float x2, float y2) = 0;
    virtual bool IntersectsSegment(const SkeletonPose& pose, float x1, float y1, float x2, float y2) = 0;
    virtual bool CollidesWith(const SkeletonPose& pose, CSkeletonInstance* other, const SkeletonPose& otherPose) = 0;
    // Against a sprite's masks shown at `spritePose` with the collision box.
    virtual bool CollidesWithSprite(const SkeletonPose& pose, CSprite* sprite, const SkeletonPose& spritePose,
                                    const int32_t box[4]) = 0;

    // The instance whose skeleton is asked, during a bounds call.
    void* currentInstance = nullptr;
};
