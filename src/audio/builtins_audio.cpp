// The audio built-ins: thin argument readers over the audio layer's back
// ends. Every handler does nothing under "-noaudio" (the result stays
// undefined), except "audio_stop_recording". This file holds the buffer-sound,
// play-queue, recording, stream, sync-group and debug-switch rows.
#include "audio/builtins_audio.h"

#include "audio/audio_recording.h"
#include "audio/audio_streams.h"
#include "audio/ogg_audio.h"
#include "audio/play_queues.h"
#include "audio/sound_assets.h"
#include "gfx/padded_args.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"

namespace {

// Passes six integers on in argument order and returns the back end's number. The size given to
// PaddedArgs covers the highest index read, here 5, so another argument means raising it too.
void F_AudioCreateBufferSound(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<6> padded(argc, given);
    RValue* a = padded.args;
    StdSetReal(&result, Audio_CreateBufferSound(GetArgInt32(a, 0), GetArgInt32(a, 1), GetArgInt32(a, 2),
                                                GetArgInt32(a, 3), GetArgInt32(a, 4), GetArgInt32(a, 5)));
}

// The result is the back end's own answer, not a fixed 0 as in audio_destroy_sync_group.
void F_AudioFreeBufferSound(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, Audio_FreeBufferSound(GetArgInt32(padded.args, 0)));
}

// Reads three integers, and the back end's number becomes the result. The other queue handlers
// take a queue id as an integer as well.
void F_AudioCreatePlayQueue(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<3> padded(argc, given);
    RValue* a = padded.args;
    StdSetReal(&result, Audio_CreatePlayQueue(GetArgInt32(a, 0), GetArgInt32(a, 1), GetArgInt32(a, 2)));
}

// Registered with no arguments, called with the queue id.
void F_AudioFreePlayQueue(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, Audio_FreePlayQueue(GetArgInt32(padded.args, 0)));
}

// The four integers keep their script order on the way to Audio_QueueSound, whose return value is
// handed back unchanged.
void F_AudioQueueSound(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<4> padded(argc, given);
    RValue* a = padded.args;
    StdSetReal(&result,
               Audio_QueueSound(GetArgInt32(a, 0), GetArgInt32(a, 1), GetArgInt32(a, 2), GetArgInt32(a, 3)));
}

// Takes no arguments, so the argument count and list are left unnamed and no PaddedArgs is built.
void F_AudioGetRecorderCount(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (g_AudioOff) return;
    StdSetReal(&result, Audio_GetRecorderCount());
}

void F_AudioGetRecorderInfo(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, Audio_GetRecorderInfo(GetArgInt32(padded.args, 0)));
}

void F_AudioStartRecording(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, Audio_StartRecording(GetArgInt32(padded.args, 0)));
}

// There is no g_AudioOff test here: the argument is read, Audio_StopRecording runs and a number
// comes back even with audio switched off. Audio_StopRecording must therefore cope with being
// called in that state.
void F_AudioStopRecording(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, Audio_StopRecording(GetArgInt32(padded.args, 0)));
}

// The argument is read as a string, while audio_destroy_stream takes an integer.
void F_AudioCreateStream(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, Audio_CreateStream(GetArgString(padded.args, 0)));
}

void F_AudioDestroyStream(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, Audio_DestroyStream(GetArgInt32(padded.args, 0)));
}

void F_AudioDebug(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    // Only a number above 0 switches debugging on: 1 gives true, while 0 and -1 both give false.
    Audio_Debug(GetArgInt32(padded.args, 0) > 0);
    StdSetReal(&result, 0.0);
}

void F_AudioSyncGroupDebug(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    // The integer goes through as it is, without the "above 0" test of audio_debug, so 0 and
    // negative numbers reach the back end too.
    Audio_SyncGroupDebug(GetArgInt32(padded.args, 0));
    StdSetReal(&result, 0.0);
}

void F_AudioCreateSyncGroup(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    // The flag follows the same rule as audio_debug: 1 or more is true, 0 and negative numbers are
    // false.
    StdSetReal(&result, Audio_CreateSyncGroup(GetArgInt32(padded.args, 0) > 0));
}

void F_AudioDestroySyncGroup(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    Audio_DestroySyncGroup(GetArgInt32(padded.args, 0));
    // A fixed 0, set after the call; it tells the script nothing about whether the group existed.
    StdSetReal(&result, 0.0);
}

void F_AudioPlayInSyncGroup(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<2> padded(argc, given);
    StdSetReal(&result, Audio_PlayInSyncGroup(GetArgInt32(padded.args, 0), GetArgInt32(padded.args, 1)));
}

