// libFuzzer target over the WAVE reader: any input must end in a buffer or 0,
// never a read outside the input. An accepted buffer is then played for one
// block through the mix loop, which reads every frame it covers from the
// input in place.
//
// The reader needs only a mixer context, so one bare device and context are
// made once and no runtime is started per input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "audio/mix_loop.h"
#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"
#include "audio/wave_reader.h"
#include "core/console.h"
#include "fuzz_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    ALCdevice_struct* device = Fuzz_MixerDevice(AL_FORMAT_STEREO_FLOAT32);
    // A block of exactly the input's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    uint32_t buffer = Wave_CreateBuffer(bytes.get(), static_cast<int64_t>(size));
    alGetError();
    if (buffer == 0) return 0;
    uint32_t source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);
    static float block[512 * 2];
    ALu_Mix(device, block, 512);
    ALu_AdvanceSources(device, 512);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    alGetError();
    return 0;
}
