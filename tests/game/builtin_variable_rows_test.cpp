// The built-in variable table as start-up makes it, with every owner's rows
// registered: each row filled, the read-only rows, and the two spellings of
// the background colour rows.
#include <gtest/gtest.h>

#include "vm/builtin_variables.h"

namespace {

class BuiltinVariableRowsTest : public ::testing::Test {
protected:
    void SetUp() override { BuiltinVar_Init(); }
    void TearDown() override { BuiltinVar_Free(); }
};

// A row left unregistered would read undefined: a name mistyped in an
// owner's registration, or an owner missing from the start-up wiring.
TEST_F(BuiltinVariableRowsTest, EveryRowHasItsOwnersGetter) {
    ASSERT_EQ(BuiltinVariableCount, 212);
    for (int32_t row = 0; row < BuiltinVariableCount; ++row)
        EXPECT_NE(BuiltinVariables[row].getter, GV_Unregistered) << BuiltinVar_Name(row);
}

TEST_F(BuiltinVariableRowsTest, ReadOnlyRowsHaveNoSetter) {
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

TEST_F(BuiltinVariableRowsTest, ColourSpellingsAreDistinctRowsSharingFunctions) {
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

}  // namespace
