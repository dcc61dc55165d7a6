// Vertex formats: the built-ins that declare them, the registry, the prepared
// element descriptions, and the layouts they give against programs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/input_layout.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_format.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "vm/builtin_registry.h"

namespace {

// Declares formats through the built-ins, looks at the registered VertexFormat, and uses a
// recording device to see which layouts and draws result.
class VertexFormatTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        ClearBuiltinFunctions();
        InitVertexFormatFunctions();
        // The registry is shared between tests, so each one starts from an empty one and leaves an
        // empty one behind.
        VertexFormat_FreeAll();
    }
    void TearDown() override
    {
        VertexFormat_FreeAll();
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
    }
    // Returns the text of the error the call raised, or an empty string if it raised none; one
    // test below relies on the empty string to show success.
    std::string Raised(const char* name, std::vector<RValue> args = {})
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    static RValue Real(double d)
    {
        RValue v{};
        v.kind = VALUE_REAL;
        v.real = d;
        return v;
    }
    // begin, the named adders, end: the id.
    uint32_t Make(const std::vector<const char*>& adders)
    {
        Call("vertex_format_begin", {});
        for (const char* a : adders) Call(a, {});
        return static_cast<uint32_t>(Call("vertex_format_end", {}).real);
    }

    gpu::RecordingDevice* device_ = nullptr;
};

TEST_F(VertexFormatTest, StridesOffsetsAndUsageMasks)
{
    const VertexFormat* f =
        FindVertexFormat(Make({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"}));
    ASSERT_NE(f, nullptr);
    // Position 8 + colour 4 + texture coordinate 8 = 20 bytes.
    EXPECT_EQ(f->stride, 20u);
    ASSERT_EQ(f->elements.size(), 3u);
    EXPECT_EQ(f->elements[0].offset, 0u);
    EXPECT_EQ(f->elements[1].offset, 8u);
    EXPECT_EQ(f->elements[2].offset, 12u);
    // The usage mask has one bit for each usage number: position 1, colour 2 and texture
    // coordinate 4 give 0x02 + 0x04 + 0x10 = 0x16. The written mask has one bit for each element
    // instead, so three elements give 7.
    EXPECT_EQ(f->usageMask, 0x16u);
    EXPECT_EQ(f->writtenMask, 7u);
    EXPECT_EQ(Graphics::VertexFormatStride(f->id), 20u);

    // Uses the alternative spellings of the built-ins. The third position float brings the stride
    // to 12 + 4 + 8 = 24.
    const VertexFormat* g = FindVertexFormat(
        Make({"vertex_format_add_position_3d", "vertex_format_add_color", "vertex_format_add_textcoord"}));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->stride, 24u);
}

TEST_F(VertexFormatTest, RepeatedUsagesGetRisingSemanticIndices)
{
    const VertexFormat* f = FindVertexFormat(
        Make({"vertex_format_add_position", "vertex_format_add_texcoord", "vertex_format_add_normal",
              "vertex_format_add_texcoord"}));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->descriptions.size(), 4u);
    EXPECT_EQ(f->descriptions[1].usage, gpu::VertexUsage::TexCoord);
    EXPECT_EQ(f->descriptions[1].semanticIndex, 0u);
    EXPECT_EQ(f->descriptions[3].usage, gpu::VertexUsage::TexCoord);
    // The index counts within one usage, so the normal in between does not matter. The offset is 8
    // + 8 + 12 = 28.
    EXPECT_EQ(f->descriptions[3].semanticIndex, 1u);
    EXPECT_EQ(f->descriptions[3].offset, 28u);
    EXPECT_EQ(f->descriptions[2].type, gpu::VertexType::Float3);
}

TEST_F(VertexFormatTest, CustomElements)
{
    Call("vertex_format_begin", {});
    Call("vertex_format_add_custom", {Real(6), Real(5)});  // ubyte4, blend weight
    Call("vertex_format_add_custom", {Real(4), Real(14)});
    const VertexFormat* f = FindVertexFormat(static_cast<uint32_t>(Call("vertex_format_end", {}).real));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->elements.size(), 2u);
    EXPECT_EQ(f->elements[0].type, kVertexTypeUByte4);
    // The usage number a script passes is not stored as it is: 5 ends up as a texture coordinate.
    EXPECT_EQ(f->elements[0].usage, kUsageTexCoord);
    EXPECT_EQ(f->descriptions[0].type, gpu::VertexType::UByte4);
    EXPECT_EQ(f->elements[1].offset, 4u);
    // The second element, type 4, takes 16 bytes after the 4 of the first.
    EXPECT_EQ(f->stride, 20u);
    // A custom element takes the current bit without doubling it.
    EXPECT_EQ(f->elements[0].bit, 1u);
    EXPECT_EQ(f->elements[1].bit, 1u);
}

