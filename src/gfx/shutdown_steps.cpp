#include <cstddef>

#include "gfx/shutdown_steps.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_buffer.h"
#include "gfx/vertex_format.h"

// Vertex buffers go with the formats they were built in.
void VertexFormats_Shutdown()
{
    VertexBuffer_FreeAll();
    VertexFormat_FreeAll();
}
void Textures_Shutdown() { Texture_FreeAll(); }
