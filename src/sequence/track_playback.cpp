/*
 * Carries audio and instance tracks from their evaluated nodes to the voices and room instances
 * held by the sequence instance. Both entry functions take the world matrix from the track walk,
 * find the keyframe under the head and then go through the keys of all keyframes, since those that
 * are not active have to be stopped or hidden. A key finds its voice or instance by the current
 * sequence path, so the caller must already have pushed the track and everything above it. What is
 * playing or shown is reported back in the node's assetId and voiceId.
 */
#include "sequence/track_playback.h"

#include <cmath>

#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/voices.h"
#include "core/gc_generations.h"
#include "core/matrix.h"
#include "core/timing.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "room/layer_elements.h"
#include "room/layers.h"
#include "sequence/eval_node.h"
#include "sequence/head_position.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_update.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

namespace {

// Both writtenParams and an element's changeFlags are tested with these bits. The subType must lie
// between 0 and 31; 14, for example, gives 0x4000.
constexpr uint32_t TrackBit(int32_t subType) { return 1u << subType; }

// Calls fn(keyframe index, key, map entry or null) for every key of every
// keyframe of the store, with the keyframe and the key on the path.
template <class Key, class Map, class Fn>
void ForEachKeyEntry(IKeyframeStore* store, Map* map, Fn fn)
{
    for (int32_t i = 0; i < store->count; ++i) {
        // An unchecked cast: callers test the store with HoldsKeys first.
        auto* keyframe = static_cast<Keyframe<Key>*>(store->keyframes[i]);
        SeqPathScope keyframeScope(keyframe->identity);
        int32_t cursor = -1;
        Key* key = nullptr;
        while (keyframe->channels->Iterate(&cursor, nullptr, &key)) {
            if (key == nullptr) continue;
            SeqPathScope keyScope(key->identity);
            // The whole path is the lookup key, so one key reached through two different nested
            // tracks can have an entry for each.
            auto* entry = map != nullptr ? SeqPathMap_Find(*map, SeqPath_View()) : nullptr;
            fn(i, keyframe, key, entry);
        }
    }
}

// Stores of another key class than the track's never reach here: the lists
// refuse them.
template <class Key>
bool HoldsKeys(IKeyframeStore* store)
{
    // Only the first keyframe is tested, and an empty store passes.
    return store != nullptr && (store->count == 0 || dynamic_cast<Keyframe<Key>*>(store->keyframes[0]) != nullptr);
}

}  // namespace

void Sequence_UpdateAudioTrack(const SequenceTrackPass& pass, TrackEvalNode* node, const Matrix* world,
                               CSequenceBaseTrack* track)
{
    node->assetId = -1;
    node->voiceId = -1;
    IKeyframeStore* store = track->GetKeyframeStore();
    CSequenceInstance* instance = pass.instance;
    if (!HoldsKeys<CAudioTrackKey>(store) || instance->audioVoices == nullptr) return;
    const float x = world->At(3, 0);
    const float y = world->At(3, 1);
    const float gain = instance->volume * node->gain * pass.sequence->volume;
    const float pitch = node->pitch;
    int32_t active = store->FindKeyframeAt(pass.head, pass.sequence->length);
    // No keyframe has index -1, so the loop below stops each voice when the instance is paused or
    // finished or the track is hidden.
    if (instance->finished || instance->paused || !track->IsVisible()) active = -1;
    const float moved = pass.head - pass.previousHead;
    ForEachKeyEntry<CAudioTrackKey>(store, instance->audioVoices, [&](int32_t i, KeyframeBase* keyframe,
                                                                       CAudioTrackKey* key, auto* found) {
        if (found == nullptr) return;
        AudioVoiceEntry& entry = found->value;
        if (i != active) {
            if (entry.voiceId != -1) {
                Audio_StopSound(entry.voiceId);
                entry.voiceId = -1;
            }
            return;
        }
        // A voice plays on only while both the direction and the actual movement agree with the
        // way it was started. When a loop takes the head from 59 to 1, moved is -58 against a
        // startDirection of 1, and the sound starts afresh.
        const bool keep = entry.voiceId != -1 && float(entry.startDirection) * pass.direction > 0.0f &&
                          moved * float(entry.startDirection) > 0.0f;
        if (!keep) {
            if (entry.voiceId != -1) Audio_StopSound(entry.voiceId);
            entry.startDirection = static_cast<int32_t>(std::trunc(pass.direction));
            const double loop = key->playbackMode == 0 ? 1.0 : 0.0;
            const int32_t voice = Audio_PlaySound(entry.emitterId, key->soundIndex, loop, 1.0);
            // -1: nothing plays; 0: no such sound. Neither is a voice to stop later.
            entry.voiceId = voice > 0 ? voice : -1;
            if (entry.voiceId != -1) {
                // Frames already played within the keyframe. Forwards, a keyframe at 20 and a head
                // at 25 give 5. Backwards, with length 10 and a head at 27, it is 10 - 1 + 20 - 27
                // = 2, held at 0 for heads beyond 29.
                const float offset = entry.startDirection > 0
                                         ? pass.head - keyframe->frame
                                         : std::fmax(0.0f, keyframe->length - 1.0f + keyframe->frame - pass.head);
                // Turns frames into a track position: 60 frames at speed 30 and speedScale 1
                // become 2. A rate of 0 or less passes the offset on undivided.
                const float rate = pass.sequence->playbackSpeed * instance->speedScale;
                Audio_SetTrackPosition(entry.voiceId, rate > 0.0f ? offset / rate : offset);
            }
        }
        // Set on each pass, not just at the start, so a playing sound follows the node's gain,
        // pitch and place.
        if (entry.voiceId != -1) {
            Audio_EmitterGain(entry.emitterId, gain);
            Audio_EmitterPitch(entry.emitterId, pitch);
            Audio_EmitterPosition(entry.emitterId, x, y, 0.0f);
        }
        node->assetId = entry.emitterId;
        node->voiceId = entry.voiceId;
    });
}

