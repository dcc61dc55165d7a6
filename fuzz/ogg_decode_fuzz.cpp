// libFuzzer target over Ogg Vorbis decoding from memory: any input must end
// in a buffer or 0 without a read outside the input or an allocation sized
// by what the stream merely claims. The stream information is read, the
// whole-sound decode runs, and a streaming channel makes a few looping fills
// from the same bytes, seeking back to the start at each end.
//
// Only a mixer context is needed, made once on a bare device.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "audio/ogg_channel.h"
#include "audio/ogg_decode.h"
#include "audio/sound_assets.h"
#include "core/console.h"
#include "fuzz_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    Fuzz_MixerDevice();
    // A block of exactly the input's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    SoundAsset sound;
    sound.fileName = "fuzz.ogg";
    sound.compressed = true;
    sound.compressedData = bytes.get();
    sound.compressedSize = uint32_t(size);
    Ogg_ReadSoundInfo(&sound);
    if (uint32_t buffer = DecompressOgg(&sound)) {
        alBufferOwnData(buffer);
        alDeleteBuffers(1, &buffer);
    }
    alGetError();

    SOggChannel channel;
    if (channel.Init(-1, nullptr)) {
        alGenSources(1, &channel.source);
        channel.sound = &sound;
        channel.Start(true, 0, false, 1);
        for (int i = 0; i < 4 && channel.IsOpen(); ++i) channel.FillBuffer(channel.buffers[i & 1], true);
        channel.Free();
        alDeleteSources(1, &channel.source);
    }
    alGetError();
    return 0;
}
