// The entry points live in layer_reader.cpp and layer_operations.cpp.
#include "room/layer_seam.h"