// The four group requests: each returns 0.
template <void (COggAudio::*Request)(int32_t)>
void F_AudioSyncGroupRequest(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    // The method is a template argument, so each request becomes a plain function of its own. The
    // registry takes such a function, and a handler has no other way to be told which method to
    // call.
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    (g_OggAudio.*Request)(GetArgInt32(padded.args, 0));
    // The methods return void, so there is no outcome to report and 0 stands for "request made".
    StdSetReal(&result, 0.0);
}

void F_AudioSyncGroupGetTrackPos(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    // The position is passed on as a number; the yes-or-no form with 1 and 0 is used by
    // audio_sync_group_is_playing instead.
    StdSetReal(&result, g_OggAudio.SyncGroupPosition(GetArgInt32(padded.args, 0)));
}

void F_AudioSyncGroupIsPlaying(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    if (g_AudioOff) return;
    PaddedArgs<1> padded(argc, given);
    // The && binds tighter than the ?:, so this reads as (active and playing) ? 1 : 0. While
    // Audio_IsActive is false the argument is not read and the group is not asked; the result is
    // 0.
    StdSetReal(&result, Audio_IsActive() && g_OggAudio.SyncGroupIsPlaying(GetArgInt32(padded.args, 0)) ? 1.0 : 0.0);
}

}  // namespace

void InitSoundFunctions()
{
    // These three come before the rows below and the music rows come after them. Moving a call or
    // a row changes the order in which the family is registered.
    InitSoundEmitterFunctions();
    InitSoundVoiceFunctions();
    InitSoundGroupFunctions();
    // A row holds the script name, the handler and the number of arguments: 6 here, the same as
    // the PaddedArgs<6> in the handler.
    RegisterBuiltinFunction("audio_create_buffer_sound", F_AudioCreateBufferSound, 6, 0);
    RegisterBuiltinFunction("audio_free_buffer_sound", F_AudioFreeBufferSound, 1, 0);
    RegisterBuiltinFunction("audio_create_play_queue", F_AudioCreatePlayQueue, 3, 0);
    RegisterBuiltinFunction("audio_free_play_queue", F_AudioFreePlayQueue, 0, 0);
    RegisterBuiltinFunction("audio_queue_sound", F_AudioQueueSound, 4, 0);
    RegisterBuiltinFunction("audio_get_recorder_count", F_AudioGetRecorderCount, 0, 0);
    RegisterBuiltinFunction("audio_get_recorder_info", F_AudioGetRecorderInfo, 1, 0);
    RegisterBuiltinFunction("audio_start_recording", F_AudioStartRecording, 1, 0);
    RegisterBuiltinFunction("audio_stop_recording", F_AudioStopRecording, 1, 0);
    RegisterBuiltinFunction("audio_create_stream", F_AudioCreateStream, 1, 0);
    RegisterBuiltinFunction("audio_destroy_stream", F_AudioDestroyStream, 1, 0);
    RegisterBuiltinFunction("audio_create_sync_group", F_AudioCreateSyncGroup, 1, 0);
    RegisterBuiltinFunction("audio_destroy_sync_group", F_AudioDestroySyncGroup, 1, 0);
    RegisterBuiltinFunction("audio_play_in_sync_group", F_AudioPlayInSyncGroup, 4, 0);
    // The next four rows share one handler template and differ only in the COggAudio method named
    // in it. A further request of the same shape, taking an int32_t and returning void, needs just
    // a row.
    RegisterBuiltinFunction("audio_start_sync_group", F_AudioSyncGroupRequest<&COggAudio::PlaySyncGroup>, 1, 0);
    RegisterBuiltinFunction("audio_stop_sync_group", F_AudioSyncGroupRequest<&COggAudio::StopSyncGroup>, 1, 0);
    RegisterBuiltinFunction("audio_pause_sync_group", F_AudioSyncGroupRequest<&COggAudio::PauseSyncGroup>, 1, 0);
    RegisterBuiltinFunction("audio_resume_sync_group", F_AudioSyncGroupRequest<&COggAudio::ResumeSyncGroup>, 1, 0);
    RegisterBuiltinFunction("audio_sync_group_get_track_pos", F_AudioSyncGroupGetTrackPos, 1, 0);
    RegisterBuiltinFunction("audio_sync_group_is_playing", F_AudioSyncGroupIsPlaying, 1, 0);
    RegisterBuiltinFunction("audio_sync_group_debug", F_AudioSyncGroupDebug, 1, 0);
    RegisterBuiltinFunction("audio_debug", F_AudioDebug, 1, 0);
    // Registered last, after the rows above.
    InitSoundMusicFunctions();
}
