// One streaming source of a decode thread: its decoder, its pair of mixer
// buffers and the PCM area they point into.
//
// The mixer keeps the address given to alBufferData instead of copying, so
// each buffer owns one half of the PCM area: the half index flips with every
// fill and buffers are refilled in the order the source finishes them.
//
// Threads: the main thread writes only command, pending sound, start
// seconds, listener mask and active, under the owning thread's "OggMutex";
// the decode thread alone touches the decoder, the PCM area and the source's
// queue. Fields either side reads while the other may write are atomics.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/ogg_decode.h"

struct SoundAsset;
class OggThread;

// Command bits, written by the main thread and taken by the decode thread.
inline constexpr uint8_t kOggStart = 0x01;
inline constexpr uint8_t kOggLoop = 0x02;         // with start
inline constexpr uint8_t kOggStartPaused = 0x04;  // with start
inline constexpr uint8_t kOggStop = 0x08;         // alone
inline constexpr uint8_t kOggSeek = 0x10;

// Open states.
inline constexpr int32_t kOggClosed = 0;
inline constexpr int32_t kOggOpen = 1;
inline constexpr int32_t kOggOpenLooping = 2;
inline constexpr int32_t kOggEnded = 3;

// What a pause or resume asks of a start already taken.
inline constexpr uint8_t kOggPauseAfterStart = 1;
inline constexpr uint8_t kOggResumeAfterStart = 2;

inline constexpr int32_t kOggPcmArea = 32768;
inline constexpr int32_t kOggHalf = kOggPcmArea / 2;

struct SOggChannel {
    SOggChannel() = default;
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;
    ~SOggChannel();

    // Takes the source of `sourceIndex` from the voice pool, makes the two
    // buffers and the PCM area. False when the PCM area cannot be had.
    bool Init(int32_t sourceIndex, OggThread* owner);
    // Decodes up to one half into `buffer`; a looping stream continues from
    // its start inside the same fill. The bytes put into the buffer.
    int32_t FillBuffer(uint32_t buffer, bool looping);
    // Opens the current sound and starts the source on one or two buffers.
    void Start(bool looping, int32_t startMilliseconds, bool startPaused, uint32_t mask);
    // Moves an open stream to `milliseconds`, keeping the source's pause.
    void Seek(int32_t milliseconds, uint32_t mask);
    // Unqueues what the source has finished and refills it; closes the
    // channel once an ended stream has run dry.
    void Refill(uint32_t mask);
    void Close();
    // Close, then the buffers and PCM area go (shutdown).
    void Free();

    bool IsOpen() const { return openState.load() != kOggClosed; }

    // ---- decode thread only -------------------------------------------------
    OggVorbis_File file{};
    int32_t streamChannels = 0, streamRate = 0;
    uint8_t* pcm = nullptr;
    uint8_t* halves[2] = {nullptr, nullptr};
    int32_t half = 0;
    OggMemSource memory;
    int32_t startMilliseconds = 0;

    // ---- set up once ---------------------------------------------------------
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    int32_t sourceIndex = -1;
    OggThread* owner = nullptr;

    // ---- under the owner's mutex ---------------------------------------------
    uint8_t command = 0;
    SoundAsset* pendingSound = nullptr;
    SoundAsset* sound = nullptr;  // the current sound; the decode thread reads it freely
    uint32_t listenerMask = 1;
    float startSeconds = 0.0f;
    // From the pass that took a start until that start has played: a pause
    // or resume asked for meanwhile is applied by the thread after the start.
    bool starting = false;
    uint8_t afterStart = 0;  // 0 nothing, kOggPauseAfterStart, kOggResumeAfterStart

    // ---- shared flags ----------------------------------------------------------
    std::atomic<int32_t> openState{kOggClosed};
    std::atomic<uint8_t> active{0};
    std::atomic<int32_t> buffersPlayed{0};

    // ---- sync groups ---------------------------------------------------------------
    float previousGain = 0.0f;
    std::atomic<int64_t> totalSamples{0};  // written by the group thread at open, read by the panel

private:
    // Fills both buffers from the start of a half, queues them and plays;
    // false (channel closed and inactive) when the first buffer gets nothing.
    bool QueueFirstBuffers(bool looping, uint32_t mask);
    void Inactive();
    [[gnu::format(printf, 2, 3)]] void Message(const char* format, ...);
    void UnqueueAll();
};
