// The head's searches over a keyframe store and the loop-mode wrap.
#include <algorithm>
#include <cfloat>

#include "sequence/head_position.h"
#include "sequence/keyframe_store.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tracks.h"
#include "sprite/sprite.h"

namespace {

// How long keyframe i lasts from its frame: its length, or for a stretched
// one up to the next keyframe (the last one never ends).
float Extent(const KeyframeBase* const* k, int32_t n, int32_t i)
{
    // The stored length of a stretched keyframe is ignored: at frame 0 with the next at 10 it
    // lasts 10, whatever its length says.
    if (!k[i]->stretch) return k[i]->length;
    return i + 1 < n ? k[i + 1]->frame - k[i]->frame : FLT_MAX;
}

bool Covers(const KeyframeBase* const* k, int32_t n, int32_t i, float t)
{
    // The span is half open: frame 10 with length 5 covers 10 but not 15, so neighbours that touch
    // do not both match. A length of 0 covers nothing.
    return k[i]->frame <= t && t < k[i]->frame + Extent(k, n, i);
}

// Index of the last keyframe whose frame is <= t (inclusive) or < t, 0 when
// none: the halving search that assumes sorted, non-overlapping keyframes.
int32_t LastStartingBefore(const KeyframeBase* const* k, int32_t n, float t, bool inclusive)
{
    // lo stays on a keyframe that passed, or on 0, which is never tested; callers must rule out
    // the case that none passes. With frames 0, 10, 20 and t 12, mid goes 1, 2, 1 and the answer
    // is 1.
    int32_t lo = 0, hi = n, mid = n / 2;
    while (mid != lo) {
        const bool before = inclusive ? k[mid]->frame <= t : k[mid]->frame < t;
        if (before) lo = mid;
        else hi = mid;
        mid = (lo + hi) / 2;
    }
    (void)hi;
    return mid;
}

}  // namespace

void Sequence_WrapHeadPosition(const CSequence* sequence, float* position, float* direction, bool* finished,
                               bool* wrapped)
{
    // wrapped is set here but never cleared, so the caller has to start it at false; finished is
    // cleared. A null sequence leaves all four outputs alone.
    if (sequence == nullptr) return;
    *finished = false;
    const float length = sequence->length;
    float p = *position;
    switch (sequence->loopmode) {
    case kLoopOnce:
        if (p <= 0.0f) {
            p = 0.0f;
            if (*direction < 0.0f) *finished = *wrapped = true;
        } else if (p >= length) {
            p = length;
            if (*direction > 0.0f) *finished = *wrapped = true;
        }
        break;
    case kLoopRepeat:
        if (p < 0.0f || p >= length) {
            *wrapped = true;
            p = Frame_Wrap(p, length);
        }
        break;
    case kLoopPingPong:
        if (p < 0.0f || p >= length) {
            // Reflection with length 10, taking the wrapped part as 3: -3 becomes 3 moving
            // forwards, 13 has one whole length behind it and becomes 7 moving backwards, 23 has
            // two and becomes 3 forwards.
            if (p < 0.0f) p = -p;
            const float r = Frame_Wrap(p, length);
            // Whole lengths travelled, truncated toward zero; a length of 0
            // (or a count too large for an integer) gives none.
            const float loops = length > 0.0f ? p / length : 0.0f;
            const int64_t n = loops < 9.2e18f ? int64_t(loops) : 0;
            if (n % 2 != 0) {
                p = length - r;
                *direction = -1.0f;
            } else {
                p = r;
                *direction = 1.0f;
            }
            *wrapped = true;
        }
        break;
    default: break;
    }
    *position = p;
}

int32_t IKeyframeStore::FindKeyframeAt(float t, float sequenceLength) const
{
    const int32_t n = count;
    if (n == 0) return -1;
    const KeyframeBase* const* k = keyframes;
    int32_t lo = 0, hi = n, mid = n / 2;
    while (n > 1 && lo != mid) {
        if (Covers(k, n, mid, t)) return mid;
        if (t < k[mid]->frame) hi = mid;
        else lo = mid;
        mid = (lo + hi) / 2;
    }
    (void)hi;
    if (Covers(k, n, mid, t)) return mid;
    // The head resting on the end of the sequence still sees the keyframe
    // that ends there.
    if (mid == n - 1 && t == sequenceLength && k[mid]->frame + Extent(k, n, mid) == sequenceLength) return mid;
    return -1;
}

