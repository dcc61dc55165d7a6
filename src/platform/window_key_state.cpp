// The keyboard as SDL sees it right now, and synthetic key strokes.
#include <SDL.h>

#include "platform/window_keys.h"

namespace {

// The virtual key a scancode gives on the current layout.
bool ScancodeIsKey(SDL_Scancode scancode, int32_t key, bool* right)
{
    const int32_t vk = Window_VirtualKey(SDL_GetKeyFromScancode(scancode), scancode, right);
    if (vk == 0) return false;
    if (vk == key) return true;
    // The sided codes: 160/161 Shift, 162/163 Control, 164/165 Alt.
    if (key >= kVkLeftShift && key <= kVkRightMenu) {
        // The sided codes run in left and right pairs, so half the offset picks the shared code
        // and an odd offset means right. Key 163 gives 16 + 3 / 2 = 17, Control, on the right
        // side.
        const int32_t shared = kVkShift + (key - kVkLeftShift) / 2;
        const bool wantRight = ((key - kVkLeftShift) % 2) == 1;
        return vk == shared && *right == wantRight;
    }
    return false;
}

SDL_Scancode ScancodeOf(int32_t key)
{
    bool right = false;
    // Scancode 0 is SDL_SCANCODE_UNKNOWN, so the search starts at 1. The lowest match wins: 13
    // finds Return before the keypad's Enter, and 16 finds the left Shift.
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc)
        if (ScancodeIsKey(static_cast<SDL_Scancode>(sc), key, &right)) return static_cast<SDL_Scancode>(sc);
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

bool Window_IsKeyDownNow(int32_t key)
{
    if (key <= 0 || key > 255) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (!state) return false;
    bool right = false;
    for (int sc = 1; sc < count && sc < SDL_NUM_SCANCODES; ++sc)
        if (state[sc] && ScancodeIsKey(static_cast<SDL_Scancode>(sc), key, &right)) return true;
    return false;
}

bool Window_NumLockOn() { return (SDL_GetModState() & KMOD_NUM) != 0; }

bool Window_InjectKey(int32_t key, bool down)
{
    if (key <= 0 || key > 255) return false;
    const SDL_Scancode scancode = ScancodeOf(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = static_cast<Uint16>(SDL_GetModState());
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) event.key.windowID = SDL_GetWindowID(window);
    // A pushed event does not alter SDL's modifier state, so Num Lock is flipped by hand. Doing it
    // on the press alone makes a press and release flip it once. The event's own modifiers were
    // read before the flip.
    if (scancode == SDL_SCANCODE_NUMLOCKCLEAR && down) SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() ^ KMOD_NUM));
    return SDL_PushEvent(&event) == 1;
}
