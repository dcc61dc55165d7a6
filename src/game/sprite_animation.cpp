#include "game/sprite_animation.h"

#include <algorithm>
#include <cmath>

#include "core/timing.h"
#include "game/event_dispatch.h"
#include "game/event_types.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "sequence/sequence_events.h"
#include "sequence/sprite_sequence.h"
#include "sprite/sprite_playback_services.h"
#include "vm/instance_access.h"

namespace {

constexpr float kImageIndexTolerance = 0.00001f;

// The image step of a sprite with an embedded sequence; always ends the step.
void AdvanceSequenceHead(CInstance* i, const SpriteSequenceInfo& sequence)
{
    const int32_t sprite = i->i_spriteindex;
    if (sequence.spriteFramesTrack &&
        std::fabs(i->i_imageindex - Sequence_FrameAtHead(sprite, i->sequenceHead)) > kImageIndexTolerance) {
        // A script set the image index: move the head to the frame it names.
        float head = 0.0f;
        if (Sequence_HeadForImageIndex(sprite, i->i_imageindex, i->Instance_GetImageNumber(), &head))
            Instance_AdvanceAnimation(i, head, true);
    }
    float speed = sequence.playbackSpeed;
    if (sequence.speedType == 0) {
        const float fps = static_cast<float>(GameFrameTimer.GetFps());
        speed = fps != 0.0f ? speed / fps : 0.0f;
    }
    Instance_AdvanceAnimation(i, i->sequenceHead + i->i_imagespeed * i->headSpeedFactor * speed, false);
}

}  // namespace

void UpdateSpriteAnimation(CInstance* i)
{
    const int32_t sprite = i->i_spriteindex;
    SpritePlayback playback;
    if (!GameVersion2Flag || !Sprite_GetPlayback(sprite, &playback)) {
        i->i_imageindex += i->i_imagespeed;
    } else {
        SpriteSequenceInfo sequence;
        if (Sprite_EmbeddedSequence(sprite, &sequence)) {
            AdvanceSequenceHead(i, sequence);
            return;
        }
        if (playback.speedType == 1) {
            i->i_imageindex += i->i_imagespeed * playback.speed;
        } else {
            const float fps = static_cast<float>(GameFrameTimer.GetFps());
            if (fps != 0.0f) i->i_imageindex += playback.speed / fps * i->i_imagespeed;
        }
    }

    // An image without frames (no sprite) wraps by nothing: every frame ends
    // its animation, so the event runs each frame and the index is kept.
    const float n = std::max(i->Instance_GetImageNumber(), 0.0f);
    if (i->i_imageindex >= n) i->i_imageindex -= n;
    else if (i->i_imageindex < 0.0f) i->i_imageindex += n;
    else return;
    // Most games and objects have no such event: asked first (the event lists
    // name every object with it, own or inherited), as the dispatch would
    // ask, without entering it for every sprite-less instance every frame.
    if (!SpriteAnimation_EndEventListed()) return;
    const CObjectDef* object = Object_Data(i->i_objindex);
    if (object && object->HasEvent(kEventOther, kOtherAnimationEnd))
        PerformEventSafe(i, i, kEventOther, kOtherAnimationEnd);
}

bool SpriteAnimation_EndEventListed()
{
    int32_t count = 0;
    EventObjectList_Items(kEventOther, kOtherAnimationEnd, &count);
    return count > 0;
}

void Instance_AdvanceAnimation(CInstance* i, float head, bool noEvents)
{
    const int32_t sprite = i->i_spriteindex;
    SpriteSequenceInfo sequence;
    if (!Sprite_EmbeddedSequence(sprite, &sequence)) return;
    i->sequenceHeadPrevious = i->sequenceHead;
    i->sequenceHead = head;
    const float step = i->i_imagespeed * i->headSpeedFactor;
    const bool finished = Sequence_WrapHeadPosition(sprite, &i->sequenceHead, step);
    if (sequence.spriteFramesTrack) i->i_imageindex = Sequence_FrameAtHead(sprite, i->sequenceHead);
    // Queued under the instance's layer element, only when it has one.
    if (!noEvents && sequence.playbackSpeed != 0.0f && sequence.reportsEvents)
        Sequence_QueueInstanceEventKeys(i, sprite, i->sequenceHeadPrevious, i->sequenceHead,
                                static_cast<float>(GameFrameTimer.GetFps()), sequence.playbackSpeed, step);
    if (finished) PerformEventSafe(i, i, kEventOther, kOtherAnimationEnd);
}
