// Type tests, conversions, method values and weak references as built-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_table.h"
#include "core/script_ref.h"
#include "core/test_instance.h"
#include "core/value.h"
#include "core/weak_ref.h"
#include "vm/instance_lookup.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_math.h"
#include "vm/builtins_type.h"
#include "vm/code.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/string_values.h"
#include "support/value_builders.h"
#include "support/raised_message.h"
#include "support/builtin_call_support.h"

namespace {

using testvals::Real;

// Sets the payload as a real and then swaps the kind word, which can include marks in the top
// bits. A non-zero payload therefore suits kinds that keep a real, such as VALUE_BOOL; the tests
// leave it 0 for the others.
RValue KindWithPayload(uint32_t kind, double payload = 0)
{
    RValue r = Real(payload);
    r.kind = kind;
    return r;
}

// Takes no reference, and the value is not put in held_: the objects that are left are destroyed
// through the registry in TearDown.
RValue Object(QvObjectBase* o)
{
    RValue r{};
    r.obj = o;
    r.kind = VALUE_OBJECT;
    return r;
}

// The instance the lookup service below knows, or null for none. It is a file-level variable
// because the service lambdas capture nothing and could not reach a fixture member.
TestInstance* s_instance = nullptr;

class TypeBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        ClearBuiltinFunctions();
        InitMathFunctions();
        Script_ClearTable();
        Code_SetChunk(CodeChunk{});
        g_ObjectModelServices.isCallable = nullptr;
        s_instance = nullptr;
        // Knows s_instance alone, so a lookup of another target comes back null, as for a missing
        // instance.
        g_InstanceLookupServices.findFirstTarget = [](int32_t target, CInstance*, CInstance*) -> QvObjectBase* {
            return s_instance && target == s_instance->id ? s_instance : nullptr;
        };
        g_InstanceLookupServices.instanceId = [](const QvObjectBase* o) {
            return static_cast<const TestInstance*>(o)->id;
        };
    }
    void TearDown() override
    {
        // The order matters: held values are released while the objects they point at still exist,
        // GlobalObject is cleared before its object is destroyed, and the free pools and the
        // object table are emptied after that.
        for (RValue& v : held_) ReleaseValue(&v);
        Script_ClearTable();
        ClearBuiltinFunctions();
        g_InstanceLookupServices = InstanceLookupServices{};
        GlobalObject = nullptr;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        // These are process-wide, and a test that raised an error could leave them set for the
        // next one.
        RunningBuiltinName = nullptr;
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }

    // Looks a built-in up by walking the registry, and writes index only when the name is found.
    // Null means it is not registered, so the caller has to check the result.
    static const BuiltinFunction* Record(const char* name, int32_t* index = nullptr)
    {
        for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) {
            if (std::strcmp(BuiltinFunctionAt(i)->name, name) == 0) {
                if (index) *index = i;
                return BuiltinFunctionAt(i);
            }
        }
        return nullptr;
    }

    // The result is held and released at the end of the test.
    const RValue& Call(const char* name, std::vector<RValue> args)
    {
        RValue& result = held_.emplace_back();
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args);
        return result;
    }

    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }

    static std::string Text(const RValue& v)
    {
        return v.Kind() == VALUE_STRING && v.str && v.str->text ? v.str->text : "<not a string>";
    }

    // held_ owns the string; the copy returned is only good until TearDown and must not be
    // released by the test.
    RValue String(const char* text)
    {
        RValue& v = held_.emplace_back();
        v.kind = VALUE_UNDEFINED;
        CreateStringValue(&v, text);
        return v;
    }

    RValue Array(std::vector<RValue> items)
    {
        auto* array = new RefDynamicArrayOfRValue();
        array->length = int32_t(items.size());
        array->items = static_cast<RValue*>(MemoryManager::Alloc(sizeof(RValue) * items.size(), __FILE__, __LINE__, true));
        array->capacity = array->length;
        for (size_t i = 0; i < items.size(); ++i) CopyValue(&array->items[i], &items[i]);
        RValue& v = held_.emplace_back();
        v.arr = array;
        v.kind = VALUE_ARRAY;
        Array_AddRef(array);
        return v;
    }

    static QvObjectBase* Struct(const char* className)
    {
        QvObjectBase* o = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        o->className = className;
        return o;
    }

    std::deque<RValue> held_;  // references to its elements stay valid as it grows
};

