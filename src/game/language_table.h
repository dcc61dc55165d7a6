// The language table of the LANG chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the LANG chunk (data offset and size inside the image).
bool LANG_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
