// Game shaders as games see them: the SHDR chunk read into the shader table
// (and refused when malformed), the choice of GLSL programs, the pending and
// current selection, the built-in uniforms uploaded at each application and
// the shader built-ins.
#include "shader_support.h"

#include "gfx/dialog_prepare.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "support/recording_console.h"
#include "vm/asset_lookup.h"

namespace {

using shadertest::kFragmentGLSL;
using shadertest::kVertexGLSL;
using shadertest::Real;
using shadertest::ShaderBuiltinTest;
using kvtool::GLSLShader;
using kvtool::ShaderSpec;

using ShaderTableTest = ShaderBuiltinTest;

// Gaps around shd_a separate file position from table index: of the four entries loaded, shd_a is
// at position 1 and gets index 0, and shd_b is at position 3 and gets index 1. A loader that
// counted the gaps would make every lookup below miss by at least one.
TEST_F(ShaderTableTest, EntriesWithOffsetZeroTakeNoIndex)
{
    ShaderSpec gap;
    gap.present = false;
    ShaderSpec a = GLSLShader("shd_a", kVertexGLSL, kFragmentGLSL);
    a.type = 1;
    a.extendedVersion = 2;
    // Blocks 0, 3 and 5 get data of different lengths and the rest stay empty, so a block read
    // into the wrong slot shows up. An empty block ends up as a null pointer in the record.
    a.blocks[0] = {1, 2, 3, 4};
    a.blocks[3] = {9};
    a.blocks[5] = {7, 7};
    // The last argument puts shd_b's pair at position 2. Pair p occupies texts 2p and 2p + 1,
    // hence programTexts[4] further down.
    ASSERT_TRUE(Load({gap, a, gap, GLSLShader("shd_b", kVertexGLSL, kFragmentGLSL, 2)}));
    EXPECT_EQ(Shader_Count(), 2);
    EXPECT_EQ(Shader_Find("shd_a"), 0);
    EXPECT_EQ(Shader_Find("shd_b"), 1);
    EXPECT_EQ(Shader_Find("shd_B"), -1);
    EXPECT_STREQ(Shader_GetName(1), "shd_b");
    EXPECT_STREQ(Shader_GetName(2), "<undefined>");
    EXPECT_FALSE(Shader_Exists(2));
    const ShaderRecord* r = Shader_Get(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->index, 0);
    EXPECT_EQ(r->type, 1);  // bit 31 (the extended block) cleared
    ASSERT_EQ(r->attributeNames.size(), 3u);
    EXPECT_STREQ(r->attributeNames[1], "in_Colour");
    ASSERT_NE(r->extraBlobs[0], nullptr);
    EXPECT_EQ(r->extraBlobs[0][3], 4);
    EXPECT_EQ(r->extraBlobSizes[0], 4);
    EXPECT_EQ(r->extraBlobSizes[3], 1);
    EXPECT_EQ(r->extraBlobs[1], nullptr);
    EXPECT_EQ(r->extraBlobs[4], nullptr);
    ASSERT_NE(r->extraBlobs[5], nullptr);
    EXPECT_FALSE(r->hasError);
    EXPECT_GE(r->backendShader, 0);
    // The pair at the third position builds the second shader.
    EXPECT_EQ(Shader_Get(1)->vertexProgram, Shader_Get(1)->programTexts[4]);
    // Seeded with -1 so that a lookup that finds the name but does not write the kind fails below.
    int32_t kind = -1;
    EXPECT_EQ(FindAssetByName("shd_b", &kind), 1);
    EXPECT_EQ(kind, 10);
}

// Load succeeds although four of the five shaders cannot be built. A build failure is kept in the
// record as hasError, errorText and errorStage, and the shader still takes its index, so the ones
// after it keep theirs.
TEST_F(ShaderTableTest, TheFirstDesktopGLSLPairBuildsAndOtherEntriesGetTheirTexts)
{
    ShaderSpec es = GLSLShader("shd_es", "#version 300 es\nvoid main(){}", kFragmentGLSL);
    // The version directive comes after a line comment and a block comment, so the search for it
    // must skip both. The first pair is passed over for its ES vertex text, which makes texts 2
    // and 3 the ones built.
    es.texts[2] = "// comment\n/* block */  #version 410\nvoid main(){}";
    es.texts[3] = "#version 330 compatibility\nvoid main(){}";
    ShaderSpec old = GLSLShader("shd_old", "#version 150\nvoid main(){}", kFragmentGLSL);
    ShaderSpec vertexOnly;
    vertexOnly.name = "shd_vertex_only";
    vertexOnly.vertexProgram = kvtool::ShaderErrorText("error X3004: undeclared identifier");
    ShaderSpec pixelOnly;
    pixelOnly.name = "shd_pixel_only";
    pixelOnly.pixelProgram = kvtool::ShaderErrorText("pixel failure");
    ShaderSpec neither;
    neither.name = "shd_neither";
    testsupport::RecordingConsole debug;
    // The capture has to be in place before Load, or text printed while loading would go past it.
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    ASSERT_TRUE(Load({es, old, vertexOnly, pixelOnly, neither}));
    ASSERT_EQ(Shader_Count(), 5);
    EXPECT_FALSE(Shader_Get(0)->hasError);
    EXPECT_EQ(Shader_Get(0)->vertexProgram, Shader_Get(0)->programTexts[2]);
    struct Row {
        int32_t index;
        const char* text;
        int stage;
    };
    const Row rows[] = {{1, "Vertex shader not compatible with this device", 0},
                        {2, "error X3004: undeclared identifier", 0},
                        {3, "pixel failure", 1},
                        {4, "Invalid shader", -1}};
    for (const Row& row : rows) {
        const ShaderRecord* r = Shader_Get(row.index);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->hasError) << row.index;
        EXPECT_EQ(r->errorText, row.text) << row.index;
        // A stage of -1 in the table means no claim: with neither program present there is no
        // failing stage to name.
        if (row.stage >= 0) {
            EXPECT_EQ(r->errorStage, row.stage) << row.index;
        }
        EXPECT_EQ(r->backendShader, -1) << row.index;
        EXPECT_EQ(Number("shader_is_compiled", {Real(row.index)}), 0.0) << row.index;
    }
    EXPECT_EQ(Number("shader_is_compiled", {Real(0)}), 1.0);
    EXPECT_NE(debug.text.find("Invalid shader (is it marked as incompatible type for this target?) \"shd_neither\":\n"),
              std::string::npos);
    // Applying the vertex-only shader raises its text and names it.
    CurrentShaderName = nullptr;
    // CurrentShaderName was cleared just above, so a name found afterwards can only come from this
    // call. The fragment flag is false because the failure was in stage 0.
    EXPECT_EQ(Raised("shader_set", {Real(2)}), "error X3004: undeclared identifier");
    ASSERT_NE(CurrentShaderName, nullptr);
    EXPECT_STREQ(CurrentShaderName, "shd_vertex_only");
    EXPECT_FALSE(CurrentShaderIsFragment);
}

