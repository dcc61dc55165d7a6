// The texture residency and texture-group built-ins on a written game's
// textures under the GL device, with the texture log lines captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/array_ref.h"
#include "game/data_file_support.h"
#include "gfx/builtins_texture_group.h"
#include "gfx/texture_group_log.h"
#include "gfx/texture_groups.h"
#include "gfx/texture_table.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "texture_groups_chunk_writer.h"
#include "vm/string_values.h"

namespace {

// Fixture that loads a small written data file and registers the texture-group built-ins over it.
// Tests use level_ for the ids inside the group "Level" and loose_ for an id in no group, and
// every test begins with none of the three textures resident.
class TextureGroupBuiltinsTest : public DataFileTest, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        std::string error;
        // An ASSERT in SetUp leaves only SetUp, but googletest then skips the test body and still
        // runs TearDown, so TearDown must cope with a half-finished set-up.
        ASSERT_NE(testsupport::UseGLDevice(&error), nullptr) << error;
        // Three textures of different sizes; "Level" lists the first two.
        kvtool::DataFileWriter w;
        const int sizes[3][2] = {{4, 2}, {8, 4}, {2, 2}};
        for (const auto& s : sizes)
            w.AddTexture(0, 0, kvtool::MakeRawTextureBlock(s[0], s[1], std::vector<uint32_t>(size_t(s[0] * s[1]))));
        // After the name come the textures, the sprites, an empty list, the fonts and the
        // tilesets. No two of the filled lists are alike, so a getter that returned the wrong list
        // would fail in the list test below.
        kvtool::SetTextureGroupsChunk(w, {{"Level", {0, 1}, {3, 4}, {}, {2}, {7, 8}}});
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        ASSERT_EQ(TextureGroups().size(), 1u);
        // The ids come from the loaded group and not from the 0 and 1 written above, so the tests
        // don't depend on how loading numbers the textures.
        level_ = TextureGroups()[0].textures;
        ASSERT_EQ(level_.size(), 2u);
        // Relies on the third texture getting the id right after the second. The check below stops
        // the set-up if nothing has that id, because Line() later reads the size through this
        // pointer without a null test.
        loose_ = level_[1] + 1;
        ASSERT_NE(Texture_GetGPUTexture(loose_), nullptr);
        InitTextureGroupFunctions();
        // Flushing gives a known start: the first test expects "Level" not to be ready before its
        // first prefetch.
        for (int32_t id : {level_[0], level_[1], loose_}) Graphics::FlushTexture(Texture_GetGPUTexture(id));
    }
    void TearDown() override
    {
        // The log level is a global that one test raises to 2; left raised, it would add texture
        // lines to the output captured by later tests.
        TextureDebugMessageLevel = 0;
        ReleaseHeld();
        testsupport::ResetDrawingState();
        DataFileTest::TearDown();
    }

    // Gives an empty list both for an empty array and for a value that is no array, so a test that
    // cares about the difference has to check the kind itself.
    static std::vector<double> Reals(const RValue& v)
    {
        std::vector<double> out;
        if (v.Kind() == VALUE_ARRAY)
            for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->items[i].real);
        return out;
    }
    // Builds the expected log line, with a null group giving "Group: None" without quotes. The id
    // must name an existing texture, and the missing colon after "Height" is part of the text
    // compared.
    static std::string Line(const char* what, const char* group, int32_t id)
    {
        const GPUTexture* t = Texture_GetGPUTexture(id);
        char text[200];
        if (group)
            std::snprintf(text, sizeof text, "Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n",
                          what, group, id, t->width, t->height);
        else
            std::snprintf(text, sizeof text, "Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n",
                          what, id, t->width, t->height);
        return text;
    }

    std::vector<int32_t> level_;
    int32_t loose_ = -1;
};

TEST_F(TextureGroupBuiltinsTest, ResidencyFollowsPrefetchAndFlushByGroupOrId)
{
    EXPECT_EQ(Call("texture_is_ready", {Str("Level")}).real, 0);
    EXPECT_EQ(Call("texture_prefetch", {Num(level_[0])}).real, -1);
    EXPECT_EQ(Call("texture_is_ready", {Num(level_[0])}).real, 1);
    EXPECT_EQ(Call("texture_is_ready", {Str("Level")}).real, 0);  // one of two
    EXPECT_EQ(Call("texture_prefetch", {Str("Level")}).real, -1);
    EXPECT_EQ(Call("texture_is_ready", {Str("Level")}).real, 1);
    EXPECT_EQ(Call("texture_is_ready", {Num(loose_)}).real, 0);
    // Flushing by group reaches its members: the second texture became resident only through the
    // group prefetch and is gone again after this.
    EXPECT_EQ(Call("texture_flush", {Str("Level")}).real, -1);
    EXPECT_EQ(Call("texture_is_ready", {Num(level_[1])}).real, 0);
    // Ids without a texture are never ready and are skipped.
    for (double id : {-1.0, 9999.0}) {
        EXPECT_EQ(Call("texture_is_ready", {Num(id)}).real, 0) << id;
        EXPECT_EQ(Call("texture_prefetch", {Num(id)}).real, -1) << id;
        EXPECT_EQ(Call("texture_flush", {Num(id)}).real, -1) << id;
    }
}

