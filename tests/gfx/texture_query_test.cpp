// The texture, sprite, font and tileset queries called by name on a written
// game: texture values and UV arrays of frames, fonts and tilesets, sizes,
// the global scale, and the info structs member by member in order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backgrounds_chunk_writer.h"
#include "core/array_ref.h"
#include "core/object_base.h"
#include "fonts_chunk_writer.h"
#include "game/data_file_support.h"
#include "game/instance.h"
#include "gfx/builtins_graphic.h"
#include "gfx/image_png.h"
#include "gfx/surface.h"
#include "objmodel/property_access.h"
#include "room/builtins_layer.h"
#include "sprite/background_table.h"
#include "sprite/font.h"
#include "sprite/font_table.h"
#include "sprite/sprite.h"
#include "sprite/font_truetype_support.h"
#include "sprite/sprite_table.h"
#include "sprites_chunk_writer.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/value_builders.h"
#include "vm/value_conversions.h"

namespace {

using testvals::Real;

// Runs the builtins by name on a small written game. Results stay in held_ until TearDown, so a
// test can go on reading the arrays and objects inside them.
class TextureQueries : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        testsupport::UseRecordingDevice();
        // The scale is global and one test changes it, so its value is kept here and put back in
        // TearDown.
        savedScale_ = TextureGlobalScale;
    }
    void TearDown() override
    {
        // The results are released first, while the fonts, the sprites and the loaded game are
        // still there.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        TextureGlobalScale = savedScale_;
        Font_Free();
        Font_DeleteDefault();
        Sprite_Free();
        DataFileTest::TearDown();
        testsupport::ResetDrawingState();
    }
    // A 64 x 32 texture; pages: 0 = (8, 4) 16 x 8 cropped from 20 x 10 at
    // offset (2, 1); 1 = (0, 16) 4 x 4; 2 = (32, 0) 8 x 8.
    // Sprites: "three" (pages 0, 1, 2), "four" (pages 2, 1, 0, 1), "spr3"
    // for a sprite font. Font "fnt" on page 2 with a glyph kerning three
    // others. Tileset "tiles" on page 1.
    void LoadGame()
    {
        kvtool::DataFileWriter w;
        // The sides differ, so a u divided by the height or a v divided by the width gives a wrong
        // number in the tests.
        w.AddTexture(0, 0, kvtool::MakeRawTextureBlock(64, 32, std::vector<uint32_t>(64 * 32, 0xFFFFFFFFu)));
        // The order is x, y, width, height, the offset, the target size, the original size, then
        // the texture.
        w.AddTexturePage(kvtool::MakeTexturePage(8, 4, 16, 8, 2, 1, 16, 8, 20, 10, 0));
        w.AddTexturePage(kvtool::MakeTexturePage(0, 16, 4, 4, 0, 0, 4, 4, 4, 4, 0));
        w.AddTexturePage(kvtool::MakeTexturePage(32, 0, 8, 8, 0, 0, 8, 8, 8, 8, 0));
        kvtool::SpriteSpec three;
        three.name = "three";
        three.width = 20;
        three.height = 10;
        three.frames = {0, 1, 2};
        // A copy of "three", so "four" is also 20 x 10; its frames repeat page 1 and are out of
        // page order, which shows whether frame order is kept.
        kvtool::SpriteSpec four = three;
        four.name = "four";
        four.frames = {2, 1, 0, 1};
        kvtool::SpriteSpec spr3 = three;
        spr3.name = "spr3";
        spr3.width = 4;
        spr3.height = 4;
        spr3.frames = {1, 1, 1};
        // "played" carries its own sequence: two messages at frame 1 and a
        // sprite-frames track showing frames 0 and 2.
        kvtool::SpriteSpec played = three;
        played.name = "played";
        played.extended = true;
        played.recordVersion = 3;
        played.hasSequence = true;
        kvtool::SequenceSpec q;
        q.name = "played_seq";
        kvtool::TrackSpec track;
        track.model = "GMSpriteFramesTrack";
        // Two keyframes of length 2, at frames 0 and 2, whose keys hold the images 0 and 2.
        for (int32_t i = 0; i < 2; ++i) {
            kvtool::KeySpec key;
            key.ints = {2 * i};
            kvtool::KeyframeSpec frame;
            frame.frame = float(2 * i);
            frame.length = 2;
            frame.keys = {key};
            track.keyframes.push_back(frame);
        }
        q.tracks = {track};
        kvtool::KeySpec message;
        // Two messages in one key at one frame, which sprite_get_info has to list as two items.
        message.messages = {"a", "b"};
        kvtool::KeyframeSpec messageFrame;
        messageFrame.frame = 1;
        messageFrame.keys = {message};
        q.messages = {messageFrame};
        played.sequence = {q};
        kvtool::SetSpritesChunk(w, {three, four, spr3, played});
        kvtool::FontSpec font;
        font.name = "fnt";
        font.faceName = "Face";
        font.size = 14;
        font.bold = true;
        // Page 2 starts at (32, 0), so a glyph's x in the texture is 32 more than the x written
        // here: glyph 'A' at 1 is reported at 33.
        font.page = 2;
        font.ascenderOffset = 3;
        kvtool::FontGlyphSpec a;
        a.ch = 'A';
        a.x = 1;
        a.y = 2;
        a.w = 5;
        a.h = 6;
        a.shift = 7;
        a.offset = -1;
        a.kerning = {{'B', -1}, {'C', 2}, {'D', -3}};
        kvtool::FontGlyphSpec e;
        // A character outside ASCII, so the glyph's name in the font info takes two UTF-8 bytes.
        e.ch = 0xE9;
        e.x = 3;
        font.glyphs = {a, e};
        kvtool::SetFontsChunk(w, {font});
        kvtool::BackgroundSpec tiles;
        tiles.name = "tiles";
        tiles.page = 1;
        kvtool::SetBackgroundsChunk(w, {tiles});
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        // The tests call builtins by name, so the graphic and layer functions are registered anew
        // once the game is loaded.
        ClearBuiltinFunctions();
        InitGraphicFunctions();
        RegisterLayerBuiltins();
    }
    RValue Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        // held_ owns the result and TearDown releases it, so a test must not release what Call
        // returns. The reference stays valid because nothing else is pushed until the builtin
        // returns; a Call inside an argument list has finished by then.
        held_.push_back(RValue{});
        RValue& result = held_.back();
        // Set beforehand, so that a builtin that writes no result leaves undefined.
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args, self);
        return result;
    }
    // Returns the text of the error that the call raises, so a refusal can be compared word for
    // word.
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    static std::vector<double> Items(const RValue& v)
    {
        std::vector<double> out;
        // Anything but an array gives an empty list, so a wrong kind of result fails the
        // comparison with the expected numbers instead of being read as an array.
        if (v.Kind() != VALUE_ARRAY || v.arr == nullptr) return out;
        for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(ValueToReal(v.arr->items[i]));
        return out;
    }
    std::vector<double> Uvs(const char* name, std::vector<RValue> args) { return Items(Call(name, std::move(args))); }

    std::vector<RValue> held_;
    int32_t savedScale_ = 1;
};

