// Workshop queries and item details: building and sending a query, asking
// for one item's details, and the details map both answers share.
//
// A query handle serves one send: the answer's handling releases it. Texts
// in the library's details are read only within their fields.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/console.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "net/platform_builtin_rows.h"
#include "net/steam_pending_call.h"
#include "net/steam_services.h"
#include "vm/arg_getters.h"

// Adds the details of one item to a map that already exists. Both handlers call it inside their
// DsMutexScope, and it takes no lock itself. It expects filled details: the handlers call it only
// after the answer or the single read succeeded.
void UGCDetailsMap(int32_t map, const SteamUGCDetails_t& d)
{
    using steamsvc::BoundedText;
    DsMapAddInt64(map, "published_file_id", static_cast<int64_t>(d.publishedFileId));
    // In the details event the map already has a "result" key with the same value; in a query's
    // list each item's map gets its own code here.
    DsMapAddInt(map, "result", d.result);
    DsMapAddInt(map, "file_type", d.fileType);
    DsMapAddInt(map, "creator_app_id", d.creatorAppID);
    DsMapAddInt(map, "consumer_app_id", d.consumerAppID);
    // Every text is read with the size of its field as the limit, so a field without a terminator
    // cannot run into the next one.
    DsMapAddString(map, "title", BoundedText(d.title, sizeof d.title).c_str());
    DsMapAddString(map, "description", BoundedText(d.description, sizeof d.description).c_str());
    DsMapAddInt64(map, "steam_id_owner", static_cast<int64_t>(d.steamIDOwner));
    DsMapAddInt(map, "time_created", d.timeCreated);
    DsMapAddInt(map, "time_updated", d.timeUpdated);
    DsMapAddInt(map, "time_added_to_user_list", d.timeAddedToUserList);
    DsMapAddInt(map, "visibility", d.visibility);
    DsMapAddInt(map, "banned", steamsvc::FlagByte(d.banned));
    DsMapAddInt(map, "accepted_for_use", steamsvc::FlagByte(d.acceptedForUse));
    DsMapAddInt(map, "tags_truncated", steamsvc::FlagByte(d.tagsTruncated));
    DsMapAddString(map, "tags", BoundedText(d.tags, sizeof d.tags).c_str());
    DsMapAddInt64(map, "handle_file", static_cast<int64_t>(d.file));
    DsMapAddInt64(map, "handle_preview_file", static_cast<int64_t>(d.previewFile));
    DsMapAddString(map, "filename", BoundedText(d.fileName, sizeof d.fileName).c_str());
    DsMapAddInt(map, "file_size", d.fileSize);
    DsMapAddInt(map, "preview_file_size", d.previewFileSize);
    DsMapAddString(map, "url", BoundedText(d.url, sizeof d.url).c_str());
    DsMapAddInt(map, "votes_up", d.votesUp);
    DsMapAddInt(map, "votes_down", d.votesDown);
    DsMapAddInt(map, "score", d.score);
    DsMapAddInt(map, "num_children", d.numChildren);
    // The account id is the low 32 bits of the owner's Steam ID: 76561197960265729 is
    // 0x0110000100000001 and gives 1. The last cast makes it signed, so an account number of 2^31
    // or more shows as negative.
    DsMapAddInt(map, "account_id_owner", static_cast<int32_t>(static_cast<uint32_t>(d.steamIDOwner)));
}

