// The constant table: built-in rows, lookups, game and extension constants.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/value.h"
#include "core/header_flags.h"
#include "vm/asset_lookup.h"
#include "vm/constants.h"

namespace {

class ConstantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = g_ConstantServices;
        g_ConstantServices = {};  // the built-in rows alone
        FreeConstants();
        GameVersion2Flag = false;
        SteamFlag = false;
        InitBuiltinConstants();
        out_.kind = VALUE_UNDEFINED;
    }
    void TearDown() override
    {
        ReleaseValue(&out_);
        FreeConstants();
        GameVersion2Flag = false;
        SteamFlag = false;
        g_ConstantServices = saved_;
    }
    void Rebuild(bool version2, bool steam)
    {
        FreeConstants();
        GameVersion2Flag = version2;
        SteamFlag = steam;
        InitBuiltinConstants();
    }
    // Adds the definitions and gives the message box text (empty when none).
    std::string Prepare(std::initializer_list<const char*> names, bool* ok)
    {
        std::vector<ConstantDefinition> definitions;
        for (const char* n : names) definitions.push_back({n, "123"});
        testing::internal::CaptureStderr();
        *ok = Code_Constant_Prepare(definitions.data(), int32_t(definitions.size()));
        std::string text = testing::internal::GetCapturedStderr();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    RValue out_{};
    ConstantServices saved_;
};

double Found(const char* name)
{
    const RValue* v = FindConstant(name);
    return v != nullptr && v->Kind() == VALUE_REAL ? v->real : -999999.0;
}

TEST_F(ConstantsTest, RowTableHoldsEveryRowAndFirstStartSkipsVersionTwoRows)
{
    EXPECT_EQ(kBuiltinConstantRowCount, 558);
    EXPECT_EQ(ConstantCount(), 558 - 35);  // 35 rows only for version-2 games
    EXPECT_EQ(FindConstant("tf_point"), nullptr);
    EXPECT_EQ(FindConstant("ev_pre_create"), nullptr);
    EXPECT_EQ(Found("os_psp"), 2);
    EXPECT_EQ(Found("dll_stdcall"), 1);

    Rebuild(true, false);
    EXPECT_EQ(ConstantCount(), 558 - 1);  // only os_psp is left out
    EXPECT_EQ(Found("tf_anisotropic"), 2);
    EXPECT_EQ(Found("ev_pre_create"), 14);
    EXPECT_EQ(Found("ev_global_gesture_rotate_end"), 76);
    EXPECT_EQ(FindConstant("os_psp"), nullptr);

    Rebuild(false, true);
    EXPECT_EQ(ConstantCount(), 558 - 35 - 2);
    EXPECT_EQ(FindConstant("dll_cdecl"), nullptr);
}

// The platform constants come after the built-in rows, so one of them hides
// a built-in row of its name; each start adds them again.
TEST_F(ConstantsTest, PlatformConstantsFollowTheBuiltinRows)
{
    g_ConstantServices.addPlatformConstants = [] {
        AddConstantReal("c_red", 1);
        AddConstantReal("platform_row", 7);
    };
    for (bool version2 : {false, true}) {
        Rebuild(version2, false);
        EXPECT_EQ(ConstantCount(), (version2 ? 558 - 1 : 558 - 35) + 2) << version2;
        EXPECT_EQ(Found("c_red"), 1) << version2;
        EXPECT_EQ(Found("platform_row"), 7) << version2;
    }
}

