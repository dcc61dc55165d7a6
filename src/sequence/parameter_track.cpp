// Parameter tracks: building one point list per row from keyframes and the
// curves their keys follow, evaluating and integrating a row; and the image
// index of sprite-frames tracks.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/console.h"
#include "core/memory_manager.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"

namespace {

// Rows are channel numbers; keys and scripts could name any int, and the
// rows below the named one are all allocated.
constexpr int32_t kMaxRows = 1 << 12;

bool HasCurve(const CCurveKeyBase* key) { return key->curveIndex != -1 || key->embeddedCurve != nullptr; }

// Colour component of a row: 0 alpha, 1 red, 2 green, 3 blue, in 0..255.
float Component(int32_t colour, int32_t row)
{
    static constexpr int kShift[4] = {24, 0, 8, 16};
    return float((uint32_t(colour) >> kShift[row & 3]) & 0xFFu);
}

template <class Key>
const Key* RowKey(const Keyframe<Key>* k, int32_t row, bool colour)
{
    // A colour track's rows are components, not channels: its keys sit on
    // channel 0 (else the first channel) for every row.
    const int32_t channel = colour ? 0 : row;
    if (auto* e = k->channels->Find(channel)) return e->value;
    const Key* first = k->FirstChannelKey();
    if (first == nullptr) return nullptr;
    // A plain value serves its own channel alone. A curve has channels of its own, so a real key
    // with one also feeds rows that have no key: row 1 then reads channel 1 of the curve.
    return colour || HasCurve(first) ? first : nullptr;
}

// The build shared by real (colour false) and colour tracks.
template <class Key, class Track>
void BuildRow(Track* track, int32_t row, float sequenceLength, bool colour)
{
    if (!track->EnsureRow(row)) return;
    // Emptied before the early returns below, so a row whose source fails ends as built but empty
    // instead of keeping old points.
    track->pointCounts[row] = 0;
    CSequenceBaseTrack* source = track->LinkChainEnd();
    // A link to a track of another kind has keys of another class: no points.
    if (source->type != track->type) return;
    auto* store = static_cast<CKeyFrameStore<Key>*>(source->GetOwnKeyframeStore());
    if (store == nullptr) return;
    const float end = sequenceLength + 1.0f;
    const float scale = colour ? 1.0f / 255.0f : 1.0f;
    auto add = [&](float x, float y) {
        ChannelPoint* p = track->AddChannelPoint(row);
        if (p != nullptr) *p = ChannelPoint{x, y};
    };
    const int32_t n = store->count;
    for (int32_t i = 0; i < n; ++i) {
        const Keyframe<Key>* k = store->At(i);
        const Key* key = RowKey(k, row, colour);
        if (key == nullptr) continue;
        const float f = k->frame, len = k->length;
        const bool last = i + 1 == n;
        const float next = last ? 0.0f : store->At(i + 1)->frame;
        if (HasCurve(key)) {
            // Spans are cut to whole frames: a length of 10.7 plays the curve over 10. A stretched
            // key takes the distance to the next keyframe instead, and a last one at frame 40 of a
            // sequence of length 60 gets 61 - 40 = 21.
            float span = std::trunc(len);
            if (k->stretch) {
                if (last) {
                    if (!(end > 0.0f)) continue;
                    span = std::trunc(end - f);
                } else if (next > f) {
                    span = std::trunc(next - f);
                }
            }
            CAnimCurve* curve = key->embeddedCurveFlag != 0 ? key->embeddedCurve : ObjectArray_Get(key->curveIndex);
            if (curve == nullptr) {
                DebugConsole->Output("Could not find anim curve.\n");
                continue;
            }
            if (curve->channelCount == 0) continue;
            // A curve with 2 channels asked for row 5 gives its last channel, so extra rows repeat
            // it.
            CAnimCurveChannel* channel = curve->channels[std::min(row, curve->channelCount - 1)];
            if (channel == nullptr) continue;
            if (channel->NeedsRebuild()) channel->Rebuild();
            for (int32_t s = 0; s < channel->sampleCount; ++s)
                add(f + span * channel->samples[s].x, channel->samples[s].y * scale);
            continue;
        }
        float value;
        if constexpr (std::is_same_v<Key, CColorTrackKey>) value = Component(key->colour, row) * scale;
        else value = key->value;
        add(f, value);
        // A colour key's last point sits on its last frame, a real key's just after.
        const float inset = colour ? 1.0f : 0.0f;
        if (!k->stretch) {
            // The second point holds the value flat. At frame 10 with length 5 a colour key gets
            // points at 10 and 14, a real key at 10 and 15; a length of 1 or less gets one point.
            if (len > 1.0f) add(f + len - inset, value);
        } else if (last) {
            if (end - f > 1.0f) add(end, value);
        } else if (next > f + 1.0f) {
            add(next - inset, value);
        }
    }
}

bool OwnStoreHasKeys(CSequenceBaseTrack* track)
{
    IKeyframeStore* store = track->GetOwnKeyframeStore();
    return store != nullptr && store->GetKeyframeCount() > 0;
}

}  // namespace

