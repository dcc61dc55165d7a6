/*
 * Turns the OPTN chunk into g_Options and a list of named constants. OPTN_Load checks the layout,
 * the constant count and every text first, then fills local copies and assigns them to the
 * globals, so a failed load leaves the earlier state alone. Options_Reset puts the defaults back
 * and empties the list. Start-up reads the result through GameOptions_ForStartUp, whose constants
 * pointer leads into the list kept here and goes stale at the next reset or applied load.
 */
#include "game/options.h"

#include <cstdlib>
#include <cstring>

#include "core/timing.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/game_loop_state.h"
#include "gfx/shutdown_steps.h"

GameOptions g_Options;

namespace {

// The constants' texts are copied so they outlive nothing they point into.
struct ConstantList {
    std::vector<std::string> names;
    std::vector<std::string> values;
    // Filled only once both text vectors have their final size: growing them later could move the
    // strings and leave these pointers dangling.
    std::vector<ConstantDefinition> rows;  // points into names and values
};
ConstantList s_optionConstants;

// Byte offsets of the constant count within the chunk. The entries follow it, 8 bytes each: the
// name's offset, then the value's.
constexpr size_t kNewLayoutConstants = 60;
constexpr size_t kOldLayoutConstants = 140;

// New-layout flag bits.
constexpr uint32_t kFlagFullScreen = 1u << 0;
constexpr uint32_t kFlagLoadAudioGroups = 1u << 2;
constexpr uint32_t kFlagShowCursor = 1u << 4;
constexpr uint32_t kFlagChangeDisplayMode = 1u << 7;
constexpr uint32_t kFlagAllowFullScreenSwitch = 1u << 9;
constexpr uint32_t kFlagPauseWhenUnfocused = 1u << 15;
constexpr uint32_t kFlagErrorsAlwaysFatal = 1u << 21;
constexpr uint32_t kFlagUnsetVariablesReadAsValue = 1u << 22;
constexpr uint32_t kFlagVersion5Only = 1u << 23;
constexpr uint32_t kFlagNoFileSandbox = 1u << 28;
// Bits 0 to 18, 20 to 25 and 28; 19, 26, 27 and 29 to 31 are not read, and
// bit 23 only from format version 5 on.
constexpr uint32_t kFlagsRead = 0x0007FFFFu | 0x03F00000u | 0x10000000u;

struct Constant {
    const char* name;
    const char* value;
};

// The new layout's flag word or the old layout's option words.
void ApplyNewLayout(const uint8_t* p, GameOptions* o)
{
    // Masked before it is stored, so flagWord never shows a bit that is not read: 0x80000011
    // becomes 0x11, which is full screen and show cursor.
    uint32_t flags = ReadLE32(p + 8) & kFlagsRead;
    if (g_GameData.formatVersion < 5) flags &= ~kFlagVersion5Only;
    o->flagWord = flags;
    o->fullScreen = (flags & kFlagFullScreen) != 0 && !g_CommandLine.inAWindow;
    o->loadAudioGroups = (flags & kFlagLoadAudioGroups) != 0;
    o->showCursor = (flags & kFlagShowCursor) != 0;
    o->changeDisplayMode = (flags & kFlagChangeDisplayMode) != 0;
    o->allowFullScreenSwitch = (flags & kFlagAllowFullScreenSwitch) != 0;
    o->pauseWhenUnfocused = (flags & kFlagPauseWhenUnfocused) != 0;
    o->errorsAlwaysFatal = (flags & kFlagErrorsAlwaysFatal) != 0;
    o->unsetVariablesReadAsValue = (flags & kFlagUnsetVariablesReadAsValue) != 0;
    o->noFileSandbox = (flags & kFlagNoFileSandbox) != 0;
    o->windowColour = ReadLE32(p + 20);
    o->colourDepthCode = int32_t(ReadLE32(p + 24));
    o->resolutionCode = int32_t(ReadLE32(p + 28));
    o->frequencyCode = int32_t(ReadLE32(p + 32));
}

// Each option is a 32-bit word at its own byte offset, on when nonzero. The first word is also the
// layout marker, so only 0 or a positive value arrives here. flagWord and noFileSandbox have no
// word and keep their defaults.
void ApplyOldLayout(const uint8_t* p, GameOptions* o)
{
    auto on = [p](size_t at) { return ReadLE32(p + at) != 0; };
    o->fullScreen = on(0) && !g_CommandLine.inAWindow;
    o->loadAudioGroups = on(8);
    o->showCursor = on(16);
    o->windowColour = ReadLE32(p + 32);
    o->changeDisplayMode = on(36);
    o->colourDepthCode = int32_t(ReadLE32(p + 40));
    o->resolutionCode = int32_t(ReadLE32(p + 44));
    o->frequencyCode = int32_t(ReadLE32(p + 48));
    o->allowFullScreenSwitch = on(60);
    o->pauseWhenUnfocused = on(88);
    o->errorsAlwaysFatal = on(128);
    o->unsetVariablesReadAsValue = on(132);
}

// "0x" hexadecimal, a leading "0" octal, else decimal; the low 32 bits.
uint32_t ReadPrefixedUnsigned(const char* text)
{
    // Base 0 picks the radix from the prefix: "0x10" gives 16, "010" gives 8 and "10" gives 10.
    // Text without a number gives 0, and "-1" wraps to 0xFFFFFFFF.
    return static_cast<uint32_t>(std::strtoull(text, nullptr, 0));
}

}  // namespace

