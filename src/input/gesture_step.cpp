// The frame's gesture step and the event queue.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/header_flags.h"
#include "core/timing.h"
#include "data/ds_pools.h"
#include "game/event_passes.h"
#include "game/instance_collision.h"
#include "gfx/mouse_mapping.h"
#include "input/device_point.h"
#include "input/gesture_recognisers.h"
#include "input/gesture_touch.h"
#include "input/gestures.h"
#include "input/input_event_passes.h"
#include "input/io_state.h"

std::vector<std::unique_ptr<CGesture>> g_Gestures;

namespace {

constexpr int32_t kLastKind = 12;
constexpr int32_t kGlobalOffset = 64;

std::vector<GestureEvent> s_gestureQueue;
int32_t s_nextGestureId = 0;
// The entries of the 26 gesture object lists; -1 until counted.
int64_t s_listedObjects = -1;
int64_t (*s_gestureClock)() = nullptr;

// Setting a null clock through Gesture_SetClockForTests brings back the real time.
int64_t Now() { return s_gestureClock ? s_gestureClock() : Timing_Microseconds(); }

// The queue owns the maps of its events. They are freed at the start of the next step rather than
// after delivery, so Gesture_QueuedEvent can still be read between steps.
void DestroyQueue()
{
    for (GestureEvent& e : s_gestureQueue)
        if (e.mapIndex >= 0) DsMapDestroyByIndex(e.mapIndex);
    s_gestureQueue.clear();
}

// The sum is kept in s_listedObjects after the first step that gets this far. If it is 0, every
// later step returns early until Gesture_ResetForTests sets it back to -1.
int64_t CountListedObjects()
{
    int64_t sum = 0;
    for (int32_t kind = 0; kind <= kLastKind; ++kind)
        for (int32_t subtype : {kind, kGlobalOffset + kind}) {
            int32_t count = 0;
            EventObjectList_Items(kGestureEventType, subtype, &count);
            sum += count;
        }
    return sum;
}

// Fractions are cut toward zero, so 12.9 gives 12 and -0.5 gives 0. Infinities and not-a-number
// give 0, and the clamp keeps the cast within the int32 range, outside which it is undefined.
int32_t GestureTrunc(double v)
{
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

void Step(bool deliver)
{
    // Older games have no gestures.
    if (!GameVersion2Flag) return;
    if (s_listedObjects < 0) s_listedObjects = CountListedObjects();
    if (s_listedObjects == 0) return;
    DestroyQueue();
    const int64_t now = Now();
    // The records must be brought up to date before the recognisers run, because the two-finger
    // ones read their ended flags and latest samples. All of them share one time value.
    Touch_Step(now);
    std::vector<CGesture*> finished;
    // Update may append to g_Gestures, which would invalidate iterators. The index and the size
    // read afresh each round cope with that, and g stays valid because the vector holds pointers.
    for (size_t i = 0; i < g_Gestures.size(); ++i) {
        CGesture* g = g_Gestures[i].get();
        g->Update(now);
        // This has to follow Update, which uses the old value to measure the time since the last
        // frame.
        g->lastUpdateTime = now;
        if (g->state == kGestureFinished) finished.push_back(g);
    }
    if (deliver) GestureEventPass();
    // Entries are matched by address against those that finished in the walk; the stored pointers
    // are not dereferenced.
    std::erase_if(g_Gestures, [&](const std::unique_ptr<CGesture>& g) {
        return std::find(finished.begin(), finished.end(), g.get()) != finished.end();
    });
    // This comes after the deletion so that a finger whose recogniser just finished is picked up
    // at once. The new recogniser gets its first Update in the next step.
    for (int32_t d = 0; d < kMouseDeviceCount; ++d) {
        if (!g_MouseHeld[d][0]) continue;
        const bool used = std::any_of(g_Gestures.begin(), g_Gestures.end(),
                                      [d](const std::unique_ptr<CGesture>& g) { return g->UsesDevice(d); });
        if (!used)
            g_Gestures.push_back(
                std::make_unique<CGestureUnknown>(d, now, RawPoint{DeviceMouseRawX(d), DeviceMouseRawY(d)}));
    }
    Gesture_StartPinch(now);
    Gesture_StartRotate(now);
}

}  // namespace

void Gesture_Update() { Step(true); }
// The recognisers still advance and fill the queue; only the event pass is left out.
void Gesture_UpdateWithoutDelivery() { Step(false); }

void Gesture_Shutdown()
{
    g_Gestures.clear();
    DestroyQueue();
    Touch_FreeAll();
}

int32_t Gesture_QueuedCount() { return static_cast<int32_t>(s_gestureQueue.size()); }

// The pointer is good only until the queue next grows or is cleared.
const GestureEvent* Gesture_QueuedEvent(int32_t index)
{
    if (index < 0 || index >= Gesture_QueuedCount()) return nullptr;
    return &s_gestureQueue[static_cast<size_t>(index)];
}

// Kind 3 gives subtype 3, or 67 for the global form; a kind outside 0 to 12 gives -1.
int32_t Gesture_KindToSubtype(int32_t kind, bool global)
{
    if (kind < 0 || kind > kLastKind) return -1;
    return global ? kGlobalOffset + kind : kind;
}

void Gesture_Queue(int32_t kind, int32_t mapIndex, const std::vector<int32_t>& touched)
{
    s_gestureQueue.push_back(GestureEvent{kind, mapIndex, touched});
}

int32_t Gesture_NextId() { return s_nextGestureId++; }

void CollectTouchedInstances(int32_t type, int32_t subtype, float x, float y, std::vector<int32_t>& ids, bool append)
{
    if (!append) ids.clear();
    float rx = 0, ry = 0;
    // The lookup goes through the room mapping whatever view the gesture has, and is truncated
    // before and after, so the test is made at whole room coordinates.
    Mouse_WindowToRoom(static_cast<float>(GestureTrunc(x)), static_cast<float>(GestureTrunc(y)), &rx, &ry);
    const float px = static_cast<float>(GestureTrunc(rx)), py = static_cast<float>(GestureTrunc(ry));
    ForEachEventInstance(type, subtype, [&](CInstance* i) {
        if (!Instance_CollisionPoint(i, px, py, true)) return;
        // An instance with several of the drag events would otherwise be listed once for each of
        // them.
        if (append && std::find(ids.begin(), ids.end(), i->i_id) != ids.end()) return;
        ids.push_back(i->i_id);
    });
}

void Gesture_ConvertPoint(float x, float y, int32_t view, double* roomX, double* roomY)
{
    // The midpoint of a pinch can be fractional: 150.5 is converted as 150, while the raw entry of
    // the event keeps 150.5.
    const float ix = static_cast<float>(GestureTrunc(x)), iy = static_cast<float>(GestureTrunc(y));
    float rx = 0, ry = 0;
    if (view != -1)
        Mouse_WindowToView(view, ix, iy, &rx, &ry);
    else
        Mouse_WindowToRoom(ix, iy, &rx, &ry);
    *roomX = rx;
    *roomY = ry;
}

void Gesture_GuiPoint(float x, float y, double* guiX, double* guiY)
{
    float gx = 0, gy = 0;
    TransformDevicePoint(x, y, &gx, &gy);
    *guiX = gx;
    *guiY = gy;
}

void Gesture_SetClockForTests(int64_t (*clock)()) { s_gestureClock = clock; }

void Gesture_ResetForTests()
{
    Gesture_Shutdown();
    s_nextGestureId = 0;
    Touch_ResetIds();
    s_listedObjects = -1;
}

int32_t Gesture_TouchRecordCount() { return static_cast<int32_t>(g_TouchRecords.size()); }
int32_t Gesture_RecogniserCount() { return static_cast<int32_t>(g_Gestures.size()); }
