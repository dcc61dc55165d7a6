// The sprite and font query built-ins on a written game, the origin, box and
// speed setters, and the sprite texture residency built-ins under the GL
// device with their warnings.
#include <memory>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "gfx/gpu_texture.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "sprite/builtins_sprite_info.h"
#include "sprite/font.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite_frame_select.h"
#include "sprite_support.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "vm/array_values.h"

namespace {

// Calls sprite and font built-ins by name, as a game would, and checks their results, printed
// warnings and raised errors. SetUp writes and loads a game whose one sprite, index 0, has a
// single 4 x 4 frame, then appends a vector sprite to stand for the kind many calls refuse. Real
// and Text read a call's result, Raised gives the text of the error it raised, and Resident looks
// at the texture behind sprite 0. Results and arrays are kept in held_ until TearDown, so a value
// stays usable for the rest of its test.
class SpriteBuiltinsTest : public SpriteFileTest, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        std::string error;
        // The residency tests look at real GPU texture flags, so a GL device has to be in use
        // before the game is loaded; without one the set-up fails with the device's message.
        ASSERT_NE(testsupport::UseGLDevice(&error), nullptr) << error;
        // spr_a: one 4 x 4 frame on the file's only texture.
        kvtool::DataFileWriter w;
        w.AddTexture(0, 0, kvtool::MakeRawTextureBlock(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF)));
        w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
        kvtool::SpriteSpec a = NamedSprite("spr_a", 4, 4);
        a.extended = true;
        a.frames = {0};
        a.speed = 15.0f;
        a.speedType = 1;
        // Only the x origin is set. The queries then expect 1 for x and 0 for y, so an exchange of
        // the two would show.
        a.xOrigin = 1;
        a.bboxRight = 3;
        a.bboxBottom = 3;
        kvtool::SetSpritesChunk(w, {a});
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        auto vector = std::make_unique<CSprite>();
        vector->kind = SPRITE_KIND_VECTOR;
        // The table takes ownership of the sprite and only its index is kept. Sprites created
        // later are expected at higher indices, which the tests use to tell a new slot from an
        // existing one.
        vectorIndex_ = Sprite_AppendSlot(std::move(vector));
        InitSpriteInfoFunctions();
        InitSpriteTextureFunctions();
        InitFontInfoFunctions();
        InitSpriteTableFunctions();
        InitSpriteCreateFunctions();
    }
    void TearDown() override
    {
        // Held values are let go first, while the sprites and surfaces the test worked with are
        // still there.
        ReleaseHeld();
        Surface_FreeAll();
        // The anti-aliasing switch is a global that the font test turns off; left that way it
        // would change the tests run after it.
        g_FontAddAntialias = true;
        testsupport::ResetDrawingState();
        SpriteFileTest::TearDown();
    }
    // Builds the array inside a slot of held_ and returns a copy of that slot's value; the held
    // one is what ReleaseHeld gives back at the end. An empty list passes length 0 and a data
    // pointer that may be null.
    RValue Array(std::vector<double> reals)
    {
        held_.push_back(RValue{});
        held_.back().kind = VALUE_UNDEFINED;
        NewArrayValue(&held_.back(), int32_t(reals.size()), reals.data());
        return held_.back();
    }
    // Reads the number without looking at the value's kind, so it suits only calls known to answer
    // a real; Text does check the kind.
    double Real(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).real; }
    std::string Text(const char* name, std::vector<RValue> args)
    {
        const RValue v = Call(name, std::move(args));
        return v.Kind() == VALUE_STRING ? v.str->text : "(not a string)";
    }
    // Follows sprite 0 to its first frame, that frame's page entry, the entry's texture slot and
    // at last the GPU texture. A texture not yet made and one without the resident flag both count
    // as not resident. Sprite 0 must exist, as the lookup is used unchecked.
    static bool Resident()
    {
        const SpriteFrameTexture t = Sprite_Lookup(0)->GetFrameTPage(0);
        const GPUTexture* texture = Texture_GetGPUTexture(TPageEntry_Get(t.entry, kTPageTexture));
        return texture != nullptr && (texture->flags & kTexResident) != 0;
    }

    // Gives "(none)" when the call returns normally, so one comparison covers both outcomes. The
    // call's own result is dropped here but remains the last entry of held_. An exception of
    // another type passes through and fails the test.
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        try {
            Call(name, std::move(args));
        } catch (const QvZSLException& e) {
            return ExceptionText(e);
        }
        return "(none)";
    }

    int32_t vectorIndex_ = -1;
};

