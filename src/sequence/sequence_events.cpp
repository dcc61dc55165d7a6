/*
 * Turns the movement of a playing head into queued keyframes, and queued keyframes into script
 * calls. The queue functions work out a search step from the playback speed, ask a keyframe store
 * for up to two index ranges crossed between two positions, and append those keyframes with an id
 * to a pending list. Delivery walks a list later: a message keyframe becomes one broadcast per
 * text, a moment keyframe one function call. Queueing therefore has to come before delivery, and
 * clearing the sprite list after it.
 */
#include "sequence/sequence_events.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/script_ref.h"
#include "core/timing.h"
#include "data/async_event_maps.h"
#include "data/ds_collect.h"
#include "data/ds_pools.h"
#include "game/event_dispatch.h"
#include "game/event_passes.h"
#include "game/event_types.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "objmodel/function_objects.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/room.h"
#include "sequence/eval_node.h"
#include "sequence/head_position.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_update.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

namespace {

constexpr int32_t kOtherSystemEvent = 75;
constexpr int32_t kOtherBroadcastMessage = 76;

// Null means the pair has no override. Step names are the same for both values of `all`; create,
// destroy and clean-up exist only for a single instance and ignore the subtype, while the two
// kEventOther names exist only for the room-wide call.
const char* OverrideName(int32_t type, int32_t subtype, bool all)
{
    if (type == kEventStep) {
        switch (subtype) {
        case 0: return "event_step";
        case 1: return "event_step_begin";
        case 2: return "event_step_end";
        default: return nullptr;
        }
    }
    if (all) {
        if (type == kEventOther && subtype == kOtherSystemEvent) return "event_async_system";
        if (type == kEventOther && subtype == kOtherBroadcastMessage) return "event_broadcast_message";
        return nullptr;
    }
    switch (type) {
    case 0: return "event_create";
    case 1: return "event_destroy";
    case 12: return "event_clean_up";
    default: return nullptr;
    }
}

// Calls a function value with `self`, unbinding it first so that the call
// runs on `self` whatever the function was bound to. Anything else is
// ignored; the result is dropped.
void CallUnboundOn(QvObjectBase* self, const RValue& value)
{
    if (value.Kind() != VALUE_OBJECT) return;
    CScriptRef* function = AsScriptRef(value.obj);
    if (function == nullptr) return;
    // The old binding is released before its fields are overwritten, since afterwards nothing here
    // could reach it. The change is made on the function object itself, so it stays unbound after
    // the call.
    ReleaseValue(&function->boundSelf);
    function->boundSelf.real = 0.0;
    function->boundSelf.flags = 0;
    function->boundSelf.kind = VALUE_REAL;
    OwnedUndefined result;
    CallIfFunction(self, &result.v, value, 0, nullptr);
}

// The instance holds its sequence by index, so the override is looked up on the sequence but runs
// with the instance as self. A sequence that is gone or a member that is not set means no call.
void CallOverride(CSequenceInstance* instance, const char* name)
{
    CSequence* sequence = IntArray_Get(instance->sequence);
    if (sequence == nullptr) return;
    RValue* member = sequence->FindMember(name);
    if (member == nullptr) return;
    const RValue value = *member;  // the member may be replaced while the function runs
    CallUnboundOn(instance, value);
}

// The step a search takes per frame and the direction, from a sequence's
// speed per game frame s: step 1 / |s|, the direction reversed for s < 0.
void SearchStep(float s, float direction, float* step, float* outDirection)
{
    *outDirection = s < 0.0f ? -direction : direction;
    *step = s != 0.0f ? 1.0f / std::fabs(s) : 0.0f;
}

// Speed type 0 counts frames per second and is divided by fps; other types are used as they stand.
// A speed of 30 at 60 fps gives 0.5, and a multiplier of 2 makes it 1. A multiplier of 0 leaves
// the speed unchanged, and an fps of 0 gives speed 0, for which SearchStep returns step 0 and so
// avoids the division.
float FramesPerGameFrame(const CSequence* sequence, double fps, float multiplier)
{
    float s = sequence->playbackSpeed;
    if (sequence->playbackSpeedType == 0) s = fps != 0.0 ? static_cast<float>(s / fps) : 0.0f;
    if (multiplier != 0.0f) s *= multiplier;
    return s;
}

// Appends every keyframe of the ranges in the order they were crossed.
void AppendCrossed(PendingEventList* list, const IKeyframeStore* store, const int32_t first[2], const int32_t last[2],
                   int64_t value)
{
    // A crossing can come back as two ranges; a first index of -1 marks one that is not used.
    for (int32_t r = 0; r < 2; ++r) {
        if (first[r] == -1) continue;
        // Ranges may run downwards: first 4 and last 2 appends keyframes 4, 3 and 2.
        const int32_t step = first[r] <= last[r] ? 1 : -1;
        // The end test comes after the append, so the last index is included and a range with
        // equal ends still gives one keyframe.
        for (int32_t k = first[r];; k += step) {
            if (k >= 0 && k < store->count) list->Append(store->keyframes[k], value);
            if (k == last[r]) break;
        }
    }
}

// Reads the head positions and the wrap flag from the instance, so they must already describe the
// move whose keyframes are wanted. `value` travels with each keyframe and tells the delivery whom
// the event concerns.
void QueueFromInstance(PendingEventList* list, const IKeyframeStore* store, CSequenceInstance* instance,
                       CSequence* sequence, int64_t value, double fps)
{
    if (store == nullptr || store->GetKeyframeCount() == 0) return;
    const float s = FramesPerGameFrame(sequence, fps, instance->speedScale);
    float step, direction;
    SearchStep(s, instance->headDirection, &step, &direction);
    int32_t first[2], last[2];
    store->FindKeyframesInRange(sequence->loopmode, step, sequence->length, instance->previousHeadPosition,
                                instance->headPosition, direction, first, last, true, instance->wrappedThisStep);
    AppendCrossed(list, store, first, last, value);
}

// The texts of a message keyframe, copied: the broadcasts may change the key.
std::vector<std::string> MessagesOf(QvObjectBase* object)
{
    std::vector<std::string> texts;
    // A keyframe of another kind casts to null and yields no texts, so it causes no broadcast.
    auto* keyframe = dynamic_cast<Keyframe<CMessageEventKey>*>(object);
    if (keyframe == nullptr) return texts;
    const CMessageEventKey* key = keyframe->FirstChannelKey();
    if (key == nullptr) return texts;
    for (int32_t i = 0; i < key->messageCount; ++i)
        if (key->messages[i] != nullptr) texts.emplace_back(key->messages[i]);
    return texts;
}

// The broadcast's map is current only while its broadcast runs: it is
// destroyed when the broadcast ends, also when a script exception from an
// override passes through.
class CurrentAsyncMap {
public:
    // Takes over the map: whoever passes it in must not destroy it as well.
    explicit CurrentAsyncMap(int32_t map) { AsyncLoadMapId = map; }
    ~CurrentAsyncMap()
    {
        if (AsyncLoadMapId >= 0) {
            DsMutexScope ds;
            // A script may have destroyed the map itself, so its existence is checked first,
            // within the same mutex scope as the destruction.
            if (Ds_Exists(AsyncLoadMapId, DS_KIND_MAP)) DsMap_Destroy(AsyncLoadMapId);
        }
        AsyncLoadMapId = -1;
    }
    // A copy going out of scope would destroy the map while the broadcast is still running.
    CurrentAsyncMap(const CurrentAsyncMap&) = delete;
    CurrentAsyncMap& operator=(const CurrentAsyncMap&) = delete;
};

void Broadcast(const char* eventType, int64_t id, const std::string& message)
{
    const int32_t map = DsMap_CreateFromPairs(0);
    DsMapAddStringByKey(map, "event_type", eventType);
    DsMapAddRealByKey(map, "element_id", static_cast<double>(id));
    DsMapAddStringByKey(map, "message", message.c_str());
    // Makes the map current before the first handler runs; the end of this function destroys it,
    // after the last handler. The sequence overrides of the current room run before the instances'
    // own events.
    CurrentAsyncMap current(map);
    Sequence_PerformEventAll(g_RunState.currentRoom, kEventOther, kOtherBroadcastMessage);
    ForEachEventInstance(kEventOther, kOtherBroadcastMessage,
                         [](CInstance* i) { PerformEventSafe(i, i, kEventOther, kOtherBroadcastMessage); });
}

void PostList(const PendingEventList& list, const char* eventType)
{
    // Indexed: a broadcast may queue more sprite events.
    for (int32_t i = 0; i < list.count; ++i) {
        // Copied, so that the object and the id stay at hand for all texts whatever a handler does
        // to the list.
        const PendingEvent pair = list.items[i];
        for (const std::string& message : MessagesOf(pair.object)) Broadcast(eventType, pair.value, message);
    }
}

}  // namespace

