// Asynchronous buffer save and load. Everything runs on the main thread: the
// built-ins in event code, the work and completion steps inside the request
// queue's pass.
#include "data/buffer_async.h"

#include <climits>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/builtins_buffer.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "gfx/padded_args.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

// Gathers file saves and loads as linked entries and turns a list of them into one queued request.
// A save or load call fills an entry and puts it at the head of a static list; outside a group
// that list starts at once, inside one it waits for the group's end. StartAsyncSaveLoad empties
// both static lists and gives the entries to the request, which owns them from then on. The queue
// runs WorkStep for the files, then CompletionStep for the event map.
struct AsyncGroupOptions {
    std::string subtitle;
    std::string slotTitle;
    std::string tempFolder;  // "temprloc": recorded only
    bool showDialog = false;
    int32_t savePadIndex = 0;
    int32_t saveSlotSize = 0;
    int32_t outOfSpaceMessage = 0;
    int32_t accountIndex = 0;
    int32_t createBackup = 0;
};

bool s_groupOpen = false;
std::string s_groupName;
// At most one of the two lists holds entries: the save and load built-ins refuse to add while the
// other list is filled. StartAsyncSaveLoad clears both.
AsyncSaveLoadEntry* s_saveList = nullptr;
AsyncSaveLoadEntry* s_loadList = nullptr;
// Outlives the group: CloseGroup leaves it alone, so an option stays set until another call
// replaces it or BufferAsync_Reset restores the defaults.
AsyncGroupOptions s_options;

