/*
 * Keeps the keyboard and mouse values that callers set in one InputState and hands them back
 * unchanged by any real input. Each accessor goes through State(), and the mouse ones check the
 * device number before indexing.
 */
#include "input/input_state_seam.h"

#include <string>

#include "core/utf8.h"

namespace {

constexpr int32_t kMouseDevices = 10;
constexpr int64_t kKeyboardStringLimit = 1024;

struct InputState {
    int32_t key = 0;
    int32_t lastKey = 0;
    int32_t lastChar = 0;
    std::string keyboardString;
    int32_t mouseButton[kMouseDevices] = {};
    int32_t lastMouseButton[kMouseDevices] = {};
};

InputState& State()
{
    // Built on the first call, so the accessors work even during static initialisation elsewhere.
    static InputState state;
    return state;
}

bool ValidDevice(int32_t device) { return device >= 0 && device < kMouseDevices; }

}  // namespace

int32_t IO_GetKey() { return State().key; }

void IO_SetKey(int32_t key)
{
    if (key >= 0 && key <= 255) State().key = key;
}

int32_t IO_GetLastKey() { return State().lastKey; }
void IO_SetLastKey(int32_t key) { State().lastKey = key; }
int32_t IO_GetLastChar() { return State().lastChar; }
void IO_SetLastChar(uint8_t byte) { State().lastChar = byte; }
const char* IO_GetKeyboardString() { return State().keyboardString.c_str(); }

void IO_SetKeyboardString(const char* utf8Text)
{
    std::string& text = State().keyboardString;
    text.clear();
    if (utf8Text == nullptr) return;
    const char* cursor = utf8Text;
    // The limit counts decoded characters, not bytes. Each pass copies the source bytes that
    // Utf8_Decode stepped over, so the text keeps its original encoding.
    for (int64_t n = 0; n < kKeyboardStringLimit && *cursor != '\0'; ++n) {
        const char* start = cursor;
        Utf8_Decode(&cursor);
        text.append(start, static_cast<size_t>(cursor - start));
    }
}

int32_t IO_GetMouseButton(int32_t device) { return ValidDevice(device) ? State().mouseButton[device] : 0; }

void IO_SetMouseButton(int32_t button, int32_t device)
{
    if (ValidDevice(device)) State().mouseButton[device] = button;
}

int32_t IO_GetLastMouseButton(int32_t device) { return ValidDevice(device) ? State().lastMouseButton[device] : 0; }

void IO_SetLastMouseButton(int32_t button, int32_t device)
{
    if (ValidDevice(device)) State().lastMouseButton[device] = button;
}


// Assigning a fresh InputState also empties the text, so pointers from IO_GetKeyboardString must
// not be kept across this call.
void IO_ResetInputState() { State() = InputState{}; }
