// The array and statics forms of the break opcode, run directly on a stack
// region built by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/code.h"
#include "vm/opcodes.h"
#include "vm/opcodes_array.h"
#include "vm/runtime_error.h"

namespace {

RValue Real(double d) {
    RValue v{};
    v.real = d;
    v.kind = VALUE_REAL;
    return v;
}

RValue PtrTo(RValue* slot) {
    RValue v{};
    v.ptr = slot;
    v.kind = VALUE_PTR;
    return v;
}

uint32_t BreakWord(int16_t immediate) { return 0xFF000000u | uint16_t(immediate); }

std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const QvZSLException& e) {
        return e.Message();
    }
    return "";
}

class OpcodesArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        context_.stackBlock = stack_;
        context_.stackSize = sizeof stack_;
        top_ = stack_ + sizeof stack_;
        CurrentArrayOwner = 0x10;
        CurrentArrayReference = nullptr;
        SavedArrayReference = nullptr;
        ArrayIndexErrorState_Clear();
        member_.kind = VALUE_UNDEFINED;
    }
    void TearDown() override {
        ReleaseValue(&member_);
        delete code_;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        CurrentArrayOwner = 0;
        CurrentArrayReference = nullptr;
        SavedArrayReference = nullptr;
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }
    // Pushes items the way the interpreter does: the stack grows downward.
    uint8_t* PushInt(uint8_t* sp, int32_t v) {
        sp -= 4;
        VM_Store<int32_t>(sp, v);
        return sp;
    }
    uint8_t* PushValue(uint8_t* sp, const RValue& v) {
        sp -= 16;
        VM_StoreValue(sp, v);
        return sp;
    }
    uint8_t* Run(int16_t immediate, uint8_t* sp) {
        VMHandler h = ArrayBreakFormHandler(immediate);
        EXPECT_NE(h, nullptr);
        return h(BreakWord(immediate), sp, nullptr, &context_);
    }
    // member_ = [values...]
    void MakeMember(std::initializer_list<double> values) {
        int32_t i = 0;
        for (double d : values) {
            RValue v = Real(d);
            ArraySetElement(&member_, &v, nullptr, i++);
        }
    }

    alignas(16) uint8_t stack_[1024];
    uint8_t* top_ = nullptr;
    VMExecContext context_;
    RValue member_{};
    CCode* code_ = nullptr;
};

TEST_F(OpcodesArrayTest, ChkIndexBounds) {
    const struct {
        int32_t index;
        const char* error;
    } cases[] = {{0, ""},
                 {31999, ""},
                 {32000, "Array index must be < 32000"},
                 {-1, "Array index must be positive"}};
    for (const auto& c : cases) {
        uint8_t* sp = PushInt(top_, c.index);
        uint8_t* after = nullptr;
        EXPECT_EQ(Raised([&] { after = Run(vm::kBreakChkIndex, sp); }), c.error) << c.index;
        if (c.error[0] == '\0') {
            EXPECT_EQ(after, sp);  // the index stays
            EXPECT_EQ(VM_Load<int32_t>(sp), c.index);
        }
    }
}

TEST_F(OpcodesArrayTest, PushAFReadsTheElementThroughAPointerOrAValue) {
    MakeMember({3, 4});
    uint8_t* sp = PushInt(PushValue(top_, PtrTo(&member_)), 1);
    sp = Run(vm::kBreakPushAF, sp);
    EXPECT_EQ(sp, top_ - 16);
    EXPECT_EQ(VM_LoadValue(sp).real, 4);

    RValue copy{};
    copy.kind = VALUE_UNDEFINED;
    CopyValue(&copy, &member_);  // the stack item holds a count
    ASSERT_EQ(member_.arr->refCount, 2);
    sp = PushInt(PushValue(top_, copy), 0);
    sp = Run(vm::kBreakPushAF, sp);
    EXPECT_EQ(VM_LoadValue(sp).real, 3);
    EXPECT_EQ(member_.arr->refCount, 1);  // the consumed item's count went

    sp = PushInt(PushValue(top_, PtrTo(&member_)), 5);
    EXPECT_EQ(Raised([&] { Run(vm::kBreakPushAF, sp); }), "Variable Index [5] out of range [2]");
}

