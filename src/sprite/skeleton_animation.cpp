// Keyed timelines, animations and the track-based animation state.
#include "sprite/skeleton_timelines.h"

#include <algorithm>
#include <cmath>

namespace {

// Samples keyed timelines at a track time and blends the results into a skeleton, cross-fading
// between animations on numbered tracks. Callers set animations on a spAnimationState, advance it
// with spAnimationState_update and pose with spAnimationState_apply, which runs spAnimation_apply
// for the fading entry and then for the current one. Pose timelines look up their key with
// Skeleton_KeyAt and move the skeleton's present values towards a target by alpha, so later tracks
// build on what earlier ones left. Event keys go through CrossedEvents instead and reach the
// listener after their track is posed. The state owns its track entries.
float Wrap180(float degrees)
{
    // fmod keeps the sign and leaves a value between -360 and 360, so a single turn either way is
    // enough: 350 becomes -10 and -350 becomes 10.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    else if (degrees < -180) degrees += 360;
    return degrees;
}

float Bezier(float p1, float p2, float s)
{
    const float u = 1 - s;
    // The end points are fixed at 0 and 1, so the first term vanishes and the last is plain s
    // cubed.
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

float EvaluateCurve(const SkeletonCurve& c, float percent)
{
    switch (c.type) {
    case SKELETON_CURVE_STEPPED:
        return 0;
    case SKELETON_CURVE_BEZIER: {
        // Bisects for the parameter whose x equals percent, then reads y at that parameter. 24
        // halvings narrow the interval to 2^-24. This needs x to rise with s, which holds while
        // cx1 and cx2 lie within 0 to 1.
        float lo = 0, hi = 1, s = percent;
        for (int i = 0; i < 24; ++i) {
            s = (lo + hi) / 2;
            if (Bezier(c.cx1, c.cx2, s) < percent) lo = s;
            else hi = s;
        }
        return Bezier(c.cy1, c.cy2, (lo + hi) / 2);
    }
    default:
        return percent;
    }
}

} // namespace

int Skeleton_KeyAt(const std::vector<float>& frames, float time)
{
    // Frames must be in ascending order. The key in force is the one before the first later key:
    // with keys at 0, 1 and 2, time 1 and time 1.5 both give 1, and -0.5 gives -1. Among equal
    // times the last key is chosen, and an empty list gives -1.
    const auto it = std::upper_bound(frames.begin(), frames.end(), time);
    return int(it - frames.begin()) - 1;
}

int SkeletonCurveTimeline::Locate(float time, float* percent) const
{
    const int i = Skeleton_KeyAt(frames, time);
    *percent = 0;
    // Before the first key and from the last key on there is no pair to blend, so percent stays 0
    // and curves is not read.
    if (i < 0 || size_t(i) + 1 >= frames.size()) return i;
    const float span = frames[size_t(i) + 1] - frames[size_t(i)];
    const float linear = span > 0 ? (time - frames[size_t(i)]) / span : 0;
    *percent = EvaluateCurve(curves[size_t(i)], std::clamp(linear, 0.0f, 1.0f));
    return i;
}

bool SkeletonCurveTimeline::ValueAt(float time, float* out) const
{
    float percent = 0;
    const int i = Locate(time, &percent);
    // Leaves out untouched before the first key, so the caller has to supply the fallback values.
    if (i < 0) return false;
    const size_t at = size_t(i) * size_t(valuesPerKey);
    const bool last = size_t(i) + 1 >= frames.size();
    for (int j = 0; j < valuesPerKey; ++j) {
        const float v0 = values[at + size_t(j)];
        // The last key holds its value because no next key exists to read. Between 10 and 20, a
        // percent of 0.25 gives 12.5.
        out[j] = last ? v0 : v0 + (values[at + size_t(valuesPerKey + j)] - v0) * percent;
    }
    return true;
}

void SkeletonBoneTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha)
{
    // The cast turns a negative index into a huge one, so this test rejects it too.
    if (size_t(boneIndex) >= skeleton->bones.size()) return;
    spBone* bone = skeleton->bones[size_t(boneIndex)];
    const spBoneData* d = bone->data;
    float v[2] = {0, 0};
    // Keyed values are relative to the setup pose: added for rotation, translation and shear,
    // multiplied for scale. Before the first key the neutral 0 or 1 makes the setup pose itself
    // the target.
    const bool keyed = ValueAt(time, v);
    switch (property) {
    case SKELETON_ROTATE: {
        const float target = d->rotation + (keyed ? v[0] : 0);
        // Turns the short way round. From 170 towards -170 the difference of -340 wraps to 20, so
        // an alpha of 0.5 gives 180 and not 0.
        bone->rotation += Wrap180(target - bone->rotation) * alpha;
        break;
    }
    case SKELETON_TRANSLATE:
        bone->x += (d->x + (keyed ? v[0] : 0) - bone->x) * alpha;
        bone->y += (d->y + (keyed ? v[1] : 0) - bone->y) * alpha;
        break;
    case SKELETON_SCALE:
        bone->scaleX += (d->scaleX * (keyed ? v[0] : 1) - bone->scaleX) * alpha;
        bone->scaleY += (d->scaleY * (keyed ? v[1] : 1) - bone->scaleY) * alpha;
        break;
    case SKELETON_SHEAR:
        bone->shearX += (d->shearX + (keyed ? v[0] : 0) - bone->shearX) * alpha;
        bone->shearY += (d->shearY + (keyed ? v[1] : 0) - bone->shearY) * alpha;
        break;
    }
}

void SkeletonColorTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha)
{
    if (size_t(slotIndex) >= skeleton->slots.size()) return;
    spSlot* slot = skeleton->slots[size_t(slotIndex)];
    float v[4];
    // Colour keys are absolute, unlike bone keys, so the fallback before the first key is the
    // setup colour itself.
    if (!ValueAt(time, v)) {
        const spColor& c = slot->data->color;
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
    }
    slot->color.r += (v[0] - slot->color.r) * alpha;
    slot->color.g += (v[1] - slot->color.g) * alpha;
    slot->color.b += (v[2] - slot->color.b) * alpha;
    slot->color.a += (v[3] - slot->color.a) * alpha;
}

void SkeletonAttachmentTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha)
{
    // Attachments switch, they do not blend: the stronger side of a mix wins.
    if (alpha < 0.5f || size_t(slotIndex) >= skeleton->slots.size()) return;
    spSlot* slot = skeleton->slots[size_t(slotIndex)];
    const int i = Skeleton_KeyAt(frames, time);
    const std::string& name = i < 0 ? slot->data->attachmentName : names[size_t(i)];
    // An empty name means that the slot shows nothing, so it clears the attachment without a
    // lookup.
    spSlot_setAttachment(slot, name.empty() ? nullptr
                                            : spSkeleton_getAttachmentForSlotIndex(skeleton, slotIndex, name.c_str()));
}

void SkeletonDrawOrderTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha)
{
    if (alpha < 0.5f) return;
    const int i = Skeleton_KeyAt(frames, time);
    // Both the time before the first key and a key with an empty list stand for the setup order.
    if (i < 0 || orders[size_t(i)].empty()) {
        skeleton->drawOrder = skeleton->slots;
        return;
    }
    std::vector<spSlot*> order;
    for (int slot : orders[size_t(i)])
        if (size_t(slot) < skeleton->slots.size()) order.push_back(skeleton->slots[size_t(slot)]);
    // Out-of-range indices were left out above, which makes the list too short. Such an order is
    // dropped whole and the current one stays, so no slot vanishes from drawing.
    if (order.size() == skeleton->slots.size()) skeleton->drawOrder = std::move(order);
}

void SkeletonDeformTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha)
{
    if (size_t(slotIndex) >= skeleton->slots.size()) return;
    spSlot* slot = skeleton->slots[size_t(slotIndex)];
    // The offsets fit only the vertices of this one attachment, so nothing happens while the slot
    // shows another.
    if (slot->attachment != attachment || !attachment) return;
    const size_t n = size_t(valuesPerKey);
    std::vector<float> offsets(n, 0.0f);
    // The result can be ignored: before the first key the offsets stay zero, which blends back to
    // the setup shape.
    ValueAt(time, offsets.data());
    const bool weighted = !attachment->bones.empty();
    if (slot->deform.size() != n) {
        // Start from the setup shape: positions for plain vertices, zero
        // offsets for weighted ones.
        slot->deform.assign(n, 0.0f);
        if (!weighted)
            for (size_t k = 0; k < n && k < attachment->vertices.size(); ++k) slot->deform[k] = attachment->vertices[k];
    }
    for (size_t k = 0; k < n; ++k) {
        const float setup = weighted || k >= attachment->vertices.size() ? 0 : attachment->vertices[k];
        slot->deform[k] += (setup + offsets[k] - slot->deform[k]) * alpha;
    }
}

spEventTimeline::~spEventTimeline()
{
    // The timeline owns its events. The lists of fired events only borrow these pointers and must
    // not outlive it.
    for (spEvent* e : events) delete e;
}

void spEventTimeline::apply(spSkeleton*, float lastTime, float time, std::vector<spEvent*>* fired, float)
{
    if (!fired) return;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] > lastTime && frames[i] <= time) fired->push_back(events[i]);
}

