/*
 * Turns a track's parameter sub-tracks into the fields of its evaluation node, folds a parent
 * node's values in, and builds the node's local matrix. EvaluateParameters maps each enabled
 * sub-track's subType to a field and to mask bits, evaluates its channels and records what it
 * wrote in writtenParams. The inheritance step then compares the masks of node and parent to
 * choose between copying and combining, so both must be up to date before it runs. The matrix is
 * built from the transform fields alone, which inheritance does not change.
 */
#include "sequence/eval_parameters.h"

#include <cstring>
#include <strings.h>

#include "core/matrix.h"
#include "sequence/eval_node.h"
#include "sequence/sequence_tracks.h"

namespace {

// The modulo keeps the shift in range for any subType, but kinds 32 apart share a bit: 37 gives
// the same bit as kParamGain, 5.
constexpr uint32_t Bit(int32_t subType) { return 1u << (static_cast<uint32_t>(subType) % 32u); }
// Origins are set again by every evaluation; a creation track never keeps them.
constexpr uint32_t kNeverKept = 1u << kParamOrigin;

struct NamedSubType {
    const char* name;
    int32_t subType;
};
constexpr NamedSubType kSubTypeNames[] = {
    {"position", kParamPosition},     {"scale", kParamScale},
    {"gain", kParamGain},             {"pitch", kParamPitch},
    {"falloff", kParamFalloff},       {"rotation", kParamRotation},
    {"blend_add", kParamBlendAdd},    {"blend_multiply", kParamBlendMultiply},
    {"mask", kParamMask},             {"subject", kParamSubject},
    {"origin", kParamOrigin},         {"image_speed", kParamImageSpeed},
    {"image_index", kParamImageIndex}, {"image_angle", kParamImageAngle},
    {"image_blend", kParamImageBlend},
};

// The bits a field's writers set; a creation track skips when any is written.
uint32_t FieldBits(int32_t subType)
{
    switch (subType) {
    // Both kinds write node->rotation, so either one marks both bits, 0x100 | 0x80000 = 0x80100.
    case kParamRotation:
    case kParamImageAngle: return Bit(kParamRotation) | Bit(kParamImageAngle);
    case kParamBlendMultiply:
    case kParamImageBlend: return Bit(kParamBlendMultiply) | Bit(kParamImageBlend);
    case kParamGain:
    case kParamPitch:
    case kParamFalloff:
    case kParamBlendAdd:
    case kParamPosition:
    case kParamScale:
    case kParamOrigin:
    case kParamImageSpeed:
    case kParamImageIndex:
    case kParamWidth:
    case kParamHeight: return Bit(subType);
    // Mask and subject end here too: they have names in the table but no field, and the 0 makes
    // EvaluateParameters skip them.
    default: return 0;
    }
}

// How many channels a field reads (0: no field).
int32_t FieldChannels(int32_t subType)
{
    switch (subType) {
    case kParamPosition:
    case kParamScale:
    case kParamOrigin: return 2;
    default: return FieldBits(subType) != 0 ? 1 : 0;
    }
}

// A colour sub-track of these kinds is skipped; for the other scalar kinds its packed colour is
// accepted as a number.
bool RealOnly(int32_t subType)
{
    return subType == kParamGain || subType == kParamPitch || subType == kParamFalloff ||
           subType == kParamImageSpeed || subType == kParamImageIndex;
}

// The lowest byte goes to out[0] and the highest to out[3]: 0xFF000080 gives about 0.502, 0, 0 and
// 1.
void UnpackColour(uint32_t packed, float out[4])
{
    for (int32_t i = 0; i < 4; ++i) out[i] = static_cast<float>((packed >> (8 * i)) & 0xFFu) / 255.0f;
}

// The sub-track's value on one channel: a real track's number, or a colour
// track's packed colour taken as a number.
bool EvaluateScalar(CSequenceBaseTrack* sub, int32_t channel, float head, float length, float* out)
{
    ParameterValue v;
    if (!EvaluateParameterTrack(sub, channel, head, length, &v)) return false;
    *out = sub->LinkChainEnd()->type == kTrackColour ? static_cast<float>(v.colour) : v.value;
    return true;
}

bool EvaluatePacked(CSequenceBaseTrack* sub, float head, float length, uint32_t* out)
{
    ParameterValue v;
    if (!EvaluateParameterTrack(sub, 0, head, length, &v)) return false;
    if (sub->LinkChainEnd()->type == kTrackColour) {
        *out = v.colour;
    } else {
        // Converting a float that does not fit uint32_t is undefined, so it is clamped first: -3
        // gives 0 and 5e9 gives 0xFFFFFFFF. A NaN fails the first test and gives 0.
        const float f = v.value;
        *out = f > 0.0f ? (f < 4294967295.0f ? static_cast<uint32_t>(f) : 0xFFFFFFFFu) : 0u;
    }
    return true;
}

// The caller dereferences the result unchecked, so each scalar kind that FieldBits accepts needs a
// case here. The blend kinds go through EvaluatePacked instead.
float* ScalarField(TrackEvalNode* node, int32_t subType, int32_t channel)
{
    switch (subType) {
    case kParamGain: return &node->gain;
    case kParamPitch: return &node->pitch;
    case kParamFalloff: return &node->falloff;
    case kParamRotation:
    case kParamImageAngle: return &node->rotation;
    case kParamPosition: return channel == 0 ? &node->posx : &node->posy;
    case kParamScale: return channel == 0 ? &node->scalex : &node->scaley;
    case kParamOrigin: return channel == 0 ? &node->xorigin : &node->yorigin;
    case kParamImageSpeed: return &node->imagespeed;
    case kParamImageIndex: return &node->imageindex;
    case kParamWidth: return &node->width;
    case kParamHeight: return &node->height;
    default: return nullptr;
    }
}

uint8_t FieldFlag(int32_t subType)
{
    switch (subType) {
    case kParamImageSpeed: return kOverrideImageSpeed;
    case kParamImageIndex: return kOverrideImageIndex;
    case kParamWidth: return kOverrideWidth;
    case kParamHeight: return kOverrideHeight;
    default: return 0;
    }
}

// The area under the image-speed curve from the owner's active keyframe to
// the head; -1 without one.
float ImageSpeedFrame(CSequenceBaseTrack* owner, CSequenceBaseTrack* sub, float head, float length)
{
    if (owner->type != kTrackGraphic && owner->type != kTrackInstance) return -1.0f;
    IKeyframeStore* store = owner->GetKeyframeStore();
    if (store == nullptr) return -1.0f;
    const int32_t index = store->FindKeyframeAt(head, length);
    if (index < 0) return -1.0f;
    CSequenceBaseTrack* end = sub->LinkChainEnd();
    if (end->type != kTrackReal && end->type != kTrackColour) return -1.0f;
    float area = 0.0f;
    // The area starts at the active key's own frame, not at 0, so it restarts with each new key: a
    // constant speed of 2, a key at frame 10 and the head at 15 give 10.
    if (!static_cast<CSequenceParameterTrack*>(end)->IntegrateChannel(0, store->keyframes[index]->frame, head, &area))
        return -1.0f;
    return area;
}

}  // namespace

