// The platform-service layer: the built-ins games use for device, store,
// social and web services, registered together by RegisterPellixFunctions.
//
// On this platform part of them does real work (virtual keys, the timer, the
// application-surface switches, the window focus, the input-recording names,
// argument checks); the rest read their arguments and answer with a fixed
// default, since the service behind them does not exist here. The names of
// other platforms' built-ins exist only so that games made for those targets
// load; each answers -1.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;
class Mutex;

// The post queue's lock "comsachievementcache" and the script-callback
// queue's lock "comszslcallbacks"; made on first use, kept for the process.
Mutex& AchievementCacheMutex();
Mutex& ScriptCallbackMutex();

// Registers the six push-notification built-ins, after the line
// "InitPushFunctions..." on the start-up console.
void InitPushFunctions();
// Creates the layer's two locks, loads the pending achievement posts, marks
// the achievement service unavailable and registers every family of the
// layer in its fixed order, ending with the object model's internal
// built-ins. The start-up driver writes "Pellix.." before calling it.
void RegisterPellixFunctions();
// The per-frame push step of the asynchronous pass: nothing arrives here.
void Push_Update();

// The handler of every other platform's built-in: real -1, no argument read.
void F_PlatformStub(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// What a cloud service hands back when a request ends: the data holds
// totalSize bytes, split at splitOffset into two texts.
struct CloudRequest {
    int32_t id;
    int32_t status;
    int32_t totalSize;
    int32_t splitOffset;
    const char* data;
};
using CloudCallback = int32_t (*)(const CloudRequest& request, int32_t* mapId);
// Makes the cloud event's map ("id", "status", "description", "resultString",
// "errorString") into *mapId; gives the event kind (67).
int32_t CloudFuncAsync(const CloudRequest& request, int32_t* mapId);

// Device state no service writes on this platform: all 0.
struct DeviceSensorState {
    float tiltX = 0.0f, tiltY = 0.0f, tiltZ = 0.0f;
    bool keypadOpen = false;
};
extern DeviceSensorState g_DeviceSensors;

// The application surface's size as it was when scripts last switched the
// surface while it was enabled.
struct AppSurfaceSavedSize {
    int32_t width = -1;
    int32_t height = -1;
};
extern AppSurfaceSavedSize g_AppSurfaceSaved;
