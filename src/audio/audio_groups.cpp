/*
 * Moves audio groups through the unloaded, loading, loaded and unloading states. Load reads and
 * checks the group file and hands it to Audio_WAVs, then LoadThread prepares the sounds; Poll sees
 * threadDone, marks the group loaded and posts the event. Unload only changes the state and stops
 * voices, and a later Poll releases buffers and file once no voice uses them. The load thread
 * shares progress under termMutex and signals its end through threadDone; it never changes the
 * state itself. AddSounds has to run before Load, which refuses a group with no counted sounds.
 */
#include "audio/audio_groups.h"

#include <cstdio>
#include <cstring>

#include "audio/mixer_interface.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/byte_order.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "data/ds_pools.h"
#include "data/file_whole.h"
#include "game/async_queue.h"
#include "game/data_file.h"
#include "platform/mutex.h"
#include "platform/thread.h"

AudioGroupManager g_AudioGroupManager;

namespace {

constexpr int kNormalPriority = 1;
constexpr size_t kContainerHeader = 16;  // tag, size, then the first chunk's tag and size

void SetState(AudioGroup* group, int32_t state)
{
    group->state = state;
    DebugConsole->Output("Audio group %d -> %s\n", int(group->index), AudioGroup_StateName(state));
}

void FreeFile(AudioGroup* group)
{
    if (group->fileData) MemoryManager::Free(group->fileData);
    group->fileData = nullptr;
    group->fileSize = 0;
}

// Does nothing for a group that has never made a thread. Callers use it before freeing anything
// the load thread may still read.
void JoinLoad(AudioGroup* group)
{
    if (group->loadThread) group->loadThread->Join();
}

// Ids from kBufferSoundIdBase up are passed over before the lookup, so voices playing them never
// hold a group back.
bool GroupHasLiveVoice(int32_t g)
{
    for (auto& v : g_VoicePool.voices) {
        if (!v->inUse || v->soundId >= kBufferSoundIdBase) continue;
        const SoundAsset* r = Audio_GetSound(v->soundId);
        if (r && r->audioGroup == g) return true;
    }
    return false;
}

// The buffers and the bytes of the group's sounds, which point into its file.
void ReleaseSounds(AudioGroup* group)
{
    // Run this before FreeFile: the embedded and compressed pointers are cleared here, so no sound
    // is left pointing into freed bytes.
    for (SoundAsset* r : group->sounds) {
        if (r->alBuffer > 0 && alIsBuffer(uint32_t(r->alBuffer))) {
            const uint32_t buffer = uint32_t(r->alBuffer);
            alDeleteBuffers(1, &buffer);
            // Reads the error state to clear it, so a failed delete isn't blamed on a later mixer
            // call.
            alGetError();
        }
        r->alBuffer = -1;
        r->embedded = nullptr;
        r->embeddedSize = 0;
        r->compressedData = nullptr;
        r->compressedSize = 0;
    }
}

// Walks the shared asset table without a lock, so the table must not change until the thread has
// been joined; ForgetSounds provides that wait.
uint32_t LoadThread(Thread* thread)
{
    auto* group = static_cast<AudioGroup*>(thread->argument);
    for (auto& asset : g_SoundTables.assets) {
        if (!asset || asset->audioGroup != group->index) continue;
        Audio_PrepareSound(asset.get(), group->index);
        ++group->preparedCount;
        // With 3 of 8 sounds prepared this gives 300 / 8 = 37; the division drops the fraction.
        // The count is tested first so that zero can't be the divisor.
        const int32_t percent = group->soundCount > 0 ? group->preparedCount * 100 / group->soundCount : 100;
        MutexLock<Mutex> lock(*group->termMutex);
        group->progress = percent;
    }
    // The release store pairs with the acquire load in Poll: whoever sees true also sees
    // everything this thread wrote to the sounds.
    group->threadDone.store(true, std::memory_order_release);
    return 0;
}

}  // namespace

const char* AudioGroup_StateName(int32_t state)
{
    switch (state) {
    case kGroupUnloaded: return "Unloaded";
    case kGroupLoading: return "Loading...";
    case kGroupLoaded: return "Loaded";
    case kGroupUnloading: return "Unloading...";
    default: return "";
    }
}

AudioGroup::~AudioGroup()
{
    // The thread locks termMutex and reads the file's bytes, so it must have ended before either
    // is deleted.
    JoinLoad(this);
    delete loadThread;
    delete termMutex;
    FreeFile(this);
}

