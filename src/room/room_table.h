// The room table and the room order; the ROOM chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the ROOM chunk (data offset and size inside the image).
bool ROOM_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
