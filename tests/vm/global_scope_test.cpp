// Globals by index and through the scope chain, attributes, delete, the
// built-in function fall-back, the declared-global flags and the globals'
// part of a saved game (including damaged saves).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/block_pools.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/object_table.h"
#include "core/script_ref.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/builtin_registry.h"
#include "vm/global_save.h"
#include "vm/global_scope.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_save.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"
#include "support/value_builders.h"

namespace {

using testvals::Real;

// The error text: a string value, or the "message" member of an error struct.
std::string ErrorOf(const QvZSLException& e)
{
    const RValue& v = e.GetValue();
    if (v.Kind() == VALUE_STRING && v.str && v.str->text) return v.str->text;
    if (v.Kind() == VALUE_OBJECT && v.obj) {
        const RValue* m = v.obj->FindMember("message");
        if (m && m->Kind() == VALUE_STRING && m->str && m->str->text) return m->str->text;
    }
    return "<no message>";
}

void Noop(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

class GlobalScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        GlobalVarFlags_Reset();
        GlobalObject = QvObjectBase::Alloc(kGlobals, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
        for (int32_t i = 0; i < kGlobals; ++i) {
            GlobalObject->slots[i].i64 = 0;
            GlobalObject->slots[i].flags = 0;
            GlobalObject->slots[i].kind = VALUE_UNSET;
        }
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        GlobalScope_ClearLinks();
        GlobalVarFlags_Free();
        ClearBuiltinFunctions();
        FreeVariableTables();
        GlobalObject = nullptr;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }
    // A global as global.x makes it: a member of the global object's map.
    static int32_t MemberGlobal(const char* name, const RValue& value)
    {
        const int32_t id = FindOrAddInstanceVariable(nullptr, name);
        SetGlobalVariable(id, kNoArrayIndex, &value);
        return id;
    }
    RValue& Hold()
    {
        held_.push_back(RValue{});
        held_.back().kind = VALUE_UNDEFINED;
        return held_.back();
    }

    static constexpr int32_t kGlobals = 4;
    std::vector<RValue> held_;
};

TEST_F(GlobalScopeTest, NewGlobalCarriesAllAttributesAndAnOverwriteKeepsThem)
{
    const RValue a = Real(1), b = Real(2);
    SetGlobalVariable(1, kNoArrayIndex, &a);
    EXPECT_EQ(GlobalObject->slots[1].flags, kAllPropertyFlags);
    GlobalObject->slots[1].flags = 4;  // writable only
    SetGlobalVariable(1, kNoArrayIndex, &b);
    EXPECT_EQ(GlobalObject->slots[1].flags, 4u);
    RValue& out = Hold();
    EXPECT_TRUE(GlobalVariable_Get(1, kNoArrayIndex, &out, false, false));
    EXPECT_EQ(out.real, 2.0);
}

TEST_F(GlobalScopeTest, ElementWritesAndMakeArrayReads)
{
    const RValue v = Real(6);
    SetGlobalVariable(2, 3, &v);
    ASSERT_EQ(GlobalObject->slots[2].Kind(), VALUE_ARRAY);
    EXPECT_EQ(GlobalObject->slots[2].arr->length, 4);
    RValue& out = Hold();
    EXPECT_TRUE(GlobalVariable_Get(2, 3, &out, false, false));
    EXPECT_EQ(out.real, 6.0);
    EXPECT_FALSE(GlobalVariable_Get(2, 9, &out, false, false));
    EXPECT_EQ(ArrayIndexErrorState.flag, 1);
    ArrayIndexErrorState_Clear();

    // A make read turns a non-array global into an array.
    SetGlobalVariable(0, kNoArrayIndex, &v);
    RValue& made = Hold();
    GlobalVariable_Get(0, kNoArrayIndex, &made, true, false);
    EXPECT_EQ(GlobalObject->slots[0].Kind(), VALUE_ARRAY);
}

TEST_F(GlobalScopeTest, UnsetGlobalNamedLikeABuiltinReadsAsThatFunction)
{
    RegisterBuiltinFunction("noop_fn", Noop, 0, 0);
    const int32_t id = FindOrAddInstanceVariable(nullptr, "noop_fn");
    ASSERT_GE(id, 100000);
    RValue& out = Hold();
    EXPECT_TRUE(GlobalVariable_Get(id, kNoArrayIndex, &out, false, false));
    ASSERT_EQ(out.Kind(), VALUE_OBJECT);
    auto* ref = dynamic_cast<CScriptRef*>(out.obj);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->nativeFunction, &Noop);

    const int32_t other = FindOrAddInstanceVariable(nullptr, "not_a_function");
    RValue& unset = Hold();
    GlobalVariable_Get(other, kNoArrayIndex, &unset, false, false);
    EXPECT_EQ(unset.Kind(), VALUE_UNSET);
}