int32_t AudioGroup::Progress()
{
    MutexLock<Mutex> lock(*termMutex);
    return progress;
}

// Null for a negative index, one past the table, or a slot the data file left empty, so callers
// need just one test.
AudioGroup* AudioGroupManager::Get(int32_t g)
{
    return g >= 0 && size_t(g) < groups.size() ? groups[size_t(g)].get() : nullptr;
}

void AudioGroupManager::AddSounds()
{
    if (groups.empty()) return;
    for (auto& group : groups) {
        if (!group) continue;
        group->soundCount = 0;
        group->listedCount = 0;
        group->sounds.clear();
    }
    // Counts first and lists second, so that each list can reserve its full size before its first
    // entry.
    for (auto& asset : g_SoundTables.assets)
        if (asset && Get(asset->audioGroup)) ++Get(asset->audioGroup)->soundCount;
    for (auto& asset : g_SoundTables.assets) {
        AudioGroup* group = asset ? Get(asset->audioGroup) : nullptr;
        if (!group) continue;
        if (group->sounds.capacity() == 0) group->sounds.reserve(size_t(group->soundCount));
        group->sounds.push_back(asset.get());
        ++group->listedCount;
    }
}

bool AudioGroupManager::IsLoaded(int32_t g)
{
    // Group 0 counts as loaded even when the table is empty.
    if (g == 0) return true;
    AudioGroup* group = Get(g);
    return group && group->state == kGroupLoaded;
}