TEST_F(SpriteBuiltinsTest, QueriesGiveTheFieldsOrTheMissingSpriteAnswers)
{
    struct Case {
        const char* name;
        double present, missing;
    } cases[] = {{"sprite_exists", 1, 0},         {"sprite_get_number", 1, -1},     {"sprite_get_width", 4, -1},
                 {"sprite_get_height", 4, -1},     {"sprite_get_xoffset", 1, -1},    {"sprite_get_yoffset", 0, -1},
                 {"sprite_get_bbox_mode", 0, -1},  {"sprite_get_bbox_right", 3, -1}, {"sprite_get_speed", 15, -1},
                 {"sprite_get_speed_type", 1, -1}};
    for (const Case& c : cases) {
        // Each query is asked once of sprite 0 and once of index -1. For the missing sprite
        // sprite_exists answers 0 and the others -1, so a caller can tell "no sprite" from a true
        // 0 such as the y offset.
        EXPECT_EQ(Real(c.name, {Num(0)}), c.present) << c.name;
        EXPECT_EQ(Real(c.name, {Num(-1)}), c.missing) << c.name;
    }
    EXPECT_EQ(Text("sprite_get_name", {Num(0)}), "spr_a");
    EXPECT_EQ(Text("sprite_get_name", {Num(-1)}), "<undefined>");
    EXPECT_EQ(testsupport::CapturedOutput([&] { Real("sprite_get_speed", {Num(42)}); }),
              "Sprite id 42 not found\n");
}

TEST_F(SpriteBuiltinsTest, TheBoxChangesOnlyInManualModeAndSpeedIsStored)
{
    // The new right edge of 2 differs from the loaded 3, so the query below shows whether the box
    // was taken. In the loaded mode 0 it is not; after the switch to mode 2 the same call is.
    Call("sprite_set_bbox", {Num(0), Num(1), Num(1), Num(2), Num(2)});
    EXPECT_EQ(Real("sprite_get_bbox_right", {Num(0)}), 3);  // automatic: unchanged
    Call("sprite_set_bbox_mode", {Num(0), Num(2)});
    Call("sprite_set_bbox", {Num(0), Num(1), Num(1), Num(2), Num(2)});
    EXPECT_EQ(Real("sprite_get_bbox_right", {Num(0)}), 2);
    Call("sprite_set_offset", {Num(0), Num(3), Num(2)});
    EXPECT_EQ(Real("sprite_get_xoffset", {Num(0)}), 3);
    EXPECT_EQ(Real("sprite_get_yoffset", {Num(0)}), 2);
    // Both values differ from the loaded 15 and type 1, and the fraction shows that the speed is
    // not stored as a whole number.
    Call("sprite_set_speed", {Num(0), Num(7.5), Num(0)});
    EXPECT_EQ(Real("sprite_get_speed", {Num(0)}), 7.5);
    EXPECT_EQ(Real("sprite_get_speed_type", {Num(0)}), 0);
    // Setters of a missing sprite do nothing.
    Call("sprite_set_offset", {Num(-1), Num(3), Num(2)});
    Call("sprite_set_bbox", {Num(9), Num(1), Num(1), Num(2), Num(2)});
}

