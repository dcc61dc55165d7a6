#include "room/layer_seam.h"

bool ReadRoomLayers(CRoom*, const DataImage&, uint32_t, std::string*) { return true; }
void BuildRoomLayers(CRoom*, const CRoom*) {}
void FreeRoomLayers(CRoom*) {}
