// Game options: the OPTN chunk, its option flags and the game's constants.
//
// The chunk comes in two layouts told apart by the first word: a negative
// marker starts the new layout (a version word, then one flag word), 0 or
// more the old one (one 32-bit word per option). Both end in the constants
// list. Two constants configure the runtime and are consumed here, never
// reaching the game: "@@SleepMargin" (the precise sleep's spin, read last so
// it wins over the command line and "options.ini") and "@@DrawColour".
//
// Options of subsystems that read them later (window, display, audio groups,
// variable lookup, file sandbox, error dialog) are kept in g_Options for
// their owners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vm/constants.h"

struct GameOptions {
    bool fullScreen = false;             // stored only; "-inawindow" keeps it off
    bool loadAudioGroups = false;        // the AGRP chunk is read only when on
    bool showCursor = true;
    bool changeDisplayMode = false;
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    uint32_t windowColour = 0xFFFFFF;
    bool allowFullScreenSwitch = true;   // Alt+Enter
    bool pauseWhenUnfocused = false;
    bool errorsAlwaysFatal = false;
    bool unsetVariablesReadAsValue = false;  // unset reads give 12345678.9
    bool noFileSandbox = false;          // new layout only
    uint32_t flagWord = 0;               // new layout: the bits read, as stored
    int32_t versionMajor = 0;            // "VersionMajor"
    int32_t versionMinor = 0;            // "VersionMinor"
    // "@@DrawColour"; 0xFFFFFFFF when the game has none. The drawing layer's
    // default colour until that layer keeps its own.
    uint32_t defaultDrawColour = 0xFFFFFFFF;
};

extern GameOptions g_Options;

inline constexpr uint32_t kOptionsNewLayoutVersion = 2;

// The defaults; run before every chunk walk. Empties the constants list.
void Options_Reset();

// Reads the OPTN chunk (data offset and size inside the image). False with
// *error set when the chunk is malformed (nothing is applied then). A
// new-layout chunk of another layout version is ignored: the defaults stay
// and the result is true, so the walk goes on.
[[nodiscard]] bool OPTN_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

// The game's constants without the two special ones, in file order; the
// texts are copies that live until the next reset.
const ConstantDefinition* Options_Constants();
int32_t Options_ConstantCount();

// What start-up reads of the game options (OPTN chunk).
struct StartupGameOptions {
    bool changeDisplayMode = false;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    int32_t depthCode = 0;
    bool showCursor = true;
    bool interpolatePixels = false;
    uint32_t defaultDrawColour = 0;
    bool sandboxDisabled = false;
    const ConstantDefinition* constants = nullptr;  // the game's own constants
    int32_t constantCount = 0;
};
const StartupGameOptions& GameOptions_ForStartUp();
