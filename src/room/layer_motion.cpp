/*
 * Moves the layers of a room by their speeds and advances the frames and sequence heads of their
 * elements, one step per call. UpdateRoomLayers walks the layers and hands elements to
 * AnimateElement, which picks the step by type. Sprite sequences are handled through the
 * replaceable table g_LayerSequenceServices, whose entries are called without a null test.
 */
#include "room/layer_motion.h"

#include <cmath>

#include "core/timing.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "room/layers.h"
#include "room/room.h"
#include "sequence/sequence_events.h"
#include "sequence/sprite_sequence.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "sprite/sprite_animation_frames.h"

namespace {

bool WrapSpriteHead(int32_t sprite, float* head, float step, float* direction)
{
    return Sequence_WrapHeadPosition(sprite, head, step, direction);
}

constexpr LayerSequenceServices kSequenceServices = {Sprite_EmbeddedSequence, WrapSpriteHead, Sequence_FrameAtHead,
                                                     Sequence_QueueElementEventKeys};

// Frames per game frame with speed type 1, else frames per second; then one
// correction into 0 .. n (the step is never more than one loop in practice).
void AdvanceFrame(float* index, float speed, int32_t speedType, float fps, int32_t sprite)
{
    if (speedType == 1) *index += speed;
    else if (fps != 0.0f) *index += speed / fps;
    // With 4 frames, index 3.75 and a step of 0.5 give 4.25, which wraps to 0.25. A frame count of
    // 0 makes the correction add or subtract nothing.
    const float n = static_cast<float>(Sprite_GetAnimationFrameCount(sprite));
    if (*index >= n) *index -= n;
    else if (*index < 0.0f) *index += n;
}

void AdvanceSequenceHead(SpriteElement* e, const SpriteSequenceInfo& sequence, float fps)
{
    const LayerSequenceServices& s = g_LayerSequenceServices;
    const float rate = sequence.speedType == 1 ? 1.0f : fps;
    // The head is kept from before the step because the event keys are queued for the stretch
    // between the old and new positions.
    const float previous = e->sequenceHead;
    // A playback speed of 30 per second at 60 frames per second gives a step of 0.5 when direction
    // and image speed are 1. A rate of 0 gives no step instead of a division by zero.
    const float step = (rate != 0.0f ? sequence.playbackSpeed / rate : 0.0f) * e->sequenceDirection * e->imageSpeed;
    e->sequenceHead += step;
    // The wrap may change both the head and the direction, so the image index and the event keys
    // must be worked out after it.
    s.wrapHead(e->spriteIndex, &e->sequenceHead, step, &e->sequenceDirection);
    if (sequence.spriteFramesTrack) e->imageIndex = s.frameAtHead(e->spriteIndex, e->sequenceHead);
    s.queueEventKeys(e->id, e->spriteIndex, rate, sequence.playbackSpeed, e->imageSpeed, e->sequenceDirection,
                     previous, e->sequenceHead);
}

void AnimateTilemap(TilemapElement* e, double fps)
{
    const CBackground* tileset = Background_Data(e->tilesetIndex);
    if (!tileset) return;
    // A tileset without a frame time or frames never animates (and a stopped
    // frame timer moves nothing): frame 0 rather than a division by zero.
    if (tileset->frameTime <= 0 || tileset->framesPerTile <= 0) {
        e->frame = 0.0f;
        return;
    }
    if (fps == 0.0) return;
    // A frame time of 100000 at 50 frames per second adds 1000000 / 100000 / 50 = 0.2. With 4
    // frames per tile, 3.9 then becomes 4.1 and the remainder below brings it to 0.1.
    e->frame = static_cast<float>(static_cast<double>(e->frame) + 1000000.0 / static_cast<double>(tileset->frameTime) / fps);
    e->frame = std::fmod(e->frame, static_cast<float>(tileset->framesPerTile));
}

// False when the walk of the layer ends here.
bool AnimateElement(LayerElement* element, double fps)
{
    const float fpsF = static_cast<float>(fps);
    switch (element->type) {
    case kElementBackground: {
        auto* e = static_cast<BackgroundElement*>(element);
        if (LayerBackgroundData* d = e->data.get())
            AdvanceFrame(&d->imageIndex, d->imageSpeed, d->speedType, fpsF, d->spriteIndex);
        return true;
    }
    case kElementSprite: {
        auto* e = static_cast<SpriteElement*>(element);
        SpriteSequenceInfo sequence;
        if (g_LayerSequenceServices.embedded(e->spriteIndex, &sequence)) AdvanceSequenceHead(e, sequence, fpsF);
        else AdvanceFrame(&e->imageIndex, e->imageSpeed, e->speedType, fpsF, e->spriteIndex);
        return true;
    }
    case kElementTilemap:
        AnimateTilemap(static_cast<TilemapElement*>(element), fps);
        return true;
    case kElementInstance: {
        // Deactivated instances' elements stand at the tail of the list.
        const CInstance* i = static_cast<InstanceElement*>(element)->instance;
        // The first deactivated instance ends the walk, so an animating element linked behind it
        // would stand still. An element with no instance does not end it.
        return !(i && (i->flags & kInstDeactivated));
    }
    default:
        return true;
    }
}

}  // namespace

LayerSequenceServices g_LayerSequenceServices = kSequenceServices;

// Puts back the built-in table after entries have been replaced.
void LayerSequenceServices_Reset() { g_LayerSequenceServices = kSequenceServices; }

void UpdateRoomLayers(CRoom* room)
{
    if (!room || !GameVersion2Flag) return;
    for (RoomLayer* layer = room->layers.head; layer; layer = layer->next) {
        const double fps = GameFrameTimer.GetFps();
        layer->x += layer->hspeed;
        layer->y += layer->vspeed;
        // The layer has already moved by this point, so a layer with nothing to animate still
        // scrolls. The skip depends on the list's own counter, so elements must be linked and
        // unlinked through LayerElementList.
        if (layer->elements.animated == 0) continue;
        for (LayerElement* e = layer->elements.head; e; e = e->next)
            if (!AnimateElement(e, fps)) break;
    }
}
