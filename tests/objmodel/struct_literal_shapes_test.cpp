// A struct literal made from its kept shape is the literal the general way
// makes: the same members in the same map order (the order struct member
// iteration and JSON text show), ids, values, attributes, map capacity,
// reference counts, barrier calls and table registration, over a table of
// literal shapes and values, with the shape kept, reused, replaced and made
// stale.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/script_services.h"
#include "core/string_record.h"
#include "objmodel/internal_builtins.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "support/object_runtime_reset.h"
#include "support/value_builders.h"
#include "vm/interpreter.h"
#include "vm/string_values.h"
#include "vm/struct_literal.h"
#include "vm/variable_names.h"

namespace {

using testvals::Bool;
using testvals::Int32;
using testvals::Int64;
using testvals::OfKind;
using testvals::Ptr;
using testvals::Real;
using testvals::Undefined;

// One argument of a literal: a name text (made as a fresh record at each
// push, as push.s does) or a value.
struct Arg {
    bool isName;
    std::string text;  // a name's bytes (may hold a NUL)
    RValue value;      // a value's (its reference is the case's own)
};

Arg Name(std::string text) { return Arg{true, std::move(text), RValue{}}; }
Arg Value(RValue v) { return Arg{false, {}, v}; }

class StructLiteralShapesTest : public omtest::ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        RegisterInternalBuiltins();
        VM_ForgetStructLiteralShapes();
        stack_.assign(16 * 256, 0);
        context_.stackBlock = stack_.data();
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        VM_ForgetStructLiteralShapes();
        vmtest::EndObjectRuntime();
        ObjectModelTest::TearDown();
    }

    RValue Keep(RValue v)
    {
        held_.push_back(v);
        return v;
    }
    RValue Text(const char* text)
    {
        RValue v = Undefined();
        CreateStringValue(&v, text);
        return Keep(v);
    }

    // The arguments on the stack, first at sp; the values' references are
    // copies the call takes. Names are fresh records of count 1.
    uint8_t* Push(const std::vector<Arg>& args)
    {
        uint8_t* sp = stack_.data() + stack_.size() - 16 * args.size();
        for (size_t i = 0; i < args.size(); ++i) {
            RValue v = Undefined();
            if (args[i].isName) {
                StringRecord* record = NewStringRecordOfLength(static_cast<int32_t>(args[i].text.size()));
                std::memcpy(record->text, args[i].text.data(), args[i].text.size());
                v.str = record;
                v.flags = 0;
                v.kind = VALUE_STRING;
            } else {
                CopyValue(&v, &args[i].value);
            }
            VM_StoreValue(sp + 16 * i, v);
        }
        return sp;
    }

    // The literal, made the general way or through the shapes of `site`;
    // the result is kept for release.
    QvObjectBase* Make(const std::vector<Arg>& args, bool general, const void* site)
    {
        uint8_t* sp = Push(args);
        const int32_t argc = static_cast<int32_t>(args.size());
        uint8_t* top = general ? VM_MakeStructLiteralGeneral(argc, sp, &context_)
                               : VM_MakeStructLiteral(argc, sp, &context_, site);
        EXPECT_NE(top, nullptr);
        if (top == nullptr) return nullptr;
        const RValue result = Keep(VM_LoadValue(top));
        EXPECT_EQ(result.Kind(), VALUE_OBJECT);
        EXPECT_EQ(top, sp + 16 * argc - 16);
        return result.obj;
    }

    std::vector<uint8_t> stack_;
    VMExecContext context_;
    std::vector<RValue> held_;
};

