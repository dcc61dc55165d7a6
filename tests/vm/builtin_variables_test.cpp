// The built-in variable table: row order, the instance-scoped count, the name
// map and the full-table refusal.
#include <gtest/gtest.h>

#include <string>

#include "vm/builtin_variables.h"
#include "vm/plain_argument.h"

namespace {

class BuiltinVariablesTest : public ::testing::Test {
protected:
    void SetUp() override { BuiltinVar_Init(); }
    void TearDown() override { BuiltinVar_Free(); }
};

TEST_F(BuiltinVariablesTest, InstanceRowsComeFirst) {
    EXPECT_EQ(BuiltinVar_Find("x"), 0);
    EXPECT_EQ(BuiltinInstanceVarCount, 88);
    EXPECT_EQ(BuiltinVar_Find("sequence_instance"), 87);
    EXPECT_EQ(BuiltinVar_Find("argument_relative"), 88);
    // 88 instance rows, 118 global rows and the six platform rows.
    EXPECT_EQ(BuiltinVariableCount, 88 + 118 + 6);
    EXPECT_STREQ(BuiltinVar_Name(BuiltinVariableCount - 1), "browser_height");
}

TEST_F(BuiltinVariablesTest, RowsInRegistrationOrder) {
    const struct {
        const char* name;
        int32_t row;
    } cases[] = {{"y", 1}, {"alarm", 16}, {"argument0", 90}, {"argument15", 105}, {"argument_count", 106}};
    for (const auto& c : cases) {
        EXPECT_EQ(BuiltinVar_Find(c.name), c.row) << c.name;
        EXPECT_STREQ(BuiltinVar_Name(c.row), c.name);
    }
}

// The interpreter's short argument read trusts rows 90..105 only while the
// table holds the argument rows there.
TEST_F(BuiltinVariablesTest, ArgumentRowsAreTrackedAsTheTableChanges) {
    EXPECT_EQ(VMArgumentRowBase, 90u);
    BuiltinVar_Free();
    EXPECT_EQ(VMArgumentRowBase, kArgumentRowsReplaced);
    BuiltinVar_RegisterInstance();
    BuiltinVar_Add("argument_relative", nullptr, nullptr);
    BuiltinVar_Add("argument", nullptr, nullptr);
    for (int32_t k = 0; k < kPlainArgumentCount; ++k)
        BuiltinVar_Add(("argument" + std::to_string(k)).c_str(), k == 9 ? nullptr : VMArgumentGetters[k], nullptr);
    EXPECT_EQ(VMArgumentRowBase, kArgumentRowsReplaced);  // argument9 is another row
    BuiltinVar_Free();
    BuiltinVar_Init();
    EXPECT_EQ(VMArgumentRowBase, 90u);
}

TEST_F(BuiltinVariablesTest, ReadOnlyRowsHaveNoSetter) {
    const struct {
        const char* name;
        bool writable;
    } cases[] = {{"x", true},          {"id", false},        {"bbox_left", false}, {"room", true},
                 {"room_width", true}, {"fps", false},       {"os_type", false},   {"argument", true},
                 {"argument_count", false}, {"font_texture_page_size", true}};
    for (const auto& c : cases) {
        const int32_t row = BuiltinVar_Find(c.name);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(BuiltinVariables[row].writable != 0, c.writable) << c.name;
        EXPECT_EQ(BuiltinVariables[row].setter != nullptr, c.writable) << c.name;
        EXPECT_NE(BuiltinVariables[row].getter, nullptr) << c.name;
    }
}

TEST_F(BuiltinVariablesTest, ColourSpellingsAreDistinctRowsSharingFunctions) {
    const int32_t color = BuiltinVar_Find("background_color");
    const int32_t colour = BuiltinVar_Find("background_colour");
    ASSERT_GE(color, 0);
    ASSERT_GE(colour, 0);
    EXPECT_NE(color, colour);
    EXPECT_EQ(BuiltinVariables[color].getter, BuiltinVariables[colour].getter);
    EXPECT_EQ(BuiltinVariables[color].setter, BuiltinVariables[colour].setter);
    const int32_t show = BuiltinVar_Find("background_showcolor");
    const int32_t showu = BuiltinVar_Find("background_showcolour");
    EXPECT_NE(show, showu);
    EXPECT_EQ(BuiltinVariables[show].getter, BuiltinVariables[showu].getter);
}

TEST_F(BuiltinVariablesTest, UnknownNamesAndRows) {
    EXPECT_EQ(BuiltinVar_Find("not_a_builtin"), -1);
    EXPECT_EQ(BuiltinVar_Find(""), -1);
    EXPECT_EQ(BuiltinVar_Find(nullptr), -1);
    EXPECT_STREQ(BuiltinVar_Name(-1), "<unknown built-in variable>");
    EXPECT_STREQ(BuiltinVar_Name(BuiltinVariableCount), "<unknown built-in variable>");
}

TEST_F(BuiltinVariablesTest, FullTableRefusesTheRowAndKeepsTheCount) {
    char name[32];
    for (int32_t i = BuiltinVariableCount; i < kBuiltinVariableCapacity; ++i) {
        std::snprintf(name, sizeof name, "filler_%d", i);
        BuiltinVar_Add(name, BuiltinVariables[0].getter, nullptr);
    }
    ASSERT_EQ(BuiltinVariableCount, 500);
    testing::internal::CaptureStderr();
    BuiltinVar_Add("one_too_many", BuiltinVariables[0].getter, nullptr);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(BuiltinVariableCount, 500);
    EXPECT_EQ(BuiltinVar_Find("one_too_many"), -1);
    // Shown once (headless: on standard error).
    const std::string text = "INTERNAL ERROR: Adding too many variables";
    const size_t first = shown.find(text);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(shown.find(text, first + 1), std::string::npos);
}

TEST_F(BuiltinVariablesTest, InitAgainStartsFromRowZero) {
    BuiltinVar_Init();
    EXPECT_EQ(BuiltinVariableCount, 212);
    EXPECT_EQ(BuiltinVar_Find("x"), 0);
    BuiltinVar_Free();
    EXPECT_EQ(BuiltinVariableCount, 0);
    EXPECT_EQ(BuiltinVar_Find("x"), -1);  // no freed name is ever compared
}

}  // namespace