TEST_F(ConstantsTest, ValuesOfExpandedRangesAndLists)
{
    const struct {
        const char* name;
        double value;
    } cases[] = {
        {"self", -1}, {"local", -7}, {"pr_trianglefan", 6}, {"c_red", 255}, {"c_blue", 16711680},
        {"c_orange", 4235519}, {"bm_src_alpha_sat", 11}, {"mb_any", -1}, {"mb_middle", 3}, {"vk_left", 37},
        {"vk_f1", 112}, {"vk_f12", 123}, {"vk_numpad0", 96}, {"vk_numpad9", 105}, {"vk_ralt", 165},
        {"gp_face1", 32769}, {"gp_axis_orientation_w", 32798}, {"ev_clean_up", 12},
        {"ev_joystick1_button8", 28}, {"ev_joystick2_button1", 36}, {"ev_user0", 10}, {"ev_user15", 25},
        {"ev_outside_view7", 47}, {"ev_boundary_view0", 50}, {"ev_step_end", 2}, {"ev_gui", 64},
        {"cr_size_all", -22}, {"pt_shape_snow", 13}, {"ef_snow", 11}, {"os_operagx", 24},
        {"phy_joint_angle", 8}, {"phy_debug_render_collision_pairs", 64}, {"audio_3d", 2},
        {"ugc_match_ControllerBindings", 11}, {"timezone_utc", 1}, {"buffer_text", 13},
        {"buffer_seek_end", 2}, {"fa_archive", 32}, {"fa_bottom", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(c.name), c.value) << c.name;
}

TEST_F(ConstantsTest, PiIsTheSinglePrecisionPiWidened)
{
    const RValue* pi = FindConstant("pi");
    ASSERT_NE(pi, nullptr);
    uint64_t bits;
    std::memcpy(&bits, &pi->real, sizeof bits);
    EXPECT_EQ(bits, 0x400921FB60000000ull);
    EXPECT_EQ(pi->real, 3.1415927410125732);
}

TEST_F(ConstantsTest, FindConstantIgnoresCaseButAssetLookupDoesNot)
{
    EXPECT_EQ(Found("VK_LEFT"), 37);
    EXPECT_FALSE(FindAssetOrConstant("VK_LEFT", &out_));
    EXPECT_EQ(out_.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(out_.real, -1);

    EXPECT_TRUE(FindAssetOrConstant("vk_left", &out_));
    EXPECT_EQ(out_.real, 37);
    EXPECT_EQ(FindConstant("no_such_constant"), nullptr);
    EXPECT_EQ(FindConstant(nullptr), nullptr);
}

TEST_F(ConstantsTest, LaterRowHidesEarlierForBothLookups)
{
    bool ok = false;
    EXPECT_EQ(Prepare({"c_red"}, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Found("c_red"), 0);  // game constants enter as 0, value text unread
    ASSERT_TRUE(FindAssetOrConstant("c_red", &out_));
    EXPECT_EQ(out_.real, 0);

    AddConstantReal("mine", 1);
    AddConstantReal("MINE", 2);
    EXPECT_EQ(Found("mine"), 2);  // case-blind: the last row of either spelling
    ASSERT_TRUE(FindAssetOrConstant("mine", &out_));
    EXPECT_EQ(out_.real, 1);  // exact: the lower-case row
}

// The asset tables are asked first, through the lookup the game installs:
// an asset hides a constant of its name, and its index is the answer.
TEST_F(ConstantsTest, AssetOrConstantAsksTheAssetLookupFirst)
{
    const AssetLookupServices saved = g_AssetLookupServices;
    g_AssetLookupServices = {};
    AddConstantReal("spr_hero", 42);
    AddConstantReal("only_constant", 7);
    const bool before = FindAssetOrConstant("spr_hero", &out_);
    const double beforeValue = out_.real;

    g_AssetLookupServices.findByName = [](const char* name, int32_t* kind) {
        if (std::strcmp(name, "spr_hero") != 0) return -1;
        *kind = kAssetSprite;
        return 3;
    };
    const bool asset = FindAssetOrConstant("spr_hero", &out_);
    const double assetIndex = out_.real;
    const bool constant = FindAssetOrConstant("only_constant", &out_);
    const double constantValue = out_.real;
    const bool missing = FindAssetOrConstant("neither", &out_);
    g_AssetLookupServices = saved;

    EXPECT_TRUE(before);
    EXPECT_EQ(beforeValue, 42) << "no asset lookup installed: the constant";
    EXPECT_TRUE(asset);
    EXPECT_EQ(assetIndex, 3);
    EXPECT_TRUE(constant);
    EXPECT_EQ(constantValue, 7);
    EXPECT_FALSE(missing);
    EXPECT_EQ(out_.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(out_.real, -1);
}

TEST_F(ConstantsTest, InvalidGameConstantStopsPreparationWithTheMessage)
{
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"2fast", "Constant name 2fast  is not valid."},
        {"my const", "Constant name my const  is not valid."},
        {"a-b", "Constant name a-b  is not valid."},
        {"   ", "Constant name   is not valid."},
        {"", "Constant name   is not valid."},
    };
    for (const auto& c : cases) {
        bool ok = true;
        EXPECT_EQ(Prepare({c.name}, &ok), c.message) << c.name;
        EXPECT_FALSE(ok) << c.name;
    }

    // Rows before the bad name stay; the ones after it are never added.
    const int32_t before = ConstantCount();
    bool ok = true;
    Prepare({"first_ok", "9lives", "never"}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ConstantCount(), before + 1);
    EXPECT_NE(FindConstant("first_ok"), nullptr);
    EXPECT_EQ(FindConstant("never"), nullptr);
}

TEST_F(ConstantsTest, NamesAreTrimmedOfControlBytesAndBlanks)
{
    bool ok = false;
    EXPECT_EQ(Prepare({" speed ", "\t\r\nlimit\x01\x1f"}, &ok), "");
    EXPECT_TRUE(ok);
    ASSERT_TRUE(FindAssetOrConstant("speed", &out_));
    EXPECT_EQ(out_.real, 0);
    EXPECT_TRUE(FindAssetOrConstant("limit", &out_));

    testing::internal::CaptureStderr();
    EXPECT_TRUE(AddConstantFromDefinition("  ext_value ", "not read"));
    EXPECT_FALSE(AddConstantFromDefinition("ext value", "1"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Constant name ext value  is not valid.\n");
    EXPECT_EQ(Found("ext_value"), 0);
}

TEST_F(ConstantsTest, NameRule)
{
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"a", true}, {"_", true}, {"_a1", true}, {"Speed_2", true}, {"", false}, {"1a", false},
        {"a b", false}, {"a.b", false}, {"\xc3\xa9t\xc3\xa9", false}, {"a$", false}, {nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidConstantName(c.name), c.valid) << (c.name ? c.name : "null");
}

TEST_F(ConstantsTest, StringConstantsAndFreeing)
{
    AddConstantString("greeting", "hello");
    const RValue* v = FindConstant("GREETING");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(v->str->text, "hello");
    ASSERT_TRUE(FindAssetOrConstant("greeting", &out_));
    EXPECT_EQ(out_.str, v->str);  // a copy shares the record
    EXPECT_EQ(v->str->refCount, 2);

    FreeConstants();
    EXPECT_EQ(ConstantCount(), 0);
    EXPECT_EQ(FindConstant("greeting"), nullptr);
    EXPECT_EQ(out_.str->refCount, 1);  // the table's count was released
}

}  // namespace