TEST_F(SpriteBuiltinsTest, PrefetchAndFlushFollowTheSpriteKind)
{
    // Loading the file alone is not relied on to make the texture resident: the prefetch has to
    // bring it in and the flush has to take it out again.
    EXPECT_EQ(Real("sprite_prefetch", {Num(0)}), 0);
    EXPECT_TRUE(Resident());
    EXPECT_EQ(Real("sprite_flush", {Num(0)}), 0);
    EXPECT_FALSE(Resident());
    // Neither call can answer 5, so the checks below also prove that both assignments inside the
    // captured block ran.
    double missing = 5, vector = 5;
    const std::string out = testsupport::CapturedOutput([&] {
        missing = Real("sprite_flush", {Num(-1)});
        vector = Real("sprite_prefetch", {Num(vectorIndex_)});
    });
    // Flushing a missing sprite prints a warning but still answers 0, whereas a vector sprite
    // gives -1.
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(vector, -1);
    EXPECT_EQ(out, "sprite_flush: Sprite id -1 not found\n"
                   "sprite_prefetch: not supported for vector sprites (sprite id " +
                       std::to_string(vectorIndex_) + ")\n");
}

TEST_F(SpriteBuiltinsTest, TheArrayFormsWarnPerSpriteAndGoOn)
{
    // The texture is made resident first; otherwise the check after the flush would pass even if
    // nothing had been flushed.
    Real("sprite_prefetch", {Num(0)});
    double flushed = 5;
    std::string out = testsupport::CapturedOutput(
        [&] { flushed = Real("sprite_flush_multi", {Array({double(vectorIndex_), 0})}); });
    EXPECT_EQ(flushed, 0);
    EXPECT_FALSE(Resident());
    EXPECT_EQ(out, "sprite_flush_multi: not supported for vector sprites (sprite id " + std::to_string(vectorIndex_) +
                       ")\n");
    double notArray = 5, empty = 5;
    // A plain number and an array without elements both answer -1, but each has its own message,
    // so the kind is tested apart from the length.
    out = testsupport::CapturedOutput([&] {
        notArray = Real("sprite_prefetch_multi", {Num(0)});
        empty = Real("sprite_prefetch_multi", {Array({})});
    });
    EXPECT_EQ(notArray, -1);
    EXPECT_EQ(empty, -1);
    EXPECT_EQ(out, "sprite_prefetch_multi: parameter should be array of sprite indices\n"
                   "sprite_prefetch_multi: array parameter invalid\n");
}

TEST_F(SpriteBuiltinsTest, FontQueriesOfAMissingFontAndTheAntiAliasingSwitch)
{
    EXPECT_EQ(Real("font_add_get_enable_aa", {}), 1);
    Call("font_add_enable_aa", {Num(0)});
    EXPECT_EQ(Real("font_add_get_enable_aa", {}), 0);
    // The written game has no fonts, so index 0 is missing. The answers differ by query: 0 for the
    // size and the bold flag, -1 for the first and last character, and an ordinary text for the
    // names.
    EXPECT_EQ(Real("font_exists", {Num(0)}), 0);
    EXPECT_EQ(Text("font_get_name", {Num(0)}), "<undefined>");
    EXPECT_EQ(Text("font_get_fontname", {Num(0)}), "");
    EXPECT_EQ(Real("font_get_size", {Num(0)}), 0);
    EXPECT_EQ(Real("font_get_bold", {Num(0)}), 0);
    EXPECT_EQ(Real("font_get_first", {Num(0)}), -1);
    EXPECT_EQ(Real("font_get_last", {Num(0)}), -1);
}

