/*
 * Gives a base device its starting state, an identity speaker map and a panning table of zeros,
 * and empty operations for derived devices to override. Because CaptureAvailable returns 0 here,
 * alcGetIntegerv reports no waiting samples for a device without capture.
 */
#include "audio/mixer_device.h"

#include <cstring>

ALCdevice_struct::ALCdevice_struct()
{
    // Output channel n feeds speaker n until the panning set-up maps them.
    for (int32_t ch = 0; ch < kMixerMaxChannels; ++ch) channelSpeaker[ch] = ch;
    std::memset(panning, 0, sizeof(panning));
}

void ALCdevice_struct::Open(const char*) {}
void ALCdevice_struct::Close() {}
void ALCdevice_struct::Reset() {}
void ALCdevice_struct::Start() {}
void ALCdevice_struct::Stop() {}
void ALCdevice_struct::Pause() {}
void ALCdevice_struct::Resume() {}
void ALCdevice_struct::CaptureOpen(int32_t, int32_t) {}
void ALCdevice_struct::CaptureClose() {}
void ALCdevice_struct::CaptureStart() {}
void ALCdevice_struct::CaptureStop() {}
void ALCdevice_struct::CaptureRead(void*, int32_t) {}
int32_t ALCdevice_struct::CaptureAvailable() { return 0; }