// Each member's value as text ("u" undefined) by name. The object model
// decides the order names are listed in, so members are compared by name.
std::map<std::string, std::string> Members(const RValue& v)
{
    std::map<std::string, std::string> out;
    // Anything but an object gives an empty map, which then differs from the expected members.
    if (v.Kind() != VALUE_OBJECT) return out;
    PropertyNameIterator names(v.obj);
    RValue name{};
    while (names.Next(&name)) {
        // The key is copied before the name is released, since the text belongs to the name.
        const std::string key = name.str->text;
        ReleaseValue(&name);
        const RValue* member = v.obj->FindMember(key.c_str());
        std::string text = "?";
        if (member == nullptr || member->Kind() == VALUE_UNDEFINED)
            text = "u";
        else if (member->Kind() == VALUE_STRING)
            text = member->str->text;
        else if (member->Kind() == VALUE_ARRAY)
            text = "[" + std::to_string(member->arr->length) + "]";
        else if (member->Kind() == VALUE_OBJECT)
            text = "{}";
        else {
            const double d = ValueToReal(*member);
            // Whole numbers lose their decimals, so 14.0 reads "14"; others keep the six digits of
            // to_string, as in "0.500000". Flags come out as "1" or "0".
            text = d == int64_t(d) ? std::to_string(int64_t(d)) : std::to_string(d);
        }
        out.emplace(key, text);
    }
    return out;
}

using MemberList = std::map<std::string, std::string>;

