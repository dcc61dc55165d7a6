// Vertex buffers: building with the checked and the unchecked writers, the
// block's growth, freezing, submitting (one batch allocation or chunks of
// whole primitives), creation from binary buffers, and every error text.
#include "shader_support.h"

#include "data/buffer_table.h"
#include "game/startup.h"
#include "gfx/texture_table.h"
#include "support/recording_console.h"

namespace {

using shadertest::Real;
using shadertest::ShaderBuiltinTest;

// Tests build buffers through the built-ins and then look at the VertexBuffer record or at the
// draws the recording device kept. Format and Built chain the calls in the order they need: format
// begin to end, then create, begin, write and end.
class VertexBufferTest : public ShaderBuiltinTest {
protected:
    void TearDown() override
    {
        // The choice of handlers outlives a test. Restoring it here also covers a test that
        // switched to the unchecked writers and returned early on a failed ASSERT.
        VertexBuilder_SelectHandlers(true);
        FreeAllBuffers();
        ShaderBuiltinTest::TearDown();
    }
    // A format of the named adders; its id.
    double Format(const std::vector<const char*>& adders)
    {
        // The adders run in list order, and that order is the layout of the vertex: position then
        // colour gives bytes 0..7 and 8..11, a stride of 12.
        Call("vertex_format_begin", {});
        for (const char* a : adders) Call(a, {});
        return Number("vertex_format_end", {});
    }
    double PositionColour() { return Format({"vertex_format_add_position", "vertex_format_add_colour"}); }
    // n vertices (i, -i) with colour i, ended.
    double Built(double format, int n)
    {
        // The format must be position then colour, as PositionColour makes it, because the loop
        // writes exactly these two per vertex. Vertex i carries its own number in x and in the
        // colour, so a test can tell which vertex arrived where.
        const double vb = Number("vertex_create_buffer", {});
        Call("vertex_begin", {Real(vb), Real(format)});
        for (int i = 0; i < n; ++i) {
            Call("vertex_position", {Real(vb), Real(i), Real(-i)});
            Call("vertex_argb", {Real(vb), Real(i)});
        }
        Call("vertex_end", {Real(vb)});
        return vb;
    }
    // Sums the draws from index from onwards. Callers note draws.size() before they submit, which
    // keeps earlier draws out of the sum and lets one submit be split over several draws.
    size_t VerticesDrawn(size_t from) const
    {
        size_t n = 0;
        for (size_t i = from; i < device_->draws.size(); ++i) n += device_->draws[i].count;
        return n;
    }
};

TEST_F(VertexBufferTest, TheBlockStartsAt256AndGrowsByHalfPlusAVertex)
{
    const double format = PositionColour();
    // Asks for 10 bytes, less than one 12-byte vertex, and gets the minimum block instead.
    const double vb = Number("vertex_create_buffer_ext", {Real(10)});
    EXPECT_EQ(Number("vertex_get_buffer_size", {Real(vb)}), 256.0);
    Call("vertex_begin", {Real(vb), Real(format)});
    // 21 vertices fill 252 of the 256 bytes; the last one needs 264, so the block has to grow
    // exactly once.
    for (int i = 0; i < 22; ++i) {
        Call("vertex_position", {Real(vb), Real(i), Real(i)});
        Call("vertex_colour", {Real(vb), Real(0x123456), Real(0.5)});
    }
    // The 22nd vertex (bytes 252..263) did not fit: 256 + 12 + 128.
    EXPECT_EQ(Number("vertex_get_buffer_size", {Real(vb)}), 396.0);
    EXPECT_EQ(Number("vertex_get_number", {Real(vb)}), 22.0);
    const VertexBuffer* b = VertexBuffer_Get(int32_t(vb));
    uint32_t colour = 0;
    // Byte 12 x 21 + 8 = 260 is the colour of the last vertex, the first one stored after the
    // growth.
    std::memcpy(&colour, b->data + 12 * 21 + 8, 4);
    EXPECT_EQ(colour, 0x7F123456u);  // trunc(0.5 x 255) = 127
    EXPECT_EQ(Number("vertex_create_buffer", {}), 1.0);
    EXPECT_EQ(Raised("vertex_create_buffer", {Real(1)}), "vertex_create_buffer: Illegal argument count");
    EXPECT_EQ(Raised("vertex_get_buffer_size", {Real(9)}), "Vertex Buffer index is out of range");
    // An unknown index is answered with 0 here, while vertex_get_buffer_size raises an error for
    // the same index.
    EXPECT_EQ(Number("vertex_get_number", {Real(9)}), 0.0);
    EXPECT_EQ(VertexBuffer_TableCapacity(), 32);
}

TEST_F(VertexBufferTest, WritingOutOfOrderWarnsPerVertexAndStillStoresTheVertex)
{
    const double format = PositionColour();
    const double vb = Number("vertex_create_buffer", {});
    testsupport::RecordingConsole out;
    // Declared after out, so it is destroyed first and the console never points to a dead object.
    testsupport::ConsoleCapture capture(OutputConsole, out);
    Call("vertex_begin", {Real(vb), Real(format)});
    for (int i = 0; i < 2; ++i) {
        // The format declares the position first, so each vertex begins with the wrong element.
        // Two calls per vertex still give one warning, hence two in all for two vertices.
        Call("vertex_argb", {Real(vb), Real(0xAABBCCDD)});
        Call("vertex_position", {Real(vb), Real(3), Real(4)});
    }
    EXPECT_EQ(out.calls.size(), 2u);
    EXPECT_EQ(out.text.find("warning - vertex_argb - vertex buffer is being filled out of order, should be filled in "
                            "same order as format declaration\n"),
              0u);
    const VertexBuffer* b = VertexBuffer_Get(int32_t(vb));
    EXPECT_EQ(b->vertexCount, 2);
    float xy[2];
    uint32_t colour = 0;
    // The second vertex starts at byte 12. Its position lies at 12..19 and its colour at 20..23,
    // so each element went to its declared offset and not to the place its call order would give.
    std::memcpy(xy, b->data + 12, 8);
    std::memcpy(&colour, b->data + 20, 4);
    EXPECT_EQ(xy[0], 3.0f);
    EXPECT_EQ(xy[1], 4.0f);
    EXPECT_EQ(colour, 0xAABBCCDDu);
}

TEST_F(VertexBufferTest, BuildingErrorsLeaveTheBufferAsItWas)
{
    const double format = PositionColour();
    const double vb = Number("vertex_create_buffer", {});
    EXPECT_EQ(Raised("vertex_position", {Real(vb), Real(0), Real(0)}),
              "VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    Call("vertex_begin", {Real(vb), Real(format)});
    // Leaves the vertex half written. The failing calls that follow must not change that state, or
    // the vertex_argb further down would not complete exactly one vertex.
    Call("vertex_position", {Real(vb), Real(1), Real(2)});
    EXPECT_EQ(Raised("vertex_position", {Real(vb), Real(1), Real(2)}),
              "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    EXPECT_EQ(Raised("vertex_normal", {Real(vb), Real(0), Real(0), Real(1)}),
              "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    EXPECT_EQ(Raised("vertex_float3", {Real(vb), Real(0), Real(0), Real(1)}),
              "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    EXPECT_EQ(Raised("vertex_position", {Real(vb), Real(1)}), "VERTEX BUILDER: Illegal argument count");
    // Index 31 is inside a table of 32 entries but unused; 40, tried further down, lies past its
    // end. Both have to raise an error.
    EXPECT_EQ(Raised("vertex_position", {Real(31), Real(1), Real(2)}), "VERTEX BUILDER: Illegal vertex buffer specified.");
    EXPECT_EQ(Raised("vertex_end", {Real(vb)}), "Must finish writing vertex before end.");
    const VertexBuffer* b = VertexBuffer_Get(int32_t(vb));
    EXPECT_NE(b->buildingFormat, -1);  // still building
    Call("vertex_argb", {Real(vb), Real(1)});
    Call("vertex_end", {Real(vb)});
    // -1 means that nothing is being built. Only a successful vertex_end clears buildingFormat and
    // records the format in submitFormat; the failed one above left the buffer in the building
    // state.
    EXPECT_EQ(b->buildingFormat, -1);
    EXPECT_EQ(b->submitFormat, int32_t(format));
    EXPECT_EQ(b->vertexCount, 1);
    EXPECT_EQ(Raised("vertex_begin", {Real(vb), Real(12345)}), "Illegal vertex format specified");
    EXPECT_EQ(Raised("vertex_begin", {Real(40), Real(format)}), "Illegal vertex buffer specified");
    EXPECT_EQ(Raised("vertex_end", {Real(40)}), "Illegal vertex buffer specified.");
    Call("vertex_delete_buffer", {Real(vb)});
    EXPECT_EQ(Raised("vertex_delete_buffer", {Real(vb)}), "vertex_delete_buffer: Invalid vertex buffer specified");
    // A deleted format while building is caught, not read.
    const double other = PositionColour();
    const double vb2 = Number("vertex_create_buffer", {});
    EXPECT_EQ(vb2, vb);  // the freed slot is reused
    Call("vertex_begin", {Real(vb2), Real(other)});
    Call("vertex_format_delete", {Real(other)});
    EXPECT_EQ(Raised("vertex_position", {Real(vb2), Real(1), Real(2)}), "VERTEX BUILDER: vertex format invalid\n\n");
}

TEST_F(VertexBufferTest, TwoTexcoordElementsTakeConsecutiveCalls)
{
    // The elements start at bytes 0, 8, 16 and 24, which makes a stride of 28.
    const double format = Format({"vertex_format_add_position", "vertex_format_add_texcoord",
                                  "vertex_format_add_texcoord", "vertex_format_add_colour"});
    const double vb = Number("vertex_create_buffer", {});
    Call("vertex_begin", {Real(vb), Real(format)});
    Call("vertex_position", {Real(vb), Real(1), Real(2)});
    Call("vertex_texcoord", {Real(vb), Real(3), Real(4)});
    // A writer by type takes the next unwritten element that matches. The position and the first
    // texture coordinate are also float pairs but are already written, so the values go to byte
    // 16, which is f[4] below.
    Call("vertex_float2", {Real(vb), Real(5), Real(6)});  // the second by type
    Call("vertex_colour", {Real(vb), Real(0xFFFFFF), Real(2)});
    const VertexBuffer* b = VertexBuffer_Get(int32_t(vb));
    // The count rises when the last element of a vertex is written; vertex_end has not been called
    // here.
    ASSERT_EQ(b->vertexCount, 1);
    float f[6];
    std::memcpy(f, b->data, 24);
    EXPECT_EQ(f[2], 3.0f);
    EXPECT_EQ(f[4], 5.0f);
    uint32_t colour = 0;
    std::memcpy(&colour, b->data + 24, 4);
    EXPECT_EQ(colour, 0xFFFFFFFFu);  // alpha above 1 gives 255
}

TEST_F(VertexBufferTest, UnfrozenBuffersDrawInOneAllocationOrInWholePrimitiveChunks)
{
    const double format = PositionColour();
    const double small = Built(format, 4);
    size_t before = device_->draws.size();
    Call("vertex_submit", {Real(small), Real(kPrimTriangleFan), Real(-1)});
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), before + 1);
    // The batch sends the fan's two triangles.
    EXPECT_EQ(device_->draws.back().count, 6u);
    float xy[2];
    // A fan of vertices 0 to 3 becomes the triangles 0 1 2 and 0 2 3. Byte 60 = 5 x 12 is the
    // sixth vertex sent, which is vertex 3 and so holds (3, -3).
    std::memcpy(xy, device_->draws.back().vertices.data() + 60, 8);
    EXPECT_EQ(xy[0], 3.0f);
    EXPECT_EQ(xy[1], -3.0f);

    // 20000 vertices of 12 bytes are 240000 bytes, too much for one batch allocation. A list can
    // be cut between triangles, but neighbouring triangles of a strip share two vertices, so a
    // plain cut would lose some.
    const double big = Built(format, 20000);
    before = device_->draws.size();
    Call("vertex_submit", {Real(big), Real(kPrimTriangleStrip), Real(-1)});
    Graphics::Flush();
    EXPECT_EQ(device_->draws.size(), before);  // strips above the limits draw nothing

    Call("vertex_submit", {Real(big), Real(kPrimTriangleList), Real(-1)});
    Graphics::Flush();
    EXPECT_EQ(VerticesDrawn(before), 20000u);
    // 20000 is 3 x 6666 + 2, so the last draw cannot be a multiple of 3 and is left out of the
    // check. A cut inside a triangle in an earlier draw would shift the corners of the triangles
    // after it.
    for (size_t i = before; i + 1 < device_->draws.size(); ++i) EXPECT_EQ(device_->draws[i].count % 3, 0u) << i;
    // The last vertex arrives intact after the chunk boundary.
    const gpu::DrawRecord& last = device_->draws.back();
    std::memcpy(xy, last.vertices.data() + last.vertices.size() - 12, 8);
    EXPECT_EQ(xy[0], 19999.0f);
}

TEST_F(VertexBufferTest, FrozenBuffersDrawFromTheDeviceBuffer)
{
    const double format = PositionColour();
    const double vb = Built(format, 6);
    Call("vertex_freeze", {Real(vb)});
    const VertexBuffer* b = VertexBuffer_Get(int32_t(vb));
    ASSERT_TRUE(b->frozen);
    EXPECT_EQ(b->data, nullptr);
    // The size now comes from the device side and no longer tells how much was written: six
    // vertices take only 72 bytes.
    EXPECT_EQ(Number("vertex_get_buffer_size", {Real(vb)}), 32768.0);
    // A fan is accepted for an unfrozen buffer, where the batch turns it into a list, but refused
    // once the buffer is frozen.
    EXPECT_EQ(Raised("vertex_submit", {Real(vb), Real(kPrimTriangleFan), Real(-1)}), "vertex_submit: Primitive type error.");
    EXPECT_EQ(Raised("vertex_freeze", {Real(vb)}), "vertex_freeze: Illegal vertex buffer specified.");
    EXPECT_EQ(Raised("vertex_begin", {Real(vb), Real(format)}), "Illegal vertex buffer specified");
    const size_t before = device_->draws.size();
    Call("vertex_submit", {Real(vb), Real(kPrimTriangleList), Real(-1)});
    // No flush is needed before this check: a frozen buffer draws at once and does not pass
    // through the batch.
    ASSERT_EQ(device_->draws.size(), before + 1);
    EXPECT_EQ(device_->draws.back().count, 6u);
    EXPECT_EQ(device_->draws.back().buffer, b->gpuBuffer->buffer);

    // A display shutdown releases the device copy; the record stays and
    // draws nothing (its CPU data went at the freeze).
    VertexBuffer_ReleaseGPUBuffers();
    EXPECT_EQ(b->gpuBuffer, nullptr);
    Call("vertex_submit", {Real(vb), Real(kPrimTriangleList), Real(-1)});
    Graphics::Flush();
    EXPECT_EQ(device_->draws.size(), before + 1);

    const double building = Number("vertex_create_buffer", {});
    Call("vertex_begin", {Real(building), Real(format)});
    EXPECT_EQ(Raised("vertex_freeze", {Real(building)}), "vertex_freeze: must end the vertex builder first");
    EXPECT_EQ(Raised("vertex_submit", {Real(building), Real(4), Real(-1)}),
              "vertex_submit: Must finish with vertex_end() before submitting.");
}

TEST_F(VertexBufferTest, SubmitChecksItsArgumentsAndTheFixedFunctionFormat)
{
    const double positionOnly = Format({"vertex_format_add_position"});
    const double vb = Number("vertex_create_buffer", {});
    Call("vertex_begin", {Real(vb), Real(positionOnly)});
    Call("vertex_position", {Real(vb), Real(1), Real(1)});
    Call("vertex_end", {Real(vb)});
    struct Case {
        std::vector<RValue> args;
        const char* text;
    };
    // Each row breaks one thing only. The last one passes the checks on count, buffer and
    // primitive and fails on the format, which has no colour.
    const Case cases[] = {
        {{Real(vb), Real(4)}, "vertex_submit: Illegal argument count"},
        {{Real(20), Real(4), Real(-1)}, "vertex_submit: Illegal vertex buffer specified."},
        {{Real(vb), Real(0), Real(-1)}, "vertex_submit: Primitive type error."},
        {{Real(vb), Real(7), Real(-1)}, "vertex_submit: Primitive type error."},
        {{Real(vb), Real(4), Real(-1)},
         "vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need position and "
         "colour)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Raised("vertex_submit", c.args), c.text);
    // A texture value that names nothing draws untextured.
    const double good = Built(PositionColour(), 3);
    const size_t before = device_->draws.size();
    Call("vertex_submit", {Real(good), Real(4), Real(123456789.0)});
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), before + 1);
    EXPECT_EQ(device_->draws.back().textures[0], 0u);
}

TEST_F(VertexBufferTest, UncheckedWritersFollowTheDeclarationOrderAndStillGuardTheBlock)
{
    const double format = PositionColour();
    // Must come before the writes, since it replaces the handlers that the names lead to. The size
    // of 0 asked for next means that the 30 vertices, 360 bytes, depend on the block's minimum
    // size and growth.
    VertexBuilder_SelectHandlers(false);
    const double vb = Number("vertex_create_buffer_ext", {Real(0)});
    Call("vertex_begin", {Real(vb), Real(format)});
    for (int i = 0; i < 30; ++i) {
        Call("vertex_position", {Real(vb), Real(i), Real(1)});
        Call("vertex_argb", {Real(vb), Real(i)});
    }
    const VertexBuffer* b = VertexBuffer_Get(int32_t(vb));
    EXPECT_EQ(b->vertexCount, 30);
    EXPECT_EQ(b->writeOffset, 360);
    EXPECT_GE(b->capacity, 360u);
    float x = 0;
    std::memcpy(&x, b->data + 12 * 29, 4);
    EXPECT_EQ(x, 29.0f);
    // The unchecked writers still test the buffer index, and so does the unchecked submit.
    EXPECT_EQ(Raised("vertex_position", {Real(77), Real(0), Real(0)}), "VERTEX BUILDER: Illegal vertex buffer specified.");
    EXPECT_EQ(Raised("vertex_submit", {Real(77), Real(4), Real(-1)}), "vertex_submit: Illegal vertex buffer specified.");
    Call("vertex_end", {Real(vb)});
    const size_t before = device_->draws.size();
    Call("vertex_submit", {Real(vb), Real(4), Real(-1)});
    Graphics::Flush();
    EXPECT_EQ(VerticesDrawn(before), 30u);
    // A missing argument raises the error text again, which shows that the checked handler is
    // back.
    VertexBuilder_SelectHandlers(true);
    EXPECT_EQ(Raised("vertex_submit", {Real(vb), Real(4)}), "vertex_submit: Illegal argument count");
}

TEST_F(VertexBufferTest, BuffersMadeFromBinaryBuffersAreReadyToDraw)
{
    const double format = PositionColour();
    const int32_t binary = CreateBuffer(64, BUFFER_WRAP, 1);
    IBuffer* buffer = GetBuffer(binary);
    ASSERT_NE(buffer, nullptr);
    // Each byte holds its own offset, so a copied byte tells where it was read from.
    for (int i = 0; i < 64; ++i) buffer->data[i] = uint8_t(i);
    // The bytes were stored directly and not through the buffer's writers, so the used size is set
    // by hand. 36 / 12 gives three vertices; the other 28 bytes of the block are not counted.
    buffer->usedSize = 36;
    const double vb = Number("vertex_create_buffer_from_buffer", {Real(binary), Real(format)});
    const VertexBuffer* b = VertexBuffer_Get(int32_t(vb));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->capacity, 256u);
    EXPECT_EQ(b->vertexCount, 3);
    EXPECT_EQ(b->writeOffset, 36);
    EXPECT_EQ(b->submitFormat, int32_t(format));
    EXPECT_EQ(b->data[35], 35);