void Options_Reset()
{
    g_Options = GameOptions{};
    // Mirrors g_Options.errorsAlwaysFatal, so the two are reset together.
    AllErrorsFatal = false;
    s_optionConstants = ConstantList{};
}

bool OPTN_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    DataImage file{image, imageSize};
    auto fail = [&](size_t at, const char* what) {
        if (error) *error = DataFile_Error("OPTN", data + at, what);
        return false;
    };
    if (!file.Has(data, size)) return fail(0, "chunk runs past the end of the file");
    if (size < 4) return fail(0, "layout word missing");
    const uint8_t* p = image + data;
    const bool newLayout = int32_t(ReadLE32(p)) < 0;
    const size_t countAt = newLayout ? kNewLayoutConstants : kOldLayoutConstants;
    if (newLayout) {
        if (size < 8) return fail(4, "layout version missing");
        // Tested before the full length check, so a chunk of another version is skipped whatever
        // its length beyond these 8 bytes.
        if (ReadLE32(p + 4) != kOptionsNewLayoutVersion) return true;
    }
    // At least 64 bytes for the new layout and 144 for the old. This covers every fixed offset the
    // two Apply functions read and keeps the subtraction below from wrapping.
    if (size < countAt + 4) return fail(0, "chunk too short for its layout");
    const uint32_t count = ReadLE32(p + countAt);
    // Dividing the space left avoids the overflow that count * 8 could have, and bounds the
    // allocation below. A new-layout chunk of 80 bytes leaves 16, so two constants pass and three
    // fail.
    if (count > (size - countAt - 4) / 8) return fail(countAt, "constant count exceeds the chunk");

    // Every text is checked before anything is applied: a bad chunk changes nothing.
    std::vector<Constant> constants(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = countAt + 4 + 8 * size_t(i);
        constants[i].name = file.TextAt(ReadLE32(p + at));
        if (!constants[i].name) return fail(at, "constant name outside the file");
        const uint32_t valueAt = ReadLE32(p + at + 4);
        // A zero offset stands for an empty value; a name gets no such exception.
        constants[i].value = valueAt == 0 ? "" : file.TextAt(valueAt);
        if (!constants[i].value) return fail(at + 4, "constant value outside the file");
    }

    // Starts from the defaults, so an option its layout lacks does not keep the value of an
    // earlier load.
    GameOptions options;
    if (newLayout) ApplyNewLayout(p, &options);
    else ApplyOldLayout(p, &options);

    ConstantList list;
    for (const Constant& c : constants) {
        if (std::strcmp(c.name, "@@SleepMargin") == 0) {
            SleepMargin = CommandLine_Number(c.value);
            continue;
        }
        if (std::strcmp(c.name, "@@DrawColour") == 0) {
            options.defaultDrawColour = ReadPrefixedUnsigned(c.value);
            Draw_SetColour(options.defaultDrawColour);
            continue;
        }
        // No continue here: the version numbers are copied into the options and still reach the
        // game as constants. If a name occurs twice, the last one sets the option.
        if (std::strcmp(c.name, "VersionMajor") == 0) options.versionMajor = CommandLine_Number(c.value);
        if (std::strcmp(c.name, "VersionMinor") == 0) options.versionMinor = CommandLine_Number(c.value);
        list.names.emplace_back(c.name);
        list.values.emplace_back(c.value);
    }
    g_Options = options;
    // The error reporter reads the option through its own flag.
    AllErrorsFatal = options.errorsAlwaysFatal;
    s_optionConstants = std::move(list);
    // Runs after the move, so the pointers are taken from the strings in their final place.
    for (size_t i = 0; i < s_optionConstants.names.size(); ++i)
        s_optionConstants.rows.push_back({s_optionConstants.names[i].c_str(), s_optionConstants.values[i].c_str()});
    return true;
}

const ConstantDefinition* Options_Constants()
{
    // Null goes with a count of 0, so callers must go by the count.
    return s_optionConstants.rows.empty() ? nullptr : s_optionConstants.rows.data();
}
int32_t Options_ConstantCount() { return static_cast<int32_t>(s_optionConstants.rows.size()); }

const StartupGameOptions& GameOptions_ForStartUp()
{
    // A view of the options the OPTN chunk set, refreshed on every call.
    static StartupGameOptions options;
    // Every call returns the same static object, so a reference held from before sees the new
    // values too.
    options.changeDisplayMode = g_Options.changeDisplayMode;
    options.resolutionCode = g_Options.resolutionCode;
    options.frequencyCode = g_Options.frequencyCode;
    options.depthCode = g_Options.colourDepthCode;
    options.showCursor = g_Options.showCursor;
    options.defaultDrawColour = g_Options.defaultDrawColour;
    options.sandboxDisabled = g_Options.noFileSandbox;
    options.constants = Options_Constants();
    options.constantCount = Options_ConstantCount();
    return options;
}
