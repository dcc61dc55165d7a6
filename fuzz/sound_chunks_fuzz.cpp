// libFuzzer target over the SOND, AGRP and AUDO readers: the input is a data
// file whose chunks are walked; SOND goes to Audio_Load, AGRP to
// AudioGroup_Load and AUDO to Audio_WAVs, then the groups get their sound
// lists, every sound is prepared (WAVE entries become mixer buffers over the
// input in place) and asked for its length. Nothing may be read outside the
// input, whatever its counts, offsets and byte counts say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "audio/audio_groups.h"
#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"
#include "audio/sound_assets.h"
#include "core/console.h"
#include "game/data_file.h"
#include "fuzz_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    StartupConsole = &quiet;
    Fuzz_MixerDevice();
    g_NewAudioSystem = true;
    // A block of exactly the input's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    ChunkWalker walker(bytes.get(), size);
    ChunkRef chunk;
    std::string error;
    bool ok = true;
    while (ok && walker.Next(&chunk, &error)) {
        if (std::memcmp(chunk.tag, "SOND", 4) == 0) ok = Audio_Load(bytes.get(), size, chunk.data, chunk.size, &error);
        if (std::memcmp(chunk.tag, "AGRP", 4) == 0)
            ok = AudioGroup_Load(bytes.get(), size, chunk.data, chunk.size, &error);
        if (std::memcmp(chunk.tag, "AUDO", 4) == 0)
            ok = Audio_WAVs(bytes.get() + chunk.data, chunk.size, bytes.get(), size, 0, &error);
    }
    if (ok) {
        Audio_Prepare();
        for (int32_t i = 0; i < Audio_GetSoundCount(); ++i) {
            Audio_SoundLength(i);
            Audio_GetName(i);
        }
        for (int32_t g = 0; g < AudioGroup_Count(); ++g) {
            AudioGroup_Name(g);
            g_AudioGroupManager.IsLoaded(g);
        }
    }
    // The buffers refer to the input: they go before it does.
    Audio_ClearSounds();
    g_AudioGroupManager.Clear();
    alGetError();
    return 0;
}
