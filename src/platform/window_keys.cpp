/*
 * Turns an SDL key into a virtual-key number by trying rules in a fixed order, where the first
 * match wins. The keycode decides letters and digits; after that the scancode is tried against the
 * sided modifiers, the function keys, the letter and digit positions and last a table of single
 * keys. The tables are constant and nothing is remembered between calls, so the result depends on
 * the arguments and SDL's own constants alone.
 */
#include "platform/window_keys.h"

#include <SDL.h>

namespace {

// One position and its number. Positions may share a number, as Return and the keypad's Enter
// share 13, so the table cannot be turned round into a unique scancode.
struct ScancodeKey {
    SDL_Scancode scancode;
    int32_t key;
};

// Keys by position. Letters and digits are taken from the keycode first.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 8},     {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_RETURN, 13},       {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_PAUSE, 19},        {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},       {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},       {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},          {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},         {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},        {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_PRINTSCREEN, 44},  {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},       {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},         {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_KP_0, 96},         {SDL_SCANCODE_KP_1, 97},
    {SDL_SCANCODE_KP_2, 98},         {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},        {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},        {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104},        {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},   {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},  {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},      {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},       {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},       {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

// A modifier found on both sides of the keyboard: both rows carry the same number, and the flag
// tells them apart.
struct SidedKey {
    SDL_Scancode scancode;
    int32_t key;
    bool right;
};

constexpr SidedKey kSidedKeys[] = {
    {SDL_SCANCODE_LSHIFT, kVkShift, false}, {SDL_SCANCODE_RSHIFT, kVkShift, true},
    {SDL_SCANCODE_LCTRL, kVkControl, false}, {SDL_SCANCODE_RCTRL, kVkControl, true},
    {SDL_SCANCODE_LALT, kVkMenu, false},     {SDL_SCANCODE_RALT, kVkMenu, true},
};

}  // namespace

int32_t Window_VirtualKey(int32_t sdlKeycode, int32_t sdlScancode, bool* rightSide)
{
    *rightSide = false;
    // The layout has the first say. On a French keyboard the key in the Q position has the keycode
    // for a, so it gives 'A' here; the position rule further down would have said 'Q'.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 'A' + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return '0' + (sdlKeycode - SDLK_0);
    for (const SidedKey& sided : kSidedKeys) {
        if (sided.scancode == sdlScancode) {
            *rightSide = sided.right;
            return sided.key;
        }
    }
    // F4 gives 112 + 3 = 115, which is kVkF4. F13 and up need a range of their own because SDL's
    // scancodes do not run on from F12.
    if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F12) return 112 + (sdlScancode - SDL_SCANCODE_F1);
    if (sdlScancode >= SDL_SCANCODE_F13 && sdlScancode <= SDL_SCANCODE_F24) return 124 + (sdlScancode - SDL_SCANCODE_F13);
    // A letter or digit position on a layout whose keycode is something else
    // (an accented letter, say) still has its position's code.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) return 'A' + (sdlScancode - SDL_SCANCODE_A);
    // SDL orders the digit row 1 to 9 and then 0, so 0 needs its own test. Keypad digits match
    // neither and get 96 to 105 from the table.
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9) return '1' + (sdlScancode - SDL_SCANCODE_1);
    if (sdlScancode == SDL_SCANCODE_0) return '0';
    for (const ScancodeKey& entry : kScancodeKeys) {
        if (entry.scancode == sdlScancode) return entry.key;
    }
    return 0;
}
