// The script-level input recorder: a recording of every frame's input in a
// growable buffer, saved zlib-compressed to the save area, and the playback
// of such a file, which replaces each frame's input from it.
//
// The recording file inflates to (little-endian, no padding):
//
//   0   int32 20817
//   4   the random generator: seed, state index, its 16 words (uint32)
//   76  int32 0
//   80  int32 frame count (patched when the recording is saved)
//   84  int32 flags
//   88  the recorder's name text and a 0 byte (0x04 0x00 while none is set)
//   ... one frame record per frame, every value an int32
//
// A frame record holds, when flags bit 1 is set, the mouse of all ten
// devices, else with bit 0 device 0's (x, y, last button, button, held /
// released / pressed of buttons 1..5, wheel up, wheel down: 21 values a
// device); then with bit 2 the keyboard (last key, key, held / released /
// pressed of keys 0..255, then the any-key pressed, released and held flags:
// 773 values). Playback restores the generator when it loads, so a replayed
// run draws the same random numbers.
//
// The file is untrusted: the header is checked for its whole length before
// anything is taken from it, and a frame is played only while a whole frame
// record remains. Main thread only.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kInputRecordingVersion = 20817;
inline constexpr int32_t kRecordFlagDevice0 = 1;
inline constexpr int32_t kRecordFlagAllDevices = 2;
inline constexpr int32_t kRecordFlagKeyboard = 4;
// Bytes of the header before the name text.
inline constexpr int32_t kRecordingHeaderFixed = 88;
inline constexpr int32_t kRecordingCountOffset = 80;
inline constexpr int32_t kRecordedDeviceBytes = 21 * 4;
inline constexpr int32_t kRecordedKeyboardBytes = 773 * 4;

struct InputRecorder {
    // The text read from the last loaded playback file, written into every
    // new recording; none at first.
    bool hasName = false;
    std::string name;
    int32_t reserved = 0;
    int32_t RecordBuffer = -1;
    int32_t PlayBuffer = -1;
    int32_t frameCount = 0;
    int32_t countPosition = 0;
    int32_t playSize = 0;
    int32_t flags = 0;
    int32_t frameIndex = 0;
    bool playing = false;
    bool recording = false;
    // The last load read a whole header of the right version: only then does
    // IO_BeginPlayback start.
    bool loaded = false;
};

extern InputRecorder g_InputRecorder;

// Bytes of one frame record for the flags.
int32_t InputRecorder_FrameRecordSize(int32_t flags);

void IO_StartRecording(int32_t flags);
void IO_RecordFrame();
void IO_SaveRecording(const char* fileName);
void IO_StartPlayback(const char* fileName);
// The load from bytes already in memory (the file's zlib stream); what
// IO_StartPlayback does once the file is read.
void IO_StartPlaybackFromBytes(const uint8_t* bytes, int32_t count);
void IO_BeginPlayback();
void IO_PlaybackFrame();
void IO_StopPlayback();
void IO_StopRecording();

// Idle again, both buffers freed (game restart and tests).
void InputRecorder_Reset();
