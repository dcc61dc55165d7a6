// libFuzzer target over the saved-game reader: untrusted bytes go through the
// whole load (run state, globals, cameras, rooms, virtual keys) or straight
// into one of its parts, so a part deep inside a save is reached without the
// parts before it having to read back. Nothing may read outside the buffer,
// allocate from an unchecked count or leave the rooms half-linked, and the
// whole load runs over a running game (a known save loaded first): when it
// fails, a save made after it must equal one made before it.
//
// Input layout:
//   byte 0   which reader (mod 5): 0 the queued load, 1 the room table and
//            rooms, 2 one room record, 3 the camera table, 4 one instance record
//   then     the bytes it reads
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/save_record_io.h"
#include "fuzz_runtime.h"
#include "game/game_save.h"
#include "game/instance.h"
#include "game/instance_save.h"
#include "gfx/camera.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "save_file_fuzz.h"

namespace {

int32_t BufferOf(const void* bytes, size_t size)
{
    const int32_t index = CreateBuffer(static_cast<int32_t>(size), BUFFER_GROW, 1);
    IBuffer* buffer = GetBuffer(index);
    if (!buffer) return -1;
    if (size > 0) std::memcpy(buffer->data, bytes, size);
    buffer->usedSize = static_cast<int32_t>(size);
    return index;
}

bool Load(int32_t index)
{
    if (!QueueGameLoadFromBuffer(index)) return false;
    try {
        return ApplyQueuedGameLoad();
    } catch (const QvZSLException&) {
        return false;  // "Save game format has changed", raised before anything changed
    }
}

std::vector<uint8_t> SaveBytes()
{
    const int32_t index = CreateBuffer(1024, BUFFER_GROW, 1);
    std::vector<uint8_t> out;
    if (IBuffer* b = GetBuffer(index)) {
        SaveGameToBuffer(index);
        out.assign(b->data, b->data + b->position);
        FreeBuffer(index);
    }
    return out;
}

// The input's load over a running game.
void LoadOverAGame(int32_t input)
{
    const std::string game = savefuzz::WholeGame();
    const int32_t base = BufferOf(game.data(), game.size());
    if (!Load(base)) __builtin_trap();  // the known save must load
    FreeBuffer(base);
    SaveBytes();  // boxes the first save brings up to date
    const std::vector<uint8_t> before = SaveBytes();
    if (!Load(input) && SaveBytes() != before) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20)) return 0;
    fuzzing::RuntimeLife life;
    if (!life.Started()) return 0;
    LayerPools_Init();
    const int32_t length = static_cast<int32_t>(size - 1);
    const int32_t index = CreateBuffer(length, BUFFER_GROW, 1);
    IBuffer* buffer = GetBuffer(index);
    if (!buffer) return 0;
    if (length > 0) std::memcpy(buffer->data, data + 1, static_cast<size_t>(length));
    buffer->usedSize = length;
    SaveReader reader(buffer);
    try {
        switch (data[0] % 5) {
        case 0:
            LoadOverAGame(index);
            break;
        case 1:
            (void)LoadGameFromBuffer(reader);
            break;
        case 2: {
            CRoom room;
            (void)room.Deserialise(reader, false);
            room.DeleteActiveInstances();
            room.DeleteDeactivatedInstances();
            FreeRoomLayers(&room);
            break;
        }
        case 3:
            (void)CameraManager_Load(reader);
            break;
        default: {
            auto* instance = new CInstance(0, 0, 0, -1, false);
            (void)Instance_ReadSave(instance, reader, false);
            delete instance;
            break;
        }
        }
    } catch (const QvZSLException&) {
        // A damaged globals part reports itself as a runtime error.
    }
    GameLoad_ClearQueue();
    if (GetBuffer(index)) FreeBuffer(index);
    return 0;
}
