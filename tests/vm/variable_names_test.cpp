// Variable names and ids: the shared instance/struct name space, built-in rows
// first, legacy global names and the code-locals table reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/variable_names.h"

namespace {

class VariableNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuiltinVar_Init();
        ResetVariableTables(4, 4);
    }
    void TearDown() override {
        FreeVariableTables();
        BuiltinVar_Free();
        Code_SetChunk(CodeChunk{});
    }
};

TEST_F(VariableNamesTest, BuiltinNameResolvesToItsRowAndAddsNothing) {
    const int32_t slotsBefore = InstanceSlotNames.count;
    const int32_t mapBefore = InstanceVariableMap->Count();
    EXPECT_EQ(FindOrAddInstanceVariable(nullptr, "x"), 0);
    EXPECT_EQ(VariableIdForDataRef("x"), 0);
    EXPECT_EQ(InstanceSlotNames.count, slotsBefore);
    EXPECT_EQ(InstanceVariableMap->Count(), mapBefore);
    EXPECT_EQ(LookupVariableSlotByName("x"), -1);  // the map only
}

TEST_F(VariableNamesTest, NewNameGetsTheNextSlotAndKeepsIt) {
    EXPECT_EQ(LookupVariableSlotByName("hitpoints"), -1);
    EXPECT_EQ(InstanceVariableMap->Count(), 0);  // the lookup added nothing
    const int32_t expected = kInstanceVariableIdBase + InstanceSlotNames.count;
    EXPECT_EQ(FindOrAddInstanceVariable(nullptr, "hitpoints"), expected);
    EXPECT_EQ(FindOrAddInstanceVariable(nullptr, "hitpoints"), expected);
    EXPECT_EQ(LookupVariableSlotByName("hitpoints"), expected);
    EXPECT_EQ(LookupVariableSlot(nullptr, "hitpoints"), expected);
    EXPECT_STREQ(VariableNameFromId(nullptr, 0, expected), "hitpoints");
}

TEST_F(VariableNamesTest, StructMemberAndInstanceVariableShareOneId) {
    ObjectTable_Reset();
    GC_ResetBarrierState();
    const int32_t fromDataFile = VariableIdForDataRef("speed_bonus");
    QvObjectBase* s = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    s->AddRealMember("speed_bonus", 2.5);
    EXPECT_EQ(FindOrAddInstanceVariable(s, "speed_bonus"), fromDataFile);
    ASSERT_NE(s->FindOwnSlot(fromDataFile), nullptr);
    EXPECT_EQ(s->FindOwnSlot(fromDataFile)->real, 2.5);
    DestroyAllRegisteredObjects();
    QvObjectBase::PurgeFreePools();
    ObjectTable_Reset();
}

TEST_F(VariableNamesTest, NamesOfIds) {
    EXPECT_STREQ(VariableNameFromId(nullptr, 0, 0), "x");
    EXPECT_STREQ(VariableNameFromId(nullptr, 0, kInstanceVariableIdBase + InstanceSlotNames.count),
                 "<unknown variable>");
    EXPECT_STREQ(VariableNameFromId(nullptr, 0, 99999), "<unknown built-in variable>");
    EXPECT_STREQ(VariableNameFromId(nullptr, 0, -5), "<unknown built-in variable>");
}

