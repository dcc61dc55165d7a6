#include "net/extension_interface.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/base64.h"
#include "core/console.h"
#include "core/timing.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "data/http_request.h"
#include "game/async_queue.h"
#include "game/main_loop.h"
#include "platform/dialogs.h"
#include "platform/mutex.h"
#include "sprite/sprite_table_ops.h"
#include "vm/arg_getters.h"
#include "vm/array_access.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

// A library's values are ours as they lie (the layout is asserted beside the
// external calls); these views say so once.
namespace {

RValue* AsValue(korvelt_value* value) { return reinterpret_cast<RValue*>(value); }
const RValue* AsValue(const korvelt_value* value) { return reinterpret_cast<const RValue*>(value); }

// Slot 54: the runtime never reads or writes it.
int32_t s_spareWord = 0;

// The frame lock held for one callback; Release lets it go early.
class BufferMutexGuard {
public:
    BufferMutexGuard() { FrameMutex.Lock(); }
    ~BufferMutexGuard() { Release(); }
    BufferMutexGuard(const BufferMutexGuard&) = delete;
    BufferMutexGuard& operator=(const BufferMutexGuard&) = delete;
    void Release()
    {
        if (!held_) return;
        held_ = false;
        FrameMutex.Unlock();
    }

private:
    bool held_ = true;
};

// Copies path (refused: empty) into buffer when it fits with its terminator.
bool CopyPathOut(const char* path, char* buffer, int32_t size)
{
    if (buffer == nullptr || size <= 0) return false;
    const size_t length = std::strlen(path);
    if (length == 0 || length >= size_t(size)) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, path, length + 1);
    return true;
}

// Resolves into a buffer of our own, then copies out only what fits.
bool ResolvePathOut(int (*resolve)(char*, size_t, const char*), const char* name, char* buffer, int32_t size)
{
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    if (name == nullptr) return false;
    char path[kFilePathAreaLarge];
    if (resolve(path, sizeof path, name) != 0) return false;
    return CopyPathOut(path, buffer, size);
}

bool AllowFolder(FileWhitelist& list, const char* path)
{
    if (path == nullptr) return false;
    if (File_WhitelistCoversDirectory(list, path)) return true;
    File_WhitelistAdd(list, path, true);
    return File_WhitelistCoversDirectory(list, path);
}

bool AllowFile(FileWhitelist& list, const char* path)
{
    if (path == nullptr) return false;
    if (File_WhitelistMatch(list, path)) return true;
    File_WhitelistAdd(list, path, false);
    return File_WhitelistMatch(list, path);
}

}  // namespace

// ---- the callbacks that exist for the table ------------------------------------

extern "C" {

void ExtIface_DebugPrint(const char* format, ...)
{
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length >= 0) {
        char* text = static_cast<char*>(AllocBlock(size_t(length) + 1));
        if (text != nullptr) {
            std::vsnprintf(text, size_t(length) + 1, format, args);
            OutputConsole->Output("%s", text);
            FreeBlock(text);
        }
    }
    va_end(args);
}

double ExtIface_ValueToReal(const korvelt_value* value)
{
    if (value == nullptr) return 0.0;
    if ((value->kind & KORVELT_KIND_MASK) == KORVELT_KIND_REAL) return value->u.real;
    return ValueToReal(*AsValue(value));
}

uint32_t ExtIface_GetValueKind(const korvelt_value* value)
{
    return value == nullptr ? uint32_t(KORVELT_KIND_UNDEFINED) : value->kind & KORVELT_KIND_MASK;
}

void ExtIface_SetUndefined(korvelt_value* value)
{
    if (value == nullptr) return;
    ReleaseValue(AsValue(value));
    value->u.i64 = 0;
    value->flags = 0;
    value->kind = KORVELT_KIND_UNDEFINED;
}

void ExtIface_CreateArrayOfReals(korvelt_value* value, int32_t count, const double* reals)
{
    if (value == nullptr) return;
    if (count < 0 || reals == nullptr) count = 0;
    NewArrayValue(AsValue(value), count, reals);
}

void* ExtIface_CreateSprite(int32_t* outIndex, int32_t xOrigin, int32_t yOrigin, int32_t frames, uint32_t flags)
{
    int32_t index = -1;
    SpriteLoadRequest* request = Sprite_CreateForAsync(&index, xOrigin, yOrigin, frames, flags);
    if (outIndex != nullptr) *outIndex = index;
    return request;
}

