// Saved games: game_save writes the whole state of the running game (run
// state, globals, cameras, every running room with its instances, virtual
// keys) into a buffer and then into a file of the save area; game_load and
// game_load_buffer queue a buffer that the next frame step reads back first
// thing, through ApplyQueuedGameLoad.
//
// A saved game is outside input: every part checks its counts and lengths
// against the bytes left and sane limits before it allocates, and a load
// changes nothing unless the whole save reads back and hangs together (see
// game_load.cpp). A failed load names what was wrong on the debug console
// ("WARNING: Game load failed, ...") and the game runs on exactly as it was;
// a save of another version fails with no message, one made for a game with
// another global count raises "Save game format has changed". Main thread
// only.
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
// Reads the whole save from the buffer's start and applies it when every
// part read back; true when applied (game_load.cpp).
bool LoadSavedGame(IBuffer* buffer);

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
// Run first in the frame step: reads the queued save, if any; true when it
// was applied.
bool ApplyQueuedGameLoad();
// The room table header and the rooms, then the current room's run-time
// tables re-made; false, changing nothing, when they do not read back or the
// current room index names no saved room.
[[nodiscard]] bool LoadGameFromBuffer(SaveReader& reader);

// Forgets a queued load (end of a run and tests); a file's buffer is freed.
void GameLoad_ClearQueue();