TEST_F(ShaderTableTest, MalformedChunksAreRefusedWithTheChunkNamed)
{
    ASSERT_TRUE(Load({GLSLShader("shd_a", kVertexGLSL, kFragmentGLSL)}));
    const std::vector<uint8_t> good = written_.image;
    const size_t chunk = written_.chunk;
    // The chunk starts with the entry count, followed by the entry offsets. These count from the
    // start of the file, not of the chunk, which is why entry indexes the image directly below.
    const uint32_t entry = ReadLE32(good.data() + chunk + 4);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        uint32_t chunkSize;
    };
    const uint32_t huge = 0xFFFFFF00u;
    // Within an entry the name offset is at +0, the type word at +4, the program texts start at
    // +8, a device program is at +32, the attribute count at +40 and the attribute names start at
    // +44. The last case writes the count 1 back unchanged; what spoils it is the size of 2, too
    // short for the four-byte count.
    const Case cases[] = {
        {"count past the chunk", chunk, 1000, written_.size},
        {"entry outside the file", chunk + 4, huge, written_.size},
        {"name outside the file", entry, huge, written_.size},
        {"program text outside the file", entry + 8, huge, written_.size},
        {"device program outside the file", entry + 32, huge, written_.size},
        {"attribute count past the file", entry + 40, huge, written_.size},
        {"attribute name outside the file", entry + 44, huge, written_.size},
        {"extended block past the end", entry + 4, 0x80000001u, written_.size},
        {"chunk too small", chunk, 1, 2},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps one case's damage out of the next and leaves good intact
        // for the final load.
        std::vector<uint8_t> image = good;
        std::memcpy(image.data() + c.at, &c.value, 4);
        if (std::string(c.what) == "extended block past the end") {
            // The version word sits after the attributes: make it claim v2
            // in a file cut just after it.
            const size_t version = entry + 44 + 4 * 3;
            const uint32_t two = 2;
            std::memcpy(image.data() + version, &two, 4);
            // Three attribute offsets of four bytes put the version word at entry + 56, so the
            // file now ends at entry + 64. The version can still be read, but the four bytes after
            // it are too few for the block it announces.
            image.resize(version + 8);
        }
        std::string error;
        // The size is capped at what remains after the chunk offset, so the shortened image is not
        // refused merely for a chunk size that runs past its end.
        EXPECT_FALSE(SHDR_Load(image.data(), image.size(), chunk, std::min<uint32_t>(c.chunkSize, uint32_t(image.size() - chunk)), &error)) << c.what;
        EXPECT_EQ(error.rfind("SHDR chunk at offset", 0), 0u) << c.what << ": " << error;
        // The table held shd_a before the first case, so a refused load must drop the old entries
        // as well as anything read before the bad word.
        EXPECT_EQ(Shader_Count(), 0) << c.what;
    }
    std::string error;
    EXPECT_TRUE(SHDR_Load(good.data(), good.size(), chunk, written_.size, &error)) << error;
    EXPECT_EQ(Shader_Count(), 1);
}

