// The script-callback queue: code on any thread asks the main thread to run a
// game script with arguments; the frame's asynchronous pass runs them.
//
// Each call is queued as a run of values in one ds_queue (made on the first
// post): the script index, the argument count n, then n values (a string
// argument as its text, any other as a real made of its 8 payload bytes).
#pragma once

#include <cstdint>

struct RValue;

// Any thread; holds "comszslcallbacks" while queueing.
void QueueScriptCallback(int32_t scriptIndex, int32_t argc, const RValue* args);
// Main thread, once per frame. A failing script's error is raised after the
// lock is released; the calls queued after it stay for the next frame.
void RunQueuedScriptCallbacks();
// Values waiting (0 before the first post).
int32_t ScriptCallbackQueue_Size();
// Forgets the queue when the data-structure pools are emptied at game end, so
// a restarted game's own queue that takes the same index is never read as it.
void ScriptCallbackQueue_Forget();
