/*
 * Turns mapping text into a linked list of controller layouts and searches it by GUID. Text is
 * split into lines, each line into GUID, name and key:value fields, and each value into kind,
 * index and flags; the finished entry is then put at the head of the list. Filling runs from the
 * most general source to the most specific, and lookup takes the first match, so the order of
 * filling decides which entry wins. Entries copy their strings, so the source text can be released
 * after parsing.
 */
#include "input/gamepad_mapping.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"

// The position in this table is the index into GamepadMapping::elements, and the same names are
// used for reading and writing, so an entry moved here changes what stored elements mean.
const char* const GamepadElementNames[kGamepadElementCount] = {
    "a",         "b",          "x",     "y",      "leftshoulder", "rightshoulder", "lefttrigger",
    "righttrigger", "guide",   "start", "leftstick", "rightstick", "dpup",         "dpdown",
    "dpleft",    "dpright",    "leftx", "lefty",  "rightx",       "righty",        "back",
};

GamepadMapping* g_GamepadMappings = nullptr;

namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only ASCII letters, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Decimal digits from the cursor, stopping at the first non-digit; no digit
// gives 0 and a number past the int32 range saturates.
int32_t ReadNumber(std::string_view text, size_t* at)
{
    int64_t n = 0;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
        // Growth stops once n passes the limit, but the digits are still consumed so the cursor
        // ends after the number. 99999999999 stops at 9999999999 and returns 2147483647; the
        // 64-bit n cannot overflow.
        if (n <= INT32_MAX) n = n * 10 + (text[*at] - '0');
        ++*at;
    }
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

// Any name not listed counts as Windows, the platform GamepadMapping_Find looks for, so such a
// line can still match.
int32_t PlatformCode(std::string_view value)
{
    if (EqualNoCase(value, "mac os x")) return kGamepadPlatformMac;
    if (EqualNoCase(value, "linux")) return kGamepadPlatformLinux;
    if (EqualNoCase(value, "android")) return kGamepadPlatformAndroid;
    return kGamepadPlatformWindows;
}

const char* PlatformName(int32_t platform)
{
    switch (platform) {
    case kGamepadPlatformMac: return "Mac OS X";
    case kGamepadPlatformAndroid: return "android";
    case kGamepadPlatformLinux: return "linux";
    default: return "Windows";
    }
}

// A key that names no element gives -1, and ParseFields skips that field without a report.
int32_t ElementIndex(std::string_view key)
{
    for (int32_t i = 0; i < kGamepadElementCount; ++i)
        if (EqualNoCase(key, GamepadElementNames[i])) return i;
    return -1;
}

void ParseValueText(GamepadElement* element, std::string_view value)
{
    // Work happens on a copy that is stored only at the end, so an unreadable value leaves the
    // element untouched. Flags start at zero, so those of an earlier value for the same element do
    // not linger.
    GamepadElement parsed = *element;
    parsed.flags = 0;
    size_t at = 0;
    if (at < value.size() && value[at] == '+') {
        parsed.flags |= kGamepadFlagPlus;
        ++at;
    } else if (at < value.size() && value[at] == '-') {
        parsed.flags |= kGamepadFlagMinus;
        ++at;
    }
    // A value that is empty or just a sign yields '\0' here and takes the default branch. The
    // letter is case-sensitive.
    const char letter = at < value.size() ? value[at++] : '\0';
    switch (letter) {
    case 'a':
        parsed.kind = kGamepadElementAxis;
        parsed.index = ReadNumber(value, &at);
        // "a1~" gives axis 1 with the invert flag; characters after the recognised part are
        // ignored.
        if (at < value.size() && value[at] == '~') parsed.flags |= kGamepadFlagInvert;
        break;
    case 'b':
        parsed.kind = kGamepadElementButton;
        parsed.index = ReadNumber(value, &at);
        break;
    case 'h':
        parsed.kind = kGamepadElementHat;
        parsed.index = ReadNumber(value, &at);
        // "h0.4" is hat 0 with mask 4. Without a dot the mask is 0, not the -1 a new element
        // starts with.
        parsed.hatMask = 0;
        if (at < value.size() && value[at] == '.') {
            ++at;
            parsed.hatMask = ReadNumber(value, &at);
        }
        break;
    default: {
        const std::string text(value);
        OutputConsole->Output("Unable to parse gamepad mapping value - %s", text.c_str());
        return;
    }
    }
    *element = parsed;
}