TEST_F(GlobalScopeTest, GlobalObjectWithoutSlotsIgnoresEverything)
{
    GlobalObject = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    const RValue v = Real(1);
    SetGlobalVariable(0, kNoArrayIndex, &v);
    RValue& out = Hold();
    EXPECT_FALSE(GlobalVariable_Get(0, kNoArrayIndex, &out, false, false));
    EXPECT_EQ(GlobalVariableCount(), 0);
}

TEST_F(GlobalScopeTest, ScopeChainFallsThroughToTheLinkedScope)
{
    auto* kv = QvObjectBase::Alloc(kGlobals, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    for (int32_t i = 0; i < kGlobals; ++i) kv->slots[i] = RValue{{0.0}, 0, VALUE_UNSET};
    GlobalScope_SetNext(GlobalObject, kv);
    kv->slots[3] = Real(33);

    RValue& out = Hold();
    EXPECT_TRUE(GlobalScope_Get(3, kNoArrayIndex, &out));
    EXPECT_EQ(out.real, 33.0);
    // A write goes to the scope that holds the name, else to the global object.
    const RValue v = Real(5);
    GlobalScope_Set(3, kNoArrayIndex, &v);
    EXPECT_EQ(kv->slots[3].real, 5.0);
    GlobalScope_Set(2, kNoArrayIndex, &v);
    EXPECT_EQ(GlobalObject->slots[2].real, 5.0);
    EXPECT_EQ(GlobalObject->slots[2].flags, kAllPropertyFlags);
    RValue& none = Hold();
    EXPECT_FALSE(GlobalScope_Get(1, kNoArrayIndex, &none));
}

TEST_F(GlobalScopeTest, DeleteRespectsTheConfigurableBit)
{
    const RValue v = Real(1);
    SetGlobalVariable(0, kNoArrayIndex, &v);
    SetGlobalVariable(1, kNoArrayIndex, &v);
    GlobalObject->slots[1].flags = 5;  // enumerable and writable, not configurable
    EXPECT_FALSE(GlobalScope_Delete(1, kNoArrayIndex));
    EXPECT_EQ(GlobalObject->slots[1].real, 1.0);
    EXPECT_TRUE(GlobalScope_Delete(0, kNoArrayIndex));
    EXPECT_EQ(GlobalObject->slots[0].Kind(), VALUE_UNSET);
    EXPECT_TRUE(GlobalScope_Delete(3, kNoArrayIndex)) << "deleting an absent global succeeds";
}

// A property global (member 10) whose getter removes its own member and adds
// member 11, which takes the freed member block; its setter records the call.
bool g_deleteSetterCalled = false;
void MemberSwappingGetter(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    RValue* mine = GlobalObject->members->Find(10)->value;
    GlobalObject->members->Remove(10);
    RValueBlock_Free(mine, nullptr);  // the object's reference is gone with the member
    *GlobalObject->GetOrAddSlot(11) = Real(5);
    GlobalObject->FindOwnSlot(11)->flags = kAllPropertyFlags;
    *result = Real(2);
}
void DeleteSetter(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**) { g_deleteSetterCalled = true; }

// delete of a global reads it first; a getter run by that read may remove the
// member, so the member is looked up again rather than written through a
// block that now belongs to another global.
TEST_F(GlobalScopeTest, DeleteLooksTheMemberUpAgainAfterItsGetterRan)
{
    QvObjectBase* bound = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    RValue* member = GlobalObject->GetOrAddSlot(10);
    member->obj = NewPropertyObject(bound, MemberSwappingGetter, DeleteSetter);
    member->flags = kAllPropertyFlags;
    member->kind = VALUE_OBJECT;
    g_deleteSetterCalled = false;
    EXPECT_TRUE(GlobalScope_Delete(10, kNoArrayIndex));
    EXPECT_FALSE(g_deleteSetterCalled);
    ASSERT_NE(GlobalObject->FindOwnSlot(11), nullptr);
    EXPECT_EQ(GlobalObject->FindOwnSlot(11)->Kind(), VALUE_REAL) << "another global was deleted in its place";
    EXPECT_EQ(GlobalObject->FindOwnSlot(11)->real, 5.0);
}

TEST_F(GlobalScopeTest, DeclaredGlobalFlags)
{
    EXPECT_EQ(GlobalVarFlags_Length(), 10000);
    EXPECT_EQ(GlobalVarFlag_Get(100005), 0);
    GlobalVarFlag_Set(100005, true);
    EXPECT_EQ(GlobalVarFlag_Get(100005), 1);
    const int32_t ids[] = {99999, 5, -1, 100000 + 10000, INT32_MAX};
    for (int32_t id : ids) EXPECT_EQ(GlobalVarFlag_Get(id), 0) << id;
    GlobalVarFlag_Set(100000 + 20000, true);
    EXPECT_EQ(GlobalVarFlags_Length(), 20001);
    EXPECT_EQ(GlobalVarFlag_Get(100000 + 20000), 1);
}

// ---- saved games ------------------------------------------------------------------

std::vector<uint8_t> Int(int32_t v)
{
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

TEST_F(GlobalScopeTest, SaveAndLoadRoundTrip)
{
    const RValue a = Real(1.5);
    SetGlobalVariable(0, kNoArrayIndex, &a);
    RValue s{};
    s.kind = VALUE_UNDEFINED;
    CreateStringValue(&s, "hello");
    SetGlobalVariable(3, kNoArrayIndex, &s);
    ReleaseValue(&s);
    GlobalVarFlag_Set(100007, true);

    MemoryValueBuffer saved;
    SaveGlobalVariables(&saved);

    const RValue z = Real(0);
    SetGlobalVariable(0, kNoArrayIndex, &z);
    SetGlobalVariable(3, kNoArrayIndex, &z);
    GlobalVarFlags_Reset();

    MemoryValueBuffer in(saved.Bytes());
    ASSERT_TRUE(LoadGlobalVariables(&in));
    EXPECT_EQ(GlobalObject->slots[0].real, 1.5);
    ASSERT_EQ(GlobalObject->slots[3].Kind(), VALUE_STRING);
    EXPECT_STREQ(GlobalObject->slots[3].str->text, "hello");
    EXPECT_EQ(GlobalVarFlag_Get(100007), 1);
    EXPECT_EQ(GlobalVarFlags_Length(), 10000);
}

TEST_F(GlobalScopeTest, LoadWithAnotherGlobalCountRaisesBeforeTouchingAnything)
{
    const RValue a = Real(4);
    SetGlobalVariable(0, kNoArrayIndex, &a);
    MemoryValueBuffer in(Int(kGlobals + 1));
    try {
        // The load raises; a result means it went on.
        (void)LoadGlobalVariables(&in);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorOf(e), "Save game format has changed");
    }
    EXPECT_EQ(GlobalObject->slots[0].real, 4.0);
    ErrorsSuppressed = true;
    MemoryValueBuffer again(Int(kGlobals + 1));
    EXPECT_FALSE(LoadGlobalVariables(&again));
}

// A save file is untrusted: a damaged one is refused as a whole.
TEST_F(GlobalScopeTest, DamagedSavesAreRefusedWithoutAHalfLoad)
{
    const RValue a = Real(4);
    SetGlobalVariable(0, kNoArrayIndex, &a);
    MemoryValueBuffer good;
    SaveGlobalVariables(&good);
    const std::vector<uint8_t> bytes = good.Bytes();
    // The flag count sits after the values; 4 * 10000 bytes of flags follow,
    // then the member part (its count alone: no member globals here).
    const size_t flagCountAt = bytes.size() - 4 - 4 * 10000 - 4;

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"values cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10)});
    std::vector<uint8_t> hugeFlags = bytes;
    std::memcpy(hugeFlags.data() + flagCountAt, Int(0x7FFFFFFF).data(), 4);
    cases.push_back({"flag count beyond the data", hugeFlags});
    std::vector<uint8_t> negativeFlags = bytes;
    std::memcpy(negativeFlags.data() + flagCountAt, Int(-1).data(), 4);
    cases.push_back({"negative flag count", negativeFlags});
    std::vector<uint8_t> badKind = bytes;
    std::memcpy(badKind.data() + 4, Int(0x7777).data(), 4);  // first value's kind word
    cases.push_back({"unknown value kind", badKind});

    ErrorsSuppressed = true;
    for (const Case& k : cases) {
        SetGlobalVariable(0, kNoArrayIndex, &a);
        MemoryValueBuffer in(k.data);
        SuppressedErrorRaised = false;
        EXPECT_FALSE(LoadGlobalVariables(&in)) << k.what;
        EXPECT_TRUE(SuppressedErrorRaised) << k.what;
        EXPECT_EQ(GlobalObject->slots[0].real, 4.0) << k.what;
        EXPECT_EQ(GlobalVarFlags_Length(), 10000) << k.what;
    }
}

// The globals a game names (global.x) live in the global object's member
// map: they are saved after the flags by name and come back; one made after
// the save is unset by the load.
TEST_F(GlobalScopeTest, MemberGlobalsRoundTripByName)
{
    ResetVariableTables(0, 0);
    const RValue two = Real(2);
    const int32_t a = MemberGlobal("g_a", two);
    RValue& text = Hold();
    CreateStringValue(&text, "kept");
    const int32_t b = MemberGlobal("g_b", text);
    MemoryValueBuffer saved;
    SaveGlobalVariables(&saved);
    // The member part: its count, then each name and value, by id.
    const std::vector<uint8_t>& bytes = saved.Bytes();
    const size_t part = 4 + kGlobals * 4 + 4 + 4 * 10000;
    ASSERT_EQ(bytes.size(), part + 4 + (4 + 4 + 8) + (4 + 4 + 5));
    int32_t count = 0;
    std::memcpy(&count, &bytes[part], 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[part + 4])), "g_a");

    const RValue zero = Real(0);
    SetGlobalVariable(a, kNoArrayIndex, &zero);
    SetGlobalVariable(b, kNoArrayIndex, &zero);
    const int32_t later = MemberGlobal("g_later", two);
    MemoryValueBuffer in(bytes);
    ASSERT_TRUE(LoadGlobalVariables(&in));
    EXPECT_EQ(Variable_FindOwnMember(GlobalObject, a)->real, 2.0);
    ASSERT_EQ(Variable_FindOwnMember(GlobalObject, b)->Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(Variable_FindOwnMember(GlobalObject, b)->str->text, "kept");
    EXPECT_EQ(Variable_FindOwnMember(GlobalObject, later)->Kind(), uint32_t(VALUE_UNSET));
}

