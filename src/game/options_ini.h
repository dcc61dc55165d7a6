// The start-up keys of "options.ini" beside the game data file, read after
// the command line (which wins where both set the same thing).
//
//   [DEFAULT]  OrientLandscape, OrientLandscapeFlipped, OrientPortrait,
//              OrientPortraitFlipped ("True", "False" or a number),
//              Debug, Trace, NewDebugger, debugIP ("host" or "host:port")
//   [Windows]  VertexBufferMethod (unless "-multivb"/"-novb"),
//              AlternateSyncMethod (unless "-manualvsync"),
//              SleepMargin (unless "-sleepmargin")
#pragma once

#include <cstdint>
#include <string>

class IniFile;

inline constexpr int32_t kDefaultDebuggerPort = 6502;

struct StartupIniOptions {
    // Orientation lock: landscape, landscape flipped, portrait, portrait
    // flipped. Nothing on this platform acts on it; os_lock_orientation reads it.
    int32_t orientation[4] = {1, 1, 1, 1};
    bool debugServer = false;          // "NewDebugger", or "debugIP" with a port
    std::string debuggerHost;          // "debugIP"; empty: loopback
    int32_t debuggerPort = kDefaultDebuggerPort;
    bool debuggerPortGiven = false;    // "debugIP" had a port
    int32_t vertexBufferMethod = 0;
    int32_t alternateSyncMethod = 0;
};

extern StartupIniOptions g_IniOptions;

void LoadOptionsIni(IniFile* ini);
void LoadOptionsIniWindows(IniFile* ini);

// "True" 1, "False" 0, else the number, nonzero giving 1.
int32_t OptionsIni_Flag(const char* text);

// The address the debug server listens on: the "debugIP" host when one was
// given, else loopback.
const char* DebugServer_BindAddress();

void OptionsIni_Reset();
