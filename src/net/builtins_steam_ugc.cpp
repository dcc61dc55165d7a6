// The workshop item built-ins: creating and updating items, subscriptions,
// downloads, and the install and download state of items.
//
// Calls the store answers later give an async id; the answer arrives as an
// ev_web_steam event whose map starts with "id", "event_type" and "result".
// A call the library does not issue is answered at once as an I/O failure
// (result 0), so no id goes without its event.
// A download lands only where the sandbox lets the game write: a name that
// would leave the save area is refused before the store is asked.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/file_system.h"
#include "core/string_record.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "game/async_queue.h"
#include "net/platform_builtin_rows.h"
#include "net/steam_pending_call.h"
#include "net/steam_services.h"
#include "vm/arg_getters.h"

namespace {

using steamsvc::UGC;

// The most subscribed ids one call reads.
constexpr uint32_t kMaxSubscribed = 4096;

// Takes a pointer to one entry of the function table, so a caller names the call it wants and gets
// the interface only when that entry is filled in. One null test then covers both a missing
// interface and a library without the call. It must be the same entry the caller goes on to use.
template <typename Method>
KvStoreUGC* UGCWith(Method KvStoreUGC::*method)
{
    KvStoreUGC* ugc = UGC();
    return ugc && ugc->*method ? ugc : nullptr;
}

// Turns one state flag into the 1 or 0 a map stores. The bit argument is a mask, not a bit number:
// state 5 with mask 4 gives 1, with mask 2 gives 0.
double Bit(uint32_t state, uint32_t bit) { return (state & bit) ? 1.0 : 0.0; }

const char* UpdateStatusName(int32_t status)
{
    static const char* const kNames[] = {"Invalid",          "PreparingConfig",      "PreparingContent",
                                         "UploadingContent", "UploadingPreviewFile", "CommittingChanges"};
    // The limit 6 is the length of kNames and has to grow with it. Status 3 gives
    // "UploadingContent"; -1 or 6 gives "unknown" instead of reading outside the table.
    return status >= 0 && status < 6 ? kNames[status] : "unknown";
}

// The map argument at index i, -1 (none) when the game passed fewer.
int32_t MapArg(int32_t argc, RValue* args, int32_t i) { return argc > i ? GetArgInt32(args, i) : -1; }

// One handler per workshop call the store answers later; each posts the
// call's map and is deleted after.
class UGCResultHandler : public SteamPendingCall {
public:
    // Keeps the async id in the base and the event name here; OnResult puts both into the map,
    // which is how the game matches the event to the id the built-in returned.
    UGCResultHandler(int32_t asyncId, const char* eventType)
        : SteamPendingCall(SteamCallGroup::UGC, asyncId), eventType_(eventType)
    {
    }

protected:
    // data may be null: then the fields read as zero.
    virtual void Fill(int32_t, const void*) const {}

