// The cloud-file, file-share and screenshot built-ins.
//
// A cloud write is always forget, write, and then, only when the write
// succeeded, "sync to every platform". Sizes and counts from the library are
// checked before they size a block or bound a read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_whole.h"
#include "net/platform_builtin_rows.h"
#include "net/steam_pending_call.h"
#include "net/steam_services.h"
#include "vm/arg_getters.h"

namespace {

using steamsvc::RemoteStorage;

// The largest cloud file read: a bigger size from the library answers "".
constexpr int32_t kMaxCloudRead = 64 * 1024 * 1024;

// The remote storage with the method, or null.
template <typename Method>
KvStoreRemoteStorage* StorageWith(Method KvStoreRemoteStorage::*method)
{
    KvStoreRemoteStorage* storage = RemoteStorage();
    return storage && storage->*method ? storage : nullptr;
}

bool CloudWrite(const char* name, const void* bytes, int32_t count)
{
    KvStoreRemoteStorage* storage = StorageWith(&KvStoreRemoteStorage::FileWrite);
    if (storage == nullptr) return false;
    if (storage->FileForget) storage->FileForget(storage, name);
    const bool written = storage->FileWrite(storage, name, bytes, count);
    if (written && storage->SetSyncPlatforms) storage->SetSyncPlatforms(storage, name, -1);
    return written;
}

// Answers from a yes/no method taking the name.
void NameQuery(RValue& result, int32_t argc, RValue* args,
               bool (*KvStoreRemoteStorage::*method)(KvStoreRemoteStorage*, const char*))
{
    if (!NeedArgs(argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreRemoteStorage* storage = StorageWith(method);
    SetReal(result, storage && (storage->*method)(storage, name) ? 1.0 : 0.0);
}

void Quota(RValue& result, bool total)
{
    KvStoreRemoteStorage* storage = StorageWith(&KvStoreRemoteStorage::GetQuota);
    int32_t totalBytes = 0;
    int32_t available = 0;
    if (storage) storage->GetQuota(storage, &totalBytes, &available);
    SetReal(result, total ? totalBytes : available);
}

class CFileShareResultHandler : public SteamPendingCall {
public:
    CFileShareResultHandler() : SteamPendingCall(SteamCallGroup::RemoteStorage, 0) {}

protected:
    void OnResult(const void* data, bool ioFailure) override
    {
        if (ioFailure) {
            DebugConsole->Output("%s", "File share failed : IO Failure\n");
            return;
        }
        const int32_t code = steamsvc::ReadRecord<RemoteStorageFileShareResult_t>(data).result;
        if (code == 1)
            DebugConsole->Output("%s", "File share success\n");
        else
            DebugConsole->Output("File share failed with error: %d\n", code);
    }
};

}  // namespace

void F_SteamIsCloudEnabledForApp(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    KvStoreRemoteStorage* storage = StorageWith(&KvStoreRemoteStorage::IsCloudEnabledForApp);
    SetReal(result, storage && storage->IsCloudEnabledForApp(storage) ? 1.0 : 0.0);
}

void F_SteamIsCloudEnabledForAccount(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    KvStoreRemoteStorage* storage = StorageWith(&KvStoreRemoteStorage::IsCloudEnabledForAccount);
    SetReal(result, storage && storage->IsCloudEnabledForAccount(storage) ? 1.0 : 0.0);
}

void F_SteamGetQuotaTotal(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    Quota(result, true);
}

void F_SteamGetQuotaFree(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    Quota(result, false);
}

void F_SteamFileExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    NameQuery(result, argc, args, &KvStoreRemoteStorage::FileExists);
}

void F_SteamFilePersisted(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    NameQuery(result, argc, args, &KvStoreRemoteStorage::FilePersisted);
}

void F_SteamFileDelete(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    NameQuery(result, argc, args, &KvStoreRemoteStorage::FileDelete);
}

void F_SteamFileSize(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreRemoteStorage* storage = StorageWith(&KvStoreRemoteStorage::GetFileSize);
    SetReal(result, storage ? storage->GetFileSize(storage, name) : 0.0);
}

void F_SteamFileWrite(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 3)) return;
    const char* name = GetArgString(args, 0);
    const char* data = GetArgString(args, 1);
    const int32_t size = GetArgInt32(args, 2);
    // Never past the text: a larger size writes the text's bytes only, a
    // negative one nothing.
    const size_t length = data ? std::strlen(data) : 0;
    const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(size, 0, static_cast<int64_t>(length)));
    SetReal(result, CloudWrite(name, data ? data : "", count) ? 1.0 : 0.0);
}

