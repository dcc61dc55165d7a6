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

// The cast to unsigned comes before the one to double, so a mask with its top bit set stays
// positive: -1 becomes 4294967295, where a direct conversion would give -1.
void SetMask(RValue& result, int32_t mask) { StdSetReal(&result, double(uint32_t(mask))); }

// Narrows the script's real to a float. It has the same parameters as the GetArg readers, so it
// can also be named as the Get argument of F_Set.
float RealArg(RValue* a, int i) { return float(GetArgReal(a, i)); }

// --- handlers of one shape ----------------------------------------------------
// Each takes the index (a sound, voice, emitter, listener or group) as its
// first argument.

template <auto Fn>
void F_Result(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Fn is called without arguments and its return value becomes the result, which suits counts
    // and newly created ids. Fn is a template argument in this whole group, so it has to name one
    // function; giving a back-end function an overload would leave the choice open and the row
    // would not compile.
    if (g_AudioOff) return;
    StdSetReal(&result, Fn());
}

// For calls made for their effect: the result is not touched and stays undefined, and anything Fn
// returns is dropped.
template <auto Fn>
void F_Do(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    Fn(GetArgInt32(p.args, 0));
}

// Fn's number is returned as it is. A yes-or-no call belongs in F_Query and a listener mask in
// F_Mask, where the value is converted first.
template <auto Fn>
void F_Real(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, Fn(GetArgInt32(p.args, 0)));
}

template <auto Fn>
void F_Query(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    // Whatever Fn returns is tested for truth, so the script sees exactly 1 or 0 and not another
    // nonzero number.
    StdSetReal(&result, Fn(GetArgInt32(p.args, 0)) ? 1.0 : 0.0);
}

// Like F_Real, but the number goes through SetMask. With F_Real a mask using bit 31 would reach
// the script as a negative number.
template <auto Fn>
void F_Mask(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    SetMask(result, Fn(GetArgInt32(p.args, 0)));
}

// The only shape in this group that returns a string; it serves the name lookups of sounds and
// audio groups.
template <auto Fn>
void F_Text(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetString(&result, Fn(GetArgInt32(p.args, 0)));
}

// The index and a number read by `Get` (the emitter and master-gain calls
// read a real and narrow it, the sound calls a float).
template <auto Fn, auto Get>
void F_Set(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<2> p(argc, given);
    // Get decides the type of the second argument: RealArg and GetArgFloat give a float,
    // GetArgInt32 an integer. The mask setters use GetArgInt32, so their bits do not pass through
    // a float, which holds only 24 significant bits.
    Fn(GetArgInt32(p.args, 0), Get(p.args, 1));
}

// A gain and the milliseconds it takes to get there.
template <auto Fn>
void F_Fade(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<3> p(argc, given);
    // Argument 1 is the gain as a float and argument 2 the time as an integer. The same shape
    // serves single sounds and whole audio groups.
    Fn(GetArgInt32(p.args, 0), GetArgFloat(p.args, 1), GetArgInt32(p.args, 2));
}

// --- emitters -------------------------------------------------------------

void F_PlaySoundOn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<4> p(argc, given);
    // Three integers, then a real narrowed to float. F_PlaySound hands its real on without that
    // cast.
    StdSetReal(&result, Audio_PlaySound(GetArgInt32(p.args, 0), GetArgInt32(p.args, 1), GetArgInt32(p.args, 2),
                                        float(GetArgReal(p.args, 3))));
}

// --- the listener ---------------------------------------------------------

// An emitter or listener index, then three values. The plain listener forms
// name no listener (listener 0).
template <void (*Fn)(int32_t, float, float, float), int Indexed>
void F_Vector3(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<4> p(argc, given);
    // Indexed is both a switch and an offset. With 1, argument 0 is the index and the values are
    // arguments 1 to 3; with 0, the index is fixed at 0 and the values are arguments 0 to 2. Other
    // numbers do not fit. The emitter rows use 1, so there this variable holds an emitter index.
    const int32_t listener = Indexed ? GetArgInt32(p.args, 0) : 0;
    Fn(listener, RealArg(p.args, Indexed), RealArg(p.args, Indexed + 1), RealArg(p.args, Indexed + 2));
}

template <int Indexed>
void F_ListenerOrientation(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    // Sized for the longer form, an index and six values; the plain form reads only the first six.
    PaddedArgs<7> p(argc, given);
    const int32_t listener = Indexed ? GetArgInt32(p.args, 0) : 0;
    float orientation[6];
    // The six values keep their script order: arguments 0 to 5 in the plain form, 1 to 6 in the
    // indexed one. The array is local and ends with this handler.
    for (int i = 0; i < 6; ++i) orientation[i] = RealArg(p.args, Indexed + i);
    Audio_ListenerSetOrientation(listener, orientation);
}

