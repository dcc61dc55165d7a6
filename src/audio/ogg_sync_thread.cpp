/*
 * Runs a group of Ogg layers as one stream. Requests and pending sounds are left under the mutex;
 * Run takes them at the start of a pass, then decodes without the lock. StartPlaying opens the
 * streams and queues two mixed blocks, and Refill replaces the blocks the source has finished
 * through MixChannels and DecodeAndMix. The frame counter queued_ is the shared clock: a layer
 * whose decoder stands elsewhere is moved to it before it is mixed. Start has to succeed before
 * sounds are added, and Stop joins the thread before the group is freed.
 */
#include "audio/ogg_sync_thread.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/mixer_interface.h"
#include "audio/ogg_decode.h"
#include "audio/ogg_thread.h"
#include "audio/sound_assets.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "platform/thread.h"

namespace {

constexpr int64_t kPassMicroseconds = 16000;
constexpr int kBelowNormal = 0;
constexpr int32_t kBlockBytes = kOggHalf;  // 16,384 bytes of 16-bit samples
constexpr size_t kMixBlockBytes = 32895;   // two halves and room to align them to 128 bytes
constexpr float kAudibleGain = 0.01f;
constexpr size_t kMessageLimit = 2047;

float SoundGain(const SOggChannel& c) { return c.sound ? c.sound->gain : 0.0f; }

}  // namespace

OggSyncThread::OggSyncThread(bool looping) : looping_(looping) {}

OggSyncThread::~OggSyncThread() { Stop(); }

bool OggSyncThread::Start(int32_t index, int32_t channelCount)
{
    if (running_.load() || channelCount <= 0) return false;
    index_ = index;
    channelCount_ = channelCount;
    channels_ = std::make_unique<SOggChannel[]>(size_t(channelCount));
    for (int32_t i = 0; i < channelCount; ++i) {
        SOggChannel& c = channels_[size_t(i)];
        // No source of its own: the group's source plays the mix.
        c.sourceIndex = -1;
        c.pcm = static_cast<uint8_t*>(KV_ALLOC(kOggPcmArea, true));
        c.halves[0] = c.pcm;
        c.halves[1] = c.pcm ? c.pcm + kOggHalf : nullptr;
    }
    mixBlock_ = KV_ALLOC(kMixBlockBytes, true);
    if (mixBlock_) {
        // Rounds the address up to a multiple of 128: 1000 becomes 1000 + 127 with the low seven
        // bits cleared, 1024. At most 127 bytes are lost, which the block's extra room covers.
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(mixBlock_) + 127) & ~uintptr_t(127);
        halves_[0] = reinterpret_cast<int16_t*>(aligned);
        halves_[1] = reinterpret_cast<int16_t*>(aligned + kBlockBytes);
        std::memset(halves_[0], 0, size_t(kBlockBytes) * 2);
    }
    alGenSources(1, &source_);
    alSourcef(source_, AL_GAIN, 0.0f);
    alSourcei(source_, kSourceDistanceModelParam, 0);
    alSourcei(source_, kSourceUnpannedParam, 1);
    alGenBuffers(2, buffers_);
    alGetError();
    {
        MutexLock<Mutex> lock(mutex_);
        kill_ = false;
    }
    // Set before the thread starts, because Run clears it on its way out and a later store here
    // would hide that.
    running_ = true;
    thread_ = new Thread{};
    if (!mixBlock_ || !thread_->Start(Entry, this, "Ogg Sync Thread", kBelowNormal)) {
        DebugConsole->Output("Error %d creating ogg thread\n", int(thread_->lastError));
        delete thread_;
        thread_ = nullptr;
        running_ = false;
        FreeGroup();
        return false;
    }
    return true;
}

void OggSyncThread::Stop()
{
    if (thread_) {
        {
            // The lock is released before Join: Run needs the mutex to see kill_ and finish, so
            // joining while holding it would wait for ever.
            MutexLock<Mutex> lock(mutex_);
            kill_ = true;
        }
        thread_->Join();
        delete thread_;
        thread_ = nullptr;
        const std::string text = TakeMessages();
        if (!text.empty()) DebugConsole->Output("%s", text.c_str());
    }
    running_ = false;
    FreeGroup();
}

// Runs with no group thread alive, from Stop or a failed Start. What is freed is also zeroed, so a
// second call, such as the destructor's after Stop, finds nothing left to free.
void OggSyncThread::FreeGroup()
{
    if (channels_) {
        for (int32_t i = 0; i < channelCount_; ++i) CloseStream(channels_[size_t(i)]);
    }
    channels_.reset();
    channelCount_ = 0;
    if (source_) {
        // The source lets go of its buffers first, as OpenAL refuses to delete a buffer still
        // attached to a source.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    if (buffers_[0] || buffers_[1]) {
        alDeleteBuffers(2, buffers_);
        buffers_[0] = buffers_[1] = 0;
    }
    alGetError();
    if (mixBlock_) MemoryManager::Free(mixBlock_);
    mixBlock_ = nullptr;
    halves_[0] = halves_[1] = nullptr;
}