TEST_F(SpriteBuiltinsTest, TableOperationsRefuseMissingVectorAndSkeletonSpritesInOrder)
{
    const double v = vectorIndex_;
    // A missing sprite is answered with -1 here, while the vector sprite in the next check raises
    // an error.
    EXPECT_EQ(Real("sprite_duplicate", {Num(-1)}), -1);
    EXPECT_EQ(Raised("sprite_duplicate", {Num(v)}), "sprite_duplicate: not supported for vector sprites");
    // Index 0 is the file's sprite, v the vector one and 99 does not exist. The row {v, 99} breaks
    // two rules at once and expects the "non-existing" text, so both sprites are looked up before
    // either one's kind is tested.
    struct Case {
        double destination, source;
        const char* assign;
        const char* merge;
    } cases[] = {
        {0, 99, "Cannot assign to or from non-existing sprite", "Cannot merge to or from non-existing sprite"},
        {v, 99, "Cannot assign to or from non-existing sprite", "Cannot merge to or from non-existing sprite"},
        {v, 0, "sprite_assign: not supported for vector sprites - destination sprite is a vector sprite",
         "sprite_merge: not supported for vector sprites - destination sprite is a vector sprite"},
        {0, v, "sprite_assign: not supported for vector sprites - source sprite is a vector sprite",
         "sprite_merge: not supported for vector sprites - source sprite is a vector sprite"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Raised("sprite_assign", {Num(c.destination), Num(c.source)}), c.assign);
        EXPECT_EQ(Raised("sprite_merge", {Num(c.destination), Num(c.source)}), c.merge);
    }
}

TEST_F(SpriteBuiltinsTest, ACopyCanBeMergedIntoAndDeleted)
{
    double copy = -1;
    ASSERT_EQ(Raised("sprite_duplicate", {Num(0)}), "(none)");
    // Raised returns only the error text, so the new sprite's index is taken from the last held
    // result.
    copy = held_.back().real;
    ASSERT_GT(copy, vectorIndex_);
    EXPECT_EQ(Real("sprite_get_width", {Num(copy)}), 4);
    // A data-file sprite has no run-time images to merge from; a copy has.
    EXPECT_EQ(Raised("sprite_merge", {Num(copy), Num(0)}),
              "sprite_merge() requires the source sprite to have been duplicated");
    const double second = Call("sprite_duplicate", {Num(0)}).real;
    // Both copies have one frame each, and the merge adds the source's frame to the destination: 1
    // + 1 = 2.
    ASSERT_EQ(Raised("sprite_merge", {Num(copy), Num(second)}), "(none)");
    EXPECT_EQ(Real("sprite_get_number", {Num(copy)}), 2);
    EXPECT_EQ(Real("sprite_delete", {Num(copy)}), 1);
    // The first delete emptied the slot, so a second one finds no sprite and answers -1 without
    // harm to others.
    EXPECT_EQ(Real("sprite_delete", {Num(copy)}), -1);
    EXPECT_EQ(Real("sprite_exists", {Num(copy)}), 0);
}