void F_GetListenerMask(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    // Needs a handler of its own because the getter takes no argument, while F_Mask passes one;
    // F_Result would skip the unsigned conversion.
    SetMask(result, Audio_GetGlobalListenerMask());
}

void F_MasterGain(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    // The one-argument form fixes the index at 0. audio_set_master_gain reaches the same function
    // with an index chosen by the script.
    Audio_SetMasterGain(0, RealArg(p.args, 0));
}

// --- sounds and voices ----------------------------------------------------

void F_AudioSystem(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    // Reports the flag that also decides whether Audio_Tick does any work.
    StdSetReal(&result, g_NewAudioSystem ? 1.0 : 0.0);
}

// A constant 1, with no audio state read; audio_system is the call that depends on
// g_NewAudioSystem.
void F_SystemIsAvailable(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { StdSetReal(&result, 1.0); }

void F_PlaySound(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<3> p(argc, given);
    // The middle argument is passed as GetArgReal returns it, without the narrowing that RealArg
    // would do.
    StdSetReal(&result, Audio_PlaySimpleSound(GetArgInt32(p.args, 0), GetArgReal(p.args, 1),
                                              GetArgInt32(p.args, 2)));
}

void F_PlaySoundAt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<9> p(argc, given);
    RValue* a = p.args;
    // Arguments 1 to 6 are narrowed to float and argument 8 is not. Argument 7 is a flag that is
    // true for any nonzero integer, so -1 counts as true here, unlike the "above 0" flags of
    // audio_debug and audio_create_sync_group.
    StdSetReal(&result, Audio_PlaySoundAt(GetArgInt32(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3),
                                          RealArg(a, 4), RealArg(a, 5), RealArg(a, 6), GetArgInt32(a, 7) != 0,
                                          GetArgReal(a, 8)));
}

void F_StopAll(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    // Audio_StopAll takes a parameter, so it does not fit F_Plain, which accepts only functions
    // without any.
    Audio_StopAll(false);
}

// For calls with neither arguments nor a result, such as pausing or resuming everything.
template <void (*Fn)()>
void F_Plain(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    Fn();
}

void F_SoundIsPlayable(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> p(argc, given);
    // Asks the same question as audio_exists, but without the g_AudioOff test. With audio switched
    // off this gives 1 or 0 where audio_exists leaves its result undefined.
    StdSetReal(&result, Audio_Exists(GetArgInt32(p.args, 0)) ? 1.0 : 0.0);
}

// --- audio groups ---------------------------------------------------------

template <bool (AudioGroupManager::*Fn)(int32_t)>
void F_GroupQuery(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    // The method is called on the one global manager, and its bool comes back as 1 or 0. That
    // holds for load and unload as well, so the script can see what they returned.
    StdSetReal(&result, (g_AudioGroupManager.*Fn)(GetArgInt32(p.args, 0)) ? 1.0 : 0.0);
}

// Kept apart from F_GroupQuery because progress is a number; the test for truth there would turn
// every nonzero value into 1.
void F_GroupLoadProgress(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> p(argc, given);
    StdSetReal(&result, g_AudioGroupManager.GetProgress(GetArgInt32(p.args, 0)));
}

// --- legacy music ---------------------------------------------------------

template <const char* Text>
void F_Deprecated(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    // The text is passed as data to "%s", so a percent sign in a message would be printed and not
    // taken as a format.
    DebugConsole->Output("%s", Text);
}

// Named arrays because a string literal cannot be a template argument, while an array with static
// storage can. Each text makes its own F_Deprecated handler and carries its own line end.
constexpr char kPlayMusic[] = "audio_play_music :: deprecated function\n";
constexpr char kStopMusic[] = "audio_stop_music :: deprecated function\n";
constexpr char kPauseMusic[] = "audio_pause_music :: deprecated function\n";
constexpr char kResumeMusic[] = "audio_resume_music :: deprecated function\n";
constexpr char kMusicGain[] = "audio_music_gain :: deprecated function\n";

// F_Deprecated sets no result, so this query has its own handler: it prints its notice and then
// answers 0, meaning not playing.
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
    // The command text is read and then dropped; the answer does not depend on it.
    GetArgString(p.args, 0);
    StdSetString(&result, "");
}

}  // namespace

