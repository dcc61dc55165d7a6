// Speaker layouts and the gains of a positioned source.
//
// A device gets its layout once, when it is opened: the output channel count,
// which speaker each channel feeds, and a table of 512 direction buckets
// (clockwise from straight ahead: 0 ahead, 128 right, 256 behind, 384 left)
// giving each speaker's constant-power gain. Every block the mix loop then
// asks for each playing source's gain set: distance attenuation, the cone,
// the gain limits and the listener gain, spread over the speakers by the
// source's bucket, plus a doppler factor for its playback rate.
#pragma once

#include "audio/mixer_device.h"
#include "audio/mixer_objects.h"

void ALu_SetupPanning(ALCdevice_struct* device);

// Called under the context's mutex; `gain` is the source's gain as set.
MixerGainSet ALu_ComputeSourceGains(const MixerSource* source, const ALCcontext* context,
                                    const ALCdevice_struct* device, float gain);

// The bucket of a listener-space direction (x right, z behind); y is unused.
int ALu_PanningBucket(float x, float z);
