// Source parameters: setting them (range-checked; a refused value changes
// nothing) and reading them back.
#include <algorithm>
#include <cmath>

#include "audio/mixer_interface.h"

using namespace mixer_detail;

namespace {

bool InRange(float value, float low, float high) { return value >= low && value <= high; }  // NaN fails
// NaN fails here too, but infinity passes; FramePositionOf saturates it for the offsets.
bool AtLeastZero(float value) { return value >= 0.0f; }

// Positions beyond the largest unsigned frame index saturate (a plain
// conversion of such a float is undefined).
uint32_t FramePositionOf(double frames)
{
    // Written as a negation so that NaN also gives 0, as when infinite seconds are multiplied by a
    // frequency of 0.
    if (!(frames >= 0.0)) return 0;
    if (frames >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(frames);
}

// Floats read as integers truncate toward zero and saturate at the 32-bit
// limits (the default maximum distance is the largest float); NaN reads 0.
int32_t TruncateToInt32(float value)
{
    if (std::isnan(value)) return 0;
    // The limit is written as 2^31 because INT32_MAX has no exact float. The lower test is strict,
    // as -2^31 itself fits.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The offset reads give 0 in the other states, even though a stopped source's playPosition field
// is left in place.
bool HasPlayingPosition(const MixerSource* source)
{
    return source->state == AL_PLAYING || source->state == AL_PAUSED;
}

float SecondsOffset(const MixerSource* source)
{
    // No buffer, or one without data (frequency 0), has no time to give.
    const MixerBuffer* buffer = source->currentBuffer;
    if (!HasPlayingPosition(source) || !buffer || buffer->frequency <= 0) return 0.0f;
    // 22050 frames at 44100 per second read as 0.5.
    return static_cast<float>(source->playPosition) / static_cast<float>(buffer->frequency);
}

// The float reads that alGetSourcei gives truncated as well; false when the
// parameter is not one of them.
bool ReadSharedFloat(const MixerSource* source, int32_t parameter, float* value)
{
    // The output is written only when the result is true, so the caller can go on to its own reads
    // after false.
    switch (parameter) {
    case AL_CONE_INNER_ANGLE: *value = source->coneInnerAngle; return true;
    case AL_CONE_OUTER_ANGLE: *value = source->coneOuterAngle; return true;
    case AL_REFERENCE_DISTANCE: *value = source->referenceDistance; return true;
    case AL_ROLLOFF_FACTOR: *value = source->rolloffFactor; return true;
    case AL_MAX_DISTANCE: *value = source->maxDistance; return true;
    case AL_SEC_OFFSET: *value = SecondsOffset(source); return true;
    // No byte position is kept: this reads 0, and SetFloatParameter checks a written value and
    // then drops it.
    case AL_BYTE_OFFSET: *value = 0.0f; return true;
    case kSourceDopplerFactorParam: *value = source->dopplerFactor; return true;
    default: return false;
    }
}

uint32_t SampleOffset(const MixerSource* source) { return HasPlayingPosition(source) ? source->playPosition : 0; }

// The float parameters; returns the error code (AL_NO_ERROR on success).
int32_t SetFloatParameter(MixerSource* source, int32_t parameter, float value)
{
    // Plain fields only pick their target and test here and share the store at the end, so nothing
    // is written before the value has passed. Parameters that convert their value return from
    // their own case.
    float* field = nullptr;
    bool valid = false;
    switch (parameter) {
    case AL_PITCH:
        if (!AtLeastZero(value)) return AL_INVALID_VALUE;
        // A pitch of 0 is accepted but stored as 0.001, which is also what a later read gives.
        source->pitch = std::fmax(value, 0.001f);
        return AL_NO_ERROR;
    case AL_GAIN: field = &source->gain; valid = AtLeastZero(value); break;
    case AL_MIN_GAIN: field = &source->minGain; valid = InRange(value, 0.0f, 1.0f); break;
    case AL_MAX_GAIN: field = &source->maxGain; valid = InRange(value, 0.0f, 1.0f); break;
    case AL_REFERENCE_DISTANCE: field = &source->referenceDistance; valid = AtLeastZero(value); break;
    case AL_ROLLOFF_FACTOR: field = &source->rolloffFactor; valid = AtLeastZero(value); break;
    case AL_CONE_OUTER_GAIN: field = &source->coneOuterGain; valid = InRange(value, 0.0f, 1.0f); break;
    case AL_MAX_DISTANCE: field = &source->maxDistance; valid = AtLeastZero(value); break;
    case AL_CONE_INNER_ANGLE: field = &source->coneInnerAngle; valid = InRange(value, 0.0f, 360.0f); break;
    case AL_CONE_OUTER_ANGLE: field = &source->coneOuterAngle; valid = InRange(value, 0.0f, 360.0f); break;
    case kSourceDopplerFactorParam: field = &source->dopplerFactor; valid = InRange(value, 0.0f, 1.0f); break;
    case AL_SEC_OFFSET:
        if (!AtLeastZero(value)) return AL_INVALID_VALUE;
        // Without a current buffer there is no rate to count seconds in.
        if (source->currentBuffer) {
            // 1.5 seconds at 44100 become frame 66150. Without a buffer the call succeeds and
            // changes nothing.
            const float frames = value * static_cast<float>(source->currentBuffer->frequency);
            source->playPosition = FramePositionOf(frames);
        }
        return AL_NO_ERROR;
    case AL_SAMPLE_OFFSET:
        if (!AtLeastZero(value)) return AL_INVALID_VALUE;
        source->playPosition = FramePositionOf(value);
        return AL_NO_ERROR;
    case AL_BYTE_OFFSET:
        return AtLeastZero(value) ? AL_NO_ERROR : AL_INVALID_VALUE;
    default:
        return AL_INVALID_ENUM;
    }
    if (!valid) return AL_INVALID_VALUE;
    *field = value;
    return AL_NO_ERROR;
}

int32_t AttachBuffer(ALCcontext* context, MixerSource* source, int32_t id)
{
    // A playing or paused source keeps its buffer; it has to be stopped first.
    if (source->state != AL_INITIAL && source->state != AL_STOPPED) return AL_INVALID_VALUE;
    MixerBuffer* buffer = FindBuffer(context, static_cast<uint32_t>(id));
    // An id that finds no buffer is not an error: it detaches the current one, and the position
    // and processed count go back to 0.
    source->currentBuffer = buffer;
    if (buffer) {
        source->playPosition = buffer->loopStart;
    } else {
        source->playPosition = 0;
        source->buffersProcessed = 0;
    }
    return AL_NO_ERROR;
}

int32_t SetIntParameter(ALCcontext* context, MixerSource* source, int32_t parameter, int32_t value)
{
    switch (parameter) {
    case AL_SOURCE_RELATIVE:
    case AL_LOOPING:
        // Only 0 and 1 are taken, so 2 is refused, while the unpanned flag below accepts any
        // nonzero value as true.
        if (value != 0 && value != 1) return AL_INVALID_VALUE;
        (parameter == AL_LOOPING ? source->looping : source->relative) = value == 1;
        return AL_NO_ERROR;
    case AL_BUFFER:
        return AttachBuffer(context, source, value);
    case kSourceDistanceModelParam:
        // Stored without a check; DistanceAttenuation applies no attenuation for a model it does
        // not know.
        source->distanceModel = value;
        return AL_NO_ERROR;
    case kSourceUnpannedParam:
        source->unpanned = value != 0;
        return AL_NO_ERROR;
    default:
        return AL_INVALID_ENUM;
    }
}

// The reads of one type alone; false for a parameter they do not know.
bool ReadFloatOnly(const MixerSource* source, int32_t parameter, float* output)
{
    switch (parameter) {
    case AL_PITCH: *output = source->pitch; return true;
    case AL_MIN_GAIN: *output = source->minGain; return true;
    case AL_MAX_GAIN: *output = source->maxGain; return true;
    case AL_CONE_OUTER_GAIN: *output = source->coneOuterGain; return true;
    // This reads gainInUse, while SetFloatParameter writes gain, so a read straight after a set
    // need not return the value that was set.
    case AL_GAIN: *output = source->gainInUse; return true;
    case AL_SAMPLE_OFFSET: *output = static_cast<float>(SampleOffset(source)); return true;
    default: return false;
    }
}

bool ReadIntegerOnly(const MixerSource* source, int32_t parameter, int32_t* output)
{
    switch (parameter) {
    case AL_SOURCE_RELATIVE: *output = source->relative ? 1 : 0; return true;
    case AL_LOOPING: *output = source->looping ? 1 : 0; return true;
    // Tells only whether a buffer is attached, as 1 or 0, not which one.
    case AL_BUFFER: *output = source->currentBuffer ? 1 : 0; return true;
    case AL_SOURCE_STATE: *output = source->state; return true;
    case AL_BUFFERS_QUEUED: *output = source->buffersQueued; return true;
    case AL_BUFFERS_PROCESSED: *output = source->buffersProcessed; return true;
    // The position is unsigned and may exceed the signed range, so it is limited before the
    // conversion.
    case AL_SAMPLE_OFFSET:
        *output = static_cast<int32_t>(std::min<uint32_t>(SampleOffset(source), INT32_MAX));
        return true;
    case AL_SOURCE_TYPE: *output = source->sourceType; return true;
    case kSourceDistanceModelParam: *output = source->distanceModel; return true;
    default: return false;
    }
}

// Both reads: an unknown id names nothing, a null output is refused, the
// shared float parameters are converted to the output's type.
template <class T, class Convert, class ReadOwn>
void ReadParameter(uint32_t id, int32_t parameter, T* output, Convert convert, ReadOwn readOwn)
{
    // The lock lasts to the end of the function, so the source cannot change between the lookup
    // and the read through the other calls that take it.
    ContextLock lock;
    ALCcontext* context = lock.context;
    // Without a context there is nowhere to record an error, so the call just returns and the
    // output keeps its value.
    if (!context) return;
    const MixerSource* source = FindSource(context, id);
    if (!source) {
        SetError(context, AL_INVALID_NAME);
        return;
    }
    if (!output) {
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    float value = 0.0f;
    // The shared parameters are tried first. For an integer read, an offset of 1.9 seconds
    // therefore arrives as 1. If neither reader knows the parameter, the output stays unwritten.
    if (ReadSharedFloat(source, parameter, &value)) {
        *output = convert(value);
    } else if (!readOwn(source, parameter, output)) {
        SetError(context, AL_INVALID_ENUM);
    }
}

}  // namespace

void alSourcef(uint32_t id, int32_t parameter, float value)
{
    ContextLock lock;
    if (!lock.context) return;
    MixerSource* source = FindSource(lock.context, id);
    // An unknown id is ignored without an error here and in the two setters below, while
    // alSourceSetMask and the reads record AL_INVALID_NAME.
    if (!source) return;
    const int32_t error = SetFloatParameter(source, parameter, value);
    if (error != AL_NO_ERROR) SetError(lock.context, error);
}

void alSource3f(uint32_t id, int32_t parameter, float x, float y, float z)
{
    ContextLock lock;
    if (!lock.context) return;
    MixerSource* source = FindSource(lock.context, id);
    if (!source) return;
    // The parameter picks the vector to write; null stands for one that is not a vector parameter.
    float* target = parameter == AL_POSITION    ? source->position
                    : parameter == AL_DIRECTION ? source->direction
                    : parameter == AL_VELOCITY  ? source->velocity
                                                : nullptr;
    if (!target) {
        SetError(lock.context, AL_INVALID_ENUM);
        return;
    }
    // Non-finite vectors would turn the source's gains into NaN.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        SetError(lock.context, AL_INVALID_VALUE);
        return;
    }
    // All three parts have passed by now, so a refused vector leaves the old one whole.
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alSourcei(uint32_t id, int32_t parameter, int32_t value)
{
    ContextLock lock;
    if (!lock.context) return;
    MixerSource* source = FindSource(lock.context, id);
    if (!source) return;
    const int32_t error = SetIntParameter(lock.context, source, parameter, value);
    if (error != AL_NO_ERROR) SetError(lock.context, error);
}

void alSourceSetMask(uint32_t id, uint32_t mask)
{
    ContextLock lock;
    if (!lock.context) return;
    if (MixerSource* source = FindSource(lock.context, id)) {
        // alSourcePlay copies the context's mask over this one, so a mask meant for this source
        // alone has to be set after the source is started.
        source->listenerMask = mask;
    } else {
        SetError(lock.context, AL_INVALID_NAME);
    }
}

void alGetSourcef(uint32_t id, int32_t parameter, float* output)
{
    ReadParameter(id, parameter, output, [](float value) { return value; }, ReadFloatOnly);
}

void alGetSourcei(uint32_t id, int32_t parameter, int32_t* output)
{
    // Shared float values go through the saturating conversion, so the largest float reads as
    // INT32_MAX.
    ReadParameter(id, parameter, output, TruncateToInt32, ReadIntegerOnly);
}