TEST_F(TextureQueries, SpriteUvsWrapTheFrameAndANegativeFrameIsTheCallersImage)
{
    LoadGame();
    const int32_t three = Sprite_Find("three");
    // Frame 5 of three wraps to 5 mod 3 = 2, which is page 2 at (32, 0), 8 x 8. The last four
    // values are the crop offset and the shown share of the original size; page 2 is not cropped,
    // so they are 0, 0, 1, 1.
    const std::vector<double> frame2{32 / 64.0, 0, 40 / 64.0, 8 / 32.0, 0, 0, 1, 1};
    EXPECT_EQ(Uvs("sprite_get_uvs", {Real(three), Real(5)}), frame2);
    // Frame 0 is the cropped page: the right edge is (8 + 16) / 64 and the bottom (4 + 8) / 32.
    // The offset (2, 1) follows in pixels, then 16 of 20 and 8 of 10 as shares.
    EXPECT_EQ(Uvs("sprite_get_uvs", {Real(three), Real(0)}),
              (std::vector<double>{8 / 64.0, 4 / 32.0, 24 / 64.0, 12 / 32.0, 2, 1, 16 / 20.0, 8 / 10.0}));
    auto* self = new CInstance(0.0f, 0.0f, 100001, -1, false);
    self->i_imageindex = 2.7f;
    // Frame -1 takes the image index of the calling instance, and 2.7 rounds down to frame 2.
    EXPECT_EQ(Items(Call("sprite_get_uvs", {Real(three), Real(-1)}, self)), frame2) << "floor of image 2.7";
    delete self;
    EXPECT_EQ(Raised("sprite_get_uvs", {Real(99), Real(0)}), "Trying to get texture from non-existing sprite.");
    EXPECT_EQ(Raised("sprite_get_texture", {Real(-3), Real(0)}), "Trying to get texture from non-existing sprite.");
}

TEST_F(TextureQueries, SpriteTextureIsTheFramesEntryAndItsUvsMatch)
{
    LoadGame();
    // Frame 6 of four wraps to 2, so the entry must give the same UVs as frame 2 asked for
    // directly.
    const RValue t = Call("sprite_get_texture", {Real(Sprite_Find("four")), Real(6)});
    ASSERT_EQ(t.Kind(), VALUE_PTR);
    EXPECT_EQ(Uvs("texture_get_uvs", {t}), Uvs("sprite_get_uvs", {Real(Sprite_Find("four")), Real(2)}));
    // The size queries give 1 for an entry, although the page behind it is 16 x 8.
    EXPECT_EQ(Call("texture_get_width", {t}).real, 1.0) << "an entry is not a slot";
    EXPECT_EQ(Call("texture_get_height", {t}).real, 1.0);
}

TEST_F(TextureQueries, VectorAndSkeletonSpritesAreRefusedWithTheirTexts)
{
    LoadGame();
    CSprite* sprite = Sprite_Lookup(Sprite_Find("four"));
    // The kind is switched on a loaded sprite, which reaches the refusals without a vector or
    // skeleton sprite in the file.
    sprite->kind = SPRITE_KIND_VECTOR;
    EXPECT_EQ(Raised("sprite_get_texture", {Real(sprite->index), Real(0)}),
              "sprite_get_texture: not supported for vector sprites");
    EXPECT_EQ(Raised("sprite_get_uvs", {Real(sprite->index), Real(0)}), "sprite_get_uvs: not supported for vector sprites");
    sprite->kind = SPRITE_KIND_SKELETON;
    EXPECT_EQ(Raised("sprite_get_texture", {Real(sprite->index), Real(0)}),
              "sprite_get_texture: not supported for skeleton based sprites");
    // For a skeleton sprite the two builtins give different texts: this one uses the same text as
    // for vector sprites.
    EXPECT_EQ(Raised("sprite_get_uvs", {Real(sprite->index), Real(0)}), "sprite_get_uvs: not supported for vector sprites");
    // The sprite still holds bitmap data, so its kind is put back before TearDown frees it.
    sprite->kind = SPRITE_KIND_BITMAP;
}