// A damaged member part is refused whole: nothing changes.
TEST_F(GlobalScopeTest, DamagedMemberPartsChangeNothing)
{
    ResetVariableTables(0, 0);
    const int32_t a = MemberGlobal("g_a", Real(2));
    MemberGlobal("g_b", Real(2));
    MemoryValueBuffer good;
    SaveGlobalVariables(&good);
    const std::vector<uint8_t> bytes = good.Bytes();
    const size_t part = 4 + kGlobals * 4 + 4 + 4 * 10000;
    const size_t firstName = part + 4, secondName = firstName + 4 + 4 + 8;

    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> put;  // empty: cut the data at `at`
    };
    const Case cases[] = {
        {"count beyond the data", part, Int(1 << 30)},
        {"negative count", part, Int(-2)},
        {"cut inside a name", firstName + 2, {}},
        {"cut inside a value", secondName + 6, {}},
        {"an empty name", firstName, {0}},
        {"one name twice", secondName + 2, {'a'}},
        {"unknown value kind", firstName + 4, Int(0x4444)},
    };
    ErrorsSuppressed = true;
    for (const Case& c : cases) {
        std::vector<uint8_t> data = bytes;
        if (c.put.empty()) data.resize(c.at);
        else std::memcpy(data.data() + c.at, c.put.data(), c.put.size());
        const RValue one = Real(1);
        SetGlobalVariable(a, kNoArrayIndex, &one);
        GlobalVarFlag_Set(100003, true);
        MemoryValueBuffer in(data);
        SuppressedErrorRaised = false;
        EXPECT_FALSE(LoadGlobalVariables(&in)) << c.what;
        EXPECT_TRUE(SuppressedErrorRaised) << c.what;
        EXPECT_EQ(Variable_FindOwnMember(GlobalObject, a)->real, 1.0) << c.what;
        EXPECT_EQ(GlobalVarFlag_Get(100003), 1) << c.what;
    }
}

