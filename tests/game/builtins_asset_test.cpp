// The asset built-ins on a written game: lookups across kinds with their
// clashes, the constant fallback, and the tag built-ins with their errors
// and warnings.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/sound_assets.h"
#include "backgrounds_chunk_writer.h"
#include "core/array_ref.h"
#include "data_file_support.h"
#include "game/asset_tags.h"
#include "game/builtins_asset.h"
#include "game_chunks_writer.h"
#include "objects_chunk_writer.h"
#include "sounds_chunk_writer.h"
#include "sprites_chunk_writer.h"
#include "support/builtin_call_support.h"
#include "vm/array_values.h"
#include "vm/asset_lookup.h"
#include "vm/constants.h"
#include "vm/script_table.h"
#include "vm/string_values.h"

namespace {

// Loads a small written game into the real asset tables and calls the asset and tag built-ins on
// it by name. LoadGame fills the tables, Call runs a built-in, and Real and Texts turn its answer
// into plain values to compare. Tags, sounds, scripts, constants and the audio switches are global
// state, so SetUp and TearDown put them back around each test. Values made for a test stay in
// held_ until TearDown.
class AssetBuiltinsTest : public DataFileTest, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        TagManager_Reset();
        g_NewAudioSystem = true;
        g_AudioOff = true;  // the records are read, no mixer buffers are made
    }
    void TearDown() override
    {
        // Runs the steps of SetUp backwards in outline: held values go first, then the global
        // tables, and the base fixture is torn down last.
        ReleaseHeld();
        Script_ClearTable();
        FreeConstants();
        Audio_ClearSounds();
        TagManager_Reset();
        g_NewAudioSystem = false;
        g_AudioOff = false;
        DataFileTest::TearDown();
    }

    // Objects {thing, obj_b}; sprites {spr_a, thing}; sounds {boom, boom};
    // background {ground}; scripts {go, go, zsl_Script_run}; sprite 0 tagged
    // {enemy}; major version 2 (layer mode) or 1.
    void LoadGame(uint32_t major)
    {
        kvtool::DataFileWriter w;
        // The major version is the one thing that differs between the two games; it decides
        // whether "ground" is reported as a tileset or as a background.
        w.header.majorVersion = major;
        kvtool::ObjectSpec thing, b;
        thing.name = "thing";
        b.name = "obj_b";
        kvtool::SetObjectsChunk(w, {thing, b});
        kvtool::SpriteSpec a, clash;
        a.name = "spr_a";
        clash.name = "thing";
        kvtool::SetSpritesChunk(w, {a, clash});
        kvtool::SoundSpec boom;
        boom.name = "boom";
        boom.fileName = "boom.wav";
        // The same sound twice makes the name clash on purpose: a lookup of "boom" must give index
        // 1, not 0.
        kvtool::SetGameSounds(w, {boom, boom}, {});
        kvtool::BackgroundSpec ground;
        ground.name = "ground";
        kvtool::SetBackgroundsChunk(w, {ground});
        // The key joins an index with a kind, so the tag belongs to sprite 0 alone and object 0
        // stays untagged.
        kvtool::SetTagsChunk(w, {"enemy"}, {{AssetTag_Key(0, kAssetSprite), {"enemy"}}});
        Load(Build(w));
        std::string out, err;
        // A fatal assertion only compiles in a function that returns void, so LoadGame must keep
        // that return type. On failure the loader's output is printed.
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        g_AudioOff = false;  // sound assets exist only while audio is on
        // Positions 0, 1 and 2 in this list become script indices 100000, 100001 and 100002, which
        // is why "go" is expected at 100001.
        Script_InstallNames({"go", "go", "zsl_Script_run"});
        InitAssetFunctions();
    }

    // Builds an array of strings to pass as an argument. The value lives in held_, so callers hand
    // the result on and do not release it themselves.
    RValue StrArray(std::vector<const char*> texts)
    {
        std::vector<MixedArrayItem> items;
        // A text that is not null makes the item a string, and the 0.0 beside it then plays no
        // part.
        for (const char* t : texts) items.push_back({0.0, t});
        held_.push_back(RValue{});
        held_.back().kind = VALUE_UNDEFINED;
        NewArrayValueMixed(&held_.back(), int32_t(items.size()), items.data());
        return held_.back();
    }
    // A result of another kind gives -999, which no test expects, so a wrong kind fails the
    // comparison instead of being read as a number.
    static double Real(const RValue& v) { return v.Kind() == VALUE_REAL ? v.real : -999; }
    // Gives the strings of an array in order, with "?" for an element of another kind. A value
    // that is not an array gives an empty list, just as an empty array does.
    static std::vector<std::string> Texts(const RValue& v)
    {
        std::vector<std::string> out;
        if (v.Kind() != VALUE_ARRAY) return out;
        for (int32_t i = 0; i < v.arr->length; ++i)
            out.push_back(v.arr->items[i].Kind() == VALUE_STRING ? v.arr->items[i].str->text : "?");
        return out;
    }

};