TEST_F(TextureGroupBuiltinsTest, AGroupNameThatNamesNoGroupWarns)
{
    // -5 is an answer none of the three calls is expected to give, so a result that was never
    // assigned can't pass. The name differs from "Level" only in its first letter's case, which
    // shows that names are matched with case.
    double ready = -5, prefetch = -5, flush = -5;
    const std::string out = testsupport::CapturedOutput([&] {
        ready = Call("texture_is_ready", {Str("level")}).real;
        prefetch = Call("texture_prefetch", {Str("level")}).real;
        flush = Call("texture_flush", {Str("level")}).real;
    });
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(prefetch, -1);
    EXPECT_EQ(flush, -1);
    EXPECT_EQ(out,
              "texture_is_ready(): Texture group level not found\n"
              "texture_prefetch(): Texture group level not found\n"
              "texture_flush(): Texture group level not found\n");
}

TEST_F(TextureGroupBuiltinsTest, TheLogLevelDecidesWhichTexturesAreLogged)
{
    // Level 0: silent.
    EXPECT_EQ(testsupport::CapturedOutput([&] {
                  Call("texture_prefetch", {Str("Level")});
                  Call("texture_flush", {Str("Level")});
              }),
              "");
    // Level 1: textures of a group only.
    EXPECT_EQ(Call("texture_debug_messages", {Num(1)}).real, -1);
    // Of these six calls only the two on level_[1] give lines. They pass an id and not a name, so
    // the group printed in the line is found from the texture itself.
    EXPECT_EQ(testsupport::CapturedOutput([&] {
                  Call("texture_prefetch", {Num(level_[1])});
                  Call("texture_prefetch", {Num(loose_)});
                  Call("texture_prefetch", {Num(loose_)});  // already resident: no line
                  Call("texture_flush", {Num(level_[1])});
                  Call("texture_flush", {Num(loose_)});
                  Call("texture_flush", {Num(loose_)});  // no GPU side left: no line
              }),
              Line("unpacked", "Level", level_[1]) + Line("flushed", "Level", level_[1]));
    // Level 2: every texture.
    Call("texture_debug_messages", {Num(2)});
    EXPECT_EQ(testsupport::CapturedOutput([&] {
                  Call("texture_prefetch", {Num(loose_)});
                  Call("texture_flush", {Num(loose_)});
              }),
              Line("unpacked", nullptr, loose_) + Line("flushed", nullptr, loose_));
}

TEST_F(TextureGroupBuiltinsTest, GroupListsAreCopiedAndAnUnknownGroupGivesAnEmptyArray)
{
    EXPECT_EQ(Reals(Call("texturegroup_get_textures", {Str("Level")})),
              (std::vector<double>{double(level_[0]), double(level_[1])}));
    EXPECT_EQ(Reals(Call("texturegroup_get_sprites", {Str("Level")})), (std::vector<double>{3, 4}));
    EXPECT_EQ(Reals(Call("texturegroup_get_fonts", {Str("Level")})), (std::vector<double>{2}));
    EXPECT_EQ(Reals(Call("texturegroup_get_tilesets", {Str("Level")})), (std::vector<double>{7, 8}));
    // An unknown name still yields a real array of length 0, so a script can loop over the result
    // without checking it first.
    const RValue none = Call("texturegroup_get_sprites", {Str("Nope")});
    ASSERT_EQ(none.Kind(), VALUE_ARRAY);
    EXPECT_EQ(none.arr->length, 0);
    for (const char* name : {"texturegroup_get_textures", "texturegroup_get_sprites", "texturegroup_get_fonts",
                             "texturegroup_get_tilesets"}) {
        try {
            Call(name, {});
            // Reached only if the call returns normally, which would mean that the missing
            // argument went unnoticed.
            ADD_FAILURE() << name;
        } catch (const QvZSLException& e) {
            EXPECT_EQ(ExceptionText(e), std::string(name) + "() - needs the name of the texture group");
        }
    }
}

}  // namespace