bool IKeyframeStore::FindKeyframesBetween(float a, float b, int32_t* first, int32_t* last, float direction,
                                          bool includeEnd, float sequenceLength) const
{
    const int32_t n = count;
    if (n == 0) return false;
    const KeyframeBase* const* k = keyframes;
    const float lo = std::min(a, b), hi = std::max(a, b);

    // These decide about keyframes that merely touch the range. Going forwards from 10 to 20, one
    // starting at 20 is left for the next move and one ending at 10 counts, which a zero-length
    // keyframe at 10 needs. Going backwards it is the other way round. includeEnd adds the
    // touching ones at the sequence's end, or at 0.
    bool startAtHiCounts, endAtLoCounts;
    if (direction <= 0.0f) {
        startAtHiCounts = true;
        endAtLoCounts = includeEnd && lo == 0.0f;
    } else if (includeEnd && hi == sequenceLength) {
        startAtHiCounts = endAtLoCounts = true;
    } else {
        startAtHiCounts = false;
        endAtLoCounts = true;
    }
    auto beyondEnd = [&](int32_t i) {
        const float end = k[i]->frame + k[i]->length;
        return lo > end || (lo == end && !endAtLoCounts);
    };

    // Has to be ruled out here because LastStartingBefore also answers 0 when no keyframe starts
    // early enough.
    if (k[0]->frame > hi || (k[0]->frame == hi && !startAtHiCounts)) return false;
    if (!k[n - 1]->stretch && beyondEnd(n - 1)) return false;

    int32_t from = LastStartingBefore(k, n, lo, true);
    // With keyframes 0 to 5 and 10 to 15, a move from 7 to 12 first finds keyframe 0, which has
    // ended, and steps on to 1. A move from 6 to 8 does the same, but its last index is 0, so the
    // range is empty.
    if (beyondEnd(from)) from += 1;
    const int32_t to = LastStartingBefore(k, n, hi, startAtHiCounts);
    if (to < from) return false;
    if (a > b) {
        *first = to;
        *last = from;
    } else {
        *first = from;
        *last = to;
    }
    return true;
}

bool IKeyframeStore::FindKeyframesInRange(int32_t loopMode, float step, float sequenceLength, float from, float to,
                                          float direction, int32_t first[2], int32_t last[2], bool includeEnd,
                                          bool wrapped) const
{
    first[0] = first[1] = last[0] = last[1] = -1;
    const float length = sequenceLength;
    auto search = [&](int32_t pair, float a, float b, float d, bool end, float l) {
        return FindKeyframesBetween(a, b, &first[pair], &last[pair], d, end, l);
    };
    bool found = false;
    switch (loopMode) {
    case kLoopOnce: return search(0, from, to, direction, includeEnd, length);
    case kLoopRepeat:
        if (direction > 0.0f) {
            if (!wrapped && from <= to) return search(0, from, to, direction, includeEnd, length);
            // At length 100 a move from 95 to 5 is searched as 95 to 100 and 0 to 5. The first leg
            // falls away when the head already rested on the end and includeEnd let the move that
            // got there count it.
            if (!(includeEnd && from == length)) found |= search(0, from, length, direction, includeEnd, length);
            found |= search(1, 0.0f, to, direction, includeEnd, length);
        } else {
            if (!wrapped && from >= to) return search(0, from, to, direction, includeEnd, length);
            if (!(includeEnd && from == 0.0f)) found |= search(0, from, 0.0f, direction, includeEnd, length);
            found |= search(1, length, to, direction, includeEnd, length);
        }
        return found;
    case kLoopPingPong: {
        // A bounce can also leave the head a little further on: back from 0.4 to 0 and out to 0.6
        // looks like 0.2 forwards. At step 1 a distance below 0.99 is therefore searched as two
        // legs, at step 2 one below 0.495.
        const float threshold = step > 0.0f ? 0.99f * (1.0f / step) : 0.0f;
        if (direction > 0.0f) {
            if (!wrapped && from <= to && to - from >= threshold) return search(0, from, to, direction, false, -1.0f);
            if (!(includeEnd && from <= 0.0f)) found |= search(0, from, 0.0f, -direction, false, -1.0f);
            found |= search(1, 0.0f, to, direction, includeEnd, length);
        } else {
            if (!wrapped && from >= to && from - to >= threshold) return search(0, from, to, direction, false, -1.0f);
            if (!(includeEnd && from >= length)) found |= search(0, from, length, -direction, false, -1.0f);
            found |= search(1, length, to, direction, includeEnd, length);
        }
        return found;
    }
    default: return false;
    }
}

// to comes before from in this list, the reverse of FindKeyframesInRange.
bool Sequence_FindTrackKeys(float to, float from, float direction, float speedFactor, CSequenceBaseTrack* track,
                            const CSequence* sequence, int32_t first[2], int32_t last[2])
{
    if (track == nullptr || sequence == nullptr) return false;
    IKeyframeStore* store = track->GetKeyframeStore();
    if (store == nullptr) {
        first[0] = first[1] = last[0] = last[1] = -1;
        return false;
    }
    float s = speedFactor * sequence->playbackSpeed;
    // The step is kept positive for the ping-pong threshold and the sign moves to the direction:
    // speed -2 going forwards is step 2 going backwards.
    if (s < 0.0f) {
        s = -s;
        direction = -direction;
    }
    return store->FindKeyframesInRange(sequence->loopmode, s, sequence->length, from, to, direction, first, last,
                                       false, false);
}
