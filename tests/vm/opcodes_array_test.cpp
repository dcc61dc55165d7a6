// The array and statics forms of the break opcode, run directly on a stack
// region built by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/array_ref.h"
#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/code.h"
#include "vm/opcodes.h"
#include "vm/opcodes_array.h"
#include "vm/runtime_error.h"
#include "support/value_builders.h"
#include "support/raised_message.h"

namespace {

using testvals::Real;

// The item holds a bare address that did not come from ElementRef_Make. The refusal test needs
// this to show that a ptr kind alone does not make the handlers follow the pointer.
RValue PtrTo(RValue* slot) {
    RValue v{};
    v.ptr = slot;
    v.kind = VALUE_PTR;
    return v;
}

// The cast to uint16_t comes before the OR so that a negative immediate cannot sign-extend over
// the opcode byte's neighbour. For -1 the word is 0xFF00FFFF; without the cast it would be
// 0xFFFFFFFF.
uint32_t BreakWord(int16_t immediate) { return 0xFF000000u | uint16_t(immediate); }

using testsupport::RaisedMessage;

class OpcodesArrayTest : public ::testing::Test {
protected:
    // These are process-wide globals as well as fixture members, so both are put into a known
    // state before each test. The handlers read the stack block and its size through context_,
    // while the tests pass the stack pointer by hand.
    void SetUp() override {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        context_.stackBlock = stack_;
        context_.stackSize = sizeof stack_;
        // An empty stack is one past the last byte, because pushes move downward from here. A test
        // that ends with everything consumed therefore expects the returned pointer to equal top_.
        top_ = stack_ + sizeof stack_;
        CurrentArrayOwner = 0x10;
        CurrentArrayReference = nullptr;
        SavedArrayReference = nullptr;
        ArrayIndexErrorState_Clear();
        // The variable under test is element 0 of an outer array, so that
        // the runtime can hand out references to it; element 1 holds a number.
        outer_ = RValue{};
        outer_.kind = VALUE_UNDEFINED;
        RValue undefined{};
        undefined.kind = VALUE_UNDEFINED;
        // Storing into an undefined variable turns it into an array. Member() depends on this,
        // since it reads outer_.arr without checking the kind.
        ArraySetElement(&outer_, &undefined, nullptr, 0);
        RValue one = Real(1);
        ArraySetElement(&outer_, &one, nullptr, 1);
    }
    void TearDown() override {
        ReleaseValue(&outer_);
        // This is null except after the statics test, which is the one that creates a code object.
        // Deleting null does nothing.
        delete code_;
        ResetCollectedObjects();
        CurrentArrayOwner = 0;
        CurrentArrayReference = nullptr;
        SavedArrayReference = nullptr;
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }
    // Pushes items the way the interpreter does: the stack grows downward.
    uint8_t* PushInt(uint8_t* sp, int32_t v) {
        // An int item takes 4 bytes and a variable takes 16. PushInt(PushValue(top_, ref), 1) thus
        // leaves the index on top at top_ - 20, with the reference above it at top_ - 16, which is
        // the layout the array forms expect.
        sp -= 4;
        VM_Store<int32_t>(sp, v);
        return sp;
    }
    uint8_t* PushValue(uint8_t* sp, const RValue& v) {
        sp -= 16;
        VM_StoreValue(sp, v);
        return sp;
    }
    // Looks the handler up by immediate and calls it with a word built from the same immediate, so
    // lookup and encoding are tested together. The result is the handler's new stack pointer.
    // Errors leave as exceptions, which is why error cases wrap this call in RaisedMessage.
    uint8_t* Run(int16_t immediate, uint8_t* sp) {
        VMHandler h = ArrayBreakFormHandler(immediate);
        EXPECT_NE(h, nullptr);
        return h(BreakWord(immediate), sp, nullptr, &context_);
    }
    // Member() = [values...]
    void MakeMember(std::initializer_list<double> values) {
        int32_t i = 0;
        for (double d : values) {
            RValue v = Real(d);
            // The first store turns the undefined member into an array; later ones append at the
            // next index. An empty list stores nothing and leaves the member undefined, so a test
            // that needs an empty array has to build it itself.
            ArraySetElement(&Member(), &v, nullptr, i++);
        }
    }

