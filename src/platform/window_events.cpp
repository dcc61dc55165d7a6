// SDL's event queue turned into the window procedure's events.
#include <SDL.h>

#include <cstring>

#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/event_script.h"
#include "platform/gamepads.h"
#include "platform/window.h"
#include "platform/window_keys.h"

namespace {

// The two Shift keys as the events that passed the pump left them: SDL's own
// keyboard state knows nothing of events pushed onto its queue, this does.
bool s_shiftDown[2] = {false, false};

uint32_t KeyModifiers(Uint16 mod)
{
    // Left and right keys share a bit, because each KMOD mask used here covers both sides.
    uint32_t bits = 0;
    if (mod & KMOD_SHIFT) bits |= kWindowModShift;
    if (mod & KMOD_ALT) bits |= kWindowModAlt;
    if (mod & KMOD_CTRL) bits |= kWindowModControl;
    return bits;
}

int32_t ButtonNumber(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kWindowButtonLeft;
    case SDL_BUTTON_MIDDLE: return kWindowButtonMiddle;
    case SDL_BUTTON_RIGHT: return kWindowButtonRight;
    case SDL_BUTTON_X1: return kWindowButtonX1;
    case SDL_BUTTON_X2: return kWindowButtonX2;
    // 0 stands for a button with no number of its own; Translate drops such an event.
    default: return 0;
    }
}

bool TranslateWindowEvent(const SDL_WindowEvent& window, WindowEvent* out)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // For this kind, x and y carry the new width and height, not a position.
        out->kind = WindowEventKind::Resized;
        out->x = window.data1;
        out->y = window.data2;
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out->kind = WindowEventKind::FocusGained; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // No key up reaches a window without the focus.
        s_shiftDown[0] = s_shiftDown[1] = false;
        out->kind = WindowEventKind::FocusLost;
        return true;
    case SDL_WINDOWEVENT_CLOSE: out->kind = WindowEventKind::Close; return true;
    default: return false;
    }
}

bool TranslateKey(const SDL_KeyboardEvent& key, WindowEvent* out)
{
    // An unmapped key is dropped before anything else is recorded, so it changes neither the event
    // kind nor the Shift state.
    out->key = Window_VirtualKey(key.keysym.sym, key.keysym.scancode, &out->rightSide);
    if (out->key == 0) return false;
    out->kind = key.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
    out->repeat = key.repeat != 0;
    out->modifiers = KeyModifiers(key.keysym.mod);
    // Each side is kept apart, so letting go of one Shift while the other is held still leaves one
    // down. Strokes pushed by Window_InjectKey come through here too.
    if (out->key == kVkShift) s_shiftDown[out->rightSide ? 1 : 0] = key.type == SDL_KEYDOWN;
    return true;
}

bool TranslateWheel(const SDL_MouseWheelEvent& wheel, WindowEvent* out)
{
    // Positive means away from the user. A flipped wheel reports the opposite sign, so y = -1 with
    // SDL_MOUSEWHEEL_FLIPPED becomes 1. A purely sideways scroll has y = 0 and yields no event.
    int32_t delta = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
    if (delta == 0) return false;
    out->kind = WindowEventKind::Wheel;
    out->wheel = delta;
    out->modifiers = KeyModifiers(static_cast<Uint16>(SDL_GetModState()));
    // The wheel event does not say which buttons are held, so they are read from SDL's state at
    // the time of translation and share the modifiers field.
    const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
    if (held & SDL_BUTTON_LMASK) out->modifiers |= kWindowHeldLeft;
    if (held & SDL_BUTTON_RMASK) out->modifiers |= kWindowHeldRight;
    if (held & SDL_BUTTON_MMASK) out->modifiers |= kWindowHeldMiddle;
    return true;
}

// False means the event has no counterpart here, and PlatformWindow_NextEvent moves on to the next
// one. The output is cleared first so that no field survives from an earlier event.
bool Translate(const SDL_Event& event, WindowEvent* out)
{
    *out = WindowEvent{};
    switch (event.type) {
    case SDL_QUIT: out->kind = WindowEventKind::Quit; return true;
    case SDL_WINDOWEVENT: return TranslateWindowEvent(event.window, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(event.key, out);
    case SDL_TEXTINPUT:
        out->kind = WindowEventKind::Text;
        // The copy below takes SDL's whole text array, so this stops the build if the destination
        // ever becomes smaller.
        static_assert(sizeof(out->text) >= sizeof(event.text.text));
        std::memcpy(out->text, event.text.text, sizeof(event.text.text));
        out->text[sizeof(out->text) - 1] = '\0';
        return true;
    case SDL_MOUSEMOTION:
        out->kind = WindowEventKind::MouseMove;
        out->x = event.motion.x;
        out->y = event.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out->button = ButtonNumber(event.button.button);
        if (out->button == 0) return false;
        out->kind = event.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::ButtonDown : WindowEventKind::ButtonUp;
        out->x = event.button.x;
        out->y = event.button.y;
        return true;
    case SDL_MOUSEWHEEL: return TranslateWheel(event.wheel, out);
    // SDL announces a game controller both as a joystick and as a controller, so plugging in one
    // pad can give two DeviceAdded events.
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED: out->kind = WindowEventKind::DeviceAdded; return true;
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMOVED: out->kind = WindowEventKind::DeviceRemoved; return true;
    default: return false;
    }
}

}  // namespace

// Looks for a quit or close request without taking anything off the queue, so the same events
// still reach PlatformWindow_NextEvent later.
bool PlatformWindow_QuitPending()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    EventScript_StartLook();
    PlatformPads_PumpRead();
    // SDL_PeepEvents does not gather new input by itself; without this pump it would see just what
    // was already queued.
    SDL_PumpEvents();
    SDL_Event events[32];
    if (SDL_PeepEvents(events, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    // On an SDL error n is negative and the loop below is skipped.
    const int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    return false;
}

// Hands out one event per call. The caller repeats until it gets false, which means that the queue
// is empty or SDL's events are not running.
bool PlatformWindow_NextEvent(WindowEvent* out)
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    // A drain runs from the first call until the queue is empty.
    static bool draining = false;
    // This work belongs to the start of a drain, not to each event. The flag stays set when an
    // event is returned, so the next call carries on with the same drain.
    if (!draining) {
        draining = true;
        EventScript_StartDrain();
        Dialogs_PumpQueued();
        PlatformPads_PumpRead();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The dialog sees the event first; what it takes never becomes a WindowEvent.
        if (Dialogs_TakeWindowEvent(event)) continue;  // the open dialog's window
        if (Translate(event, out)) return true;
    }
    // An answer the drain's events gave the open dialog is handed over now,
    // as a dialog's button stores its answer at once: the next frame gets
    // it, whether or not the loop drains again before that frame.
    Dialogs_PumpQueued();
    // Cleared only once the queue has run dry, so the next call begins a new drain.
    draining = false;
    return false;
}

// Answers from the events translated so far, so it changes as PlatformWindow_NextEvent is called
// and not when the physical key moves.
bool PlatformKeyboard_ShiftDown(bool right) { return s_shiftDown[right ? 1 : 0]; }

void PlatformKeyboard_ResetShift() { s_shiftDown[0] = s_shiftDown[1] = false; }