// The fields after the name: key:value pairs up to the first field without
// a colon (the empty field after a trailing comma among them).
void ParseFields(GamepadMapping* mapping, std::string_view fields)
{
    // Each pass handles one field and moves past its comma. When a key occurs twice, the later
    // readable value replaces the earlier one.
    size_t start = 0;
    for (;;) {
        const size_t comma = fields.find(',', start);
        const std::string_view field =
            fields.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const size_t colon = field.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view key = field.substr(0, colon), value = field.substr(colon + 1);
        if (EqualNoCase(key, "platform")) {
            mapping->platform = PlatformCode(value);
        } else if (!value.empty()) {
            const int32_t element = ElementIndex(key);
            if (element >= 0) ParseValueText(&mapping->elements[element], value);
        }
        // The last field may lack a trailing comma; it has been handled by now, so the loop can
        // end.
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

std::unique_ptr<GamepadMapping> ParseMapping(std::string_view text)
{
    // The first two commas delimit GUID and name: "G,Pad,a:b1," gives guidText "G", name "Pad" and
    // button 1 for "a". The GUID's length and digits are not checked; one that is not 32 digits
    // simply never matches a lookup.
    const size_t first = text.find(',');
    if (first == std::string_view::npos) return nullptr;
    const size_t second = text.find(',', first + 1);
    if (second == std::string_view::npos) return nullptr;
    auto mapping = std::make_unique<GamepadMapping>();
    mapping->guidText = std::string(text.substr(0, first));
    mapping->name = std::string(text.substr(first + 1, second - first - 1));
    ParseFields(mapping.get(), text.substr(second + 1));
    return mapping;
}

}  // namespace

std::unique_ptr<GamepadMapping> GamepadMapping_Parse(const char* text)
{
    // Null is caught before the conversion, because a string_view cannot be built from a null
    // pointer.
    return text ? ParseMapping(text) : nullptr;
}

void GamepadMapping_ParseValue(GamepadElement* element, const char* value)
{
    if (element && value) ParseValueText(element, value);
}

// Takes ownership. The flag tells a pad holding this entry not to delete it. Null is accepted, so
// a failed parse can be passed straight in.
void GamepadMapping_AddToDatabase(std::unique_ptr<GamepadMapping> mapping)
{
    if (!mapping) return;
    mapping->inDatabase = 1;
    mapping->next = g_GamepadMappings;
    g_GamepadMappings = mapping.release();
}

int32_t GamepadMapping_ParseDatabase(const char* bytes, size_t length)
{
    if (!bytes) return 0;
    // The view uses the given length, so the bytes need no terminating zero.
    const std::string_view text(bytes, length);
    int32_t added = 0;
    size_t start = 0;
    // Line ends found by a plain scan: the built-in text is parsed at every
    // start, and a set search per character cost a third of it.
    const auto lineEnd = [&text](size_t at) { return text[at] == '\r' || text[at] == '\n'; };
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && !lineEnd(end)) ++end;
        const std::string_view line = text.substr(start, end - start);
        // Skips the whole run of line ends, so "\r\n" and blank lines in between act as one
        // separator and start always advances.
        start = end;
        while (start < text.size() && lineEnd(start)) ++start;
        // A text that starts with a line end gives one empty line: nothing.
        if (line.empty() || line[0] == '#') continue;
        std::unique_ptr<GamepadMapping> mapping = ParseMapping(line);
        if (!mapping) {
            const std::string shown(line);
            DebugConsole->Output("Unable to parse mapping string - %s\n", shown.c_str());
            continue;
        }
        GamepadMapping_AddToDatabase(std::move(mapping));
        ++added;
    }
    return added;
}