// Unlike the room-wide call, this does not look at paused or finished, so a paused instance still
// gets its destroy or clean-up override.
void Sequence_PerformEvent(CSequenceInstance* instance, int32_t type, int32_t subtype)
{
    if (instance == nullptr) return;
    const char* name = OverrideName(type, subtype, false);
    if (name != nullptr) CallOverride(instance, name);
}

void Sequence_PerformEventAll(CRoom* room, int32_t type, int32_t subtype)
{
    if (room == nullptr) return;
    const char* name = OverrideName(type, subtype, true);
    if (name == nullptr) return;
    // Indexed: an override may change the room's list.
    for (size_t i = 0; i < room->sequenceElementIds.ids.size(); ++i) {
        // Each element is looked up again by id, because an earlier override may have removed it;
        // ids that no longer lead to a sequence element are skipped.
        LayerElement* found = FindElementById(room, room->sequenceElementIds.ids[i]);
        if (found == nullptr || found->type != kElementSequence) continue;
        CSequenceInstance* instance = PtrArray_Get(static_cast<SequenceElement*>(found)->sequenceInstanceId);
        // Tested just before the call, so an override that pauses a later instance keeps that one
        // from running in this pass.
        if (instance == nullptr || instance->paused || instance->finished) continue;
        CallOverride(instance, name);
    }
}

