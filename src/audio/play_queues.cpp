/*
 * Turns regions of binary buffers into mixer buffers and chains them on the source of a play
 * queue's voice. Audio_QueueSound makes a buffer sound in the queue's format, finds or allocates
 * the voice and appends the mixer buffer; Audio_UnqueueProcessed and Audio_FreePlayQueue take
 * buffers off again through UnqueueAndReport, which frees the buffer sound and posts the playback
 * event. Records sit in g_SoundTables, where the slot number plus an id base is the id, and voices
 * in g_VoicePool. A mixer buffer has to leave its source before its buffer sound can go, because
 * OpenAL refuses to delete a queued buffer.
 */
#include "audio/play_queues.h"

#include <algorithm>
#include <memory>

#include "audio/mixer_interface.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"
#include "data/buffer_table.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "vm/runtime_error.h"

namespace {

constexpr int32_t kMinQueueRate = 1000;
constexpr int32_t kMaxQueueRate = 48000;
constexpr size_t kBufferSoundTableGrowth = 16;

// Rates out of range are bent rather than refused: 500 becomes 1000 and 96000 becomes 48000.
int32_t ClampRate(int32_t rate) { return std::clamp(rate, kMinQueueRate, kMaxQueueRate); }

// The 3D format counts as one channel, so it shares the mono sample layout.
bool IsStereo(int32_t channelFormat) { return channelFormat == kAudioStereo; }

// Whatever is not U8 is treated as 16-bit, so the data type must have been checked before the
// call, as Audio_CreateBufferSound does.
int32_t MixerFormat(int32_t dataType, int32_t channelFormat)
{
    if (dataType == kAudioDataU8) return IsStereo(channelFormat) ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return IsStereo(channelFormat) ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The first empty slot, the table grown by `growth` slots when there is none.
size_t TakeSlot(std::vector<std::unique_ptr<SoundAsset>>& table, size_t growth)
{
    // Freed slots are reused, so an id can come back for a different sound. With 16 full slots and
    // a growth of 16, the table becomes 32 long and slot 16 is returned. Growing moves the owning
    // pointers but not the records, so a SoundAsset pointer held elsewhere stays valid.
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i]) return i;
    const size_t slot = table.size();
    table.resize(slot + growth);
    return slot;
}

// Id 200003 reaches slot 3. The subtraction is done in 64 bits so that a very negative id cannot
// overflow, and a freed queue's empty slot gives null just like an unknown id.
SoundAsset* QueueRecord(int32_t id)
{
    auto& queues = g_SoundTables.queues;
    const int64_t slot = int64_t(id) - kQueueIdBase;
    if (slot < 0 || slot >= int64_t(queues.size())) return nullptr;
    return queues[size_t(slot)].get();
}

void PostPlayback(int32_t queueId, int32_t bufferIndex, int32_t shutdown)
{
    const int32_t map = DsMap_CreateFromPairs(3, "queue_id", double(queueId), nullptr, "buffer_id",
                                              double(bufferIndex), nullptr, "queue_shutdown", double(shutdown),
                                              nullptr);
    Async_PostEvent(map, ASYNC_AUDIO_PLAYBACK);
}

// Unqueues `count` buffers from the voice's source one by one, freeing each
// region's buffer sound and reporting it.
void UnqueueAndReport(SoundVoice* voice, int32_t count, int32_t queueId, int32_t shutdown)
{
    const uint32_t source = Audio_VoiceSource(voice);
    // Buffers come off one per call so that each name can be matched to its record. When an
    // unqueue fails, no buffer name was delivered, and the loop ends without an event for it.
    for (int32_t i = 0; i < count; ++i) {
        uint32_t buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) break;
        // Stays -1 in the event when no buffer sound owns the mixer buffer.
        int32_t bufferIndex = -1;
        auto& sounds = g_SoundTables.bufferSounds;
        for (size_t slot = 0; slot < sounds.size(); ++slot) {
            if (sounds[slot] && sounds[slot]->alBuffer == int32_t(buffer)) {
                // Read before the free, which destroys the record. The free itself works here
                // because the buffer has just left the source.
                bufferIndex = sounds[slot]->sourceBuffer;
                Audio_FreeBufferSound(kBufferSoundIdBase + int32_t(slot));
                break;
            }
        }
        // The buffers are unqueued and freed either way; the event depends on the voice still
        // carrying an id in the queue range.
        if (Audio_IsQueueId(voice->soundId)) PostPlayback(queueId, bufferIndex, shutdown);
    }
}

int32_t SourceInt(uint32_t source, int32_t parameter)
{
    // Starting at 0 means a query that writes nothing counts as no processed buffers, so nothing
    // gets unqueued.
    int32_t value = 0;
    alGetSourcei(source, parameter, &value);
    return value;
}

}  // namespace

// The queue's voice: the one the pool hands back for the queue's id.
SoundVoice* Audio_QueueVoice(int32_t queueId)
{
    // A voice that is being soft-stopped is passed over, so a region queued in the meantime makes
    // Audio_QueueSound allocate a fresh voice.
    for (auto& v : g_VoicePool.voices)
        if (v->softStop == 0 && v->soundId == queueId) return v.get();
    return nullptr;
}