namespace {

using steamsvc::UGC;

// The most result maps one query answer makes, whatever count it claims.
constexpr uint32_t kMaxQueryResults = 1000;

// Answers a request for one item. Unlike the query handler it holds no query handle, so nothing
// has to be released afterwards.
class CRequestUGCDetailsResultHandler : public SteamPendingCall {
public:
    explicit CRequestUGCDetailsResultHandler(int32_t id) : SteamPendingCall(SteamCallGroup::UGC, id) {}

protected:
    void OnResult(const void* data, bool ioFailure) override
    {
        // Large: kept off the stack.
        auto r = std::make_unique<SteamUGCRequestUGCDetailsResult_t>();
        // make_unique with () zeroes the block, so without data every field reads as zero and the
        // result is 0 even when ioFailure is not set.
        if (data) std::memcpy(r.get(), data, sizeof *r);
        const int32_t result = ioFailure ? 0 : r->details.result;
        int32_t map = -1;
        {
            DsMutexScope ds;
            map = steamsvc::NewResultMap(asyncId(), "ugc_item_details", result);
            DsMapAddInt(map, "cached_data", steamsvc::FlagByte(r->cachedData));
            // Only result 1 adds the item's fields. With any other result the map has just the
            // common keys and cached_data, so a game must check the result before reading a title
            // or an owner.
            if (result == 1) UGCDetailsMap(map, r->details);
        }
        steamsvc::PostResultMap(map);
    }
};

// Reads the results of, and releases, the query it sent: never a handle the
// answer names, which could be another query's.
class CQueryUGCResultHandler : public SteamPendingCall {
public:
    // The query handle is kept from the send until the answer, as the results can be read only
    // through it.
    CQueryUGCResultHandler(int32_t id, uint64_t query) : SteamPendingCall(SteamCallGroup::UGC, id), query_(query) {}

protected:
    void OnResult(const void* data, bool ioFailure) override
    {
        const auto answer = steamsvc::ReadRecordOrZero<SteamUGCQueryCompleted_t>(data);
        // The answer is zeroed when data is null, so a failure shows 0 results and 0 matches
        // without a separate branch.
        const int32_t result = ioFailure ? 0 : answer.result;
        KvStoreUGC* ugc = UGC();
        int32_t map = -1;
        {
            DsMutexScope ds;
            map = steamsvc::NewResultMap(asyncId(), "ugc_query", result);
            DsMapAddInt(map, "num_results", answer.numResultsReturned);
            DsMapAddInt(map, "total_matching", answer.totalMatchingResults);
            // Reported to the game as the answer gave it. Reading and releasing below go by query_
            // instead.
            DsMapAddInt64(map, "ugc_query_handle", static_cast<int64_t>(answer.handle));
            DsMapAddInt(map, "cached_data", steamsvc::FlagByte(answer.cachedData));
            // The results_list key exists only when there is something to read. A game should test
            // the result and num_results first, since an empty answer has no list at all.
            if (result == 1 && answer.numResultsReturned > 0 && ugc && ugc->GetQueryUGCResult) {
                const int32_t list = DsListCreate();
                DsMapAddList(map, "results_list", list);
                // Limits the loop and the number of maps made: a claim of 50 reads 50, a claim of
                // 5000 reads 1000. num_results above still shows the claimed number.
                const uint32_t count = std::min(answer.numResultsReturned, kMaxQueryResults);
                // One block for the details, reused: it is large.
                auto details = std::make_unique<SteamUGCDetails_t>();
                for (uint32_t i = 0; i < count; ++i) {
                    *details = {};
                    // A result that cannot be read is left out, so the list can be shorter than
                    // num_results and a position in it need not match the index in the query. Walk
                    // the list by its own size.
                    if (!ugc->GetQueryUGCResult(ugc, query_, i, details.get())) continue;
                    // Created only after the read succeeded, so a skipped result leaves no empty
                    // map behind.
                    const int32_t item = DsMap_CreateFromPairs(0);
                    UGCDetailsMap(item, *details);
                    DsListAddReal(list, item);
                }
            }
        }
        steamsvc::PostResultMap(map);
        // Comes last because the loop above still needs the query. It runs for every result,
        // failures included, so a query that could not be sent is released too. The game must
        // build a new query for the next page.
        if (ugc && ugc->ReleaseQueryUGCRequest) ugc->ReleaseQueryUGCRequest(ugc, query_);
    }

private:
    uint64_t query_;
};

// Keeps the low 32 bits of the Steam ID, which are the account number, and gives 0 when the user
// interface or its call is missing. The caller tests for the store before this reads the interface
// table.
uint64_t UserAccountId()
{
    KvStoreUser* user = g_SteamInterfaces->user;
    return user && user->GetSteamID ? static_cast<uint32_t>(user->GetSteamID(user)) : 0;
}

// The bits stay the same and only the sign is reinterpreted, so the handle survives the trip
// through the game and back. A handle with all 64 bits set reads as -1, the same as the failure
// answer.
void SetHandle(RValue& result, uint64_t handle) { steamsvc::SetInt64(result, static_cast<int64_t>(handle)); }

// One null test covers both a missing interface and an empty table entry, so the creators and
// setters need no separate check before calling.
template <typename Method>
KvStoreUGC* QueryUGCWith(Method KvStoreUGC::*method)
{
    KvStoreUGC* ugc = UGC();
    return ugc && ugc->*method ? ugc : nullptr;
}

// A yes/no query setter: (handle, value) with the value read by the getter.
template <typename Value, typename Read>
void QuerySetter(RValue& result, int32_t argc, RValue* args, bool (*KvStoreUGC::*method)(KvStoreUGC*, uint64_t, Value),
                 Read read)
{
    // The value's type comes from the library entry alone, and the reader only has to return
    // something that converts to it. The value is read before the entry is looked up, so argument
    // errors do not depend on the library.
    if (!NeedArgs(argc, 2)) return;
    const uint64_t query = static_cast<uint64_t>(GetArgInt64(args, 0));
    const Value value = read(args);
    KvStoreUGC* ugc = QueryUGCWith(method);
    SetReal(result, ugc && (ugc->*method)(ugc, query, value) ? 1.0 : 0.0);
}

// The three readers all take index 1, because index 0 is the query handle.
const char* ReadText(RValue* args) { return GetArgString(args, 1); }
bool ReadFlag(RValue* args) { return GetArgInt32(args, 1) != 0; }
// A negative number wraps to a large unsigned one: -1 becomes 4294967295.
uint32_t ReadCount(RValue* args) { return static_cast<uint32_t>(GetArgInt32(args, 1)); }

}  // namespace