namespace {

// Event keys whose time, repeated every `duration` when looping, lies
// between the two track times (either direction). At most a few laps are
// reported so a huge step cannot flood the listener.
void CrossedEvents(const spEventTimeline* timeline, float duration, bool loop, float lastTime, float time,
                   std::vector<spEvent*>* fired)
{
    if (lastTime == time) return;
    const bool forwards = time > lastTime;
    // The interval leaves out the time it starts from and includes the time it ends on, in both
    // directions. A key reached exactly is therefore reported once, and not again when playback
    // turns round on it.
    const float lo = forwards ? lastTime : time, hi = forwards ? time : lastTime;
    std::vector<std::pair<float, spEvent*>> hits;
    for (size_t i = 0; i < timeline->frames.size(); ++i) {
        const float k = timeline->frames[i];
        if (!loop || duration <= 0) {
            const bool in = forwards ? (k > lo && k <= hi) : (k >= lo && k < hi);
            if (in) hits.push_back({k, timeline->events[i]});
            continue;
        }
        // Starts one lap early, so that rounding in the division cannot skip a repeat; the
        // interval test discards the surplus. With duration 1, a key at 0.25 and a step from 0.9
        // to 2.5, n starts at 0 and the hits are 1.25 and 2.25.
        const double first = std::ceil((double(lo) - k) / duration) - 1;
        // Bounded by steps as well as laps: with a tiny duration the repeats
        // can round to the same time.
        for (double n = first, laps = 0, steps = 0; laps < 8 && steps < 16; n += 1, steps += 1) {
            const float at = float(k + n * duration);
            if (at > hi) break;
            const bool in = forwards ? (at > lo && at <= hi) : (at >= lo && at < hi);
            if (in) {
                hits.push_back({at, timeline->events[i]});
                laps += 1;
            }
        }
    }
    // Hits were gathered key by key, so laps are out of order until sorted in playing direction.
    // The stable sort keeps events of equal time in key order.
    std::stable_sort(hits.begin(), hits.end(), [forwards](const auto& a, const auto& b) {
        return forwards ? a.first < b.first : a.first > b.first;
    });
    for (const auto& h : hits) fired->push_back(h.second);
}

float AnimationTime(const spAnimation* a, float time, bool loop)
{
    if (a->duration <= 0) return 0;
    if (loop) {
        float t = std::fmod(time, a->duration);
        // Keeps backward playback inside the animation: with duration 2, time -0.5 becomes 1.5.
        if (t < 0) t += a->duration;
        return t;
    }
    return std::clamp(time, 0.0f, a->duration);
}

} // namespace

void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float lastTime, float time, bool loop,
                       std::vector<spEvent*>* events, float alpha)
{
    // Pose timelines get the folded or clamped time, while CrossedEvents gets the raw track times,
    // since folding would hide how many laps were crossed.
    const float t = AnimationTime(animation, time, loop);
    for (spTimeline* timeline : animation->timelines) {
        if (spEventTimeline* et = timeline->asEventTimeline()) {
            if (events) CrossedEvents(et, animation->duration, loop, lastTime, time, events);
            continue;
        }
        timeline->apply(skeleton, lastTime, t, nullptr, alpha);
    }
}

// ---- animation state ------------------------------------------------------------------

spAnimationStateData* spAnimationStateData_create(spSkeletonData* data)
{
    auto* d = new spAnimationStateData();
    d->skeletonData = data;
    return d;
}

void spAnimationStateData_dispose(spAnimationStateData* data) { delete data; }

void spAnimationStateData_setMix(spAnimationStateData* data, const spAnimation* from, const spAnimation* to,
                                 float duration)
{
    if (!data || !from || !to) return;
    // The pair is ordered: a mix set from one animation to another says nothing about the way
    // back.
    data->mixes[{from, to}] = duration;
}

void spAnimationStateData_setMixByName(spAnimationStateData* data, const char* from, const char* to, float duration)
{
    if (!data) return;
    spAnimationStateData_setMix(data, spSkeletonData_findAnimation(data->skeletonData, from),
                                spSkeletonData_findAnimation(data->skeletonData, to), duration);
}

float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from, const spAnimation* to)
{
    const auto it = data->mixes.find({from, to});
    return it == data->mixes.end() ? data->defaultMix : it->second;
}

spAnimationState* spAnimationState_create(spAnimationStateData* data)
{
    auto* s = new spAnimationState();
    s->data = data;
    return s;
}

namespace {
void DisposeEntry(spTrackEntry* e)
{
    while (e) {
        // The link must be read before the entry that holds it is deleted. A null entry simply
        // ends the loop.
        spTrackEntry* from = e->mixingFrom;
        delete e;
        e = from;
    }
}
} // namespace

