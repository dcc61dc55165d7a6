/*
 * Turns the held state of the devices into touch records, which the two-finger recognisers look up
 * by touch id. Touch_Step has to run once a frame before those recognisers, and it alone adds
 * samples and ends records. A finger that lifts and comes down again gets a new record with a new
 * id, so an old id does not pick up the new touch.
 */
#include "input/gesture_touch.h"

#include "input/device_point.h"
#include "input/io_state.h"
#include "platform/display_dpi.h"

std::list<TouchRecord> g_TouchRecords;

namespace {

int32_t s_nextTouchId = 0;

bool FingerDown(int32_t device) { return g_MouseHeld[device][0] != 0; }

}  // namespace

void TouchRecord::AddSample(int64_t time, int32_t rawX, int32_t rawY)
{
    TouchSample s;
    s.time = time;
    s.rawX = rawX;
    s.rawY = rawY;
    s.x = static_cast<float>(rawX) / PlatformDpiX();
    s.y = static_cast<float>(rawY) / PlatformDpiY();
    // The first sample, or one at the same time as the last, keeps a velocity of 0 instead of
    // dividing by zero.
    if (const TouchSample* last = Back(0); last && time != last->time) {
        const float seconds = static_cast<float>(time - last->time) / 1000000.0f;
        s.vx = (s.x - last->x) / seconds;
        s.vy = (s.y - last->y) / seconds;
    }
    ring[writeIndex] = s;
    writeIndex = (writeIndex + 1) % kTouchRingSize;
    if (writeIndex == readIndex) readIndex = (readIndex + 1) % kTouchRingSize;
}

// Adding the size keeps the remainder from going negative after a wrap: write 2 and read 5 give
// 61.
int32_t TouchRecord::Count() const { return (writeIndex - readIndex + kTouchRingSize) % kTouchRingSize; }

const TouchSample* TouchRecord::Back(int32_t back) const
{
    if (back < 0 || back >= Count()) return nullptr;
    return &ring[(writeIndex - 1 - back + kTouchRingSize) % kTouchRingSize];
}

const TouchRecord* Touch_Find(int32_t touchId)
{
    for (const TouchRecord& r : g_TouchRecords)
        if (r.touchId == touchId) return &r;
    return nullptr;
}

void Touch_Step(int64_t now)
{
    for (auto it = g_TouchRecords.begin(); it != g_TouchRecords.end();) {
        // A record ended in one step is erased in the next, so recognisers have one frame in which
        // to see the lift with its last sample.
        if (it->ended) {
            it = g_TouchRecords.erase(it);
            continue;
        }
        if (!FingerDown(it->device)) {
            it->ended = true;
            it->endTime = now;
        } else {
            it->AddSample(now, DeviceMouseRawX(it->device), DeviceMouseRawY(it->device));
        }
        ++it;
    }
    for (int32_t d = 0; d < kMouseDeviceCount; ++d) {
        if (!FingerDown(d)) continue;
        bool has = false;
        for (const TouchRecord& r : g_TouchRecords) has = has || r.device == d;
        if (has) continue;
        TouchRecord& r = g_TouchRecords.emplace_back();
        r.device = d;
        r.touchId = s_nextTouchId++;
        r.AddSample(now, DeviceMouseRawX(d), DeviceMouseRawY(d));
        // Kept apart from the ring, which overwrites old samples; the pinch start measures
        // movement from here.
        r.first = *r.Back(0);
    }
}

void Touch_FreeAll() { g_TouchRecords.clear(); }
void Touch_ResetIds() { s_nextTouchId = 0; }