void* ExtIface_MutexCreate(const char*) { return new (std::nothrow) Mutex(); }
void ExtIface_MutexDestroy(void* mutex) { delete static_cast<Mutex*>(mutex); }
void ExtIface_MutexLock(void* mutex)
{
    if (mutex != nullptr) static_cast<Mutex*>(mutex)->Lock();
}
void ExtIface_MutexUnlock(void* mutex)
{
    if (mutex != nullptr) static_cast<Mutex*>(mutex)->Unlock();
}

bool ExtIface_DsMapAddInt64(int32_t map, const char* key, int64_t value)
{
    return DsMapAddRealByKey(map, key, double(value));
}

bool ExtIface_BufferGetContent(int32_t buffer, void** data, int32_t* size)
{
    BufferMutexGuard guard;
    if (data != nullptr) *data = nullptr;
    if (size != nullptr) *size = 0;
    IBuffer* b = GetBuffer(buffer);
    if (b == nullptr) return false;
    // The used size never passes the storage, but the copy does not trust it.
    int32_t used = b->usedSize;
    if (used < 0 || b->data == nullptr) used = 0;
    if (used > b->size) used = b->size;
    if (used == 0) return true;
    void* copy = AllocBlock(size_t(used));
    if (copy == nullptr) return false;
    std::memcpy(copy, b->data, size_t(used));
    guard.Release();
    if (data != nullptr) *data = copy;
    else FreeBlock(copy);
    if (size != nullptr) *size = used;
    return true;
}

int32_t ExtIface_BufferWriteContent(int32_t buffer, int32_t offset, const void* data, int32_t size, bool grow,
                                    bool wrap)
{
    BufferMutexGuard guard;
    IBuffer* b = GetBuffer(buffer);
    if (b == nullptr || data == nullptr || size < 0 || offset < 0) return -1;
    // Without growth or wrapping the bytes must lie inside the buffer.
    if (!wrap && !(grow && b->kind == BUFFER_GROW) && int64_t(offset) + size > b->size) return -1;
    return CopyMemoryIntoBuffer(b, static_cast<const uint8_t*>(data), size, 0, size, offset, grow, wrap, false);
}

bool ExtIface_GetBundlePath(const char* name, char* buffer, int32_t size)
{
    return ResolvePathOut(File_ResolveBundlePath, name, buffer, size);
}

bool ExtIface_GetSavePath(const char* name, char* buffer, int32_t size)
{
    return ResolvePathOut(File_ResolveSavePath, name, buffer, size);
}

bool ExtIface_Base64Encode(const void* bytes, int32_t count, char* buffer, int32_t size)
{
    if (buffer == nullptr || size <= 3 || count < 0 || (bytes == nullptr && count > 0)) return false;
    const int64_t groups = (int64_t(count) + 2) / 3;
    if (size / 4 - 1 < groups) return false;
    Base64_Encode(static_cast<const uint8_t*>(bytes), count, buffer);
    return true;
}

bool ExtIface_AllowReadFolder(const char* path) { return AllowFolder(g_FileReadWhitelist, path); }
bool ExtIface_AllowReadFile(const char* path) { return AllowFile(g_FileReadWhitelist, path); }
bool ExtIface_AllowWriteFolder(const char* path) { return AllowFolder(g_FileWriteWhitelist, path); }
bool ExtIface_AllowWriteFile(const char* path) { return AllowFile(g_FileWriteWhitelist, path); }

}  // extern "C"

// ---- C entries for the engine functions the other slots name ----------------------

