// Gain fades shared by sound records and voices: both carry a gain and a fade
// (start gain, target gain, start and end time in microseconds; end 0 means
// no fade).
#pragma once

#include <cstdint>

namespace gain_fade {

// A fade to `target` over `milliseconds` from `now`. The end is formed in 64
// bits: a long fade neither wraps nor overflows.
template <class T>
void Start(T& o, float target, int32_t milliseconds, int64_t now)
{
    o.fadeStartGain = o.gain;
    o.fadeTargetGain = target;
    o.fadeStart = now;
    o.fadeEnd = now + int64_t(milliseconds) * 1000;
}

// One tick of a fade: the target once `now` is past the end (the fade ends),
// otherwise the straight line between start and target.
template <class T>
void Step(T& o, int64_t now)
{
    if (o.fadeEnd <= 0) return;
    if (now > o.fadeEnd) {
        o.gain = o.fadeTargetGain;
        o.fadeEnd = 0;
        return;
    }
    const float ratio = float(double(now - o.fadeStart) / double(o.fadeEnd - o.fadeStart));
    o.gain = o.fadeStartGain + (o.fadeTargetGain - o.fadeStartGain) * ratio;
}

}  // namespace gain_fade
