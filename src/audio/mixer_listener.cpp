// The listener of the current context and the context's distance model.
#include <cmath>

#include "audio/mixer_interface.h"

using namespace mixer_detail;

namespace {

// Infinities fail as well as NaN. The caller must supply at least `count` floats.
bool AllFinite(const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

void Copy3(float* to, const float* from)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// Position or velocity; false for any other parameter. Vectors that are not
// finite are refused: they would turn every gain of the mix into NaN.
bool SetListenerVector(ALCcontext* context, int32_t parameter, const float* xyz)
{
    float* target = parameter == AL_POSITION ? context->listenerPosition
                    : parameter == AL_VELOCITY ? context->listenerVelocity
                                               : nullptr;
    if (!target) return false;
    if (!AllFinite(xyz, 3)) {
        SetError(context, AL_INVALID_VALUE);
        // True means the parameter was recognised, not that the vector was stored. Returning false
        // would make alListener3f replace the AL_INVALID_VALUE just recorded with AL_INVALID_ENUM.
        return true;
    }
    Copy3(target, xyz);
    return true;
}

void SetListenerGain(ALCcontext* context, float value)
{
    // Every comparison with NaN is false, so testing for the good range sends NaN to the error
    // branch; a test for `value < 0` would let it in.
    if (value >= 0.0f) {
        context->listenerGain = value;
    } else {
        SetError(context, AL_INVALID_VALUE);  // NaN too
    }
}

}  // namespace

void alListener3f(int32_t parameter, float x, float y, float z)
{
    ContextLock lock;
    if (!lock.context) return;
    const float xyz[3] = {x, y, z};
    if (!SetListenerVector(lock.context, parameter, xyz)) SetError(lock.context, AL_INVALID_ENUM);
}

void alListenerf(int32_t parameter, float value)
{
    ContextLock lock;
    if (!lock.context) return;
    if (parameter == AL_GAIN) {
        SetListenerGain(lock.context, value);
    } else {
        SetError(lock.context, AL_INVALID_ENUM);
    }
}

void alListenerfv(int32_t parameter, const float* values)
{
    ContextLock lock;
    ALCcontext* context = lock.context;
    if (!context) return;
    // The parameter is judged before the pointer, so an unknown parameter with null values reports
    // AL_INVALID_ENUM.
    switch (parameter) {
    case AL_POSITION:
    case AL_VELOCITY:
    case AL_GAIN:
    case AL_ORIENTATION:
        break;
    default:
        SetError(context, AL_INVALID_ENUM);
        return;
    }
    if (!values) {
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    if (parameter == AL_GAIN) {
        SetListenerGain(context, values[0]);
    } else if (parameter == AL_ORIENTATION) {
        // All six floats are checked before either vector is copied, so a bad up vector cannot
        // leave a new forward beside the old up.
        if (!AllFinite(values, 6)) {
            SetError(context, AL_INVALID_VALUE);
            return;
        }
        Copy3(context->listenerForward, values);
        Copy3(context->listenerUp, values + 3);
    } else {
        // The result can be ignored: only position and velocity get this far, and both are
        // recognised.
        SetListenerVector(context, parameter, values);
    }
}

void alDistanceModel(int32_t model)
{
    ContextLock lock;
    if (!lock.context) return;
    // The range holds 0xD001 to 0xD006, so 0xD000 and 0xD007 are refused and the former model
    // stays.
    if (model == AL_NONE || (model >= AL_INVERSE_DISTANCE && model <= AL_EXPONENT_DISTANCE_CLAMPED)) {
        lock.context->distanceModel = model;
    } else {
        SetError(lock.context, AL_INVALID_VALUE);
    }
}
