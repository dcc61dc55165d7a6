// The collected objects without the script engine: before its services are
// installed names resolve to nothing and string makers give undefined, and
// nothing crashes; with them, members by name work.
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/script_services.h"
#include "core/test_instance.h"
#include "core/text_buffer.h"
#include "core/weak_ref.h"
#include "vm/core_services.h"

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

}  // namespace
