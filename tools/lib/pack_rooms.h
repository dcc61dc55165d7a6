// What the rooms section shares with the layers of a room: the instance
// fields (instance layers place their instances through them) and the
// room's layer list, read before instance ids are given out.
#pragma once

#include <json-c/json.h>

#include <cstddef>
#include <string>
#include <vector>

#include "layers_chunk_writer.h"
#include "pack_context.h"
#include "rooms_chunk_writer.h"

namespace kvtool {

// Reads one instance at `path`; `number` is its place in the room's
// instance list (it names the instance's generated creation code).
bool PackRoomInstance(PackContext& ctx, json_object* json, const std::string& path, const std::string& roomName,
                      size_t number, RoomInstanceSpec* in);

// A room's layers with, for each layer, the places in the room's instance
// list of the instances it holds (their ids are known only once every room
// is read).
struct PackedLayers {
    std::vector<LayerSpec> layers;
    std::vector<std::vector<size_t>> instancesOf;
};

// Reads the member "layers" of the room fields f; instance layers append
// their instances to room->instances. A room with layers gets the layer
// record offset.
bool PackRoomLayers(PackContext& ctx, PackFields& f, RoomSpec* room, PackedLayers* out);
// Fills each instance layer's ids from the numbered instances.
void ResolveLayerInstances(const RoomSpec& room, PackedLayers* layers);

}  // namespace kvtool
