// Buffers: records in the context's list that point at sample data the caller
// keeps alive (or hands over with alBufferOwnData).
#include <cstdint>

#include "audio/mixer_formats.h"
#include "audio/mixer_interface.h"
#include "core/memory_manager.h"
#include "vm/string_values.h"

using namespace mixer_detail;

namespace {

// Formats a buffer may hold; the multichannel ones belong to devices alone.
bool IsBufferFormat(int32_t format)
{
    // The format table also knows quad and wider layouts, so a successful lookup there is not
    // enough and the list is spelled out. Each format accepted here needs a nonzero row in that
    // table, because alBufferData divides by the frame size built from it.
    switch (format) {
    case AL_FORMAT_MONO8:
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8:
    case AL_FORMAT_STEREO16:
    case AL_FORMAT_MONO_FLOAT32:
    case AL_FORMAT_STEREO_FLOAT32:
    case AL_FORMAT_MONO_DOUBLE_EXT:
    case AL_FORMAT_STEREO_DOUBLE_EXT:
        return true;
    default:
        return false;
    }
}

// A buffer a source still plays or queues, parked sources included: freeing
// it would leave the source pointing at freed memory.
bool BufferInUse(const ALCcontext* context, const MixerBuffer* buffer)
{
    // A queued buffer is known by its owner at once; the walk below is for a buffer that is some
    // source's current one without sitting in a queue.
    if (buffer->queueOwner) return true;
    for (const MixerSource* lists[2] = {context->sourceHead, context->freeSources}; const MixerSource* head : lists) {
        for (const MixerSource* s = head; s; s = s->next) {
            if (s->currentBuffer == buffer) return true;
        }
    }
    return false;
}

// Each conditional picks the link to overwrite: the neighbour's, or the list's head or tail when
// there is no neighbour. Removing the only buffer therefore sets both ends to null. Queue links
// are not touched, so the caller must first know that no source uses the buffer.
void UnlinkBuffer(ALCcontext* context, MixerBuffer* buffer)
{
    (buffer->prev ? buffer->prev->next : context->bufferHead) = buffer->next;
    (buffer->next ? buffer->next->prev : context->bufferTail) = buffer->prev;
}

// The buffer an id names, or null with AL_INVALID_NAME.
MixerBuffer* NamedBuffer(ALCcontext* context, uint32_t id)
{
    MixerBuffer* buffer = FindBuffer(context, id);
    if (!buffer) SetError(context, AL_INVALID_NAME);
    return buffer;
}

}  // namespace

// Does not unlink the record: the caller takes it out of the list first or, like the context's
// destructor, has already saved the next pointer.
void mixer_detail::FreeBuffer(MixerBuffer* buffer)
{
    if (buffer->flags & kBufferOwnsData) MemoryManager::Free(const_cast<void*>(buffer->data));
    // The default name is a static string, not a heap block, so it is told apart by its address
    // and never freed.
    if (buffer->name != MixerBuffer::kDefaultName) FreeBlockVM(const_cast<char*>(buffer->name));
    delete buffer;
}

void alGenBuffers(int32_t n, uint32_t* ids)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context || !CountAndArrayValid(context, n, ids)) return;
    for (int32_t i = 0; i < n; ++i) {
        auto* buffer = new MixerBuffer;
        // Ids count up and a deleted buffer's id is not handed out again, so a stale id does not
        // reach a newer buffer.
        buffer->id = context->nextBufferId++;
        buffer->prev = context->bufferTail;
        (context->bufferTail ? context->bufferTail->next : context->bufferHead) = buffer;
        context->bufferTail = buffer;
        ids[i] = buffer->id;
    }
}

void alDeleteBuffers(int32_t n, const uint32_t* ids)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context || !CountAndArrayValid(context, n, ids)) return;
    for (int32_t i = 0; i < n; ++i) {
        MixerBuffer* buffer = FindBuffer(context, ids[i]);
        if (!buffer) continue;  // unknown ids are ignored
        // A refused buffer does not end the call. With ids 3, 4, 5 and 4 still queued, 3 and 5 are
        // freed and the error is recorded. An id listed twice is simply not found the second time.
        if (BufferInUse(context, buffer)) {
            SetError(context, AL_INVALID_VALUE);
            continue;
        }
        UnlinkBuffer(context, buffer);
        FreeBuffer(buffer);
    }
}

bool alIsBuffer(uint32_t id)
{
    ContextLock lock;
    return lock.context && FindBuffer(lock.context, id) != nullptr;
}

// All checks come before the first write, so a refused call leaves the buffer as it was.
void alBufferData(uint32_t id, int32_t format, const void* data, int64_t size, int32_t frequency)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context) return;
    MixerBuffer* buffer = NamedBuffer(context, id);
    if (!buffer) return;
    // The size field is 32-bit, and a null pointer with a size would be read
    // by the mixer.
    if (size < 1 || size > INT32_MAX || !data) {
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    if (!IsBufferFormat(format)) {
        SetError(context, AL_INVALID_ENUM);
        return;
    }
    const int32_t frameSize = FormatBytesPerSample(format) * FormatChannels(format);
    // Only whole frames are accepted. AL_FORMAT_STEREO16 has 2 x 2 = 4 bytes per frame, so 10
    // bytes are refused and 12 give 3 frames.
    if (size % frameSize != 0) {
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    buffer->data = data;
    buffer->size = static_cast<int32_t>(size);
    buffer->format = format;
    buffer->frequency = frequency;
    buffer->frameSize = frameSize;
    buffer->frameCount = static_cast<uint32_t>(size / frameSize);
    buffer->loopStart = 0;
}

// Only sets the flag; the data is released later by FreeBuffer through MemoryManager::Free, so it
// must have come from that allocator.
void alBufferOwnData(uint32_t id)
{
    ContextLock lock;
    if (!lock.context) return;
    if (MixerBuffer* buffer = FindBuffer(lock.context, id)) buffer->flags |= kBufferOwnsData;
}

void alBufferName(uint32_t id, const char* name)
{
    ContextLock lock;
    if (!lock.context || !name) return;
    MixerBuffer* buffer = FindBuffer(lock.context, id);
    if (!buffer) return;
    if (buffer->name != MixerBuffer::kDefaultName) FreeBlockVM(const_cast<char*>(buffer->name));
    buffer->name = DuplicateString(name);
}

void alGetBufferi(uint32_t id, int32_t parameter, int32_t* output)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context) return;
    // The id is checked before the output pointer, so a bad id with a null output reports
    // AL_INVALID_NAME.
    MixerBuffer* buffer = NamedBuffer(context, id);
    if (!buffer) return;
    if (!output) {
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    switch (parameter) {
    case AL_FREQUENCY: *output = buffer->frequency; break;
    // Bits of one sample, not of a frame: AL_FORMAT_STEREO16 gives 2 x 8 = 16. A buffer that has
    // no data yet has format 0 and reads 0.
    case AL_BITS: *output = FormatBytesPerSample(buffer->format) * 8; break;
    case AL_CHANNELS: *output = FormatChannels(buffer->format); break;
    case AL_SIZE: *output = buffer->size; break;
    default: SetError(context, AL_INVALID_ENUM); break;
    }
}
