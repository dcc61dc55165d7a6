// Binary buffers and the rendering side on software GL: surface pixels read
// into a buffer and written back, and vertex-buffer bytes copied into buffers
// (unchanged byte order), with the checks of the built-ins that do it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/builtins_buffer.h"
#include "data/file_test_env.h"
#include "graphic_builtins_support.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_buffer.h"
#include "gfx/vertex_format.h"

namespace {

using file_test::Arg;

// The file tests' call helper, reached without their folders.
struct Caller : file_test::FileTestEnv {
    using FileTestEnv::Call;
};

// Red sits in the lowest byte and alpha in the highest, so red is stored in memory as FF 00 00 FF.
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00;

// Adds the buffer and vertex built-ins to the GL fixture, with helpers to call them by name, make
// a surface of one colour and read a surface back.
class BufferPixelsGL : public graphictest::GraphicGLTest {
protected:
    void SetUp() override
    {
        GraphicGLTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the set-up would carry on after the failure.
        if (HasFatalFailure()) return;
        InitBufferFunctions();
        InitVertexFormatFunctions();
        InitVertexBuilderFunctions();
    }
    void TearDown() override
    {
        // Both kinds of buffer live in global tables and would otherwise carry over into the next
        // test. They go before the base class takes down its own part.
        FreeAllBuffers();
        VertexBuffer_FreeAll();
        GraphicGLTest::TearDown();
    }
    static file_test::CallResult Run(const char* name, std::vector<Arg> args)
    {
        return Caller::Call(name, std::move(args));
    }
    // Makes the surface the target in slot 0, clears it and resets the target before returning;
    // without the reset, later drawing would still go to this surface.
    static int32_t Filled(int32_t w, int32_t h, uint32_t colour)
    {
        const int32_t id = Surface_Create(w, h);
        EXPECT_TRUE(Surface_SetTarget(0, id));
        Graphics::Clear(colour, 1.0f, 3);
        EXPECT_TRUE(Surface_ResetTarget());
        return id;
    }
    // Flushes first so that drawing still queued is part of what is read. The array that
    // ReadSurfacePixels returns belongs to the caller, hence the copy into a vector followed by
    // MemoryManager::Free.
    static std::vector<uint32_t> Pixels(int32_t id)
    {
        const int32_t w = Surface_GetWidth(id), h = Surface_GetHeight(id);
        GPUTexture* t = Texture_GetGPUTexture(Surface_Get(id)->texture);
        Graphics::Flush();
        uint32_t* p = Graphics::ReadSurfacePixels(t, 0, 0, w, h);
        std::vector<uint32_t> out(p, p + w * h);
        MemoryManager::Free(p);
        return out;
    }
};

TEST_F(BufferPixelsGL, SurfaceRowsLandAtTheOffsetAndGoBack)
{
    const int32_t red = Filled(4, 2, kRed);
    // Four bytes are too few on purpose: 4 x 2 pixels of 4 bytes at offset 4 end at 36, so the
    // buffer has to grow during the call.
    const int32_t b = CreateBuffer(4, BUFFER_GROW, 1);
    EXPECT_EQ(Run("buffer_get_surface", {Arg(b), Arg(red), Arg(4.0)}).error, "");
    IBuffer* buffer = GetBuffer(b);
    // The capacity may exceed what was written, so it gets a lower bound, whereas the used size
    // and the position must be exactly 36.
    ASSERT_GE(buffer->size, 4 + 32);  // grown by doubling
    EXPECT_EQ(buffer->usedSize, 36);
    EXPECT_EQ(buffer->position, 36);
    for (int i = 0; i < 8; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, buffer->data + 4 + 4 * i, 4);
        EXPECT_EQ(pixel, kRed) << i;
    }
    // A fixed buffer too small for a row takes none.
    const int32_t small = CreateBuffer(10, BUFFER_FIXED, 1);
    // A row takes 16 bytes and the buffer has 10. No part of a row may be written, so the first
    // byte keeps its 0.
    Run("buffer_get_surface", {Arg(small), Arg(red), Arg(0.0)});
    EXPECT_EQ(GetBuffer(small)->data[0], 0);

    // Green pixels from offset 1 (not on a 4-byte boundary) into the surface.
    const int32_t green = CreateBuffer(33, BUFFER_FIXED, 1);
    // memcpy is needed because these addresses are not aligned for a uint32_t.
    for (int i = 0; i < 8; ++i) std::memcpy(GetBuffer(green)->data + 1 + 4 * i, &kGreen, 4);
    Run("buffer_set_surface", {Arg(green), Arg(red), Arg(1.0)});
    for (uint32_t p : Pixels(red)) EXPECT_EQ(p, kGreen);
    // Offsets that leave too few bytes, or lie before the start, change nothing.
    const int32_t other = Filled(4, 2, kRed);
    Run("buffer_set_surface", {Arg(green), Arg(other), Arg(2.0)});
    Run("buffer_set_surface", {Arg(green), Arg(other), Arg(-1.0)});
    for (uint32_t p : Pixels(other)) EXPECT_EQ(p, kRed);
}