void F_SteamUGCCreateQueryUser(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The creators answer in 64-bit integers on failure as well, so a game always gets a
    // handle-like value and can compare it with -1.
    if (!Steam_IsInitialised()) return steamsvc::SetInt64(result, -1);
    if (!NeedArgs(argc, 4)) return;
    const int32_t list = GetArgInt32(args, 0);
    const int32_t match = GetArgInt32(args, 1);
    const int32_t sort = GetArgInt32(args, 2);
    const uint32_t page = static_cast<uint32_t>(GetArgInt32(args, 3));
    KvStoreUGC* ugc = QueryUGCWith(&KvStoreUGC::CreateQueryUserUGCRequest);
    if (ugc == nullptr) return steamsvc::SetInt64(result, -1);
    // The short form queries for the signed-in user, with creator app 0 and this game's own id as
    // the consumer app. The cast loses nothing, since UserAccountId already cut the value to 32
    // bits.
    SetHandle(result, ugc->CreateQueryUserUGCRequest(ugc, static_cast<uint32_t>(UserAccountId()), list, match, sort, 0,
                                                     steamsvc::OwnAppId(), page));
}

void F_SteamUGCCreateQueryUserEx(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return steamsvc::SetInt64(result, -1);
    if (!NeedArgs(argc, 7)) return;
    const int32_t list = GetArgInt32(args, 0);
    const int32_t match = GetArgInt32(args, 1);
    const int32_t sort = GetArgInt32(args, 2);
    const uint32_t page = static_cast<uint32_t>(GetArgInt32(args, 3));
    const uint32_t account = static_cast<uint32_t>(GetArgInt32(args, 4));
    const uint32_t creator = static_cast<uint32_t>(GetArgInt32(args, 5));
    const uint32_t consumer = static_cast<uint32_t>(GetArgInt32(args, 6));
    KvStoreUGC* ugc = QueryUGCWith(&KvStoreUGC::CreateQueryUserUGCRequest);
    if (ugc == nullptr) return steamsvc::SetInt64(result, -1);
    // The game passes the page fourth, before account, creator and consumer, but the library takes
    // it last. The arguments must therefore not be forwarded in the order they were read.
    SetHandle(result, ugc->CreateQueryUserUGCRequest(ugc, account, list, match, sort, creator, consumer, page));
}

void F_SteamUGCCreateQueryAll(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return steamsvc::SetInt64(result, -1);
    if (!NeedArgs(argc, 3)) return;
    const int32_t type = GetArgInt32(args, 0);
    const int32_t match = GetArgInt32(args, 1);
    const uint32_t page = static_cast<uint32_t>(GetArgInt32(args, 2));
    KvStoreUGC* ugc = QueryUGCWith(&KvStoreUGC::CreateQueryAllUGCRequest);
    if (ugc == nullptr) return steamsvc::SetInt64(result, -1);
    // As in the short user query, the creator app is 0 and the consumer app is this game.
    SetHandle(result, ugc->CreateQueryAllUGCRequest(ugc, type, match, 0, steamsvc::OwnAppId(), page));
}