TEST_F(OpcodesArrayTest, PushACGrowsAndPopAFStoresIntoTheNestedArray) {
    member_.arr = NewArrayObject();
    member_.kind = VALUE_ARRAY;
    uint8_t* sp = PushValue(top_, Real(42));                   // the value popaf stores
    uint8_t* acAt = PushInt(PushValue(sp, PtrTo(&member_)), 10);
    uint8_t* ref = Run(vm::kBreakPushAC, acAt);
    ASSERT_EQ(member_.arr->length, 11);
    RValue* last = &member_.arr->items[10];
    ASSERT_EQ(last->Kind(), VALUE_ARRAY);
    EXPECT_EQ(last->arr->length, 0);
    const RValue pointer = VM_LoadValue(ref);
    ASSERT_EQ(pointer.Kind(), VALUE_PTR);
    EXPECT_EQ(pointer.ptr, last);
    EXPECT_EQ(CurrentArrayReference, member_.arr);

    uint8_t* popAt = PushInt(ref, 2);
    uint8_t* after = Run(vm::kBreakPopAF, popAt);
    EXPECT_EQ(after, top_);
    ASSERT_EQ(last->arr->length, 3);
    EXPECT_EQ(last->arr->items[2].real, 42);
    EXPECT_EQ(CurrentArrayReference, nullptr);
}

TEST_F(OpcodesArrayTest, PushACAndPopAFErrors) {
    RValue number = Real(1);
    uint8_t* sp = PushInt(PushValue(top_, PtrTo(&number)), 0);
    EXPECT_EQ(Raised([&] { Run(vm::kBreakPushAC, sp); }), "variable is not an array");

    MakeMember({1});
    sp = PushInt(PushValue(top_, PtrTo(&member_)), -1);
    EXPECT_EQ(Raised([&] { Run(vm::kBreakPushAC, sp); }), "Variable Index [-1] out of range [1]");

    sp = PushInt(PushValue(PushValue(top_, Real(1)), Real(0)), 0);
    EXPECT_EQ(Raised([&] { Run(vm::kBreakPopAF, sp); }), "Array setup incorrect");

    sp = PushInt(PushValue(PushValue(top_, Real(1)), PtrTo(&member_)), -3);
    EXPECT_EQ(Raised([&] { Run(vm::kBreakPopAF, sp); }), "Variable Index [-3] out of range [1]");
}

TEST_F(OpcodesArrayTest, SetOwnerSignExtends) {
    uint8_t* sp = PushInt(top_, -5);
    EXPECT_EQ(Run(vm::kBreakSetOwner, sp), top_);
    EXPECT_EQ(CurrentArrayOwner, -5);
}

TEST_F(OpcodesArrayTest, IsStaticOkIsFalseUntilSetStatic) {
    uint8_t* sp = Run(vm::kBreakIsStaticOk, top_);
    EXPECT_EQ(sp, top_ - 4);
    EXPECT_EQ(VM_Load<int32_t>(sp), 0);  // no code object

    code_ = new CCode(0, 0);
    context_.code = code_;
    sp = Run(vm::kBreakIsStaticOk, top_);
    EXPECT_EQ(VM_Load<int32_t>(sp), 0);
    EXPECT_EQ(Run(vm::kBreakSetStatic, top_), top_);
    sp = Run(vm::kBreakIsStaticOk, top_);
    EXPECT_EQ(VM_Load<int32_t>(sp), 1);
    EXPECT_EQ(code_->GetStatics()->FindOwnSlot(kStaticsInitialisedId)->real, 1.0);
}

TEST_F(OpcodesArrayTest, SaveAndRestoreArrayReference) {
    auto* a = NewArrayObject();
    CurrentArrayReference = a;
    Run(vm::kBreakSaveARef, top_);
    CurrentArrayReference = nullptr;
    Run(vm::kBreakRestoreARef, top_);
    EXPECT_EQ(CurrentArrayReference, a);
    EXPECT_EQ(SavedArrayReference, nullptr);
}

TEST_F(OpcodesArrayTest, OnlyTheNineFormsHaveHandlers) {
    EXPECT_EQ(ArrayBreakFormHandler(0), nullptr);
    EXPECT_EQ(ArrayBreakFormHandler(-10), nullptr);
    EXPECT_EQ(ArrayBreakFormHandler(1), nullptr);
    EXPECT_EQ(ArrayBreakFormHandler(vm::kBreakChkIndex), &DoBreakChkIndex);
    EXPECT_EQ(ArrayBreakFormHandler(vm::kBreakRestoreARef), &DoBreakRestoreARef);
}

}  // namespace