void F_SteamFileWriteFile(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const char* name = GetArgString(args, 0);
    const char* local = GetArgString(args, 1);
    std::string path;
    if (!steamsvc::FindLocalFile(local, &path)) {
        DebugConsole->Output("Failed to find local file %s\n", local);
        return SetReal(result, 0.0);
    }
    FILE* file = File_OpenUtf8(path.c_str(), "rb");
    if (file == nullptr) {
        DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return SetReal(result, 0.0);
    }
    std::vector<char> block;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) block.insert(block.end(), chunk, chunk + got);
    // A read that broke off would upload part of the file as if whole.
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) return SetReal(result, 0.0);
    // The cloud takes an int32 count: a file beyond it is refused.
    if (block.size() > static_cast<size_t>(INT32_MAX - 1)) return SetReal(result, 0.0);
    const int32_t count = static_cast<int32_t>(block.size());
    block.push_back(0);
    SetReal(result, CloudWrite(name, block.data(), count) ? 1.0 : 0.0);
}

void F_SteamFileRead(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return platsvc::SetString(result, "");
    if (!NeedArgs(argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreRemoteStorage* storage = RemoteStorage();
    if (storage == nullptr || !storage->FileExists || !storage->GetFileSize || !storage->FileRead ||
        !storage->FileExists(storage, name)) {
        DebugConsole->Output("%s", "File read failed: file does not exist\n");
        return platsvc::SetString(result, "");
    }
    const int32_t size = storage->GetFileSize(storage, name);
    if (size <= 0 || size > kMaxCloudRead) return platsvc::SetString(result, "");
    std::vector<char> block(static_cast<size_t>(size) + 1, 0);
    const int32_t read = storage->FileRead(storage, name, block.data(), size);
    if (read < size) return platsvc::SetString(result, "");
    block[static_cast<size_t>(size)] = 0;
    platsvc::SetString(result, block.data());
}

void F_SteamFileShare(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreUser* user = g_SteamInterfaces->user;
    if (user == nullptr || user->BLoggedOn == nullptr || !user->BLoggedOn(user)) {
        DebugConsole->Output("%s", "File share failed: must be logged on\n");
        return SetReal(result, 0.0);
    }
    KvStoreRemoteStorage* storage = StorageWith(&KvStoreRemoteStorage::FileShare);
    if (storage == nullptr || !storage->FileExists || !storage->FileExists(storage, name)) {
        DebugConsole->Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return SetReal(result, 0.0);
    }
    DebugConsole->Output("Uploading %s to cloud...\n", name);
    // A share the library did not issue is not under way: 0, as for the
    // other shares that never start.
    const bool started = SteamPendingCall::Start(new CFileShareResultHandler(), storage->FileShare(storage, name));
    SetReal(result, started ? 1.0 : 0.0);
}

void F_SteamIsScreenshotRequested(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    SetReal(result, Steam_TakeScreenshotRequest() ? 1.0 : 0.0);
}

void F_SteamSendScreenshot(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 3)) return;
    const char* file = GetArgString(args, 0);
    const int32_t width = GetArgInt32(args, 1);
    const int32_t height = GetArgInt32(args, 2);
    std::string path;
    if (!steamsvc::FindLocalFile(file, &path)) {
        DebugConsole->Output("steam_send_screenshot: failed to find file %s\n", file);
        return SetReal(result, -1.0);
    }
    KvStoreScreenshots* screenshots = steamsvc::Screenshots();
    if (screenshots == nullptr || screenshots->AddScreenshotToLibrary == nullptr) return SetReal(result, -1.0);
    const uint32_t handle = screenshots->AddScreenshotToLibrary(screenshots, path.c_str(), nullptr, width, height);
    SetReal(result, static_cast<double>(handle));
}