int32_t Sequence_ParameterSubTypeFromName(const char* name)
{
    if (name == nullptr) return 0;
    for (const NamedSubType& entry : kSubTypeNames)
        if (strcasecmp(entry.name, name) == 0) return entry.subType;
    return 0;
}

// Sub-tracks run in list order, and a later ordinary one overwrites what an earlier one wrote. A
// field that no sub-track writes keeps its old value, except the origin, which starts from 0 each
// time.
void TrackEvalNode::EvaluateParameters(CSequenceBaseTrack* owner, float head, float sequenceLength,
                                       uint32_t inherited)
{
    // A kept bit means that a creation track has already had its turn. It survives only if
    // `inherited` holds it too, so passing 0 lets creation tracks evaluate again.
    uint32_t kept = keptParams & inherited & ~kNeverKept;
    xorigin = yorigin = 0.0f;
    writtenParams = 0;
    overrideFlags = 0;
    for (CSequenceBaseTrack* sub = owner != nullptr ? owner->firstSubTrack : nullptr; sub != nullptr;
         sub = sub->next) {
        if ((sub->type != kTrackReal && sub->type != kTrackColour) || !sub->IsEnabled()) continue;
        const int32_t subType = sub->subType;
        const uint32_t bit = Bit(subType);
        if (sub->creationTrack) {
            if ((kept & bit) != 0) continue;
            // The first pass takes the bit and goes on to evaluate; later passes find it above and
            // skip, which freezes the value from creation.
            if ((writtenParams & bit) == 0) kept |= bit;
        } else {
            // An ordinary sub-track takes the parameter over, so the frozen state ends.
            kept &= ~bit;
        }
        const uint32_t fieldBits = FieldBits(subType);
        if (fieldBits == 0) continue;
        if (RealOnly(subType) && sub->type != kTrackReal) continue;
        // Tests the field's bits rather than the kind's own, so an image_angle creation track also
        // gives way to a rotation written earlier in this pass.
        if (sub->creationTrack && (writtenParams & fieldBits) != 0) continue;

        bool any = false;
        if (subType == kParamBlendAdd || subType == kParamBlendMultiply || subType == kParamImageBlend) {
            uint32_t packed = 0;
            if (EvaluatePacked(sub, head, sequenceLength, &packed)) {
                UnpackColour(packed, subType == kParamBlendAdd ? coloradd : colormultiply);
                any = true;
            }
        } else {
            for (int32_t channel = 0; channel < FieldChannels(subType); ++channel) {
                float value = 0.0f;
                // A channel without a value leaves its field alone and does not stop the other: a
                // position with only x available still counts as written.
                if (!EvaluateScalar(sub, channel, head, sequenceLength, &value)) continue;
                *ScalarField(this, subType, channel) = value;
                any = true;
            }
        }
        // With nothing evaluated the mask stays clear, so inheritance copies the parent's value
        // instead of combining it with an old one.
        if (!any) continue;
        writtenParams |= fieldBits;
        overrideFlags |= FieldFlag(subType);
        if (subType == kParamImageSpeed) imageSpeedFrame = ImageSpeedFrame(owner, sub, head, sequenceLength);
    }
    // Masked again because the loop may have added bits that `inherited` lacks, or the origin's.
    keptParams = kept & inherited & ~kNeverKept;
}

