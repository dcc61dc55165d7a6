// The room record's entry points into the layer system: the ROOM reader
// reads layer records with ReadRoomLayers, CRoom::CopyFrom builds a running
// room's layers with BuildRoomLayers, and CRoom::Reset gives them back with
// FreeRoomLayers.
#pragma once

#include "room/layer_operations.h"
#include "room/layer_reader.h"