    // The reference points into the outer array's current item block, so it must not be kept
    // across a store that makes the outer array grow. Calling this again each time avoids a stale
    // address.
    RValue& Member() { return outer_.arr->items[0]; }
    // A reference to element `index` of the outer array, as pushac makes them.
    RValue MemberRef(int32_t index = 0) {
        // The result starts as a valid undefined value before ElementRef_Make fills it in. Index 0
        // refers to the variable under test and index 1 to the plain number beside it.
        RValue ref{};
        ref.kind = VALUE_UNDEFINED;
        EXPECT_TRUE(ElementRef_Make(&ref, outer_.arr, index));
        return ref;
    }

    // The block is 16-byte aligned and 1024 is a multiple of 16, so the first variable pushed at
    // top_ - 16 is aligned too. Items pushed after an odd number of ints are not.
    alignas(16) uint8_t stack_[1024];
    uint8_t* top_ = nullptr;
    VMExecContext context_;
    RValue outer_{};
    CCode* code_ = nullptr;
};

// Accepted indices run from 0 to 31999. An empty error text in a row means that nothing was
// raised, and just those rows go on to check the stack.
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
        // This is assigned inside the lambda, so it stays null when the handler raises and must
        // not be compared in the error rows.
        uint8_t* after = nullptr;
        EXPECT_EQ(RaisedMessage([&] { after = Run(vm::kBreakChkIndex, sp); }), c.error) << c.index;
        if (c.error[0] == '\0') {
            EXPECT_EQ(after, sp);  // the index stays
            EXPECT_EQ(VM_Load<int32_t>(sp), c.index);
        }
    }
}

TEST_F(OpcodesArrayTest, PushAFReadsTheElementThroughAPointerOrAValue) {
    MakeMember({3, 4});
    uint8_t* sp = PushInt(PushValue(top_, MemberRef()), 1);
    sp = Run(vm::kBreakPushAF, sp);
    // The handler consumes 20 bytes, a 16-byte reference and a 4-byte index, and pushes a 16-byte
    // element, so the pointer moves from top_ - 20 to top_ - 16.
    EXPECT_EQ(sp, top_ - 16);
    EXPECT_EQ(VM_LoadValue(sp).real, 4);

    RValue copy{};
    copy.kind = VALUE_UNDEFINED;
    CopyValue(&copy, &Member());  // the stack item holds a count
    ASSERT_EQ(Member().arr->refCount, 2);
    // PushValue writes the raw bytes without counting, so the count taken by CopyValue passes to
    // the stack item. The test must not release copy itself: the handler gives that count back,
    // taking refCount from 2 to 1.
    sp = PushInt(PushValue(top_, copy), 0);
    sp = Run(vm::kBreakPushAF, sp);
    EXPECT_EQ(VM_LoadValue(sp).real, 3);
    EXPECT_EQ(Member().arr->refCount, 1);  // the consumed item's count went

    // Reading does not grow the array. Index 5 of a two-element array is an error whose text
    // carries both the index and the length.
    sp = PushInt(PushValue(top_, MemberRef()), 5);
    EXPECT_EQ(RaisedMessage([&] { Run(vm::kBreakPushAF, sp); }), "Variable Index [5] out of range [2]");
}

