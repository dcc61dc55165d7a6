// Evaluation of a node's parameters from its track's parameter sub-tracks,
// the inheritance from the parent node, and the local transform.
#pragma once

#include <cstdint>

class TrackEvalNode;
struct Matrix;

// Parameter sub-track kinds (a real or colour sub-track's subType).
inline constexpr int32_t kParamGain = 5;
inline constexpr int32_t kParamPitch = 6;
inline constexpr int32_t kParamFalloff = 7;
inline constexpr int32_t kParamRotation = 8;
inline constexpr int32_t kParamBlendAdd = 9;
inline constexpr int32_t kParamBlendMultiply = 10;
inline constexpr int32_t kParamMask = 12;
inline constexpr int32_t kParamSubject = 13;
inline constexpr int32_t kParamPosition = 14;
inline constexpr int32_t kParamScale = 15;
inline constexpr int32_t kParamOrigin = 16;
inline constexpr int32_t kParamImageSpeed = 17;
inline constexpr int32_t kParamImageIndex = 18;
inline constexpr int32_t kParamImageAngle = 19;
inline constexpr int32_t kParamImageBlend = 20;
inline constexpr int32_t kParamWidth = 22;
inline constexpr int32_t kParamHeight = 23;

// overrideFlags bits.
inline constexpr uint8_t kOverrideXOrigin = 0x1;
inline constexpr uint8_t kOverrideYOrigin = 0x2;
inline constexpr uint8_t kOverrideImageSpeed = 0x4;
inline constexpr uint8_t kOverrideImageIndex = 0x8;
inline constexpr uint8_t kOverrideWidth = 0x10;
inline constexpr uint8_t kOverrideHeight = 0x20;

// The subType a track name stands for, compared without regard to case
// ("position" 14 ... "image_blend" 20); 0 for any other name or null.
int32_t Sequence_ParameterSubTypeFromName(const char* name);

// The parent's colours, audio parameters and image speed and index folded
// into the node: copied where only the parent wrote a group, combined where
// both did. writtenParams becomes the union of both masks.
void TrackEvalNode_InheritFromParent(TrackEvalNode* node, const TrackEvalNode* parent);

// out = T(-originX, -originY) x S(scaleX, scaleY) x Rz(degrees) x T(x, y),
// row vectors: the transform of a node and of a sequence's root.
void SequenceTransform_Compose(Matrix* out, float originX, float originY, float scaleX, float scaleY, float degrees,
                               float x, float y);
