// push.s of a string-table entry: every push of one entry shares one record,
// which the table holds a reference of until it is set again. Sharing must
// never show: a string grown in place is never the constant's, and the
// table's reference goes when the table does.
#include <gtest/gtest.h>

#include <string>

#include "core/memory_manager.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"
#include "vm/variable_names.h"
#include "support/vm_harness.h"

namespace {

// keep(a, b): references of both arguments, for the test to read.
RValue g_kept[2];
void Keep(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    for (int32_t i = 0; i < 2 && i < argc; ++i) CopyValue(&g_kept[i], &args[i]);
    result = vmtest::Real(argc);
}

class StringConstantTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        RegisterBuiltinFunction("keep", Keep, 2, 0);
        for (RValue& k : g_kept) k = vmtest::Real(0);
        liveHandles_ = StringHandle_LiveCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(StringHandle_LiveCount(), liveHandles_);
        for (RValue& k : g_kept) ReleaseValue(&k);
        vmtest::LoopTest::TearDown();
    }
    int32_t liveHandles_ = 0;
};

TEST_P(StringConstantTest, EveryPushOfAnEntrySharesItsRecord)
{
    CCode* code = h.Code("push.s \"ab\"\nconv.s.v\nret.v\n");
    RValue first = h.Run(code);
    RValue second = h.Run(code);
    ASSERT_EQ(first.Kind(), VALUE_STRING);
    ASSERT_EQ(second.Kind(), VALUE_STRING);
    EXPECT_EQ(first.str, second.str);
    EXPECT_STREQ(first.str->text, "ab");
    EXPECT_EQ(first.str->length, 2);
    const int32_t table = VM_StringTableReferences(first.str);
    EXPECT_GT(table, 0);
    EXPECT_TRUE(VM_IsStringTableRecord(first.str));
    EXPECT_EQ(first.str->refCount, table + 2);  // the table's and the two results'
    ReleaseValue(&first);
    EXPECT_EQ(second.str->refCount, table + 1);
    ReleaseValue(&second);
}

TEST_P(StringConstantTest, AStringGrownFromAConstantLeavesTheConstantAlone)
{
    // s = "ab"; s += "xy" (the loops' in-place append when s holds its text
    // alone); then the constant pushed again still reads "ab".
    CCode* code = h.Code(R"(
        push.s "ab"
        pop.v.s local.s
        push.l.v local.s
        push.s "xy"
        add.s.v
        pop.v.v local.s
        push.l.v local.s
        push.s "xy"
        add.s.v
        pop.v.v local.s
        push.l.v local.s
        push.s "ab"
        conv.s.v
        call.i keep, 2
        ret.v
    )");
    h.Run(code);
    const RValue* constant = &g_kept[0];
    const RValue* grown = &g_kept[1];
    ASSERT_EQ(grown->Kind(), VALUE_STRING);
    ASSERT_EQ(constant->Kind(), VALUE_STRING);
    EXPECT_STREQ(constant->str->text, "ab");
    EXPECT_EQ(constant->str->length, 2);
    EXPECT_STREQ(grown->str->text, "abxyxy");
    EXPECT_NE(grown->str, constant->str);
    // A second run starts from the constant again.
    h.Run(code);
    EXPECT_STREQ(g_kept[1].str->text, "abxyxy");
    EXPECT_STREQ(g_kept[0].str->text, "ab");
}

TEST_P(StringConstantTest, SettingTheTableAgainReleasesItsRecords)
{
    CCode* code = h.Code("push.s \"kept text\"\nconv.s.v\nret.v\n");
    RValue warm = h.Run(code);  // the entry's record exists from here on
    ReleaseValue(&warm);
    const int64_t blocks = MemoryManager::GetLiveBlockCount();
    RValue r = h.Run(code);
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), blocks);  // no record made for the push
    ASSERT_EQ(r.Kind(), VALUE_STRING);
    StringRecord* record = r.str;
    EXPECT_EQ(record->refCount, VM_StringTableReferences(record) + 1);
    const uint32_t epoch = VM_StringTableEpoch();
    h.InstallStrings();  // the same entries, set again: the table lets its record go
    EXPECT_NE(VM_StringTableEpoch(), epoch);
    EXPECT_EQ(VM_StringTableReferences(record), 0);
    EXPECT_FALSE(VM_IsStringTableRecord(record));
    EXPECT_EQ(record->refCount, 1);
    EXPECT_STREQ(record->text, "kept text");
    const int64_t before = MemoryManager::GetLiveBlockCount();
    ReleaseValue(&r);
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), before - 2);  // the last reference frees record and text
    RValue fresh = h.Run(code);
    ASSERT_EQ(fresh.Kind(), VALUE_STRING);
    EXPECT_STREQ(fresh.str->text, "kept text");
    EXPECT_EQ(fresh.str->refCount, VM_StringTableReferences(fresh.str) + 1);
    ReleaseValue(&fresh);
}

// Struct literals' names: the id of a table record is kept by the record,
// and only while the table holds it. Once the table is set again the record
// may be anyone's string, even one grown in place, and its id is looked up
// by its text again; a record not the table's is always looked up by text.
TEST_P(StringConstantTest, ANameIdKeptByRecordLastsWhileTheTableHoldsTheRecord)
{
    RValue name = h.Run(h.Code("push.s \"first_name\"\nconv.s.v\nret.v\n"));
    ASSERT_EQ(name.Kind(), VALUE_STRING);
    ASSERT_TRUE(VM_IsStringTableRecord(name.str));
    const int32_t first = FindOrAddInstanceVariable(nullptr, "first_name");
    EXPECT_EQ(FindOrAddInstanceVariableOfRecord(name.str), first);
    EXPECT_EQ(FindOrAddInstanceVariableOfRecord(name.str), first);  // now from the kept id
    h.InstallStrings();  // the table lets the record go: ours is its only reference
    ASSERT_FALSE(VM_IsStringTableRecord(name.str));
    StringRecord_AppendInPlace(name.str, "_grown", 6);
    ASSERT_STREQ(name.str->text, "first_name_grown");
    const int32_t grown = FindOrAddInstanceVariableOfRecord(name.str);
    EXPECT_NE(grown, first);
    EXPECT_EQ(grown, FindOrAddInstanceVariable(nullptr, "first_name_grown"));
    ReleaseValue(&name);

    RValue own{};
    own.kind = VALUE_UNDEFINED;
    CreateStringValue(&own, "own_name");
    const int32_t ownId = FindOrAddInstanceVariableOfRecord(own.str);
    EXPECT_EQ(ownId, FindOrAddInstanceVariable(nullptr, "own_name"));
    StringRecord_AppendInPlace(own.str, "_grown", 6);
    EXPECT_EQ(FindOrAddInstanceVariableOfRecord(own.str), FindOrAddInstanceVariable(nullptr, "own_name_grown"));
    ReleaseValue(&own);
    EXPECT_EQ(FindOrAddInstanceVariableOfRecord(nullptr), FindOrAddInstanceVariable(nullptr, ""));
}

INSTANTIATE_TEST_SUITE_P(Loops, StringConstantTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