TEST_F(OpcodesArrayTest, PushACGrowsAndPopAFStoresIntoTheNestedArray) {
    // The member is set up by hand as an array of length 0, which MakeMember cannot produce from
    // an empty list.
    Member().arr = NewArrayObject();
    Member().kind = VALUE_ARRAY;
    uint8_t* sp = PushValue(top_, Real(42));                   // the value popaf stores
    // From the top down the stack is now: index 10 at top_ - 36, the reference at top_ - 32 and
    // the value 42 at top_ - 16. The value lies underneath because pushac leaves it alone and
    // popaf takes it at the end.
    uint8_t* acAt = PushInt(PushValue(sp, MemberRef()), 10);
    uint8_t* ref = Run(vm::kBreakPushAC, acAt);
    // Unlike pushaf, pushac extends the array to reach the index: 0 elements become 11, and
    // element 10 turns into an empty nested array.
    ASSERT_EQ(Member().arr->length, 11);
    // This address stays good through the popaf below, since that store grows the nested array and
    // not the item block holding this element.
    RValue* last = &Member().arr->items[10];
    ASSERT_EQ(last->Kind(), VALUE_ARRAY);
    EXPECT_EQ(last->arr->length, 0);
    const RValue pointer = VM_LoadValue(ref);
    ASSERT_EQ(pointer.Kind(), VALUE_PTR);
    EXPECT_EQ(ElementRef_Resolve(pointer), last);
    // Between pushac and popaf the containing array is kept in CurrentArrayReference. The popaf
    // clears it again, which the last check of this test confirms.
    EXPECT_EQ(CurrentArrayReference, Member().arr);

    uint8_t* popAt = PushInt(ref, 2);
    uint8_t* after = Run(vm::kBreakPopAF, popAt);
    // popaf consumes the index, the reference and the value, 4 + 16 + 16 = 36 bytes, and pushes
    // nothing, so the stack is empty again.
    EXPECT_EQ(after, top_);
    ASSERT_EQ(last->arr->length, 3);
    EXPECT_EQ(last->arr->items[2].real, 42);
    EXPECT_EQ(CurrentArrayReference, nullptr);
}

TEST_F(OpcodesArrayTest, PushACAndPopAFErrors) {
    uint8_t* sp = PushInt(PushValue(top_, MemberRef(1)), 0);  // element 1 holds a number
    EXPECT_EQ(RaisedMessage([&] { Run(vm::kBreakPushAC, sp); }), "variable is not an array");

    MakeMember({1});
    // pushac grows past the end but refuses a negative index. The 1 in the message is the member's
    // length at that moment.
    sp = PushInt(PushValue(top_, MemberRef()), -1);
    EXPECT_EQ(RaisedMessage([&] { Run(vm::kBreakPushAC, sp); }), "Variable Index [-1] out of range [1]");

    // A real lies where popaf expects a reference. Index 0 would be valid, so the error comes from
    // the item and not from the range.
    sp = PushInt(PushValue(PushValue(top_, Real(1)), Real(0)), 0);
    EXPECT_EQ(RaisedMessage([&] { Run(vm::kBreakPopAF, sp); }), "Array setup incorrect");

    sp = PushInt(PushValue(PushValue(top_, Real(1)), MemberRef()), -3);
    EXPECT_EQ(RaisedMessage([&] { Run(vm::kBreakPopAF, sp); }), "Variable Index [-3] out of range [1]");
}

// Only references the runtime made are followed: any other ptr item (an
// address, ptr(1), pointer_invalid, a reference whose array is gone) is
// refused with the form's error instead of being dereferenced.
TEST_F(OpcodesArrayTest, PtrItemsThatAreNotReferencesAreRefused) {
    MakeMember({1, 2});
    RValue stale{};
    stale.kind = VALUE_UNDEFINED;
    {
        RValue box{};
        box.kind = VALUE_UNDEFINED;
        RValue one = Real(1);
        ArraySetElement(&box, &one, nullptr, 0);
        // The reference is made while the array is alive and is valid at this point. Clearing the
        // weak references and releasing the box afterwards leaves an item of the right form whose
        // target no longer exists.
        ASSERT_TRUE(ElementRef_Make(&stale, box.arr, 0));
        box.arr->ClearWeakRefs();  // the collector frees the array
        ReleaseValue(&box);
    }
    RValue invalid{};
    invalid.i64 = -1;
    invalid.kind = VALUE_PTR;
    // The first item is the address of a live array variable, and it is refused like the rest:
    // what counts is where the reference came from, not whether the memory could be read.
    const RValue items[] = {PtrTo(&Member()), PtrTo(reinterpret_cast<RValue*>(1)), invalid, stale};
    for (const RValue& item : items) {
        uint8_t* sp = PushInt(PushValue(top_, item), 0);
        EXPECT_EQ(RaisedMessage([&] { Run(vm::kBreakPushAF, sp); }), "Array setup incorrect");
        sp = PushInt(PushValue(top_, item), 0);
        EXPECT_EQ(RaisedMessage([&] { Run(vm::kBreakPushAC, sp); }), "variable is not an array");
        sp = PushInt(PushValue(PushValue(top_, Real(9)), item), 0);
        EXPECT_EQ(RaisedMessage([&] { Run(vm::kBreakPopAF, sp); }), "Array setup incorrect");
    }
    // None of the refused stores reached the member. It still has its two elements, and the 9 was
    // not written.
    EXPECT_EQ(Member().arr->length, 2);
    EXPECT_EQ(Member().arr->items[0].real, 1);
}