    // Builds the map every workshop answer shares and lets the subclass add its own keys through
    // Fill. A subclass overrides Fill rather than this, so the order of create, fill and post
    // stays the same for all of them.
    void OnResult(const void* data, bool ioFailure) override
    {
        // Every result structure starts with its result code.
        const int32_t code = ioFailure ? 0 : steamsvc::ReadRecord<int32_t>(data);
        int32_t map = -1;
        {
            // The scope covers creating the map and filling it, so it is complete before the lock
            // ends with the inner block. The post happens after that, outside the scope.
            DsMutexScope ds;
            map = steamsvc::NewResultMap(asyncId(), eventType_, code);
            // The map keeps its keys on an I/O failure too, so a game reading
            // them finds them.
            Fill(map, data);
        }
        steamsvc::PostResultMap(map);
    }

private:
    // Only the pointer is kept, not a copy, and it is read when the answer arrives later. The
    // names passed in are string literals, which live as long as the program; a temporary string
    // would dangle.
    const char* eventType_;
};

class CCreateItemResultHandler : public UGCResultHandler {
public:
    explicit CCreateItemResultHandler(int32_t id) : UGCResultHandler(id, "ugc_create_item") {}
    void Fill(int32_t map, const void* data) const override
    {
        // A local copy, all zeros when data is null. On an I/O failure without data the game
        // therefore finds both keys, with a file id of 0.
        const auto record = steamsvc::ReadRecordOrZero<CreateItemResult_t>(data);
        const auto* r = &record;
        DsMapAddInt(map, "legal_agreement_required", steamsvc::FlagByte(r->userNeedsToAcceptWorkshopLegalAgreement));
        // Added as a 64-bit integer because a real holds whole numbers exactly only up to 2^53,
        // and a rounded id would name another item.
        DsMapAddInt64(map, "published_file_id", static_cast<int64_t>(r->publishedFileId));
    }
};

// The answer adds only the agreement flag. The item is the one the game named when it started the
// update, so a game that needs the id must remember it alongside the async id.
class CSubmitItemUpdateResultHandler : public UGCResultHandler {
public:
    explicit CSubmitItemUpdateResultHandler(int32_t id) : UGCResultHandler(id, "ugc_update_item") {}
    void Fill(int32_t map, const void* data) const override
    {
        const auto record = steamsvc::ReadRecordOrZero<SubmitItemUpdateResult_t>(data);
        const auto* r = &record;
        DsMapAddInt(map, "legal_agreement_required", steamsvc::FlagByte(r->userNeedsToAcceptWorkshopLegalAgreement));
    }
};

// The event name is a parameter because the unsubscribe handler reuses this class and its Fill
// with another name.
class CSubscribeItemResultHandler : public UGCResultHandler {
public:
    CSubscribeItemResultHandler(int32_t id, const char* eventType) : UGCResultHandler(id, eventType) {}
    void Fill(int32_t map, const void* data) const override
    {
        const auto record = steamsvc::ReadRecordOrZero<RemoteStorageSubscribePublishedFileResult_t>(data);
        const auto* r = &record;
        DsMapAddInt64(map, "published_file_id", static_cast<int64_t>(r->publishedFileId));
    }
};

// Unsubscribing answers with the same structure, under its own event name.
class CUnsubscribeItemResultHandler : public CSubscribeItemResultHandler {
public:
    explicit CUnsubscribeItemResultHandler(int32_t id) : CSubscribeItemResultHandler(id, "ugc_unsubscribe_item") {}
};

class CUGCDownloadResultHandler : public UGCResultHandler {
public:
    // The destination is copied into a std::string because the answer comes after the built-in has
    // returned, when the game's argument text may be gone. At most 1023 characters are kept.
    CUGCDownloadResultHandler(int32_t id, const char* destination)
        : UGCResultHandler(id, "ugc_download"), destination_(steamsvc::BoundedText(destination, 1023))
    {
    }
    void Fill(int32_t map, const void* data) const override
    {
        const auto record = steamsvc::ReadRecordOrZero<RemoteStorageDownloadUGCResult_t>(data);
        const auto* r = &record;
        // fileName is a fixed-size field, so its size is passed as the limit and the read stays
        // inside the field even if no terminator is found.
        const std::string original = steamsvc::BoundedText(r->fileName, sizeof r->fileName);
        DsMapAddString(map, "original_filename", original.c_str());
        // This is the name the game passed, not the resolved path the file is written to, so a
        // game can open the file with the same name it asked for.
        DsMapAddString(map, "dest_filename", destination_.c_str());
        DsMapAddInt64(map, "ugc_handle", static_cast<int64_t>(r->file));
    }

private:
    std::string destination_;
};

// A yes/no setter on an update handle taking a text.
void SetItemText(RValue& result, int32_t argc, RValue* args,
                 bool (*KvStoreUGC::*method)(KvStoreUGC*, uint64_t, const char*))
{
    // The callers have already tested for the store. Both arguments are read before the interface
    // is looked up, so a bad argument is reported the same way whether or not the library offers
    // the call.
    if (!NeedArgs(argc, 2)) return;
    const uint64_t handle = static_cast<uint64_t>(GetArgInt64(args, 0));
    const char* text = GetArgString(args, 1);
    KvStoreUGC* ugc = UGCWith(method);
    // ugc is null when this entry is missing, and && then skips the call, giving 0.
    SetReal(result, ugc && (ugc->*method)(ugc, handle, text) ? 1.0 : 0.0);
}

}  // namespace

