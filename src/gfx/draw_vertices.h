// The two built-in 2-D vertex layouts as the drawing code writes them.
#pragma once

#include <cstdint>

struct Vertex16 {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(Vertex16) == 16);

struct Vertex24 {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(Vertex24) == 24);