namespace {

struct InstancePlacement {
    float x, y, angle, xscale, yscale;
};

// Takes position, angle and scales back out of the matrix. The scales are row lengths and so never
// negative; a mirrored matrix shows only in the sign of its determinant.
InstancePlacement PlacementOf(const Matrix& m, float nodeRotation)
{
    InstancePlacement p;
    // In degrees with the sign turned round: a first row of (0, -2) gives angle 90 and xscale 2.
    p.angle = std::atan2(m.At(0, 1), m.At(0, 0)) * -57.295776f;
    p.xscale = std::sqrt(m.At(0, 0) * m.At(0, 0) + m.At(0, 1) * m.At(0, 1));
    p.yscale = std::sqrt(m.At(1, 0) * m.At(1, 0) + m.At(1, 1) * m.At(1, 1));
    p.x = m.At(3, 0);
    p.y = m.At(3, 1);
    if (m.At(1, 1) * m.At(0, 0) - m.At(1, 0) * m.At(0, 1) < 0.0f) {
        // If the angle agrees with the node's own rotation, the flip is put on y. Otherwise it is
        // put on x: a plain x flip has the first row (-1, 0), which reads as a half turn, and
        // taking off 180 leaves a full turn or none, with xscale -1.
        if (std::fabs(p.angle - nodeRotation) <= 0.0001f) {
            p.yscale = -p.yscale;
        } else {
            p.angle -= 180.0f;
            p.xscale = -p.xscale;
        }
    }
    return p;
}

// The frame a sprite's own sequence shows at the node's integrated image
// time; false when the image index is to be left alone.
bool EmbeddedImageIndex(const SequenceTrackPass& pass, const TrackEvalNode* node, const CInstance* instance,
                        float* index)
{
    const CSprite* sprite = Sprite_Lookup(instance->i_spriteindex);
    CSequence* e = sprite != nullptr ? sprite->sequence : nullptr;
    if (e == nullptr || node->imageSpeedFrame < 0.0f) return false;
    // Converts the node's image time into frames of the sprite's sequence. With speed type 0, an
    // own speed of 15 and an outer speed of 60, the factor is 0.25 and a time of 40 becomes 10.
    // With type 1, a speed of 0.5 at 60 fps and an outer speed of 30, it is 1. An outer speed of 0
    // leaves the factor at 0.
    float factor = 0.0f;
    if (pass.sequence->playbackSpeed != 0.0f) {
        factor = e->playbackSpeedType == 0
                     ? e->playbackSpeed / pass.sequence->playbackSpeed
                     : e->playbackSpeed * (static_cast<float>(GameFrameTimer.GetFps()) / pass.sequence->playbackSpeed);
    }
    float t = node->imageSpeedFrame * factor;
    float direction = pass.head < pass.previousHead ? -1.0f : 1.0f;
    bool finished = false, wrapped = false;
    Sequence_WrapHeadPosition(e, &t, &direction, &finished, &wrapped);
    if (e->firstTrack == nullptr || e->firstTrack->type != kTrackSpriteFrames) return false;
    auto* frames = static_cast<CSequenceSpriteFramesTrack*>(e->firstTrack)->Keys();
    if (frames == nullptr) return false;
    *index = -1.0f;
    const int32_t k = frames->FindKeyframeAt(t, e->length);
    // Returns true with the index at -1, so the caller does store -1 when no keyframe holds the
    // time.
    if (k < 0) return true;
    const CSpriteFramesTrackKey* key = frames->At(k)->FirstChannelKey();
    if (key != nullptr) *index = static_cast<float>(key->imageIndex);
    return true;
}

void WriteColour(CInstance* instance, const TrackEvalNode* node, const SequenceElement* element)
{
    const uint32_t colour = static_cast<uint32_t>(element->blend) & 0xFFFFFFu;
    const bool white = colour == 0xFFFFFFu;
    uint32_t blend = 0;
    for (int32_t c = 0; c < 3; ++c) {
        const float factor = white ? 1.0f : float((colour >> (8 * c)) & 0xFFu) / 255.0f;
        // The fraction is cut off, not rounded: 0.5 with a white element gives 127.5 and is stored
        // as 127.
        const int64_t whole = static_cast<int64_t>(node->colormultiply[c] * factor * 255.0f);
        const uint32_t byte = static_cast<uint32_t>(whole) & 0xFFu;
        blend |= byte << (8 * c);
    }
    instance->i_imageblend = blend;
    // The colour field is written directly, so the state derived from it has to be brought up to
    // date here, and again after the alpha.
    instance->RecomputePlainDrawing();
    instance->i_imagealpha = node->colormultiply[3] * element->alpha;
    instance->RecomputePlainDrawing();
}

// Writes only what the tracks have set or the element has changed, so the instance keeps its own
// values for the rest.
void ShowActive(const SequenceTrackPass& pass, TrackEvalNode* node, const InstancePlacement& p, CInstance* instance)
{
    const SequenceElement* element = pass.element;
    const uint32_t written = node->writtenParams;
    const uint32_t dirty = element != nullptr ? element->changeFlags : 0u;
    node->assetId = instance->i_id;
    instance->flags |= kInstVisible;
    const RoomLayer* layer = element != nullptr ? element->layer : nullptr;
    // With a layer offset the position is written on each pass, even when neither the tracks nor
    // the element ask for it.
    const bool layerOffset = layer != nullptr && (layer->x != 0.0f || layer->y != 0.0f);
    if ((written & TrackBit(14)) != 0 || (dirty & TrackBit(14)) != 0 || layerOffset)
        instance->Instance_SetPosition(p.x, p.y);
    if ((written & (TrackBit(8) | TrackBit(19))) != 0 || (dirty & TrackBit(19)) != 0)
        instance->Instance_SetImageAngle(p.angle);
    if ((written & TrackBit(15)) != 0 || (dirty & TrackBit(15)) != 0) {
        instance->Instance_SetImageXScale(p.xscale);
        instance->Instance_SetImageYScale(p.yscale);
    }
    // A tinted or translucent element has to colour the instance even without a colour parameter
    // from the tracks.
    const bool tinted = element != nullptr && ((static_cast<uint32_t>(element->blend) & 0xFFFFFFu) != 0xFFFFFFu ||
                                               element->alpha != 1.0f);
    if (element != nullptr && ((written & (TrackBit(10) | TrackBit(20))) != 0 || tinted))
        WriteColour(instance, node, element);
    if ((written & TrackBit(17)) != 0) {
        instance->i_imagespeed = node->imagespeed;
        float index;
        // The sprite's own sequence chooses the image only when the tracks give no image index;
        // one they do give is written below.
        if ((written & TrackBit(18)) == 0 && EmbeddedImageIndex(pass, node, instance, &index))
            instance->i_imageindex = index;
    }
    if ((written & TrackBit(18)) != 0) instance->i_imageindex = node->imageindex;
}

}  // namespace