void Sequence_QueueMessageEvents(CSequenceInstance* instance, CSequence* sequence, int32_t elementId, double fps)
{
    if (instance == nullptr || sequence == nullptr) return;
    QueueFromInstance(&PendingMessageEvents, sequence->messageEventKeyframes, instance, sequence, elementId, fps);
}

void Sequence_QueueMomentEvents(CSequenceInstance* instance, CSequence* sequence, double fps)
{
    if (instance == nullptr || sequence == nullptr) return;
    // Queued under the instance's id rather than an element id, because Sequence_RunMomentEvents
    // uses this value to find the instance again.
    QueueFromInstance(&PendingMomentEvents, sequence->momentKeyframes, instance, sequence, instance->id, fps);
}

// Works without a sequence instance: the caller supplies the positions, and the search is told
// that no wrap took place. The keyframes go to the sprite list, so they are delivered as "sprite
// event".
void Sequence_QueueEventKeys(CSequence* sequence, int32_t id, double fps, float speedMultiplier, float direction,
                             float from, float to)
{
    if (sequence == nullptr) return;
    const IKeyframeStore* store = sequence->messageEventKeyframes;
    if (store == nullptr || store->GetKeyframeCount() == 0) return;
    const float s = FramesPerGameFrame(sequence, fps, speedMultiplier);
    float step, searchDirection;
    SearchStep(s, direction, &step, &searchDirection);
    int32_t first[2], last[2];
    store->FindKeyframesInRange(sequence->loopmode, step, sequence->length, from, to, searchDirection, first, last,
                                true, false);
    AppendCrossed(&PendingSpriteEvents, store, first, last, id);
}

