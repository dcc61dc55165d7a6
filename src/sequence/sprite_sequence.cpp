/*
 * Reads the sequence that a sprite carries. The sprite is looked up again on each call and nothing
 * is stored between calls, so an index without a sprite or sequence simply gives the fallback
 * result. Functions about frames and keyframes go through FramesTrack, which accepts only a first
 * track of the sprite-frames type; the others need just the sequence.
 */
#include "sequence/sprite_sequence.h"

#include <cmath>

#include "sequence/head_position.h"
#include "sequence/sequence_asset.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

namespace {

CSequence* SpriteSequence(int32_t sprite)
{
    CSprite* s = Sprite_Lookup(sprite);
    return s != nullptr ? s->sequence : nullptr;
}

// The sequence's first track when it shows sprite frames.
CSequenceSpriteFramesTrack* FramesTrack(int32_t sprite)
{
    CSequence* sequence = SpriteSequence(sprite);
    if (sequence == nullptr || sequence->firstTrack == nullptr) return nullptr;
    // The type is tested before the cast, which checks nothing itself.
    if (sequence->firstTrack->type != kTrackSpriteFrames) return nullptr;
    return static_cast<CSequenceSpriteFramesTrack*>(sequence->firstTrack);
}

}  // namespace

bool Sprite_EmbeddedSequence(int32_t sprite, SpriteSequenceInfo* out)
{
    const CSequence* sequence = SpriteSequence(sprite);
    if (sequence == nullptr) return false;
    out->playbackSpeed = sequence->playbackSpeed;
    out->speedType = sequence->playbackSpeedType;
    out->spriteFramesTrack = FramesTrack(sprite) != nullptr;
    out->reportsEvents = (sequence->messageEventKeyframes != nullptr && sequence->messageEventKeyframes->count > 0) ||
                         (sequence->momentKeyframes != nullptr && sequence->momentKeyframes->count > 0);
    return true;
}

float Sequence_FrameAtHead(int32_t sprite, float head)
{
    CSequenceSpriteFramesTrack* track = FramesTrack(sprite);
    return track != nullptr ? track->GetFrameAtTime(head) : 0.0f;
}

bool Sequence_HeadForImageIndex(int32_t sprite, float imageIndex, int32_t frameCount, float* head)
{
    CSequenceSpriteFramesTrack* track = FramesTrack(sprite);
    if (track == nullptr || frameCount <= 0) return false;
    const auto* store = track->Keys();
    const int32_t k = store->count;
    if (k < 1) return false;
    // Four keys of length 2 at 0, 2, 4 and 6, with frameCount 4 and imageIndex 5.5: q is 1.375,
    // loops 1 and e 1.5, so j is 1 and r 0.5. The head is 0.5 * 2 + 2 + 1 * 8 = 11.
    const float q = imageIndex / float(frameCount);
    // Rounding down keeps the remainder positive for negative indexes: -1 of 4 gives loops -1 and
    // key 3, which with the same keys is head -2.
    const float loops = std::floor(q);
    const float e = (q - loops) * float(k);
    int32_t j = int32_t(std::floor(e));
    float r = e - float(j);
    // A remainder just short of 1 is rounding error and counts as the start of the next key.
    if (r + 0.00001f >= 1.0f) {
        j += 1;
        r = 0.0f;
    }
    if (j < 0) j = 0;
    if (j > k - 1) j = k - 1;
    const KeyframeBase* key = store->keyframes[j];
    // One loop is as long as the end of the last key, not the sequence's own length.
    const KeyframeBase* last = store->keyframes[k - 1];
    *head = r * key->length + key->frame + loops * (last->frame + last->length);
    return true;
}

int32_t Sequence_SpriteFramesKeyframeCount(int32_t sprite)
{
    const CSequenceSpriteFramesTrack* track = FramesTrack(sprite);
    return track != nullptr ? track->Keys()->count : 0;
}

void Sequence_SpriteFramesKeyframe(int32_t sprite, int32_t k, float* position, float* length)
{
    *position = 0.0f;
    *length = 0.0f;
    const CSequenceSpriteFramesTrack* track = FramesTrack(sprite);
    if (track == nullptr || k < 0 || k >= track->Keys()->count) return;
    const KeyframeBase* key = track->Keys()->keyframes[k];
    *position = key->frame;
    *length = key->length;
}

bool Sequence_WrapHeadPosition(int32_t sprite, float* head, float step, float* direction)
{
    const CSequence* sequence = SpriteSequence(sprite);
    if (sequence == nullptr) return false;
    float own = step < 0.0f ? -1.0f : 1.0f;
    // Without a caller's direction the change goes to a local and is lost. With one, that value is
    // used and the step's sign is ignored.
    float* dir = direction != nullptr ? direction : &own;
    bool finished = false;
    bool wrapped = false;
    Sequence_WrapHeadPosition(sequence, head, dir, &finished, &wrapped);
    return finished;
}