TEST_F(VertexFormatTest, ErrorTexts)
{
    struct Case {
        const char* name;
        std::vector<double> args;
        bool started;
        const char* text;
    };
    // Types 1 to 6 and usages 1 to 14 are legal; the rows try the values just outside. The text
    // need not repeat the name that was called: the add_color spelling reports add_colour, and
    // add_texcoord reports add_textcoord.
    const Case cases[] = {
        {"vertex_format_begin", {1}, false, "vertex_format_begin(): Illegal argument count"},
        {"vertex_format_begin", {}, true, "vertex_format_begin(): Can't start a new format, still creating another one."},
        {"vertex_format_end", {}, false, "vertex_format_end(): Can't end format, you haven't started one yet."},
        {"vertex_format_add_custom", {0, 1}, true, "vertex_format_add_custom(): illegal types"},
        {"vertex_format_add_custom", {7, 1}, true, "vertex_format_add_custom(): illegal types"},
        {"vertex_format_add_custom", {1, 0}, true, "vertex_format_add_custom(): illegal usage"},
        {"vertex_format_add_custom", {1, 15}, true, "vertex_format_add_custom(): illegal usage"},
        {"vertex_format_add_custom", {1, 1}, false, "vertex_format_add_custom(): haven't started a new format."},
        {"vertex_format_add_position", {}, false, "vertex_format_add_position(): haven't started a new format."},
        {"vertex_format_add_position_3d", {}, false, "vertex_format_add_position_3d(): haven't started a new format."},
        {"vertex_format_add_color", {}, false, "vertex_format_add_colour(): haven't started a new format."},
        {"vertex_format_add_normal", {}, false, "vertex_format_add_normal(): haven't started a new format."},
        {"vertex_format_add_texcoord", {}, false, "vertex_format_add_textcoord(): haven't started a new format."},
    };
    for (const Case& c : cases) {
        // Also drops a format that the previous row began and never ended; otherwise the next
        // vertex_format_begin would raise an error.
        VertexFormat_FreeAll();
        if (c.started) Call("vertex_format_begin", {});
        std::vector<RValue> args;
        for (double d : c.args) args.push_back(Real(d));
        EXPECT_EQ(Raised(c.name, args), c.text) << c.name;
    }
}

TEST_F(VertexFormatTest, The33rdNamedElementIsTooManyButACustomOneStillGoesIn)
{
    Call("vertex_format_begin", {});
    // Each named element takes the current bit and doubles it. After 32 of them the bit has left
    // the 32-bit mask and is 0, so no named element can be tracked any more.
    for (int i = 0; i < 32; ++i) Call("vertex_format_add_texcoord", {});
    EXPECT_EQ(Raised("vertex_format_add_texcoord"), "vertex_format_add_textcoord(): Too many elements");
    EXPECT_EQ(Raised("vertex_format_add_position"), "vertex_format_add_position(): Too many elements");
    EXPECT_EQ(Raised("vertex_format_add_custom", {Real(1), Real(1)}), "");
    const VertexFormat* f = FindVertexFormat(static_cast<uint32_t>(Call("vertex_format_end", {}).real));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->elements.size(), 33u);
    EXPECT_EQ(f->writtenMask, 0xFFFFFFFFu);
    EXPECT_EQ(f->elements[31].bit, 0x80000000u);
    // The custom element took the current bit, now 0, and so adds nothing to the written mask.
    EXPECT_EQ(f->elements[32].bit, 0u);
}

TEST_F(VertexFormatTest, IdsRiseByOneAndADeletedIdIsNeverReused)
{
    const uint32_t a = Make({"vertex_format_add_position"});
    const uint32_t b = Make({"vertex_format_add_position"});
    EXPECT_EQ(a & 0xFF000000u, 0x1000000u);
    EXPECT_EQ(b, a + 1);
    Call("vertex_format_delete", {Real(b)});
    EXPECT_EQ(FindVertexFormat(b), nullptr);
    Call("vertex_format_delete", {Real(b)});  // unknown: ignored
    const uint32_t c = Make({"vertex_format_add_position"});
    // The number goes on past the deleted one, so an old id kept somewhere, in a vertex buffer for
    // example, cannot come to mean a different format.
    EXPECT_EQ(c, b + 1);
    EXPECT_NE(FindVertexFormat(a), nullptr);
    EXPECT_EQ(FindVertexFormat(a), FindVertexFormat(a));  // the cached entry
}

TEST_F(VertexFormatTest, DeletingFlushesTheBatch)
{
    const uint32_t id = Make({"vertex_format_add_position", "vertex_format_add_colour"});
    // Three vertices wait in the batch and the test never flushes, so the single draw below can
    // only come from the deletion. The waiting vertices need the format's layout, so they must be
    // drawn before it goes.
    ASSERT_NE(Graphics::AllocVerts(kPrimTriangleList, nullptr, id, 3), nullptr);
    Call("vertex_format_delete", {Real(id)});
    EXPECT_EQ(device_->draws.size(), 1u);
    EXPECT_EQ(g_VertexBatch.count, 0u);
}