TEST_F(TextureQueries, ASurfacesTextureHasTheDefaultUvsAndSlotSizes)
{
    LoadGame();
    const int32_t surface = Surface_Create(16, 16);
    // A surface's texture is a slot and not a page entry, so there is no part of a page to report
    // and the UVs span the whole texture.
    const RValue slot = Call("surface_get_texture", {Real(surface)});
    EXPECT_EQ(Uvs("texture_get_uvs", {slot}), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(Uvs("texture_get_uvs", {Real(-1)}), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    EXPECT_GT(Call("texture_get_width", {slot}).real, 0.0);
    // With no texture at all the size is 1, the same answer as for an entry.
    EXPECT_EQ(Call("texture_get_width", {Real(-1)}).real, 1.0);
    EXPECT_EQ(Uvs("texture_get_uvs", {Real(123456789.0)}), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}))
        << "a number that is no entry handed out is never read as one";
    // Neither call has a result to check; they must accept a slot without raising an error.
    Call("texture_preload", {slot});
    Call("texture_set_priority", {slot, Real(3)});
    Surface_Free(surface, true);
}

TEST_F(TextureQueries, GlobalScaleTakesOnlyPositivePowersOfTwo)
{
    LoadGame();
    Call("texture_global_scale", {Real(2)});
    EXPECT_EQ(TextureGlobalScale, 2);
    const char* text = "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)";
    // 3 and 6 have two bits set, and 0 and -4 are not positive. After each refusal the scale must
    // still be the 2 set before.
    for (double bad : {3.0, 0.0, -4.0, 6.0}) {
        EXPECT_EQ(Raised("texture_global_scale", {Real(bad)}), text) << bad;
        EXPECT_EQ(TextureGlobalScale, 2);
    }
    Call("texture_global_scale", {Real(1)});
    EXPECT_EQ(TextureGlobalScale, 1);
}

TEST_F(TextureQueries, FontAndTilesetTexturesAndUvs)
{
    LoadGame();
    const int32_t font = Font_Find("fnt");
    // A font gives four values, the edges of its page, without the crop values that sprites and
    // tilesets add.
    EXPECT_EQ(Uvs("font_get_uvs", {Real(font)}), (std::vector<double>{32 / 64.0, 0, 40 / 64.0, 8 / 32.0}));
    // The font and frame 2 of "three" share page 2, so the eight values of the font's texture must
    // equal the sprite's.
    EXPECT_EQ(Uvs("texture_get_uvs", {Call("font_get_texture", {Real(font)})}),
              Uvs("sprite_get_uvs", {Real(Sprite_Find("three")), Real(2)}));
    EXPECT_EQ(Raised("font_get_uvs", {Real(42)}), "trying to get texture from non-existing font");
    EXPECT_EQ(Raised("font_get_texture", {Real(42)}), "trying to get texture from non-existing font");
    EXPECT_EQ(Raised("font_cache_glyph", {Real(42), Real(65)}), "trying to get texture from non-existing font");
    // The place is in texture pixels: page 2 starts at (32, 0) and the glyph at (1, 2), which
    // gives (33, 2).
    EXPECT_EQ(Members(Call("font_cache_glyph", {Real(font), Real('A')})), (MemberList{{"x", "33"}, {"y", "2"}}));
    // A character the font lacks gives undefined, whereas a font that does not exist raises an
    // error.
    EXPECT_EQ(Call("font_cache_glyph", {Real(font), Real('Z')}).Kind(), VALUE_UNDEFINED);

    const int32_t tiles = Background_Find("tiles");
    // Page 1 is 4 x 4 at (0, 16), so v runs from 16 / 32 to 20 / 32, and with no crop the rest is
    // 0, 0, 1, 1.
    EXPECT_EQ(Uvs("tileset_get_uvs", {Real(tiles)}), (std::vector<double>{0, 16 / 32.0, 4 / 64.0, 20 / 32.0, 0, 0, 1, 1}));
    EXPECT_EQ(Uvs("texture_get_uvs", {Call("tileset_get_texture", {Real(tiles)})}),
              Uvs("tileset_get_uvs", {Real(tiles)}));
    EXPECT_EQ(Raised("tileset_get_uvs", {Real(17)}), "Trying to get texture from non-existing background.");
    EXPECT_EQ(Raised("tileset_get_texture", {Real(17)}), "Trying to get texture from non-existing background.");
}