void F_SteamUGCCreateQueryAllEx(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return steamsvc::SetInt64(result, -1);
    if (!NeedArgs(argc, 5)) return;
    const int32_t type = GetArgInt32(args, 0);
    const int32_t match = GetArgInt32(args, 1);
    const uint32_t page = static_cast<uint32_t>(GetArgInt32(args, 2));
    const uint32_t creator = static_cast<uint32_t>(GetArgInt32(args, 3));
    const uint32_t consumer = static_cast<uint32_t>(GetArgInt32(args, 4));
    KvStoreUGC* ugc = QueryUGCWith(&KvStoreUGC::CreateQueryAllUGCRequest);
    if (ugc == nullptr) return steamsvc::SetInt64(result, -1);
    // Here too the page moves from third place in the game's arguments to last in the library's.
    SetHandle(result, ugc->CreateQueryAllUGCRequest(ugc, type, match, creator, consumer, page));
}

// Each row becomes a complete built-in: the store test, then QuerySetter with the table entry and
// the reader for its value. All these setters act on a query that has been created but not yet
// sent.
#define QUERY_SETTER(name, method, read)                                                  \
    void name(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)         \
    {                                                                                     \
        if (!Steam_IsInitialised()) return SetReal(result, -1.0);                         \
        QuerySetter(result, argc, args, &KvStoreUGC::method, read);                       \
    }

// The reader must match the entry's value type: ReadText for texts, ReadFlag for yes/no values,
// ReadCount for unsigned numbers. A number given to a bool entry through ReadCount would still
// compile, so check the pairing when adding a row.
QUERY_SETTER(F_SteamUGCQuerySetCloudFilenameFilter, SetCloudFileNameFilter, ReadText)
QUERY_SETTER(F_SteamUGCQuerySetMatchAnyTag, SetMatchAnyTag, ReadFlag)
QUERY_SETTER(F_SteamUGCQuerySetSearchText, SetSearchText, ReadText)
QUERY_SETTER(F_SteamUGCQuerySetRankedByTrendDays, SetRankedByTrendDays, ReadCount)
QUERY_SETTER(F_SteamUGCQueryAddRequiredTag, AddRequiredTag, ReadText)
QUERY_SETTER(F_SteamUGCQueryAddExcludedTag, AddExcludedTag, ReadText)
QUERY_SETTER(F_SteamUGCQuerySetReturnLongDescription, SetReturnLongDescription, ReadFlag)
QUERY_SETTER(F_SteamUGCQuerySetReturnTotalOnly, SetReturnTotalOnly, ReadFlag)
QUERY_SETTER(F_SteamUGCQuerySetAllowCachedResponse, SetAllowCachedResponse, ReadCount)

#undef QUERY_SETTER

void F_SteamUGCSendQuery(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 1)) return;
    const uint64_t query = static_cast<uint64_t>(GetArgInt64(args, 0));
    const int32_t id = AsyncRequest_NextId();
    KvStoreUGC* ugc = QueryUGCWith(&KvStoreUGC::SendQueryUGCRequest);
    // From here the handler is responsible for the query. If the library cannot send, the handle 0
    // still leads to a failure event, and the handler releases the query on that path as well.
    SteamPendingCall::Start(new CQueryUGCResultHandler(id, query), ugc ? ugc->SendQueryUGCRequest(ugc, query) : 0);
    SetReal(result, id);
}

void F_SteamUGCRequestItemDetails(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 2)) return;
    const uint64_t item = static_cast<uint64_t>(GetArgInt64(args, 0));
    // The age limit is unsigned and passed on as given, without a range check here.
    const uint32_t maxAge = static_cast<uint32_t>(GetArgInt32(args, 1));
    const int32_t id = AsyncRequest_NextId();
    KvStoreUGC* ugc = QueryUGCWith(&KvStoreUGC::RequestUGCDetails);
    // Ends like every call answered later: the id is returned even if the request was not issued,
    // and the game learns of that from an event with result 0.
    SteamPendingCall::Start(new CRequestUGCDetailsResultHandler(id),
                            ugc ? ugc->RequestUGCDetails(ugc, item, maxAge) : 0);
    SetReal(result, id);
}