TEST_F(GlobalScopeTest, LoadOfAnEmptyFlagListFreesTheFlags)
{
    MemoryValueBuffer out;
    SaveGlobalVariables(&out);
    std::vector<uint8_t> bytes = out.Bytes();
    bytes.resize(bytes.size() - 4 - 4 * 10000 - 4);
    const std::vector<uint8_t> zero = Int(0);
    bytes.insert(bytes.end(), zero.begin(), zero.end());  // no flags
    bytes.insert(bytes.end(), zero.begin(), zero.end());  // no members
    MemoryValueBuffer in(bytes);
    ASSERT_TRUE(LoadGlobalVariables(&in));
    EXPECT_EQ(GlobalVarFlags_Length(), 0);
    EXPECT_EQ(GlobalVarFlag_Get(100000), 0);
}

// Start-up clears the flags before the game is prepared: nothing declared
// global survives, and the array is back to its first length.
TEST_F(GlobalScopeTest, StartUpClearOfTheFlagsForgetsEveryDeclaration)
{
    GlobalVarFlag_Set(100005, true);
    GlobalVarFlag_Set(100000 + 20000, true);
    GlobalVarFlags_Reset();
    EXPECT_EQ(GlobalVarFlag_Get(100005), 0);
    EXPECT_EQ(GlobalVarFlag_Get(100000 + 20000), 0);
    EXPECT_EQ(GlobalVarFlags_Length(), 10000);
}

}  // namespace
