/*
 * Captures sound from input devices and hands it to the game in buffers. Audio_GetRecorderCount
 * fills the device list, whose indices Audio_GetRecorderInfo and Audio_StartRecording take, so it
 * has to be called first. Starting a device returns a different index, that of its slot in
 * g_Recorders, and this is what stopping and the delivery events use. AudioRecorders_Deliver runs
 * regularly and moves waiting samples from each recording device into a new buffer, which it posts
 * with an event.
 */
#include "audio/audio_recording.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer_interface.h"
#include "audio/play_queues.h"
#include "audio/voices.h"
#include "core/console.h"
#include "data/buffer_table.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"

namespace {

constexpr int32_t kRecordingRate = 16000;
// Room for 32000 / 16000 = 2 seconds of sound, so deliveries must come more often than that or
// captured samples are lost.
constexpr int32_t kRecordingRingSamples = 32000;
constexpr int32_t kBufferS16 = 4;
// More than this many seconds waiting are delivered at the tick.
constexpr double kDeliveryThreshold = 0.1;

struct Recorder {
    int32_t sampleRate = kRecordingRate;
    int32_t format = AL_FORMAT_MONO16;
    std::string deviceName;
    bool recording = false;
    ALCdevice_struct* device = nullptr;
};

std::vector<std::string> g_DeviceList;
// A closed recorder leaves a null slot, so the indices the game holds for other recorders stay
// valid.
std::vector<std::unique_ptr<Recorder>> g_Recorders;

Recorder* RecorderAt(int32_t index)
{
    if (index < 0 || size_t(index) >= g_Recorders.size()) return nullptr;
    return g_Recorders[size_t(index)].get();
}

// Needs a slot with an open device. Samples not yet delivered are dropped with it.
void CloseRecorder(std::unique_ptr<Recorder>& slot)
{
    alcCaptureStop(slot->device);
    alcCaptureCloseDevice(slot->device);
    slot.reset();
}

}  // namespace

int32_t Audio_GetRecorderCount()
{
    g_DeviceList.clear();
    const char* names = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    // OpenAL returns the names one after another, each ending in a zero byte, with an empty name
    // closing the list. Stepping by length + 1 lands on the next name; a null list gives no
    // devices.
    for (const char* name = names; name && *name; name += std::strlen(name) + 1) g_DeviceList.emplace_back(name);
    return int32_t(g_DeviceList.size());
}

int32_t Audio_GetRecorderInfo(int32_t index)
{
    if (index < 0 || size_t(index) >= g_DeviceList.size()) {
        DebugConsole->Output("audio_get_recorder_info: device %d not available\n", index);
        return -1;
    }
    const std::string& name = g_DeviceList[size_t(index)];
    if (name.empty()) {
        DebugConsole->Output("audio_get_recorder_info: device %d no longer attached\n", index);
        return -1;
    }
    return DsMap_CreateFromPairs(5, "name", 0.0, name.c_str(), "index", double(index), nullptr, "data_format",
                                 double(kBufferS16), nullptr, "sample_rate", double(kRecordingRate), nullptr,
                                 "channels", double(kAudioMono), nullptr);
}