int32_t Audio_CreateBufferSound(int32_t bufferIndex, int32_t dataType, int32_t rate, int32_t offset, int32_t length,
                                int32_t channelFormat)
{
    if (dataType != kAudioDataU8 && dataType != kAudioDataS16) {
        RaiseRuntimeError("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
        return -1;
    }
    IBuffer* buffer = GetBuffer(bufferIndex);
    if (!buffer) {
        DebugConsole->Output("audio_create_buffer_sound: Invalid buffer id: %d\n", bufferIndex);
        return -1;
    }
    // The mixer keeps reading the bytes at their present address, which a buffer meant to grow
    // cannot promise to keep.
    if (buffer->kind == BUFFER_GROW) {
        DebugConsole->Output("audio_create_buffer_sound: unsupported buffer type (buffer_grow)\n");
        return -1;
    }
    if (buffer->usedSize == 0) {
        DebugConsole->Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", bufferIndex);
        return -1;
    }
    rate = ClampRate(rate);
    if (channelFormat < kAudioMono || channelFormat > kAudio3D) {
        RaiseRuntimeError("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d");
        return -1;
    }
    // A negative offset starts at the beginning instead of failing; the length is left as given.
    if (offset < 0) offset = 0;
    // Formed wide; a region that is empty or negative has nothing to play.
    const int64_t used = std::min(buffer->usedSize, buffer->size);
    // Length 0 means the rest of the used bytes. With 1000 used and offset 200, length 0 gives 800
    // bytes, while length 900 would end at 1100 and is refused. Offset 1000 with length 0 leaves 0
    // bytes and is refused too.
    const int64_t bytes = length == 0 ? used - offset : int64_t(length);
    if (int64_t(offset) + int64_t(length) > used || bytes <= 0) {
        DebugConsole->Output(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d", offset,
            length);
        return -1;
    }
    auto& table = g_SoundTables.bufferSounds;
    // The slot is taken after the argument checks, so a refused call does not grow the table. From
    // here on, a failure has to empty the slot again.
    const size_t slot = TakeSlot(table, kBufferSoundTableGrowth);
    table[slot] = std::make_unique<SoundAsset>();
    SoundAsset* record = table[slot].get();
    uint32_t alBuffer = 0;
    alGenBuffers(1, &alBuffer);
    if (Audio_CheckALError("Audio_CreateBufferSound(1)") != AL_NO_ERROR) {
        table[slot].reset();
        return -1;
    }
    alBufferData(alBuffer, MixerFormat(dataType, channelFormat), buffer->data + offset, bytes, rate);
    if (Audio_CheckALError("Audio_CreateBufferSound(2)") != AL_NO_ERROR) {
        // The record leaves no mixer buffer behind either.
        alDeleteBuffers(1, &alBuffer);
        // Drops any error left by the delete, so that a later check does not blame it on its own
        // call.
        alGetError();
        table[slot].reset();
        DebugConsole->Output(
            "audio_create_buffer_sound: can't create buffer from this data - please check the parameters");
        return -1;
    }
    const int32_t channels = IsStereo(channelFormat) ? 2 : 1;
    const int32_t bytesPerSample = dataType == kAudioDataU8 ? 1 : 2;
    record->alBuffer = int32_t(alBuffer);
    record->channels = channels;
    // Seconds are bytes over bytes per second: 88200 bytes of 16-bit stereo at 44100 Hz give 88200
    // / (44100 * 2 * 2) = 0.5.
    record->length = float(double(bytes) / (double(rate) * bytesPerSample * channels));
    record->sourceBuffer = bufferIndex;
    // The pin is raised past the last failure return, so no error path has to lower it.
    ++buffer->inUseCount;
    return kBufferSoundIdBase + int32_t(slot);
}

int32_t Audio_FreeBufferSound(int32_t id)
{
    auto& table = g_SoundTables.bufferSounds;
    const int64_t slot = int64_t(id) - kBufferSoundIdBase;
    if (slot < 0 || slot >= int64_t(table.size()) || !table[size_t(slot)]) return 0;
    SoundAsset* record = table[size_t(slot)].get();
    // A buffer attached to a source cannot be deleted, so voices playing this sound directly stop
    // first. A play queue's voice carries the queue's id and is not matched here.
    for (auto& v : g_VoicePool.voices)
        if (v->inUse && v->soundId == id) Audio_StopVoice(v.get(), true);
    const uint32_t alBuffer = uint32_t(record->alBuffer);
    // If the name is no longer a mixer buffer, the delete is skipped but the pin and the record
    // are still released.
    if (alIsBuffer(alBuffer)) {
        alDeleteBuffers(1, &alBuffer);
        // A region still queued on a play queue's source stays: the mixer
        // would read the binary buffer's bytes after the pin was dropped.
        if (alGetError() != AL_NO_ERROR) return 0;
    }
    if (IBuffer* buffer = GetBuffer(record->sourceBuffer)) {
        --buffer->inUseCount;
        if (buffer->inUseCount < 0) DebugConsole->Output("Decrementing buffer ref count to less than zero\n");
    }
    table[size_t(slot)].reset();
    return 1;
}

int32_t Audio_CreatePlayQueue(int32_t dataType, int32_t rate, int32_t channelFormat)
{
    if (channelFormat < kAudioMono || channelFormat > kAudio3D) {
        RaiseRuntimeError("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");
        return -1;
    }
    rate = ClampRate(rate);
    if (dataType != kAudioDataU8 && dataType != kAudioDataS16) {
        RaiseRuntimeError("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)");
        return -1;
    }
    auto& table = g_SoundTables.queues;
    const size_t slot = TakeSlot(table, 1);
    table[slot] = std::make_unique<SoundAsset>();
    SoundAsset* record = table[slot].get();
    // A queue owns no mixer buffer. Its rate, data type and channel format are the template
    // Audio_QueueSound applies to the regions, and no voice is taken until the first region
    // arrives.
    record->alBuffer = -1;
    record->channels = 1;
    record->length = 0.0f;
    record->sampleRate = rate;
    record->dataType = dataType;
    record->channelFormat = channelFormat;
    record->isQueue = true;
    const int32_t id = kQueueIdBase + int32_t(slot);
    DebugConsole->Output("create queue %d\n", id);
    return id;
}

int32_t Audio_QueueSound(int32_t queueId, int32_t bufferIndex, int32_t offset, int32_t length)
{
    if (!Audio_IsActive()) return -1;
    SoundAsset* queue = QueueRecord(queueId);
    if (!queue) {
        DebugConsole->Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    // OpenAL wants all buffers queued on one source to share a format, so the region takes its
    // layout and rate from the queue, not from the caller.
    const int32_t soundId =
        Audio_CreateBufferSound(bufferIndex, queue->dataType, queue->sampleRate, offset, length, queue->channelFormat);
    SoundAsset* sound = Audio_GetSound(soundId);
    if (soundId < 0 || !sound) {
        DebugConsole->Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    SoundVoice* voice = Audio_QueueVoice(queueId);
    if (!voice) {
        voice = Audio_AllocVoice(queueId, float(kQueueVoicePriority));
        if (!voice) {
            // Nothing will ever play the region: it must not pin its buffer.
            Audio_FreeBufferSound(soundId);
            return -1;
        }
        Audio_SetUpVoice(voice, queueId, float(kQueueVoicePriority), false);
        voice->listenerMask = g_VoicePool.listenerMask;
        const uint32_t s = Audio_VoiceSource(voice);
        // Runs for a newly allocated voice; later regions join the source without setting gain and
        // pitch from the queue again.
        Audio_SetUpPlainSource(s, queue->gain, queue->pitch);
        alSourcei(s, kSourceDistanceModelParam, AL_NONE);
    }
    if (sound->alBuffer != 0) {
        const uint32_t s = Audio_VoiceSource(voice);
        const uint32_t alBuffer = uint32_t(sound->alBuffer);
        alSourceQueueBuffers(s, 1, &alBuffer);
        if (alGetError() != AL_NO_ERROR) {
            DebugConsole->Output("audio_queue_buffer_sound : OpenAL Error queueing buffer %d\n", sound->alBuffer);
            // A region that is not queued would never be reported or freed.
            Audio_FreeBufferSound(soundId);
            return -1;
        }
        // A looping source does not mark its queued buffers processed, so the regions would never
        // be unqueued or reported.
        alSourcei(s, AL_LOOPING, 0);
        // The region is already on the source at this point, so a failure is only logged and the
        // voice id is still returned.
        if (alGetError() != AL_NO_ERROR)
            DebugConsole->Output("audio_queue_buffer_sound : OpenAL Error playing queued sound %d\n", soundId);
    }
    return voice->voiceId;
}

void Audio_UnqueueProcessed(SoundVoice* voice, int32_t queueId, int32_t shutdown)
{
    if (!voice || !Audio_VoiceHasSource(voice)) return;
    // Processed buffers are at the front of the queue. With three regions queued and one played,
    // the count is 1, and the other two stay for a later call.
    const int32_t processed = SourceInt(Audio_VoiceSource(voice), AL_BUFFERS_PROCESSED);
    UnqueueAndReport(voice, processed, queueId, shutdown);
}

int32_t Audio_FreePlayQueue(int32_t id)
{
    if (!QueueRecord(id)) return 0;
    if (SoundVoice* voice = Audio_QueueVoice(id); voice && Audio_VoiceHasSource(voice)) {
        const uint32_t s = Audio_VoiceSource(voice);
        // Playing and stopping at once marks every queued region processed.
        alSourcePlay(s);
        // Stopping a source that has never played does nothing in OpenAL, hence the play just
        // before it. The processed count is read after the stop, when it covers the whole queue.
        alSourceStop(s);
        UnqueueAndReport(voice, SourceInt(s, AL_BUFFERS_PROCESSED), id, 1);
        Audio_StopVoice(voice, true);
    }
    // QueueRecord has already proved the index in range. Once emptied, the slot and its id can be
    // handed out by the next Audio_CreatePlayQueue.
    g_SoundTables.queues[size_t(id - kQueueIdBase)].reset();
    return 1;
}
