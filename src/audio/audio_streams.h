// Streams: sound records made at run time for an Ogg Vorbis file the game
// names (save area first, then the game folder), played through the Ogg
// decoder like any streamed sound. A destroyed stream is no longer found;
// the Ogg side frees its record once no channel plays it.
//
// Also the audio layer's side of sync groups (the decoding and mixing is the
// Ogg side's) and the audio debug switches, which set the debug overlay's
// flags word.
#pragma once

#include <cstdint>

// The new stream's id, or -1 when the file is in neither place.
int32_t Audio_CreateStream(const char* fileName);
// 1, or -1 for an id that names no stream record (any more).
int32_t Audio_DestroyStream(int32_t id);

// A new sync group's index.
int32_t Audio_CreateSyncGroup(bool looping);
void Audio_DestroySyncGroup(int32_t group);
// Adds a compressed or streamed sound to the group: its slot, or -1.
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);

// The overlay's flags become the audio panel's bit alone (16), or 0.
void Audio_Debug(bool enable);
// The overlay's flags become the sync-group panel's bit alone (32), or 0 for
// group -1; the group is the one the panel shows.
void Audio_SyncGroupDebug(int32_t group);
