// Test bench for the value opcode handlers on their own: typed items are
// pushed onto a small stack block, one handler runs on them, and the result
// slot (its size and contents) is read back. Every check also verifies that
// no string handle is left alive, so ownership faults show as failures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/object_base.h"
#include "core/value.h"
#include "objmodel/exceptions.h"
#include "vm/interpreter.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"
#include "support/vm_harness.h"

namespace optest {

// One stack item to push: a raw typed item, or a variable (type 5) holding value.
struct Item {
    uint8_t type = vm::kTypeDouble;
    double d = 0;
    int64_t l = 0;
    std::string text;
    RValue value{};
};

inline Item D(double d) { return {vm::kTypeDouble, d, 0, {}, {}}; }
inline Item F(float f) { return {vm::kTypeFloat, f, 0, {}, {}}; }
inline Item I(int32_t i) { return {vm::kTypeInt32, 0, i, {}, {}}; }
inline Item L(int64_t l) { return {vm::kTypeInt64, 0, l, {}, {}}; }
inline Item B(int32_t word) { return {vm::kTypeBool, 0, word, {}, {}}; }
inline Item S(const std::string& text) { return {vm::kTypeString, 0, 0, text, {}}; }
inline Item V(uint32_t kind, double real = 0)
{
    Item item{vm::kTypeVariable, 0, 0, {}, {}};
    item.value.real = real;
    item.value.kind = kind;
    return item;
}
inline Item VReal(double d) { return V(VALUE_REAL, d); }
inline Item VBool(bool b) { return V(VALUE_BOOL, b ? 1.0 : 0.0); }
inline Item VInt(int32_t i)
{
    Item item = V(VALUE_INT32);
    item.value.i32 = i;
    return item;
}
inline Item VLong(int64_t l)
{
    Item item = V(VALUE_INT64);
    item.value.i64 = l;
    return item;
}
inline Item VStr(const std::string& text)
{
    Item item = V(VALUE_STRING);
    item.text = text;
    return item;
}

inline uint32_t Word(uint8_t opByte, uint8_t t1, uint8_t t2, uint8_t form = 0, uint16_t imm = 0)
{
    return (uint32_t{opByte} << 24) | (uint32_t{t2} << 20) | (uint32_t{t1} << 16) | (uint32_t{form} << 8) | imm;
}

// What a result slot must hold: its size, and by kind the value (8-byte slots
// hold a double for kind 0 and an int64 for kind 10; 4-byte slots an int32
// for kind 7, a bool word for 13, a string handle for 1).
struct Expect {
    int32_t slot;
    uint32_t kind;
    double num = 0;
    const char* text = nullptr;
};

class TypedStack {
public:
    TypedStack()
    {
        ctx.stackBlock = block_;
        ctx.stackSize = sizeof block_;
        sp = block_ + sizeof block_;
    }
    ~TypedStack() { ErrorsSuppressed = false; }

    void Push(const Item& item)
    {
        switch (item.type) {
        case vm::kTypeDouble: sp -= 8; VM_Store<double>(sp, item.d); break;
        case vm::kTypeFloat: sp -= 4; VM_Store<float>(sp, static_cast<float>(item.d)); break;
        case vm::kTypeInt32:
        case vm::kTypeBool: sp -= 4; VM_Store<int32_t>(sp, static_cast<int32_t>(item.l)); break;
        case vm::kTypeInt64: sp -= 8; VM_Store<int64_t>(sp, item.l); break;
        case vm::kTypeString: sp -= 4; VM_Store<uint32_t>(sp, StringHandle_New(NewStringRecordFromText(item.text.c_str()))); break;
        case vm::kTypeVariable: {
            RValue v = item.value;
            if (v.Kind() == VALUE_STRING) v.str = NewStringRecordFromText(item.text.c_str());
            sp -= 16;
            VM_StoreValue(sp, v);
            break;
        }
        default: break;
        }
    }

