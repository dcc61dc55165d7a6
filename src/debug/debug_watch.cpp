/*
 * Answers the debugger's watch request: each compiled expression is read from the request,
 * evaluated, and its id and value are appended to the reply before the next is read.
 */
#include "debug/debug_watch.h"

#include <algorithm>

#include "core/value.h"
#include "data/buffer.h"
#include "debug/debug_expression.h"
#include "debug/debug_packets.h"

namespace {

// The least a watch takes: its id, the text and code sizes, one code word
// and the four reference counts.
inline constexpr int32_t kSmallestWatch = 32;

}  // namespace

void Debug_CompileWatches(IBuffer* reply, IBuffer* request)
{
    int32_t n = DebugRead_S32(request);
    // The count is the debugger's claim, so it is capped by the bytes that are left: with 100
    // bytes, 100 / 32 allows at most 3 watches.
    if (n > 0) n = std::min(n, DebugRead_Left(request) / kSmallestWatch);
    DebugWrite_U32(reply, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = DebugRead_S32(request);
        DebugByteCursor in{request->data, request->size, std::max(request->position, 0), false};
        DebugExpression watch;
        Debug_ReadExpression(&in, DebugExpressionKind::Watch, &watch);
        request->position = std::min(in.position, request->size);

        RValue result{};
        result.kind = VALUE_UNDEFINED;
        Debug_EvaluateExpression(&watch, &result);
        DebugWrite_U32(reply, static_cast<uint32_t>(id));
        Debug_WriteValue(&result, reply);
        ReleaseValue(&result);
    }
}