// Slots are given out in order and not returned: with three channels the sounds get 0, 1 and 2,
// and a fourth gets -1. The sound is left as pending and becomes the channel's own when Run next
// takes requests.
int32_t OggSyncThread::AddSound(SoundAsset* sound, bool loop, float startSeconds, uint32_t mask)
{
    const int32_t slot = soundsAdded_;
    if (slot >= channelCount_) {
        DebugConsole->Output("Too many sounds added to sync group, not adding this one.\n");
        return -1;
    }
    ++soundsAdded_;
    MutexLock<Mutex> lock(mutex_);
    SOggChannel& c = channels_[size_t(slot)];
    c.pendingSound = sound;
    c.active = 1;
    c.buffersPlayed = 0;
    c.listenerMask = mask;
    // Looping is the group's and every layer starts at its beginning.
    c.command = uint8_t(kOggStart | (loop ? kOggLoop : 0) | (startSeconds > 0.0f ? kOggSeek : 0));
    c.startSeconds = startSeconds > 0.0f ? startSeconds : 0.0f;
    return slot;
}

void OggSyncThread::RequestPlay()
{
    MutexLock<Mutex> lock(mutex_);
    if (soundsAdded_ == 0) return;
    playRequest_ = true;
    playing_ = true;
}

void OggSyncThread::RequestStop()
{
    MutexLock<Mutex> lock(mutex_);
    stopRequest_ = true;
    playing_ = false;
}

void OggSyncThread::RequestPause()
{
    MutexLock<Mutex> lock(mutex_);
    pauseRequest_ = true;
}

void OggSyncThread::RequestResume()
{
    MutexLock<Mutex> lock(mutex_);
    resumeRequest_ = true;
}

// played_ holds the frames of blocks already unqueued, and the source's offset counts on from
// there. With 12,288 frames played, an offset of 1,000 and 44,100 Hz, the result is 13288 / 44100,
// about 0.30 s. A rate that stays unknown gives 0.
double OggSyncThread::Position()
{
    int32_t rate = 44100;
    {
        MutexLock<Mutex> lock(mutex_);
        SOggChannel* first = Channel(0);
        SoundAsset* sound = first ? (first->pendingSound ? first->pendingSound : first->sound) : nullptr;
        if (sound) {
            if (sound->sampleRate <= 0) Ogg_ResolveSoundInfo(sound);
            rate = sound->sampleRate;
        }
    }
    if (rate <= 0) return 0.0;
    int32_t offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return (double(offset) + double(played_.load())) / double(rate);
}

void OggSyncThread::AddMessage(const char* text)
{
    MutexLock<Mutex> lock(mutex_);
    const size_t room = kMessageLimit - std::min(message_.size(), kMessageLimit);
    message_.append(text, std::min(std::strlen(text), room));
}

std::string OggSyncThread::TakeMessages()
{
    MutexLock<Mutex> lock(mutex_);
    std::string text;
    text.swap(message_);
    return text;
}

uint32_t OggSyncThread::Entry(Thread* thread)
{
    static_cast<OggSyncThread*>(thread->argument)->Run();
    return 0;
}

bool OggSyncThread::OpenStream(SOggChannel& c)
{
    SoundAsset* sound = c.sound;
    int error = -1;
    if (sound && sound->streamed) {
        const char* path = sound->resolvedPath ? sound->resolvedPath->c_str() : sound->fileName.c_str();
        error = Ogg_OpenFile(path, &c.file);
    } else if (sound && sound->compressedData) {
        // The decoder keeps the address of c.memory as its data source, so this must live in the
        // channel and not in a local.
        c.memory = OggMemSource{sound->compressedData, sound->compressedSize, 0};
        error = ov_open_callbacks(&c.memory, &c.file, nullptr, 0, OggMem_Callbacks());
    }
    if (error != 0) return false;
    const vorbis_info* info = ov_info(&c.file, -1);
    c.streamChannels = info ? info->channels : 1;
    c.streamRate = info ? int32_t(info->rate) : 44100;
    const ogg_int64_t total = ov_pcm_total(&c.file, -1);
    c.totalSamples = total > 0 ? int64_t(total) : 0;
    c.openState = kOggOpenLooping;
    return true;
}

// Can be called on a channel already closed: the state check keeps ov_clear away from a decoder
// that is not open.
void OggSyncThread::CloseStream(SOggChannel& c)
{
    // The channel has no source: only its decoder is closed.
    if (c.openState.load() != kOggClosed) ov_clear(&c.file);
    c.openState = kOggClosed;
    c.buffersPlayed = 0;
}