void SequenceTransform_Compose(Matrix* out, float originX, float originY, float scaleX, float scaleY, float degrees,
                               float x, float y)
{
    Matrix step;
    Matrix_Identity(*out);
    out->SetTranslation(-originX, -originY, 0.0f);
    Matrix_Identity(step);
    step.m[0] = scaleX;
    step.m[5] = scaleY;
    // Each step is multiplied on the right, so a point meets the steps in the order written. With
    // origin (10, 0), scale 2, no rotation and position (100, 0), the point (15, 0) becomes (5,
    // 0), then (10, 0), then (110, 0).
    Matrix::Multiply(*out, *out, step);
    Matrix::BuildRotationZ(step, degrees);
    Matrix::Multiply(*out, *out, step);
    Matrix_Identity(step);
    step.SetTranslation(x, y, 0.0f);
    Matrix::Multiply(*out, *out, step);
}

void TrackEvalNode::ComposeMatrix()
{
    Matrix m;
    SequenceTransform_Compose(&m, xorigin, yorigin, scalex, scaley, rotation, posx, posy);
    std::memcpy(matrix, m.m, sizeof matrix);
}

// Transform, width and height values are not folded in, although their bits join the union. Run it
// once per evaluation: a second call would combine what the first one copied.
void TrackEvalNode_InheritFromParent(TrackEvalNode* node, const TrackEvalNode* parent)
{
    const uint32_t own = node->writtenParams;
    const uint32_t theirs = parent->writtenParams;
    // 0: nothing to do; 1: copy the parent's; 2: combine both.
    auto mode = [&](uint32_t group) {
        if ((theirs & group) == 0) return 0;
        return (own & group) == 0 ? 1 : 2;
    };
    const uint32_t multiplyBits = Bit(kParamBlendMultiply) | Bit(kParamImageBlend);
    if (int32_t m = mode(multiplyBits); m != 0)
        for (int32_t i = 0; i < 4; ++i)
            node->colormultiply[i] = m == 1 ? parent->colormultiply[i] : node->colormultiply[i] * parent->colormultiply[i];
    // The sum is not clamped: 0.75 and 0.5 give 1.25.
    if (int32_t m = mode(Bit(kParamBlendAdd)); m != 0)
        for (int32_t i = 0; i < 4; ++i)
            node->coloradd[i] = m == 1 ? parent->coloradd[i] : node->coloradd[i] + parent->coloradd[i];
    struct Scalar {
        int32_t subType;
        float TrackEvalNode::*field;
        bool add;
    };
    // The image index is an offset and is added, 2 and 3 giving 5; the others are factors, so
    // gains of 0.5 and 0.8 give 0.4.
    static constexpr Scalar kScalars[] = {
        {kParamGain, &TrackEvalNode::gain, false},
        {kParamPitch, &TrackEvalNode::pitch, false},
        {kParamFalloff, &TrackEvalNode::falloff, false},
        {kParamImageSpeed, &TrackEvalNode::imagespeed, false},
        {kParamImageIndex, &TrackEvalNode::imageindex, true},
    };
    for (const Scalar& s : kScalars) {
        const int32_t m = mode(Bit(s.subType));
        if (m == 1) node->*s.field = parent->*s.field;
        if (m == 2) node->*s.field = s.add ? node->*s.field + parent->*s.field : node->*s.field * parent->*s.field;
    }
    node->writtenParams = own | theirs;
}