namespace {

void DebugConsolePrintf(const char* format, ...)
{
    if (format == nullptr) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugConsole->Output("%s", text);
}

int32_t RaiseError(const char* format, ...)
{
    char text[kRuntimeErrorBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format != nullptr ? format : "", args);
    va_end(args);
    return RaiseRuntimeError("%s", text);
}

int ShowMessage(const char* text) { return Platform_ShowMessage(text != nullptr ? text : ""); }
void* Alloc(size_t size) { return AllocBlock(size); }
void* Realloc(void* block, size_t size) { return ReallocBlock(block, size); }
void Free(void* block) { FreeBlock(block); }
char* Duplicate(const char* text) { return DuplicateString(text); }

bool ArgBool(korvelt_value* args, int i) { return GetArgBool(AsValue(args), i); }
float ArgFloat(korvelt_value* args, int i) { return GetArgFloat(AsValue(args), i); }
double ArgReal(korvelt_value* args, int i) { return GetArgReal(AsValue(args), i); }
int32_t ArgInt32(korvelt_value* args, int i) { return GetArgInt32(AsValue(args), i); }
uint32_t ArgUInt32(korvelt_value* args, int i) { return GetArgUInt32(AsValue(args), i); }
int64_t ArgInt64(korvelt_value* args, int i) { return GetArgInt64(AsValue(args), i); }
void* ArgPtr(korvelt_value* args, int i) { return GetArgPtr(AsValue(args), i); }
int32_t ArgNumberOrPtr(korvelt_value* args, int i) { return GetArgNumberOrPtr(AsValue(args), i); }
const char* ArgString(korvelt_value* args, int i) { return GetArgString(AsValue(args), i); }

bool ToBool(const korvelt_value* v) { return v != nullptr && ValueToBool(*AsValue(v)); }
void* ToPtr(const korvelt_value* v) { return v != nullptr ? ValueToPtr(*AsValue(v)) : nullptr; }
int64_t ToInt64(const korvelt_value* v) { return v != nullptr ? ValueToInt64(*AsValue(v)) : 0; }
int32_t ToInt32(const korvelt_value* v) { return v != nullptr ? ValueToInt32(*AsValue(v)) : 0; }
int32_t ToHashKey(const korvelt_value* v) { return v != nullptr ? ValueToHashKey(*AsValue(v)) : 0; }

void SetElement(korvelt_value* array, int32_t index, const korvelt_value* value)
{
    if (array == nullptr || value == nullptr) return;
    ArraySetElement(AsValue(array), AsValue(value), nullptr, index);
    ArrayIndexErrorState_Clear();  // a bad index is the extension's to know, not the script's
}

bool GetElement(korvelt_value* array, int32_t index, korvelt_value* out)
{
    if (array == nullptr || out == nullptr) return false;
    const bool read = ArrayGetElement(AsValue(out), AsValue(array), nullptr, index, false, false);
    ArrayIndexErrorState_Clear();  // the answer says it
    return read;
}

void Copy(korvelt_value* dest, const korvelt_value* src)
{
    if (dest != nullptr && src != nullptr) CopyValue(AsValue(dest), AsValue(src));
}

void MakeString(korvelt_value* value, const char* text)
{
    if (value != nullptr) CreateStringValue(AsValue(value), text != nullptr ? text : "");
}

int32_t FindExtensionScript(const char* name) { return name != nullptr ? Script_FindIdByName(name) : -1; }
int32_t FindFunction(const char* name)
{
    int32_t index = -1;
    return name != nullptr && FindFunctionByName(name, &index) ? index : -1;
}

AsyncResultCallback AsResult(korvelt_request_result_fn fn) { return reinterpret_cast<AsyncResultCallback>(fn); }
AsyncCleanupCallback AsCleanup(korvelt_request_cleanup_fn fn) { return reinterpret_cast<AsyncCleanupCallback>(fn); }

int32_t HttpGet(const char* url, korvelt_request_result_fn result, korvelt_request_cleanup_fn cleanup,
                           void* user)
{
    return Http_Get(url, AsResult(result), AsCleanup(cleanup), user);
}
int32_t HttpPost(const char* url, const char* body, korvelt_request_result_fn result,
                            korvelt_request_cleanup_fn cleanup, void* user)
{
    return Http_Post(url, body, AsResult(result), AsCleanup(cleanup), user);
}
int32_t HttpRequest(const char* url, const char* method, const char* headers, const void* body,
                               korvelt_request_result_fn result, korvelt_request_cleanup_fn cleanup, void* user,
                               int32_t bodyLength)
{
    return Http_Request(url, method, headers, body, AsResult(result), AsCleanup(cleanup), user, bodyLength);
}
int32_t SpriteLoaded(korvelt_request* request, void* user, int32_t* map)
{
    return Sprite_AsyncLoaded(reinterpret_cast<HTTP_REQ_CONTEXT*>(request), user, map);
}
void FreeSpriteRequest(korvelt_request* request)
{
    auto* record = reinterpret_cast<HTTP_REQ_CONTEXT*>(request);
    if (record != nullptr) Sprite_AsyncRequestFree(static_cast<SpriteLoadRequest*>(record->payload));
}

int64_t Microseconds() { return Timing_Microseconds(); }
void SleepFor(int64_t microseconds) { Timing_Sleep(microseconds, false); }
void PostEvent(int32_t map, int32_t kind) { Async_PostEvent(map, kind); }
void PostEventWithBuffer(int32_t map, int32_t buffer, int32_t kind)
{
    Async_PostEventWithBuffer(map, buffer, kind);
}
int32_t MakeBuffer(int32_t size, int32_t kind, int32_t alignment)
{
    return CreateBuffer(size, kind, alignment);
}
int32_t ListCreate() { return DsListCreate(); }
void MapAddList(int32_t map, const char* key, int32_t list) { DsMapAddList(map, key, list); }
void ListAddReal(int32_t list, double value)
{
    DsMutex_Lock();
    if (CDS_List* l = GetDsList(list)) {
        RValue v{};
        v.real = value;
        v.kind = VALUE_REAL;
        l->Add(v);
    }
    DsMutex_Unlock();
}
void MapClear(int32_t map) { DsMapClear(map); }
void ListClear(int32_t list) { DsListClear(list); }
bool InBundle(const char* name) { return name != nullptr && File_ExistsInBundle(name); }
bool InSaveArea(const char* name) { return name != nullptr && File_ExistsInSaveArea(name); }
void ListAddInt64(int32_t list, int64_t value) { DsListAddInt64(list, value); }

}  // namespace