TEST_F(TextureQueries, FontInfoListsTheFontThenEachGlyphByItsCharacter)
{
    LoadGame();
    const RValue info = Call("font_get_info", {Real(Font_Find("fnt"))});
    // The name is the face name "Face", not the "fnt" the font is looked up by. The texture is the
    // one page 2 lies on, and -1 stands for no sprite.
    EXPECT_EQ(Members(info), (MemberList{{"ascenderOffset", "3"},
                                         {"size", "14"},
                                         {"spriteIndex", "-1"},
                                         {"texture", "0"},
                                         {"name", "Face"},
                                         {"bold", "1"},
                                         {"italic", "0"},
                                         {"glyphs", "{}"}}));
    RValue glyphs{};
    GetOwnProperty(info.obj, &glyphs, "glyphs");
    ASSERT_EQ(glyphs.Kind(), VALUE_OBJECT);
    // Glyphs are named by their character in UTF-8: 0xE9 becomes the bytes C3 A9.
    EXPECT_EQ(Members(glyphs), (MemberList{{"A", "{}"}, {"\xC3\xA9", "{}"}}));
    const RValue* a = glyphs.obj->FindMember("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Members(*a), (MemberList{{"char", "65"},
                                       {"x", "33"},
                                       {"y", "2"},
                                       {"w", "5"},
                                       {"h", "6"},
                                       {"shift", "7"},
                                       {"offset", "-1"},
                                       {"kerning", "[6]"}}));
    // Kerning is one flat array of character and amount in turn, so three pairs make six items.
    EXPECT_EQ(Items(*a->obj->FindMember("kerning")), (std::vector<double>{'B', -1, 'C', 2, 'D', -3}));
    // An unknown font gives undefined here, where font_get_uvs raises an error.
    EXPECT_EQ(Call("font_get_info", {Real(42)}).Kind(), VALUE_UNDEFINED);
}

TEST_F(TextureQueries, SpriteFontGlyphsHoldTheirFrame)
{
    LoadGame();
    const int32_t font = Font_AddSpriteExt(Sprite_Find("spr3"), "XYZ", false, 0);
    const RValue info = Call("font_get_info", {Real(font)});
    RValue glyphs{};
    GetOwnProperty(info.obj, &glyphs, "glyphs");
    ASSERT_EQ(glyphs.Kind(), VALUE_OBJECT);
    // In a sprite font "char" is the frame that draws the character, not its code: X, Y and Z take
    // frames 0, 1 and 2 in the order of the string. Place and size are not listed.
    EXPECT_EQ(Members(*glyphs.obj->FindMember("X")), (MemberList{{"char", "0"}}));
    EXPECT_EQ(Members(*glyphs.obj->FindMember("Z")), (MemberList{{"char", "2"}}));
}

