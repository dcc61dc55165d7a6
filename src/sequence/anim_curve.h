// Animation curves: a named set of channels; a channel is a list of control
// points over x in 0..1 with one interpolation type, sampled into a dense list
// before evaluation. This file holds the three classes, what each keeps alive
// for the collector, and how a curve leaves the curve table when freed.
#pragma once

#include <cstdint>

#include "sequence/sequence_object.h"

struct SequenceChunkCursor;

class CCurvePoint : public CSequenceBaseClass {
public:
    CCurvePoint();

    float posx = 0.0f;
    float value = 0.0f;
    // Bezier control offsets towards the previous and the next point, relative
    // to this point.
    float inHandleX = 0.0f, inHandleY = 0.0f;
    float outHandleX = 0.0f, outHandleY = 0.0f;
};

struct CurveSample {
    float x;
    float y;
};

class CAnimCurveChannel : public CSequenceBaseClass {
public:
    CAnimCurveChannel();
    ~CAnimCurveChannel() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    // The first changed point rebuilds the samples; the stamp becomes the
    // newest of the points'.
    void RefreshChangeStamp() override;

    // Appends a point (the array doubles from 1), with the write barrier.
    void AddPoint(CCurvePoint* point);

    // ---- sampling (anim_curve_sampling.cpp) ----
    // True when there are no samples or a point changed since the channel.
    bool NeedsRebuild();
    // Every caller samples open, with x clamped and y normalised.
    void Rebuild(bool closed = false, bool clampX = true, bool normaliseY = true);
    void BuildBezier();
    void BuildCatmullRom();
    void AddSampledPoint(float x, float y);
    // The value at x (clamped to 0..1), rebuilding the samples when needed.
    // No samples give 0; one sample gives its y.
    float Evaluate(float x);

    char* name = nullptr;  // owned
    int32_t type = 0;      // 0 linear, 1 catmull-rom, 2 bezier
    int32_t iterations = 16;
    int32_t pointCount = 0;
    int32_t pointCapacity = 0;
    CCurvePoint** points = nullptr;  // owned array
    int32_t sampleCount = 0;
    int32_t sampleCapacity = 0;
    CurveSample* samples = nullptr;  // owned
};

class CAnimCurve : public CSequenceBaseClass {
public:
    CAnimCurve();
    ~CAnimCurve() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    // The newest stamp of the channels.
    void RefreshChangeStamp() override;
    // Leave the curve table and the root container first.
    void Free(bool keep) override;
    void ClearWeakRefs() override;

    void AddChannel(CAnimCurveChannel* channel);

    // Reads an embedded curve record at the cursor and moves past it: in the
    // curve table (a curve a track owns) or free (a key's curve). Null on a
    // bad record.
    static CAnimCurve* LoadFromChunk(SequenceChunkCursor& cursor, bool throughTable);

    int32_t id = -1;       // slot in the curve table, -1 for none
    char* name = nullptr;  // owned
    int32_t channelCount = 0;
    int32_t channelCapacity = 0;
    CAnimCurveChannel** channels = nullptr;  // owned array
    bool fromData = false;
};

// Copies a text into a new tracked block (null for null).
char* Sequence_CopyText(const char* text);

// The catmull-rom sampler's shared scratch: grows to hold n pairs, never
// shrinks. Main thread only: sampling is not re-entrant.
CurveSample* CurveScratch_Reserve(int32_t n);

// ---- the curve table by id ----
bool AnimCurve_Exists(int32_t id);
// The first curve, in slot order, whose name equals the text exactly; -1.
int32_t AnimCurve_Find(const char* name);
// Null outside the table or for a free slot.
const char* AnimCurve_GetName(int32_t id);
