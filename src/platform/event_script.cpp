/*
 * Turns a text script into a list of SDL events and virtual pad actions, then releases them to SDL
 * as frames end. One process-wide state holds the list, a cursor and the count of ended frames:
 * parsing fills the list, EventScript_FrameEnded moves the count, and the two Start calls send
 * whatever is due from the cursor on. Ordinary events go through SDL's queue, while pad lines act
 * directly on a virtual joystick that the same state owns.
 */
#include "platform/event_script.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/dialogs.h"

namespace {

enum class PadAction { None, Attach, Button, Axis, Detach };

struct ScriptedEvent {
    int64_t frame = 0;
    SDL_Event event{};
    PadAction pad = PadAction::None;  // the event is pushed when None
    int32_t control = 0;              // the pad's button or axis
    int32_t value = 0;                // pressed (1 or 0) or the axis value
    int32_t line = 0;
};

struct EventScript {
    std::vector<ScriptedEvent> events;  // in file order
    // Index of the first event not yet released; it only grows until EventScript_Clear.
    size_t next = 0;
    int64_t framesEnded = 0;
    bool loaded = false;
    SDL_Joystick* pad = nullptr;  // the virtual pad plugged in
};

EventScript& Script()
{
    static EventScript script;
    return script;
}

// Exclusive on both sides: 1048575 passes, 1048576 makes the line malformed.
constexpr int32_t kCoordinateLimit = 1 << 20;

bool ReadCoordinates(std::istringstream& in, int32_t* x, int32_t* y)
{
    if (!(in >> *x >> *y)) return false;
    return *x > -kCoordinateLimit && *x < kCoordinateLimit && *y > -kCoordinateLimit && *y < kCoordinateLimit;
}

bool ParseKey(const std::string& what, std::istringstream& in, SDL_Event* e)
{
    std::string name;
    // The name is the whole rest of the line, because SDL key names may hold spaces. Trailing
    // spaces therefore count as part of it.
    std::getline(in >> std::ws, name);
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    e->type = what == "keydown" ? SDL_KEYDOWN : SDL_KEYUP;
    e->key.state = what == "keydown" ? SDL_PRESSED : SDL_RELEASED;
    e->key.keysym.scancode = scancode;
    e->key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    // A key without a symbol in the current layout gets the keycode built from its scancode, so
    // the event still tells keys apart by sym.
    if (e->key.keysym.sym == SDLK_UNKNOWN) e->key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
    return true;
}

bool ParseButton(const std::string& what, std::istringstream& in, SDL_Event* e)
{
    int32_t button = 0, x = 0, y = 0;
    if (!(in >> button) || !ReadCoordinates(in, &x, &y)) return false;
    // The script counts left, right, middle, but SDL counts left, middle, right: script button 2
    // becomes SDL's 3, and 3 becomes 2.
    static const Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 1 || button > 3) return false;
    e->type = what == "buttondown" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e->button.button = kButtons[button - 1];
    e->button.state = what == "buttondown" ? SDL_PRESSED : SDL_RELEASED;
    e->button.x = x;
    e->button.y = y;
    return true;
}

bool ParsePad(const std::string& what, std::istringstream& in, ScriptedEvent* out)
{
    std::string name, rest;
    if (what == "padattach" || what == "paddetach") {
        out->pad = what == "padattach" ? PadAction::Attach : PadAction::Detach;
        // The read has to fail for the line to be good: any further word makes it malformed.
        return !(in >> rest);
    }
    if (!(in >> name)) return false;
    if (what == "padbutton") {
        std::string state;
        out->pad = PadAction::Button;
        out->control = SDL_GameControllerGetButtonFromString(name.c_str());
        if (out->control == SDL_CONTROLLER_BUTTON_INVALID || !(in >> state) || (state != "down" && state != "up"))
            return false;
        out->value = state == "down" ? 1 : 0;
        return !(in >> rest);
    }
    if (what != "padaxis") return false;
    long value = 0;
    out->pad = PadAction::Axis;
    out->control = SDL_GameControllerGetAxisFromString(name.c_str());
    // This range is exactly that of Sint16, so the cast in ActOnPad loses nothing.
    if (out->control == SDL_CONTROLLER_AXIS_INVALID || !(in >> value) || value < -32768 || value > 32767) return false;
    out->value = static_cast<int32_t>(value);
    return !(in >> rest);
}

