// The audio built-ins of emitters, the listener, sounds and voices, audio
// groups and the legacy music calls. Every handler leaves its result
// undefined under "-noaudio", except "audio_system_is_available",
// "audio_sound_is_playable" and "MCI_command". Listener masks come back as
// unsigned 32-bit numbers.
#include "audio/builtins_audio.h"

#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_groups.h"
#include "audio/audio_listener.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"
#include "gfx/padded_args.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"

namespace {

using Handler = void (*)(RValue&, CInstance*, CInstance*, int32_t, RValue*);

void SetMask(RValue& result, int32_t mask) { StdSetReal(&result, double(uint32_t(mask))); }

float RealArg(RValue* a, int i) { return float(GetArgReal(a, i)); }

// --- emitters -------------------------------------------------------------

void F_EmitterCreate(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    StdSetReal(&result, Audio_CreateEmitter());
}

template <void (*Fn)(int32_t)>
void F_EmitterOne(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    Fn(GetArgInt32(p.args, 0));
}

void F_EmitterExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Audio_EmitterExists(GetArgInt32(p.args, 0)) ? 1.0 : 0.0);
}

template <void (*Fn)(int32_t, float)>
void F_EmitterValue(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<2> p(argc, given);
    Fn(GetArgInt32(p.args, 0), RealArg(p.args, 1));
}

template <float (*Fn)(int32_t)>
void F_EmitterGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Fn(GetArgInt32(p.args, 0)));
}

void F_EmitterGetListenerMask(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    SetMask(result, Audio_EmitterGetListenerMask(GetArgInt32(p.args, 0)));
}

void F_EmitterSetListenerMask(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<2> p(argc, given);
    Audio_EmitterSetListenerMask(GetArgInt32(p.args, 0), GetArgInt32(p.args, 1));
}

void F_PlaySoundOn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<4> p(argc, given);
    StdSetReal(&result, Audio_PlaySound(GetArgInt32(p.args, 0), GetArgInt32(p.args, 1), GetArgInt32(p.args, 2),
                                        float(GetArgReal(p.args, 3))));
}

void F_FalloffSetModel(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    Audio_SetFalloffModel(GetArgInt32(p.args, 0));
}

// --- the listener ---------------------------------------------------------

// An emitter or listener index, then three values. The plain listener forms
// name no listener (listener 0).
template <void (*Fn)(int32_t, float, float, float), int Indexed>
void F_Vector3(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<4> p(argc, given);
    const int32_t listener = Indexed ? GetArgInt32(p.args, 0) : 0;
    Fn(listener, RealArg(p.args, Indexed), RealArg(p.args, Indexed + 1), RealArg(p.args, Indexed + 2));
}

template <int Indexed>
void F_ListenerOrientation(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<7> p(argc, given);
    const int32_t listener = Indexed ? GetArgInt32(p.args, 0) : 0;
    float orientation[6];
    for (int i = 0; i < 6; ++i) orientation[i] = RealArg(p.args, Indexed + i);
    Audio_ListenerSetOrientation(listener, orientation);
}

void F_ListenerGetData(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Audio_ListenerGetData(GetArgInt32(p.args, 0)));
}

// Registered with no arguments, called with the index.
void F_GetListenerInfo(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Audio_GetListenerInfo(GetArgInt32(p.args, 0)));
}

void F_GetListenerCount(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    StdSetReal(&result, Audio_GetListenerCount());
}

void F_GetListenerMask(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    SetMask(result, Audio_GetGlobalListenerMask());
}

void F_SetListenerMask(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    Audio_SetGlobalListenerMask(GetArgInt32(p.args, 0));
}

void F_MasterGain(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    Audio_SetMasterGain(0, RealArg(p.args, 0));
}

void F_SetMasterGain(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<2> p(argc, given);
    Audio_SetMasterGain(GetArgInt32(p.args, 0), RealArg(p.args, 1));
}

void F_GetMasterGain(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Audio_GetMasterGain(GetArgInt32(p.args, 0)));
}

// --- sounds and voices ----------------------------------------------------

void F_AudioSystem(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    StdSetReal(&result, g_NewAudioSystem ? 1.0 : 0.0);
}