CSequenceParameterTrack::~CSequenceParameterTrack()
{
    for (int32_t i = 0; i < channelCount && points != nullptr; ++i) KV_FREE(points[i]);
    KV_FREE(points);
    KV_FREE(pointCounts);
    KV_FREE(pointCapacities);
}

bool CSequenceParameterTrack::EnsureRow(int32_t row)
{
    if (row < 0 || row >= kMaxRows) return false;
    if (row < channelCount) return true;
    const int32_t rows = row + 1;
    pointCounts = static_cast<int32_t*>(KV_REALLOC(pointCounts, sizeof(int32_t) * size_t(rows)));
    pointCapacities = static_cast<int32_t*>(KV_REALLOC(pointCapacities, sizeof(int32_t) * size_t(rows)));
    points = static_cast<ChannelPoint**>(KV_REALLOC(points, sizeof(ChannelPoint*) * size_t(rows)));
    // A count of -1 marks a row that has been made but not built, while 0 means built without
    // points; EvaluateChannel passes over the first kind when it rebuilds.
    for (int32_t i = channelCount; i < rows; ++i) {
        pointCounts[i] = -1;
        pointCapacities[i] = 0;
        points[i] = nullptr;
    }
    channelCount = rows;
    return true;
}

ChannelPoint* CSequenceParameterTrack::AddChannelPoint(int32_t row)
{
    if (!EnsureRow(row)) return nullptr;
    int32_t& count = pointCounts[row];
    if (count < 0) count = 0;
    if (count == pointCapacities[row]) {
        // Capacity doubles 1, 2, 4 and stops at 2^28, well before the doubled int32 could
        // overflow.
        if (count >= (1 << 28)) return nullptr;
        const int32_t grown = count == 0 ? 1 : count * 2;
        points[row] = static_cast<ChannelPoint*>(KV_REALLOC(points[row], sizeof(ChannelPoint) * size_t(grown)));
        pointCapacities[row] = grown;
    }
    // The pointer is good until the next point is added to the row, which may move it.
    return &points[row][count++];
}

