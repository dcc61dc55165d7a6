// Sound records and the ids that reach them. Every playable sound (an asset
// of the data file, a buffer sound, a play queue, a stream) is a SoundAsset in
// one of five tables; the SoundId spaces below say which table an id names.
// The SOND and AUDO chunks come from the data file and are untrusted: the
// readers check every count, offset and length against the bytes they get.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr int32_t kBufferSoundIdBase = 100000;
inline constexpr int32_t kQueueIdBase = 200000;
inline constexpr int32_t kStreamIdBase = 300000;
// Play queues take the ids from kQueueIdBase up to the stream ids.
inline bool Audio_IsQueueId(int32_t id) { return id >= kQueueIdBase && id < kStreamIdBase; }
inline constexpr int32_t kVoiceIdBase = 400000;  // never handed out itself

struct SoundAsset {
    std::string fileName;
    float gain = 1.0f;
    float pitch = 1.0f;
    // An AUDO entry: the byte count, then the bytes of one audio file.
    const uint8_t* embedded = nullptr;
    uint32_t embeddedSize = 0;  // the entry's byte count, checked against its file
    int32_t sourceBuffer = -1;
    int32_t audioIndex = 0;
    int32_t alBuffer = -1;
    float fadeStartGain = 0.0f, fadeTargetGain = 0.0f;
    int64_t fadeStart = 0, fadeEnd = 0;
    bool streamed = false, compressed = false, decompressOnLoad = false, destroyed = false;
    const uint8_t* compressedData = nullptr;
    uint32_t compressedSize = 0;
    std::optional<std::string> resolvedPath;
    float length = -1.0f;
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalSamples = 0;  // sample frames of an Ogg sound, once read
    float trackPosition = 0.0f;
    int32_t audioGroup = 0;
    bool isQueue = false;
    // A play queue's sample layout: "buffer_u8" 1 or "buffer_s16" 4, and
    // 0 mono, 1 stereo, 2 3D (played as mono).
    int32_t dataType = 0;
    int32_t channelFormat = 0;

    // Streamed or compressed sounds play through the Ogg decoder.
    bool PlaysThroughOgg() const { return streamed || compressed; }
};

struct SoundTables {
    std::vector<std::unique_ptr<SoundAsset>> assets;     // one slot per SOND entry
    std::vector<std::optional<std::string>> names;       // parallel to assets
    std::vector<std::unique_ptr<SoundAsset>> bufferSounds;
    std::vector<std::unique_ptr<SoundAsset>> queues;
    std::vector<std::unique_ptr<SoundAsset>> streams;
};
extern SoundTables g_SoundTables;

// The new-audio-system flag (the game option, cleared by "-noaudio") and the
// "-noaudio" flag itself. Audio is active when the first is set and the
// second is not.
extern bool g_NewAudioSystem;
extern bool g_AudioOff;
inline bool Audio_IsActive() { return g_NewAudioSystem && !g_AudioOff; }

// Deletes the assets' mixer buffers, frees every record and empties the five
// tables.
void Audio_ClearSounds();

// The SOND reader. `data`/`size` locate the chunk body inside the image;
// offsets in it are absolute. False with *error set when a count or offset
// points outside the chunk or the file; the tables are empty then.
[[nodiscard]] bool Audio_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
// The AUDO reader: binds the entries of `group` to the assets of that group.
// Entry offsets count from `fileBase` (the file holding the chunk, of
// `fileSize` bytes). False with *error set when the offset list or an entry
// lies outside the chunk or the file; no asset is bound then.
[[nodiscard]] bool Audio_WAVs(const uint8_t* chunk, uint32_t chunkSize, const uint8_t* fileBase, size_t fileSize,
                              int32_t group, std::string* error);
// Prepares every asset of group 0 (nothing unless audio is active).
bool Audio_Prepare();
// Makes the mixer buffer (or keeps the compressed bytes) of one asset.
void Audio_PrepareSound(SoundAsset* record, int32_t group);

SoundAsset* Audio_GetSound(int32_t id);
int32_t Audio_GetSoundCount();
const char* Audio_GetSoundName(int32_t index);
int32_t Audio_FindSoundByName(const char* name);
const char* Audio_GetName(int32_t id);
int32_t Audio_GetType(int32_t id);
bool Audio_Exists(int32_t id);
float Audio_SoundLength(int32_t id);