// Fills the channel's own area first and then adds it to the mix, so the caller must have cleared
// the mix half before the first layer. A result of 0 means nothing was mixed, and the callers
// close the stream on it.
int32_t OggSyncThread::DecodeAndMix(SOggChannel& c, bool looping)
{
    uint8_t* area = c.halves[c.half];
    c.half ^= 1;
    if (!area || !halves_[half_]) return 0;
    int32_t filled = 0;
    int bitstream = 0;
    bool decodedSinceEnd = true;  // an empty stream must not loop for ever
    while (filled < kBlockBytes) {
        const long n = ov_read(&c.file, reinterpret_cast<char*>(area) + filled, kBlockBytes - filled, &bitstream);
        if (n < 0) {
            char text[64];
            std::snprintf(text, sizeof text, "ov_read error: %d\n", int(n));
            AddMessage(text);
            return 0;
        }
        if (n == 0) {
            // A second end with no data since the rewind leaves the loop; a looping layer shorter
            // than a block rewinds as often as it takes to fill it.
            if (!looping || !decodedSinceEnd) break;
            if (const int error = ov_raw_seek(&c.file, 0)) {
                char text[64];
                std::snprintf(text, sizeof text, "ov_raw_seek error %d\n", error);
                AddMessage(text);
                break;
            }
            decodedSinceEnd = false;
            continue;
        }
        decodedSinceEnd = true;
        filled += int32_t(n);
    }
    if (filled == 0) return 0;
    const int16_t* in = reinterpret_cast<const int16_t*>(area);
    int16_t* out = halves_[half_];
    // Counts single samples, not frames: a full block has 8,192 whatever its channel count.
    const int32_t n = filled / 2;
    const float g0 = c.previousGain, g1 = SoundGain(c);
    // The gain ramps over the block so a change never clicks.
    for (int32_t i = 0; i < n; ++i) {
        // From gain 0 to 1 over 8,192 samples, sample 4,096 gets 0.5. The ramp stops just short of
        // g1, where the next block takes over.
        const float gain = g0 + (g1 - g0) * float(i) / float(n);
        const float sum = float(out[i]) + gain * float(in[i]);
        // Held to the 16-bit range after each layer: 30,000 plus 10,000 gives 32,767 instead of
        // wrapping to a negative value.
        out[i] = int16_t(std::clamp(sum, -32767.0f, 32767.0f));
    }
    c.previousGain = g1;
    return filled;
}

// Layers are added without conversion, so they must share the channel count and rate of channel 0,
// from which BlockFrames and PutHalf take theirs.
void OggSyncThread::MixChannels(int32_t count, bool looping)
{
    for (int32_t i = 0; i < count && i < channelCount_; ++i) {
        SOggChannel& c = channels_[size_t(i)];
        if (!c.active.load() || c.openState.load() == kOggClosed) continue;
        // Silent layers are not decoded; they are put back in step when they
        // become audible.
        if (c.previousGain < kAudibleGain && SoundGain(c) < kAudibleGain) continue;
        const int64_t position = queued_.load();
        // Wraps the group's position into the layer's length: at 102,400 queued frames a layer of
        // 100,000 should stand at 2,400. A layer that has kept step is there already and needs no
        // seek.
        const int64_t expected = c.totalSamples > 0 ? position % c.totalSamples : position;
        ++c.buffersPlayed;
        if (int64_t(ov_pcm_tell(&c.file)) != expected) ov_pcm_seek(&c.file, expected);
        if (DecodeAndMix(c, looping) == 0) {
            c.openState = kOggEnded;
            CloseStream(c);
            c.previousGain = 0.0f;
            MutexLock<Mutex> lock(mutex_);
            c.active = 0;
        }
    }
}

// 16,384 bytes are 4,096 stereo frames or 8,192 mono ones.
int32_t OggSyncThread::BlockFrames() const
{
    const int32_t channels = channelCount_ > 0 && channels_[0].streamChannels > 0 ? channels_[0].streamChannels : 1;
    return kBlockBytes / (2 * channels);
}

void OggSyncThread::PutHalf(uint32_t buffer, int32_t half)
{
    const SOggChannel& first = channels_[0];
    const int32_t format = first.streamChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, halves_[half & 1], kBlockBytes, first.streamRate > 0 ? first.streamRate : 44100);
}

// Needs a stopped source: stopping marks the queued buffers as processed, and buffers that are not
// processed cannot be unqueued.
void OggSyncThread::UnqueueAll()
{
    int32_t queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    for (int32_t i = 0; i < queued; ++i) {
        uint32_t done = 0;
        alSourceUnqueueBuffers(source_, 1, &done);
    }
}