TEST_F(ShaderTableTest, SelectingAppliesOnceAndEachApplicationFlushes)
{
    ASSERT_TRUE(Load({GLSLShader("shd_a", kVertexGLSL, kFragmentGLSL), GLSLShader("shd_b", kVertexGLSL, kFragmentGLSL)}));
    const size_t before = device_->draws.size();
    // A queued triangle becomes a draw record only when something flushes it. This one was queued
    // without a shader and must be drawn that way, so applying shd_a has to flush it first.
    QueueTriangle();
    Call("shader_set", {Real(0)});
    EXPECT_EQ(device_->draws.size(), before + 1);
    EXPECT_EQ(Shader_GetCurrent(), Shader_Get(0));
    EXPECT_EQ(g_VertexBatch.textureStage, 2);  // the kv_BaseTexture sampler
    QueueTriangle();
    Call("shader_set", {Real(0)});  // the same: nothing applied, nothing flushed
    EXPECT_EQ(device_->draws.size(), before + 1);
    // The triangle queued before the repeated call is still waiting, and this change to shd_b is
    // what draws it.
    Call("shader_set", {Real(1)});
    EXPECT_EQ(device_->draws.size(), before + 2);
    QueueTriangle();
    Call("shader_set", {Real(0)});
    EXPECT_EQ(device_->draws.size(), before + 3);

    // -1 acts as a reset, but flushes only because it applies a change.
    Call("shader_set", {Real(-1)});
    // The batch was empty at this change, so it adds no draw and the count stays at before + 3.
    EXPECT_EQ(Shader_GetCurrent(), nullptr);
    EXPECT_EQ(g_VertexBatch.textureStage, 0);
    QueueTriangle();
    Call("shader_set", {Real(-1)});
    EXPECT_EQ(device_->draws.size(), before + 3);
    // shader_reset flushes even when no shader is set, unlike shader_set with -1, and so draws the
    // waiting triangle.
    Call("shader_reset", {});
    EXPECT_EQ(device_->draws.size(), before + 4);

    EXPECT_EQ(Raised("shader_set", {Real(2)}), "Illegal shader handle");
    EXPECT_EQ(Raised("shader_get_uniform", {Real(-1), Str("u_vec")}), "Illegal shader handle");
    EXPECT_EQ(Raised("shader_is_compiled", {Real(7)}), "Illegal shader handle");
    EXPECT_EQ(Raised("shader_get_name", {Real(5)}), "Illegal shader index 5");
}

TEST_F(ShaderTableTest, CurrentReportsThePendingShader)
{
    ASSERT_TRUE(Load({GLSLShader("shd_a", kVertexGLSL, kFragmentGLSL), GLSLShader("shd_b", kVertexGLSL, kFragmentGLSL)}));
    EXPECT_EQ(Number("shader_current"), -1.0);
    // Setting the pending shader directly skips the application that shader_set performs. That
    // exposes the state in between: the current shader is still null while shader_current already
    // answers 1.
    Shader_SetPending(Shader_Get(1));
    EXPECT_TRUE(Shader_Changed());
    EXPECT_EQ(Shader_GetCurrent(), nullptr);
    EXPECT_EQ(Number("shader_current"), 1.0);
    const RValue name = Call("shader_get_name", {Real(1)});
    ASSERT_EQ(name.Kind(), VALUE_STRING);
    // The handle passed in decides which shader is searched, so shader 0 answers although shader 1
    // is pending.
    EXPECT_EQ(Number("shader_get_uniform", {Real(0), Str("u_vec")}), 4.0);
    EXPECT_EQ(Number("shader_get_uniform", {Real(0), Str("missing")}), -1.0);
    EXPECT_EQ(Number("shader_get_sampler_index", {Real(0), Str("kv_BaseTexture")}), 2.0);
    EXPECT_EQ(Number("shaders_are_supported"), 1.0);
}

