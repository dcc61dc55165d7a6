/*
 * Carries the start-up keys of an ini file into g_IniOptions, the command-line state and a few run
 * globals. LoadOptionsIni takes the Windows section first, where command-line flags decide which
 * keys are skipped, then DEFAULT. A null file changes nothing.
 */
#include "game/options_ini.h"

#include <cstring>

#include "core/console.h"
#include "data/ini_file.h"
#include "debug/debug_event_log.h"
#include "game/command_line.h"
#include "game/run_state.h"
#include "core/timing.h"

StartupIniOptions g_IniOptions;

namespace {

const char* Read(IniFile* ini, const char* section, const char* key)
{
    // The null default marks an absent key, on which callers keep the current setting.
    return IniFile_ReadString(ini, section, key, nullptr);
}

}  // namespace

// The two words are matched with case; other text goes through the number parser, so "2" gives 1.
// Null gives 0.
int32_t OptionsIni_Flag(const char* text)
{
    if (!text) return 0;
    if (std::strcmp(text, "True") == 0) return 1;
    if (std::strcmp(text, "False") == 0) return 0;
    return CommandLine_Number(text) != 0 ? 1 : 0;
}

void LoadOptionsIniWindows(IniFile* ini)
{
    const char* section = "Windows";
    if (!g_CommandLine.multiVb) g_IniOptions.vertexBufferMethod = IniFile_ReadInt(ini, section, "VertexBufferMethod", 0);
    if (!g_CommandLine.manualVsync)
        g_IniOptions.alternateSyncMethod = IniFile_ReadInt(ini, section, "AlternateSyncMethod", 0);
    if (!g_CommandLine.sleepMarginGiven) {
        if (const char* text = Read(ini, section, "SleepMargin")) {
            int32_t margin = CommandLine_Number(text);
            // A parsed -5 is stored as 0.
            SleepMargin = margin < 1 ? 0 : margin;
        }
    }
}

void LoadOptionsIni(IniFile* ini)
{
    if (!ini) return;
    LoadOptionsIniWindows(ini);

    const char* section = "DEFAULT";
    static const char* const kOrientationKeys[4] = {"OrientLandscape", "OrientLandscapeFlipped", "OrientPortrait",
                                                    "OrientPortraitFlipped"};
    for (int i = 0; i < 4; ++i) {
        if (const char* text = Read(ini, section, kOrientationKeys[i])) g_IniOptions.orientation[i] = OptionsIni_Flag(text);
    }

    if (const char* text = Read(ini, section, "Debug")) {
        // A key that is present sets debugMode either way, but the two settings below are changed
        // only when it is on.
        g_CommandLine.debugMode = CommandLine_Number(text) != 0;
        if (g_CommandLine.debugMode) {
            DebugOverlayFlags = 2;
            g_CommandLine.routeRigidBodyAsserts = true;
        }
    }
    if (const char* text = Read(ini, section, "Trace")) TraceEnabled = CommandLine_Number(text) != 0;
    if (const char* text = Read(ini, section, "NewDebugger")) g_IniOptions.debugServer = CommandLine_Number(text) != 0;
    if (const char* text = Read(ini, section, "debugIP")) {
        std::string host = text;
        // Splits at the last colon: "host:7000" gives "host" and port 7000. The port is read
        // before resize cuts it off. Without a colon, the port and debugServer stay as they were.
        size_t colon = host.rfind(':');
        if (colon != std::string::npos) {
            g_IniOptions.debuggerPort = CommandLine_Number(host.c_str() + colon + 1);
            host.resize(colon);
            g_IniOptions.debuggerPortGiven = true;
            g_IniOptions.debugServer = true;
        }
        g_IniOptions.debuggerHost = host;
        DebugConsole->Output("debugIP=%s Port=%d\n", host.c_str(), g_IniOptions.debuggerPort);
    }
}

const char* DebugServer_BindAddress()
{
    // The pointer may lead into debuggerHost, so it holds only until that string changes.
    return g_IniOptions.debuggerHost.empty() ? "127.0.0.1" : g_IniOptions.debuggerHost.c_str();
}

void OptionsIni_Reset()
{
    g_IniOptions = StartupIniOptions{};
}
