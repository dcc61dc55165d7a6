// The one-finger recognisers: a new finger is unclassified until it lifts
// (a tap), or is held or moved long enough (a drag). A tap near the last one
// within the double-tap time counts up and starts a double tap.
#include <cmath>

#include "data/ds_pools.h"
#include "gfx/mouse_mapping.h"
#include "input/device_point.h"
#include "input/gesture_recognisers.h"
#include "input/gesture_settings.h"
#include "input/gestures.h"
#include "input/io_state.h"
#include "platform/display_dpi.h"

namespace {

// These numbers are used both as the kind of a queued event and as the subtype by which instances
// are looked up, so changing one changes both.
constexpr int32_t kTap = 0, kDoubleTap = 1, kDragStart = 2, kDragging = 3, kDragEnd = 4, kFlick = 5;

// Each axis is divided by its own DPI before the length is taken, so limits in inches hold where
// the two densities differ. At 100 DPI both ways, points 6 and 8 pixels apart give 0.06 and 0.08,
// so 0.1 inch.
float InchesBetween(RawPoint a, RawPoint b)
{
    const float dx = static_cast<float>(b.x - a.x) / PlatformDpiX();
    const float dy = static_cast<float>(b.y - a.y) / PlatformDpiY();
    return std::sqrt(dx * dx + dy * dy);
}

RawPoint DevicePoint(int32_t device) { return {DeviceMouseRawX(device), DeviceMouseRawY(device)}; }

}  // namespace

CGesture::CGesture() : id(Gesture_NextId()) {}

// Making previous equal to current lets the first UpdateMotion measure from the given point. The
// view is left at -1 for UpdateMotion to find.
void CSingleFingerGesture::Begin(int32_t d, int64_t now, RawPoint currentPoint, RawPoint startPoint)
{
    device = d;
    state = 0;
    startTime = lastUpdateTime = now;
    current = previous = currentPoint;
    start = startPoint;
}

bool CSingleFingerGesture::FingerDown() const
{
    // The range is tested before g_MouseHeld is indexed; a device outside it counts as lifted.
    return device >= 0 && device < kMouseDeviceCount && g_MouseHeld[device][0] != 0;
}

// This is the length of the last frame's motion, not the distance from start. A finger creeping
// 0.02 inches a frame stays under a dragDistance of 0.1 and becomes a drag through dragTime
// instead.
float CSingleFingerGesture::MotionInches() const { return InchesBetween({0, 0}, motion); }

void CSingleFingerGesture::UpdateMotion(int64_t)
{
    // After a lift, current, previous and motion keep the values of the last held frame. The tap's
    // position and the drag's final speed are read from them.
    if (!FingerDown()) return;
    previous = current;
    current = DevicePoint(device);
    motion = {current.x - previous.x, current.y - previous.y};
    // Once a view is found it stays for the life of the recogniser, so the points of a drag that
    // crosses into another view are still converted through the first one.
    if (view == -1) view = Mouse_GetViewUnder(static_cast<float>(current.x), static_cast<float>(current.y));
}

int32_t CSingleFingerGesture::BuildEventMap(RawPoint at, RawPoint from) const
{
    double rx = 0, ry = 0, prx = 0, pry = 0, gx = 0, gy = 0, pgx = 0, pgy = 0, sgx = 0, sgy = 0, srx = 0, sry = 0;
    const auto fx = [](int32_t v) { return static_cast<float>(v); };
    Gesture_ConvertPoint(fx(at.x), fx(at.y), view, &rx, &ry);
    Gesture_ConvertPoint(fx(from.x), fx(from.y), view, &prx, &pry);
    Gesture_ConvertPoint(fx(start.x), fx(start.y), view, &srx, &sry);
    Gesture_GuiPoint(fx(at.x), fx(at.y), &gx, &gy);
    Gesture_GuiPoint(fx(from.x), fx(from.y), &pgx, &pgy);
    Gesture_GuiPoint(fx(start.x), fx(start.y), &sgx, &sgy);
    // The diff entries subtract points that were already converted, so diffX is in room units,
    // guidiffX in GUI units and rawdiffX in window pixels.
    const struct {
        const char* key;
        double value;
    } entries[] = {
        {"gesture", static_cast<double>(id)},
        {"touch", static_cast<double>(device)},
        {"posX", rx},
        {"posY", ry},
        {"rawposX", static_cast<double>(at.x)},
        {"rawposY", static_cast<double>(at.y)},
        {"guiposX", gx},
        {"guiposY", gy},
        {"diffX", rx - prx},
        {"diffY", ry - pry},
        {"rawdiffX", static_cast<double>(at.x) - from.x},
        {"rawdiffY", static_cast<double>(at.y) - from.y},
        {"guidiffX", gx - pgx},
        {"guidiffY", gy - pgy},
        {"rawstartposX", static_cast<double>(start.x)},
        {"rawstartposY", static_cast<double>(start.y)},
        {"guistartposX", sgx},
        {"guistartposY", sgy},
        {"viewstartposX", srx},
        {"viewstartposY", sry},
    };
    const int32_t map = DsMapCreate();
    for (const auto& e : entries) DsMapAddRealChecked(map, e.key, e.value);
    return map;
}

