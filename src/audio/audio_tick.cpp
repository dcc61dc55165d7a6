/*
 * Does one frame of audio upkeep against a single reading of the clock, so the fades stepped in
 * one tick agree on the time. Audio_Tick moves the fades of the sound records first and the voices
 * after them; a voice in a soft stop advances its stop counter instead of fading. Emitters,
 * recorders and play queues are served once the voices are done. The voices and records live in
 * g_VoicePool and g_SoundTables, which these steps share.
 */
#include "audio/audio_tick.h"

#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_groups.h"
#include "audio/audio_listener.h"
#include "audio/audio_recording.h"
#include "audio/gain_fade.h"
#include "audio/mix_loop.h"
#include "audio/mixer_interface.h"
#include "audio/ogg_audio.h"
#include "audio/play_queues.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/timing.h"

namespace {

AudioClockHook g_ClockHook = nullptr;

// The soft stop's counter value at which the voice's source is stopped.
constexpr int32_t kSoftStopTicks = 3;

void StepRecordFades(std::vector<std::unique_ptr<SoundAsset>>& table, int64_t now)
{
    // Slots of a table may be empty, and those are passed over.
    for (auto& r : table)
        if (r) gain_fade::Step(*r, now);
}

// A soft stop silenced the voice at once; its source stops on the second
// tick after.
void StepSoftStop(SoundVoice* v)
{
    // A counter at 2 goes to 3 and the source is stopped; a further step takes 3 to 4, which is
    // cleared to 0.
    ++v->softStop;
    if (v->softStop == kSoftStopTicks) {
        Audio_StopVoice(v, true);
    } else if (v->softStop > kSoftStopTicks) {
        v->softStop = 0;
    }
}

void StepVoices(int64_t now)
{
    for (auto& owned : g_VoicePool.voices) {
        SoundVoice* v = owned.get();
        if (!v->inUse) continue;
        // Neither the fade nor the gain call runs during a soft stop, so the silence is not
        // overwritten from here.
        if (v->softStop != 0) {
            StepSoftStop(v);
            continue;
        }
        gain_fade::Step(*v, now);
        Audio_ApplyVoiceGain(v);
    }
}

void ReportQueues()
{
    const auto& queues = g_SoundTables.queues;
    for (size_t slot = 0; slot < queues.size(); ++slot) {
        if (!queues[slot]) continue;
        // The slot gives the sound id: slot 2 is kQueueIdBase + 2. If no voice outside a soft stop
        // carries that id, the call below gets null.
        const int32_t id = kQueueIdBase + int32_t(slot);
        SoundVoice* voice = nullptr;
        for (auto& v : g_VoicePool.voices) {
            if (v->softStop == 0 && v->soundId == id) {
                voice = v.get();
                break;
            }
        }
        Audio_UnqueueProcessed(voice, id, 0);
    }
}

}  // namespace

void Audio_SetClockHook(AudioClockHook hook) { g_ClockHook = hook; }

int64_t Audio_Now() { return g_ClockHook ? g_ClockHook() : Timing_Microseconds(); }

void Audio_Tick()
{
    if (!g_NewAudioSystem) return;
    const int64_t now = Audio_Now();
    uint64_t neverMixed = 0;
    // Replaces LastMixTime only while it is 0; with any other value the exchange fails and leaves
    // it alone.
    LastMixTime.compare_exchange_strong(neverMixed, uint64_t(now));
    AudioTickTime.store(uint64_t(now));
    AudioGroup_Poll();
    if (g_AudioListener) g_AudioListener->Apply();
    Audio_CheckALError("Audio_Tick Start");
    g_OggAudio.Tick(g_VoicePool.voices);
    StepRecordFades(g_SoundTables.assets, now);
    StepRecordFades(g_SoundTables.bufferSounds, now);
    StepRecordFades(g_SoundTables.queues, now);
    // Streams fade like every other record.
    StepRecordFades(g_SoundTables.streams, now);
    StepVoices(now);
    Audio_EmittersFollowVoices();
    AudioRecorders_Deliver();
    ReportQueues();
    Audio_CheckALError("Audio_Tick End");
}
