// Store start-up, the per-frame pump and shutdown.
//
// The library comes only from KORVELT_STORE_LIBRARY, an absolute path: never
// from the game's folder, the save area or the working folder, so no
// downloaded code runs. The start-up lines go to the debug console, the
// shutdown lines to the output console.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/support.h"
#include "core/timing.h"
#include "data/file_whole.h"
#include "game/data_file.h"
#include "game/entry.h"
#include "net/steam.h"
#include "platform/extension.h"

SteamInterfaces* g_SteamInterfaces = nullptr;
SteamEntryPoints g_SteamApi = {};
bool g_bSteamInitialised = false;
void (*g_SteamShutdownSleep)(int64_t, bool) = Timing_Sleep;

namespace {

bool g_Requested = false;
bool g_Failed = false;
const char* g_FailureText = nullptr;
void* g_Library = nullptr;
bool g_MissingEntry = false;
KvStoreClient* g_Client = nullptr;

constexpr const char* kLoadFailure = "Error loading steam_api.dll";
constexpr const char* kEntryFailure = "Failed to find steam api functions";
constexpr const char* kInitSafeFailure = "Steam must be running to play this game (SteamAPI_InitSafe() failed)";

// The components in their shutdown order: each frees what it keeps and
// cancels the calls still waiting on it.
void (*const kComponentShutdowns[])() = {Steam_UserStats_Shutdown, Steam_RemoteStorage_Shutdown,
                                         Steam_Screenshots_Shutdown, Steam_Friends_Shutdown, Steam_UGC_Shutdown};

void UnloadLibrary()
{
    if (g_Library) Extension_Close(g_Library);
    g_Library = nullptr;
    g_SteamApi = {};
    g_Client = nullptr;
}

template <typename T>
void Resolve(T* slot, const char* name)
{
    *slot = reinterpret_cast<T>(Extension_Symbol(g_Library, name));
    if (*slot == nullptr) {
        // dlsym has no error number; 127 is the loader's "not found".
        DebugConsole->Output("ERROR: Failed to find function %s error %d\n", name, 127);
        g_MissingEntry = true;
    }
}

void WarningHook(int32_t, const char* text)
{
    if (text == nullptr) return;
    // The library's text is bounded and never a format.
    DebugConsole->Output("%.1024s", text);
}

// The folder of the program without its trailing separator.
std::string ProgramFolder()
{
    const char* exe = GetExePath();
    char* folder = Filename_Path(exe ? exe : "", false);
    std::string text = folder ? folder : "";
    MemoryManager::Free(folder);
    return text;
}

void WriteAppIdFile(uint32_t appId)
{
    char path[1024];
    std::snprintf(path, sizeof path, "%s/steam_appid.txt", ProgramFolder().c_str());
    DebugConsole->Output("steamfile:%s\n", path);
    g_Requested = true;
    FILE* file = File_OpenUtf8(path, "wb");
    if (file == nullptr) {
        DebugConsole->Output("Failed to open %s\n", path);
        return;
    }
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", static_cast<int32_t>(appId));
    std::fwrite(digits, 1, static_cast<size_t>(length), file);
    std::fclose(file);
}

}  // namespace

void Steam_Init()
{
    if (g_bSteamInitialised || g_Failed) {
        DebugConsole->Output("%s", "Steam already initialised\n");
        return;
    }
    if (g_GameData.steamAppId != 0) WriteAppIdFile(g_GameData.steamAppId);
    if (!g_Requested) return;
    DebugConsole->Output("%s", "Steam_Init\n");
    if (!LoadSteamLib()) {
        DebugConsole->Output("Failed LoadSteamLib() call: %s\n", g_FailureText ? g_FailureText : "");
    } else {
        const bool started = _steamInit();
        DebugConsole->Output("%s", "Steam_Init\n");
        if (started) {
            DebugConsole->Output("%s", "LoadSteamLib and _steamInit both ok\n");
            return;
        }
    }
    g_Failed = true;
    if (g_FailureText)
        DebugConsole->Output("SteamInit failed: %s\n", g_FailureText);
    else
        DebugConsole->Output("%s", "SteamInit failed with no msg\n");
    UnloadLibrary();
}

bool LoadSteamLib()
{
    const char* path = std::getenv("KORVELT_STORE_LIBRARY");
    std::string error;
    // Only an absolute path from the setting: a relative one would resolve
    // against the working folder, which is often the game's own.
    if (path != nullptr && path[0] == '/') g_Library = Extension_Open(path, &error);
    if (g_Library == nullptr) {
        DebugConsole->Output("ERROR: Failed to load steam_api.dll error %d\n", path && path[0] ? 126 : 2);
        g_FailureText = kLoadFailure;
        return false;
    }
    if (!Steam_ResolveEntryPoints()) {
        g_FailureText = kEntryFailure;
        return false;
    }
    return true;
}

bool Steam_ResolveEntryPoints()
{
    g_MissingEntry = false;
    Resolve(&g_SteamApi.Init, "SteamAPI_Init");
    Resolve(&g_SteamApi.InitSafe, "SteamAPI_InitSafe");
    Resolve(&g_SteamApi.Client, "SteamClient");
    Resolve(&g_SteamApi.RunCallbacks, "SteamAPI_RunCallbacks");
    Resolve(&g_SteamApi.Shutdown, "SteamAPI_Shutdown");
    Resolve(&g_SteamApi.GetHSteamUser, "SteamAPI_GetHSteamUser");
    Resolve(&g_SteamApi.GetHSteamPipe, "SteamAPI_GetHSteamPipe");
    Resolve(&g_SteamApi.RegisterCallback, "SteamAPI_RegisterCallback");
    Resolve(&g_SteamApi.UnregisterCallback, "SteamAPI_UnregisterCallback");
    Resolve(&g_SteamApi.RegisterCallResult, "SteamAPI_RegisterCallResult");
    Resolve(&g_SteamApi.UnregisterCallResult, "SteamAPI_UnregisterCallResult");
    return !g_MissingEntry;
}

