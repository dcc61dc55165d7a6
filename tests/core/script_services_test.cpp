// The collected objects without the script engine: before its services are
// installed names resolve to nothing and string makers give undefined, and
// nothing crashes; with them, members by name work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/script_services.h"
#include "core/test_instance.h"
#include "core/text_buffer.h"
#include "core/weak_ref.h"
#include "vm/core_services.h"
#include "vm/variable_names.h"

namespace {

class ScriptServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        saved_ = g_ScriptServices;
    }
    void TearDown() override
    {
        g_ScriptServices = saved_;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
    }
    static QvObjectBase* NewStruct() { return QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false); }

private:
    ScriptServices saved_;
};

TEST_F(ScriptServicesTest, WithoutTheEngineNamesResolveToNothingAndStringsAreUndefined)
{
    g_ScriptServices = ScriptServices{};
    QvObjectBase* o = NewStruct();
    o->AddStringMember("name", "text");
    EXPECT_EQ(o->FindMember("name"), nullptr);
    EXPECT_FALSE(o->HasMember("name"));

    EXPECT_EQ(Script_LookupMemberId("name"), -1);
    EXPECT_STREQ(Script_MemberName(3), "");
    RValue v{};
    v.kind = VALUE_REAL;
    Script_SetString(&v, "x");
    EXPECT_EQ(v.Kind(), VALUE_UNDEFINED);
    Script_NewString(&v, "x");
    EXPECT_EQ(v.Kind(), VALUE_UNDEFINED);
    TextBuffer text;
    Script_AppendValueText(text, v);
    EXPECT_EQ(text.used, 0u);
    Script_RaiseError("nothing raises this");
}

TEST_F(ScriptServicesTest, WithTheEngineMembersByNameAndStructTextWork)
{
    g_ScriptServices = ScriptServices{};
    VM_InstallCoreServices();
    QvObjectBase* o = NewStruct();
    o->AddStringMember("kvScriptServicesName", "text");
    RValue* m = o->FindMember("kvScriptServicesName");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Kind(), VALUE_STRING);
    EXPECT_STREQ(m->str->text, "text");

    RValue result{};
    result.kind = VALUE_UNDEFINED;
    Struct_ToString(o, nullptr, &result, 0, nullptr);
    ASSERT_EQ(result.Kind(), VALUE_STRING);
    EXPECT_STREQ(result.str->text, "{ kvScriptServicesName : text }");
    ReleaseValue(&result);
}

// A name table of the test's own: lookups counted, no bump of its own.
std::vector<std::string> g_names;
int32_t g_lookups = 0;
int32_t CountedLookup(const char* name)
{
    ++g_lookups;
    for (size_t i = 0; i < g_names.size(); ++i)
        if (g_names[i] == name) return static_cast<int32_t>(i);
    return -1;
}
int32_t AddName(QvObjectBase*, const char* name)
{
    const int32_t id = CountedLookup(name);
    if (id >= 0) return id;
    g_names.emplace_back(name);
    return static_cast<int32_t>(g_names.size() - 1);
}
int32_t OtherLookup(const char*) { return 7; }

TEST_F(ScriptServicesTest, CachedMemberIdLooksAgainOnlyWhenTheIdsMayHaveChanged)
{
    g_ScriptServices = ScriptServices{};
    g_ScriptServices.lookupMemberId = CountedLookup;
    g_ScriptServices.addMemberId = AddName;
    g_names = {"a", "b"};
    g_lookups = 0;
    CachedMemberId id("c");
    EXPECT_EQ(id.Get(), -1);
    EXPECT_EQ(id.Get(), -1);
    EXPECT_EQ(g_lookups, 1) << "an absent name is kept too";

    QvObjectBase* o = NewStruct();
    o->AddRealMember("c", 1.0);  // a new id: services without a bump of their own get one here
    EXPECT_EQ(id.Get(), 2);
    const int32_t afterAdd = g_lookups;
    EXPECT_EQ(id.Get(), 2);
    EXPECT_EQ(g_lookups, afterAdd);

    ++ScriptMemberIdGeneration;  // what a name table's reset does
    g_names = {"c"};
    EXPECT_EQ(id.Get(), 0);

    g_ScriptServices.lookupMemberId = OtherLookup;  // other services installed
    EXPECT_EQ(id.Get(), 7);
}

// With the engine's services, a name that gets an id after a free looked
// for it (and kept its absence) is found by the next free.
int g_disposeCalls = 0;
bool DisposeAlwaysCallable(const RValue&) { return true; }
void CountDisposeCall(const RValue&, QvObjectBase*) { ++g_disposeCalls; }

TEST_F(ScriptServicesTest, DisposeNamedAfterAnEarlierFreeIsFound)
{
    g_ScriptServices = ScriptServices{};
    VM_InstallCoreServices();
    ResetVariableTables(0, 0);
    g_ObjectModelServices.isCallable = DisposeAlwaysCallable;
    g_ObjectModelServices.callWithSelf = CountDisposeCall;
    g_disposeCalls = 0;
    NewStruct()->FreeNow(false);  // "dispose" has no id yet
    QvObjectBase* fn = NewStruct();
    QvObjectBase* o = NewStruct();
    o->AddObjectMember("dispose", fn);
    o->FreeNow(false);
    EXPECT_EQ(g_disposeCalls, 1);
    g_ObjectModelServices = ObjectModelServices{};
    ResetVariableTables(0, 0);
}

}  // namespace
