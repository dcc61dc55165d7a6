/*
 * Builds, links and tears down curve objects. A curve owns an array of channel pointers and a
 * channel an array of point pointers, while the objects they point to are left to the collector.
 * Marking therefore walks from curve to channels to points, and the destructors free just the
 * arrays, names and samples.
 */
#include "sequence/anim_curve.h"

#include <cstring>

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "sequence/curve_script.h"
#include "sequence/sequence_tables.h"

namespace {

// Appends to a pointer array whose capacity doubles from 1.
template <class T>
void AppendDoubling(T*** items, int32_t* count, int32_t* capacity, T* item)
{
    // Count equal to capacity means full: the first item takes the capacity from 0 to 1, the fifth
    // from 4 to 8.
    if (*count == *capacity) {
        const int32_t grown = *capacity == 0 ? 1 : *capacity * 2;
        *items = static_cast<T**>(KV_REALLOC(*items, sizeof(T*) * size_t(grown)));
        *capacity = grown;
    }
    (*items)[(*count)++] = item;
}

}  // namespace

char* Sequence_CopyText(const char* text)
{
    if (text == nullptr) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(KV_ALLOC(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

CCurvePoint::CCurvePoint() : CSequenceBaseClass(kKindCurvePoint) { CurvePoint_InitScriptObject(this); }

CAnimCurveChannel::CAnimCurveChannel() : CSequenceBaseClass(kKindCurveChannel)
{
    AnimCurveChannel_InitScriptObject(this);
}

CAnimCurveChannel::~CAnimCurveChannel()
{
    KV_FREE(name);
    KV_FREE(points);
    KV_FREE(samples);
}

bool CAnimCurveChannel::Mark(uint32_t* bitmap, int32_t bitCount)
{
    // A false from the base ends the walk before the points are visited.
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    for (int32_t i = 0; i < pointCount; ++i) GCMarkObject(points[i], false);
    return true;
}

void CAnimCurveChannel::AddPoint(CCurvePoint* point)
{
    AppendDoubling(&points, &pointCount, &pointCapacity, point);
    GC_RecordReference(this, point);
}

CAnimCurve::CAnimCurve() : CSequenceBaseClass(kKindAnimCurve) { AnimCurve_InitScriptObject(this); }

CAnimCurve::~CAnimCurve()
{
    KV_FREE(name);
    KV_FREE(channels);
}

bool CAnimCurve::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    for (int32_t i = 0; i < channelCount; ++i) GCMarkObject(channels[i], false);
    return true;
}

void CAnimCurve::Free(bool keep)
{
    // The table entry goes first, so a lookup by id or name cannot reach a curve whose release has
    // begun.
    AnimCurve_LeaveTable(this);
    CSequenceBaseClass::Free(keep);
}

void CAnimCurve::ClearWeakRefs()
{
    AnimCurve_LeaveTable(this);
    QvObjectBase::ClearWeakRefs();
}

void CAnimCurve::AddChannel(CAnimCurveChannel* channel)
{
    AppendDoubling(&channels, &channelCount, &channelCapacity, channel);
    GC_RecordReference(this, channel);
}