void Sequence_UpdateInstanceTrack(const SequenceTrackPass& pass, TrackEvalNode* node, const Matrix* world,
                                  CSequenceBaseTrack* track)
{
    // Remains -4 unless the active keyframe has a living instance to show.
    node->assetId = -4;
    IKeyframeStore* store = track->GetKeyframeStore();
    CSequenceInstance* owner = pass.instance;
    if (!HoldsKeys<CInstanceTrackKey>(store) || owner->spawnedInstances->Count() == 0) return;
    const InstancePlacement placement = PlacementOf(*world, node->rotation);
    const int32_t active = store->FindKeyframeAt(pass.head, pass.sequence->length);
    ForEachKeyEntry<CInstanceTrackKey>(store, owner->spawnedInstances, [&](int32_t i, KeyframeBase*,
                                                                           CInstanceTrackKey*, auto* found) {
        if (found == nullptr || found->value.instanceId < 0) return;
        CInstance* instance = FindInstanceById(found->value.instanceId);
        if (instance == nullptr) return;
        // Set for inactive keys too: they still belong to the sequence, though hidden.
        instance->flags |= kInstInSequence;
        // The reference is recorded only when the owner changes, not on each pass.
        if (instance->sequenceInstance != owner) {
            instance->sequenceInstance = owner;
            GC_RecordReference(instance, owner);
        }
        // An inactive instance is hidden but not destroyed, and its position and other values stay
        // as they were.
        if (i != active) {
            instance->flags &= ~kInstVisible;
            return;
        }
        ShowActive(pass, node, placement, instance);
    });
}
