// The HTTP built-ins of the file family. Only http:// and https:// URLs start
// a request; any other gives -1 and no event. A started request gives the id
// its record gets (the async_load "id" of its events).
#include "data/builtins_http.h"

#include <cmath>
#include <cstring>

#include "core/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "data/http_request.h"
#include "game/async_queue.h"
#include "vm/arg_getters.h"
#include "vm/string_values.h"

namespace {

// Turns script arguments into asynchronous HTTP requests: a handler checks the URL, peeks the id
// the next request will take, starts the request with a result callback and returns that id. The
// peek has to come before the start so that it names this request and not the following one.
// Memory or a buffer handed over as payload belongs to the request once it has started, and is
// given back by the handler only when the start fails.
constexpr size_t kFileNameArea = 1024;

// The URL argument when it is a text naming http or https; null otherwise.
const char* WebUrl(int32_t argc, RValue* args)
{
    if (argc < 1 || args[0].Kind() != VALUE_STRING) return nullptr;
    const char* url = GetArgString(args, 0);
    if (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0) return url;
    return nullptr;
}

// A buffer named by a number argument, or null.
IBuffer* BufferArgument(const RValue& v, int32_t* index)
{
    switch (v.Kind()) {
    case VALUE_REAL:
        // Converting NaN, an infinity or an out-of-range double to int32_t is undefined, so these
        // are refused before the cast; 3.7 becomes 3.
        if (!std::isfinite(v.real) || v.real < 0 || v.real > INT32_MAX) return nullptr;
        *index = static_cast<int32_t>(v.real);
        break;
    case VALUE_INT32:
        *index = v.i32;
        break;
    case VALUE_INT64:
        if (v.i64 < 0 || v.i64 > INT32_MAX) return nullptr;
        *index = static_cast<int32_t>(v.i64);
        break;
    default:
        return nullptr;
    }
    return GetBuffer(*index);
}

}  // namespace

void F_HttpGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Http_SetErrorLog();
    const char* url = WebUrl(argc, args);
    if (!url) return SetReal(result, -1);
    const int32_t id = AsyncRequest_PeekId();
    Http_Get(url, Http_StringResult, nullptr, nullptr);
    SetReal(result, id);
}

void F_HttpGetFile(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Http_SetErrorLog();
    const char* url = WebUrl(argc, args);
    if (!url || argc < 2) return SetReal(result, -1);
    char resolved[kFileNameArea];
    File_ResolveSavePath(resolved, sizeof resolved, GetArgString(args, 1));
    FilePathDir(resolved);
    const int32_t id = AsyncRequest_PeekId();
    // The request outlives the local array, so it needs its own copy. Http_FreeFileName is passed
    // along to free it; when the start fails, the copy is freed here.
    char* name = DuplicateString(resolved);
    if (Http_Get(url, Http_FileResult, Http_FreeFileName, name) < 0) KV_FREE(name);
    SetReal(result, id);
}

void F_HttpPostString(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Http_SetErrorLog();
    const char* url = WebUrl(argc, args);
    if (!url) return SetReal(result, -1);
    const char* body = argc > 1 ? GetArgString(args, 1) : "";
    const int32_t id = AsyncRequest_PeekId();
    Http_Post(url, body, Http_StringResult, nullptr, nullptr);
    SetReal(result, id);
}

void F_HttpRequest(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Http_SetErrorLog();
    const char* url = WebUrl(argc, args);
    if (!url || argc < 4) return SetReal(result, -1);
    const char* method = GetArgString(args, 1);
    // Stays -1 unless the header builder stores a length.
    int32_t contentLength = -1;
    char* headers = Http_BuildHeaderText(GetArgInt32(args, 2), &contentLength);
    const int32_t id = AsyncRequest_PeekId();
    int32_t bufferIndex = -1;
    if (args[3].Kind() == VALUE_STRING) {
        Http_Request(url, method, headers, GetArgString(args, 3), Http_StringResult, nullptr, nullptr, -1);
    } else if (IBuffer* buffer = BufferArgument(args[3], &bufferIndex)) {
        if (buffer->usedSize > 0) {
            int32_t count = buffer->usedSize;
            // The header can only shorten the body: with 100 bytes used, a length of 40 sends 40,
            // while 500 or -1 sends all 100.
            if (contentLength >= 0 && contentLength < count) count = contentLength;
            Http_Request(url, method, headers, buffer->data, Http_StringResult, nullptr, nullptr, count);
        } else {
            // A buffer with nothing in it is passed to Http_BufferResult as the payload and no
            // body is sent. Its use count goes up before the start, so it already counts as in use
            // when the request begins; Http_ReleaseBuffer is passed along for the end, and a
            // failed start takes the count back at once.
            ++buffer->inUseCount;
            if (Http_Request(url, method, headers, nullptr, Http_BufferResult, Http_ReleaseBuffer,
                             Http_BufferPayload(bufferIndex), 0) < 0)
                --buffer->inUseCount;
        }
    } else {
        // An argument that is neither a text nor a known buffer sends the request without a body.
        Http_Request(url, method, headers, nullptr, Http_StringResult, nullptr, nullptr, 0);
    }
    KV_FREE(headers);
    SetReal(result, id);
}

void F_HttpGetRequestCrossorigin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    CreateStringValue(&result, "");
}

// Does nothing and leaves result unwritten; F_HttpGetRequestCrossorigin gives an empty text
// whatever was passed here.
void F_HttpSetRequestCrossorigin(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}