bool CSequenceParameterTrack::EvaluateChannel(int32_t row, float x, float sequenceLength, float* out)
{
    if (out == nullptr || row < 0 || row >= kMaxRows) return false;
    bool rebuild = false;
    if (row >= channelCount || pointCounts[row] == 0) {
        rebuild = true;
    } else if (refreshedAt < SequenceChangeCounter) {
        // The keyframes are compared only when the global counter has moved on since the last
        // look, which spares an unchanged sequence that check at each evaluation.
        rebuild = KeyframesChangedSince(changeStamp);
        refreshedAt = SequenceChangeCounter;
    }
    if (rebuild) {
        const int32_t rows = std::max(channelCount, row + 1);
        // Rows are built upwards so that BuildChannel adds one at a time: row 2 asked first on a
        // fresh track builds 0, 1 and 2. channelCount grows meanwhile, hence the bound test before
        // pointCounts is read.
        for (int32_t i = 0; i < rows; ++i)
            if (i >= channelCount || pointCounts[i] != -1) BuildChannel(i, sequenceLength);
        changeStamp = std::max(changeStamp, GetKeyframesStamp());
    }
    if (row >= channelCount) return false;
    const int32_t n = pointCounts[row];
    if (n <= 0) return false;
    const ChannelPoint* p = points[row];
    if (x < p[0].x) {
        *out = p[0].y;
        return true;
    }
    if (x > p[n - 1].x) {
        *out = p[n - 1].y;
        return true;
    }
    // Finds the last point at or before x; of points sharing an x the later one wins. With (0,1),
    // (10,1), (10,5) and x 10 the search ends on the third, so a step takes its new value at once.
    int32_t lo = 0, hi = n, mid = n / 2;
    while (mid != lo) {
        if (p[mid].x <= x) lo = mid;
        else hi = mid;
        mid = (lo + hi) / 2;
    }
    if (interpolation != 0 && mid + 1 < n) {
        const ChannelPoint a = p[mid], b = p[mid + 1];
        const float t = b.x - a.x > 0.0f ? (x - a.x) / (b.x - a.x) : 0.0f;
        *out = (1.0f - t) * a.y + t * b.y;
    } else {
        *out = p[mid].y;
    }
    return true;
}

bool CSequenceParameterTrack::IntegrateChannel(int32_t row, float from, float to, float* out)
{
    if (out == nullptr || !IsEnabled() || !OwnStoreHasKeys(this)) return false;
    // Nothing is built here: a row must have been built by an earlier evaluation, or the call
    // returns false.
    if (row < 0 || row >= channelCount || pointCounts[row] <= 0) return false;
    const int32_t n = pointCounts[row];
    const ChannelPoint* p = points[row];
    const float a = from, b = to;
    if (!(b - a > 0.0f)) {
        *out = 0.0f;
        return true;
    }
    if (n == 1) {
        *out = (b - a) * p[0].y;
        return true;
    }
    float total = 0.0f;
    const float before = std::min(p[0].x, b) - a;
    if (before > 0.0f) total += before * p[0].y;
    int32_t lastConsidered = 0;
    for (int32_t i = 1; i < n; ++i) {
        const ChannelPoint q = p[i - 1], c = p[i];
        if (!(q.x < b)) break;
        // Noted before the skip below, because the tail needs to know whether the last point was
        // reached even when the piece lies before the range.
        lastConsidered = i;
        if (!(c.x > a)) continue;
        const float pieceEnd = std::min(c.x, b);
        // Drops zero-width pieces, which would also divide by zero in the slope.
        if (!(pieceEnd - q.x > 0.0f)) continue;
        const float start = std::max(q.x, a);
        const float length = pieceEnd - start;
        if (interpolation != 1) {
            total += length * q.y;
        } else {
            const float slope = (c.y - q.y) / (c.x - q.x);
            const float v = a > q.x ? q.y + slope * (a - q.x) : q.y;
            // Trapezoid from the value at the start: for points (0,0) and (10,10) over 2 to 6,
            // slope 1, v 2 and length 4 give 8 + 8 = 16.
            total += length * v + 0.5f * slope * length * length;
        }
    }
    // Past the last point considered the row holds its value; only the part
    // of the range beyond both that point and the start counts.
    const ChannelPoint tail = p[lastConsidered];
    if (lastConsidered == n - 1 && b > tail.x) total += (b - std::max(tail.x, a)) * tail.y;
    *out = std::max(total, 0.0f);
    return true;
}

void CSequenceRealTrack::BuildChannel(int32_t row, float sequenceLength)
{
    BuildRow<CRealTrackKey>(this, row, sequenceLength, false);
}

void CSequenceColorTrack::BuildChannel(int32_t row, float sequenceLength)
{
    BuildRow<CColorTrackKey>(this, row, sequenceLength, true);
}