// Reads the frame and the verb, then hands the stream on at the arguments: "12 keydown Left Shift"
// gives frame 12 and verb keydown, and ParseKey reads "Left Shift". After false, *out may be half
// filled and must be dropped.
bool ParseLine(const std::string& line, ScriptedEvent* out)
{
    std::istringstream in(line);
    std::string what;
    if (!(in >> out->frame >> what) || out->frame < 1) return false;
    if (what.compare(0, 3, "pad") == 0) return ParsePad(what, in, out);
    SDL_Event& e = out->event;
    e = SDL_Event{};
    if (what == "keydown" || what == "keyup") return ParseKey(what, in, &e);
    if (what == "buttondown" || what == "buttonup") return ParseButton(what, in, &e);
    if (what == "move") {
        int32_t x = 0, y = 0;
        if (!ReadCoordinates(in, &x, &y)) return false;
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return true;
    }
    if (what == "focus" || what == "unfocus") {
        std::string rest;
        e.type = SDL_WINDOWEVENT;
        e.window.event = what == "focus" ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        return !(in >> rest);
    }
    if (what == "close") {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        return true;
    }
    if (what == "text") {
        std::string text;
        std::getline(in >> std::ws, text);
        // The terminating zero has to fit in the event's fixed array as well, hence >= and not >.
        if (text.empty() || text.size() >= sizeof e.text.text) return false;
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, text.c_str(), text.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

int32_t EventScript_Parse(const std::string& text, std::FILE* messages)
{
    // Clearing also unplugs the previous script's pad and sets the frame count back to 0, so the
    // new script's frame numbers count from this call.
    EventScript_Clear();
    EventScript& script = Script();
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0, bad = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Files with CRLF line ends leave a '\r' here, which would otherwise end up in a key name
        // or in typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        ScriptedEvent event;
        event.line = number;
        if (ParseLine(line, &event)) {
            script.events.push_back(event);
        } else {
            if (messages) std::fprintf(messages, "event script: line %d is malformed; skipped\n", number);
            ++bad;
        }
    }
    return bad;
}

void EventScript_LoadFromEnvironment()
{
    if (Script().loaded) return;
    Script().loaded = true;
    const char* path = std::getenv("KORVELT_TEST_EVENTS");
    if (!path || !*path) return;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "event script: cannot read %s\n", path);
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    EventScript_Parse(text.str());
}

namespace {

// Input goes to the window in front: an open dialog's, else the game's (0).
void AddressTo(SDL_Event* event, uint32_t window)
{
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: event->key.windowID = window; break;
    case SDL_TEXTINPUT: event->text.windowID = window; break;
    case SDL_MOUSEMOTION: event->motion.windowID = window; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: event->button.windowID = window; break;
    case SDL_WINDOWEVENT: event->window.windowID = window; break;
    default: break;
    }
}

}  // namespace

void EventScript_FrameEnded() { ++Script().framesEnded; }

namespace {

// Plugs in a virtual Xbox 360 controller and opens it for its values.
SDL_Joystick* AttachPad()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x045E;
    desc.product_id = 0x028E;
    desc.name = "Scripted pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

void DetachPad(SDL_Joystick* pad)
{
    // The ID must be read while the handle is still open. Detaching needs a device index, which
    // can shift as devices come and go, so the loop finds the current one by ID.
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

// Attaching while a pad is plugged in keeps that pad and counts as success. The one message covers
// both a missing pad and a refusal by SDL, and the caller moves on to the next event either way.
void ActOnPad(EventScript& script, const ScriptedEvent& e)
{
    bool done = true;
    if (e.pad == PadAction::Attach) {
        if (!script.pad) script.pad = AttachPad();
        done = script.pad != nullptr;
    } else if (!script.pad) {
        done = false;
    } else if (e.pad == PadAction::Detach) {
        DetachPad(script.pad);
        script.pad = nullptr;
    } else if (e.pad == PadAction::Button) {
        done = SDL_JoystickSetVirtualButton(script.pad, e.control, static_cast<Uint8>(e.value)) == 0;
    } else {
        done = SDL_JoystickSetVirtualAxis(script.pad, e.control, static_cast<Sint16>(e.value)) == 0;
    }
    if (!done) std::fprintf(stderr, "event script: line %d: no pad to act on; skipped\n", e.line);
}

void PushThrough(int64_t frame)
{
    EventScript& script = Script();
    // File order wins over frame numbers, because the loop stops at the first event not yet due.
    // If a line for frame 9 comes before one for frame 2, the second waits until frame 9 is due
    // and both go out in the same call.
    while (script.next < script.events.size() && script.events[script.next].frame <= frame) {
        const ScriptedEvent& scripted = script.events[script.next];
        if (scripted.pad != PadAction::None) {
            ActOnPad(script, scripted);
        } else {
            SDL_Event event = scripted.event;
            // The window is looked up for each event as it is released, not when the script is
            // parsed, so it follows the dialogs open at that moment. The copy keeps the stored
            // event unchanged.
            AddressTo(&event, Dialogs_QueuedWindowId());
            SDL_PushEvent(&event);
        }
        ++script.next;
    }
}

}  // namespace

// May run many times per frame: the cursor has already passed what was released, so nothing goes
// out twice.
void EventScript_StartDrain() { PushThrough(Script().framesEnded); }

// Treats the running frame as ended. With 4 frames ended, this releases events up to frame 5,
// where EventScript_StartDrain stops at 4; the drain after frame 5 then finds them already gone.
void EventScript_StartLook() { PushThrough(Script().framesEnded + 1); }

int32_t EventScript_Pending() { return static_cast<int32_t>(Script().events.size() - Script().next); }

void EventScript_Clear()
{
    // The pad has to go first: the assignment below overwrites the pointer needed to close and
    // detach it.
    if (Script().pad) DetachPad(Script().pad);
    Script() = EventScript{};
    // The fresh state has this flag off. Setting it again keeps a later
    // EventScript_LoadFromEnvironment from replacing a script that was parsed directly or cleared
    // on purpose.
    Script().loaded = true;
}
