// The mixer's OpenAL-style interface: the only road from the audio layer to
// sound. Buffer, source and listener functions work on the current context
// and hold its mutex for their whole body; with no current context they do
// nothing and reads leave their output alone. Failures are never fatal: the
// code goes to the process-wide last error, which alGetError returns once.
#pragma once

#include <cstdint>

#include "audio/mixer_constants.h"
#include "audio/mixer_device.h"
#include "audio/mixer_objects.h"

// ---- devices and contexts (no context mutex) --------------------------------
// Opens the default output, or the silent device when that fails (one line
// on OutputConsole); started, with its panning set up. The name is ignored.
ALCdevice_struct* alcOpenDevice(const char* name);
// Stops and closes the device, then deletes it.
bool alcCloseDevice(ALCdevice_struct* device);
int32_t alcGetError(ALCdevice_struct* device);
ALCcontext* alcCreateContext(ALCdevice_struct* device, const int32_t* attributes);
// Frees the context with its sources, buffers and mutex; no longer current
// afterwards when it was.
void alcDestroyContext(ALCcontext* context);
bool alcMakeContextCurrent(ALCcontext* context);
ALCcontext* alcGetCurrentContext();
ALCdevice_struct* alcGetContextsDevice(ALCcontext* context);
void SetListenerMask(uint32_t mask);
const char* alcGetString(ALCdevice_struct* device, int32_t parameter);
void alcGetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t count, int32_t* output);

// ---- capture (no context mutex) -------------------------------------------------
// Opens a device of the capture name list (only the name is used); null when
// it is not listed or cannot open. The stream runs; samples are silence until
// alcCaptureStart.
ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t frequency, int32_t format, int32_t bufferSize);
// Stops capture, closes the stream and deletes the device.
bool alcCaptureCloseDevice(ALCdevice_struct* device);
void alcCaptureStart(ALCdevice_struct* device);
void alcCaptureStop(ALCdevice_struct* device);
// Moves up to `samples` 16-bit samples out of the device's ring.
void alcCaptureSamples(ALCdevice_struct* device, void* buffer, int32_t samples);

// ---- buffers ------------------------------------------------------------------
void alGenBuffers(int32_t n, uint32_t* ids);
void alDeleteBuffers(int32_t n, const uint32_t* ids);
bool alIsBuffer(uint32_t id);
// The buffer refers to `data` (not copied); `size` is in bytes and must fit
// 32 bits.
void alBufferData(uint32_t id, int32_t format, const void* data, int64_t size, int32_t frequency);
void alBufferOwnData(uint32_t id);
void alBufferName(uint32_t id, const char* name);
void alGetBufferi(uint32_t id, int32_t parameter, int32_t* output);
int32_t alGetError();

// ---- listener -----------------------------------------------------------------
void alListener3f(int32_t parameter, float x, float y, float z);
void alListenerf(int32_t parameter, float value);
void alListenerfv(int32_t parameter, const float* values);
void alDistanceModel(int32_t model);

// ---- sources ------------------------------------------------------------------
void alGenSources(int32_t n, uint32_t* ids);
void alDeleteSources(int32_t n, const uint32_t* ids);
void alSourcef(uint32_t id, int32_t parameter, float value);
void alSource3f(uint32_t id, int32_t parameter, float x, float y, float z);
void alSourcei(uint32_t id, int32_t parameter, int32_t value);
void alSourceSetMask(uint32_t id, uint32_t mask);
void alGetSourcef(uint32_t id, int32_t parameter, float* output);
void alGetSourcei(uint32_t id, int32_t parameter, int32_t* output);
void alSourcePlay(uint32_t id);
void alSourcePause(uint32_t id);
void alSourceStop(uint32_t id);
void alSourceQueueBuffers(uint32_t id, int32_t n, const uint32_t* buffers);
void alSourceUnqueueBuffers(uint32_t id, int32_t n, uint32_t* buffers);