    // Two vertices from offset 60 wrap round the 64-byte buffer.
    const double ext = Number("vertex_create_buffer_from_buffer_ext", {Real(binary), Real(format), Real(60), Real(2)});
    const VertexBuffer* e = VertexBuffer_Get(int32_t(ext));
    ASSERT_NE(e, nullptr);
    // The ext form makes a block of exactly 2 x 12 bytes, without the minimum of 256 seen above.
    // Bytes 60..63 come first, then 0..19, so data[4] is 0 and data[23] is 19.
    EXPECT_EQ(e->capacity, 24u);
    EXPECT_EQ(e->vertexCount, 2);
    EXPECT_EQ(e->data[0], 60);
    EXPECT_EQ(e->data[4], 0);
    EXPECT_EQ(e->data[23], 19);

    EXPECT_EQ(Raised("vertex_create_buffer_from_buffer", {Real(99), Real(format)}),
              "vertex_create_buffer_from_buffer: specified buffer doesn't exists");
    EXPECT_EQ(Raised("vertex_create_buffer_from_buffer_ext", {Real(binary), Real(1), Real(0), Real(1)}),
              "vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist");
    EXPECT_EQ(Raised("vertex_create_buffer_from_buffer_ext", {Real(binary), Real(format), Real(0), Real(-1)}),
              "vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
    // 1e9 vertices of 12 bytes are 1.2e10 bytes, more than 32 bits can hold; the size has to be
    // refused and not wrapped to a smaller one.
    EXPECT_EQ(Raised("vertex_create_buffer_from_buffer_ext", {Real(binary), Real(format), Real(0), Real(1e9)}),
              "vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
}

TEST_F(VertexBufferTest, ReleaseModeSwapsTheFourteenHandlers)
{
    const char* names[] = {"vertex_position", "vertex_position_3d", "vertex_colour", "vertex_color", "vertex_argb",
                           "vertex_texcoord", "vertex_normal", "vertex_float1", "vertex_float2", "vertex_float3",
                           "vertex_float4", "vertex_ubyte4", "vertex_submit", "vertex_freeze"};
    // Looks the name up again on each call, because switching modes replaces the handler behind
    // the same name.
    auto handlerOf = [](const char* name) {
        int32_t index = -1;
        FindFunctionByName(name, &index);
        const BuiltinFunction* f = BuiltinFunctionAt(index);
        return f ? f->handler : nullptr;
    };
    std::vector<BuiltinFunctionHandler> checked;
    for (const char* n : names) checked.push_back(handlerOf(n));
    // The game's release-mode switch reaches the vertex builder.
    SetReleaseMode(0);
    // This loop also catches a name without a handler: it would give null in both modes, and two
    // nulls are equal.
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_NE(handlerOf(names[i]), checked[i]) << names[i];
    SetReleaseMode(1);
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(handlerOf(names[i]), checked[i]) << names[i];
}

}  // namespace
