/*
 * Opens the sound hardware, then makes the voice sources and the listener if the new audio system
 * is in use, and posts the event that reports audio as available.
 */
#include "audio/audio_startup.h"

#include "audio/audio_listener.h"
#include "audio/mixer_interface.h"
#include "audio/sound_hardware.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "game/command_line.h"
#include "game/options.h"

void Audio_Init()
{
    g_SoundHardware.Init(g_CommandLine.audioOn);
    g_AudioOff = !g_CommandLine.audioOn;
    g_NewAudioSystem = g_Options.loadAudioGroups && !g_AudioOff;
    if (!g_NewAudioSystem) return;
    // Sources that already exist are kept, so a repeated call doesn't create a second set.
    if (g_VoicePool.sources.empty()) Audio_CreateSources(g_VoicePool.maxVoices + 1);
    alDistanceModel(AL_INVERSE_DISTANCE);
    // Must come before the orientation call below, which reads the new listener's values.
    Audio_CreateListener();
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, g_AudioListener->orientation);
    Audio_CheckALError("Audio_Init");
}

void Audio_PostSystemStatus()
{
    const int32_t map =
        DsMap_CreateFromPairs(2, "event_type", 0.0, "audio_system_status", "status", 0.0, "available");
    Async_PostEvent(map, ASYNC_SYSTEM_EVENT);
}