void CSingleFingerGesture::Post(int32_t eventKind, RawPoint at, RawPoint from, const char* extraKey, double extra,
                                bool collect)
{
    const int32_t map = BuildEventMap(at, from);
    if (extraKey) DsMapAddRealChecked(map, extraKey, extra);
    // Without collect the event goes to whatever touched already holds, which is how a drag keeps
    // reporting to the instances it began on.
    if (collect)
        CollectTouchedInstances(kGestureEventType, eventKind, static_cast<float>(at.x), static_cast<float>(at.y),
                                touched, false);
    Gesture_Queue(eventKind, map, touched);
}

CGestureUnknown::CGestureUnknown(int32_t d, int64_t now, RawPoint at)
{
    kind = 0;
    Begin(d, now, at, at);
}

void CGestureUnknown::Update(int64_t now)
{
    UpdateMotion(now);
    if (!FingerDown()) {
        // The push may move the vector's storage, but this object sits behind a unique_ptr, so its
        // fields can still be read. The tap is updated later in the same walk.
        g_Gestures.push_back(std::make_unique<CGestureTap>(device, now, current, start));
        Finish();
    } else if (now - startTime > g_GestureSettings.dragTime || MotionInches() > g_GestureSettings.dragDistance) {
        // The drag is given start rather than current, so it begins where the finger came down and
        // not where it was recognised.
        g_Gestures.push_back(std::make_unique<CGestureDrag>(device, now, start));
        Finish();
    }
}

CGestureTap::CGestureTap(int32_t d, int64_t now, RawPoint currentPoint, RawPoint startPoint)
{
    kind = 1;
    Begin(d, now, currentPoint, startPoint);
}

void CGestureTap::Update(int64_t now)
{
    // The finger may come down again for a second tap: its position is
    // followed like any other finger's.
    UpdateMotion(now);
    if (g_GestureSettings.tapCount)
        UpdateCounting(now);
    else
        UpdateSingle(now);
}

// State 0 posts the first tap, state 1 waits with the finger up, and state 2 has the finger down
// again. With a doubleTapTime of 100000, a finger back after 80000 microseconds enters state 2;
// its lift posts tapcount 2 and returns to state 1 with a fresh wait.
void CGestureTap::UpdateCounting(int64_t now)
{
    const GestureSettings& s = g_GestureSettings;
    switch (state) {
    case 0:
        tapCount = 1;
        Post(kTap, current, previous, "tapcount", 1, true);
        startTime = now;
        state = 1;
        break;
    case 1:
        if (now - startTime > s.doubleTapTime) {
            // If the finger is down at this point, the step deletes this recogniser and then finds
            // the device unused, so it gets a new unclassified recogniser in the same step.
            Finish();
        } else if (FingerDown()) {
            if (InchesBetween(start, current) < s.doubleTapDistance) {
                startTime = now;
                state = 2;
                // Only the second tap starts a double tap; at the third and later ones tapCount is
                // already above 1.
                if (tapCount == 1) g_Gestures.push_back(std::make_unique<CGestureDoubleTap>(device, now, current));
            } else {
                Finish();
            }
        }
        break;
    case 2:
        if (FingerDown()) {
            if (now - startTime > s.dragTime || MotionInches() > s.dragDistance) {
                g_Gestures.push_back(std::make_unique<CGestureDrag>(device, now, start));
                Finish();
            }
        } else {
            ++tapCount;
            Post(kTap, current, previous, "tapcount", tapCount, true);
            startTime = now;
            state = 1;
        }
        break;
    default: break;
    }
}

