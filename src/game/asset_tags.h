// Asset tags: the TAGS chunk and the tag operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the TAGS chunk (data offset and size inside the image).
bool TAGS_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