TEST_F(TextureQueries, TrueTypeFontsAnswerFromTheirGlyphCache)
{
    LoadGame();
    // The folder is set up before Font_Add, which loads the font from a file by name.
    FontGameFolder folder;
    folder.SetUp();
    const int32_t font = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
    ASSERT_GE(font, 0);
    const CFontKV* record = Font_Data(font);
    const RValue at = Call("font_cache_glyph", {Real(font), Real('W')});
    MemberList place = Members(at);
    ASSERT_EQ(place.size(), 2u);
    // Read after the builtin has run, so the glyph already has its place in the cache to compare
    // with.
    const FontGlyph* w = Font_Data(font)->GetGlyph('W', false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(place["x"], std::to_string(w->X())) << "no entry: the glyph's place in the cache";
    EXPECT_EQ(place["y"], std::to_string(w->Y()));
    const RValue texture = Call("font_get_texture", {Real(font)});
    // The texture of such a font is its cache's slot, returned as an integer and not as a pointer
    // to a page entry.
    EXPECT_EQ(texture.i64, record->CacheTexture());
    // The font has no page entry to limit the range, so the UVs span the whole cache texture.
    EXPECT_EQ(Uvs("font_get_uvs", {Real(font)}), (std::vector<double>{0, 0, 1, 1}));
    MemberList info = Members(Call("font_get_info", {Real(font)}));
    EXPECT_EQ(info["texture"], std::to_string(record->CacheTexture()));
    EXPECT_EQ(info["spriteIndex"], "-1");
    EXPECT_EQ(info["size"], "12");
    // The font goes before the folder it was loaded from. TearDown calls Font_Free again, so it
    // has to accept being called with no fonts left.
    Font_Free();
    folder.TearDown();
}

TEST_F(TextureQueries, SpriteInfoOfABitmapSpriteListsItsFramesInOrder)
{
    LoadGame();
    const int32_t four = Sprite_Find("four");
    const RValue info = Call("sprite_get_info", {Real(four)});
    MemberList members = Members(info);
    std::vector<std::string> names;
    // The map sorts the names, so the list below is alphabetical whatever order the object gives
    // them in.
    for (const auto& m : members) names.push_back(m.first);
    EXPECT_EQ(names, (std::vector<std::string>{"bbox_bottom", "bbox_left", "bbox_right", "bbox_top", "frame_speed",
                                               "frame_type", "frames", "height", "name", "nineslice", "num_masks",
                                               "num_subimages", "preload", "smooth", "transparent", "type",
                                               "use_mask", "width", "xoffset", "yoffset"}));
    EXPECT_EQ(members["width"], "20");
    EXPECT_EQ(members["type"], "0");
    EXPECT_EQ(members["name"], "four");
    EXPECT_EQ(members["num_subimages"], "4");
    EXPECT_EQ(members["frames"], "[4]");
    // The member is present but undefined, since the sprite was written without a nine-slice.
    EXPECT_EQ(members["nineslice"], "u");
    EXPECT_EQ(members["frame_speed"], "-1");
    const RValue* frames = info.obj->FindMember("frames");
    // The pages "four" was written with; xs holds the left edge of each page. Frame 0 is on page 2
    // and so must report x 32, frame 1 on page 1 must report 0.
    const int32_t pages[4] = {2, 1, 0, 1};
    const char* xs[3] = {"8", "0", "32"};
    for (int i = 0; i < 4; ++i) {
        MemberList frame = Members(frames->arr->items[i]);
        EXPECT_EQ(frame.size(), 11u);
        EXPECT_EQ(frame["x"], xs[pages[i]]) << "frame " << i << " in order";
    }
    // Frame 2 lies on page 0, the cropped one, so its offset and original size differ from the
    // plain values of an uncropped page.
    EXPECT_EQ(Members(frames->arr->items[2]),
              (MemberList{{"x", "8"}, {"y", "4"}, {"w", "16"}, {"h", "8"}, {"x_offset", "2"}, {"y_offset", "1"},
                          {"crop_width", "16"}, {"crop_height", "8"}, {"original_width", "20"},
                          {"original_height", "10"}, {"texture", "0"}}));
    // A sprite that does not exist gives undefined, while sprite_get_uvs raises an error for it.
    EXPECT_EQ(Call("sprite_get_info", {Real(99)}).Kind(), VALUE_UNDEFINED);
}

TEST_F(TextureQueries, SpriteInfoListsTheMessagesAndFrameKeysOfTheSpritesOwnSequence)
{
    LoadGame();
    // A sprite without a sequence of its own has no "messages" member at all, not an empty array.
    EXPECT_EQ(Members(Call("sprite_get_info", {Real(Sprite_Find("four"))})).count("messages"), 0u);
    const RValue info = Call("sprite_get_info", {Real(Sprite_Find("played"))});
    ASSERT_EQ(info.Kind(), VALUE_OBJECT);
    const RValue* messages = info.obj->FindMember("messages");
    ASSERT_NE(messages, nullptr);
    ASSERT_EQ(messages->Kind(), VALUE_ARRAY);
    // The single keyframe holds two messages, so it is spread over two items that share frame 1
    // and keep the written order.
    ASSERT_EQ(messages->arr->length, 2);
    EXPECT_EQ(Members(messages->arr->items[0]), (MemberList{{"frame", "1"}, {"message", "a"}}));
    EXPECT_EQ(Members(messages->arr->items[1]), (MemberList{{"frame", "1"}, {"message", "b"}}));
    const RValue* frames = info.obj->FindMember("frame_info");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->arr->length, 2);
    // One item for each keyframe of the frames track: its start and the image it shows. The key at
    // frame 2 holds image 2; image 1 is in the sprite but on no key, so it is not listed.
    EXPECT_EQ(Members(frames->arr->items[0]), (MemberList{{"frame", "0"}, {"image_index", "0"}}));
    EXPECT_EQ(Members(frames->arr->items[1]), (MemberList{{"frame", "2"}, {"image_index", "2"}}));
}

}  // namespace
