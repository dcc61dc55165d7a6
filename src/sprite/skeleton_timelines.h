// Keyed timelines of the skeleton runtime (shared by the JSON reader and the
// animation code).
#pragma once

#include "sprite/skeleton.h"

// Curve of the segment from key i to key i + 1.
enum SkeletonCurveType { SKELETON_CURVE_LINEAR, SKELETON_CURVE_STEPPED, SKELETON_CURVE_BEZIER };
struct SkeletonCurve {
    SkeletonCurveType type = SKELETON_CURVE_LINEAR;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;     // control points, 0..1 in time and value
};

// Timelines with per-key values and per-segment curves.
struct SkeletonCurveTimeline : spTimeline {
    int valuesPerKey = 1;
    std::vector<float> values;              // valuesPerKey per key
    std::vector<SkeletonCurve> curves;      // one per key
    // Key index and eased percent toward the next key; -1 before the first.
    int Locate(float time, float* percent) const;
    // Interpolated value j at `time`; false before the first key.
    bool ValueAt(float time, float* out) const;
};

enum SkeletonBoneProperty { SKELETON_ROTATE, SKELETON_TRANSLATE, SKELETON_SCALE, SKELETON_SHEAR };
struct SkeletonBoneTimeline : SkeletonCurveTimeline {
    int boneIndex = 0;
    SkeletonBoneProperty property = SKELETON_ROTATE;
    void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* events, float alpha) override;
};

struct SkeletonColorTimeline : SkeletonCurveTimeline {      // r, g, b, a per key
    int slotIndex = 0;
    void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* events, float alpha) override;
};

struct SkeletonAttachmentTimeline : spTimeline {
    int slotIndex = 0;
    std::vector<std::string> names;         // empty: no attachment
    void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* events, float alpha) override;
};

struct SkeletonDrawOrderTimeline : spTimeline {
    std::vector<std::vector<int>> orders;   // slot indices in draw order; empty: the setup order
    void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* events, float alpha) override;
};

struct SkeletonDeformTimeline : SkeletonCurveTimeline {     // values: offsets per key
    int slotIndex = 0;
    spVertexAttachment* attachment = nullptr;
    void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* events, float alpha) override;
};

// Index of the last key at or before `time`; -1 before the first.
int Skeleton_KeyAt(const std::vector<float>& frames, float time);
