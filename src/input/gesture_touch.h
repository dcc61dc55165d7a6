// Touch records: one per finger that is down or has just lifted, each with a
// ring of its latest samples in inches and inches per second.
#pragma once

#include <cstdint>
#include <list>

struct TouchSample {
    int64_t time = 0;  // microseconds
    int32_t rawX = 0, rawY = 0;  // window pixels
    float x = 0, y = 0;          // inches
    float vx = 0, vy = 0;        // inches per second since the previous sample
};

inline constexpr int32_t kTouchRingSize = 64;

struct TouchRecord {
    int32_t device = 0;
    int32_t touchId = 0;
    TouchSample first;
    TouchSample ring[kTouchRingSize];
    // A full ring drops its oldest sample, so it holds at most 63.
    int32_t writeIndex = 0, readIndex = 0;
    bool ended = false;
    int64_t endTime = -1;

    // A sample at the device's raw position; the velocity from the latest.
    void AddSample(int64_t time, int32_t rawX, int32_t rawY);
    int32_t Count() const;
    // back 0 is the latest sample; null past the oldest.
    const TouchSample* Back(int32_t back) const;
};

extern std::list<TouchRecord> g_TouchRecords;

// Null when no record carries the id.
const TouchRecord* Touch_Find(int32_t touchId);
// The touch step of the frame: ended records freed, lifted ones ended, the
// others sampled; then a record for every held device without one.
void Touch_Step(int64_t now);
void Touch_FreeAll();
void Touch_ResetIds();
