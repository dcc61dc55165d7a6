// A sync group: several Ogg sounds decoded on one thread of their own
// ("Ogg Sync Thread"), mixed sample by sample into one 16-bit stream and
// played on one mixer source of the group's, so the layers cannot drift
// apart. Layers whose gain stays below 0.01 are not decoded; when they
// become audible they are moved to the group's position first.
//
// Threads: the main thread sets the requests and the channels' pending
// sounds under "OggMutex"; the group thread takes them once per 16 ms pass
// and alone touches the decoders, the mix area and its source's queue.
// Flags both read are atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/ogg_channel.h"
#include "platform/mutex.h"

struct SoundAsset;
struct Thread;

class OggSyncThread {
public:
    explicit OggSyncThread(bool looping);
    ~OggSyncThread();
    OggSyncThread(const OggSyncThread&) = delete;
    OggSyncThread& operator=(const OggSyncThread&) = delete;

    // Makes `channelCount` channels, the mix area, the source and its two
    // buffers and starts the thread; false ("Error %d creating ogg
    // thread\n") with everything freed when the thread cannot start.
    bool Start(int32_t index, int32_t channelCount);
    // Kills and joins the thread, prints its messages and frees the group.
    void Stop();
    // The sound's slot, or -1 with "Too many sounds added to sync group,
    // not adding this one.\n" when every channel has one.
    int32_t AddSound(SoundAsset* sound, bool loop, float startSeconds, uint32_t mask);

    void RequestPlay();
    void RequestStop();
    void RequestPause();
    void RequestResume();
    bool IsPlaying() const { return playing_.load(); }
    bool IsFinished() const { return finished_.load(); }
    // Seconds the group has played, from its source's offset and the frames
    // handed to the mixer before the queued buffers.
    double Position();

    // The gathered decoder messages, emptied.
    std::string TakeMessages();

    // ---- the group thread's work (public for tests and benchmarks) ----------
    // Decodes one block of the channel and mixes it into the current half
    // with a gain ramp from its previous gain; the bytes decoded.
    int32_t DecodeAndMix(SOggChannel& channel, bool looping);
    // Mixes the next block of the first `count` channels into the current half.
    void MixChannels(int32_t count, bool looping);

    int32_t ChannelCount() const { return channelCount_; }
    int32_t SoundCount() const { return soundsAdded_; }
    SOggChannel* Channel(int32_t i) { return i >= 0 && i < channelCount_ ? &channels_[size_t(i)] : nullptr; }
    uint32_t Source() const { return source_; }
    int32_t RestartCount() const { return restarts_.load(); }
    int16_t* MixHalf(int32_t i) { return halves_[i & 1]; }
    int32_t CurrentHalf() const { return half_; }
    void SetCurrentHalf(int32_t half) { half_ = half & 1; }
    int64_t QueuedFrames() const { return queued_.load(); }
    void SetQueuedFrames(int64_t frames) { queued_ = frames; }
    Mutex& Lock() { return mutex_; }

private:
    static uint32_t Entry(Thread* thread);
    void Run();
    void AddMessage(const char* text);
    // Opens the channel's current sound; false when it cannot be read.
    bool OpenStream(SOggChannel& channel);
    void CloseStream(SOggChannel& channel);
    void StartPlaying();
    void Refill();
    int32_t BlockFrames() const;
    void PutHalf(uint32_t buffer, int32_t half);
    void UnqueueAll();
    void FreeGroup();

    Mutex mutex_{"OggMutex"};
    std::string message_;      // under mutex_
    bool kill_ = false;        // under mutex_
    bool playRequest_ = false, stopRequest_ = false, pauseRequest_ = false, resumeRequest_ = false;  // under mutex_
    std::atomic<bool> finished_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> playing_{false};
    std::atomic<int32_t> restarts_{0};
    const bool looping_;
    int32_t index_ = 0;
    int32_t channelCount_ = 0;
    int32_t soundsAdded_ = 0;  // main thread
    int32_t count_ = 0;        // channels mixed (group thread)
    std::unique_ptr<SOggChannel[]> channels_;
    std::atomic<int64_t> played_{0};  // read by the main thread for the position
    std::atomic<int64_t> queued_{0};  // frames handed to the mixer (the mixed block's position)
    void* mixBlock_ = nullptr;
    int16_t* halves_[2] = {nullptr, nullptr};
    int32_t half_ = 0;
    uint32_t buffers_[2] = {0, 0};
    uint32_t source_ = 0;
    Thread* thread_ = nullptr;
};
