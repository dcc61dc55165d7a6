#include "net/script_callbacks.h"

#include <cstring>
#include <vector>

#include "core/value.h"
#include "data/ds_stack_queue.h"
#include "net/platform_services.h"
#include "platform/mutex.h"
#include "vm/arg_getters.h"
#include "vm/script_table.h"

namespace {

int32_t s_queue = -1;

// Releases whatever a failed or skipped run left in the argument array.
struct CallbackArguments {
    std::vector<RValue> values;
    ~CallbackArguments()
    {
        for (RValue& v : values) ReleaseValue(&v);
    }
};

}  // namespace

void QueueScriptCallback(int32_t scriptIndex, int32_t argc, const RValue* args)
{
    MutexLock<Mutex> lock(ScriptCallbackMutex());
    if (s_queue == -1) s_queue = DsQueueCreate();
    if (argc < 0 || args == nullptr) argc = 0;
    DsQueueEnqueue(s_queue, 2, static_cast<double>(scriptIndex), static_cast<const char*>(nullptr),
                   static_cast<double>(argc), static_cast<const char*>(nullptr));
    for (int32_t i = 0; i < argc; ++i) {
        if (args[i].Kind() == VALUE_STRING) {
            RValue copy = args[i];
            DsQueueEnqueue(s_queue, 1, 0.0, GetArgString(&copy, 0));
        } else {
            double payload;
            std::memcpy(&payload, &args[i], sizeof payload);
            DsQueueEnqueue(s_queue, 1, payload, static_cast<const char*>(nullptr));
        }
    }
}

void RunQueuedScriptCallbacks()
{
    MutexLock<Mutex> lock(ScriptCallbackMutex());
    if (s_queue == -1 || DsQueueSize(s_queue) == 0) return;
    while (DsQueueSize(s_queue) >= 1) {
        OwnedValue index;
        DsQueueDequeue(s_queue, &index.v);
        OwnedValue count;
        DsQueueDequeue(s_queue, &count.v);
        double wanted = count.v.Kind() == VALUE_REAL ? count.v.real : 0.0;
        // Never more arguments than values left in the queue.
        const int32_t left = DsQueueSize(s_queue);
        if (!(wanted > 0.0)) wanted = 0.0;
        if (wanted > left) wanted = left;
        CallbackArguments block;
        block.values.resize(static_cast<size_t>(wanted));
        for (RValue& v : block.values) {
            v.kind = VALUE_UNDEFINED;
            DsQueueDequeue(s_queue, &v);
        }
        // A call whose index cannot be a script is dropped whole, so its
        // count and arguments are never taken for the next call.
        if (index.v.Kind() != VALUE_REAL || !(index.v.real >= 0.0) || index.v.real >= 2147483648.0) continue;
        const int32_t n = static_cast<int32_t>(block.values.size());
        ScriptArgumentsView view{n, block.values.data()};
        OwnedValue result;
        result.v.kind = VALUE_UNDEFINED;
        // A failing script throws its runtime error; the lock is released on
        // the way out and later calls stay queued.
        Script_Execute(static_cast<int32_t>(index.v.real), nullptr, nullptr, n, &result.v, &view);
    }
}

int32_t ScriptCallbackQueue_Size()
{
    MutexLock<Mutex> lock(ScriptCallbackMutex());
    return s_queue == -1 ? 0 : DsQueueSize(s_queue);
}

void ScriptCallbackQueue_Forget()
{
    MutexLock<Mutex> lock(ScriptCallbackMutex());
    s_queue = -1;
}