double Truth(const RValue& v)
{
    // The whole kind word is compared, so a result with marks in its top bits fails too.
    EXPECT_EQ(v.kind, uint32_t(VALUE_REAL));  // the type tests answer with reals
    return v.real;
}

TEST_F(TypeBuiltinsTest, KindTestsCompareTheWholeKindWord)
{
    const RValue boolean = KindWithPayload(VALUE_BOOL, 1);
    const RValue int32 = KindWithPayload(VALUE_INT32);
    const RValue int64 = KindWithPayload(VALUE_INT64);
    const RValue marked = KindWithPayload(0x01000000u | VALUE_REAL);  // a holder's mark in the top bits

    EXPECT_EQ(Truth(Call("is_real", {boolean})), 0);
    EXPECT_EQ(Truth(Call("is_numeric", {boolean})), 1);
    EXPECT_EQ(Truth(Call("is_bool", {boolean})), 1);
    EXPECT_EQ(Truth(Call("is_real", {Real(3)})), 1);
    // The mark makes the kind word differ from VALUE_REAL, so is_real says no, while is_numeric on
    // the next line still accepts the value.
    EXPECT_EQ(Truth(Call("is_real", {marked})), 0);
    EXPECT_EQ(Truth(Call("is_numeric", {marked})), 1);
    EXPECT_EQ(Truth(Call("is_numeric", {int32})), 1);
    EXPECT_EQ(Truth(Call("is_numeric", {int64})), 1);
    EXPECT_EQ(Truth(Call("is_numeric", {String("1")})), 0);
    EXPECT_EQ(Truth(Call("is_string", {String("a")})), 1);
    EXPECT_EQ(Truth(Call("is_int32", {int32})), 1);
    EXPECT_EQ(Truth(Call("is_int64", {int64})), 1);
    EXPECT_EQ(Truth(Call("is_undefined", {KindWithPayload(VALUE_UNDEFINED)})), 1);
    EXPECT_EQ(Truth(Call("is_ptr", {KindWithPayload(VALUE_PTR)})), 1);
    EXPECT_EQ(Truth(Call("is_vec3", {KindWithPayload(VALUE_VEC3)})), 1);
    EXPECT_EQ(Truth(Call("is_vec4", {KindWithPayload(VALUE_VEC4)})), 1);
    EXPECT_EQ(Truth(Call("is_array", {Array({})})), 1);
}

TEST_F(TypeBuiltinsTest, StructMethodAndMatrixTests)
{
    QvObjectBase* plain = Struct(nullptr);
    auto* instance = new TestInstance();
    auto* method = new CScriptRef(0, VALUE_UNSET);
    EXPECT_EQ(Truth(Call("is_struct", {Object(plain)})), 1);
    // A method value is a struct as well, but a plain struct is no method. An instance is not a
    // struct, although it is held under the same VALUE_OBJECT kind, so the answer depends on the
    // object and not on the kind alone.
    EXPECT_EQ(Truth(Call("is_struct", {Object(method)})), 1);
    EXPECT_EQ(Truth(Call("is_struct", {Object(instance)})), 0);
    EXPECT_EQ(Truth(Call("is_struct", {Object(nullptr)})), 0);
    EXPECT_EQ(Truth(Call("is_method", {Object(method)})), 1);
    EXPECT_EQ(Truth(Call("is_method", {Object(plain)})), 0);

    std::vector<RValue> sixteen(16, Real(1));
    // A number of another kind is still accepted in a matrix; the undefined put at index 7 below
    // is not. With 15 numbers the length alone rules the array out.
    sixteen[3] = KindWithPayload(VALUE_INT64);
    EXPECT_EQ(Truth(Call("is_matrix", {Array(sixteen)})), 1);
    EXPECT_EQ(Truth(Call("is_matrix", {KindWithPayload(VALUE_VEC44)})), 1);
    EXPECT_EQ(Truth(Call("is_matrix", {Array(std::vector<RValue>(15, Real(1)))})), 0);
    sixteen[7] = KindWithPayload(VALUE_UNDEFINED);
    EXPECT_EQ(Truth(Call("is_matrix", {Array(sixteen)})), 0);
}