// popaf finds the element in the outer array's current item block: growth of
// that array between pushac and popaf does not lose the store.
TEST_F(OpcodesArrayTest, PopAFAfterTheOuterArrayGrewStoresIntoTheGrownArray) {
    MakeMember({0});
    uint8_t* sp = PushValue(top_, Real(7));
    // Element 0 held the number 0, and pushac replaces it with an empty nested array. The
    // reference left on the stack stands for that element, not for its present address.
    uint8_t* ref = Run(vm::kBreakPushAC, PushInt(PushValue(sp, MemberRef()), 0));
    ArraySetElement(&Member(), &Member().arr->items[0], nullptr, 1000);  // moves the item block
    ASSERT_EQ(Member().arr->length, 1001);
    Run(vm::kBreakPopAF, PushInt(ref, 0));
    const RValue& row = Member().arr->items[0];
    ASSERT_EQ(row.Kind(), VALUE_ARRAY);
    ASSERT_EQ(row.arr->length, 1);
    EXPECT_EQ(row.arr->items[0].real, 7);
}

TEST_F(OpcodesArrayTest, SetOwnerSignExtends) {
    uint8_t* sp = PushInt(top_, -5);
    // The 4-byte int is consumed and nothing is pushed. Extending -5 with zeros to 64 bits would
    // give 4294967291, so the check below fails unless the sign is carried.
    EXPECT_EQ(Run(vm::kBreakSetOwner, sp), top_);
    EXPECT_EQ(CurrentArrayOwner, -5);
}

TEST_F(OpcodesArrayTest, IsStaticOkIsFalseUntilSetStatic) {
    uint8_t* sp = Run(vm::kBreakIsStaticOk, top_);
    EXPECT_EQ(sp, top_ - 4);
    EXPECT_EQ(VM_Load<int32_t>(sp), 0);  // no code object

    // A new code object reports false until the setstatic form runs. That form leaves the stack
    // pointer where it was and records its mark in the code's statics as a real 1.0 under
    // kStaticsInitialisedId.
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
    // The current reference is cleared by hand so that the check below can only pass if the
    // restore form brings the value back. Restoring also empties the saved slot.
    CurrentArrayReference = nullptr;
    Run(vm::kBreakRestoreARef, top_);
    EXPECT_EQ(CurrentArrayReference, a);
    EXPECT_EQ(SavedArrayReference, nullptr);
}

// Immediates next to the valid ones, 0 and -10, must give null, as must a positive one. A caller
// can thus tell an unknown form from a handler by the lookup result.
TEST_F(OpcodesArrayTest, OnlyTheNineFormsHaveHandlers) {
    EXPECT_EQ(ArrayBreakFormHandler(0), nullptr);
    EXPECT_EQ(ArrayBreakFormHandler(-10), nullptr);
    EXPECT_EQ(ArrayBreakFormHandler(1), nullptr);
    EXPECT_EQ(ArrayBreakFormHandler(vm::kBreakChkIndex), &DoBreakChkIndex);
    EXPECT_EQ(ArrayBreakFormHandler(vm::kBreakRestoreARef), &DoBreakRestoreARef);
}

}  // namespace