// A user format with position, colour and a second texture coordinate
// against a program that reads only TEXCOORD0: the second coordinate is left
// out, and the failure to match anything is cached too.
TEST_F(VertexFormatTest, LayoutsTakeOnlyWhatTheProgramReads)
{
    Call("vertex_format_begin", {});
    Call("vertex_format_add_position", {});
    Call("vertex_format_add_colour", {});
    Call("vertex_format_add_texcoord", {});
    Call("vertex_format_add_texcoord", {});
    const uint32_t id = static_cast<uint32_t>(Call("vertex_format_end", {}).real);
    // Pairs of usage and semantic index: position, colour and texture coordinate, each with index
    // 0.
    const ShaderAttribute attributes[] = {{1, 0}, {2, 0}, {4, 0}};
    InputLayoutCache cache;
    const gpu::Handle layout = Graphics::GetInputLayout(id, cache, attributes, 3, 99);
    ASSERT_NE(layout, 0u);
    const gpu::InputLayoutDesc& d = device_->layouts.at(layout);
    ASSERT_EQ(d.count, 3);
    EXPECT_EQ(d.elements[2].usage, gpu::VertexUsage::TexCoord);
    EXPECT_EQ(d.elements[2].semanticIndex, 0u);
    EXPECT_EQ(d.elements[2].offset, 12u);
    // The stride stays at 8 + 4 + 8 + 8 = 28 although only three elements are described, because
    // the unread coordinate still takes up bytes 20..27 of each vertex.
    EXPECT_EQ(d.stride, 28u);
    EXPECT_EQ(Graphics::GetInputLayout(id, cache, attributes, 3, 99), layout);
    // The second request was answered from the cache; the device created no further layout.
    EXPECT_EQ(device_->layouts.size(), 1u);

    const ShaderAttribute normalOnly[] = {{3, 0}};
    // A cache goes with one program's attributes, so this other attribute list gets its own.
    InputLayoutCache other;
    EXPECT_EQ(Graphics::GetInputLayout(id, other, normalOnly, 1, 99), 0u);
    EXPECT_EQ(Graphics::GetInputLayout(id, other, normalOnly, 1, 99), 0u);
    // Two failed lookups leave one entry: a handle of 0 is remembered as a result and not tried
    // again.
    EXPECT_EQ(other.entries.size(), 1u);
}

TEST_F(VertexFormatTest, UserFormatsDrawWithTheBuiltinProgramOfTheirUsages)
{
    const uint32_t id = Make({"vertex_format_add_position", "vertex_format_add_colour"});
    ASSERT_NE(Graphics::AllocVerts(kPrimTriangleList, nullptr, id, 3), nullptr);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    // The program follows from the usages: position and colour without a texture coordinate select
    // the plain colour program.
    EXPECT_EQ(device_->draws[0].builtin, gpu::BuiltinProgram::Colour);
    EXPECT_EQ(device_->draws[0].stride, 12u);
    EXPECT_EQ(device_->draws[0].formatCode, id);
}

TEST_F(VertexFormatTest, EndianSwapReversesFloatComponentsOnly)
{
    VertexFormat f;
    // Builds the format directly, without the registry; the last argument is the element's bit, 1
    // and then 2.
    VertexFormat_AddElement(&f, kVertexTypeFloat2, kUsagePosition, 1);
    VertexFormat_AddElement(&f, kVertexTypeColour, kUsageColour, 2);
    std::vector<uint8_t> bytes(f.stride * 2);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    VertexFormat_EndianSwap(&f, bytes.data(), 2, 0, static_cast<uint32_t>(bytes.size()), false);
    // In each 12-byte vertex the two floats are reversed in groups of four, while the colour bytes
    // 8..11 and 20..23 keep their order.
    const std::vector<uint8_t> expected = {3, 2, 1, 0, 7, 6, 5, 4, 8, 9, 10, 11, 15, 14, 13, 12, 19, 18, 17, 16, 20, 21, 22, 23};
    EXPECT_EQ(bytes, expected);
    // Past the end of the area nothing more is touched.
    std::vector<uint8_t> short_(6, 0);
    // Six bytes hold the first float whole and only half of the second. The first is swapped,
    // which moves the 1 from index 0 to index 3; the second would reach to byte 7, past the end.
    short_[0] = 1;
    VertexFormat_EndianSwap(&f, short_.data(), 1, 0, 6, false);
    EXPECT_EQ(short_[0], 0);
    EXPECT_EQ(short_[3], 1);
}

}  // namespace
