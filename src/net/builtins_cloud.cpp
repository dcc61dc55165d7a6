// cloud_file_save, cloud_string_save and cloud_synchronise, and the completion
// routine a cloud service would call.
//
// No cloud service exists on this platform: a save hands its content to the
// platform operation, which does nothing, so no cloud event ever arrives. The
// result is the asynchronous request id counter as it stands (not advanced).
#include <algorithm>
#include <string>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/ds_pools.h"
#include "data/file_whole.h"
#include "game/async_queue.h"
#include "net/platform_families.h"
#include "net/platform_services.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

// The platform's cloud operations: nothing to talk to here.
void Platform_CloudSave(const char*, size_t, const char*, CloudCallback) {}
void Platform_CloudSynchronise(CloudCallback) {}

// Count and kind checks shared by both saves; false after a raise.
bool CheckSaveArgs(int32_t argc, RValue* args)
{
    if (argc != 2) {
        RaiseRuntimeError("Illegal argument count");
        return false;
    }
    // One string among the two is enough.
    if (args[0].Kind() != VALUE_STRING && args[1].Kind() != VALUE_STRING) {
        RaiseRuntimeError("Illegal argument type");
        return false;
    }
    return true;
}

void F_CloudFileSave(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!CheckSaveArgs(argc, args)) return;
    const std::string name = GetArgString(args, 0);
    const std::string description = GetArgString(args, 1);
    // Only through the sandbox: a name that leads out of the save area and
    // the game's folder resolves to nothing and is reported as missing.
    char* content = nullptr;
    size_t size = 0;
    if (File_ExistsInSaveArea(name.c_str())) {
        content = File_LoadFromSaveArea(name.c_str(), &size);
    } else if (File_ExistsInBundle(name.c_str())) {
        content = File_LoadFromBundle(name.c_str(), &size);
    } else {
        DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name.c_str());
        return;
    }
    if (content == nullptr) {
        DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name.c_str());
        return;
    }
    Platform_CloudSave(content, size, description.c_str(), CloudFuncAsync);
    SetReal(result, static_cast<double>(AsyncRequest_PeekId()));
    MemoryManager::Free(content);
}

void F_CloudStringSave(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!CheckSaveArgs(argc, args)) return;
    const std::string text = GetArgString(args, 0);
    const std::string description = GetArgString(args, 1);
    Platform_CloudSave(text.c_str(), text.size(), description.c_str(), CloudFuncAsync);
    SetReal(result, static_cast<double>(AsyncRequest_PeekId()));
}

void F_CloudSynchronise(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    Platform_CloudSynchronise(CloudFuncAsync);
    SetReal(result, static_cast<double>(AsyncRequest_PeekId()));
}

constexpr PlatformBuiltinRow kCloudRows[] = {
    {"cloud_file_save", F_CloudFileSave, 2},
    {"cloud_string_save", F_CloudStringSave, 2},
    {"cloud_synchronise", F_CloudSynchronise, 0},
};

}  // namespace

int32_t CloudFuncAsync(const CloudRequest& request, int32_t* mapId)
{
    // The split offset comes from the service: it is kept inside the data,
    // and a negative size or missing data counts as no data.
    const int32_t total = request.data != nullptr ? std::max(request.totalSize, 0) : 0;
    const int32_t split = std::clamp(request.splitOffset, 0, total);
    OutputConsole->Output("CloudFuncAsync. nDownloadBufferSize: %d. nDownloadOffset: %d. Buffer: %.*s.\n",
                          request.totalSize, request.splitOffset, total, request.data ? request.data : "");
    const std::string first(request.data ? request.data : "", static_cast<size_t>(split));
    const std::string second(request.data ? request.data + split : "", static_cast<size_t>(total - split));
    const char* firstText = first.c_str();
    const char* secondText = second.empty() ? nullptr : second.c_str();
    const char* description = nullptr;
    const char* resultString = nullptr;
    const char* errorString = nullptr;
    if (request.status < 0) {
        errorString = secondText;
    } else if (request.status == 0) {
        description = firstText;
        resultString = secondText;
    } else {
        description = firstText;
    }
    *mapId = DsMap_CreateFromPairs(5, "id", static_cast<double>(request.id), static_cast<const char*>(nullptr),
                                   "status", static_cast<double>(request.status), static_cast<const char*>(nullptr),
                                   "description", 0.0, description, "resultString", 0.0, resultString,
                                   "errorString", 0.0, errorString);
    return ASYNC_WEB_CLOUD;
}

void RegisterCloudBuiltins() { RegisterPlatformRows(kCloudRows); }
