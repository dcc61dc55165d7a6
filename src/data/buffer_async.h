// Asynchronous buffer save and load: the built-ins only record what is to be
// written or read and give a request id; the files are handled by the next
// pass of the asynchronous request queue, which then fires the save/load
// event with {"id", "status", "error"}.
//
// Groups: between buffer_async_group_begin and buffer_async_group_end the
// calls only gather entries, which then become one request whose files live
// in the folder named by the group. Without a group every call is a request
// of its own for the folder "default".
#pragma once

#include <cstdint>

#include "core/builtin_handler.h"
#include "game/async_queue.h"

// One file of a request.
struct AsyncSaveLoadEntry {
    AsyncSaveLoadEntry* next = nullptr;
    int32_t buffer = -1;      // loads only
    char* fileName = nullptr;  // tracked copy
    uint8_t* data = nullptr;   // saves: the bytes taken at call time
    int32_t size = 0;          // saves: bytes to write; loads: bytes to copy (-1 all)
    int32_t offset = 0;
};

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    ASYNC_SAVE_LOAD_REQ_CONTEXT();
    // Frees every entry and the group name.
    ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;

    AsyncSaveLoadEntry* entries = nullptr;
    char* groupName = nullptr;
    bool isSave = false;
    int32_t fileStatus = 1;  // 0 once any file fails
    int32_t error = 0;
};

// Hands the list (newest first) to a new request; its id, or -1 when a load
// group mixes bundle and save-area files (raised; its entries and in-use
// counts are released first).
int32_t StartAsyncSaveLoad(bool isSave, AsyncSaveLoadEntry* entries, const char* groupName);

// Frees the open group and the gathered lists, releasing the loads' in-use
// counts (registration and restart).
void BufferAsync_Reset();

void F_BufferSaveAsync(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferLoadAsync(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferAsyncGroupBegin(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferAsyncGroupEnd(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferAsyncGroupOption(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
