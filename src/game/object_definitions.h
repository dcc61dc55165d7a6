// Object definitions: the OBJT chunk, parents, children and event maps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the OBJT chunk (data offset and size inside the image).
bool OBJT_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