TEST_F(AssetBuiltinsTest, NamesAreFoundInTheLookupOrderWithTheirKinds)
{
    LoadGame(2);
    struct Case {
        const char* name;
        double index;
        double kind;
    } cases[] = {
        {"thing", 0, kAssetObject},              // an object and a sprite: the object
        {"spr_a", 0, kAssetSprite},
        {"boom", 1, kAssetSound},                // two sounds: the last
        {"ground", 0, kAssetTiles},              // layer mode: a tileset
        {"go", 100001, kAssetScript},            // two scripts: the last
        {"run", 100002, kAssetScript},           // without its prefix
        {"zsl_Script_run", 100002, kAssetScript},  // and with it
        {"Thing", -1, kAssetUnknown},            // case matters
    };
    // Index and kind are asked for separately and must describe the same asset. For "thing" that
    // is object 0, although the sprite of that name has index 1.
    for (const Case& c : cases) {
        EXPECT_EQ(Real(Call("asset_get_index", {Str(c.name)})), c.index) << c.name;
        EXPECT_EQ(Real(Call("asset_get_type", {Str(c.name)})), c.kind) << c.name;
    }
}

TEST_F(AssetBuiltinsTest, WithoutLayersABackgroundIsKindFour)
{
    // The same assets as in the other tests, but with major version 1, so "ground" is no longer a
    // tileset.
    LoadGame(1);
    EXPECT_EQ(Real(Call("asset_get_type", {Str("ground")})), kAssetBackground);
}

TEST_F(AssetBuiltinsTest, ANameThatIsOnlyAConstantGivesItsValueOfAnyKind)
{
    LoadGame(2);
    AddConstantReal("LIVES", 3);
    AddConstantString("GREETING", "hello");
    AddConstantReal("thing", 77);  // an asset name wins over a constant
    EXPECT_EQ(Real(Call("asset_get_index", {Str("LIVES")})), 3);
    const RValue greeting = Call("asset_get_index", {Str("GREETING")});
    // Fatal, because the string pointer on the next line may be read only when the value really is
    // a string.
    ASSERT_EQ(greeting.Kind(), VALUE_STRING);
    EXPECT_STREQ(greeting.str->text, "hello");
    EXPECT_EQ(Real(Call("asset_get_index", {Str("thing")})), 0);
    EXPECT_EQ(Real(Call("asset_get_index", {Str("lives")})), -1);  // exact names only
}

TEST_F(AssetBuiltinsTest, IndexToNameCoversEveryKind)
{
    LoadGame(2);
    // A null name marks a row where the lookup must find nothing: an index past the end, a
    // negative index, or a kind that names no table. Scripts answer to the plain position and to
    // the offset index alike, so 2 and 100002 both give "run".
    struct Case {
        int32_t index, kind;
        const char* name;
    } cases[] = {{0, kAssetObject, "thing"},   {1, kAssetSprite, "thing"},      {1, kAssetSound, "boom"},
                 {0, kAssetBackground, "ground"}, {0, kAssetTiles, "ground"},   {2, kAssetScript, "run"},
                 {100002, kAssetScript, "run"}, {7, kAssetObject, nullptr},     {5, kAssetSound, nullptr},
                 {-1, kAssetScript, nullptr},  {0, kAssetUnknown, nullptr},      {0, 13, nullptr}};
    for (const Case& c : cases) {
        const char* name = AssetNameByIndex(c.index, c.kind);
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr) << c.index << "/" << c.kind;
        else
            EXPECT_STREQ(name, c.name) << c.index << "/" << c.kind;
    }
}