void InitSoundEmitterFunctions()
{
    RegisterBuiltinFunction("audio_emitter_create", F_Result<Audio_CreateEmitter>, 0, 0);
    RegisterBuiltinFunction("audio_emitter_free", F_Do<Audio_FreeEmitter>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_exists", F_Query<Audio_EmitterExists>, 1, 0);
    // The second template argument is 1 for the emitter rows, since a script always names the
    // emitter; the count of 4 is that index and three values.
    RegisterBuiltinFunction("audio_emitter_position", F_Vector3<Audio_EmitterPosition, 1>, 4, 0);
    RegisterBuiltinFunction("audio_emitter_velocity", F_Vector3<Audio_EmitterVelocity, 1>, 4, 0);
    RegisterBuiltinFunction("audio_emitter_falloff", F_Vector3<Audio_EmitterFalloff, 1>, 4, 0);
    // Gain and pitch are read through RealArg, the listener mask further down through GetArgInt32,
    // each to match the parameter of its back-end function.
    RegisterBuiltinFunction("audio_emitter_gain", F_Set<Audio_EmitterGain, RealArg>, 2, 0);
    RegisterBuiltinFunction("audio_emitter_pitch", F_Set<Audio_EmitterPitch, RealArg>, 2, 0);
    RegisterBuiltinFunction("audio_emitter_get_gain", F_Real<Audio_EmitterGetGain>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_pitch", F_Real<Audio_EmitterGetPitch>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_x", F_Real<Audio_EmitterGetX>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_y", F_Real<Audio_EmitterGetY>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_z", F_Real<Audio_EmitterGetZ>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_vx", F_Real<Audio_EmitterGetVX>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_vy", F_Real<Audio_EmitterGetVY>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_vz", F_Real<Audio_EmitterGetVZ>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_get_listener_mask", F_Mask<Audio_EmitterGetListenerMask>, 1, 0);
    RegisterBuiltinFunction("audio_emitter_set_listener_mask", F_Set<Audio_EmitterSetListenerMask, GetArgInt32>, 2, 0);
    RegisterBuiltinFunction("audio_play_sound_on", F_PlaySoundOn, 4, 0);
    RegisterBuiltinFunction("audio_falloff_set_model", F_Do<Audio_SetFalloffModel>, 1, 0);
    // The plain listener rows use 0 and take one argument less than the "set" rows below: 3
    // against 4, and 6 against 7 for the orientation. Both forms call the same back-end functions.
    RegisterBuiltinFunction("audio_listener_position", F_Vector3<Audio_ListenerSetPosition, 0>, 3, 0);
    RegisterBuiltinFunction("audio_listener_velocity", F_Vector3<Audio_ListenerSetVelocity, 0>, 3, 0);
    RegisterBuiltinFunction("audio_listener_orientation", F_ListenerOrientation<0>, 6, 0);
    RegisterBuiltinFunction("audio_listener_set_position", F_Vector3<Audio_ListenerSetPosition, 1>, 4, 0);
    RegisterBuiltinFunction("audio_listener_set_velocity", F_Vector3<Audio_ListenerSetVelocity, 1>, 4, 0);
    RegisterBuiltinFunction("audio_listener_set_orientation", F_ListenerOrientation<1>, 7, 0);
    RegisterBuiltinFunction("audio_listener_get_data", F_Real<Audio_ListenerGetData>, 1, 0);
    RegisterBuiltinFunction("audio_get_listener_info", F_Real<Audio_GetListenerInfo>, 0, 0);
    RegisterBuiltinFunction("audio_get_listener_count", F_Result<Audio_GetListenerCount>, 0, 0);
    RegisterBuiltinFunction("audio_get_listener_mask", F_GetListenerMask, 0, 0);
    RegisterBuiltinFunction("audio_set_listener_mask", F_Do<Audio_SetGlobalListenerMask>, 1, 0);
    RegisterBuiltinFunction("audio_master_gain", F_MasterGain, 1, 0);
    // The index comes first and the gain second, as F_Set reads them; audio_master_gain above
    // takes the gain alone.
    RegisterBuiltinFunction("audio_set_master_gain", F_Set<Audio_SetMasterGain, RealArg>, 2, 0);
    RegisterBuiltinFunction("audio_get_master_gain", F_Real<Audio_GetMasterGain>, 1, 0);
}

void InitSoundVoiceFunctions()
{
    RegisterBuiltinFunction("audio_system", F_AudioSystem, 0, 0);
    RegisterBuiltinFunction("audio_system_is_available", F_SystemIsAvailable, 0, 0);
    RegisterBuiltinFunction("audio_play_sound", F_PlaySound, 3, 0);
    RegisterBuiltinFunction("audio_play_sound_at", F_PlaySoundAt, 9, 0);
    RegisterBuiltinFunction("audio_stop_sound", F_Do<Audio_StopSound>, 1, 0);
    RegisterBuiltinFunction("audio_stop_all", F_StopAll, 0, 0);
    RegisterBuiltinFunction("audio_pause_sound", F_Do<Audio_PauseSound>, 1, 0);
    RegisterBuiltinFunction("audio_resume_sound", F_Do<Audio_ResumeSound>, 1, 0);
    RegisterBuiltinFunction("audio_pause_all", F_Plain<Audio_PauseAll>, 0, 0);
    RegisterBuiltinFunction("audio_resume_all", F_Plain<Audio_ResumeAll>, 0, 0);
    RegisterBuiltinFunction("audio_is_playing", F_Query<Audio_IsPlaying>, 1, 0);
    RegisterBuiltinFunction("audio_is_paused", F_Query<Audio_IsPaused>, 1, 0);
    RegisterBuiltinFunction("audio_exists", F_Query<Audio_Exists>, 1, 0);
    RegisterBuiltinFunction("audio_sound_is_playable", F_SoundIsPlayable, 1, 0);
    RegisterBuiltinFunction("audio_get_type", F_Real<Audio_GetType>, 1, 0);
    RegisterBuiltinFunction("audio_get_name", F_Text<Audio_GetName>, 1, 0);
    RegisterBuiltinFunction("audio_sound_length", F_Real<Audio_SoundLength>, 1, 0);
    // Takes a time as its third argument, so it uses F_Fade, while the pitch below is set through
    // F_Set with no time.
    RegisterBuiltinFunction("audio_sound_gain", F_Fade<Audio_SoundGain>, 3, 0);
    RegisterBuiltinFunction("audio_sound_get_gain", F_Real<Audio_GetGain>, 1, 0);
    RegisterBuiltinFunction("audio_sound_pitch", F_Set<Audio_SoundPitch, GetArgFloat>, 2, 0);
    RegisterBuiltinFunction("audio_sound_get_pitch", F_Real<Audio_GetPitch>, 1, 0);
    RegisterBuiltinFunction("audio_sound_set_track_position", F_Set<Audio_SetTrackPosition, GetArgFloat>, 2, 0);
    RegisterBuiltinFunction("audio_sound_get_track_position", F_Real<Audio_GetTrackPos>, 1, 0);
    // Voice masks use the same pair as emitter masks: F_Mask to read them as unsigned and F_Set
    // with GetArgInt32 to write them.
    RegisterBuiltinFunction("audio_sound_get_listener_mask", F_Mask<Audio_GetVoiceListenerMask>, 1, 0);
    RegisterBuiltinFunction("audio_sound_set_listener_mask", F_Set<Audio_SetVoiceListenerMask, GetArgInt32>, 2, 0);
    RegisterBuiltinFunction("audio_channel_num", F_Do<Audio_SetChannelCount>, 1, 0);
}

void InitSoundGroupFunctions()
{
    // Load, unload and the loaded test are methods of the manager and go through F_GroupQuery. The
    // name, stop and gain rows call free functions and so use the general shapes.
    RegisterBuiltinFunction("audio_group_load", F_GroupQuery<&AudioGroupManager::Load>, 1, 0);
    RegisterBuiltinFunction("audio_group_unload", F_GroupQuery<&AudioGroupManager::Unload>, 1, 0);
    RegisterBuiltinFunction("audio_group_is_loaded", F_GroupQuery<&AudioGroupManager::IsLoaded>, 1, 0);
    RegisterBuiltinFunction("audio_group_load_progress", F_GroupLoadProgress, 1, 0);
    RegisterBuiltinFunction("audio_group_name", F_Text<AudioGroup_Name>, 1, 0);
    RegisterBuiltinFunction("audio_group_stop_all", F_Do<Audio_GroupStopAll>, 1, 0);
    RegisterBuiltinFunction("audio_group_set_gain", F_Fade<Audio_GroupSetGain>, 3, 0);
}

void InitSoundMusicFunctions()
{
    // The music names stay registered, so a script that uses them still runs and gets a console
    // notice. Arguments are counted in the row but not read by F_Deprecated, and no music state is
    // touched.
    RegisterBuiltinFunction("audio_play_music", F_Deprecated<kPlayMusic>, 2, 0);
    RegisterBuiltinFunction("audio_stop_music", F_Deprecated<kStopMusic>, 0, 0);
    RegisterBuiltinFunction("audio_pause_music", F_Deprecated<kPauseMusic>, 0, 0);
    RegisterBuiltinFunction("audio_resume_music", F_Deprecated<kResumeMusic>, 0, 0);
    RegisterBuiltinFunction("audio_music_gain", F_Deprecated<kMusicGain>, 2, 0);
    RegisterBuiltinFunction("audio_music_is_playing", F_MusicIsPlaying, 0, 0);
    RegisterBuiltinFunction("MCI_command", F_MciCommand, 1, 0);
}