// Everything a script or the collector can tell of a literal: class,
// prototype, flags, generation, registration, and each member in map order
// with its name, kind, payload and attributes.
std::string Describe(QvObjectBase* o)
{
    std::string out = std::string(o->className ? o->className : "?") + (o->prototype ? " proto" : " noproto") +
                      " flags " + std::to_string(o->flags) + " gen " + std::to_string(o->generation) +
                      (ObjectTable_Get(o->tableIndex) == o ? " registered" : " UNREGISTERED");
    if (o->members == nullptr) return out + " nomap";
    out += " cap " + std::to_string(o->members->Capacity()) + " count " + std::to_string(o->members->Count());
    int32_t cursor = -1;
    int32_t id;
    RValue* v;
    while (o->members->Iterate(&cursor, &id, &v)) {
        out += " | @" + std::to_string(cursor) + " " + VariableNameFromId(nullptr, 0, id) + "(" +
               std::to_string(id) + ") kind " + std::to_string(v->kind) + " flags " + std::to_string(v->flags);
        switch (v->Kind()) {
        case VALUE_STRING:
            out += " \"" + std::string(v->str->text) + "\"";
            break;
        case VALUE_REAL:
        case VALUE_BOOL: out += " " + std::to_string(v->real); break;
        case VALUE_OBJECT:
        case VALUE_PTR: out += " ptr " + std::to_string(reinterpret_cast<uintptr_t>(v->ptr)); break;
        default: out += " " + std::to_string(v->i64); break;
        }
    }
    return out;
}

std::vector<Arg> Numbered(int n)
{
    std::vector<Arg> args;
    for (int i = 0; i < n; ++i) {
        args.push_back(Name("m" + std::to_string(i)));
        args.push_back(Value(Real(i * 1.5)));
    }
    return args;
}

TEST_F(StructLiteralShapesTest, ShapedLiteralsAreTheGeneralOnes)
{
    QvObjectBase* held = NewPlainObject();
    const RValue shared = Text("shared text");
    RValue object;
    object.obj = held;
    object.flags = 0;
    object.kind = VALUE_OBJECT;
    int marker = 0;

    struct Case {
        const char* what;
        std::vector<Arg> args;
    };
    std::vector<Case> cases = {
        {"two numbers", {Name("a"), Value(Real(1)), Name("b"), Value(Real(2))}},
        {"one member", {Name("only"), Value(Int32(7))}},
        {"empty", {}},
        {"trailing name", {Name("c"), Value(Real(4)), Name("dangling")}},
        {"repeated name", {Name("a"), Value(Real(1)), Name("b"), Value(Real(2)), Name("a"), Value(Real(3))}},
        {"names with NUL", {Name(std::string("n\0x", 3)), Value(Real(1)), Name("n"), Value(Real(2))}},
        {"a name with NUL alone", {Name(std::string("q\0r", 3)), Value(Real(5)), Name("s"), Value(Real(6))}},
        {"empty name", {Name(""), Value(Real(1)), Name("e"), Value(Real(2))}},
        {"built-in variable names", {Name("x"), Value(Real(10)), Name("y"), Value(Real(20))}},
        {"kinds",
         {Name("str"), Value(shared), Name("i32"), Value(Int32(-3)), Name("i64"), Value(Int64(1LL << 40)),
          Name("bool"), Value(Bool(true)), Name("undef"), Value(Undefined()), Name("null"),
          Value(OfKind(VALUE_NULL)), Name("obj"), Value(object), Name("ptr"), Value(Ptr(&marker))}},
        {"long names",
         {Name("a_rather_long_member_name_x"), Value(Real(1)), Name("a_rather_long_member_name_y"),
          Value(Real(2)), Name("eight_ch"), Value(Real(3)), Name("sixteen_chars_ab"), Value(Real(4))}},
    };
    for (int n : {3, 5, 6, 7, 10, 12, 13, 20, 24}) cases.push_back({"numbered", Numbered(n)});

    int site = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " argc " + std::to_string(c.args.size()));
        ++site;
        const int32_t sharedBefore = StringRecord_Count(shared.str);
        const std::string general = Describe(Make(c.args, true, nullptr));
        // Recorded, then made from the shape, twice.
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            EXPECT_EQ(Describe(Make(c.args, false, &site)), general);
        }
        // Each literal holds its own reference to a shared string value.
        if (c.what == std::string("kinds")) {
            EXPECT_EQ(StringRecord_Count(shared.str), sharedBefore + 4);
        }
    }
}

