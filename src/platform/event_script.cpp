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

struct ScriptedEvent {
    int64_t frame = 0;
    SDL_Event event{};
};

struct EventScript {
    std::vector<ScriptedEvent> events;  // in file order
    size_t next = 0;
    int64_t framesEnded = 0;
    bool loaded = false;
};

EventScript& Script()
{
    static EventScript script;
    return script;
}

constexpr int32_t kCoordinateLimit = 1 << 20;

bool ReadCoordinates(std::istringstream& in, int32_t* x, int32_t* y)
{
    if (!(in >> *x >> *y)) return false;
    return *x > -kCoordinateLimit && *x < kCoordinateLimit && *y > -kCoordinateLimit && *y < kCoordinateLimit;
}

bool ParseKey(const std::string& what, std::istringstream& in, SDL_Event* e)
{
    std::string name;
    std::getline(in >> std::ws, name);
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    e->type = what == "keydown" ? SDL_KEYDOWN : SDL_KEYUP;
    e->key.state = what == "keydown" ? SDL_PRESSED : SDL_RELEASED;
    e->key.keysym.scancode = scancode;
    e->key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    if (e->key.keysym.sym == SDLK_UNKNOWN) e->key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
    return true;
}

bool ParseButton(const std::string& what, std::istringstream& in, SDL_Event* e)
{
    int32_t button = 0, x = 0, y = 0;
    if (!(in >> button) || !ReadCoordinates(in, &x, &y)) return false;
    static const Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 1 || button > 3) return false;
    e->type = what == "buttondown" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e->button.button = kButtons[button - 1];
    e->button.state = what == "buttondown" ? SDL_PRESSED : SDL_RELEASED;
    e->button.x = x;
    e->button.y = y;
    return true;
}

bool ParseLine(const std::string& line, ScriptedEvent* out)
{
    std::istringstream in(line);
    std::string what;
    if (!(in >> out->frame >> what) || out->frame < 1) return false;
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
    if (what == "close") {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        return true;
    }
    if (what == "text") {
        std::string text;
        std::getline(in >> std::ws, text);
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
    EventScript& script = Script();
    script = EventScript{};
    script.loaded = true;
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0, bad = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        ScriptedEvent event;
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
    default: break;
    }
}

}  // namespace

void EventScript_FrameEnded() { ++Script().framesEnded; }

namespace {

void PushThrough(int64_t frame)
{
    EventScript& script = Script();
    while (script.next < script.events.size() && script.events[script.next].frame <= frame) {
        SDL_Event event = script.events[script.next].event;
        AddressTo(&event, Dialogs_QueuedWindowId());
        SDL_PushEvent(&event);
        ++script.next;
    }
}

}  // namespace

void EventScript_StartDrain() { PushThrough(Script().framesEnded); }

void EventScript_StartLook() { PushThrough(Script().framesEnded + 1); }

int32_t EventScript_Pending() { return static_cast<int32_t>(Script().events.size() - Script().next); }

void EventScript_Clear()
{
    Script() = EventScript{};
    Script().loaded = true;
}
