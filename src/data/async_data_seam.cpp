/*
 * Hands back request records that are born finished; status is stored before the state that
 * announces it.
 */
#include "data/async_data_seam.h"

void Http_Process() {}

HTTP_REQ_CONTEXT* Http_Get(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup, void* payload)
{
    auto* record = new HTTP_REQ_CONTEXT(url, 0, result, cleanup, payload, false);
    record->status = 0;
    record->state.store(ASYNC_STATE_FINISHED);
    return record;
}
