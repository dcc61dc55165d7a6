// The one listener (index 0) with the master gain, the global listener mask,
// and the distance falloff model positioned voices are played with.
#pragma once

#include <cstdint>
#include <memory>

struct AudioListener {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    // at x, y, z, then up x, y, z
    float orientation[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    float gain = 1.0f;  // the master gain

    // Hands position, velocity and orientation to the mixer's current
    // context (nothing without one).
    void Apply() const;
};

// Made by Audio_Init; null before.
extern std::unique_ptr<AudioListener> g_AudioListener;
// A listener at the origin facing +z, up +y, master gain 1.
void Audio_CreateListener();
int32_t Audio_GetListenerCount();

// The plain forms set listener 0; the indexed ones change nothing for any
// other index. The mixer gets the values at the next tick.
void Audio_ListenerSetPosition(int32_t listener, float x, float y, float z);
void Audio_ListenerSetVelocity(int32_t listener, float vx, float vy, float vz);
void Audio_ListenerSetOrientation(int32_t listener, const float orientation[6]);

void Audio_SetMasterGain(int32_t listener, float gain);
float Audio_GetMasterGain(int32_t listener);
// A new map of listener 0's twelve values, or -1.
int32_t Audio_ListenerGetData(int32_t listener);
// A new map {"name": "default", "mask": 1, "index": 0} for index 0, or -1.
int32_t Audio_GetListenerInfo(int32_t index);

int32_t Audio_GetGlobalListenerMask();
void Audio_SetGlobalListenerMask(int32_t mask);

// Falloff model codes 0 (none) to 6; the stored code, 0 at start.
extern int32_t g_AudioFalloffModel;
void Audio_SetFalloffModel(int32_t code);
// The mixer distance model of the stored code; -1 (no attenuation) with a
// line for an unknown code.
int32_t Audio_GetDistanceModel();