bool AudioGroupManager::Load(int32_t g)
{
    // Group 0 is turned into null here and refused with the unknown ones. A group that is loading,
    // loaded or still unloading is refused too, so a reload has to wait until Poll has set it back
    // to Unloaded.
    AudioGroup* group = g == 0 ? nullptr : Get(g);
    if (!group || group->soundCount == 0 || group->state != kGroupUnloaded) return false;
    char fileName[128];
    std::snprintf(fileName, sizeof fileName, "audiogroup%d.dat", int(g));
    size_t size = 0;
    char* data = File_LoadFromBundle(fileName, &size);
    if (!data) {
        DebugConsole->Output("Failed to load %s\n", fileName);
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    // The chunk's size sits at byte 12, after its tag at byte 8. A 100-byte file allows sizes from
    // 1 to 84; a file shorter than 16 bytes yields 0 here and is rejected below.
    const uint32_t chunkSize = size >= kContainerHeader ? ReadLE32(bytes + 12) : 0;
    // The chunk must lie inside the file, and its entries too (checked by the reader).
    bool ok = size >= kContainerHeader && std::memcmp(bytes + 8, "AUDO", 4) == 0 && chunkSize != 0 &&
              chunkSize <= size - kContainerHeader;
    FreeFile(group);
    if (ok) {
        // From here the group owns the block, because the sounds read by Audio_WAVs refer to it
        // for as long as the group is loaded.
        group->fileData = data;
        group->fileSize = size;
        std::string error;
        ok = Audio_WAVs(bytes + kContainerHeader, chunkSize, bytes, size, g, &error);
    }
    if (!ok) {
        DebugConsole->Output("Format error loading %s\n", fileName);
        // The group may already hold the pointer when the entries turn out bad. Clearing it keeps
        // a later FreeFile from freeing the same block twice.
        if (group->fileData == data) group->fileData = nullptr, group->fileSize = 0;
        MemoryManager::Free(data);
        return false;
    }
    SetState(group, kGroupLoading);
    group->preparedCount = 0;
    if (!group->termMutex) group->termMutex = new Mutex("TermMutex");
    {
        MutexLock<Mutex> lock(*group->termMutex);
        group->progress = 0;
    }
    if (!group->loadThread) group->loadThread = new Thread{};
    // Cleared before the thread starts, so a true left by an earlier load can't make Poll finish
    // this one at once.
    group->threadDone.store(false, std::memory_order_relaxed);
    if (!group->loadThread->Start(LoadThread, group, "Audio group load thread", kNormalPriority)) {
        // Nothing was prepared: the group goes back to Unloaded.
        ReleaseSounds(group);
        FreeFile(group);
        SetState(group, kGroupUnloaded);
        return false;
    }
    return true;
}

void AudioGroupManager::Poll()
{
    // Starts at 1 because group 0 is never loaded or unloaded here.
    for (size_t i = 1; i < groups.size(); ++i) {
        AudioGroup* group = groups[i].get();
        if (!group) continue;
        if (group->state == kGroupUnloading) {
            // A buffer still attached to a source can't be deleted in OpenAL, so the group stays
            // in Unloading and is tried again at the next poll.
            if (GroupHasLiveVoice(group->index)) continue;
            ReleaseSounds(group);
            FreeFile(group);
            SetState(group, kGroupUnloaded);
        } else if (group->state == kGroupLoading && group->loadThread &&
                   group->threadDone.load(std::memory_order_acquire)) {
            SetState(group, kGroupLoaded);
            // The thread has set its flag as its last act, so this wait is short. Joining also
            // leaves the Thread object ready for the next load.
            group->loadThread->Join();
            const int32_t map = DsMap_CreateFromPairs(2, "type", 0.0, "audiogroup_load", "group_id",
                                                      double(group->index), nullptr);
            Async_PostEvent(map, ASYNC_SAVE_LOAD);
        }
    }
}

double AudioGroupManager::GetProgress(int32_t g)
{
    if (g == 0) return 100.0;
    AudioGroup* group = Get(g);
    if (!group) return 0.0;
    if (group->state == kGroupLoaded) return 100.0;
    // Progress locks termMutex, which Load creates before the thread, so the mutex exists whenever
    // this branch is taken.
    if (group->state == kGroupLoading && group->loadThread) return double(group->Progress());
    return 0.0;
}

bool AudioGroupManager::Unload(int32_t g)
{
    AudioGroup* group = g == 0 ? nullptr : Get(g);
    if (!group || group->state != kGroupLoaded) return false;
    // The state changes before the voices stop, so IsLoaded already answers false while they fade
    // and Poll can take over the release.
    SetState(group, kGroupUnloading);
    Audio_GroupStopAll(g);
    return true;
}

void AudioGroupManager::Clear()
{
    ForgetSounds();
    groups.clear();
}

// Keeps the group objects with their names and indices, so AddSounds can fill them again; Clear
// goes on to destroy them.
void AudioGroupManager::ForgetSounds()
{
    for (auto& group : groups) {
        if (!group) continue;
        JoinLoad(group.get());
        if (group->state == kGroupLoading) group->state = kGroupUnloaded;
        group->sounds.clear();
        group->soundCount = group->listedCount = 0;
        FreeFile(group.get());
        group->state = kGroupUnloaded;
    }
}

bool AudioGroup_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    StartupConsole->Output("AudioGroup_Load()\n");
    g_AudioGroupManager.Clear();
    const DataImage file{image, imageSize};
    if (!file.Has(data, size) || size < 4) {
        if (error) *error = DataFile_Error("AGRP", data, "count missing");
        return false;
    }
    const uint32_t count = ReadLE32(image + data);
    // Each entry is a 4-byte offset after the 4-byte count, so a 20-byte chunk holds at most 4.
    // Dividing the size instead of multiplying the count avoids overflow.
    if (count > (size - 4) / 4) {
        if (error) *error = DataFile_Error("AGRP", data, "count exceeds the chunk");
        return false;
    }
    // Filled aside and moved into the manager at the end, so a failure halfway leaves the
    // manager's table empty.
    std::vector<std::unique_ptr<AudioGroup>> groups(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 4 + 4 * size_t(i);
        const uint32_t at = ReadLE32(image + slot);
        // The slot stays null instead of being dropped, since a group's index is its position in
        // the table.
        if (at == 0) continue;  // no group in this slot
        const char* name = file.Has(at, 4) ? file.TextAt(ReadLE32(image + at)) : nullptr;
        if (!name) {
            if (error) *error = DataFile_Error("AGRP", slot, "group name outside the file");
            return false;
        }
        auto group = std::make_unique<AudioGroup>();
        group->index = int32_t(i);
        group->name = name;
        groups[i] = std::move(group);
    }
    g_AudioGroupManager.groups = std::move(groups);
    return true;
}

void Audio_GroupStopAll(int32_t group)
{
    if (!Audio_IsActive()) return;
    for (auto& v : g_VoicePool.voices) {
        if (!v->inUse || v->soundId >= kBufferSoundIdBase) continue;
        const SoundAsset* r = Audio_GetSound(v->soundId);
        if (r && r->audioGroup == group) Audio_StopVoice(v.get(), false);
    }
}

const char* AudioGroup_Name(int32_t group)
{
    AudioGroup* g = g_AudioGroupManager.Get(group);
    return g ? g->name.c_str() : "<undefined>";
}
