// Audio groups: sounds kept out of memory until the game loads their group.
// Group 0 is the data file's own AUDO chunk, prepared at start-up; every
// other group g reads "audiogroup<g>.dat" beside the game and prepares its
// sounds on a load thread. The tick notices the thread's end, marks the group
// loaded and tells the game; unloading frees the buffers once nothing plays.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SoundAsset;
struct Thread;
class Mutex;

enum AudioGroupState : int32_t {
    kGroupUnloaded = 0,
    kGroupLoading = 1,
    kGroupLoaded = 2,
    kGroupUnloading = 3,
};

const char* AudioGroup_StateName(int32_t state);

struct AudioGroup {
    int32_t state = kGroupUnloaded;
    int32_t index = 0;
    int32_t soundCount = 0;
    int32_t listedCount = 0;
    std::vector<SoundAsset*> sounds;  // capacity soundCount, filled once
    int32_t preparedCount = 0;        // the load thread's own
    int32_t progress = 0;             // percent, under termMutex
    char* fileData = nullptr;         // the whole group file while loaded
    size_t fileSize = 0;
    std::string name;
    Thread* loadThread = nullptr;  // made on the first load and kept
    Mutex* termMutex = nullptr;
    // Set by the load thread as its last act; the tick joins after seeing it.
    std::atomic<bool> threadDone{false};

    ~AudioGroup();
    int32_t Progress();
};

class AudioGroupManager {
public:
    std::vector<std::unique_ptr<AudioGroup>> groups;

    AudioGroup* Get(int32_t g);
    void AddSounds();
    bool IsLoaded(int32_t g);
    bool Load(int32_t g);
    void Poll();
    double GetProgress(int32_t g);
    bool Unload(int32_t g);
    // Waits for load threads, frees every group (tests, a new data file).
    void Clear();
    // The asset table is going away: waits for load threads, empties the
    // sound lists and frees the group files the assets point into.
    void ForgetSounds();
};

extern AudioGroupManager g_AudioGroupManager;

// The AGRP reader: the group table with each group's name. `data`/`size`
// locate the chunk body inside the image; offsets are absolute. False with
// *error set when the chunk points outside the file; the table is empty then.
[[nodiscard]] bool AudioGroup_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size,
                                   std::string* error);
// Soft-stops every voice whose sound belongs to the group.
void Audio_GroupStopAll(int32_t group);
// The group's name, or "<undefined>".
const char* AudioGroup_Name(int32_t group);

inline int32_t AudioGroup_Count() { return int32_t(g_AudioGroupManager.groups.size()); }
inline bool AudioGroup_IsLoaded(int32_t group) { return g_AudioGroupManager.IsLoaded(group); }
inline void AudioGroup_Poll() { g_AudioGroupManager.Poll(); }