class BufferVertexGL : public BufferPixelsGL {
protected:
    // A vertex buffer of n vertices of a position-and-colour format.
    int32_t Built(int n, uint32_t* stride)
    {
        // The calls depend on their order: the format is begun, gets its elements and is ended,
        // which yields the id that vertex_begin needs below.
        Run("vertex_format_begin", {});
        Run("vertex_format_add_position", {});
        Run("vertex_format_add_colour", {});
        const double format = Run("vertex_format_end", {}).Real();
        *stride = FindVertexFormat(static_cast<uint32_t>(format))->stride;
        const double vb = Run("vertex_create_buffer", {}).Real();
        Run("vertex_begin", {Arg(vb), Arg(format)});
        for (int i = 0; i < n; ++i) {
            // Position and colour both depend on i, so no two vertices have the same bytes and a
            // copy from the wrong start vertex cannot compare equal.
            Run("vertex_position", {Arg(vb), Arg(double(i)), Arg(double(-i))});
            Run("vertex_argb", {Arg(vb), Arg(double(i))});
        }
        Run("vertex_end", {Arg(vb)});
        return static_cast<int32_t>(vb);
    }
};

TEST_F(BufferVertexGL, VertexBytesAreCopiedUnchanged)
{
    uint32_t stride = 0;
    const int32_t vb = Built(3, &stride);
    ASSERT_GT(stride, 0u);
    const VertexBuffer* v = VertexBuffer_Get(vb);
    const int32_t whole = static_cast<int32_t>(Run("buffer_create_from_vertex_buffer", {Arg(vb), Arg(BUFFER_FIXED), Arg(1.0)}).Real());
    ASSERT_NE(GetBuffer(whole), nullptr);
    EXPECT_EQ(GetBuffer(whole)->size, int32_t(3 * stride));
    EXPECT_EQ(std::memcmp(GetBuffer(whole)->data, v->data, 3 * stride), 0);

    // After the type and alignment come the start vertex and the count. Starting at 1 of 3
    // vertices leaves 2, so the 10 asked for become 2.
    const int32_t part = static_cast<int32_t>(
        Run("buffer_create_from_vertex_buffer_ext", {Arg(vb), Arg(BUFFER_GROW), Arg(1.0), Arg(1.0), Arg(10.0)}).Real());
    ASSERT_NE(GetBuffer(part), nullptr);
    EXPECT_EQ(GetBuffer(part)->size, int32_t(2 * stride)) << "the count is cut to the vertices there";
    EXPECT_EQ(std::memcmp(GetBuffer(part)->data, v->data + stride, 2 * stride), 0);

    const int32_t dest = CreateBuffer(0, BUFFER_GROW, 1);
    // Copies one vertex, number 2, to offset 4 of an empty growing buffer. The size ends up at
    // exactly 4 + stride, with the first four bytes skipped over.
    Run("buffer_copy_from_vertex_buffer", {Arg(vb), Arg(2.0), Arg(1.0), Arg(dest), Arg(4.0)});
    EXPECT_EQ(GetBuffer(dest)->size, int32_t(4 + stride));
    EXPECT_EQ(std::memcmp(GetBuffer(dest)->data + 4, v->data + 2 * stride, stride), 0);

    // The bad values, in turn: alignment 0, count 0, start vertex 3 where 0 to 2 exist, start
    // vertex -1, and a destination index that this test never created. Each message begins with
    // the name of the built-in that was called.
    const struct {
        const char* name;
        std::vector<double> args;
        const char* error;
    } cases[] = {
        {"buffer_create_from_vertex_buffer", {double(vb), 1, 0}, "buffer_create_from_vertex_buffer: Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {double(vb), 1, 1, 0, 0},
         "buffer_create_from_vertex_buffer_ext: Specified number of verts invalid."},
        {"buffer_create_from_vertex_buffer_ext", {double(vb), 1, 1, 3, 1},
         "buffer_create_from_vertex_buffer_ext: Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {double(vb), -1, 1, double(dest), 0},
         "buffer_copy_from_vertex_buffer: Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {double(vb), 0, 1, 99, 0},
         "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index"},
    };
    for (const auto& c : cases) {
        std::vector<Arg> args;
        for (double a : c.args) args.emplace_back(a);
        EXPECT_EQ(Run(c.name, std::move(args)).error, c.error) << c.name;
    }
    // No vertex_begin or vertex_end follows, so this buffer exists but holds no vertices, which is
    // an error of its own.
    const int32_t empty = static_cast<int32_t>(Run("vertex_create_buffer", {}).Real());
    EXPECT_EQ(Run("buffer_create_from_vertex_buffer", {Arg(empty), Arg(1.0), Arg(1.0)}).error,
              "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer.");
}

}  // namespace