// The work step runs after the built-in has returned, so names are copied, terminator included;
// the owner releases them with KV_FREE.
char* CopyRequestText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(KV_ALLOC(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

int32_t CountEntries(const AsyncSaveLoadEntry* entry)
{
    int32_t count = 0;
    for (; entry; entry = entry->next) ++count;
    return count;
}

// Lowers a load's in-use count, reporting what is wrong with the buffer.
void ReleaseBuffer(int32_t index)
{
    int32_t capacity = 0;
    Buffers_CountUsed(&capacity);
    if (index < 0 || index >= capacity) {
        DebugConsole->Output("Attempting to dec buffer ref count on buffer with invalid index %d\n", index);
        return;
    }
    IBuffer* buffer = GetBuffer(index);
    if (!buffer) {
        DebugConsole->Output("Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n", index);
        return;
    }
    if (--buffer->inUseCount < 0) {
        DebugConsole->Output("Decrementing buffer ref count to less than zero\n");
        buffer->inUseCount = 0;
    }
}

// releaseBuffers is for loads that still hold their in-use count. Saves took none, and the
// request's destructor passes false because CompletionStep is the one that lowers a request's
// counts.
void FreeEntries(AsyncSaveLoadEntry* entry, bool releaseBuffers)
{
    while (entry) {
        AsyncSaveLoadEntry* next = entry->next;
        if (releaseBuffers) ReleaseBuffer(entry->buffer);
        if (entry->fileName) KV_FREE(entry->fileName);
        if (entry->data) KV_FREE(entry->data);
        delete entry;
        entry = next;
    }
}

// Absolute: "X:\..." / "X:/..." or a leading separator (longer than two
// characters). Such a name, or any name when the folder is empty, is used
// as it is; the sandbox still decides where it may go.
bool IsAbsoluteName(const char* name)
{
    // By these rules "/ab" and "C:/x" are absolute, while "/a" is too short and "C:xy" lacks the
    // separator after the colon.
    if (std::strlen(name) <= 2) return false;
    if (name[1] == ':' && (name[2] == '\\' || name[2] == '/')) return true;
    return name[0] == '\\' || name[0] == '/';
}

std::string EntryPath(const std::string& folder, const char* name)
{
    if (IsAbsoluteName(name) || folder.empty()) return name;
    return folder + "/" + name;
}

// The file from the save area when it is there, else from the bundle.
char* LoadEitherPlace(const char* path, size_t* size)
{
    if (File_ExistsInSaveArea(path)) return File_LoadFromSaveArea(path, size);
    return File_LoadFromBundle(path, size);
}

void SaveEntries(ASYNC_SAVE_LOAD_REQ_CONTEXT* request)
{
    std::string folder(kFilePathAreaSmall, '\0');
    File_ResolveSavePath(folder.data(), kFilePathAreaSmall, request->groupName);
    // Cuts the string at the first zero byte. At full length the zeros would sit between the
    // folder and the "/" that EntryPath adds, and c_str() would end at the folder.
    folder.resize(std::strlen(folder.c_str()));
    for (AsyncSaveLoadEntry* e = request->entries; e; e = e->next) {
        const std::string path = EntryPath(folder, e->fileName);
        // A failed write marks the whole request, but the remaining files are still written,
        // newest call first.
        if (!File_SaveToSaveArea(path.c_str(), e->data, static_cast<size_t>(e->size))) request->fileStatus = 0;
    }
}

void LoadEntries(ASYNC_SAVE_LOAD_REQ_CONTEXT* request)
{
    const std::string folder = request->groupName;
    for (AsyncSaveLoadEntry* e = request->entries; e; e = e->next) {
        // The group folder is tried first, then the bare name: "default/a.sav" in the save area or
        // else the bundle, then "a.sav" in the same two places.
        const std::string path = EntryPath(folder, e->fileName);
        size_t size = 0;
        char* bytes = LoadEitherPlace(path.c_str(), &size);
        if (!bytes) bytes = LoadEitherPlace(e->fileName, &size);
        IBuffer* buffer = GetBuffer(e->buffer);
        // A file past the largest buffer cannot be copied: a failure.
        if (!bytes || !buffer || size > static_cast<size_t>(INT32_MAX)) {
            request->fileStatus = 0;
            if (bytes) KV_FREE(bytes);
            continue;
        }
        // Only a grow buffer is enlarged to fit; others take what fits after e->offset. An empty
        // file copies nothing and leaves the status as it was.
        CopyMemoryIntoBuffer(buffer, reinterpret_cast<const uint8_t*>(bytes), static_cast<int32_t>(size), 0, e->size,
                             e->offset, buffer->kind == BUFFER_GROW, false, false);
        KV_FREE(bytes);
    }
}

void WorkStep(HTTP_REQ_CONTEXT* record)
{
    // A finished record is left alone, so a further call of the hook does not handle the files
    // twice.
    if (record->state.load() == ASYNC_STATE_FINISHED) return;
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(record);
    if (request->isSave) {
        SaveEntries(request);
    } else {
        LoadEntries(request);
    }
    record->state.store(ASYNC_STATE_FINISHED);
}

int32_t CompletionStep(HTTP_REQ_CONTEXT* record, void*, int32_t* mapId)
{
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(record);
    if (!request->isSave) {
        // Gives back the count each load took in F_BufferLoadAsync. The entries stay for the
        // destructor, which frees them without touching the counts again.
        for (AsyncSaveLoadEntry* e = request->entries; e; e = e->next) ReleaseBuffer(e->buffer);
    }
    const char* noText = nullptr;
    *mapId = DsMap_CreateFromPairs(3, "id", static_cast<double>(request->id), noText, "status",
                                   static_cast<double>(request->fileStatus), noText, "error",
                                   static_cast<double>(request->error), noText);
    return ASYNC_SAVE_LOAD;
}

void CloseGroup()
{
    s_groupOpen = false;
    s_groupName.clear();
}

// The bytes of a save: the range is cut to the buffer.
uint8_t* CopySaveBytes(const IBuffer& buffer, int32_t offset, int32_t* size)
{
    // With 100 bytes in the buffer, offset 90 and size 20 give start 90 and count 10; offset 150
    // gives start 100 and count 0. A negative size saves nothing.
    const int64_t start = offset < 0 ? 0 : (offset > buffer.size ? buffer.size : offset);
    int64_t count = *size < 0 ? 0 : *size;
    if (count > buffer.size - start) count = buffer.size - start;
    *size = static_cast<int32_t>(count);
    // At least one byte is asked for, so an empty save still has a block of its own to pass on and
    // free.
    auto* copy = static_cast<uint8_t*>(KV_ALLOC(count > 0 ? static_cast<size_t>(count) : 1, false));
    if (count > 0) std::memcpy(copy, buffer.data + start, static_cast<size_t>(count));
    return copy;
}

bool HoldsSeparatorOrBlank(const std::string& name)
{
    return name.find_first_of(" \t\r\n\\/") != std::string::npos;
}

}  // namespace

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT()
    : HTTP_REQ_CONTEXT(nullptr, 0, CompletionStep, nullptr, nullptr, false)
{
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT()
{
    FreeEntries(entries, false);
    if (groupName) KV_FREE(groupName);
}

int32_t StartAsyncSaveLoad(bool isSave, AsyncSaveLoadEntry* entries, const char* groupName)
{
    // Cleared before anything else, as the entries now go to the request or are freed on refusal.
    // A head left set would let the next call chain onto them and BufferAsync_Reset free them
    // again.
    s_saveList = nullptr;
    s_loadList = nullptr;
    if (!isSave) {
        const int32_t count = CountEntries(entries);
        int32_t bundleFiles = 0;
        // A single load is not checked and may come from the bundle. In a longer list one name
        // found there refuses the whole group.
        if (count >= 2) {
            for (AsyncSaveLoadEntry* e = entries; e; e = e->next) {
                DebugConsole->Output("LOAD: checking file %s\n", e->fileName);
                if (File_ExistsInBundle(e->fileName)) {
                    bundleFiles = 1;
                    break;
                }
            }
        }
        DebugConsole->Output("LOAD: numFiles %d, numBundleFiles %d\n", count, bundleFiles);
        if (bundleFiles) {
            // Nothing of the refused group stays behind, buffers included.
            FreeEntries(entries, true);
            RaiseRuntimeError("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    auto* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT();
    request->entries = entries;
    request->groupName = CopyRequestText(groupName);
    request->isSave = isSave;
    request->fileStatus = 1;
    request->error = 0;
    request->frameHook = WorkStep;
    return request->id;
}

void BufferAsync_Reset()
{
    // Reaches only entries still being gathered; started requests keep theirs. Loads give back
    // their counts, saves never took one.
    FreeEntries(s_loadList, true);
    FreeEntries(s_saveList, false);
    s_loadList = nullptr;
    s_saveList = nullptr;
    CloseGroup();
    s_options = AsyncGroupOptions();
}

void F_BufferSaveAsync(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<4> padded(argc, given);
    RValue* args = padded.args;
    // Set before the checks, so each early return gives -1. Inside a group it also stays -1, since
    // the id comes from F_BufferAsyncGroupEnd.
    StdSetReal(&result, -1.0);
    if (s_loadList) {
        RaiseRuntimeError("mixing async save and loads in the same group");
        return;
    }
    IBuffer* buffer = BufferArgument(args, 0);
    if (!buffer) return;
    auto* entry = new AsyncSaveLoadEntry();
    entry->fileName = CopyRequestText(GetArgString(args, 1));
    entry->offset = GetArgInt32(args, 2);
    entry->size = GetArgInt32(args, 3);
    // The bytes are taken now, so later writes to the buffer do not reach the file. entry->size
    // becomes the cut count, which SaveEntries relies on as the length of this block.
    entry->data = CopySaveBytes(*buffer, entry->offset, &entry->size);
    entry->next = s_saveList;
    s_saveList = entry;
    if (!s_groupOpen) StdSetReal(&result, StartAsyncSaveLoad(true, s_saveList, "default"));
}

void F_BufferLoadAsync(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<4> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    if (s_saveList) {
        RaiseRuntimeError("mixing async save and loads in the same group");
        return;
    }
    IBuffer* buffer = BufferArgument(args, 0);
    if (!buffer) return;
    auto* entry = new AsyncSaveLoadEntry();
    entry->buffer = GetArgInt32(args, 0);
    entry->fileName = CopyRequestText(GetArgString(args, 1));
    entry->offset = GetArgInt32(args, 2);
    entry->size = GetArgInt32(args, 3);
    // Raised before the entry joins the list, so a listed load holds one count for FreeEntries or
    // CompletionStep to give back. Two loads into one buffer hold two.
    ++buffer->inUseCount;
    entry->next = s_loadList;
    s_loadList = entry;
    if (!s_groupOpen) StdSetReal(&result, StartAsyncSaveLoad(false, s_loadList, "default"));
}

void F_BufferAsyncGroupBegin(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    if (s_groupOpen) {
        RaiseRuntimeError("only one buffer group at a time");
        return;
    }
    const std::string name = GetArgString(padded.args, 0);
    if (HoldsSeparatorOrBlank(name)) {
        RaiseRuntimeError("Group name should not contain whitespace or slash characters.");
        return;
    }
    s_groupOpen = true;
    s_groupName = name;
}

void F_BufferAsyncGroupEnd(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    StdSetReal(&result, -1.0);
    if (!s_groupOpen) {
        RaiseRuntimeError("no matching buffer_group_begin");
        return;
    }
    if (!s_loadList && !s_saveList) {
        RaiseRuntimeError("no content in group to save");
        return;
    }
    // Closed before the start, so that a refused group does not stay open.
    const std::string name = s_groupName;
    CloseGroup();
    // The lists exclude each other and one of them is filled here, so an empty load list means a
    // save.
    const bool isSave = s_loadList == nullptr;
    StdSetReal(&result, StartAsyncSaveLoad(isSave, isSave ? s_saveList : s_loadList, name.c_str()));
}

void F_BufferAsyncGroupOption(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    RValue* args = padded.args;
    // Becomes 1 for the two titles and showdialog alone; the other known options are stored but
    // give 0, the same as an unknown name.
    StdSetReal(&result, 0.0);
    const std::string option = GetArgString(args, 0);
    if (option == "subtitle" || option == "slottitle") {
        (option == "subtitle" ? s_options.subtitle : s_options.slotTitle) = GetArgString(args, 1);
        StdSetReal(&result, 1.0);
    } else if (option == "showdialog") {
        s_options.showDialog = GetArgBool(args, 1);
        StdSetReal(&result, 1.0);
    } else if (option == "temprloc") {
        // Recorded only: the sandbox is never widened by a game.
        s_options.tempFolder = GetArgString(args, 1);
    } else if (option == "savepadindex") {
        s_options.savePadIndex = GetArgInt32(args, 1);
    } else if (option == "saveslotsize") {
        s_options.saveSlotSize = GetArgInt32(args, 1);
    } else if (option == "vita_outofspace_msg") {
        s_options.outOfSpaceMessage = GetArgInt32(args, 1);
    } else if (option == "accountindex") {
        s_options.accountIndex = GetArgInt32(args, 1);
    } else if (option == "ps_create_backup") {
        s_options.createBackup = GetArgInt32(args, 1);
    } else {
        DebugConsole->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option.c_str());
    }
}
