// The touch-gesture thresholds: process-wide, set and read by the gesture_
// built-ins, read by the recognisers. Distances are in inches, angles in
// degrees, times in microseconds.
#pragma once

#include <cstdint>

struct GestureSettings {
    int64_t dragTime = 160000;
    float dragDistance = 0.1f;
    float flickSpeed = 2.0f;  // inches per second
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f;
    float pinchAngleAway = 45.0f;
    float pinchOppositionAngle = 45.0f;  // fixed
    float rotateAngle = 5.0f;
    int64_t rotateTime = 160000;
    bool tapCount = true;
};

extern GestureSettings g_GestureSettings;

// Seconds to whole microseconds. Not-a-number gives 0 and values past the
// int64 range give its ends (their conversion is undefined); a value of 0 or
// less is kept as given.
int64_t Gesture_SecondsToMicros(double seconds);
