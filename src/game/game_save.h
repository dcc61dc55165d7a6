// Saved games: game_save writes the whole state of the running game (run
// state, globals, cameras, every running room with its instances, virtual
// keys) into a buffer and then into a file of the save area; game_load and
// game_load_buffer queue a buffer that the next frame step reads back first
// thing, through ApplyQueuedGameLoad.
//
// A saved game is outside input: every part checks its counts and lengths
// against the bytes left and sane limits before it allocates, and a part that
// does not read back ends the load there (the parts read before it stay, the
// game runs on). Main thread only.
#pragma once

#include <cstdint>

class IBuffer;
class SaveReader;

inline constexpr int32_t kSaveGameVersion = 852;
inline constexpr int32_t kSaveGameBufferSize = 131072;

// The run-state part: version, game id, room, pending room change,
// transition, score, lives and health with their flags and captions, cursor,
// draw-event switch.
void WriteGameState(IBuffer* buffer);
// False (nothing changed) for a version other than 852 or a short part.
[[nodiscard]] bool ReadGameState(SaveReader& reader);

// game_save: true when the file was written.
bool SaveGame(const char* fileName);
// game_save_buffer: writes at the buffer's position; false when there is no
// such buffer.
bool SaveGameToBuffer(int32_t bufferIndex);
// game_load: reads the file (save area first, then the game folder) into a
// buffer of its own and queues it; false with a warning when nothing was queued.
bool QueueGameLoad(const char* fileName);
// game_load_buffer: queues the game's buffer (it stays the game's); true when queued.
bool QueueGameLoadFromBuffer(int32_t bufferIndex);
// Run first in the frame step: reads the queued save, if any; true when every
// part was read.
bool ApplyQueuedGameLoad();
// The room table header and the rooms, then the current room's run-time
// tables re-made.
[[nodiscard]] bool LoadGameFromBuffer(SaveReader& reader);

// Forgets a queued load (end of a run and tests); a file's buffer is freed.
void GameLoad_ClearQueue();
