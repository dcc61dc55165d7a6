// Data files with SOND and AUDO chunks written by the writer, loaded through
// the real chunk walk over a mixer context on a bare device (no thread, so
// source states stay where the audio layer puts them).
#pragma once

#include "audio_group_helpers.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "game/data_file_support.h"
#include "game/options.h"
#include "mixer_fixture.h"
#include "sounds_chunk_writer.h"
#include "wave_bytes.h"

namespace soundtest {

// A mono 16-bit WAVE file of `frames` frames at `rate`.
inline std::vector<uint8_t> Wave(uint32_t frames, uint32_t rate = 22050, uint16_t channels = 1)
{
    wavetest::WaveBytes w;
    w.Fmt(1, channels, rate, 16);
    w.Chunk("data", std::string(size_t(frames) * 2 * channels, '\x01'));
    return w.bytes;
}

class SoundFileTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        mixer_.Open();
        g_AudioOff = false;
        g_NewAudioSystem = true;
        SetAudioGroupCount(0);
    }
    void TearDown() override
    {
        Audio_FreeVoices();
        Audio_ClearSounds();
        mixer_.Close();
        g_NewAudioSystem = false;
        g_AudioOff = false;
        SetAudioGroupCount(0);
        DataFileTest::TearDown();
    }

    // Writes, loads and walks a file with these sounds; the walk's result.
    bool LoadSounds(std::vector<kvtool::SoundSpec> sounds, std::vector<kvtool::AudioEntrySpec> entries,
                    bool newAudio = true, std::string* output = nullptr)
    {
        kvtool::DataFileWriter w;
        kvtool::SetGameSounds(w, std::move(sounds), std::move(entries), newAudio);
        Load(Build(w));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        if (output) *output = out + err;
        return ok;
    }

    static kvtool::SoundSpec Sound(const char* name, uint32_t kind = 101, uint32_t audioIndex = 0, uint32_t group = 0)
    {
        kvtool::SoundSpec s;
        s.name = name;
        s.kind = kind;
        s.fileName = std::string(name) + ".wav";
        s.audioIndex = audioIndex;
        s.group = group;
        return s;
    }

    // The bare mixer context the fixture keeps current.
    struct Mixer : mixertest::MixerTest {
        void Open() { MixerTest::Open(AL_FORMAT_STEREO16); }
        void Close() { MixerTest::Close(); }
        void TestBody() override {}
    } mixer_;
};

}  // namespace soundtest
