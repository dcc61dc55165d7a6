/*
 * Turns a room's stored list of sequence indices into elements on one new layer. The loader checks
 * the list against the file, copies it into native integers and passes it to the table method,
 * which creates the layer and fills it.
 */
#include "sequence/room_sequences.h"

#include <vector>

#include "core/byte_order.h"
#include "game/data_file.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"
#include "sequence/sequence_tables.h"

void SequenceManagerTables::AddRoomSequenceElements(CRoom* room, const int32_t* list, int32_t count)
{
    if (room == nullptr || count <= 0) return;
    RoomLayer* layer = CreateNamedLayer(room, 0, "Sequence");
    if (layer->id > HighestLayerId) SetHighestLayerId(layer->id);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = list[i];
        // A bad index drops that one entry and the rest still load; the range tests come first, so
        // the lookup gets no index outside the tables.
        if (index < 0 || index >= sequenceCount || index >= sequenceCapacity || IntArray_Get(index) == nullptr)
            continue;
        auto* element = ElementPool_Take<SequenceElement>();
        element->sequenceIndex = index;
        element->sequenceInstanceId = -1;
        element->x = 0.0f;
        element->y = 0.0f;
        AddElementToLayer(room, layer, element, false);
    }
}

bool SequenceManager_LoadRoomSequences(CRoom* room, const DataImage& file, uint32_t listOffset, std::string* error)
{
    if (room == nullptr || listOffset == 0) return true;
    uint32_t count = 0;
    // Dividing the space left avoids overflow from multiplying the count: a 100-byte file with its
    // list at 80 admits (100 - 80 - 4) / 4 = 4 entries.
    if (!file.U32(listOffset, &count) || count > (file.size - listOffset - 4) / 4) {
        if (error) *error = DataFile_Error("ROOM", listOffset, "sequence list outside the file");
        return false;
    }
    std::vector<int32_t> list(count);
    for (uint32_t i = 0; i < count; ++i) list[i] = int32_t(ReadLE32(file.base + listOffset + 4 + 4 * size_t(i)));
    if (!LayerPoolsReady) LayerPools_Init();
    SequenceManager.AddRoomSequenceElements(room, list.data(), int32_t(count));
    return true;
}
