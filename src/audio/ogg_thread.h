// A decode thread: every 16 ms it takes the commands the main thread left on
// its channels, starts, stops and seeks them, and refills the buffers their
// sources have finished. Thread t of four serves sources t, t + 4, t + 8 ...
//
// Decoder and mixer errors met here never reach a console directly: they are
// gathered in the message text under "OggMutex" and the main thread prints
// them at its next tick.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/ogg_channel.h"
#include "platform/mutex.h"

struct Thread;

// Set while the game is suspended; every decode thread idles then.
extern std::atomic<bool> g_OggSuspended;

class OggThread {
public:
    OggThread();
    ~OggThread();
    OggThread(const OggThread&) = delete;
    OggThread& operator=(const OggThread&) = delete;

    // Serves sources index + stride x i for i below `channelCount`. False
    // when the last one is past the voice pool's sources, or when the thread
    // cannot be created ("Error %d creating ogg thread\n"; nothing is kept).
    bool Start(int32_t index, int32_t stride, int32_t channelCount);
    // Kills and joins the thread, then frees its channels.
    void Stop();
    // The thread's body, until killed.
    void Run();

    // Appends to the message text (kept to 2,047 characters).
    void AddMessage(const char* text);
    // The gathered text, emptied; empty when there is none.
    std::string TakeMessages();

    bool IsRunning() const { return running_.load(); }
    bool IsSuspended() const { return suspended_.load(); }
    int32_t FirstSource() const { return firstSource_; }
    int32_t ChannelCount() const { return channelCount_; }
    SOggChannel* Channel(int32_t i) { return i >= 0 && i < channelCount_ ? &channels_[size_t(i)] : nullptr; }
    Mutex& Lock() { return mutex_; }

private:
    // What a pass takes from a channel under the mutex (8 bytes).
    struct CommandCopy {
        uint8_t command = 0;
        uint32_t mask = 1;
    };

    static uint32_t Entry(Thread* thread);
    // Takes every channel's command; whether the thread was killed.
    bool TakeCommands();
    void Serve(SOggChannel& channel, const CommandCopy& copy);
    void FreeChannels();

    Mutex mutex_{"OggMutex"};
    char message_[2048] = {};
    size_t messageLength_ = 0;  // under mutex_
    bool hasMessage_ = false;   // under mutex_
    bool kill_ = false;         // under mutex_
    std::atomic<bool> running_{false};
    std::atomic<bool> suspended_{false};
    std::unique_ptr<SOggChannel[]> channels_;
    std::unique_ptr<CommandCopy[]> copies_;
    int32_t channelCount_ = 0;
    int32_t firstSource_ = 0;
    Thread* thread_ = nullptr;
};