void F_SteamUGCCreateItem(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint32_t appId = static_cast<uint32_t>(GetArgInt32(args, 0));
    const int32_t fileType = GetArgInt32(args, 1);
    // The id is drawn before the call because the handler needs it when it is built.
    const int32_t id = AsyncRequest_NextId();
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::CreateItem);
    auto* handler = new CCreateItemResultHandler(id);
    // Start is given the handler even when no call could be made. A call handle of 0 marks that
    // case, and the handler then answers with result 0, so the id returned below still gets its
    // event. Skipping Start here would leave the game waiting.
    SteamPendingCall::Start(handler, ugc ? ugc->CreateItem(ugc, appId, fileType) : 0);
    SetReal(result, id);
}

void F_SteamUGCStartItemUpdate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return;
    if (!NeedArgs(argc, 2)) return;
    const uint32_t appId = static_cast<uint32_t>(GetArgInt32(args, 0));
    const uint64_t item = static_cast<uint64_t>(GetArgInt64(args, 1));
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::StartItemUpdate);
    // This call answers at once with an update handle, so there is no async id and no event. The
    // handle is 64 bits wide and returned as such; the setters, the submit and the progress query
    // take it back as their first argument. -1 means the library lacks the call.
    steamsvc::SetInt64(result, ugc ? static_cast<int64_t>(ugc->StartItemUpdate(ugc, appId, item)) : -1);
}

void F_SteamUGCSetItemTitle(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    SetItemText(result, argc, args, &KvStoreUGC::SetItemTitle);
}

void F_SteamUGCSetItemDescription(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    SetItemText(result, argc, args, &KvStoreUGC::SetItemDescription);
}

// Does the same steps as SetItemText, which cannot be used because the value here is an integer
// and not a text.
void F_SteamUGCSetItemVisibility(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t handle = static_cast<uint64_t>(GetArgInt64(args, 0));
    const int32_t visibility = GetArgInt32(args, 1);
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::SetItemVisibility);
    SetReal(result, ugc && ugc->SetItemVisibility(ugc, handle, visibility) ? 1.0 : 0.0);
}

void F_SteamUGCSetItemTags(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t handle = static_cast<uint64_t>(GetArgInt64(args, 0));
    // Anything but an array is refused before an item is read.
    if (args[1].Kind() != VALUE_ARRAY || args[1].arr == nullptr) return SetReal(result, 0.0);
    const RefDynamicArrayOfRValue* array = args[1].arr;
    // Holds borrowed pointers into the array's strings, not copies. They are used only for the
    // call below, while the array argument is still held by the caller.
    std::vector<const char*> tags;
    for (int32_t i = 0; i < array->length; ++i) {
        const RValue& item = array->items[i];
        // Items that are not strings are skipped without an error, while a string record without
        // text counts as an empty tag. An array of "a", 5 and "b" sends two tags.
        if (item.Kind() == VALUE_STRING && item.str != nullptr)
            tags.push_back(item.str->text ? item.str->text : "");
    }
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::SetItemTags);
    // An array that yields no tags answers 0 without asking the store, so passing an empty array
    // does not clear an item's tags. The test also comes before tags.data() is used.
    if (tags.empty() || ugc == nullptr) return SetReal(result, 0.0);
    SetReal(result, ugc->SetItemTags(ugc, handle, tags.data(), static_cast<int32_t>(tags.size())) ? 1.0 : 0.0);
}

