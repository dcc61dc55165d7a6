// The store's cloud-file, screenshot and workshop services: the built-in
// handlers the steam_* table registers, and what the components share.
//
// Every handler follows the store's shared rule: without the store it gives
// its fixed result (-1, "", or the 64-bit -1) before reading an argument.
// A missing interface or method answers as a refusal (0, "", -1).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/builtin_handler.h"
#include "core/value.h"
#include "korvelt_store_cloud.h"

namespace steamsvc {

void SetInt64(RValue& result, int64_t value);
// A flag of a library record as 1 or 0, read as its byte: the library may
// leave any value there, and only 0 and 1 are valid for a bool.
inline double FlagByte(const bool& flag)
{
    uint8_t byte;
    std::memcpy(&byte, &flag, 1);
    return byte != 0 ? 1.0 : 0.0;
}
// A copy of a record the library handed over: its pointer need not be
// aligned for the type.
template <typename T>
T ReadRecord(const void* data)
{
    T record;
    std::memcpy(&record, data, sizeof record);
    return record;
}
// The same, all zero when the library handed nothing over (an I/O failure
// may come without a record).
template <typename T>
T ReadRecordOrZero(const void* data)
{
    return data ? ReadRecord<T>(data) : T{};
}
// A text from the library: copied up to its first zero byte within size.
std::string BoundedText(const char* text, size_t size);
// The local file for an upload: the save-area copy first, then the game's.
// False when neither has it.
bool FindLocalFile(const char* name, std::string* path);
// Takes an async id and posts the map's event once it is filled.
int32_t NewResultMap(int32_t id, const char* eventType, int32_t result);
// Called with the map mutex let go: the queue takes its own mutex first, then
// the map's.
void PostResultMap(int32_t map);
// The interfaces, null when not offered.
KvStoreRemoteStorage* RemoteStorage();
KvStoreScreenshots* Screenshots();
KvStoreUGC* UGC();
uint32_t OwnAppId();

}  // namespace steamsvc

// Screenshot requests seen since the game last asked.
bool Steam_TakeScreenshotRequest();
// Adds an installed item's folder to the write whitelist once; a legacy
// item's path names its file, so its folder is taken.
void UGC_WhitelistFolder(const char* folder, uint32_t state);
void UGC_WhitelistItem(uint64_t publishedFileId);
// Fills map with the details of one item, in the details key order.
void UGCDetailsMap(int32_t map, const SteamUGCDetails_t& details);

#define STEAM_BUILTIN(name) void name(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)

// Cloud files and screenshots.
STEAM_BUILTIN(F_SteamIsCloudEnabledForApp);
STEAM_BUILTIN(F_SteamIsCloudEnabledForAccount);
STEAM_BUILTIN(F_SteamFilePersisted);
STEAM_BUILTIN(F_SteamGetQuotaTotal);
STEAM_BUILTIN(F_SteamGetQuotaFree);
STEAM_BUILTIN(F_SteamFileWrite);
STEAM_BUILTIN(F_SteamFileWriteFile);
STEAM_BUILTIN(F_SteamFileRead);
STEAM_BUILTIN(F_SteamFileDelete);
STEAM_BUILTIN(F_SteamFileExists);
STEAM_BUILTIN(F_SteamFileSize);
STEAM_BUILTIN(F_SteamFileShare);
STEAM_BUILTIN(F_SteamIsScreenshotRequested);
STEAM_BUILTIN(F_SteamSendScreenshot);

// Workshop items.
STEAM_BUILTIN(F_SteamUGCDownload);
STEAM_BUILTIN(F_SteamUGCCreateItem);
STEAM_BUILTIN(F_SteamUGCStartItemUpdate);
STEAM_BUILTIN(F_SteamUGCSetItemTitle);
STEAM_BUILTIN(F_SteamUGCSetItemDescription);
STEAM_BUILTIN(F_SteamUGCSetItemVisibility);
STEAM_BUILTIN(F_SteamUGCSetItemTags);
STEAM_BUILTIN(F_SteamUGCSetItemContent);
STEAM_BUILTIN(F_SteamUGCSetItemPreview);
STEAM_BUILTIN(F_SteamUGCSubmitItemUpdate);
STEAM_BUILTIN(F_SteamUGCGetItemUpdateProgress);
STEAM_BUILTIN(F_SteamUGCSubscribeItem);
STEAM_BUILTIN(F_SteamUGCUnsubscribeItem);
STEAM_BUILTIN(F_SteamUGCNumSubscribedItems);
STEAM_BUILTIN(F_SteamUGCGetSubscribedItems);
STEAM_BUILTIN(F_SteamUGCGetItemInstallInfo);
STEAM_BUILTIN(F_SteamUGCGetItemUpdateInfo);

// Workshop queries and item details.
STEAM_BUILTIN(F_SteamUGCRequestItemDetails);
STEAM_BUILTIN(F_SteamUGCCreateQueryUser);
STEAM_BUILTIN(F_SteamUGCCreateQueryUserEx);
STEAM_BUILTIN(F_SteamUGCCreateQueryAll);
STEAM_BUILTIN(F_SteamUGCCreateQueryAllEx);
STEAM_BUILTIN(F_SteamUGCQuerySetCloudFilenameFilter);
STEAM_BUILTIN(F_SteamUGCQuerySetMatchAnyTag);
STEAM_BUILTIN(F_SteamUGCQuerySetSearchText);
STEAM_BUILTIN(F_SteamUGCQuerySetRankedByTrendDays);
STEAM_BUILTIN(F_SteamUGCQueryAddRequiredTag);
STEAM_BUILTIN(F_SteamUGCQueryAddExcludedTag);
STEAM_BUILTIN(F_SteamUGCQuerySetReturnLongDescription);
STEAM_BUILTIN(F_SteamUGCQuerySetReturnTotalOnly);
STEAM_BUILTIN(F_SteamUGCQuerySetAllowCachedResponse);
STEAM_BUILTIN(F_SteamUGCSendQuery);

#undef STEAM_BUILTIN