void CGestureTap::UpdateSingle(int64_t now)
{
    const GestureSettings& s = g_GestureSettings;
    // Without counting, the tap is held back until doubleTapTime has passed, because a finger
    // coming down nearby turns it into a double tap and no single tap is posted here.
    if (now - startTime <= s.doubleTapTime) {
        if (!FingerDown()) return;
        if (InchesBetween(start, current) < s.doubleTapDistance)
            g_Gestures.push_back(std::make_unique<CGestureDoubleTap>(device, now, current));
        else
            Post(kTap, current, previous, "tapcount", 1, true);
        Finish();
        return;
    }
    Post(kTap, current, previous, "tapcount", 1, true);
    Finish();
}

CGestureDoubleTap::CGestureDoubleTap(int32_t d, int64_t now, RawPoint at) : CGestureTap(d, now, at, at)
{
    // The base constructor has set kind to 1, so this has to come after it.
    kind = 2;
}

void CGestureDoubleTap::Update(int64_t now)
{
    const GestureSettings& s = g_GestureSettings;
    UpdateMotion(now);
    if (!FingerDown()) {
        Post(kDoubleTap, current, previous, nullptr, 0, true);
        Finish();
        return;
    }
    if (now - startTime <= s.dragTime && MotionInches() <= s.dragDistance) return;
    // With counting on, the CGestureTap in state 2 applies the same limits and pushes the drag
    // itself, so another one here would give two drags for one finger. With counting off that tap
    // has already finished, and its held-back event is posted here.
    if (!s.tapCount) {
        g_Gestures.push_back(std::make_unique<CGestureDrag>(device, now, start));
        Post(kTap, start, previous, "tapcount", 1, true);
    }
    Finish();
}

CGestureDrag::CGestureDrag(int32_t d, int64_t now, RawPoint at)
{
    kind = 3;
    Begin(d, now, at, at);
}

void CGestureDrag::Update(int64_t now)
{
    UpdateMotion(now);
    if (state == 0) {
        const float sx = static_cast<float>(start.x), sy = static_cast<float>(start.y);
        // The list is gathered once for all four drag subtypes at the start point. An instance
        // that has only the drag-end event is therefore already in it when the finger lifts
        // elsewhere.
        CollectTouchedInstances(kGestureEventType, kDragStart, sx, sy, touched, false);
        for (int32_t subtype : {kDragging, kDragEnd, kFlick})
            CollectTouchedInstances(kGestureEventType, subtype, sx, sy, touched, true);
        Post(kDragStart, start, start, nullptr, 0, false);
        state = 1;
        return;
    }
    if (FingerDown()) {
        // A finger held still queues nothing.
        if (!(current == previous)) Post(kDragging, current, previous, nullptr, 0, false);
        return;
    }
    double vx = 0, vy = 0;
    // lastUpdateTime is still the previous frame's here, since the step sets it after Update. The
    // test avoids a division by zero and leaves the speed at 0. A last motion of 10 pixels over
    // 16000 microseconds gives 625 pixels a second, at 96 DPI about 6.5 inches a second, which is
    // a flick at the default limit of 2.
    if (now != lastUpdateTime) {
        const double seconds = static_cast<double>(now - lastUpdateTime) / 1000000.0;
        vx = std::trunc((current.x - previous.x) / seconds);
        vy = std::trunc((current.y - previous.y) / seconds);
    }
    const double ix = vx / PlatformDpiX(), iy = vy / PlatformDpiY();
    const bool flick = std::sqrt(ix * ix + iy * iy) > g_GestureSettings.flickSpeed;
    Post(kDragEnd, current, previous, "isflick", flick ? 1 : 0, false);
    if (flick) {
        // Instances under the lift point join those from the start point, but only after the
        // drag-end event was queued.
        CollectTouchedInstances(kGestureEventType, kFlick, static_cast<float>(current.x),
                                static_cast<float>(current.y), touched, true);
        Post(kFlick, current, previous, nullptr, 0, false);
    }
    Finish();
}