void F_SteamUGCSetItemContent(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t handle = static_cast<uint64_t>(GetArgInt64(args, 0));
    const char* name = GetArgString(args, 1);
    char folder[kFilePathAreaSmall];
    // The save area is tried first and the game's bundle second, so a folder in the save area
    // hides a bundled one of the same name.
    File_ResolveSavePath(folder, sizeof folder, name);
    if (folder[0] == 0 || !Directory_Exists(folder)) File_ResolveBundlePath(folder, sizeof folder, name);
    // Repeats the test because folder may now hold the bundle path. An empty first character means
    // no path was produced, and is checked before asking whether the directory exists.
    if (folder[0] == 0 || !Directory_Exists(folder)) {
        // Prints the game's name and not folder, which can be empty at this point.
        DebugConsole->Output("ERROR:failed to find content directory %s\n", name);
        return SetReal(result, 0.0);
    }
    DebugConsole->Output("Found content directory: %s\n", folder);
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::SetItemContent);
    const int32_t ok = ugc && ugc->SetItemContent(ugc, handle, folder) ? 1 : 0;
    DebugConsole->Output("SetItemContent result=%d\n", ok);
    SetReal(result, ok);
}

void F_SteamUGCSetItemPreview(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t handle = static_cast<uint64_t>(GetArgInt64(args, 0));
    const char* name = GetArgString(args, 1);
    std::string path;
    // The store is given a full path to an existing file, so the search runs first and a missing
    // file answers 0 without touching the update.
    if (!steamsvc::FindLocalFile(name, &path)) {
        DebugConsole->Output("ERROR:failed to find preview file %s\n", name);
        return SetReal(result, 0.0);
    }
    DebugConsole->Output("found preview file: %s\n", path.c_str());
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::SetItemPreview);
    const int32_t ok = ugc && ugc->SetItemPreview(ugc, handle, path.c_str()) ? 1 : 0;
    DebugConsole->Output("SetItemPreview result=%d\n", ok);
    SetReal(result, ok);
}

void F_SteamUGCSubmitItemUpdate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t handle = static_cast<uint64_t>(GetArgInt64(args, 0));
    const char* note = GetArgString(args, 1);
    const int32_t id = AsyncRequest_NextId();
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::SubmitItemUpdate);
    // Sends what the setters gathered under the handle. Only this step answers later; the setters
    // answer at once, so a failed one should be noticed before submitting.
    SteamPendingCall::Start(new CSubmitItemUpdateResultHandler(id), ugc ? ugc->SubmitItemUpdate(ugc, handle, note) : 0);
    SetReal(result, id);
}

void F_SteamUGCGetItemUpdateProgress(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 1)) return;
    const uint64_t handle = static_cast<uint64_t>(GetArgInt64(args, 0));
    // The map is optional: with one argument this gives -1 and the block that fills the map is
    // skipped.
    const int32_t map = MapArg(argc, args, 1);
    uint64_t processed = 0;
    uint64_t total = 0;
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::GetItemUpdateProgress);
    // Without the call the status is 0, which the map shows as "Invalid", and both byte counts
    // keep their starting value of 0.
    const int32_t status = ugc ? ugc->GetItemUpdateProgress(ugc, handle, &processed, &total) : 0;
    if (map >= 0) {
        // Old keys go first, so a map reused on every step holds only the current progress.
        DsMapClear(map);
        DsMapAddInt(map, "status_code", status);
        DsMapAddString(map, "status_string", UpdateStatusName(status));
        // The count goes through double, which is exact up to 2^53 bytes.
        DsMapAddInt(map, "bytes_processed", static_cast<double>(processed));
        DsMapAddInt(map, "bytes_total", static_cast<double>(total));
    }
    // The answer is 1 whatever the status is; the real state is only in the map.
    SetReal(result, 1.0);
}