void ExtIface_FillTable(QvTrovikInterface* t)
{
    *t = QvTrovikInterface{};
    t->debug_console_printf = DebugConsolePrintf;
    t->debug_print = ExtIface_DebugPrint;
    t->show_message = ShowMessage;
    t->raise_runtime_error = RaiseError;
    t->alloc_block = Alloc;
    t->realloc_block = Realloc;
    t->free_block = Free;
    t->duplicate_string = Duplicate;
    t->get_arg_bool = ArgBool;
    t->get_arg_float = ArgFloat;
    t->get_arg_real = ArgReal;
    t->get_arg_int32 = ArgInt32;
    t->get_arg_uint32 = ArgUInt32;
    t->get_arg_int64 = ArgInt64;
    t->get_arg_ptr = ArgPtr;
    t->get_arg_number_or_ptr = ArgNumberOrPtr;
    t->get_arg_string = ArgString;
    t->value_to_bool = ToBool;
    t->value_to_real = ExtIface_ValueToReal;
    t->value_to_ptr = ToPtr;
    t->value_to_int64 = ToInt64;
    t->value_to_int32 = ToInt32;
    t->value_to_hash_key = ToHashKey;
    t->array_set_element = SetElement;
    t->array_get_element = GetElement;
    t->copy_value = Copy;
    t->get_value_kind = ExtIface_GetValueKind;
    t->set_undefined = ExtIface_SetUndefined;
    t->create_string_value = MakeString;
    t->create_array_of_reals = ExtIface_CreateArrayOfReals;
    t->script_find_id_by_name = FindExtensionScript;
    t->reserved31 = nullptr;
    t->find_function_by_name = FindFunction;
    t->http_get = HttpGet;
    t->http_post = HttpPost;
    t->http_request = HttpRequest;
    t->sprite_loaded = SpriteLoaded;
    t->free_sprite_request = FreeSpriteRequest;
    t->create_sprite = ExtIface_CreateSprite;
    t->microseconds = Microseconds;
    t->sleep_microseconds = SleepFor;
    t->mutex_create = ExtIface_MutexCreate;
    t->mutex_destroy = ExtIface_MutexDestroy;
    t->mutex_lock = ExtIface_MutexLock;
    t->mutex_unlock = ExtIface_MutexUnlock;
    t->post_event = PostEvent;
    t->post_event_with_buffer = PostEventWithBuffer;
    t->map_from_pairs = DsMap_CreateFromPairs;
    t->map_add_real = DsMapAddRealByKey;
    t->map_add_string = DsMapAddStringByKey;
    t->map_add_int64 = ExtIface_DsMapAddInt64;
    t->buffer_get_content = ExtIface_BufferGetContent;
    t->buffer_write_content = ExtIface_BufferWriteContent;
    t->create_buffer = MakeBuffer;
    t->spare_word = &s_spareWord;
    t->request_counter = AsyncRequest_Counter();
    t->list_create = ListCreate;
    t->map_add_list = MapAddList;
    t->list_add_real = ListAddReal;
    t->map_clear = MapClear;
    t->list_clear = ListClear;
    t->file_exists_in_bundle = InBundle;
    t->get_bundle_path = ExtIface_GetBundlePath;
    t->file_exists_in_save_area = InSaveArea;
    t->get_save_path = ExtIface_GetSavePath;
    t->base64_encode = ExtIface_Base64Encode;
    t->list_add_int64 = ListAddInt64;
    t->allow_read_folder = ExtIface_AllowReadFolder;
    t->allow_read_file = ExtIface_AllowReadFile;
    t->allow_write_folder = ExtIface_AllowWriteFolder;
    t->allow_write_file = ExtIface_AllowWriteFile;
}