TEST_F(ShaderTableTest, ApplyingUploadsTheBuiltinUniforms)
{
    ASSERT_TRUE(Load({GLSLShader("shd_a", kVertexGLSL, kFragmentGLSL)}));
    g_LightTable.ambient = 0x80FF4000u;  // red 0x00, green 0x40, blue 0xFF, alpha 0x80
    g_LightTable.lighting = true;
    g_LightTable.enabled[0] = 1.0f;
    g_LightTable.enabled[1] = 0.0f;
    // The index runs over 4 to 7, light 1's four floats, writing each twice. The colour is made
    // non-zero so that the black found at offset 368 can only come from the light being off.
    for (int i = 0; i < 8; ++i) g_LightTable.colour[4 * 1 + i % 4] = 0.5f;
    g_LightTable.colour[0] = 0.25f;
    Matrix view{};
    for (int i = 0; i < 16; ++i) view.m[i] = float(i + 1);
    g_Matrices[kMatrixView] = view;
    Call("shader_set", {Real(0)});
    const std::vector<uint8_t> globals = Constants(0, 0);
    ASSERT_EQ(globals.size(), 480u);
    EXPECT_EQ(FloatAt(globals, 0), 1.0f);    // view first
    EXPECT_EQ(FloatAt(globals, 60), 16.0f);
    // Red is the low byte of the packed ambient colour and alpha the high byte. Each is divided by
    // 255, so green 0x40 becomes 64 / 255.
    EXPECT_FLOAT_EQ(FloatAt(globals, 320), 0.0f);
    EXPECT_FLOAT_EQ(FloatAt(globals, 324), 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(FloatAt(globals, 328), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(globals, 332), 128.0f / 255.0f);
    // The lighting switch is stored as an integer; its bits read as a float would give a tiny
    // number, not 1.
    int32_t lighting = 0;
    std::memcpy(&lighting, globals.data() + 336, 4);
    EXPECT_EQ(lighting, 1);
    // Lights take 16 bytes each from offset 352, which puts light 1 at 368.
    EXPECT_FLOAT_EQ(FloatAt(globals, 352), 0.25f);  // light 0 on
    EXPECT_FLOAT_EQ(FloatAt(globals, 368), 0.0f);   // light 1 off: black
    EXPECT_FLOAT_EQ(FloatAt(globals, 372), 0.0f);
}

TEST_F(ShaderTableTest, UniformSettersWriteTheShaderThatDrawsNext)
{
    ASSERT_TRUE(Load({GLSLShader("shd_a", kVertexGLSL, kFragmentGLSL)}));
    const int32_t vec = 4, mats = 5;
    // A pending selection is applied before the write lands.
    Shader_SetPending(Shader_Get(0));
    Call("shader_set_uniform_f", {Real(vec), Real(7)});
    EXPECT_EQ(Shader_GetCurrent(), Shader_Get(0));
    // Constants returns a copy, so it has to be fetched again after each write.
    std::vector<uint8_t> frag = Constants(0, 1);
    EXPECT_EQ(FloatAt(frag, 0), 7.0f);
    EXPECT_EQ(FloatAt(frag, 4), 0.0f);
    Call("shader_set_uniform_f", {Real(vec), Real(1), Real(2), Real(3), Real(4)});
    Call("shader_set_uniform_f", {Real(vec)});  // zero components: unchanged
    frag = Constants(0, 1);
    EXPECT_EQ(FloatAt(frag, 0), 1.0f);
    EXPECT_EQ(FloatAt(frag, 12), 4.0f);

    // Twenty values hold one whole matrix and four left over: 20 / 16 gives 1, and the rest is
    // dropped. The matrix starts at byte 16, so its last element is at 76 and byte 80 must stay 0.
    std::vector<double> twenty(20);
    for (int i = 0; i < 20; ++i) twenty[size_t(i)] = i + 1;
    Call("shader_set_uniform_matrix_array", {Real(mats), Array(twenty)});
    frag = Constants(0, 1);
    EXPECT_EQ(FloatAt(frag, 16), 1.0f);
    EXPECT_EQ(FloatAt(frag, 16 + 60), 16.0f);
    EXPECT_EQ(FloatAt(frag, 16 + 64), 0.0f);  // one matrix only
    // 15 / 16 gives 0 matrices, which is why the message reports count 0 for an array that is not
    // empty.
    EXPECT_EQ(Raised("shader_set_uniform_matrix_array", {Real(mats), Array(std::vector<double>(15, 1.0))}),
              "Illegal array count 0");
    EXPECT_EQ(Raised("shader_set_uniform_matrix_array", {Real(mats), Real(3)}), "Illegal argument type");
    // An empty array raises, whereas shader_set_uniform_f with no components quietly leaves the
    // uniform as it was.
    EXPECT_EQ(Raised("shader_set_uniform_f_array", {Real(vec), Array({})}), "Illegal array count 0");
    Call("shader_set_uniform_f_array", {Real(vec), Array({9, 8})});
    frag = Constants(0, 1);
    EXPECT_EQ(FloatAt(frag, 0), 9.0f);
}

TEST_F(ShaderTableTest, TextureStagesAndTexelSizesTakeTextureValues)
{
    const uint32_t pixels[8] = {};
    // The 4 x 2 size gives different texel sizes for the two directions, 1 / 4 = 0.25 and 1 / 2 =
    // 0.5, so swapped results would show.
    const int32_t texture = Texture_CreateFromData(4, 2, pixels, sizeof pixels);
    ASSERT_GE(texture, 0);
    Call("texture_set_stage", {Real(3), Real(texture)});
    QueueTriangle();
    Graphics::Flush();
    ASSERT_FALSE(device_->draws.empty());
    EXPECT_NE(device_->draws.back().textures[3], 0u);
    // -1 unbinds; a number that names no texture or entry leaves the stage.
    Call("texture_set_stage", {Real(3), Real(123456789.0)});
    QueueTriangle();
    Graphics::Flush();
    EXPECT_NE(device_->draws.back().textures[3], 0u);
    Call("texture_set_stage", {Real(3), Real(-1)});
    QueueTriangle();
    Graphics::Flush();
    EXPECT_EQ(device_->draws.back().textures[3], 0u);
    EXPECT_EQ(Number("texture_get_texel_width", {Real(texture)}), 0.25);
    EXPECT_EQ(Number("texture_get_texel_height", {Real(texture)}), 0.5);
    EXPECT_EQ(Number("texture_get_texel_width", {Real(-1)}), 1.0);
    EXPECT_EQ(Number("texture_get_texel_height", {Real(123456789.0)}), 1.0);
    // A registered texture-page entry names its texture; an unregistered
    // address names nothing.
    TPageEntry entry{};
    TPageEntry_Set(&entry, kTPageTexture, int16_t(texture));
    RValue pointer{};
    pointer.kind = VALUE_PTR;
    pointer.i64 = int64_t(reinterpret_cast<uintptr_t>(&entry));
    // The entry already holds the texture here, yet the answer is the fallback 1.0. The address is
    // checked against the registered entries, not simply followed.
    EXPECT_EQ(Number("texture_get_texel_width", {pointer}), 1.0);
    TPageEntry_Register(&entry);
    EXPECT_EQ(Number("texture_get_texel_width", {pointer}), 0.25);
    // entry is a local, so it must be unregistered before the function returns, or the address of
    // dead stack memory would stay registered.
    TPageEntry_Unregister(&entry);
    Texture_Free(texture);
}

TEST_F(ShaderTableTest, ReloadingForgetsTheSelectionAndTheOldRecords)
{
    ASSERT_TRUE(Load({GLSLShader("shd_a", kVertexGLSL, kFragmentGLSL)}));
    Call("shader_set", {Real(0)});
    // Makes sure there is a selection to forget; otherwise the null checks below would pass
    // without proving anything.
    ASSERT_NE(g_CurrentGameShader, nullptr);
    ASSERT_TRUE(Load({GLSLShader("shd_c", kVertexGLSL, kFragmentGLSL)}));
    EXPECT_EQ(Shader_GetCurrent(), nullptr);
    EXPECT_EQ(Shader_GetPending(), nullptr);
    EXPECT_EQ(g_CurrentGameShader, nullptr);
    EXPECT_EQ(Shader_Find("shd_a"), -1);
    // Indices start again from 0, so an index kept from before the reload now names a different
    // shader.
    EXPECT_EQ(Shader_Find("shd_c"), 0);
}

}  // namespace