TEST_F(SpriteBuiltinsTest, NineSliceObjectsAreMadeAttachedAndDetached)
{
    // The sprite starts without a nine-slice object; asking for it makes one and attaches it,
    // which is why the second request below gives the same pointer.
    const RValue made = Call("sprite_get_nineslice", {Num(0)});
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_EQ(made.obj->kindTag, kNineSliceKindTag);
    EXPECT_EQ(Sprite_Lookup(0)->nineSlice, made.obj);
    EXPECT_EQ(Call("sprite_get_nineslice", {Num(0)}).obj, made.obj);  // the same object again
    // The number -1 is the way to detach. Another number, such as the 3 passed further down, is
    // refused with a message and leaves the attached object in place.
    EXPECT_EQ(Real("sprite_set_nineslice", {Num(0), Num(-1)}), -1);
    EXPECT_EQ(Sprite_Lookup(0)->nineSlice, nullptr);
    const RValue fresh = Call("sprite_nineslice_create", {});
    ASSERT_EQ(fresh.Kind(), VALUE_OBJECT);
    Call("sprite_set_nineslice", {Num(0), fresh});
    EXPECT_EQ(Sprite_Lookup(0)->nineSlice, fresh.obj);
    const std::string out = testsupport::CapturedOutput([&] {
        Call("sprite_set_nineslice", {Num(0), Num(3)});
        // Sprite 7 does not exist, and both the setter and the getter report it, hence the line
        // appears twice in the expected output.
        Call("sprite_set_nineslice", {Num(7), Num(-1)});
        EXPECT_EQ(Real("sprite_get_nineslice", {Num(7)}), -1);
    });
    EXPECT_EQ(Sprite_Lookup(0)->nineSlice, fresh.obj);
    EXPECT_EQ(out,
              "Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n"
              "Sprite id 7 not found\nSprite id 7 not found\n");
    // A wrong argument count is raised as an error, not printed like the other complaints of these
    // two calls.
    EXPECT_EQ(Raised("sprite_get_nineslice", {}),
              "Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
    EXPECT_EQ(Raised("sprite_set_nineslice", {Num(0)}),
              "Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
}

TEST_F(SpriteBuiltinsTest, SurfaceFramesNeedADuplicatedSpriteAndAMissingSurfaceGivesAnEmptySprite)
{
    // Surface 77 does not exist. The call still makes a sprite, one with no frames, so the caller
    // gets a valid index and not -1.
    const double empty = Real("sprite_create_from_surface",
                              {Num(77), Num(0), Num(0), Num(4), Num(4), Num(0), Num(0), Num(0), Num(0)});
    ASSERT_GT(empty, vectorIndex_);
    EXPECT_EQ(Real("sprite_exists", {Num(empty)}), 1);
    EXPECT_EQ(Real("sprite_get_number", {Num(empty)}), 0);
    const int32_t surface = Surface_Create(8, 8);
    ASSERT_GE(surface, 0);
    // The arguments after the destination are shared by the three attempts; only args[0] changes,
    // from the file's sprite to the vector sprite to a copy.
    const std::vector<RValue> rest = {Num(surface), Num(0), Num(0), Num(4), Num(4), Num(0), Num(0)};
    std::vector<RValue> args = {Num(0)};
    args.insert(args.end(), rest.begin(), rest.end());
    EXPECT_EQ(Raised("sprite_add_from_surface", args),
              "sprite_add_from_surface() requires the destination sprite to have been duplicated");
    args[0] = Num(vectorIndex_);
    EXPECT_EQ(Raised("sprite_add_from_surface", args), "sprite_add_from_surface: not supported with vector sprites");
    args[0] = Call("sprite_duplicate", {Num(0)});
    EXPECT_EQ(Raised("sprite_add_from_surface", args), "(none)");
    // The copy brought one frame and the surface adds the second.
    EXPECT_EQ(Real("sprite_get_number", {args[0]}), 2);
    // Counts only script_execute can produce give -1.
    EXPECT_EQ(Real("sprite_add", {Str("a.png"), Num(1), Num(0)}), -1);
    // The surface is a real one, so the -1 comes from the argument count alone: one in place of
    // the nine used above.
    EXPECT_EQ(Real("sprite_create_from_surface", {Num(surface)}), -1);
}

TEST_F(SpriteBuiltinsTest, FontChangesCheckTheFontThenTheSprite)
{
    EXPECT_EQ(Raised("font_add_sprite", {Num(42), Num(32), Num(1), Num(0)}),
              "Trying to create font from non-existing sprite.");
    // Font 3 and sprite 42 are both missing, and the font's message is the one raised, so the font
    // is checked first.
    EXPECT_EQ(Raised("font_replace_sprite", {Num(3), Num(42), Num(32), Num(1), Num(0)}),
              "Trying to replace non-existing font.");
    EXPECT_EQ(Raised("font_delete", {Num(3)}), "Trying to delete non-existing font.");
    const double font = Real("font_add_sprite", {Num(0), Num(65), Num(1), Num(0)});
    ASSERT_GE(font, 0);
    EXPECT_EQ(Real("font_exists", {Num(font)}), 1);
    // Now the font exists and only the sprite is missing, which brings out the second check. The
    // replacement that follows shows that the refused call left the font in the table.
    EXPECT_EQ(Raised("font_replace_sprite_ext", {Num(font), Num(42), Str("A"), Num(1), Num(0)}),
              "Trying to replace font from non-existing sprite.");
    EXPECT_EQ(Real("font_replace_sprite_ext", {Num(font), Num(0), Str("B"), Num(1), Num(0)}), 1);
    EXPECT_EQ(Real("font_delete", {Num(font)}), 1);
    EXPECT_EQ(Real("font_exists", {Num(font)}), 0);
}

}  // namespace