TEST_F(TypeBuiltinsTest, NanAndInfinityTestsRaiseNothing)
{
    EXPECT_EQ(Truth(Call("is_nan", {Real(NAN)})), 1);
    EXPECT_EQ(Truth(Call("is_nan", {Real(1)})), 0);
    EXPECT_EQ(Truth(Call("is_infinity", {Real(-INFINITY)})), 1);
    EXPECT_EQ(Truth(Call("is_nan", {String("abc")})), 0);  // no number: the getter's fallback 0
    EXPECT_FALSE(ErrorsSuppressed);
    EXPECT_FALSE(SuppressedErrorRaised);
}

TEST_F(TypeBuiltinsTest, Conversions)
{
    const RValue& b = Call("bool", {Real(0.7)});
    EXPECT_EQ(b.kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(b.real, 1);
    const RValue& r = Call("real", {String("12.5")});
    EXPECT_EQ(r.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(r.real, 12.5);
    EXPECT_EQ(Call("real", {KindWithPayload(0x01000000u | VALUE_REAL, 4)}).kind, uint32_t(VALUE_REAL));  // marks dropped
    const RValue& i = Call("int64", {Real(-2.9)});
    EXPECT_EQ(i.kind, uint32_t(VALUE_INT64));
    // The fraction is cut toward zero: rounding down or to the nearest would give -3.
    EXPECT_EQ(i.i64, -2);
    const RValue& p = Call("ptr", {String("ff")});
    EXPECT_EQ(p.kind, uint32_t(VALUE_PTR));
    // The text is read as hexadecimal without a prefix: ff is 15 * 16 + 15 = 255.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.ptr), 0xFFu);
    EXPECT_EQ(Text(Call("string", {Real(3.14159)})), "3.14");
    EXPECT_EQ(Text(Call("string", {KindWithPayload(VALUE_BOOL, 1)})), "1");
    EXPECT_EQ(Text(Call("string", {Array({Real(1), String("a")})})), "[ 1,\"a\" ]");
    EXPECT_EQ(Raised("bool", {Array({})}), "bool argument is array");
    EXPECT_EQ(Raised("string", {KindWithPayload(VALUE_UNSET)}), "STRING argument is unset");
}

TEST_F(TypeBuiltinsTest, TypeofNames)
{
    auto* method = new CScriptRef(0, VALUE_UNSET);
    QvObjectBase* plain = Struct(nullptr);
    auto* weak = new CWeakRef(plain);
    EXPECT_EQ(Text(Call("typeof", {Object(method)})), "method");
    EXPECT_EQ(Text(Call("typeof", {Object(plain)})), "struct");
    // typeof does not single out a weak reference, though instanceof names it "weakref"; a method
    // does get its own name here.
    EXPECT_EQ(Text(Call("typeof", {Object(weak)})), "struct");
    EXPECT_EQ(Text(Call("typeof", {KindWithPayload(VALUE_BOOL)})), "bool");
    EXPECT_EQ(Text(Call("typeof", {Real(1)})), "number");
    EXPECT_EQ(Text(Call("typeof", {KindWithPayload(VALUE_INT64)})), "int64");
    // A kind with no name of its own still gets an answer, but the unset value on the next line
    // raises.
    EXPECT_EQ(Text(Call("typeof", {KindWithPayload(99)})), "unknown");
    EXPECT_EQ(Raised("typeof", {KindWithPayload(VALUE_UNSET)}), "typeof : argument is unset");
}

TEST_F(TypeBuiltinsTest, InstanceofNames)
{
    // The zsl_Script_ prefix has to be dropped before the rest is checked for ___struct___:
    // "zsl_Script____struct___3" leaves "___struct___3", which gives "struct". Checking the full
    // name first would miss that case.
    const struct {
        const char* className;
        const char* expected;
    } structs[] = {
        {"zsl_Script_Point", "Point"},
        {"Point", "Point"},
        {"___struct___12", "struct"},
        {"zsl_Script____struct___3", "struct"},
        {nullptr, "<unknown>"},
    };
    for (const auto& c : structs) EXPECT_EQ(Text(Call("instanceof", {Object(Struct(c.className))})), c.expected);

    // This object has no class name and would otherwise give "<unknown>", so being GlobalObject is
    // what decides the answer.
    GlobalObject = Struct(nullptr);
    EXPECT_EQ(Text(Call("instanceof", {Object(GlobalObject)})), "global");
    EXPECT_EQ(Text(Call("instanceof", {Object(new TestInstance())})), "instance");
    EXPECT_EQ(Text(Call("instanceof", {Object(new CScriptRef(0, VALUE_UNSET))})), "function");
    EXPECT_EQ(Text(Call("instanceof", {Object(new CWeakRef(nullptr))})), "weakref");
    EXPECT_EQ(Call("instanceof", {Real(1)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("instanceof", {Object(nullptr)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Raised("instanceof", {Real(1), Real(2)}), "too many arguments to instanceof");
}

class MethodBuiltinsTest : public TypeBuiltinsTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it clears the script table; run later, it would
        // remove the two scripts installed below.
        TypeBuiltinsTest::SetUp();
            code_ = std::make_unique<CCode>(int32_t(0x80000000u), 0);  // no bytecode, statics flag
        script_.name = "scr_move";
        script_.code = code_.get();
        Script_Install(0, &other_);
        // Index 1 makes script_ reachable as 100001, and index 0 makes other_ reachable as 100000.
        // The table refers to these very objects, so they have to outlive their entries, and the
        // name given to other_ after installation still counts.
        Script_Install(1, &script_);
        other_.name = "scr_other";
    }
    void TearDown() override
    {
        // The base TearDown clears the script table and destroys the method objects that point at
        // code_, so code_ may go only after it.
        TypeBuiltinsTest::TearDown();
        code_.reset();
    }
    CScriptRef* MethodOf(const RValue& v)
    {
        EXPECT_EQ(v.kind, uint32_t(VALUE_OBJECT));
        return v.Kind() == VALUE_OBJECT ? dynamic_cast<CScriptRef*>(v.obj) : nullptr;
    }
    std::unique_ptr<CCode> code_;
    CScript script_;
    CScript other_;
};

TEST_F(MethodBuiltinsTest, ScriptMethodWithoutSelf)
{
    CScriptRef* m = MethodOf(Call("method", {KindWithPayload(VALUE_UNDEFINED), Real(100001)}));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kindTag, OBJECT_KIND_SCRIPTREF);
    EXPECT_STREQ(m->className, "method");
    EXPECT_STREQ(m->name, "scr_move");
    EXPECT_EQ(m->script, &script_);
    EXPECT_EQ(m->code, code_.get());
    EXPECT_EQ(m->staticObject, code_->GetStatics());
    EXPECT_EQ(m->prototype, MethodPrototype());
    EXPECT_STREQ(m->prototype->className, "[[Method]]");
    EXPECT_TRUE(m->flags & kMethodFlagHasStatics);
    // An undefined self is stored as unset, and method_get_self turns that back into undefined
    // below.
    EXPECT_EQ(m->boundSelf.Kind(), uint32_t(VALUE_UNSET));

    // The index comes back with the 100000 base added, so it can be given to method again.
    EXPECT_EQ(Call("method_get_index", {Object(m)}).real, 100001);
    EXPECT_EQ(Call("method_get_self", {Object(m)}).kind, uint32_t(VALUE_UNDEFINED));

    // A method value as the function takes its script; indices below 100,000
    // beyond the built-ins are script indices too.
    EXPECT_EQ(MethodOf(Call("method", {KindWithPayload(VALUE_UNDEFINED), Object(m)}))->script, &script_);
    EXPECT_EQ(MethodOf(Call("method", {KindWithPayload(VALUE_UNDEFINED), Real(100000)}))->script, &other_);
    EXPECT_EQ(MethodOf(Call("method", {KindWithPayload(VALUE_UNDEFINED), Real(100000)}))->prototype, m->prototype);
}

TEST_F(MethodBuiltinsTest, BoundSelves)
{
    QvObjectBase* self = Struct(nullptr);
    CScriptRef* m = MethodOf(Call("method", {Object(self), Real(100001)}));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->boundSelf.Kind(), uint32_t(VALUE_OBJECT));
    EXPECT_EQ(m->boundSelf.flags, 0u);
    const RValue& got = Call("method_get_self", {Object(m)});
    EXPECT_EQ(got.kind, uint32_t(VALUE_OBJECT));
    EXPECT_EQ(got.obj, self);

    // An instance is bound through its id and given back as its id.
    s_instance = new TestInstance();
    s_instance->id = 100005;
    CScriptRef* bound = MethodOf(Call("method", {Real(100005), Real(100001)}));
    ASSERT_NE(bound, nullptr);
    // The id was turned into the object at binding time, so the method holds the instance itself;
    // method_get_self turns it back into the id, a real.
    EXPECT_EQ(bound->boundSelf.obj, s_instance);
    const RValue& id = Call("method_get_self", {Object(bound)});
    EXPECT_EQ(id.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(id.real, 100005);

    // An id that names no instance is an error, but -16 below makes a method with no bound self.
    EXPECT_EQ(Raised("method", {Real(123456), Real(100001)}), "Unable to find instance for id 123456");
    CScriptRef* empty = MethodOf(Call("method", {Real(-16), Real(100001)}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->boundSelf.Kind(), uint32_t(VALUE_UNSET));
}

TEST_F(MethodBuiltinsTest, FunctionIndicesThatGiveNativeObjectsOrNothing)
{
    int32_t sinIndex = -1;
    const BuiltinFunction* sin = Record("sin", &sinIndex);
    ASSERT_NE(sin, nullptr);
    // A built-in has no script: its handler is stored instead, and method_get_index gives the
    // plain registry index without 100000 added.
    CScriptRef* native = MethodOf(Call("method", {Object(Struct(nullptr)), Real(sinIndex)}));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->nativeFunction, sin->handler);
    EXPECT_EQ(native->script, nullptr);
    EXPECT_EQ(native->boundSelf.Kind(), uint32_t(VALUE_UNSET));  // the self is ignored
    EXPECT_EQ(Call("method_get_index", {Object(native)}).real, sinIndex);

    // Each of these gives undefined and no error: negative indices, a script index beyond the
    // table (100007 is index 7, with two installed), and 50000 with a higher bit set.
    const double nothing[] = {-1, double(0x1000000 | 50000), 100000 + 7, -2};
    for (double index : nothing)
        EXPECT_EQ(Call("method", {KindWithPayload(VALUE_UNDEFINED), Real(index)}).kind, uint32_t(VALUE_UNDEFINED)) << index;
    EXPECT_EQ(Call("method", {KindWithPayload(VALUE_UNDEFINED), Object(Struct(nullptr))}).kind, uint32_t(VALUE_UNDEFINED));

    EXPECT_EQ(Call("method_get_index", {Real(3)}).kind, uint32_t(VALUE_UNDEFINED));
    auto* orphan = new CScriptRef(0, VALUE_UNSET);
    CScript unlisted;
    orphan->script = &unlisted;
    // The script was never installed, so no table index matches it and the answer is -1.
    EXPECT_EQ(Call("method_get_index", {Object(orphan)}).real, -1);
    EXPECT_EQ(Raised("method", {KindWithPayload(VALUE_UNDEFINED)}), "method :: takes 2 arguments");
}

TEST_F(TypeBuiltinsTest, WeakReferences)
{
    QvObjectBase* target = Struct(nullptr);
    const RValue& w = Call("weak_ref_create", {Object(target)});
    ASSERT_EQ(w.kind, uint32_t(VALUE_OBJECT));
    ASSERT_EQ(w.obj->kindTag, OBJECT_KIND_WEAKREF);
    EXPECT_EQ(static_cast<CWeakRef*>(w.obj)->target, target);
    EXPECT_EQ(target->weakRefCount, 1);

    const RValue& alive = Call("weak_ref_alive", {w});
    EXPECT_EQ(alive.kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(alive.real, 1);
    EXPECT_EQ(Call("weak_ref_alive", {Real(1)}).kind, uint32_t(VALUE_UNDEFINED));

    QvObjectBase* other = Struct(nullptr);
    const RValue& live = Call("weak_ref_create", {Object(other)});
    // Only the target goes; the weak reference w stays valid and must answer 0 from now on.
    target->FreeNow(false);  // the collector frees the target
    EXPECT_EQ(Call("weak_ref_alive", {w}).real, 0);

    const RValue& anyLive = Call("weak_ref_any_alive", {Array({w, live})});
    EXPECT_EQ(anyLive.kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(anyLive.real, 1);
    EXPECT_EQ(Call("weak_ref_any_alive", {Array({w})}).real, 0);
    // One item that is no weak reference spoils the answer even though the live one stands before
    // it, so the scan cannot stop at the first live target.
    EXPECT_EQ(Call("weak_ref_any_alive", {Array({live, Real(1)})}).kind, uint32_t(VALUE_UNDEFINED));
    // The further arguments choose the part looked at, first the start and then the count: from 1
    // only the live one is seen, and from 0 with count 1 only the freed one.
    EXPECT_EQ(Call("weak_ref_any_alive", {Array({w, live}), Real(1)}).real, 1);
    EXPECT_EQ(Call("weak_ref_any_alive", {Array({w, live}), Real(0), Real(1)}).real, 0);
    EXPECT_EQ(Call("weak_ref_any_alive", {Array({w, live}), Real(-5), Real(1)}).real, 0);  // start clamped to 0
    // An empty range gives undefined, not 0: start 2 is past both items, and a count of 0 selects
    // none.
    EXPECT_EQ(Call("weak_ref_any_alive", {Array({w, live}), Real(2)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("weak_ref_any_alive", {Array({w, live}), Real(0), Real(0)}).kind, uint32_t(VALUE_UNDEFINED));
    // Adding 1 to 2147483647 would overflow a 32-bit int, so the end of the range cannot be a
    // plain 32-bit sum; the one item left after the start is still found.
    EXPECT_EQ(Call("weak_ref_any_alive", {Array({w, live}), Real(1), Real(2147483647)}).real, 1);

    // An array kind with a null pointer, which has its own message, apart from that for a value
    // that is no array.
    RValue noStorage{};
    noStorage.kind = VALUE_ARRAY;
    const struct {
        const char* name;
        std::vector<RValue> args;
        const char* message;
    } errors[] = {
        {"weak_ref_create", {}, "incorrect number of arguments to weak_ref_create"},
        {"weak_ref_create", {Real(1)}, "invalid argument passed to weak_ref_create"},
        {"weak_ref_alive", {w, w}, "incorrect number of arguments to weak_ref_alive"},
        {"weak_ref_any_alive", {}, "incorrect number of arguments to weak_ref_any_alive"},
        {"weak_ref_any_alive", {Real(1)}, "first argument to weak_ref_any_alive is not an array"},
        {"weak_ref_any_alive", {noStorage}, "array passed to weak_ref_any_alive is invalid"},
    };
    for (const auto& e : errors) EXPECT_EQ(Raised(e.name, e.args), e.message) << e.name;
}

}  // namespace