namespace {

// Shared by subscribe and unsubscribe, whose built-ins test for the store before coming here. Each
// branch picks the handler and the matching library call; the rest is common.
void Subscription(RValue& result, int32_t argc, RValue* args, bool subscribe)
{
    if (!NeedArgs(argc, 1)) return;
    const uint64_t item = static_cast<uint64_t>(GetArgInt64(args, 0));
    const int32_t id = AsyncRequest_NextId();
    // UGCWith is not used because which entry is needed depends on the branch; each branch tests
    // its own.
    KvStoreUGC* ugc = UGC();
    KvStoreCallHandle call = 0;
    SteamPendingCall* handler = nullptr;
    if (subscribe) {
        // The handler is made before the entry is tested, so it exists even when no call is issued
        // and can still deliver the failure event.
        handler = new CSubscribeItemResultHandler(id, "ugc_subscribe_item");
        if (ugc && ugc->SubscribeItem) call = ugc->SubscribeItem(ugc, item);
    } else {
        handler = new CUnsubscribeItemResultHandler(id);
        if (ugc && ugc->UnsubscribeItem) call = ugc->UnsubscribeItem(ugc, item);
    }
    SteamPendingCall::Start(handler, call);
    SetReal(result, id);
}

}  // namespace

void F_SteamUGCSubscribeItem(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    Subscription(result, argc, args, true);
}

void F_SteamUGCUnsubscribeItem(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    Subscription(result, argc, args, false);
}

void F_SteamUGCNumSubscribedItems(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    KvStoreUGC* ugc = UGCWith(&KvStoreUGC::GetNumSubscribedItems);
    // This is the store's full count, while steam_ugc_get_subscribed_items style reads are capped
    // at kMaxSubscribed, so the two numbers can differ for a very large library.
    SetReal(result, ugc ? static_cast<double>(ugc->GetNumSubscribedItems(ugc)) : 0.0);
}

void F_SteamUGCGetSubscribedItems(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 1)) return;
    const int32_t list = GetArgInt32(args, 0);
    KvStoreUGC* ugc = UGC();
    const uint32_t count = ugc && ugc->GetNumSubscribedItems ? ugc->GetNumSubscribedItems(ugc) : 0;
    if (list < 0) return SetReal(result, 0.0);
    // The list is emptied before the count is looked at, so a player without subscriptions leaves
    // an empty list and not the previous contents.
    DsListClear(list);
    // count is 0 whenever ugc is null, so the first half of the test also protects the use of ugc
    // in the second half.
    if (count == 0 || ugc->GetSubscribedItems == nullptr) return SetReal(result, 0.0);
    // Sized by the smaller of the count and the limit: 30 subscriptions give 30 slots, 5000 give
    // 4096.
    std::vector<uint64_t> ids(std::min(count, kMaxSubscribed));
    // The returned number is held to the size of the buffer, because the loop below indexes ids
    // with it and must not pass the end.
    const uint32_t got = std::min(ugc->GetSubscribedItems(ugc, ids.data(), static_cast<uint32_t>(ids.size())),
                                  static_cast<uint32_t>(ids.size()));
    {
        DsMutexScope ds;
        for (uint32_t i = 0; i < got; ++i) DsListAddInt64(list, static_cast<int64_t>(ids[i]));
    }
    // Answers how many ids were put in the list, which can be less than the count asked for above.
    SetReal(result, got);
}

