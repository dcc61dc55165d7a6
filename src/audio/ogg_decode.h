// Ogg Vorbis decoding through Tremor: the memory data source over a sound's
// compressed bytes, opening a streamed sound's file, reading a sound's stream
// information, and decoding a whole sound into one 16-bit mixer buffer.
//
// Ogg bytes come from the data file, audio-group files or files beside the
// game: untrusted. The data source never reads outside the bytes it was given,
// and sizes derived from the stream are checked before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include <tremor/ivorbisfile.h>

struct SoundAsset;

// The read position over one block of compressed bytes.
struct OggMemSource {
    const uint8_t* data = nullptr;
    size_t length = 0;
    size_t position = 0;
};

size_t OggMem_Read(void* destination, size_t size, size_t count, void* source);
int OggMem_Seek(void* source, ogg_int64_t offset, int origin);
int OggMem_Close(void* source);
long OggMem_Tell(void* source);
// The four above as one table for ov_open_callbacks.
ov_callbacks OggMem_Callbacks();

// Opens the file at the UTF-8 path for binary reading and the decoder on it.
// 0, -1 when the file does not open, or the decoder's error (the file is
// closed then). On success the decoder owns the file (ov_clear closes it).
int Ogg_OpenFile(const char* utf8Path, OggVorbis_File* file);

// Gives a streamed sound without a resolved path one: its file name resolved
// for reading, kept when the file exists in the game's folder. False when the
// sound still has no path. `loud` reports a missing file on the DebugConsole.
bool Ogg_ResolvePath(SoundAsset* sound, bool loud);

// Opens the sound (its file, or its in-memory data), stores its rate, channel
// count, total sample frames and length, and closes the decoder again.
void Ogg_ReadSoundInfo(SoundAsset* sound);
// The same after resolving the path of a streamed sound silently.
void Ogg_ResolveSoundInfo(SoundAsset* sound);

// Decodes the sound's whole compressed data into a new mixer buffer holding
// 16-bit mono or stereo samples; the buffer's name, or 0. The samples are a
// tracked block the caller hands to the buffer with alBufferOwnData.
uint32_t DecompressOgg(SoundAsset* sound);

// The decoded byte count of `frames` sample frames of `channels` channels as
// whole-sound buffers store them (2 bytes mono, 4 stereo), or -1 when the
// count is unknown (negative) or the bytes would not fit one buffer.
int64_t Ogg_WholeSoundBytes(int64_t frames, int32_t channels);
