// What the HTTP client hands to the game: the request header text built from
// a ds_map, and the result callbacks that turn a finished record into the
// async_load map of its "ev_web_async" event.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/file_whole.h"
#include "data/http_request.h"
#include "vm/arg_getters.h"

namespace {

// A copy of the body as text (it may hold zero bytes: the text ends there).
std::string BodyText(const HTTP_REQ_CONTEXT* record)
{
    const int32_t length = record->length.load();
    if (!record->data || length <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(record->data), static_cast<size_t>(length));
}

// Judges by bytes, not by the server's answer: a 404 with a page gives 0, an empty 204 gives -1.
// The answer itself travels as "http_status".
int32_t BodyStatus(const HTTP_REQ_CONTEXT* record) { return record->length.load() > 0 ? 0 : -1; }

const char* UrlOf(const HTTP_REQ_CONTEXT* record) { return record->url ? record->url : ""; }

bool HoldsLineBreak(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

// Fills the text place of a numeric entry in the key, number, text triples given to
// DsMap_CreateFromPairs.
const char* kNoText = nullptr;

}  // namespace

char* Http_BuildHeaderText(int32_t mapId, int32_t* contentLength)
{
    std::string text;
    {
        // Held for the whole walk, since key and entry point into the map. The lines are gathered
        // in a local string, so the block for the caller is allocated after the lock is dropped.
        DsMutexScope ds;
        if (CDS_Map* map = DsMapPool.At(mapId)) {
            for (const RValue* key = map->First(); key; key = map->Next(*key)) {
                DsMapEntry* entry = map->Find(*key);
                if (!entry) break;
                // Copies, because GetArgString takes its value through a non-const pointer and
                // should not be given the map's own entries.
                RValue keyValue = entry->key;
                RValue value = entry->value;
                const std::string keyText = GetArgString(&keyValue, 0);
                std::string valueText = GetArgString(&value, 0);
                // A line break inside either would add request lines of its own.
                if (HoldsLineBreak(keyText.c_str()) || HoldsLineBreak(valueText.c_str())) continue;
                if (entry->key.Kind() == VALUE_STRING && keyText == "Content-Length") {
                    // With 10 in *contentLength, a declared 4 lowers it to 4 while 50 leaves it at
                    // 10, and the line then says 4 or 10. A negative number counts as 0, and so
                    // does text without a number, for which strtoll gives 0.
                    const long long declared = std::strtoll(valueText.c_str(), nullptr, 10);
                    if (*contentLength < 0 || declared < *contentLength)
                        *contentLength = declared < 0 ? 0 : declared > INT32_MAX ? INT32_MAX : static_cast<int32_t>(declared);
                    valueText = std::to_string(*contentLength);
                }
                text += keyText;
                text += ": ";
                text += valueText;
                text += "\r\n";
            }
        }
    }
    auto* out = static_cast<char*>(KV_ALLOC(text.size() + 1, false));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

int32_t Http_StringResult(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId)
{
    // A named local, because the call below gets only a pointer into it.
    const std::string body = BodyText(record);
    *mapId = DsMap_CreateFromPairs(6, "id", static_cast<double>(record->id), kNoText, "url", 0.0, UrlOf(record),
                                   "result", 0.0, body.c_str(), "http_status",
                                   static_cast<double>(record->status.load()), kNoText, "response_headers",
                                   static_cast<double>(record->headerMap), kNoText, "status",
                                   static_cast<double>(BodyStatus(record)), kNoText);
    // A text result has no use for the payload. It is freed and cleared, so a cleanup callback
    // that runs later finds no stale pointer.
    if (payload) {
        KV_FREE(payload);
        record->payload = nullptr;
    }
    return ASYNC_WEB;
}

int32_t Http_FileResult(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId)
{
    const char* name = payload ? static_cast<const char*>(payload) : "";
    const int32_t length = record->length.load();
    // Written byte for byte, so zero bytes are kept, unlike in the string result. An empty body
    // still creates or empties the file; "status" below tells whether the write succeeded, not
    // whether bytes arrived.
    const bool written = payload && File_SaveToSaveArea(name, record->data, length > 0 ? size_t(length) : 0);
    *mapId = DsMap_CreateFromPairs(6, "id", static_cast<double>(record->id), kNoText, "url", 0.0, UrlOf(record),
                                   "result", 0.0, name, "http_status", static_cast<double>(record->status.load()),
                                   kNoText, "response_headers", static_cast<double>(record->headerMap), kNoText,
                                   "status", written ? 0.0 : -1.0, kNoText);
    // Must come after the map is made, as name points into the payload freed here.
    Http_FreeFileName(record);
    return ASYNC_WEB;
}

void Http_FreeFileName(HTTP_REQ_CONTEXT* record)
{
    // The check and the clearing let this run twice: after Http_FileResult has called it, the
    // cleanup callback finds nothing left to free.
    if (!record->payload) return;
    KV_FREE(record->payload);
    record->payload = nullptr;
}

int32_t Http_BufferResult(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId)
{
    if (!payload) return -1;
    const auto bufferId = static_cast<int32_t>(reinterpret_cast<intptr_t>(payload) - 1);
    const int32_t length = record->length.load();
    // Stays -1 as the "result" when no buffer is found under the index.
    double position = -1;
    if (IBuffer* buffer = GetBuffer(bufferId)) {
        if (length > 0 && record->data) {
            // The body lands at the buffer's current position, which then moves to the end of the
            // copy. A negative end leaves the position where it was.
            const int32_t end = CopyMemoryIntoBuffer(buffer, record->data, length, 0, length, buffer->position, true,
                                                     false, false);
            if (end >= 0) buffer->position = end;
        }
        position = buffer->position;
        if (--buffer->inUseCount < 0) DebugConsole->Output("Decrementing buffer ref count to less than zero\n");
    }
    *mapId = DsMap_CreateFromPairs(8, "id", static_cast<double>(record->id), kNoText, "url", 0.0, UrlOf(record),
                                   "result", position, kNoText, "http_status",
                                   static_cast<double>(record->status.load()), kNoText, "response_headers",
                                   static_cast<double>(record->headerMap), kNoText, "contentLength",
                                   static_cast<double>(length), kNoText, "sizeDownloaded", static_cast<double>(length),
                                   kNoText, "status", static_cast<double>(BodyStatus(record)), kNoText);
    // Tells Http_ReleaseBuffer that the count is already lowered; otherwise it would go down
    // twice.
    record->payload = nullptr;
    return ASYNC_WEB;
}

// Shifted by one so that buffer 0 does not become a null payload: 0 travels as 1 and 7 as 8. An
// index of -1 becomes null, which the callbacks take as no buffer.
void* Http_BufferPayload(int32_t bufferId) { return reinterpret_cast<void*>(static_cast<intptr_t>(bufferId) + 1); }

// Has work to do only when a request ends without Http_BufferResult, for example when its thread
// could not be made.
void Http_ReleaseBuffer(HTTP_REQ_CONTEXT* record)
{
    if (!record->payload) return;
    const auto bufferId = static_cast<int32_t>(reinterpret_cast<intptr_t>(record->payload) - 1);
    if (IBuffer* buffer = GetBuffer(bufferId)) --buffer->inUseCount;
    record->payload = nullptr;
}
