#include "audio/output_devices.h"

#include "audio/mix_loop.h"
#include "audio/mixer_formats.h"
#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "platform/audio_device.h"

const char* const kOutputFallbackText = "Could not initialize audio output device.  Falling back to use dummy output.\n";

namespace {

// The mixer format for float output of `channels` channels.
int32_t FloatFormatFor(int32_t channels)
{
    switch (channels) {
    case 2: return AL_FORMAT_STEREO_FLOAT32;
    case 4: return AL_FORMAT_QUAD32;
    case 6: return AL_FORMAT_51CHN32;
    case 7: return AL_FORMAT_61CHN32;
    case 8: return AL_FORMAT_71CHN32;
    default: return AL_FORMAT_MONO_FLOAT32;
    }
}

}  // namespace

// ---- the default output --------------------------------------------------------

ALCdevice_sdl::ALCdevice_sdl() : stopMutex_(new Mutex("TermMutex")) {}

ALCdevice_sdl::~ALCdevice_sdl()
{
    AudioDevice_Close(output_);  // waits for a callback under way
    delete stopMutex_;
}

void ALCdevice_sdl::Open(const char*)
{
    AudioDeviceFormat wanted;
    wanted.frequency = 48000;
    wanted.channels = 2;
    AudioDeviceFormat got;
    output_ = AudioDevice_Open(wanted, true, Fill, this, &got);
    // A channel count the mixer has no layout for would be mixed as mono into
    // a wider stream: ask again for stereo, converted for us.
    if (output_ && FormatChannels(FloatFormatFor(got.channels)) != got.channels) {
        AudioDevice_Close(output_);
        output_ = AudioDevice_Open(wanted, false, Fill, this, &got);
    }
    if (!output_) {
        mixer_detail::g_LastError.store(AL_INVALID_VALUE);
        return;
    }
    frequency = got.frequency;
    format = FloatFormatFor(got.channels);
    channelCount = got.channels;
    updateCount = 1;
    opened = true;
}

void ALCdevice_sdl::Close()
{
    AudioDevice_Close(output_);
    output_ = nullptr;
}

void ALCdevice_sdl::Start() { AudioDevice_Pause(output_, false); }

void ALCdevice_sdl::Stop()
{
    {
        MutexLock<Mutex> lock(*stopMutex_);
        stopRequest_ = true;
    }
    stopSeen_.store(true);
    AudioDevice_Pause(output_, true);
}

void ALCdevice_sdl::Fill(void* user, float* samples, int32_t frames)
{
    ALCdevice_sdl* self = static_cast<ALCdevice_sdl*>(user);
    const int32_t channels = FormatChannels(self->format);
    // Silence unless the mix writes: with no current context it leaves the block alone.
    for (int64_t i = 0, n = static_cast<int64_t>(frames) * channels; i < n; ++i) samples[i] = 0.0f;
    if (self->stopSeen_.load()) return;
    ALu_Mix(self, samples, frames);
    ALu_AdvanceSources(self, frames);
}

// ---- the silent device ---------------------------------------------------------

ALCdevice_null::ALCdevice_null() : thread_(new Thread)
{
    thread_->stopMutex = new Mutex("TermMutex");
}

ALCdevice_null::~ALCdevice_null()
{
    Thread_StopAndDestroy(thread_);
    MemoryManager::Free(block_);
}

void ALCdevice_null::Start() { thread_->Start(MixThread, this, "ALCdevice_null thread", 1); }

void ALCdevice_null::Stop() { thread_->RequestStop(); }

uint32_t ALCdevice_null::MixThread(Thread* thread)
{
    ALCdevice_null* self = static_cast<ALCdevice_null*>(thread->argument);
    const int32_t size = self->updateSize;
    const int32_t rate = self->frequency;
    if (size <= 0 || rate <= 0) return 0;
    const size_t bytes = static_cast<size_t>(FormatBytesPerSample(self->format)) *
                         static_cast<size_t>(FormatChannels(self->format)) * static_cast<size_t>(size);
    self->block_ = MemoryManager::Alloc(bytes, "ALCdevice_null", __LINE__, true);
    uint64_t t0 = static_cast<uint64_t>(Timing_Microseconds());
    while (!thread->StopRequested()) {
        int64_t due = (Timing_Microseconds() - static_cast<int64_t>(t0)) * rate / 1000000;
        if (due < size) {
            Platform_Sleep(1);
            continue;
        }
        while (due >= size) {
            ALu_Mix(self, self->block_, size);
            ALu_AdvanceSources(self, size);
            self->blocksMixed.fetch_add(1);
            t0 += static_cast<uint64_t>(size) * 1000000u / static_cast<uint64_t>(rate);
            due -= size;
        }
    }
    return 0;
}

// ---- opening -------------------------------------------------------------------

ALCdevice_struct* alcOpenDevice(const char* name)
{
    ALCdevice_sdl* output = new ALCdevice_sdl;
    output->Open(name);
    ALCdevice_struct* device = output;
    if (!output->opened) {
        // The failed open's error is read here, as after each step of an
        // open: the fall-back deals with it, so nothing stays pending for the
        // caller to report.
        alGetError();
        delete output;
        OutputConsole->Output("%s", kOutputFallbackText);
        device = new ALCdevice_null;
        device->Open(name);
    }
    ALu_SetupPanning(device);
    device->Reset();
    device->Start();
    return device;
}
