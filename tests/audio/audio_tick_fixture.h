// Sounds loaded from a written data file, played on a bare mixer device, with
// the audio clock driven by the test: fades and ticks happen at exact times.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_listener.h"
#include "audio/audio_tick.h"
#include "audio/mix_loop.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "sound_file_fixture.h"
#include "support/recording_console.h"
#include "vm/string_values.h"

namespace ticktest {

inline int64_t g_Now = 0;
inline int64_t TestClock() { return g_Now; }

class AudioTickTest : public soundtest::SoundFileTest {
protected:
    void SetUp() override
    {
        SoundFileTest::SetUp();
        // "a" and "b" one second long in group 0, "g" in group 2
        SetAudioGroupCount(3);
        ASSERT_TRUE(LoadSounds({Sound("a"), Sound("b"), Sound("g", 101, 0, 2)}, {{true, soundtest::Wave(22050)}}));
        ASSERT_TRUE(Audio_Prepare());
        Audio_CreateSources(16);
        Audio_CreateListener();
        g_Now = 1000000;
        Audio_SetClockHook(TestClock);
        LastMixTime.store(0);
        AudioTickTime.store(0);
    }
    void TearDown() override
    {
        Audio_SetClockHook(nullptr);
        Audio_ClearEmitters();
        g_AudioListener.reset();
        g_AudioFalloffModel = 0;
        LastMixTime.store(0);
        AudioTickTime.store(0);
        SoundFileTest::TearDown();
    }

    // One tick at `microseconds` on the test clock.
    static void TickAt(int64_t microseconds)
    {
        g_Now = microseconds;
        Audio_Tick();
    }

    static SoundVoice* Voice(int32_t id)
    {
        for (auto& v : g_VoicePool.voices)
            if (v->voiceId == id) return v.get();
        return nullptr;
    }
    static uint32_t SourceOf(const SoundVoice* v) { return g_VoicePool.sources[size_t(v->sourceIndex)]; }
    // The source as the mixer holds it (AL_GAIN reads the gain the last mix used).
    static MixerSource* Source(const SoundVoice* v)
    {
        return mixer_detail::FindSource(alcGetCurrentContext(), SourceOf(v));
    }
    static ALCdevice_struct* device() { return alcGetContextsDevice(alcGetCurrentContext()); }
    static int32_t State(const SoundVoice* v) { return Source(v)->state; }

    // What the audio layer printed while `f` ran.
    static std::string Printed(const std::function<void()>& f)
    {
        testsupport::RecordingConsole console;
        testsupport::ConsoleCapture capture(DebugConsole, console);
        f();
        return console.text;
    }

    static const DsMapEntry* MapEntry(int32_t map, const char* key)
    {
        CDS_Map* m = DsMap_Get(map);
        if (!m) return nullptr;
        RValue k{};
        k.kind = VALUE_UNDEFINED;
        CreateStringValue(&k, key);
        const DsMapEntry* e = m->Find(k);
        ReleaseValue(&k);
        return e;
    }
    // The real stored under `key` in map `map`; NaN when missing.
    static double MapReal(int32_t map, const char* key)
    {
        const DsMapEntry* e = MapEntry(map, key);
        return e && e->value.Kind() == VALUE_REAL ? e->value.real : std::nan("");
    }
    static std::string MapText(int32_t map, const char* key)
    {
        const DsMapEntry* e = MapEntry(map, key);
        return e && e->value.Kind() == VALUE_STRING ? std::string(e->value.str->text) : "<none>";
    }
};

}  // namespace ticktest