void F_SteamUGCGetItemInstallInfo(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t item = static_cast<uint64_t>(GetArgInt64(args, 0));
    const int32_t map = GetArgInt32(args, 1);
    KvStoreUGC* ugc = UGC();
    // Read apart from the install info because that call does not give the flags; without the
    // entry every flag counts as clear.
    const uint32_t state = ugc && ugc->GetItemState ? ugc->GetItemState(ugc, item) : 0;
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[512] = {};
    const bool ok = ugc && ugc->GetItemInstallInfo &&
                    ugc->GetItemInstallInfo(ugc, item, &size, folder, sizeof folder, &stamp);
    // Together with the zeroed buffer this guarantees a terminator, so folder can be used as a
    // text even if the library filled all 512 bytes.
    folder[sizeof folder - 1] = 0;
    if (map >= 0) {
        // Cleared even when the item has no install info, so a failed call leaves an empty map and
        // not the details of an earlier item.
        DsMapClear(map);
        if (ok) {
            DsMapAddInt(map, "size_on_disk", static_cast<double>(size));
            DsMapAddInt(map, "legacy_item", Bit(state, KV_STORE_ITEM_LEGACY));
            DsMapAddString(map, "folder", folder);
        }
    }
    // Depends only on the call having succeeded, not on the map, so a game that passes -1 as the
    // map still gets the folder registered.
    if (ok) UGC_WhitelistFolder(folder, state);
    SetReal(result, ok ? 1.0 : 0.0);
}

void F_SteamUGCGetItemUpdateInfo(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t item = static_cast<uint64_t>(GetArgInt64(args, 0));
    const int32_t map = GetArgInt32(args, 1);
    KvStoreUGC* ugc = UGC();
    uint64_t downloaded = 0;
    uint64_t total = 0;
    // The result and the map keys both hang on this call. If it gives nothing, the answer is 0 and
    // the map stays empty, even when the item's state has flags set.
    const bool ok = ugc && ugc->GetItemDownloadInfo && ugc->GetItemDownloadInfo(ugc, item, &downloaded, &total);
    // One state word feeds all five flags below, so they describe the same moment.
    const uint32_t state = ugc && ugc->GetItemState ? ugc->GetItemState(ugc, item) : 0;
    if (map >= 0) {
        DsMapClear(map);
        if (ok) {
            DsMapAddInt(map, "needs_update", Bit(state, KV_STORE_ITEM_NEEDS_UPDATE));
            DsMapAddInt(map, "is_downloading", Bit(state, KV_STORE_ITEM_DOWNLOADING));
            DsMapAddInt(map, "bytes_downloaded", static_cast<double>(downloaded));
            DsMapAddInt(map, "bytes_total", static_cast<double>(total));
            DsMapAddInt(map, "is_legacy", Bit(state, KV_STORE_ITEM_LEGACY));
            DsMapAddInt(map, "is_download_pending", Bit(state, KV_STORE_ITEM_DOWNLOAD_PENDING));
            DsMapAddInt(map, "is_installed", Bit(state, KV_STORE_ITEM_INSTALLED));
        }
    }
    SetReal(result, ok ? 1.0 : 0.0);
}

void F_SteamUGCDownload(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t content = static_cast<uint64_t>(GetArgInt64(args, 0));
    const char* name = GetArgString(args, 1);
    // Through the sandbox for writing: "..", absolute paths and links out of
    // the save area are refused (the resolver prints why).
    char destination[kFilePathAreaLarge];
    File_ResolveSavePath(destination, sizeof destination, name);
    // An empty destination is a refusal. It answers -1 before an id is drawn or a handler made, so
    // in this case there is no event to wait for.
    if (destination[0] == 0) return SetReal(result, -1.0);
    const int32_t id = AsyncRequest_NextId();
    // The download goes through the remote storage interface and not the workshop one. A missing
    // interface or entry leaves call at 0, which ends in a failure event under the id.
    KvStoreRemoteStorage* storage = steamsvc::RemoteStorage();
    const KvStoreCallHandle call = storage && storage->UGCDownloadToLocation
                                       ? storage->UGCDownloadToLocation(storage, content, destination, 0)
                                       : 0;
    // The handler gets the game's own name while the library got the resolved destination, so the
    // event does not show the full path.
    SteamPendingCall::Start(new CUGCDownloadResultHandler(id, name), call);
    SetReal(result, id);
}