bool _steamInit()
{
    DebugConsole->Output("%s", "Steam - SteamAPI_InitSafe\n");
    if (!g_SteamApi.InitSafe()) {
        DebugConsole->Output("%s", "SteamAPI_InitSafe() failed\n");
        g_FailureText = kInitSafeFailure;
        return false;
    }
    if (g_SteamInterfaces == nullptr) g_SteamInterfaces = new SteamInterfaces();
    *g_SteamInterfaces = {};
    Steam_InitInterfaces();
    DebugConsole->Output("%s", "Steam - SteamClient()->SetWarningMessageHook()\n");
    if (g_Client && g_Client->SetWarningMessageHook) g_Client->SetWarningMessageHook(g_Client, WarningHook);
    DebugConsole->Output("%s", "Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    DebugConsole->Output("%s", "Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    DebugConsole->Output("%s", "Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    DebugConsole->Output("%s", "Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    DebugConsole->Output("%s", "Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    g_bSteamInitialised = true;
    DebugConsole->Output("%s", "g_bSteamInitialised being set to true");
    return true;
}

bool Steam_InitInterfaces()
{
    g_Client = g_SteamApi.Client();
    if (g_Client == nullptr || g_Client->GetInterface == nullptr) return false;
    const KvStoreUserHandle user = g_SteamApi.GetHSteamUser();
    const KvStorePipeHandle pipe = g_SteamApi.GetHSteamPipe();
    struct Row {
        void** field;
        const char* version;
        bool pipeOnly;
    };
    SteamInterfaces& s = *g_SteamInterfaces;
    const Row rows[KV_STORE_INTERFACE_COUNT] = {
        {reinterpret_cast<void**>(&s.user), KV_STORE_VERSION_USER, false},
        {reinterpret_cast<void**>(&s.friends), KV_STORE_VERSION_FRIENDS, false},
        {reinterpret_cast<void**>(&s.utils), KV_STORE_VERSION_UTILS, true},
        {&s.matchmaking, KV_STORE_VERSION_MATCHMAKING, false},
        {&s.matchmakingServers, KV_STORE_VERSION_MATCHMAKING_SERVERS, false},
        {reinterpret_cast<void**>(&s.userStats), KV_STORE_VERSION_USER_STATS, false},
        {reinterpret_cast<void**>(&s.apps), KV_STORE_VERSION_APPS, false},
        {&s.networking, KV_STORE_VERSION_NETWORKING, false},
        {reinterpret_cast<void**>(&s.remoteStorage), KV_STORE_VERSION_REMOTE_STORAGE, false},
        {reinterpret_cast<void**>(&s.screenshots), KV_STORE_VERSION_SCREENSHOTS, false},
        {&s.http, KV_STORE_VERSION_HTTP, false},
        {&s.unifiedMessages, KV_STORE_VERSION_UNIFIED_MESSAGES, false},
        {&s.controller, KV_STORE_VERSION_CONTROLLER, false},
        {reinterpret_cast<void**>(&s.ugc), KV_STORE_VERSION_UGC, false},
        {&s.appList, KV_STORE_VERSION_APP_LIST, false},
        {&s.music, KV_STORE_VERSION_MUSIC, false},
        {&s.musicRemote, KV_STORE_VERSION_MUSIC_REMOTE, false},
        {&s.htmlSurface, KV_STORE_VERSION_HTML_SURFACE, false},
        {&s.inventory, KV_STORE_VERSION_INVENTORY, false},
        {&s.video, KV_STORE_VERSION_VIDEO, false},
    };
    for (const Row& row : rows) {
        void* table = g_Client->GetInterface(g_Client, row.pipeOnly ? 0 : user, pipe, row.version);
        if (table == nullptr) return false;
        *row.field = table;
    }
    return true;
}

bool Steam_IsInitialised() { return g_bSteamInitialised; }

void Steam_Update()
{
    if (!g_bSteamInitialised) return;
    g_SteamApi.RunCallbacks();
    Steam_UserStats_Update();
}

void Steam_Shutdown()
{
    if (!g_bSteamInitialised) {
        // Only a game that asked for the store hears why it is not closed;
        // the many games without one keep their shutdown output unchanged.
        if (g_Requested) OutputConsole->Output("%s", "Not shutting down steam as it is not initialised\n");
        return;
    }
    OutputConsole->Output("%s", "Steam_Shutdown1\n");
    int32_t step = 2;
    for (void (*shutdown)() : kComponentShutdowns) {
        shutdown();
        OutputConsole->Output("Steam_Shutdown%d\n", step++);
    }
    g_SteamApi.Shutdown();
    OutputConsole->Output("%s", "Steam_Shutdown7\n");
    g_bSteamInitialised = false;
    OutputConsole->Output("%s", "Steam_Shutdown8\n");
    UnloadLibrary();
    OutputConsole->Output("%s", "Steam_Shutdown9\n");
    g_SteamShutdownSleep(1000000, false);
}

void Steam_ResetForTests()
{
    if (g_bSteamInitialised) {
        for (void (*shutdown)() : kComponentShutdowns) shutdown();
        if (g_SteamApi.Shutdown) g_SteamApi.Shutdown();
    }
    UnloadLibrary();
    g_bSteamInitialised = false;
    g_Requested = false;
    g_Failed = false;
    g_FailureText = nullptr;
    g_MissingEntry = false;
    if (g_SteamInterfaces) *g_SteamInterfaces = {};
}