int32_t GamepadMapping_LoadFile(const char* fileName)
{
    if (!fileName) return 0;
    size_t size = 0;
    // Before the save area is known (the start-up filling runs during the
    // header scan) there is nothing to find there, and asking would report a
    // refused path.
    const bool saveArea = !FileSandbox_SaveArea().empty();
    char* bytes = saveArea && File_ExistsInSaveArea(fileName) ? File_LoadFromSaveArea(fileName, &size) : nullptr;
    // The bundle is also tried when the save-area file exists but its load returned null.
    if (!bytes && File_ExistsInBundle(fileName)) bytes = File_LoadFromBundle(fileName, &size);
    if (!bytes) return 0;
    const int32_t added = GamepadMapping_ParseDatabase(bytes, size);
    // The loaders hand over the buffer, so it is released here, after the parse has copied what it
    // needs.
    MemoryManager::Free(bytes);
    return added;
}

GamepadMapping* GamepadMapping_Find(const uint8_t guid[16])
{
    if (!guid) return nullptr;
    static const char kHex[] = "0123456789abcdef";
    char text[33];
    for (int i = 0; i < 16; ++i) {
        // Two digits per byte, high half first, fill positions 0 to 31; the 33rd character is the
        // terminator.
        text[2 * i] = kHex[guid[i] >> 4];
        text[2 * i + 1] = kHex[guid[i] & 15];
    }
    text[32] = '\0';
    for (GamepadMapping* m = g_GamepadMappings; m; m = m->next)
        if (m->platform == kGamepadCurrentPlatform && EqualNoCase(m->guidText, text)) return m;
    return nullptr;
}

// Elements without a kind are left out. Each field ends in a comma, so reading the text back stops
// at the empty field behind the last one.
std::string GamepadMapping_ToText(const GamepadMapping& mapping)
{
    std::string out = mapping.guidText + "," + mapping.name + ",platform:" + PlatformName(mapping.platform) + ",";
    for (int32_t i = 0; i < kGamepadElementCount; ++i) {
        const GamepadElement& e = mapping.elements[i];
        switch (e.kind) {
        case kGamepadElementAxis: out += std::string(GamepadElementNames[i]) + ":a" + std::to_string(e.index) + ","; break;
        case kGamepadElementButton: out += std::string(GamepadElementNames[i]) + ":b" + std::to_string(e.index) + ","; break;
        case kGamepadElementHat:
            out += std::string(GamepadElementNames[i]) + ":h" + std::to_string(e.index) + "." + std::to_string(e.hatMask) + ",";
            break;
        default: break;
        }
    }
    return out;
}

void GamepadMapping_FillDatabase()
{
    // A relaunch registers the built-ins again: the database starts afresh.
    GamepadMapping_FreeDatabase();
    // Later sources go in front of earlier ones: the file overrides the built-in text, and the
    // environment variable, read as a single mapping, overrides both.
    GamepadMapping_ParseDatabase(kGamepadBuiltinMappings, std::strlen(kGamepadBuiltinMappings));
    GamepadMapping_LoadFile("gamecontrollerdb.txt");
    if (const char* config = std::getenv("SDL_GAMECONTROLLERCONFIG"))
        GamepadMapping_AddToDatabase(GamepadMapping_Parse(config));
}

void GamepadMapping_FreeDatabase()
{
    while (GamepadMapping* m = g_GamepadMappings) {
        // The head moves on before the delete, because next lives inside the entry. The list ends
        // null and can be filled again. Pads that borrowed an entry must not use it afterwards.
        g_GamepadMappings = m->next;
        delete m;
    }
}
