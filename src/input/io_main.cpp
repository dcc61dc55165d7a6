// The input life cycle and the per-frame update: start-up, the frame's
// snapshot of the live input (or of the "-playback" file), the "-record"
// file, shutdown.
#include <cstdio>
#include <cstring>

#include "game/command_line.h"
#include "input/gamepad_device.h"
#include "input/input_frame_block.h"
#include "input/input_recorder.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"

namespace {

// The "-record" or "-playback" file; null when neither was asked for or the
// file could not be opened.
std::FILE* s_inputFile = nullptr;
bool s_playback = false;
bool s_record = false;

void CloseInputFile()
{
    if (s_inputFile) std::fclose(s_inputFile);
    s_inputFile = nullptr;
}

void OpenInputFile()
{
    CloseInputFile();
    s_playback = g_CommandLine.playbackInput;
    // Playing back wins: the record request is dropped.
    s_record = g_CommandLine.recordInput && !s_playback;
    if ((!s_playback && !s_record) || g_CommandLine.inputFile.empty()) return;
    s_inputFile = std::fopen(g_CommandLine.inputFile.c_str(), s_playback ? "rb" : "w+b");
    if (s_inputFile) std::setvbuf(s_inputFile, nullptr, _IONBF, 0);
}

void ClearFrameEdges()
{
    std::memset(g_KeyPressed, 0, sizeof g_KeyPressed);
    std::memset(g_KeyReleased, 0, sizeof g_KeyReleased);
    std::memset(g_MouseWheelUp, 0, sizeof g_MouseWheelUp);
    std::memset(g_MouseWheelDown, 0, sizeof g_MouseWheelDown);
    std::memset(g_MousePressed, 0, sizeof g_MousePressed);
    std::memset(g_MouseReleased, 0, sizeof g_MouseReleased);
}

}  // namespace

void IO_Init()
{
    std::memset(g_FramePointerRecords, 0, sizeof g_FramePointerRecords);
    IO_Clear();
    IO_ResetKeyMap();
    IO_ResetWindowInputTaken();
    OpenInputFile();
    VirtualKey_CreateTable();
}

void IO_Update()
{
    ClearFrameEdges();
    if (s_playback) {
        // Only the file drives the frame: past its end the last block's held
        // state stays.
        if (s_inputFile && !std::feof(s_inputFile)) IO_ReadFrameBlock(s_inputFile);
    } else {
        IO_TakeWindowInput();
        Gamepad_Update();
        VirtualKey_Update();
        if (g_InputRecorder.recording)
            IO_RecordFrame();
        else if (g_InputRecorder.playing)
            IO_PlaybackFrame();
    }
    if (s_record && s_inputFile) {
        IO_WriteFrameBlock(s_inputFile);
        std::fflush(s_inputFile);
    }
}

void IO_Shutdown()
{
    Gamepad_DestroyAll();
    CloseInputFile();
    s_playback = s_record = false;
    VirtualKey_FreeTable();
}
