// Sources: creation (reusing deleted ones), play state and buffer queues.
#include "audio/mixer_interface.h"

using namespace mixer_detail;

namespace {

// The source needs its id before this call, because the id is its index in sourcesById.
void AppendSource(ALCcontext* context, MixerSource* source)
{
    source->next = nullptr;
    source->prev = context->sourceTail;
    (context->sourceTail ? context->sourceTail->next : context->sourceHead) = source;
    context->sourceTail = source;
    // The table grows just far enough: id 5 with 3 entries makes 6, and the slots between stay
    // null.
    if (context->sourcesById.size() <= source->id) context->sourcesById.resize(size_t(source->id) + 1, nullptr);
    context->sourcesById[source->id] = source;
}

// Takes the source out of the list and the id table but does not free it. The source must be in
// the list, since its neighbours, or the head and tail, are rewritten from its links.
void UnlinkSource(ALCcontext* context, MixerSource* source)
{
    (source->prev ? source->prev->next : context->sourceHead) = source->next;
    (source->next ? source->next->prev : context->sourceTail) = source->prev;
    source->next = source->prev = nullptr;
    context->sourcesById[source->id] = nullptr;
}

// The source an id names, or null with AL_INVALID_NAME.
MixerSource* NamedSource(ALCcontext* context, uint32_t id)
{
    MixerSource* source = FindSource(context, id);
    if (!source) SetError(context, AL_INVALID_NAME);
    return source;
}

}  // namespace

void alGenSources(int32_t n, uint32_t* ids)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context || !CountAndArrayValid(context, n, ids)) return;
    for (int32_t i = 0; i < n; ++i) {
        // Parked sources form a stack through next, so the one deleted last is reused first. New
        // ids are handed out only when the stack is empty.
        MixerSource* source = context->freeSources;
        if (source) {
            // A parked source comes back as it was: id, state, buffers and all.
            context->freeSources = source->next;
        } else {
            source = new MixerSource;
            source->id = context->nextSourceId++;
        }
        AppendSource(context, source);
        ids[i] = source->id;
    }
}

void alDeleteSources(int32_t n, const uint32_t* ids)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context || !CountAndArrayValid(context, n, ids)) return;
    for (int32_t i = 0; i < n; ++i) {
        MixerSource* source = FindSource(context, ids[i]);
        // Ids that find no source are passed over without an error, and the rest are still
        // deleted.
        if (!source) continue;
        UnlinkSource(context, source);
        // Parking has to follow the unlinking, because both lists run through the same next
        // pointer.
        source->next = context->freeSources;
        context->freeSources = source;
    }
}

void alSourcePlay(uint32_t id)
{
    ContextLock lock;
    if (!lock.context) return;
    MixerSource* source = NamedSource(lock.context, id);
    if (!source) return;
    // Read before the state is overwritten. Only a paused source keeps its position; playing one
    // that is already playing starts it over from frame 0.
    const bool resume = source->state == AL_PAUSED;
    source->state = AL_PLAYING;
    source->listenerMask = lock.context->listenerMask;
    source->startStamp = AudioTickTime.load();
    source->justStarted = true;
    source->framesAfterStartDelay = 0;
    if (!resume) {
        source->playPosition = 0;
        source->positionFraction = 0;
    }
}

void alSourcePause(uint32_t id)
{
    ContextLock lock;
    if (!lock.context) return;
    if (MixerSource* source = NamedSource(lock.context, id)) source->state = AL_PAUSED;
}

void alSourceStop(uint32_t id)
{
    ContextLock lock;
    if (!lock.context) return;
    MixerSource* source = NamedSource(lock.context, id);
    if (!source) return;
    // The position stays in the field, but the offset reads give 0 for a stopped source.
    source->state = AL_STOPPED;
    source->buffersProcessed = source->buffersQueued;  // all may be unqueued now
}

void alSourceQueueBuffers(uint32_t id, int32_t n, const uint32_t* buffers)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context) return;
    MixerSource* source = NamedSource(context, id);
    if (!source || !CountAndArrayValid(context, n, buffers)) return;
    for (int32_t i = 0; i < n; ++i) {
        MixerBuffer* buffer = FindBuffer(context, buffers[i]);
        if (!buffer) continue;  // 0 and unknown ids are skipped
        // The queue runs through the buffer's own links: one queue at a time.
        if (buffer->queueOwner) {
            // One refused buffer does not undo the call: those before it stay queued and those
            // after it are still tried.
            SetError(context, AL_INVALID_VALUE);
            continue;
        }
        buffer->queueNext = nullptr;
        buffer->queuePrev = source->queueTail;
        (source->queueTail ? source->queueTail->queueNext : source->queueHead) = buffer;
        source->queueTail = buffer;
        buffer->queueOwner = source;
        source->buffersQueued++;
    }
    // The first buffer queued on a source without a current one becomes current; otherwise
    // playback stays where it is.
    if (!source->currentBuffer) source->currentBuffer = source->queueHead;
}

void alSourceUnqueueBuffers(uint32_t id, int32_t n, uint32_t* buffers)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context) return;
    MixerSource* source = NamedSource(context, id);
    if (!source || !CountAndArrayValid(context, n, buffers)) return;
    // Only processed buffers leave, and never more than the queue holds.
    if (source->buffersProcessed < n || source->buffersQueued < n) {
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        MixerBuffer* buffer = source->queueHead;
        buffers[i] = buffer->id;
        source->queueHead = buffer->queueNext;
        (source->queueHead ? source->queueHead->queuePrev : source->queueTail) = nullptr;
        // The source must not go on pointing at a buffer that has left its queue.
        if (source->currentBuffer == buffer) source->currentBuffer = nullptr;
        buffer->queueNext = buffer->queuePrev = nullptr;
        // With the owner cleared, the buffer can be queued again, on this source or another.
        buffer->queueOwner = nullptr;
        source->buffersQueued--;
        source->buffersProcessed--;
    }
}
