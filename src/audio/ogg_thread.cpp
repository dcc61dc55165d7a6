/*
 * Decodes for a set of voices on a thread of their own. In a pass TakeCommands copies the commands
 * out of the channels under the mutex, and Serve then closes, starts, seeks and refills without
 * holding it, so a slow file does not keep the main thread waiting for the lock. Messages go the
 * other way: AddMessage gathers text until TakeMessages empties it. Start makes the channels
 * before the thread, and Stop joins the thread before it frees them.
 */
#include "audio/ogg_thread.h"

#include <cmath>
#include <cstring>

#include "audio/mixer_interface.h"
#include "audio/voices.h"
#include "core/console.h"
#include "core/timing.h"
#include "platform/thread.h"

std::atomic<bool> g_OggSuspended{false};

namespace {

constexpr int64_t kDecodePassMicroseconds = 16000;
constexpr int kTimeCritical = 2;

// Seconds to whole milliseconds, truncated, kept inside int32.
int32_t Milliseconds(float seconds)
{
    const double ms = std::trunc(double(seconds) * 1000.0);
    // Written as a negated test so that NaN gives 0 too. 1.2345 s becomes 1,234 ms.
    if (!(ms > 0.0)) return 0;
    return ms >= 2147483647.0 ? 2147483647 : int32_t(ms);
}

}  // namespace

OggThread::OggThread() = default;

OggThread::~OggThread() { Stop(); }

bool OggThread::Start(int32_t index, int32_t stride, int32_t channelCount)
{
    if (running_.load() || channelCount <= 0) return false;
    // Worked out in 64 bits so a large stride cannot overflow. Index 1, stride 4 and three
    // channels give 1 + 4 x 2 = 9, which needs ten sources in the pool.
    const int64_t last = int64_t(index) + int64_t(stride) * (channelCount - 1);
    if (index < 0 || last >= int64_t(g_VoicePool.sources.size())) return false;
    channels_ = std::make_unique<SOggChannel[]>(size_t(channelCount));
    copies_ = std::make_unique<CommandCopy[]>(size_t(channelCount));
    channelCount_ = channelCount;
    firstSource_ = index;
    for (int32_t i = 0; i < channelCount; ++i) channels_[size_t(i)].Init(index + stride * i, this);
    {
        MutexLock<Mutex> lock(mutex_);
        kill_ = false;
    }
    running_ = true;
    thread_ = new Thread{};
    if (!thread_->Start(Entry, this, "OggThread", kTimeCritical)) {
        DebugConsole->Output("Error %d creating ogg thread\n", int(thread_->lastError));
        delete thread_;
        thread_ = nullptr;
        running_ = false;
        FreeChannels();
        return false;
    }
    return true;
}

void OggThread::FreeChannels()
{
    channels_.reset();
    copies_.reset();
    channelCount_ = 0;
}

void OggThread::Stop()
{
    if (thread_) {
        {
            MutexLock<Mutex> lock(mutex_);
            kill_ = true;
        }
        // Run needs the mutex to see kill_, so it is not held here; the channels stay until the
        // thread has ended.
        thread_->Join();
        delete thread_;
        thread_ = nullptr;
    }
    running_ = false;
    suspended_ = false;
    FreeChannels();
}

uint32_t OggThread::Entry(Thread* thread)
{
    static_cast<OggThread*>(thread->argument)->Run();
    return 0;
}

void OggThread::AddMessage(const char* text)
{
    MutexLock<Mutex> lock(mutex_);
    // One byte is kept for the terminator: with 2,040 characters stored, 7 more fit and the rest
    // is dropped.
    const size_t room = sizeof message_ - 1 - messageLength_;
    const size_t n = std::min(std::strlen(text), room);
    std::memcpy(message_ + messageLength_, text, n);
    messageLength_ += n;
    message_[messageLength_] = 0;
    hasMessage_ = true;
}

std::string OggThread::TakeMessages()
{
    MutexLock<Mutex> lock(mutex_);
    if (!hasMessage_) return std::string();
    std::string text(message_, messageLength_);
    messageLength_ = 0;
    message_[0] = 0;
    hasMessage_ = false;
    return text;
}

bool OggThread::TakeCommands()
{
    MutexLock<Mutex> lock(mutex_);
    for (int32_t i = 0; i < channelCount_; ++i) {
        SOggChannel& c = channels_[size_t(i)];
        // Copied for channels without a command too, as Serve hands the mask to the refill of an
        // open channel.
        copies_[size_t(i)] = CommandCopy{c.command, c.listenerMask};
        if (c.command == 0) continue;
        c.sound = c.pendingSound;
        c.starting = (c.command & kOggStart) != 0;
        // Cleared as the command is taken, so what Serve finds here after a start was left since
        // this moment.
        c.afterStart = 0;
        c.command = 0;
        c.startMilliseconds = Milliseconds(c.startSeconds);
    }
    return kill_;
}

void OggThread::Serve(SOggChannel& c, const CommandCopy& copy)
{
    const uint8_t command = copy.command;
    // A start closes what the channel had open as well, but does not clear active.
    if (command & (kOggStart | kOggStop)) {
        c.Close();
        if (command & kOggStop) {
            MutexLock<Mutex> lock(mutex_);
            c.active = 0;
        }
    }
    if (command & kOggStart) {
        c.Start((command & kOggLoop) != 0, (command & kOggSeek) ? c.startMilliseconds : 0,
                (command & kOggStartPaused) != 0, copy.mask);
        MutexLock<Mutex> lock(mutex_);
        if (c.IsOpen() && c.afterStart == kOggPauseAfterStart) {
            alSourcePause(c.source);
        } else if (c.IsOpen() && c.afterStart == kOggResumeAfterStart && (command & kOggStartPaused)) {
            // A start that was not asked to be paused needs no play here. The mask goes first, so
            // it is in place when the source starts.
            SetListenerMask(copy.mask);
            alSourcePlay(c.source);
        }
        c.starting = false;
        c.afterStart = 0;
    } else if ((command & kOggSeek) && c.IsOpen()) {
        c.Seek(c.startMilliseconds, copy.mask);
    }
    if (c.IsOpen()) c.Refill(copy.mask);
}

void OggThread::Run()
{
    for (;;) {
        const int64_t passStart = Timing_Microseconds();
        const bool suspend = g_OggSuspended.load();
        suspended_ = suspend;
        bool killed;
        if (suspend) {
            // Idle, but a kill still ends the thread.
            MutexLock<Mutex> lock(mutex_);
            killed = kill_;
        } else {
            killed = TakeCommands();
            if (!killed) {
                for (int32_t i = 0; i < channelCount_; ++i) {
                    SOggChannel& c = channels_[size_t(i)];
                    if (copies_[size_t(i)].command != 0 || c.IsOpen()) Serve(c, copies_[size_t(i)]);
                }
            }
        }
        // Commands taken in the killed pass are not served; the loop below closes what is still
        // open.
        if (killed) break;
        const int64_t spent = Timing_Microseconds() - passStart;
        if (spent < kDecodePassMicroseconds) Platform_Sleep(uint32_t((kDecodePassMicroseconds - spent + 999) / 1000));
    }
    for (int32_t i = 0; i < channelCount_; ++i) {
        SOggChannel& c = channels_[size_t(i)];
        if (!c.IsOpen()) continue;
        c.Close();
        MutexLock<Mutex> lock(mutex_);
        c.active = 0;
    }
}
