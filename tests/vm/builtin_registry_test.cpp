/*
 * Checks the table of built-in functions and the lookup that turns a function name into an index.
 * That index space is shared: built-ins count from 0, scripts from 100000 and extension functions
 * from 500000. The fixture empties all three sources around each test, because the table, the
 * script names and the extension services are global state. Tests then register records, look them
 * up through the fixture's Find, and read them back by position to see that names, handlers and
 * argument counts survive growth, duplicates and clearing.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "core/console.h"
#include "vm/builtin_registry.h"
#include "vm/script_layer_functions.h"
#include "vm/script_table.h"
#include "support/recording_console.h"

namespace {

// The bodies are empty because the tests tell the two handlers apart by address alone.
void HandlerA(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}
void HandlerB(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

class BuiltinRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The services must be saved before Reset blanks them. TearDown runs the other way round,
        // putting them back after its own Reset, or they would be blanked again for later tests.
        saved_ = g_ExtensionFunctionServices;
        Reset();
    }
    void TearDown() override
    {
        Reset();
        g_ExtensionFunctionServices = saved_;
    }
    static void Reset()
    {
        ClearBuiltinFunctions();
        Script_InstallNames({});
        s_extensions.clear();
        g_ExtensionFunctionServices = {};
    }
    // Extension functions with the ids 0, 1, ... in order, answered through
    // the extension layer's services as the extension packages answer them.
    struct Fn {
        const char* name;
        int32_t argumentCount;
    };
    // Static, because the lambdas below capture nothing and so can reach only static data, not the
    // running fixture.
    static inline std::vector<Fn> s_extensions;
    static void AddExtensionFunctions(std::initializer_list<Fn> functions)
    {
        // The list is copied into the vector, whose positions then serve as the ids the two
        // services answer with.
        s_extensions.assign(functions);
        g_ExtensionFunctionServices.find = [](const char* name) {
            for (size_t id = 0; id < s_extensions.size(); ++id)
                if (std::string(s_extensions[id].name) == name) return int32_t(id);
            // -1 means that no extension has the name, which lets the lookup go on to the
            // built-ins.
            return -1;
        };
        g_ExtensionFunctionServices.argumentCount = [](int32_t id) {
            return id >= 0 && size_t(id) < s_extensions.size() ? s_extensions[size_t(id)].argumentCount
                                                               : kUnknownArgCount;
        };
    }
    ExtensionFunctionServices saved_;
    static int32_t Find(const char* name)
    {
        // The start value is neither -1 nor an index these tests expect. If a failed lookup left
        // it unwritten, the check below would see index != -1 together with found == false and
        // fail.
        int32_t index = 12345;
        bool found = FindFunctionByName(name, &index);
        EXPECT_EQ(found, index != -1) << name;
        return index;
    }
};

// Guards a name field that cut names at 63 bytes.
TEST_F(BuiltinRegistryTest, SixtyFourCharacterNameIsKeptWholeAndFound)
{
    const std::string name = "switch_irsensor_moment_config_set_preprocess_intensity_threshold";
    ASSERT_EQ(name.size(), 64u);
    RegisterBuiltinFunction("first", HandlerA, 1, 0);
    RegisterBuiltinFunction(name.c_str(), HandlerB, 2, 0);
    EXPECT_EQ(Find(name.c_str()), 1);
    // The name less its last character must not match, which it would if the table had stored only
    // 63 characters.
    EXPECT_EQ(Find(name.substr(0, 63).c_str()), -1);

    const char* stored = nullptr;
    BuiltinFunctionHandler handler = nullptr;
    int32_t argc = 0;
    GetBuiltinFunction(1, &stored, &handler, &argc);
    EXPECT_EQ(std::string(stored), name);
    EXPECT_EQ(handler, &HandlerB);
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(BuiltinFunctionAt(1)->reserved, -1);
}

// Names share packed storage: guards a copy that overruns its room, or a
// name moved or lost when the storage grows, across many names and ones
// longer than any shared room.
TEST_F(BuiltinRegistryTest, EveryNameStaysWholeWhereverItIsStored)
{
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) names.push_back("builtin_number_" + std::to_string(i));
    // The first insertion shifts later names by one and the second is placed in the already longer
    // list, so the long names end up at exactly 700 and 1500. With the empty name at the end the
    // table holds 3003 records.
    names.insert(names.begin() + 700, std::string(20000, 'x'));
    names.insert(names.begin() + 1500, std::string(16383, 'y'));
    names.push_back("");
    for (const std::string& name : names) RegisterBuiltinFunction(name.c_str(), HandlerA, 0, 0);
    ASSERT_EQ(BuiltinFunctionCount(), static_cast<int32_t>(names.size()));
    for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) {
        ASSERT_EQ(std::string(BuiltinFunctionAt(i)->name), names[size_t(i)]) << i;
        // The empty name is stored like the others but cannot be looked up, so it is checked by
        // position only.
        if (!names[size_t(i)].empty()) {
            ASSERT_EQ(Find(names[size_t(i)].c_str()), i);
        }
    }
    EXPECT_EQ(BuiltinFunctionAt(BuiltinFunctionCount()), nullptr);
    EXPECT_EQ(BuiltinFunctionAt(-1), nullptr);
    ClearBuiltinFunctions();
    // The call operation's lookup follows the table through a clear.
    EXPECT_EQ(BuiltinFunctionAt(0), nullptr);
    RegisterBuiltinFunction("again", HandlerB, 1, 0);
    EXPECT_EQ(Find("again"), 0);
    ASSERT_NE(BuiltinFunctionAt(0), nullptr);
    EXPECT_EQ(BuiltinFunctionAt(0)->handler, &HandlerB);
    EXPECT_EQ(BuiltinFunctionAt(1), nullptr);
    EXPECT_EQ(Find("builtin_number_5"), -1);
}

TEST_F(BuiltinRegistryTest, ResolutionOrderScriptsThenExtensionsThenBuiltins)
{
    RegisterBuiltinFunction("alpha", HandlerA, 0, 0);
    RegisterBuiltinFunction("beta", HandlerA, 0, 0);
    RegisterBuiltinFunction("gamma", HandlerA, 0, 0);
    // Script indices are 100000 plus the position in this list, and the empty entry still takes
    // position 2. The second "dup" is therefore at position 4.
    Script_InstallNames({"other", "alpha", "", "dup", "dup"});
    AddExtensionFunctions({{"ext0", 1}, {"beta", 3}, {"alpha", 2}});

    EXPECT_EQ(Find("alpha"), 100000 + 1);  // script hides extension and built-in
    EXPECT_EQ(Find("beta"), 500000 + 1);   // extension hides built-in
    EXPECT_EQ(Find("gamma"), 2);
    EXPECT_EQ(Find("dup"), 100000 + 4);    // the later script wins
    EXPECT_EQ(Find("Gamma"), -1);          // case matters
    EXPECT_EQ(Find(""), -1);
    EXPECT_EQ(Find(nullptr), -1);
    EXPECT_EQ(Find("missing"), -1);
}

TEST_F(BuiltinRegistryTest, DuplicateNamesResolveToFirstRecord)
{
    RegisterBuiltinFunction("twice", HandlerA, 1, 0);
    RegisterBuiltinFunction("other", HandlerA, 1, 1);
    RegisterBuiltinFunction("twice", HandlerA, 1, 0);
    EXPECT_EQ(BuiltinFunctionCount(), 3);
    EXPECT_EQ(Find("twice"), 0);

    // Only the first of the two "twice" records, the one a lookup finds, takes the new handler;
    // record 2 keeps HandlerA.
    ReplaceBuiltinHandler("twice", HandlerB);
    EXPECT_EQ(BuiltinFunctionAt(0)->handler, &HandlerB);
    EXPECT_EQ(BuiltinFunctionAt(2)->handler, &HandlerA);
    ReplaceBuiltinHandler("nobody", HandlerB);  // changes nothing
    EXPECT_EQ(BuiltinFunctionAt(1)->handler, &HandlerA);
}

TEST_F(BuiltinRegistryTest, ArgumentCountsByIndexSpace)
{
    RegisterBuiltinFunction("any", HandlerA, -1, 0);
    RegisterBuiltinFunction("two", HandlerA, 2, 0);
    AddExtensionFunctions({{"ext", 4}});
    struct Case {
        int32_t index;
        int32_t expected;
    };
    // Index 2 is just past the two built-ins and 99999 just below the scripts, so both give -100.
    // The script range answers -1 at both its ends with no script installed. 500000 is extension
    // id 0 with 4 arguments, and 500001 is id 1, which does not exist.
    const Case cases[] = {
        {0, -1}, {1, 2}, {2, -100}, {-5, -100}, {99999, -100},
        {100000, -1}, {499999, -1}, {500000, 4}, {500001, -100},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFunctionArgCount(c.index), c.expected) << c.index;
}

TEST_F(BuiltinRegistryTest, BadIndexLeavesOutputsUntouched)
{
    RegisterBuiltinFunction("only", HandlerA, 3, 0);
    // The three indices are one past the last record, a negative one, and one from the script
    // range. The outputs are preset again for each, so a write by one call cannot hide behind
    // another.
    for (int32_t index : {1, -1, 100000}) {
        const char* name = "unchanged";
        BuiltinFunctionHandler handler = &HandlerB;
        int32_t argc = 77;
        GetBuiltinFunction(index, &name, &handler, &argc);
        EXPECT_STREQ(name, "unchanged");
        EXPECT_EQ(handler, &HandlerB);
        EXPECT_EQ(argc, 77);
    }
}

// Indices must stay stable across the table's growth steps of 500 records.
TEST_F(BuiltinRegistryTest, GrowthKeepsPositionsAndClearEmpties)
{
    // Each record takes its own position as argument count, so a record that moved during growth
    // would show up as a wrong count. 1234 records pass the steps at 500 and 1000.
    for (int i = 0; i < 1234; ++i) RegisterBuiltinFunction(("f" + std::to_string(i)).c_str(), HandlerA, i, 0);
    EXPECT_EQ(BuiltinFunctionCount(), 1234);
    EXPECT_EQ(Find("f0"), 0);
    EXPECT_EQ(Find("f777"), 777);
    EXPECT_EQ(GetFunctionArgCount(1233), 1233);

    ClearBuiltinFunctions();
    EXPECT_EQ(BuiltinFunctionCount(), 0);
    EXPECT_EQ(Find("f0"), -1);
    // "f5" was at 5 before the clear; finding it at 0 shows that the old positions were forgotten
    // with the old records.
    RegisterBuiltinFunction("f5", HandlerA, 0, 0);
    EXPECT_EQ(Find("f5"), 0);
}

// The script layer registers its own families alone, without a word on the
// start-up console: its built-ins, none of the subsystems'.
TEST_F(BuiltinRegistryTest, ScriptLayerRegistersItsOwnFamiliesOnly)
{
    testsupport::RecordingConsole console;
    {
        // The capture lives only in this inner block, so it has ended before the checks below run.
        testsupport::ConsoleCapture swap(StartupConsole, console);
        InitScriptLayerFunctions();
    }
    EXPECT_EQ(console.text, "");
    struct Case {
        const char* name;
        bool registered;
    };
    const Case cases[] = {
        {"sqrt", true},           {"is_string", true},      {"array_length", true}, {"string_length", true},
        {"script_exists", true},  {"@@NewZSLArray@@", true}, {"$PRINT", true},       {"draw_sprite", false},
        {"ds_list_create", false}, {"audio_play_sound", false}, {"room_goto", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.name) >= 0, c.registered) << c.name;
    // In their relative order: math first, the internal built-ins last.
    EXPECT_LT(Find("sqrt"), Find("array_length"));
    EXPECT_LT(Find("array_length"), Find("string_length"));
    EXPECT_LT(Find("string_length"), Find("script_exists"));
    EXPECT_LT(Find("script_exists"), Find("$PRINT"));
}

}  // namespace
