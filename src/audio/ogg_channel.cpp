/*
 * Plays a sound by decoding it piece by piece into two buffers queued on an OpenAL source. Start
 * opens the decoder on a file or on compressed bytes in memory, and QueueFirstBuffers makes the
 * first fills; Refill then recycles finished buffers until an ended stream's source stops, when
 * the channel closes and becomes inactive. Seek empties the queue and goes through the same first
 * fills.
 */
#include "audio/ogg_channel.h"

#include <cstdarg>
#include <cstdio>

#include "audio/mixer_interface.h"
#include "audio/ogg_thread.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/memory_manager.h"

SOggChannel::~SOggChannel() { Free(); }

void SOggChannel::Message(const char* format, ...)
{
    if (!owner) return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    owner->AddMessage(text);
}

// Takes the owner's mutex itself. An open stream is closed before this call, so its decoder is
// already released when active drops to 0.
void SOggChannel::Inactive()
{
    if (owner) {
        MutexLock<Mutex> lock(owner->Lock());
        active = 0;
    } else {
        active = 0;
    }
}

bool SOggChannel::Init(int32_t index, OggThread* thread)
{
    owner = thread;
    sourceIndex = index;
    if (index >= 0 && size_t(index) < g_VoicePool.sources.size()) source = g_VoicePool.sources[size_t(index)];
    Audio_CheckALError("SOggChannel before alGenBuffers");
    alGenBuffers(2, buffers);
    Audio_CheckALError("SOggChannel alGenBuffers");
    pcm = static_cast<uint8_t*>(KV_ALLOC(kOggPcmArea, true));
    if (!pcm) return false;
    halves[0] = pcm;
    halves[1] = pcm + kOggHalf;
    return true;
}

void SOggChannel::Free()
{
    // The order matters: a buffer still queued on a source cannot be deleted, and the PCM area
    // goes last because the buffers point into it.
    Close();
    if (buffers[0] || buffers[1]) {
        alDeleteBuffers(2, buffers);
        alGetError();
        buffers[0] = buffers[1] = 0;
    }
    if (pcm) MemoryManager::Free(pcm);
    pcm = halves[0] = halves[1] = nullptr;
}

int32_t SOggChannel::FillBuffer(uint32_t buffer, bool looping)
{
    uint8_t* area = halves[half];
    half ^= 1;  // in every case, so each buffer keeps its own half
    if (!area) return 0;
    int32_t filled = 0;
    int bitstream = 0;
    // A stream that gives nothing between two ends would loop for ever.
    bool decodedSinceEnd = true;
    while (filled < kOggHalf) {
        // ov_read may return fewer bytes than asked, so the loop gathers up to 16384: 4096 stereo
        // frames, about 93 ms at 44100 Hz.
        const long n = ov_read(&file, reinterpret_cast<char*>(area) + filled, kOggHalf - filled, &bitstream);
        if (n < 0) {
            Message("ov_read error: %d\n", int(n));
            // Bytes already gathered in this fill are dropped, and callers take the 0 as the end
            // of the stream.
            return 0;
        }
        if (n == 0) {
            if (!looping || !decodedSinceEnd) break;
            if (const int error = ov_raw_seek(&file, 0)) {
                Message("ov_raw_seek error %d\n", error);
                break;
            }
            decodedSinceEnd = false;
            continue;
        }
        decodedSinceEnd = true;
        filled += int32_t(n);
    }
    if (filled > 0)
        alBufferData(buffer, streamChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, area, filled, streamRate);
    return filled;
}

void SOggChannel::UnqueueAll()
{
    int32_t queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (int32_t i = 0; i < queued && i < 2; ++i) {
        uint32_t done = 0;
        alSourceUnqueueBuffers(source, 1, &done);
    }
    alGetError();
}

bool SOggChannel::QueueFirstBuffers(bool looping, uint32_t mask)
{
    // Pairs buffer 0 with half 0 and buffer 1 with half 1. Later fills alternate the same way as
    // the buffers finish, which keeps a refill off the half still playing.
    half = 0;
    if (FillBuffer(buffers[0], looping) == 0) {
        Close();
        Inactive();
        return false;
    }
    // A 10000-byte sound that does not loop fits the first fill whole; the second gives 0, so one
    // buffer is queued.
    const int32_t count = FillBuffer(buffers[1], looping) > 0 ? 2 : 1;
    alSourceQueueBuffers(source, count, buffers);
    SetListenerMask(mask);
    alSourcePlay(source);
    return true;
}