TEST_F(AssetBuiltinsTest, AddingATagByNameIsNewOnceAndTheTestsFollowTheList)
{
    LoadGame(2);
    // The sprite already carries "enemy" from the file, so its list is now {enemy, shiny}. The
    // answer is 1 when the list changed and 0 when the tag was already there.
    EXPECT_EQ(Real(Call("asset_add_tags", {Str("spr_a"), Str("shiny")})), 1);
    EXPECT_EQ(Real(Call("asset_add_tags", {Str("spr_a"), Str("shiny")})), 0);
    // Never-seen tags on an asset with a list: all of none present, none of any.
    EXPECT_EQ(Real(Call("asset_has_tags", {Str("spr_a"), Str("never_seen")})), 1);
    EXPECT_EQ(Real(Call("asset_has_any_tag", {Str("spr_a"), Str("never_seen")})), 0);
    // Without a list both are 0.
    EXPECT_EQ(Real(Call("asset_has_tags", {Str("obj_b"), Str("never_seen")})), 0);
    EXPECT_EQ(Real(Call("asset_has_any_tag", {Str("obj_b"), Str("never_seen")})), 0);
    // By index with its kind; arrays of tags.
    EXPECT_EQ(Real(Call("asset_has_tags", {Num(0), StrArray({"enemy", "shiny"}), Num(kAssetSprite)})), 1);
    EXPECT_EQ(Real(Call("asset_has_any_tag", {Num(0), StrArray({"nope", "shiny"}), Num(kAssetSprite)})), 1);
    // The tag from the file comes first and the added one after it; this comparison depends on
    // that order.
    EXPECT_EQ(Texts(Call("asset_get_tags", {Str("spr_a")})), (std::vector<std::string>{"enemy", "shiny"}));
    EXPECT_EQ(Real(Call("asset_remove_tags", {Str("spr_a"), Str("enemy")})), 1);
    EXPECT_EQ(Real(Call("asset_remove_tags", {Str("spr_a"), Str("enemy")})), 0);
    // The index form with a kind reads the same list that the name form changed.
    EXPECT_EQ(Texts(Call("asset_get_tags", {Num(0), Num(kAssetSprite)})), (std::vector<std::string>{"shiny"}));
    // Clearing answers 1 only where there was something to clear; obj_b never had a tag.
    EXPECT_EQ(Real(Call("asset_clear_tags", {Str("spr_a")})), 1);
    EXPECT_EQ(Real(Call("asset_clear_tags", {Str("obj_b")})), 0);
    EXPECT_TRUE(Texts(Call("asset_get_tags", {Str("spr_a")})).empty());
    // A name that names no asset acts on nothing.
    EXPECT_EQ(Real(Call("asset_add_tags", {Str("missing"), Str("shiny")})), 0);
}

TEST_F(AssetBuiltinsTest, TagQueriesListAssetsOfAKindOrOfEveryKindByName)
{
    LoadGame(2);
    // Two sounds share this name, but only the one the lookup finds is tagged, so "boom" is
    // counted once below.
    Call("asset_add_tags", {Str("boom"), Str("enemy")});
    Call("asset_add_tags", {Str("go"), Str("enemy")});
    RValue ids = Call("tag_get_asset_ids", {Str("enemy"), Num(kAssetSprite)});
    ASSERT_EQ(ids.Kind(), VALUE_ARRAY);
    // Fatal, since the next line reads the first element.
    ASSERT_EQ(ids.arr->length, 1);
    EXPECT_EQ(ids.arr->items[0].real, 0);
    // Kind -1 asks for every kind: sprite spr_a, sound boom and script go make 3.
    EXPECT_EQ(Call("tag_get_asset_ids", {Str("enemy"), Num(-1)}).arr->length, 3);
    std::vector<std::string> names = Texts(Call("tag_get_assets", {StrArray({"enemy"})}));
    // Sorted first, so that the test does not depend on the order in which the kinds are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"boom", "go", "spr_a"}));
    EXPECT_EQ(Call("tag_get_assets", {Str("unknown")}).arr->length, 0);
}

