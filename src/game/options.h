// Game options: the OPTN chunk, option flags and constants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the OPTN chunk (data offset and size inside the image).
bool OPTN_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