void F_SystemIsAvailable(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { StdSetReal(&result, 1.0); }

void F_PlaySound(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<3> p(argc, given);
    StdSetReal(&result, Audio_PlaySimpleSound(GetArgInt32(p.args, 0), GetArgReal(p.args, 1),
                                              GetArgInt32(p.args, 2)));
}

void F_PlaySoundAt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<9> p(argc, given);
    RValue* a = p.args;
    StdSetReal(&result, Audio_PlaySoundAt(GetArgInt32(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3),
                                          RealArg(a, 4), RealArg(a, 5), RealArg(a, 6), GetArgInt32(a, 7) != 0,
                                          GetArgReal(a, 8)));
}

template <void (*Fn)(int32_t)>
void F_VoiceCall(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    Fn(GetArgInt32(p.args, 0));
}

void F_StopAll(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    Audio_StopAll(false);
}

template <void (*Fn)()>
void F_Plain(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    Fn();
}

template <bool (*Fn)(int32_t)>
void F_Query(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Fn(GetArgInt32(p.args, 0)) ? 1.0 : 0.0);
}

void F_SoundIsPlayable(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Audio_Exists(GetArgInt32(p.args, 0)) ? 1.0 : 0.0);
}

void F_GetType(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Audio_GetType(GetArgInt32(p.args, 0)));
}

void F_GetName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetString(&result, Audio_GetName(GetArgInt32(p.args, 0)));
}

template <float (*Fn)(int32_t)>
void F_SoundGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Fn(GetArgInt32(p.args, 0)));
}

void F_SoundGain(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<3> p(argc, given);
    Audio_SoundGain(GetArgInt32(p.args, 0), GetArgFloat(p.args, 1), GetArgInt32(p.args, 2));
}

void F_SoundPitch(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<2> p(argc, given);
    Audio_SoundPitch(GetArgInt32(p.args, 0), GetArgFloat(p.args, 1));
}

void F_SetTrackPosition(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<2> p(argc, given);
    Audio_SetTrackPosition(GetArgInt32(p.args, 0), GetArgFloat(p.args, 1));
}

void F_SoundGetListenerMask(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    SetMask(result, Audio_GetVoiceListenerMask(GetArgInt32(p.args, 0)));
}

void F_SoundSetListenerMask(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<2> p(argc, given);
    Audio_SetVoiceListenerMask(GetArgInt32(p.args, 0), GetArgInt32(p.args, 1));
}

// --- audio groups ---------------------------------------------------------

template <bool (AudioGroupManager::*Fn)(int32_t)>
void F_GroupQuery(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, (g_AudioGroupManager.*Fn)(GetArgInt32(p.args, 0)) ? 1.0 : 0.0);
}

void F_GroupLoadProgress(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, g_AudioGroupManager.GetProgress(GetArgInt32(p.args, 0)));
}

void F_GroupName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetString(&result, AudioGroup_Name(GetArgInt32(p.args, 0)));
}

void F_GroupSetGain(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<3> p(argc, given);
    Audio_GroupSetGain(GetArgInt32(p.args, 0), GetArgFloat(p.args, 1), GetArgInt32(p.args, 2));
}

// --- legacy music ---------------------------------------------------------

template <const char* Text>
void F_Deprecated(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    DebugConsole->Output("%s", Text);
}

constexpr char kPlayMusic[] = "audio_play_music :: deprecated function\n";
constexpr char kStopMusic[] = "audio_stop_music :: deprecated function\n";
constexpr char kPauseMusic[] = "audio_pause_music :: deprecated function\n";
constexpr char kResumeMusic[] = "audio_resume_music :: deprecated function\n";
constexpr char kMusicGain[] = "audio_music_gain :: deprecated function\n";

void F_MusicIsPlaying(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    DebugConsole->Output("audio_music_is_playing :: deprecated function\n");
    StdSetReal(&result, 0.0);
}

// This platform has no multimedia command-string interface: every command
// answers with the empty text.
void F_MciCommand(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> p(argc, given);
    GetArgString(p.args, 0);
    StdSetString(&result, "");
}

}  // namespace

