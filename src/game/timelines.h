// Timelines: the TMLN chunk and moment operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the TMLN chunk (data offset and size inside the image).
bool TMLN_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
