// The store client: loading the library named by KORVELT_STORE_LIBRARY,
// start-up during built-in registration, the per-frame pump and shutdown.
//
// The store is optional: a game whose header carries no application id never
// starts it, and a missing library, a missing entry point or a refused
// start-up leave the game running without it. Every steam_* built-in asks
// Steam_IsInitialised first. Main thread only; notification and call-result
// handlers run inside Steam_Update.
#pragma once

#include <cstdint>

#include "korvelt_store.h"

// The interfaces fetched at start-up, in fetch order; fields after the first
// one the library did not offer stay null.
struct SteamInterfaces {
    KvStoreUser* user;
    KvStoreFriends* friends;
    KvStoreUtils* utils;
    void* matchmaking;
    void* matchmakingServers;
    KvStoreUserStats* userStats;
    KvStoreApps* apps;
    void* networking;
    KvStoreRemoteStorage* remoteStorage;
    KvStoreScreenshots* screenshots;
    void* http;
    void* unifiedMessages;
    void* controller;
    KvStoreUGC* ugc;
    void* appList;
    void* music;
    void* musicRemote;
    void* htmlSurface;
    void* inventory;
    void* video;
};

// The resolved entry points of the loaded library.
struct SteamEntryPoints {
    SteamAPI_Init_t Init;
    SteamAPI_InitSafe_t InitSafe;
    SteamClient_t Client;
    SteamAPI_RunCallbacks_t RunCallbacks;
    SteamAPI_Shutdown_t Shutdown;
    SteamAPI_GetHSteamUser_t GetHSteamUser;
    SteamAPI_GetHSteamPipe_t GetHSteamPipe;
    SteamAPI_RegisterCallback_t RegisterCallback;
    SteamAPI_UnregisterCallback_t UnregisterCallback;
    SteamAPI_RegisterCallResult_t RegisterCallResult;
    SteamAPI_UnregisterCallResult_t UnregisterCallResult;
};

// Null until start-up allocated it; kept to the end of the process.
extern SteamInterfaces* g_SteamInterfaces;
extern SteamEntryPoints g_SteamApi;
extern bool g_bSteamInitialised;

void Steam_Init();
bool LoadSteamLib();
bool Steam_ResolveEntryPoints();
bool _steamInit();
bool Steam_InitInterfaces();
bool Steam_IsInitialised();
void Steam_Update();
void Steam_Shutdown();

void Steam_Friends_Init();
void Steam_Friends_Shutdown();
// The friends callback object's overlay-active byte (0 without the object).
uint8_t Steam_OverlayActive();

// Component hooks of the statistics, cloud-file, screenshot and workshop
// services. The screenshot hook takes over the store's screenshot key; the
// cloud-file and workshop shutdowns cancel the calls still waiting.
void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();
void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();
void Steam_UGC_Init();
void Steam_UGC_Shutdown();
// The statistics store step run after the callbacks each frame.
void Steam_UserStats_Update();

// The callback records: registration, binding and teardown.
void CCallback_Register(CCallback* callback, int32_t id, void* object, void (*handler)(void*, void*));
void CCallback_Unregister(CCallback* callback);
void CCallResult_Set(CCallResult* result, KvStoreCallHandle handle, void* object,
                     void (*handler)(void*, void*, bool));
void CCallResult_Cancel(CCallResult* result);

// Back to the state at program start (tests): every component is shut down
// as at the game's end and a held library unloaded, without the shutdown
// lines or the wait; the failed and requested flags clear too.
void Steam_ResetForTests();
// The sleep at the end of shutdown; tests replace it to see the wait.
extern void (*g_SteamShutdownSleep)(int64_t microseconds, bool precise);