void spAnimationState_dispose(spAnimationState* state)
{
    if (!state) return;
    // Frees the entries with their fading predecessors; the state data is not deleted here and may
    // serve other states.
    for (spTrackEntry* e : state->tracks) DisposeEntry(e);
    delete state;
}

spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex, spAnimation* animation, bool loop)
{
    if (!state || !animation || trackIndex < 0) return nullptr;
    if (size_t(trackIndex) >= state->tracks.size()) state->tracks.resize(size_t(trackIndex) + 1, nullptr);
    spTrackEntry* current = state->tracks[size_t(trackIndex)];
    // Created while the current entry still exists, so the two addresses differ.
    // spAnimationState_apply compares these pointers to notice a replacement.
    auto* entry = new spTrackEntry();
    entry->animation = animation;
    entry->trackIndex = trackIndex;
    entry->loop = loop;
    if (current) {
        entry->mixDuration = spAnimationStateData_getMix(state->data, current->animation, animation);
        if (entry->mixDuration > 0) {
            // Only the latest animation fades out; older ones are dropped.
            DisposeEntry(current->mixingFrom);
            current->mixingFrom = nullptr;
            // The old entry now belongs to the new one and keeps its own track time and loop flag
            // while it fades.
            entry->mixingFrom = current;
        } else {
            DisposeEntry(current);
        }
    }
    state->tracks[size_t(trackIndex)] = entry;
    return entry;
}

spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* state, int trackIndex, const char* name, bool loop)
{
    if (!state) return nullptr;
    return spAnimationState_setAnimation(state, trackIndex,
                                         spSkeletonData_findAnimation(state->data->skeletonData, name), loop);
}

void spAnimationState_clearTrack(spAnimationState* state, int trackIndex)
{
    if (!state || trackIndex < 0 || size_t(trackIndex) >= state->tracks.size()) return;
    DisposeEntry(state->tracks[size_t(trackIndex)]);
    state->tracks[size_t(trackIndex)] = nullptr;
}

spTrackEntry* spAnimationState_getCurrent(const spAnimationState* state, int trackIndex)
{
    if (!state || trackIndex < 0 || size_t(trackIndex) >= state->tracks.size()) return nullptr;
    return state->tracks[size_t(trackIndex)];
}

void spAnimationState_update(spAnimationState* state, float delta)
{
    if (!state) return;
    delta *= state->timeScale;
    for (spTrackEntry* e : state->tracks) {
        if (!e) continue;
        e->trackTime += delta;
        if (spTrackEntry* from = e->mixingFrom) {
            from->trackTime += delta;
            // The fade advances by the size of the step, so it also completes when a negative time
            // scale plays the track backwards.
            e->mixTime += std::fabs(delta);
            if (e->mixTime >= e->mixDuration) {
                DisposeEntry(from);
                e->mixingFrom = nullptr;
            }
        }
    }
}

void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton)
{
    if (!state || !skeleton) return;
    std::vector<spEvent*> fired;
    // Goes by index because the listener may add tracks, and growing the vector would invalidate
    // iterators.
    for (size_t t = 0; t < state->tracks.size(); ++t) {
        spTrackEntry* e = state->tracks[t];
        if (!e || !e->animation) continue;
        float mix = 1;
        if (spTrackEntry* from = e->mixingFrom) {
            // With a mixDuration of 0.2 and a mixTime of 0.05 the new animation gets 0.25. On
            // track 0 that leaves three quarters of the old pose in each blended value.
            mix = e->mixDuration > 0 ? std::min(1.0f, e->mixTime / e->mixDuration) : 1;
            // Track 0 sets the fading pose fully, then blends the new one over it.
            spAnimation_apply(from->animation, skeleton, from->trackTime, from->trackTime, from->loop, nullptr,
                              t == 0 ? 1.0f : 1 - mix);
        }
        fired.clear();
        // The first apply also reports keys at the start time.
        const float last = e->applied ? e->trackLast : e->trackTime - 1e-6f - std::fabs(e->trackTime) * 1e-6f;
        spAnimation_apply(e->animation, skeleton, last, e->trackTime, e->loop, &fired, mix);
        // Stored before the listener runs, because a callback that replaces or clears the track
        // may delete this entry.
        e->trackLast = e->trackTime;
        e->applied = true;
        // The listener may replace or clear this track: stop reporting then.
        for (spEvent* ev : fired) {
            if (!state->listener || t >= state->tracks.size() || state->tracks[t] != e) break;
            state->listener(state, SP_ANIMATION_EVENT, e, ev);
        }
    }
}