    uint8_t* Run(VMHandler handler, uint32_t word)
    {
        sp = handler(word, sp, nullptr, &ctx);
        return sp;
    }

    int32_t Height() const { return static_cast<int32_t>(block_ + sizeof block_ - sp); }

    // Checks the slot left on the stack, then releases it.
    void CheckResult(const Expect& e)
    {
        ASSERT_EQ(Height(), e.slot);
        auto same = [&](double got) {
            if (std::isnan(e.num))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(got, e.num);
        };
        if (e.slot == 16) {
            RValue v = VM_LoadValue(sp);
            EXPECT_EQ(v.kind, e.kind);
            switch (v.Kind()) {
            case VALUE_INT32: EXPECT_EQ(v.i32, static_cast<int32_t>(e.num)); break;
            case VALUE_INT64: EXPECT_EQ(v.i64, static_cast<int64_t>(e.num)); break;
            case VALUE_STRING: EXPECT_STREQ(v.str && v.str->text ? v.str->text : "", e.text); break;
            default: same(v.real); break;
            }
            ReleaseValue(&v);
        } else if (e.slot == 8) {
            if (e.kind == VALUE_INT64)
                EXPECT_EQ(VM_Load<int64_t>(sp), static_cast<int64_t>(e.num));
            else
                same(VM_Load<double>(sp));
        } else if (e.slot == 4) {
            if (e.kind == VALUE_STRING) {
                StringRecord* r = StringHandle_Take(VM_Load<uint32_t>(sp));
                ASSERT_NE(r, nullptr);
                EXPECT_STREQ(r->text, e.text);
                EXPECT_EQ(r->length, static_cast<int32_t>(std::strlen(e.text)));
                ReleaseStringRecord(r);
            } else if (e.kind == VALUE_REAL) {
                same(VM_Load<float>(sp));
            } else {
                EXPECT_EQ(VM_Load<int32_t>(sp), static_cast<int32_t>(e.num));
            }
        }
        sp = block_ + sizeof block_;
        EXPECT_EQ(StringHandle_LiveCount(), 0) << "a string operand or result leaked";
    }

    VMExecContext ctx;
    uint8_t* sp;

private:
    alignas(16) uint8_t block_[1024];
};

// The message of an error the object model threw (a ReferenceError or
// TypeError object, reported as unhandled), or the runtime error's text.
inline std::string ThrownMessage(const QvZSLException& e)
{
    std::string text = vmtest::ErrorText(e);
    const RValue& thrown = g_ScriptException.exception;
    if (thrown.Kind() == VALUE_OBJECT && thrown.obj) {
        const RValue* message = thrown.obj->FindMember("message");
        if (message && message->Kind() == VALUE_STRING && message->str && message->str->text)
            text = message->str->text;
    }
    ScriptException_Reset();
    return text;
}

// Runs a two-operand handler on (left, right) and checks its slot.
inline void CheckBinary(VMHandler handler, uint8_t opByte, const Item& left, const Item& right, const Expect& e,
                        uint8_t form = 0, uint16_t imm = 0)
{
    TypedStack s;
    s.Push(left);
    s.Push(right);
    s.Run(handler, Word(opByte, right.type, left.type, form, imm));
    s.CheckResult(e);
}

// Runs a handler that must raise text; nothing may leak.
inline void CheckBinaryError(VMHandler handler, uint8_t opByte, const Item& left, const Item& right,
                             const std::string& text, uint8_t form = 0, uint16_t imm = 0)
{
    TypedStack s;
    s.Push(left);
    s.Push(right);
    try {
        s.Run(handler, Word(opByte, right.type, left.type, form, imm));
        ADD_FAILURE() << "no error; expected " << text;
    } catch (const QvZSLException& e) {
        EXPECT_EQ(vmtest::ErrorText(e), text);
    }
    EXPECT_EQ(StringHandle_LiveCount(), 0) << "an operand leaked on the error path";
}

}  // namespace optest
