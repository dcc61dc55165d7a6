// The script-level input recorder: gxc_record_input_playback starts a
// recording, gxc_save_input_playback writes it to the save area and
// gxc_input_playback loads a recording and starts playing it.
#include <string>

#include "input/input_recorder.h"
#include "net/platform_families.h"
#include "vm/arg_getters.h"

namespace {

void F_InputPlayback(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const std::string file = GetArgString(args, 0);
    IO_StartPlayback(file.c_str());
    IO_BeginPlayback();
}

void F_RecordInputPlayback(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    IO_StartRecording(GetArgInt32(args, 0));
}

void F_SaveInputPlayback(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const std::string file = GetArgString(args, 0);
    IO_SaveRecording(file.c_str());
}

constexpr PlatformBuiltinRow kInputRecordingRows[] = {
    {"gxc_input_playback", F_InputPlayback, 1},
    {"gxc_record_input_playback", F_RecordInputPlayback, 1},
    {"gxc_save_input_playback", F_SaveInputPlayback, 1},
};

}  // namespace

void RegisterInputRecordingBuiltins() { RegisterPlatformRows(kInputRecordingRows); }