void OggSyncThread::StartPlaying()
{
    std::memset(halves_[0], 0, size_t(kBlockBytes) * 2);
    queued_ = 0;
    count_ = 0;
    for (int32_t i = 0; i < channelCount_; ++i)
        if (channels_[size_t(i)].sound) count_ = i + 1;
    half_ = 0;
    for (int32_t i = 0; i < count_; ++i) {
        SOggChannel& c = channels_[size_t(i)];
        if (!c.sound) continue;
        c.previousGain = SoundGain(c);
        // A replay opens every stream again from its start.
        CloseStream(c);
        c.half = 0;
        if (!OpenStream(c)) {
            AddMessage("failed to open stream file!");
            // Run sees finished_ when it next takes requests, leaves its loop and closes the
            // streams opened so far.
            finished_ = true;
            return;
        }
        if (SoundGain(c) >= kAudibleGain && DecodeAndMix(c, true) == 0) {
            CloseStream(c);
            MutexLock<Mutex> lock(mutex_);
            c.active = 0;
        }
    }
    PutHalf(buffers_[0], 0);
    // Moves the position on before the second block is mixed, so its layers are expected at frame
    // 4,096 in stereo and not at 0.
    queued_ += BlockFrames();
    half_ = 1;
    MixChannels(count_, looping_);
    PutHalf(buffers_[1], 1);
    queued_ += BlockFrames();
    alSourceQueueBuffers(source_, 2, buffers_);
    // The position counts the frames of finished buffers.
    played_ = queued_.load() - 2 * BlockFrames();
    alSourcePlay(source_);
    alSourcef(source_, AL_GAIN, 1.0f);
    half_ = 0;
}

void OggSyncThread::Refill()
{
    int32_t state = 0, processed = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source that ran out of data has stopped by itself; count_ tells this from a requested
    // stop, which sets it to 0. A paused source is left alone.
    const bool dry = count_ > 0 && state == AL_STOPPED;
    if (state != AL_PLAYING && !dry) return;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (int32_t i = 0; i < processed; ++i) {
        uint32_t buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) break;
        played_ = played_.load() + BlockFrames();
        std::memset(halves_[half_], 0, size_t(kBlockBytes));
        MixChannels(count_, looping_);
        PutHalf(buffer, half_);
        half_ ^= 1;
        // Raised after the mix, since MixChannels reads it as the start of the block it is mixing.
        queued_ += BlockFrames();
        alSourceQueueBuffers(source_, 1, &buffer);
    }
    if (dry && processed > 0) {
        alSourcePlay(source_);
        ++restarts_;
    }
}

void OggSyncThread::Run()
{
    for (;;) {
        const int64_t passStart = Timing_Microseconds();
        if (g_OggSuspended.load()) {
            // Requests are not taken here, so those made while suspended wait until the suspension
            // ends.
            MutexLock<Mutex> lock(mutex_);
            if (kill_) break;
        } else {
            bool kill, play, stop, pause, resume;
            {
                MutexLock<Mutex> lock(mutex_);
                kill = kill_;
                play = playRequest_;
                stop = stopRequest_;
                pause = pauseRequest_;
                resume = resumeRequest_;
                // Cleared in the same lock as they are read, so a request made during this pass is
                // kept for the next.
                playRequest_ = stopRequest_ = pauseRequest_ = resumeRequest_ = false;
                for (int32_t i = 0; i < channelCount_; ++i) {
                    SOggChannel& c = channels_[size_t(i)];
                    c.command = 0;
                    if (c.pendingSound) {
                        c.sound = c.pendingSound;
                        c.pendingSound = nullptr;
                    }
                }
            }
            if (finished_.load() || kill) break;
            bool skipRest = false;
            if (play) {
                int32_t state = 0;
                alGetSourcei(source_, AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING) {
                    AddMessage("OggSyncThread already playing, ignoring new play request\n");
                    skipRest = true;
                } else {
                    StartPlaying();
                }
            } else if (stop) {
                alSourceStop(source_);
                UnqueueAll();
                count_ = 0;
            } else {
                Refill();
            }
            if (skipRest) continue;
            int32_t state = 0;
            alGetSourcei(source_, AL_SOURCE_STATE, &state);
            if (pause && state == AL_PLAYING) alSourcePause(source_);
            if (resume && state == AL_PAUSED) alSourcePlay(source_);
        }
        const int64_t spent = Timing_Microseconds() - passStart;
        // Rounded up to whole milliseconds: after 3,500 microseconds of work 12,500 remain, and
        // the sleep is 13 ms.
        if (spent < kPassMicroseconds) Platform_Sleep(uint32_t((kPassMicroseconds - spent + 999) / 1000));
    }
    alSourceStop(source_);
    UnqueueAll();
    alGetError();
    for (int32_t i = 0; i < channelCount_; ++i) {
        SOggChannel& c = channels_[size_t(i)];
        CloseStream(c);
        MutexLock<Mutex> lock(mutex_);
        c.active = 0;
    }
    running_ = false;
}