TEST_F(VariableNamesTest, DebuggerLookupFindsInstanceNamesOnlyInInstanceScopes) {
    const int32_t id = FindOrAddInstanceVariable(nullptr, "watch_me");
    const struct {
        int32_t scope;
        int32_t expected;
    } cases[] = {{0, id}, {1, id}, {2, id}, {4, id}, {3, -1}, {5, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(FindVariableByScope("watch_me", c.scope), c.expected) << c.scope;
    EXPECT_EQ(FindVariableByScope("room", 3), BuiltinVar_Find("room"));
    EXPECT_EQ(FindVariableByScope("nothing_here", 1), -1);
}

TEST_F(VariableNamesTest, ResetEmptiesTheNameSpace) {
    FindOrAddInstanceVariable(nullptr, "gone");
    ResetVariableTables(0, 0);
    EXPECT_EQ(LookupVariableSlotByName("gone"), -1);
    EXPECT_EQ(InstanceSlotNames.count, 0);
    EXPECT_EQ(InstanceSlotNames.items, nullptr);  // capacity 0 stays freed
    EXPECT_EQ(FindOrAddInstanceVariable(nullptr, "again"), kInstanceVariableIdBase);
}

// A name found again by the address of its text is still checked in full: the
// same buffer holding other text, or a name space emptied meanwhile, finds
// what the map says.
TEST_F(VariableNamesTest, RepeatedLookupsFollowTheTextAndTheMap) {
    char text[] = "speedy";
    const int32_t speedy = FindOrAddInstanceVariable(nullptr, text);
    EXPECT_EQ(LookupVariableSlotByName(text), speedy);
    EXPECT_EQ(LookupVariableSlotByName(text), speedy);
    std::strcpy(text, "slowly");
    EXPECT_EQ(LookupVariableSlotByName(text), -1);
    const int32_t slowly = FindOrAddInstanceVariable(nullptr, text);
    EXPECT_NE(slowly, speedy);
    EXPECT_EQ(LookupVariableSlotByName(text), slowly);
    ResetVariableTables(4, 4);
    EXPECT_EQ(LookupVariableSlotByName(text), -1);
    std::strcpy(text, "speedy");
    EXPECT_EQ(LookupVariableSlotByName(text), -1);
}

TEST_F(VariableNamesTest, LegacyGlobalNames) {
    EXPECT_EQ(FindOrAddGlobalName("room"), BuiltinVar_Find("room"));
    EXPECT_EQ(FindGlobalName("level"), -1);
    EXPECT_EQ(FindOrAddGlobalName("level"), kInstanceVariableIdBase);
    EXPECT_EQ(FindOrAddGlobalName("coins"), kInstanceVariableIdBase + 1);
    EXPECT_EQ(FindOrAddGlobalName("level"), kInstanceVariableIdBase);
    EXPECT_EQ(FindGlobalName("coins"), kInstanceVariableIdBase + 1);
    EXPECT_STREQ(GlobalNameFromId(kInstanceVariableIdBase + 1), "coins");
    EXPECT_STREQ(GlobalNameFromId(kInstanceVariableIdBase + 2), "<unknown variable>");
    EXPECT_STREQ(GlobalNameFromId(5), "<unknown variable>");

    // Older formats name instance ids from the legacy list.
    CodeChunk legacy;
    legacy.present = true;
    legacy.format15 = false;
    Code_SetChunk(legacy);
    EXPECT_STREQ(VariableNameFromId(nullptr, 0, kInstanceVariableIdBase + 1), "coins");
}

// ---- code-locals table -------------------------------------------------------------

struct FileBuilder {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(8, 0);  // offset 0 means "none"
    uint32_t Text(const char* s) {
        const uint32_t at = uint32_t(bytes.size());
        bytes.insert(bytes.end(), s, s + std::strlen(s) + 1);
        return at;
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
};

TEST_F(VariableNamesTest, CodeLocalTablesAreRead) {
    FileBuilder f;
    const uint32_t codeName = f.Text("zsl_Script_move");
    const uint32_t a = f.Text("dx");
    const uint32_t b = f.Text("dy");
    const size_t table = f.bytes.size();
    f.U32(2);                           // two code records
    f.U32(2), f.U32(codeName);          // record 1: two locals
    f.U32(0), f.U32(a), f.U32(1), f.U32(b);
    f.U32(0), f.U32(0);                 // record 2: no locals, no name
    std::string error;
    ASSERT_TRUE(BuildCodeLocalTables(f.bytes.data(), f.bytes.size(), table, f.bytes.size() - table, &error))
        << error;
    ASSERT_EQ(CodeLocalNameTables.count, 2);
    EXPECT_STREQ(CodeLocalNameTables.records[0].codeName, "zsl_Script_move");
    ASSERT_EQ(CodeLocalNameTables.records[0].localCount, 2);
    EXPECT_STREQ(CodeLocalNameTables.records[0].localNames[1], "dy");
    EXPECT_EQ(CodeLocalNameTables.records[1].codeName, nullptr);
    EXPECT_EQ(CodeLocalNameTables.records[1].localCount, 0);
}

// Guards reads past the data file on hostile counts and offsets.
TEST_F(VariableNamesTest, BadCodeLocalTablesAreRefusedWithTheField) {
    struct Case {
        const char* what;
        uint32_t count, localCount, nameOffset;
        bool unterminated;
    };
    const Case cases[] = {
        {"code record count exceeds the table", 1000000, 0, 0, false},
        {"local count exceeds the table", 1, 0x40000000, 0, false},
        {"code name offset outside the file", 1, 0, 0xFFFFFF, false},
        {"code name offset outside the file", 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        FileBuilder f;
        const size_t table = f.bytes.size();
        f.U32(c.count);
        f.U32(c.localCount);
        f.U32(c.unterminated ? uint32_t(table + 12) : c.nameOffset);
        f.bytes.push_back('a');  // a name running into the end of the file
        std::string error;
        EXPECT_FALSE(BuildCodeLocalTables(f.bytes.data(), f.bytes.size(), table, f.bytes.size() - table, &error));
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_EQ(CodeLocalNameTables.count, 0);
    }
    std::string error;
    std::vector<uint8_t> tiny(4, 0);
    EXPECT_FALSE(BuildCodeLocalTables(tiny.data(), tiny.size(), 2, 100, &error));
    EXPECT_NE(error.find("outside the file"), std::string::npos);
}

}  // namespace

// Every Locals object is sized by the variable table's largest local count.
TEST(VariableTables, LocalCountOfTheTableSizesLocalsUntilTheTablesAreFreed)
{
    ResetVariableTables(4, 4, 12);
    EXPECT_EQ(VMLargestLocalCount, 12);
    ResetVariableTables(4, 4, -3);  // a count that is no count sizes nothing
    EXPECT_EQ(VMLargestLocalCount, 0);
    ResetVariableTables(4, 4, 7);
    FreeVariableTables();
    EXPECT_EQ(VMLargestLocalCount, 0);
}

namespace {

// The lookup by known length gives what the lookup by text gives, for names
// that choose the same cache entry (same length, first, middle and last
// bytes), names past the short compare, the empty name, built-in rows, a
// text with a NUL inside (found by its part before it, as the map is keyed),
// and after the tables are reset (no id of the old tables comes back).
struct TextCase {
    std::string text;  // may hold a NUL
    const char* keyedAs;
};

const TextCase kTextCases[] = {
    {"a", "a"},
    {"b", "b"},
    {"axbyc", "axbyc"},
    {"azbwc", "azbwc"},  // the same entry as "axbyc"
    {"", ""},
    {"a_member_name_longer_than_sixteen", "a_member_name_longer_than_sixteen"},
    {"a_member_name_longer_than_sixteeN", "a_member_name_longer_than_sixteeN"},
    {"x", "x"},  // a built-in row
    {std::string("ab\0c", 4), "ab"},
    {"ab", "ab"},
};

TEST_F(VariableNamesTest, LookupByKnownLengthMatchesLookupByText) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Round 0 adds the names through the lookup by length; the others
        // find them again, round 2 after a reset that the lookup by text
        // fills first in the reverse order.
        if (round == 2) {
            ResetVariableTables(4, 4);
            for (auto it = std::rbegin(kTextCases); it != std::rend(kTextCases); ++it)
                FindOrAddInstanceVariable(nullptr, it->keyedAs);
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (const TextCase& c : kTextCases) {
                SCOPED_TRACE(c.keyedAs);
                const int32_t byLength = FindOrAddInstanceVariableText(c.text.c_str(), c.text.size());
                EXPECT_EQ(byLength, FindOrAddInstanceVariable(nullptr, c.keyedAs));
                EXPECT_EQ(byLength, FindOrAddInstanceVariableText(c.text.c_str(), c.text.size()));
                if (byLength >= kInstanceVariableIdBase) {
                    EXPECT_STREQ(VariableNameFromId(nullptr, 0, byLength), c.keyedAs);
                    EXPECT_EQ(LookupVariableSlotByName(c.keyedAs), byLength);
                }
            }
        }
    }
    // Every name but the built-in one and the NUL text's has a slot of its own.
    EXPECT_EQ(InstanceSlotNames.count, 8);
    EXPECT_EQ(LookupVariableSlotByName("x"), -1);
    EXPECT_EQ(FindOrAddInstanceVariableText(nullptr, 0), -1);
}

}  // namespace