int32_t Audio_StartRecording(int32_t deviceIndex)
{
    if (deviceIndex < 0 || size_t(deviceIndex) >= g_DeviceList.size()) {
        DebugConsole->Output("audio_start_recording: device %d out of range\n", deviceIndex);
        return -1;
    }
    // The name, not the index, identifies the device from here on, because refilling the list can
    // move a device to another index while its recorder is open.
    const std::string name = g_DeviceList[size_t(deviceIndex)];
    if (name.empty()) {
        DebugConsole->Output("audio_start_recording: device %d not available\n", deviceIndex);
        return -1;
    }
    Recorder* recorder = nullptr;
    for (auto& r : g_Recorders)
        if (r && r->deviceName == name) recorder = r.get();
    if (recorder && recorder->recording) {
        DebugConsole->Output("audio_start_recording: device %d already recording\n", deviceIndex);
        return -1;
    }
    if (!recorder) {
        // Takes the first free slot before growing the table, so a stopped recorder's index can be
        // given out again.
        auto slot = std::find(g_Recorders.begin(), g_Recorders.end(), nullptr);
        if (slot == g_Recorders.end()) slot = g_Recorders.insert(g_Recorders.end(), nullptr);
        *slot = std::make_unique<Recorder>();
        recorder = slot->get();
        recorder->device =
            alcCaptureOpenDevice(name.c_str(), kRecordingRate, AL_FORMAT_MONO16, kRecordingRingSamples);
        Audio_CheckALError("alcCaptureOpenDevice");
        if (!recorder->device) {
            // The slot is emptied again, so a recorder in the table has an open device and
            // CloseRecorder can rely on it.
            slot->reset();
            DebugConsole->Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
            return -1;
        }
        recorder->sampleRate = kRecordingRate;
        recorder->format = AL_FORMAT_MONO16;
        recorder->deviceName = name;
    }
    alcCaptureStart(recorder->device);
    Audio_CheckALError("alcCaptureStart");
    recorder->recording = true;
    // The recorder's index is its slot, which may differ from deviceIndex: the first device
    // started gets 0 even if it is device 2 in the list.
    for (size_t i = 0; i < g_Recorders.size(); ++i)
        if (g_Recorders[i].get() == recorder) return int32_t(i);
    DebugConsole->Output("audio_start_recording: error finding recording device\n");
    return -1;
}

int32_t Audio_StopRecording(int32_t recorderIndex)
{
    Recorder* recorder = RecorderAt(recorderIndex);
    if (!recorder || !recorder->recording) {
        DebugConsole->Output("audio_stop_recording : recorder %d is not currently recording\n", recorderIndex);
        return -1;
    }
    CloseRecorder(g_Recorders[size_t(recorderIndex)]);
    return 0;
}

void AudioRecorders_Deliver()
{
    for (size_t j = 0; j < g_Recorders.size(); ++j) {
        Recorder* r = g_Recorders[j].get();
        if (!r || !r->recording) continue;
        int32_t waiting = 0;
        alcGetIntegerv(r->device, ALC_CAPTURE_SAMPLES, 1, &waiting);
        // At 16000 samples a second the limit is 1600: 1600 waiting samples stay in the device,
        // 1601 are delivered. Small remainders are left to gather, so the game isn't sent many
        // tiny buffers.
        if (waiting <= 0 || double(waiting) / double(r->sampleRate) <= kDeliveryThreshold) continue;
        // A mono 16-bit sample takes 2 bytes, so 1601 samples need 3202.
        const int32_t bytes = waiting * 2;
        const int32_t bufferId = CreateBuffer(bytes, BUFFER_FAST, 1);
        IBuffer* buffer = GetBuffer(bufferId);
        if (!buffer || !buffer->data || buffer->size < bytes) {
            // No room for them now: the samples wait for a later tick.
            if (buffer) FreeBuffer(bufferId);
            continue;
        }
        // The last argument counts samples, not bytes. The check above has made sure that twice
        // that many bytes fit.
        alcCaptureSamples(r->device, buffer->data, waiting);
        buffer->usedSize = std::min(bytes, buffer->size);
        // channel_index is the recorder's slot as returned by Audio_StartRecording, which lets the
        // game tell several recordings apart.
        const int32_t map = DsMap_CreateFromPairs(3, "buffer_id", double(bufferId), nullptr, "channel_index",
                                                  double(j), nullptr, "data_len", double(bytes), nullptr);
        Async_PostEventWithBuffer(map, bufferId, ASYNC_AUDIO_RECORDING);
    }
}

ALCdevice_struct* Audio_RecorderDevice(int32_t index)
{
    Recorder* r = RecorderAt(index);
    return r ? r->device : nullptr;
}

void Audio_FreeRecorders()
{
    for (auto& r : g_Recorders)
        if (r) CloseRecorder(r);
    g_Recorders.clear();
    g_DeviceList.clear();
}