void Sequence_QueueGraphicSpriteEvents(const SequenceTrackPass& pass, TrackEvalNode* node, CSprite* sprite,
                                       CSequence* e, const KeyframeBase* keyframe, float extent)
{
    if (e == nullptr || sprite == nullptr || keyframe == nullptr) return;
    // Nothing is queued when bit 8 is set in the node's override flags or when the sprite has a
    // single frame.
    if ((node->overrideFlags & 8) != 0 || sprite->frameCount <= 1) return;
    if (e->firstTrack == nullptr || e->firstTrack->type != kTrackSpriteFrames) return;
    const IKeyframeStore* store = e->messageEventKeyframes;
    if (store == nullptr || store->GetKeyframeCount() == 0) return;
    const double fps = GameFrameTimer.GetFps();
    const float factor = e->playbackSpeedType == 0 ? 1.0f : static_cast<float>(fps);
    // Clamps a head to the keyframe's span and makes it relative to the span's start. With the
    // keyframe at 10, extent 20 and factor 1, a head of 35 gives 20 and a head of 5 gives 0.
    auto local = [&](float head) {
        return (std::fmin(std::fmax(head, keyframe->frame), keyframe->frame + extent) - keyframe->frame) * factor;
    };
    float t = local(pass.head);
    // With bit 4 set, a frame held by the node replaces the current position; a negative one is
    // ignored.
    if ((node->overrideFlags & 4) != 0 && node->imageSpeedFrame >= 0.0f) t = node->imageSpeedFrame * factor;
    float previous = local(pass.previousHead);
    float direction = pass.head < pass.previousHead ? -1.0f : 1.0f;
    // Each position gets its own direction variable because wrapping takes it by pointer, and a
    // turn found for one must not affect the other.
    float previousDirection = direction;
    bool finished = false, wrapped = false;
    Sequence_WrapHeadPosition(e, &t, &direction, &finished, &wrapped);
    Sequence_WrapHeadPosition(e, &previous, &previousDirection, &finished, &wrapped);
    float s = e->playbackSpeed;
    if (e->playbackSpeedType == 0) s = fps != 0.0 ? static_cast<float>(s * s / fps) : 0.0f;
    float step, searchDirection;
    // The direction comes from the pass's heads again, not from `direction`, which the wrap may
    // have changed.
    SearchStep(s, pass.head < pass.previousHead ? -1.0f : 1.0f, &step, &searchDirection);
    int32_t first[2], last[2];
    store->FindKeyframesInRange(e->loopmode, step, e->length, previous, t, searchDirection, first, last, true, false);
    AppendCrossed(&PendingSpriteEvents, store, first, last, pass.instance->id);
}

void Sequence_PostSequenceEvents() { PostList(PendingMessageEvents, "sequence event"); }

void Sequence_RunMomentEvents()
{
    for (int32_t i = 0; i < PendingMomentEvents.count; ++i) {
        const PendingEvent pair = PendingMomentEvents.items[i];
        auto* keyframe = dynamic_cast<Keyframe<CMomentEventKey>*>(pair.object);
        // Resolved at delivery, so an instance that went away after queueing is passed over.
        CSequenceInstance* instance = PtrArray_Get(static_cast<int32_t>(pair.value));
        if (keyframe == nullptr || instance == nullptr) continue;
        CMomentEventKey* key = keyframe->FirstChannelKey();
        if (key == nullptr) continue;
        RValue* member = key->FindMember("event");
        if (member == nullptr) continue;
        // Copied before the call, since the function may replace the key's member while it runs.
        const RValue value = *member;
        CallUnboundOn(instance, value);
    }
}

void Sequence_PostSpriteEvents() { PostList(PendingSpriteEvents, "sprite event"); }

// Drops whatever is still queued, so it belongs after Sequence_PostSpriteEvents.
void Sequence_ClearEventQueue() { PendingSpriteEvents.Clear(); }

// The sequence's own speed is read from the sequence; the callers' copies of
// it are not needed.
void Sequence_QueueInstanceEventKeys(CInstance* instance, int32_t sprite, float from, float to, float gameSpeed,
                                     float /*sequenceSpeed*/, float step)
{
    if (instance == nullptr) return;
    CSprite* s = Sprite_Lookup(sprite);
    if (s == nullptr || s->sequence == nullptr) return;
    // The element's id becomes "element_id" in the broadcast; without an element there is nothing
    // to report, so nothing is queued.
    InstanceElement* element = FindInstanceElement(g_RunState.currentRoom, instance->i_id);
    if (element == nullptr) return;
    // The step already holds the image speed and the head's speed factor.
    Sequence_QueueEventKeys(s->sequence, element->id, gameSpeed, step, 1.0f, from, to);
}

// The first two speeds are ignored: the sequence supplies its own speed and the frame timer the
// fps, leaving the image speed as the multiplier.
void Sequence_QueueElementEventKeys(int32_t elementId, int32_t sprite, float /*rate*/, float /*playbackSpeed*/,
                                    float imageSpeed, float direction, float from, float to)
{
    CSprite* s = Sprite_Lookup(sprite);
    if (s == nullptr || s->sequence == nullptr) return;
    Sequence_QueueEventKeys(s->sequence, elementId, GameFrameTimer.GetFps(), imageSpeed, direction, from, to);
}