TEST_F(StructLiteralShapesTest, NameRecordsAreReleasedAndValuesKept)
{
    for (const bool general : {true, false}) {
        SCOPED_TRACE(general ? "general" : "shaped");
        const RValue text = Text("kept");
        const int32_t site = 1;
        for (int run = 0; run < 3; ++run) {
            uint8_t* sp = Push({Name("a"), Value(text), Name("b"), Value(Real(2))});
            RValue name = VM_LoadValue(sp);
            StringRecord_AddRef(name.str);  // a holder of our own
            const int32_t before = StringRecord_Count(text.str);
            uint8_t* top = general ? VM_MakeStructLiteralGeneral(4, sp, &context_)
                                   : VM_MakeStructLiteral(4, sp, &context_, &site);
            ASSERT_EQ(top, sp + 48);
            Keep(VM_LoadValue(top));
            // The call let go of its reference to the name only.
            EXPECT_EQ(StringRecord_Count(name.str), 1);
            ReleaseStringRecord(name.str);
            // The argument's reference to the value is the member's now.
            EXPECT_EQ(StringRecord_Count(text.str), before);
        }
    }
}

std::vector<std::pair<QvObjectBase*, QvObjectBase*>>* g_stores = nullptr;

void RecordingBarrier(const RValue& stored)
{
    // Copies into no owner (the test's pushes) are not stores into an object.
    if (g_stores != nullptr && stored.Kind() == VALUE_OBJECT && ContextStackTop() != nullptr)
        g_stores->emplace_back(ContextStackTop(), stored.obj);
}

TEST_F(StructLiteralShapesTest, ObjectValuesPassTheBarrierUnderTheNewObject)
{
    QvObjectBase* target = NewPlainObject();
    RValue object;
    object.obj = target;
    object.flags = 0;
    object.kind = VALUE_OBJECT;
    Keep(object);
    const ValueWriteBarrier saved = ValueWriteBarrierHook;
    for (const bool general : {true, false}) {
        SCOPED_TRACE(general ? "general" : "shaped");
        for (int run = 0; run < 3; ++run) {
            std::vector<std::pair<QvObjectBase*, QvObjectBase*>> stores;
            g_stores = &stores;
            ValueWriteBarrierHook = RecordingBarrier;
            const int32_t site = 2;
            QvObjectBase* made = Make({Name("first"), Value(Real(1)), Name("o"), Value(object), Name("p"), Value(object)},
                                      general, &site);
            ValueWriteBarrierHook = saved;
            g_stores = nullptr;
            ASSERT_EQ(stores.size(), 2u);
            for (const auto& [owner, stored] : stores) {
                EXPECT_EQ(owner, made);
                EXPECT_EQ(stored, target);
            }
            EXPECT_EQ(ContextStackCount(), 0);
        }
    }
}

TEST_F(StructLiteralShapesTest, ChangedNamesAndIdsAreMadeTheGeneralWay)
{
    const int32_t site = 3;
    const std::vector<Arg> first = {Name("p"), Value(Real(1)), Name("q"), Value(Real(2))};
    const std::vector<Arg> other = {Name("p"), Value(Real(1)), Name("r"), Value(Real(2))};
    const std::string firstGeneral = Describe(Make(first, true, nullptr));
    const std::string otherGeneral = Describe(Make(other, true, nullptr));
    for (int run = 0; run < 4; ++run) {
        // The same site with other names, in turn.
        EXPECT_EQ(Describe(Make(run % 2 ? other : first, false, &site)), run % 2 ? otherGeneral : firstGeneral);
    }
    EXPECT_EQ(Describe(Make(first, false, &site)), firstGeneral);
    // A name given an id since (the map changed) leaves the kept shape stale.
    const uint32_t generation = ScriptMemberIdGeneration;
    FindOrAddInstanceVariable(nullptr, "a_name_made_later");
    EXPECT_NE(ScriptMemberIdGeneration, generation);
    EXPECT_EQ(Describe(Make(first, false, &site)), firstGeneral);
    EXPECT_EQ(Describe(Make(first, false, &site)), firstGeneral);
}

TEST_F(StructLiteralShapesTest, ObjectsFromThePoolKeepTheGeneralLayout)
{
    // Literals die and their objects (with their emptied maps) are reused.
    const int32_t site = 4;
    for (int n : {2, 5, 6, 9}) {
        SCOPED_TRACE(n);
        const std::string general = Describe(Make(Numbered(n), true, nullptr));
        for (int run = 0; run < 3; ++run) {
            QvObjectBase* made = Make(Numbered(n), false, &site);
            EXPECT_EQ(Describe(made), general);
            // Dropped at once: the next literal takes it from the pool.
            ReleaseValue(&held_.back());
            held_.pop_back();
            made->FreeNow(true);
        }
    }
}

}  // namespace