bool CSequenceRealTrack::Evaluate(int32_t row, float head, float sequenceLength, ParameterValue* out)
{
    if (out == nullptr || !IsEnabled() || !OwnStoreHasKeys(this)) return false;
    return EvaluateChannel(row, head, sequenceLength, &out->value);
}

bool CSequenceColorTrack::Evaluate(int32_t, float head, float sequenceLength, ParameterValue* out)
{
    if (out == nullptr || !IsEnabled() || !OwnStoreHasKeys(this)) return false;
    // The row argument is ignored, as a colour needs its four rows together; out is written only
    // when all four have a value.
    uint32_t component[4];
    for (int32_t row = 0; row < 4; ++row) {
        float v = 1.0f;
        if (!EvaluateChannel(row, head, sequenceLength, &v)) return false;
        // Truncated into 0..255 (a curve may swing below 0).
        const float scaled = v * 255.0f;
        // 0.5 gives 127, 1.2 is capped at 255 and a negative or NaN value gives 0. The cap at
        // 4.0e9 comes before the cast because a float beyond the uint32 range has no defined
        // conversion.
        component[row] = scaled > 0.0f ? std::min(uint32_t(std::min(scaled, 4.0e9f)), 255u) : 0u;
    }
    out->colour = component[0] << 24 | component[3] << 16 | component[2] << 8 | component[1];
    return true;
}

bool EvaluateParameterTrack(CSequenceBaseTrack* track, int32_t row, float head, float sequenceLength,
                            ParameterValue* out)
{
    if (track == nullptr) return false;
    CSequenceBaseTrack* end = track->LinkChainEnd();
    if (end->type != kTrackReal && end->type != kTrackColour) return false;
    return static_cast<CSequenceParameterTrack*>(end)->Evaluate(row, head, sequenceLength, out);
}

float CSequenceSpriteFramesTrack::GetFrameAtTime(float x)
{
    auto* store = Keys();
    const int32_t n = store->count;
    auto image = [&](int32_t i, float* out) {
        const CSpriteFramesTrackKey* key = store->At(i)->FirstChannelKey();
        if (key == nullptr) return false;
        *out = float(key->imageIndex);
        return true;
    };
    auto contains = [&](int32_t i) {
        const KeyframeBase* k = store->keyframes[i];
        float imageIndex;
        // A keyframe without a key counts as covering nothing, which also makes sure that the
        // image read after the search succeeds.
        if (!image(i, &imageIndex)) return false;
        const float extent = !k->stretch ? k->length : i + 1 < n ? store->keyframes[i + 1]->frame - k->frame : FLT_MAX;
        return k->frame <= x && x < k->frame + extent;
    };
    // -1 stands for no image; without this exit an empty store would have its entry 0 read.
    if (n == 0) return -1.0f;
    int32_t lo = 0, hi = n, mid = n / 2;
    bool found = false;
    while (mid != lo) {
        if (contains(mid)) {
            found = true;
            break;
        }
        if (x < store->keyframes[mid]->frame) hi = mid;
        else lo = mid;
        mid = (lo + hi) / 2;
    }
    (void)hi;
    if (!found && !contains(mid)) return -1.0f;
    const KeyframeBase* k = store->keyframes[mid];
    float from = 0.0f, to = 0.0f;
    image(mid, &from);
    if (mid + 1 < n && image(mid + 1, &to)) {
        const float nextFrame = store->keyframes[mid + 1]->frame;
        // Image 2 at frame 0 and image 6 at frame 10 give 4 at frame 5.
        return from + (x - k->frame) / (nextFrame - k->frame) * (to - from);
    }
    float end = k->frame + k->length;
    // A keyframe found with length 0 must be a stretched one; one frame stands in for its length
    // to avoid dividing by zero.
    if (k->length == 0.0f) end += 1.0f;
    // With no next image to head for, the progress through the keyframe is added as a fraction:
    // frame 10, length 4 and image 3 give 3.5 at frame 12.
    return from + (x - k->frame) / (end - k->frame);
}