void InitSoundEmitterFunctions()
{
    RegisterBuiltinFunction("audio_emitter_create", F_EmitterCreate, 0, 0);
    RegisterBuiltinFunction("audio_emitter_free", F_EmitterOne<Audio_FreeEmitter>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_exists", F_EmitterExists, 1, 0);
    RegisterBuiltinFunction("audio_emitter_position", F_Vector3<Audio_EmitterPosition, 1>, 4, 0);
    RegisterBuiltinFunction("audio_emitter_velocity", F_Vector3<Audio_EmitterVelocity, 1>, 4, 0);
    RegisterBuiltinFunction("audio_emitter_falloff", F_Vector3<Audio_EmitterFalloff, 1>, 4, 0);
    RegisterBuiltinFunction("audio_emitter_gain", F_EmitterValue<Audio_EmitterGain>, 2, 0);
    RegisterBuiltinFunction("audio_emitter_pitch", F_EmitterValue<Audio_EmitterPitch>, 2, 0);
    RegisterBuiltinFunction("audio_emitter_get_gain", F_EmitterGet<Audio_EmitterGetGain>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_pitch", F_EmitterGet<Audio_EmitterGetPitch>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_x", F_EmitterGet<Audio_EmitterGetX>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_y", F_EmitterGet<Audio_EmitterGetY>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_z", F_EmitterGet<Audio_EmitterGetZ>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_vx", F_EmitterGet<Audio_EmitterGetVX>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_vy", F_EmitterGet<Audio_EmitterGetVY>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_vz", F_EmitterGet<Audio_EmitterGetVZ>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_listener_mask", F_EmitterGetListenerMask, 1, 0);
    RegisterBuiltinFunction("audio_emitter_set_listener_mask", F_EmitterSetListenerMask, 2, 0);
    RegisterBuiltinFunction("audio_play_sound_on", F_PlaySoundOn, 4, 0);
    RegisterBuiltinFunction("audio_falloff_set_model", F_FalloffSetModel, 1, 0);
    RegisterBuiltinFunction("audio_listener_position", F_Vector3<Audio_ListenerSetPosition, 0>, 3, 0);
    RegisterBuiltinFunction("audio_listener_velocity", F_Vector3<Audio_ListenerSetVelocity, 0>, 3, 0);
    RegisterBuiltinFunction("audio_listener_orientation", F_ListenerOrientation<0>, 6, 0);
    RegisterBuiltinFunction("audio_listener_set_position", F_Vector3<Audio_ListenerSetPosition, 1>, 4, 0);
    RegisterBuiltinFunction("audio_listener_set_velocity", F_Vector3<Audio_ListenerSetVelocity, 1>, 4, 0);
    RegisterBuiltinFunction("audio_listener_set_orientation", F_ListenerOrientation<1>, 7, 0);
    RegisterBuiltinFunction("audio_listener_get_data", F_ListenerGetData, 1, 0);
    RegisterBuiltinFunction("audio_get_listener_info", F_GetListenerInfo, 0, 0);
    RegisterBuiltinFunction("audio_get_listener_count", F_GetListenerCount, 0, 0);
    RegisterBuiltinFunction("audio_get_listener_mask", F_GetListenerMask, 0, 0);
    RegisterBuiltinFunction("audio_set_listener_mask", F_SetListenerMask, 1, 0);
    RegisterBuiltinFunction("audio_master_gain", F_MasterGain, 1, 0);
    RegisterBuiltinFunction("audio_set_master_gain", F_SetMasterGain, 2, 0);
    RegisterBuiltinFunction("audio_get_master_gain", F_GetMasterGain, 1, 0);
}

void InitSoundVoiceFunctions()
{
    RegisterBuiltinFunction("audio_system", F_AudioSystem, 0, 0);
    RegisterBuiltinFunction("audio_system_is_available", F_SystemIsAvailable, 0, 0);
    RegisterBuiltinFunction("audio_play_sound", F_PlaySound, 3, 0);
    RegisterBuiltinFunction("audio_play_sound_at", F_PlaySoundAt, 9, 0);
    RegisterBuiltinFunction("audio_stop_sound", F_VoiceCall<Audio_StopSound>, 1, 0);
    RegisterBuiltinFunction("audio_stop_all", F_StopAll, 0, 0);
    RegisterBuiltinFunction("audio_pause_sound", F_VoiceCall<Audio_PauseSound>, 1, 0);
    RegisterBuiltinFunction("audio_resume_sound", F_VoiceCall<Audio_ResumeSound>, 1, 0);
    RegisterBuiltinFunction("audio_pause_all", F_Plain<Audio_PauseAll>, 0, 0);
    RegisterBuiltinFunction("audio_resume_all", F_Plain<Audio_ResumeAll>, 0, 0);
    RegisterBuiltinFunction("audio_is_playing", F_Query<Audio_IsPlaying>, 1, 0);
    RegisterBuiltinFunction("audio_is_paused", F_Query<Audio_IsPaused>, 1, 0);
    RegisterBuiltinFunction("audio_exists", F_Query<Audio_Exists>, 1, 0);
    RegisterBuiltinFunction("audio_sound_is_playable", F_SoundIsPlayable, 1, 0);
    RegisterBuiltinFunction("audio_get_type", F_GetType, 1, 0);
    RegisterBuiltinFunction("audio_get_name", F_GetName, 1, 0);
    RegisterBuiltinFunction("audio_sound_length", F_SoundGet<Audio_SoundLength>, 1, 0);
    RegisterBuiltinFunction("audio_sound_gain", F_SoundGain, 3, 0);
    RegisterBuiltinFunction("audio_sound_get_gain", F_SoundGet<Audio_GetGain>, 1, 0);
    RegisterBuiltinFunction("audio_sound_pitch", F_SoundPitch, 2, 0);
    RegisterBuiltinFunction("audio_sound_get_pitch", F_SoundGet<Audio_GetPitch>, 1, 0);
    RegisterBuiltinFunction("audio_sound_set_track_position", F_SetTrackPosition, 2, 0);
    RegisterBuiltinFunction("audio_sound_get_track_position", F_SoundGet<Audio_GetTrackPos>, 1, 0);
    RegisterBuiltinFunction("audio_sound_get_listener_mask", F_SoundGetListenerMask, 1, 0);
    RegisterBuiltinFunction("audio_sound_set_listener_mask", F_SoundSetListenerMask, 2, 0);
    RegisterBuiltinFunction("audio_channel_num", F_VoiceCall<Audio_SetChannelCount>, 1, 0);
}

void InitSoundGroupFunctions()
{
    RegisterBuiltinFunction("audio_group_load", F_GroupQuery<&AudioGroupManager::Load>, 1, 0);
    RegisterBuiltinFunction("audio_group_unload", F_GroupQuery<&AudioGroupManager::Unload>, 1, 0);
    RegisterBuiltinFunction("audio_group_is_loaded", F_GroupQuery<&AudioGroupManager::IsLoaded>, 1, 0);
    RegisterBuiltinFunction("audio_group_load_progress", F_GroupLoadProgress, 1, 0);
    RegisterBuiltinFunction("audio_group_name", F_GroupName, 1, 0);
    RegisterBuiltinFunction("audio_group_stop_all", F_VoiceCall<Audio_GroupStopAll>, 1, 0);
    RegisterBuiltinFunction("audio_group_set_gain", F_GroupSetGain, 3, 0);
}

void InitSoundMusicFunctions()
{
    RegisterBuiltinFunction("audio_play_music", F_Deprecated<kPlayMusic>, 2, 0);
    RegisterBuiltinFunction("audio_stop_music", F_Deprecated<kStopMusic>, 0, 0);
    RegisterBuiltinFunction("audio_pause_music", F_Deprecated<kPauseMusic>, 0, 0);
    RegisterBuiltinFunction("audio_resume_music", F_Deprecated<kResumeMusic>, 0, 0);
    RegisterBuiltinFunction("audio_music_gain", F_Deprecated<kMusicGain>, 2, 0);
    RegisterBuiltinFunction("audio_music_is_playing", F_MusicIsPlaying, 0, 0);
    RegisterBuiltinFunction("MCI_command", F_MciCommand, 1, 0);
}