TEST_F(AssetBuiltinsTest, WrongCountsAndAnIndexWithoutAKindRaise)
{
    LoadGame(2);
    // The rows with Num(0) fail because index 0 alone could be an object, a sprite or a sound. The
    // other rows pass too few or too many arguments.
    struct Case {
        const char* builtin;
        std::vector<RValue> args;
        const char* message;
    } cases[] = {
        {"asset_add_tags", {Num(0), Str("x")}, "asset_add_tags() - asset type argument is required"},
        {"asset_remove_tags", {Num(0), Str("x")}, "asset_remove_tags() - asset type argument is required"},
        {"asset_has_tags", {Num(0), Str("x")}, "asset_has_tag() - asset type argument is required"},
        {"asset_has_any_tag", {Num(0), Str("x")}, "asset_has_any_tag() - asset type argument is required"},
        {"asset_get_tags", {Num(0)}, "asset_get_tags() - asset type argument is required"},
        {"asset_clear_tags", {Num(0)}, "asset_clear_tags() - asset type argument is required"},
        {"asset_add_tags", {Str("spr_a")}, "asset_add_tags() - wrong number of arguments"},
        {"asset_has_tags", {Str("spr_a")}, "asset_has_tag() - wrong number of arguments"},
        {"asset_get_tags", {}, "asset_get_tags() - wrong number of arguments"},
        {"tag_get_asset_ids", {Str("x")}, "tag_get_asset_ids() - wrong number of arguments"},
        {"tag_get_assets", {Str("x"), Num(1)}, "tag_get_assets() - wrong number of arguments"},
    };
    for (Case& c : cases) {
        // This result is not in held_, so the loop releases it itself, whether or not the call
        // raised.
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        try {
            testsupport::CallBuiltin(c.builtin, result, c.args);
            // Reached only when the call returned normally, which is the failure this test looks
            // for.
            ADD_FAILURE() << c.builtin << " did not raise";
        } catch (const QvZSLException& e) {
            // The whole text must match, not just a part of it.
            EXPECT_EQ(ExceptionText(e), c.message);
        }
        ReleaseValue(&result);
    }
}

TEST_F(AssetBuiltinsTest, TagsOfAnotherKindWarnWithTheArgumentPosition)
{
    LoadGame(2);
    held_.push_back(RValue{});
    held_.back().kind = VALUE_UNDEFINED;
    NewArrayValue(&held_.back(), 0, nullptr);
    const RValue empty = held_.back();
    // These start at -1 so that a call whose answer was never stored cannot pass for the expected
    // 0.
    double five = -1, has = -1, ids = -1;
    const std::string out = testsupport::CapturedOutput([&] {
        five = Real(Call("asset_add_tags", {Str("spr_a"), Num(5)}));
        has = Real(Call("asset_has_any_tag", {Str("spr_a"), Num(5)}));
        // Even with an invalid first parameter the built-in answers an array, so its length can be
        // read.
        ids = Call("tag_get_asset_ids", {empty, Num(-1)}).arr->length;
    });
    EXPECT_EQ(five, 0);
    EXPECT_EQ(has, 0);
    EXPECT_EQ(ids, 0);
    // Positions in the warnings count from 1, so the tag in args[1] is parameter 2.
    EXPECT_NE(out.find("asset_add_tags: parameter 2 should be string or array of strings\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("asset_has_tag: parameter 2 should be string or array of strings\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("tag_get_asset_ids: array parameter 1 invalid\n"), std::string::npos) << out;
}

TEST_F(AssetBuiltinsTest, AnArrayOfTagsSkipsElementsThatAreNotStrings)
{
    LoadGame(2);
    held_.push_back(RValue{});
    held_.back().kind = VALUE_UNDEFINED;
    // An item with a null text is a number, so this array alternates numbers and strings.
    MixedArrayItem items[] = {{1.0, nullptr}, {0.0, "a"}, {2.0, nullptr}, {0.0, "b"}};
    NewArrayValueMixed(&held_.back(), 4, items);
    std::vector<RValue> args = {held_.back()};
    std::vector<const char*> tags;
    // The argument is accepted although half its elements are unusable; they are dropped and the
    // strings keep their order.
    ASSERT_TRUE(Tags_FromArgument(args.data(), 0, "t", &tags));
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_STREQ(tags[0], "a");
    EXPECT_STREQ(tags[1], "b");
}

}  // namespace
