// Animation curves: a named set of channels; a channel is a list of control
// points over x in 0..1 with one interpolation type, sampled into a dense list
// before evaluation. This file holds the three classes, what each keeps alive
// for the collector, and how a curve leaves the curve table when freed.
#pragma once

#include <cstdint>

#include "sequence/sequence_object.h"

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

    // Appends a point (the array doubles from 1), with the write barrier.
    void AddPoint(CCurvePoint* point);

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
    // Leave the curve table and the root container first.
    void Free(bool keep) override;
    void ClearWeakRefs() override;

    void AddChannel(CAnimCurveChannel* channel);

    int32_t id = -1;       // slot in the curve table, -1 for none
    char* name = nullptr;  // owned
    int32_t channelCount = 0;
    int32_t channelCapacity = 0;
    CAnimCurveChannel** channels = nullptr;  // owned array
    bool fromData = false;
};

// Copies a text into a new tracked block (null for null).
char* Sequence_CopyText(const char* text);
