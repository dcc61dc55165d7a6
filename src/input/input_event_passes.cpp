#include "input/input_event_passes.h"

#include <cmath>
#include <cstring>

#include "core/header_flags.h"
#include "data/async_event_maps.h"
#include "game/event_dispatch.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_collision.h"
#include "game/object_definitions.h"
#include "gfx/mouse_mapping.h"
#include "input/gestures.h"
#include "input/io_state.h"
#include "debug/profiler.h"

uint8_t WindowVisibleFlag = 1;

namespace {

constexpr int32_t kFirstScannedKey = 8;
constexpr int32_t kKeyGroup = 8;

bool AnyKeyInGroup(int32_t first)
{
    uint64_t held, pressed, released;
    std::memcpy(&held, g_KeyHeld + first, sizeof held);
    std::memcpy(&pressed, g_KeyPressed + first, sizeof pressed);
    std::memcpy(&released, g_KeyReleased + first, sizeof released);
    return (held | pressed | released) != 0;
}
// Mouse-over state: bits 0-1 the last result, bits 2-3 its change.
constexpr uint16_t kOver = 1;
constexpr uint16_t kNotOver = 2;
constexpr uint16_t kResultBits = 3;
constexpr uint16_t kBecameOver = 4;
constexpr uint16_t kBecameNotOver = 8;

struct MouseEventPoint {
    int32_t x = 0, y = 0;
};
MouseEventPoint s_mouse, s_previousMouse;

bool Skipped(const CInstance* i, uint64_t pass)
{
    return (i->flags & (kInstDestroyed | kInstDeactivated)) != 0 || i->creationStamp > pass;
}

// Runs fn(instance) on the live (not destroyed, not deactivated) own
// instances of every object listed for (type, subtype).
template <class Fn>
void WalkListed(int32_t type, int32_t subtype, Fn&& fn)
{
    for (int32_t k = 0;; ++k) {
        int32_t count = 0;
        const int32_t* objects = EventObjectList_Items(type, subtype, &count);
        if (k >= count) break;
        const CObjectDef* object = ObjectTable_Lookup(objects[k]);
        if (!object) continue;
        for (ObjectInstanceNode* node = object->ownInstances.first; node && node->element;) {
            ObjectInstanceNode* next = node->next;
            CInstance* i = node->element;
            if (!(i->flags & (kInstDestroyed | kInstDeactivated))) fn(i);
            node = next;
        }
    }
}

// WalkListed less the instances created during pass number `pass`.
template <class Fn>
void WalkPass(int32_t type, int32_t subtype, uint64_t pass, Fn&& fn)
{
    WalkListed(type, subtype, [&](CInstance* i) {
        if (i->creationStamp <= pass) fn(i);
    });
}

void RunInputOnAll(int32_t type, int32_t subtype)
{
    WalkPass(type, subtype, EventPassCounter++, [&](CInstance* i) { PerformEventSafe(i, i, type, subtype); });
}

bool UnderMouse(CInstance* i)
{
    return Instance_CollisionPoint(i, static_cast<float>(s_mouse.x), static_cast<float>(s_mouse.y), true);
}

// Room positions far outside int32 (a degenerate view) saturate.
int32_t TruncateToInt(float value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483520.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void ButtonPass()
{
    bool any = false;
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_IsMouseButtonDown(b, 0) && !IO_IsMouseButtonPressed(b, 0)) continue;
        any = true;
        MouseEventPass(b - 1);
        GlobalMouseEventPass(49 + b);
    }
    if (!any) MouseEventPass(kMouseNoButton);
}

void PressPass()
{
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_IsMouseButtonPressed(b, 0)) continue;
        MouseEventPass(3 + b);
        GlobalMouseEventPass(kMouseGlobalPress);
        GlobalMouseEventPass(52 + b);
    }
}

void ReleasePass()
{
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_IsMouseButtonReleased(b, 0)) continue;
        MouseEventPass(6 + b);
        GlobalMouseEventPass(kMouseGlobalRelease);
        GlobalMouseEventPass(55 + b);
    }
}

void TestMouseOver(CInstance* i, uint64_t pass)
{
    const uint16_t result = UnderMouse(i) ? kOver : kNotOver;
    const uint16_t old = i->hoverState & kResultBits;
    i->hoverState = static_cast<uint16_t>(result | ((old ^ result) << 2));
    i->creationStamp = pass;
}

void DeliverGesture(const GestureEvent& event)
{
    const int32_t local = Gesture_KindToSubtype(event.kind, false);
    const int32_t global = Gesture_KindToSubtype(event.kind, true);
    const uint64_t pass = EventPassCounter++;
    EventDataMapId = event.mapIndex;
    for (const int32_t id : event.touched) {
        if (id < 0) continue;
        CInstance* i = FindInstanceById(id);
        if (!i || Skipped(i, pass) || !i->object || !i->object->HasEvent(kEventGesture, local)) continue;
        PerformEventSafe(i, i, kEventGesture, local);
    }
    WalkPass(kEventGesture, global, pass, [&](CInstance* i) { PerformEventSafe(i, i, kEventGesture, global); });
    EventDataMapId = -1;
}

}  // namespace

