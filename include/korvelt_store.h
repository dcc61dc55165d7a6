/* The store-client interface: what korvelt looks up in a store client
 * library and how that library answers.
 *
 * The library is named by the environment variable KORVELT_STORE_LIBRARY (an
 * absolute path) and opened with dlopen; it is never taken from the game's
 * folder or the save area. It exports the eleven entry points below by name.
 * The client object gives out interfaces by version string; each interface is
 * a table of C function pointers whose first argument is the table itself, so
 * a library can embed the table at the start of a larger record of its own.
 *
 * Nothing a library returns is trusted: korvelt copies texts with a bounded
 * length, clamps counts to its own buffers and treats a null table or a null
 * function as "not offered".
 *
 * Notifications and call results: korvelt hands the library a
 * KvStoreCallbackBase record when registering. Inside SteamAPI_RunCallbacks
 * the library calls record->run(record, data, ioFailure, handle) for each
 * notification of the record's id (handle 0) and for each finished call whose
 * handle was registered (the handle given back). The library never writes to
 * the record; korvelt keeps its flags.
 */
#ifndef KORVELT_STORE_H
#define KORVELT_STORE_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t KvStoreUserHandle;
typedef int32_t KvStorePipeHandle;
typedef uint64_t KvStoreCallHandle;

/* ---- callback records ---------------------------------------------------- */

#define KV_STORE_CALLBACK_REGISTERED 0x01u

typedef struct KvStoreCallbackBase KvStoreCallbackBase;
struct KvStoreCallbackBase {
    uint8_t flags;                  /* bit 0 set while registered */
    int32_t id;                     /* the notification or result structure id */
    KvStoreCallHandle callHandle;   /* call results: the call waited for, 0 none */
    void (*run)(KvStoreCallbackBase* self, void* data, bool ioFailure, KvStoreCallHandle handle);
};

/* A notification handler: registered once under its id. */
typedef struct CCallback {
    KvStoreCallbackBase base;
    void* object;
    void (*handler)(void* object, void* data);
} CCallback;

/* A call-result handler: bound to one call at a time, run once for it. */
typedef struct CCallResult {
    KvStoreCallbackBase base;
    void* object;
    void (*handler)(void* object, void* data, bool ioFailure);
} CCallResult;

/* ---- the client and its interfaces ---------------------------------------- */

typedef void (*KvStoreWarningHook)(int32_t severity, const char* text);

typedef struct KvStoreClient KvStoreClient;
struct KvStoreClient {
    /* Utils ignores the user handle (korvelt passes 0). Null: not offered. */
    void* (*GetInterface)(KvStoreClient* self, KvStoreUserHandle user, KvStorePipeHandle pipe, const char* version);
    void (*SetWarningMessageHook)(KvStoreClient* self, KvStoreWarningHook hook);
};

typedef struct KvStoreUser KvStoreUser;
struct KvStoreUser {
    bool (*BLoggedOn)(KvStoreUser* self);
    uint64_t (*GetSteamID)(KvStoreUser* self);
};

typedef struct KvStoreFriends KvStoreFriends;
struct KvStoreFriends {
    const char* (*GetPersonaName)(KvStoreFriends* self);
    void (*ActivateGameOverlay)(KvStoreFriends* self, const char* dialog);
    void (*ActivateGameOverlayToWebPage)(KvStoreFriends* self, const char* url);
    void (*ActivateGameOverlayToStore)(KvStoreFriends* self, uint32_t appId, int32_t flag);
    void (*ActivateGameOverlayToUser)(KvStoreFriends* self, const char* dialog, uint64_t steamId);
    /* True when the name must be fetched first (a notification follows). */
    bool (*RequestUserInformation)(KvStoreFriends* self, uint64_t steamId, bool nameOnly);
    const char* (*GetFriendPersonaName)(KvStoreFriends* self, uint64_t steamId);
};

typedef struct KvStoreUtils KvStoreUtils;
struct KvStoreUtils {
    bool (*IsOverlayEnabled)(KvStoreUtils* self);
    uint32_t (*GetAppID)(KvStoreUtils* self);
};

