// libFuzzer target over the gamepad mapping database: any text, as a
// "gamecontrollerdb.txt" file or an "SDL_GAMECONTROLLERCONFIG" value, must end
// in a database of entries whose text forms and lookups work, never a crash
// or a read outside the input. Input layout: byte 0 bit 0 clear, the rest is
// database text; set, it is one mapping.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "input/gamepad_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    OutputConsole = &quiet;
    DebugConsole = &quiet;
    if (size == 0) return 0;
    // A block of exactly the text's size: a read past it is a sanitizer report.
    std::vector<char> text(data + 1, data + size);
    if (data[0] & 1) {
        text.push_back('\0');
        GamepadMapping_AddToDatabase(GamepadMapping_Parse(text.data()));
    } else {
        GamepadMapping_ParseDatabase(text.data(), text.size());
    }
    uint8_t guid[16] = {};
    for (GamepadMapping* m = g_GamepadMappings; m; m = m->next) {
        const std::string form = GamepadMapping_ToText(*m);
        std::memcpy(guid, form.data(), form.size() < 16 ? form.size() : 16);
        GamepadMapping_Find(guid);
    }
    GamepadMapping_FreeDatabase();
    return 0;
}