void SOggChannel::Start(bool looping, int32_t milliseconds, bool startPaused, uint32_t mask)
{
    int error = -1;
    if (sound && sound->streamed) {
        const char* path = sound->resolvedPath ? sound->resolvedPath->c_str() : sound->fileName.c_str();
        error = Ogg_OpenFile(path, &file);
        if (error == -1) {
            Message("Could not open Ogg file %s\n", path);
        } else if (error != 0) {
            Message("ov_open error %d\n", error);
        }
    } else if (sound && sound->compressedData) {
        // The decoder keeps this pointer until ov_clear, so the memory source is a member and not
        // a local.
        memory = OggMemSource{sound->compressedData, sound->compressedSize, 0};
        error = ov_open_callbacks(&memory, &file, nullptr, 0, OggMem_Callbacks());
        if (error != 0) Message("ov_open_callbacks error %d\n", error);
    }
    if (error != 0) {
        Inactive();
        return;
    }
    // Set before the first fill: Close returns at once on a closed state and would leave the
    // decoder open if that fill got nothing.
    openState = looping ? kOggOpenLooping : kOggOpen;
    const vorbis_info* info = ov_info(&file, -1);
    streamChannels = info ? info->channels : 0;
    streamRate = info ? int32_t(info->rate) : 0;
    buffersPlayed = 0;
    alGetError();
    // A source still holding a buffer set through AL_BUFFER refuses queued ones.
    alSourcei(source, AL_BUFFER, 0);
    if (const int32_t e = alGetError()) Message("AL Error %x detaching buffer", unsigned(e));
    // Loops are made by the decoder inside a fill, never by the source.
    alSourcei(source, AL_LOOPING, 0);
    if (const int32_t e = alGetError()) Message("AL Error %x set looping to false", unsigned(e));
    if (milliseconds > 0) ov_time_seek(&file, milliseconds);
    if (!QueueFirstBuffers(looping, mask)) return;
    if (startPaused) alSourcePause(source);
}

void SOggChannel::Seek(int32_t milliseconds, uint32_t mask)
{
    int32_t state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    const bool paused = state == AL_PAUSED;
    // Stopping marks the whole queue as processed, which lets UnqueueAll take back both buffers.
    alSourceStop(source);
    UnqueueAll();
    buffersPlayed = 0;
    ov_time_seek(&file, milliseconds);
    if (!QueueFirstBuffers(openState.load() == kOggOpenLooping, mask)) return;
    // The sample offset is a float parameter of the mixer: the integer form
    // is refused and its error would surface in an unrelated check.
    alSourcef(source, AL_SAMPLE_OFFSET, 0.0f);
    if (paused) alSourcePause(source);
}

void SOggChannel::Refill(uint32_t mask)
{
    int32_t processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (int32_t i = 0; i < processed && i < 2; ++i) {
        uint32_t done = 0;
        alSourceUnqueueBuffers(source, 1, &done);
        if (done == 0) break;
        buffersPlayed.fetch_add(1);
        if (FillBuffer(done, openState.load() == kOggOpenLooping) > 0) {
            alSourceQueueBuffers(source, 1, &done);
        } else {
            // The other buffer may still be playing, so the channel stays open until the source
            // stops.
            openState = kOggEnded;
        }
    }
    int32_t state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return;
    if (openState.load() == kOggEnded) {
        Close();
        Inactive();
        return;
    }
    // The decoder fell behind and the source ran dry: play on.
    SetListenerMask(mask);
    alSourcePlay(source);
}

void SOggChannel::Close()
{
    if (openState.load() == kOggClosed) return;
    alSourceStop(source);
    UnqueueAll();
    // For a streamed file this also closes the FILE that Ogg_OpenFile handed to the decoder.
    ov_clear(&file);
    openState = kOggClosed;
    buffersPlayed = 0;
}
