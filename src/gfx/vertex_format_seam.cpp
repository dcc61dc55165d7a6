/*
 * Answers every format lookup with null, so callers always take their unknown-format path.
 */
#include "gfx/vertex_format_seam.h"

VertexFormat* FindVertexFormat(uint32_t) { return nullptr; }