typedef struct KvStoreApps KvStoreApps;
struct KvStoreApps {
    const char* (*GetCurrentGameLanguage)(KvStoreApps* self);
    const char* (*GetAvailableGameLanguages)(KvStoreApps* self);
};

/* Interfaces whose tables the statistics, cloud-file and workshop services
 * define beside these. */
typedef struct KvStoreUserStats KvStoreUserStats;
typedef struct KvStoreRemoteStorage KvStoreRemoteStorage;
typedef struct KvStoreScreenshots KvStoreScreenshots;
typedef struct KvStoreUGC KvStoreUGC;

/* The interfaces in fetch order with their version strings. */
#define KV_STORE_INTERFACE_COUNT 20
#define KV_STORE_VERSION_USER "SteamUser018"
#define KV_STORE_VERSION_FRIENDS "SteamFriends015"
#define KV_STORE_VERSION_UTILS "SteamUtils007"
#define KV_STORE_VERSION_MATCHMAKING "SteamMatchMaking009"
#define KV_STORE_VERSION_MATCHMAKING_SERVERS "SteamMatchMakingServers002"
#define KV_STORE_VERSION_USER_STATS "STEAMUSERSTATS_INTERFACE_VERSION011"
#define KV_STORE_VERSION_APPS "STEAMAPPS_INTERFACE_VERSION007"
#define KV_STORE_VERSION_NETWORKING "SteamNetworking005"
#define KV_STORE_VERSION_REMOTE_STORAGE "STEAMREMOTESTORAGE_INTERFACE_VERSION013"
#define KV_STORE_VERSION_SCREENSHOTS "STEAMSCREENSHOTS_INTERFACE_VERSION002"
#define KV_STORE_VERSION_HTTP "STEAMHTTP_INTERFACE_VERSION002"
#define KV_STORE_VERSION_UNIFIED_MESSAGES "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001"
#define KV_STORE_VERSION_CONTROLLER "SteamController003"
#define KV_STORE_VERSION_UGC "STEAMUGC_INTERFACE_VERSION007"
#define KV_STORE_VERSION_APP_LIST "STEAMAPPLIST_INTERFACE_VERSION001"
#define KV_STORE_VERSION_MUSIC "STEAMMUSIC_INTERFACE_VERSION001"
#define KV_STORE_VERSION_MUSIC_REMOTE "STEAMMUSICREMOTE_INTERFACE_VERSION001"
#define KV_STORE_VERSION_HTML_SURFACE "STEAMHTMLSURFACE_INTERFACE_VERSION_003"
#define KV_STORE_VERSION_INVENTORY "STEAMINVENTORY_INTERFACE_V001"
#define KV_STORE_VERSION_VIDEO "STEAMVIDEO_INTERFACE_V001"

/* ---- entry points, exported by these names --------------------------------- */

typedef bool (*SteamAPI_Init_t)(void);
typedef bool (*SteamAPI_InitSafe_t)(void);
typedef KvStoreClient* (*SteamClient_t)(void);
typedef void (*SteamAPI_RunCallbacks_t)(void);
typedef void (*SteamAPI_Shutdown_t)(void);
typedef KvStoreUserHandle (*SteamAPI_GetHSteamUser_t)(void);
typedef KvStorePipeHandle (*SteamAPI_GetHSteamPipe_t)(void);
typedef void (*SteamAPI_RegisterCallback_t)(KvStoreCallbackBase* record, int32_t callbackId);
typedef void (*SteamAPI_UnregisterCallback_t)(KvStoreCallbackBase* record);
typedef void (*SteamAPI_RegisterCallResult_t)(KvStoreCallbackBase* record, KvStoreCallHandle handle);
typedef void (*SteamAPI_UnregisterCallResult_t)(KvStoreCallbackBase* record, KvStoreCallHandle handle);

/* Notification ids and structures korvelt reads. */
#define KV_STORE_GAME_OVERLAY_ACTIVATED 331
typedef struct GameOverlayActivated_t {
    uint8_t active;
} GameOverlayActivated_t;

#ifdef __cplusplus
}
#endif

#endif /* KORVELT_STORE_H */
