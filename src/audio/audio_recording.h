// Recording: the list of capture devices as the game last asked for it,
// recorders that open and start a device, and the tick's delivery of what
// was captured to the game as binary buffers ("ev_audio_recording").
#pragma once

#include <cstdint>

// Empties and refills the device list from the mixer's capture names; the
// number of devices.
int32_t Audio_GetRecorderCount();
// A new ds_map describing device `index`, or -1.
int32_t Audio_GetRecorderInfo(int32_t index);
// Opens and starts device `index` of the list; the recorder's index or -1.
int32_t Audio_StartRecording(int32_t deviceIndex);
// 0, or -1 when the recorder does not exist or does not record.
int32_t Audio_StopRecording(int32_t recorderIndex);
// The tick's step: every recorder with more than a tenth of a second
// waiting hands it to the game.
void AudioRecorders_Deliver();
// The capture device of recorder `index`, or null (tests).
struct ALCdevice_struct;
ALCdevice_struct* Audio_RecorderDevice(int32_t index);
// Stops and closes every recorder and empties the device list (shutdown, tests).
void Audio_FreeRecorders();
