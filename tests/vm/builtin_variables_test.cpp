// The built-in variable table: row order, the instance-scoped count, the name
// map, the owners' registration and the full-table refusal. The rows the
// subsystems fill are checked with their owners in tests/game.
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

bool ReadsFortyTwo(CInstance*, int32_t, RValue* out)
{
    out->real = 42.0;
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}

bool TakesAnything(CInstance*, int32_t, RValue*) { return true; }

// Puts back what the owner registered for the name, however the test ends.
class RegistrationRestorer {
public:
    explicit RegistrationRestorer(const char* name) : name_(name)
    {
        const BuiltinVariable& row = BuiltinVariables[BuiltinVar_Find(name)];
        getter_ = row.getter == GV_Unregistered ? nullptr : row.getter;
        setter_ = row.setter;
    }
    ~RegistrationRestorer()
    {
        BuiltinVar_Register(name_, getter_, setter_);
        BuiltinVar_Init();
    }

private:
    const char* name_;
    BuiltinVarGetter getter_;
    BuiltinVarSetter setter_;
};

TEST_F(BuiltinVariablesTest, RegisteredRowIsFoundByNameAndRead) {
    const RegistrationRestorer restore("score");
    ASSERT_TRUE(BuiltinVar_Register("score", ReadsFortyTwo, TakesAnything));
    // The id comes from the script engine's list, whoever registers.
    BuiltinVar_Init();
    const int32_t row = BuiltinVar_Find("score");
    EXPECT_EQ(row, 118);
    EXPECT_EQ(BuiltinVariableCount, 212);
    RValue out{};
    ASSERT_TRUE(BuiltinVariables[row].getter(nullptr, kBuiltinNoIndex, &out));
    EXPECT_EQ(out.Kind(), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(out.real, 42.0);
    EXPECT_EQ(BuiltinVariables[row].setter, TakesAnything);
    EXPECT_EQ(BuiltinVariables[row].writable, 1);

    // A row already in the table takes a registration at once.
    ASSERT_TRUE(BuiltinVar_Register("score", ReadsFortyTwo, nullptr));
    EXPECT_EQ(BuiltinVariables[row].setter, nullptr);
    EXPECT_EQ(BuiltinVariables[row].writable, 0);

    // Taken back: the row keeps its place, reads undefined and is read-only.
    ASSERT_TRUE(BuiltinVar_Register("score", nullptr, nullptr));
    BuiltinVar_Init();
    EXPECT_EQ(BuiltinVar_Find("score"), row);
    EXPECT_EQ(BuiltinVariables[row].getter, GV_Unregistered);
    EXPECT_EQ(BuiltinVariables[row].writable, 0);
    out.real = 1.0;
    ASSERT_TRUE(BuiltinVariables[row].getter(nullptr, kBuiltinNoIndex, &out));
    EXPECT_EQ(out.Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
}

TEST_F(BuiltinVariablesTest, OnlyListedNamesCanBeRegistered) {
    EXPECT_FALSE(BuiltinVar_Register("not_a_builtin", ReadsFortyTwo, nullptr));
    EXPECT_FALSE(BuiltinVar_Register(nullptr, ReadsFortyTwo, nullptr));
    BuiltinVar_Init();
    EXPECT_EQ(BuiltinVar_Find("not_a_builtin"), -1);
    EXPECT_EQ(BuiltinVariableCount, 212);
}

// The script engine fills its own rows without any owner.
TEST_F(BuiltinVariablesTest, ScriptEngineRowsAreItsOwn) {
    for (const char* name : {"argument", "argument0", "argument15", "argument_count", "pointer_null", "NaN",
                             "infinity", "undefined", "error_occurred", "error_last"}) {
        const int32_t row = BuiltinVar_Find(name);
        ASSERT_GE(row, 0) << name;
        EXPECT_NE(BuiltinVariables[row].getter, GV_Unregistered) << name;
    }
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
