// The mixer's objects: the context (listener, source and buffer lists, one
// recursive mutex), buffers that point at the caller's sample data, and
// sources with their play state, queue and 3-D parameters.
//
// Ownership: a context owns every buffer and source it made (sources parked
// on its free list included) and frees them when it is destroyed. A buffer
// owns its sample data only when its owns-data flag is set. Queues are
// threaded through the buffers themselves, so a buffer sits in at most one
// queue; `queueOwner` records which.
//
// Threads: the game thread calls the interface, the device thread mixes; both
// hold the context's mutex for the whole of each call or mix. The last error
// and `AudioTickTime` are atomics because the decode threads touch them too.
#pragma once

#include <atomic>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "audio/mixer_constants.h"
#include "platform/mutex.h"

struct ALCdevice_struct;
struct MixerSource;

// One gain per output channel (channels beyond the device's count are 0) and
// the factor that scales the source's playback rate.
struct MixerGainSet {
    float gains[9] = {};
    float doppler = 1.0f;
};

constexpr uint32_t kBufferOwnsData = 1u;

struct MixerBuffer {
    MixerBuffer* next = nullptr;  // context's buffer list
    MixerBuffer* prev = nullptr;
    MixerBuffer* queueNext = nullptr;  // queue of the source it is queued on
    MixerBuffer* queuePrev = nullptr;
    const void* data = nullptr;  // the caller's memory, not copied
    int32_t size = 0;            // bytes
    int32_t format = 0;
    int32_t frequency = 0;
    int32_t frameSize = 0;   // bytes per sample x channels
    uint32_t loopStart = 0;  // frames
    uint32_t frameCount = 0;
    uint32_t flags = 0;
    uint32_t id = 0;
    const char* name = kDefaultName;  // a copy of ours once alBufferName set it
    MixerSource* queueOwner = nullptr;  // the source whose queue holds it

    static constexpr const char* kDefaultName = "test";
};

struct MixerSource {
    MixerSource* next = nullptr;  // source list, or free-source list when deleted
    MixerSource* prev = nullptr;
    MixerBuffer* queueHead = nullptr;
    MixerBuffer* queueTail = nullptr;
    int32_t buffersQueued = 0;
    int32_t buffersProcessed = 0;
    uint32_t listenerMask = 1;
    uint32_t id = 0;
    int32_t state = AL_INITIAL;
    bool justStarted = false;
    bool unpanned = false;
    MixerGainSet currentGains;  // what the last mix ended with
    uint64_t startStamp = 0;    // microseconds, AudioTickTime at play
    int32_t framesAfterStartDelay = 0;  // 0: the whole block
    float pitch = 1.0f;       // never below 0.001
    float gainInUse = 1.0f;   // what the last mix applied; AL_GAIN reads this
    float gain = 1.0f;        // set by AL_GAIN, taken over by the next mix
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;  // degrees, used as set (not halved)
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = FLT_MAX;
    float rolloffFactor = 1.0f;
    float position[3] = {};
    float velocity[3] = {};
    float direction[3] = {};
    bool relative = false;
    bool looping = false;
    int32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    uint32_t playPosition = 0;  // frame in the current buffer
    uint32_t positionFraction = 0;  // low 14 bits
    float dopplerFactor = 1.0f;  // the source's own factor (parameter 0xC000)
    MixerBuffer* currentBuffer = nullptr;
    int32_t sourceType = AL_UNDETERMINED;
    float lastBlockDoppler = 1.0f;  // the factor the last mix resampled with
};

struct ALCcontext {
    explicit ALCcontext(ALCdevice_struct* device);
    ~ALCcontext();
    ALCcontext(const ALCcontext&) = delete;
    ALCcontext& operator=(const ALCcontext&) = delete;

    int32_t lastError = AL_NO_ERROR;  // written on failure, never read back
    int32_t distanceModel = AL_NONE;  // recorded only; sources carry their own
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float listenerVelocity[3] = {0.0f, 0.0f, 0.0f};
    float listenerUp[3] = {0.0f, 1.0f, 0.0f};
    float listenerForward[3] = {0.0f, 0.0f, -1.0f};
    float listenerGain = 1.0f;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    uint32_t listenerMask = 1;  // stamped onto each source when it starts
    Mutex mutex;
    MixerSource* sourceHead = nullptr;
    MixerSource* sourceTail = nullptr;
    // The live sources by id (ids are dense from 1): a source call finds its
    // source at once, which a game with thousands of channels needs. Parked
    // sources are not in it.
    std::vector<MixerSource*> sourcesById;
    uint32_t nextSourceId = 1;
    MixerSource* freeSources = nullptr;  // most recently deleted first
    MixerBuffer* bufferHead = nullptr;
    MixerBuffer* bufferTail = nullptr;
    uint32_t nextBufferId = 1;
    ALCdevice_struct* device;
};

// The time the audio layer's per-frame tick publishes (microseconds); every
// source started until the next tick takes it as its start stamp.
extern std::atomic<uint64_t> AudioTickTime;

// Shared by the interface's files; not for the audio layer.
namespace mixer_detail {

// The process-wide last error; alGetError returns and clears it.
extern std::atomic<int32_t> g_LastError;
extern std::atomic<ALCcontext*> g_CurrentContext;

// A failing call records its code in the context and process-wide.
void SetError(ALCcontext* context, int32_t code);
// The first match from the list head, or null (also for id 0).
MixerBuffer* FindBuffer(const ALCcontext* context, uint32_t id);
// The live source of the id, or null (also for id 0 and parked sources).
MixerSource* FindSource(const ALCcontext* context, uint32_t id);
// Frees the buffer record with its data when it owns it, and its name.
void FreeBuffer(MixerBuffer* buffer);
// Counts of ids may not be negative, nor name ids without an array to hold
// them; false (AL_INVALID_VALUE recorded) when they do.
bool CountAndArrayValid(ALCcontext* context, int32_t n, const void* ids);

// The current context locked for the scope; `context` is null (and nothing is
// locked) when none is current.
class ContextLock {
public:
    ContextLock();
    ~ContextLock();
    ContextLock(const ContextLock&) = delete;
    ContextLock& operator=(const ContextLock&) = delete;

    ALCcontext* const context;
};

}  // namespace mixer_detail
