// The numbers of the mixer's interface: error codes, sample formats,
// parameters, source states and distance models. Games never see them; the
// audio layer passes them to the al*/alc* functions of mixer_interface.h.
#pragma once

#include <cstdint>

// Error codes (alGetError).
constexpr int32_t AL_NO_ERROR = 0;
// Recorded when alBufferData or alGetBufferi is given an id without a buffer. alDeleteBuffers,
// alBufferOwnData and alBufferName pass over such ids silently.
constexpr int32_t AL_INVALID_NAME = 0xA001;
// The enum itself is not accepted by the function, such as an unknown parameter or a multichannel
// format given to a buffer.
constexpr int32_t AL_INVALID_ENUM = 0xA002;
// Covers unusable arguments such as a negative count or a null array, and also the deletion of a
// buffer that is in use.
constexpr int32_t AL_INVALID_VALUE = 0xA003;

// Sample formats of buffers and devices.
constexpr int32_t AL_FORMAT_MONO8 = 0x1100;
constexpr int32_t AL_FORMAT_MONO16 = 0x1101;
constexpr int32_t AL_FORMAT_STEREO8 = 0x1102;
constexpr int32_t AL_FORMAT_STEREO16 = 0x1103;
// The formats from here to AL_FORMAT_QUAD16_LOKI are refused by alBufferData.
constexpr int32_t AL_FORMAT_QUAD8 = 0x1204;
constexpr int32_t AL_FORMAT_QUAD16 = 0x1205;
constexpr int32_t AL_FORMAT_QUAD32 = 0x1206;
constexpr int32_t AL_FORMAT_51CHN8 = 0x120A;
constexpr int32_t AL_FORMAT_51CHN16 = 0x120B;
constexpr int32_t AL_FORMAT_51CHN32 = 0x120C;
constexpr int32_t AL_FORMAT_61CHN8 = 0x120D;
constexpr int32_t AL_FORMAT_61CHN16 = 0x120E;
constexpr int32_t AL_FORMAT_61CHN32 = 0x120F;
constexpr int32_t AL_FORMAT_71CHN8 = 0x1210;
constexpr int32_t AL_FORMAT_71CHN16 = 0x1211;
constexpr int32_t AL_FORMAT_71CHN32 = 0x1212;
// Same sample size and channel count as AL_FORMAT_QUAD8, but a separate value that needs its own
// row in the format table.
constexpr int32_t AL_FORMAT_QUAD8_LOKI = 0x10004;
constexpr int32_t AL_FORMAT_QUAD16_LOKI = 0x10005;
constexpr int32_t AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr int32_t AL_FORMAT_STEREO_FLOAT32 = 0x10011;
constexpr int32_t AL_FORMAT_MONO_DOUBLE_EXT = 0x10012;
constexpr int32_t AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013;

// Source and listener parameters.
constexpr int32_t AL_SOURCE_RELATIVE = 0x202;
constexpr int32_t AL_CONE_INNER_ANGLE = 0x1001;
constexpr int32_t AL_CONE_OUTER_ANGLE = 0x1002;
constexpr int32_t AL_PITCH = 0x1003;
// The listener takes this as well as the sources, as it does AL_VELOCITY and AL_GAIN.
constexpr int32_t AL_POSITION = 0x1004;
constexpr int32_t AL_DIRECTION = 0x1005;
constexpr int32_t AL_VELOCITY = 0x1006;
constexpr int32_t AL_LOOPING = 0x1007;
constexpr int32_t AL_BUFFER = 0x1009;
constexpr int32_t AL_GAIN = 0x100A;
constexpr int32_t AL_MIN_GAIN = 0x100D;
constexpr int32_t AL_MAX_GAIN = 0x100E;
// Six floats, forward first and then up, so for the listener only alListenerfv accepts it.
constexpr int32_t AL_ORIENTATION = 0x100F;
constexpr int32_t AL_SOURCE_STATE = 0x1010;
constexpr int32_t AL_BUFFERS_QUEUED = 0x1015;
constexpr int32_t AL_BUFFERS_PROCESSED = 0x1016;
constexpr int32_t AL_REFERENCE_DISTANCE = 0x1020;
constexpr int32_t AL_ROLLOFF_FACTOR = 0x1021;
constexpr int32_t AL_CONE_OUTER_GAIN = 0x1022;
constexpr int32_t AL_MAX_DISTANCE = 0x1023;
constexpr int32_t AL_SEC_OFFSET = 0x1024;
constexpr int32_t AL_SAMPLE_OFFSET = 0x1025;
constexpr int32_t AL_BYTE_OFFSET = 0x1026;
constexpr int32_t AL_SOURCE_TYPE = 0x1027;
// Parameters of this mixer alone, without a name of their own.
constexpr int32_t kSourceDopplerFactorParam = 0xC000;
// A parameter, not a model, although it lies just below the model values; alDistanceModel refuses
// it.
constexpr int32_t kSourceDistanceModelParam = 0xD000;
constexpr int32_t kSourceUnpannedParam = 0xE000;

// Source states and types.
constexpr int32_t AL_INITIAL = 0x1011;
constexpr int32_t AL_PLAYING = 0x1012;
constexpr int32_t AL_PAUSED = 0x1013;
constexpr int32_t AL_STOPPED = 0x1014;
constexpr int32_t AL_UNDETERMINED = 0x1030;

// Buffer reads.
constexpr int32_t AL_FREQUENCY = 0x2001;
constexpr int32_t AL_BITS = 0x2002;
constexpr int32_t AL_CHANNELS = 0x2003;
constexpr int32_t AL_SIZE = 0x2004;

// Distance models.
constexpr int32_t AL_NONE = 0;
// The six models must stay consecutive and in this order at the ends: alDistanceModel accepts them
// by a range test from this value to AL_EXPONENT_DISTANCE_CLAMPED.
constexpr int32_t AL_INVERSE_DISTANCE = 0xD001;
constexpr int32_t AL_INVERSE_DISTANCE_CLAMPED = 0xD002;
constexpr int32_t AL_LINEAR_DISTANCE = 0xD003;
constexpr int32_t AL_LINEAR_DISTANCE_CLAMPED = 0xD004;
constexpr int32_t AL_EXPONENT_DISTANCE = 0xD005;
constexpr int32_t AL_EXPONENT_DISTANCE_CLAMPED = 0xD006;

// Device queries.
constexpr int32_t ALC_CAPTURE_DEVICE_SPECIFIER = 0x310;
// The one parameter alcGetIntegerv answers.
constexpr int32_t ALC_CAPTURE_SAMPLES = 0x312;
// Equal to AL_DIRECTION; the two do not clash because this one is read by alcGetString alone.
constexpr int32_t ALC_DEVICE_SPECIFIER = 0x1005;