void KeyboardEventPass(int32_t subtype) { RunInputOnAll(kEventKeyboard, subtype); }
void KeyPressEventPass(int32_t subtype) { RunInputOnAll(kEventKeyPress, subtype); }
void KeyReleaseEventPass(int32_t subtype) { RunInputOnAll(kEventKeyRelease, subtype); }
void GlobalMouseEventPass(int32_t subtype) { RunInputOnAll(kEventMouse, subtype); }

void MouseEventPass(int32_t subtype)
{
    WalkPass(kEventMouse, subtype, EventPassCounter++, [&](CInstance* i) {
        if (UnderMouse(i)) PerformEventSafe(i, i, kEventMouse, subtype);
    });
}

void MouseEnterLeavePass()
{
    const uint64_t n = EventPassCounter++;
    // An instance whose object has both events is tested once: its mark
    // becomes n, and marks of n or more are passed over.
    for (const int32_t subtype : {kMouseEnter, kMouseLeave})
        WalkListed(kEventMouse, subtype, [&](CInstance* i) {
            if (i->creationStamp < n) TestMouseOver(i, n);
        });
    WalkPass(kEventMouse, kMouseEnter, EventPassCounter++, [](CInstance* i) {
        if ((i->hoverState & kBecameOver) && (i->hoverState & kOver)) PerformEventSafe(i, i, kEventMouse, kMouseEnter);
    });
    WalkPass(kEventMouse, kMouseLeave, EventPassCounter++, [](CInstance* i) {
        if ((i->hoverState & kBecameNotOver) && (i->hoverState & kNotOver))
            PerformEventSafe(i, i, kEventMouse, kMouseLeave);
    });
}

void GestureEventPass()
{
    for (int32_t e = 0; e < Gesture_QueuedCount(); ++e)
        if (const GestureEvent* event = Gesture_QueuedEvent(e)) DeliverGesture(*event);
}

void HandleKeyboardEvents()
{
    bool anyHeld = g_AnyKeyHeld || g_AnyKeyPressed;
    bool anyPressed = g_AnyKeyPressed != 0;
    bool anyReleased = g_AnyKeyReleased != 0;
    // Eight keys at a time: a group with no key held, pressed or released is
    // passed over. Each group is read when the scan reaches it, and its keys
    // one by one after that, so what an earlier key's events change is seen
    // as a key-by-key scan sees it.
    static_assert(kFirstScannedKey % kKeyGroup == 0 && kKeyCount % kKeyGroup == 0);
    for (int32_t group = kFirstScannedKey; group < kKeyCount; group += kKeyGroup) {
        if (!AnyKeyInGroup(group)) continue;
        for (int32_t k = group; k < group + kKeyGroup; ++k) {
            if (g_KeyHeld[k] || g_KeyPressed[k]) {
                KeyboardEventPass(k);
                anyHeld = true;
            }
            if (g_KeyPressed[k]) {
                KeyPressEventPass(k);
                anyPressed = true;
            }
            if (g_KeyReleased[k]) {
                KeyReleaseEventPass(k);
                anyReleased = true;
            }
        }
    }
    KeyboardEventPass(anyHeld ? kSubtypeAnyKey : kSubtypeNoKey);
    KeyPressEventPass(anyPressed ? kSubtypeAnyKey : kSubtypeNoKey);
    KeyReleaseEventPass(anyReleased ? kSubtypeAnyKey : kSubtypeNoKey);
}

void HandleMouseEvents()
{
    const bool profiled = ProfilerOn;
    if (profiled) Profiler_Begin(kProfileKindMarker, kProfileMarkerHandleMouse);
    if (WindowVisibleFlag) {
        Gesture_Update();
        s_previousMouse = s_mouse;
        s_mouse.x = TruncateToInt(Mouse_DeviceRoomX(0));
        s_mouse.y = TruncateToInt(Mouse_DeviceRoomY(0));
        // Older games see the held buttons before the presses of the frame.
        const bool version2 = GameVersion2Flag;
        if (!version2) ButtonPass();
        PressPass();
        if (version2) ButtonPass();
        ReleasePass();
        MouseEnterLeavePass();
        if (IO_GetMouseWheelUp(0)) GlobalMouseEventPass(kMouseWheelUp);
        if (IO_GetMouseWheelDown(0)) GlobalMouseEventPass(kMouseWheelDown);
    }
    if (profiled) Profiler_End();
}

void MouseEvent_Position(int32_t* x, int32_t* y)
{
    *x = s_mouse.x;
    *y = s_mouse.y;
}
