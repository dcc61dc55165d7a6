/*
 * Checks how a value becomes a bool, an integer, a real, a pointer, a hash key or text, and which
 * message is raised when it cannot. Text and Array own the strings and arrays under test, while
 * the values taken from them only borrow. TextOf sends a value through AppendValueText into a
 * buffer it frees even when an error is thrown, and RaisedMessage turns a raise into comparable
 * text. The error flags and ValueTextDepth are globals: the fixture resets the flags after each
 * test and expects the depth to be back at zero. Tests that store arrays uncounted must overwrite
 * those elements before the arrays are destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/string_record.h"
#include "core/value.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"
#include "vm/vm_error.h"
#include "support/value_builders.h"
#include "support/raised_message.h"

namespace {

using testvals::Real;
using testvals::Int32;
using testvals::OfKind;

// Owns one string value for the length of a test. Code that takes .value borrows the record, so
// the Text has to outlive it.
struct Text {
    explicit Text(const char* s)
    {
        value.kind = VALUE_UNDEFINED;
        CreateStringValue(&value, s);
    }
    ~Text() { ReleaseValue(&value); }
    RValue value{};
};

// A script array made by its constructor, whose elements are copies of the
// given values; destroyed (elements released) at the end of the test.
struct Array {
    explicit Array(const std::vector<RValue>& values)
    {
        const int32_t n = static_cast<int32_t>(values.size());
        // For an empty list no block is allocated, and the array keeps the items and capacity its
        // constructor gave it.
        if (n > 0) {
            array->items = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * values.size(), true));
            array->capacity = n;
        }
        for (int32_t i = 0; i < n; ++i) {
            // Gives the slot in the fresh block a valid kind before CopyValue is handed its
            // address.
            array->items[i].kind = VALUE_UNDEFINED;
            CopyValue(&array->items[i], &values[size_t(i)]);
        }
        array->length = n;
        // A view straight onto the array's storage. Assigning through it neither releases the old
        // element nor counts the new one, which the cycle tests rely on and have to undo by hand.
        items = std::span<RValue>(array->items, values.size());
    }
    // A second Array with the same pointer would delete the script array twice.
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { delete array; }
    // The result refers to the same script array without taking a reference, so it must not be
    // released and must not outlive this object.
    RValue Value()
    {
        RValue v{};
        v.arr = array;
        v.kind = VALUE_ARRAY;
        return v;
    }
    RefDynamicArrayOfRValue* array = new RefDynamicArrayOfRValue();
    std::span<RValue> items;
};

std::string TextOf(const RValue& value)
{
    // AppendValueText can throw halfway, for example on an unset element, and the destructor then
    // still frees what was written. On the normal path the returned string is built before the
    // guard runs.
    struct Guard {
        TextBuffer buffer;
        ~Guard() { TextBuffer_Free(buffer); }
    } guard;
    AppendValueText(guard.buffer, value);
    // base is still null when nothing was appended, and a std::string must not be built from a
    // null pointer.
    return guard.buffer.base ? guard.buffer.base : "";
}

using testsupport::RaisedMessage;

class ValueConversionsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
        // A depth left above zero would bring the nesting limit closer for later prints in the
        // same process, so each test has to end balanced.
        EXPECT_EQ(ValueTextDepth, 0);
    }
};

TEST_F(ValueConversionsTest, KindNames)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {VALUE_REAL, "number"}, {VALUE_STRING, "string"}, {VALUE_ARRAY, "array"}, {VALUE_PTR, "ptr"},
        {VALUE_VEC3, "vec3"}, {VALUE_UNDEFINED, "undefined"}, {VALUE_OBJECT, "struct"}, {VALUE_INT32, "int32"},
        {VALUE_VEC4, "vec4"}, {VALUE_VEC44, "vec44"}, {VALUE_INT64, "int64"}, {VALUE_ACCESSOR, "accessor"},
        {VALUE_NULL, "null"}, {VALUE_BOOL, "bool"}, {VALUE_ITERATOR, "iterator"}, {VALUE_UNSET, "unknown"},
        {15, "unknown"}, {VALUE_REAL | 0x3000000u, "number"},  // top byte is not part of the kind
    };
    for (const auto& [kind, name] : cases) EXPECT_STREQ(ValueKindName(OfKind(kind)), name) << kind;

    // For VALUE_OBJECT the name depends on the object's own kind: a script reference is a
    // "method", a struct is a "struct". The table row without an object also gives "struct", so a
    // null object must be handled before its kind is read.
    RValue method = OfKind(VALUE_OBJECT);
    method.obj = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_SCRIPTREF, false);
    EXPECT_STREQ(ValueKindName(method), "method");
    RValue plain = OfKind(VALUE_OBJECT);
    plain.obj = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    EXPECT_STREQ(ValueKindName(plain), "struct");
}

// Out-of-range double to integer is undefined in C++; the conversions promise fixed values.
TEST_F(ValueConversionsTest, TruncationsSaturateToTheMinimum)
{
    const double cases[] = {4294967295.0, 2147483648.0, -2147483649.0, NAN, INFINITY, -1e300};
    // Even large positive input gives the minimum: 2147483648.0 is one past INT32_MAX and yields
    // INT32_MIN, and 4294967295.0 does not wrap to -1.
    for (double v : cases) EXPECT_EQ(ValueToInt32(Real(v)), INT32_MIN) << v;
    EXPECT_EQ(ValueToInt32(Real(-2147483648.9)), INT32_MIN);
    // The fraction is dropped before the range matters: 2147483647.9 becomes 2147483647, which
    // fits. A check of the untruncated number against INT32_MAX would refuse it.
    EXPECT_EQ(ValueToInt32(Real(2147483647.9)), INT32_MAX);
    EXPECT_EQ(ValueToInt64(Real(1e19)), INT64_MIN);
    EXPECT_EQ(ValueToInt64(Real(NAN)), INT64_MIN);
    // The int64 minimum is about -9.223e18, so this value is in range and must convert normally.
    EXPECT_EQ(ValueToInt64(Real(-9.2e18)), static_cast<int64_t>(-9.2e18));
}

TEST_F(ValueConversionsTest, ConversionsOfStrings)
{
    // "TRUE" shows that the word is matched without regard to case.
    Text twelve("12"), word("abc"), truth("TRUE");
    EXPECT_EQ(ValueToInt32(twelve.value), 12);
    EXPECT_EQ(ValueToInt64(twelve.value), 12);
    EXPECT_EQ(ValueToReal(twelve.value), 12.0);
    EXPECT_TRUE(ValueToBool(truth.value));
    EXPECT_EQ(RaisedMessage([&] { ValueToInt32(word.value); }), "unable to convert string \"abc\" to integer");
    EXPECT_EQ(RaisedMessage([&] { ValueToInt64(word.value); }), "unable to convert string \"abc\" to int64");
    EXPECT_EQ(RaisedMessage([&] { ValueToReal(word.value); }), "unable to convert string \"abc\" to number");
    EXPECT_EQ(RaisedMessage([&] { ValueToBool(word.value); }), "unable to convert string \"abc\" to bool");
    // A pointer is read from text as hexadecimal without a prefix, so "1f" is 31. The integer
    // conversions above read "12" as decimal.
    Text hex("1f");
    EXPECT_EQ(ValueToPtr(hex.value), reinterpret_cast<void*>(0x1f));
    // A string value without a record converts quietly to 0 or false, whereas text that does not
    // parse, such as "abc", raises.
    RValue nullRecord = OfKind(VALUE_STRING);
    EXPECT_EQ(ValueToInt32(nullRecord), 0);
    EXPECT_FALSE(ValueToBool(nullRecord));
}

TEST_F(ValueConversionsTest, RefusedKindsRaiseShortMessages)
{
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // These values carry no payload, so a conversion has to refuse them by kind before it touches
    // an array or pointer.
    const RValue arr = OfKind(VALUE_ARRAY), undef = OfKind(VALUE_UNDEFINED), unset = OfKind(VALUE_UNSET),
                 vec = OfKind(VALUE_VEC3), ptr = OfKind(VALUE_PTR);
    // The texts are matched word for word, including their uneven prefixes: ValueToInt64 says
    // "INT64" for an array but "I64" for undefined and unset. The 4 in "incorrect type 4" is the
    // number of VALUE_VEC3.
    const Case cases[] = {
        {[&] { ValueToBool(arr); }, "bool argument is array"},
        {[&] { ValueToBool(ptr); }, "bool argument is ptr"},
        {[&] { ValueToBool(unset); }, "bool argument is unset"},
        {[&] { ValueToBool(vec); }, "bool argument incorrect type 4"},
        {[&] { ValueToInt32(arr); }, "I32 argument is array"},
        {[&] { ValueToInt32(undef); }, "I32 argument is undefined"},
        {[&] { ValueToInt32(unset); }, "I32 argument is unset"},
        {[&] { ValueToInt32(vec); }, "I32 argument incorrect type 4"},
        {[&] { ValueToInt64(arr); }, "INT64 argument is array"},
        {[&] { ValueToInt64(undef); }, "I64 argument is undefined"},
        {[&] { ValueToInt64(unset); }, "I64 argument is unset"},
        {[&] { ValueToReal(arr); }, "REAL argument is array"},
        {[&] { ValueToReal(undef); }, "REAL argument is undefined"},
        {[&] { ValueToReal(vec); }, "REAL argument incorrect type 4"},
        {[&] { ValueToPtr(arr); }, "PTR argument is array"},
        {[&] { ValueToPtr(undef); }, "PTR argument is undefined"},
        {[&] { ValueToPtr(unset); }, "PTR argument is unset"},
        {[&] { ValueToHashKey(unset); }, "HASH argument is unset"},
    };
    for (const Case& c : cases) EXPECT_EQ(RaisedMessage(c.call), c.message);
}

TEST_F(ValueConversionsTest, PointersKeepAll64Bits)
{
    RValue p = OfKind(VALUE_PTR);
    p.i64 = 0x123456789ALL;
    EXPECT_EQ(ValueToPtr(p), reinterpret_cast<void*>(0x123456789ALL));
    EXPECT_EQ(ValueToInt64(p), 0x123456789ALL);
    // An int32 keeps only the low 32 bits, so 0x123456789A loses its leading 0x12 and becomes
    // 0x3456789A.
    EXPECT_EQ(ValueToInt32(p), 0x3456789A);
    // The int32 is sign-extended, so -1 becomes a pointer with all 64 bits set, not
    // 0x00000000FFFFFFFF.
    EXPECT_EQ(ValueToPtr(Int32(-1)), reinterpret_cast<void*>(intptr_t{-1}));
}

TEST_F(ValueConversionsTest, HashKeys)
{
    Text a("a"), a2("a");
    // The two strings have separate records, so equal keys prove that the text is hashed and not
    // the record's address.
    EXPECT_EQ(ValueToHashKey(a.value), ValueToHashKey(a2.value));
    EXPECT_EQ(ValueToHashKey(OfKind(VALUE_UNDEFINED)), 1);
    // Reals are truncated, so 7.9 gets the key 7.
    EXPECT_EQ(ValueToHashKey(Real(7.9)), 7);
    EXPECT_EQ(ValueToHashKey(Int32(-3)), -3);
    RValue nullRecord = OfKind(VALUE_STRING);
    EXPECT_EQ(ValueToHashKey(nullRecord), 0);
}

TEST_F(ValueConversionsTest, TextOfScalars)
{
    RValue b = OfKind(VALUE_BOOL);
    // A bool keeps its payload in real. The row for b expects "1", so a nonzero payload is reduced
    // to 1 and not printed as 2.
    b.real = 2;
    RValue i64 = OfKind(VALUE_INT64);
    i64.i64 = -5000000000LL;
    struct Case {
        RValue value;
        const char* text;
    };
    // A whole real that fits int64 prints without decimals, and others get two. 1e19 is whole but
    // above the int64 maximum of about 9.22e18, so it prints with ".00", while -2^63 is exactly
    // the minimum and still prints whole. 0.125 lies halfway between two results and comes out as
    // 0.12.
    const Case cases[] = {
        {Real(NAN), "NaN"}, {Real(-INFINITY), "-inf"}, {Real(INFINITY), "inf"}, {Real(12), "12"},
        {Real(0.125), "0.12"}, {Real(-2.5), "-2.50"}, {Real(1e19), "10000000000000000000.00"},
        {Real(-9223372036854775808.0), "-9223372036854775808"}, {Int32(-7), "-7"}, {i64, "-5000000000"},
        {b, "1"}, {OfKind(VALUE_UNDEFINED), "undefined"}, {OfKind(VALUE_PTR), "null"}, {OfKind(VALUE_NULL), ""},
        {OfKind(VALUE_OBJECT), "null"}, {OfKind(VALUE_VEC4), ""}, {OfKind(VALUE_STRING), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextOf(c.value), c.text) << c.text;
    EXPECT_EQ(RaisedMessage([] { TextOf(OfKind(VALUE_UNSET)); }), "STRING argument is unset");
}

TEST_F(ValueConversionsTest, ArrayTextQuotesStrings)
{
    Text a("a");
    Array array({a.value, Real(1)});
    EXPECT_EQ(TextOf(array.Value()), "[ \"a\",1 ]");
    EXPECT_EQ(TextOf(a.value), "a");  // quoted only inside containers

    Array empty({});
    // The opening "[ " and the closing " ]" are written even with nothing between them, hence the
    // two spaces.
    EXPECT_EQ(TextOf(empty.Value()), "[  ]");
    // Locals are destroyed in reverse order, so nested gives up its hold on the inner array before
    // empty deletes it. Keep containers declared after their parts.
    Array nested({empty.Value(), Int32(2)});
    EXPECT_EQ(TextOf(nested.Value()), "[ [  ],2 ]");
    // An array counts as recursive only while it is still being printed. The mark has to go when
    // the array is left, or the second element here would print the warning.
    Array shared({empty.Value(), empty.Value()});  // met twice, but no cycle
    EXPECT_EQ(TextOf(shared.Value()), "[ [  ],[  ] ]");
}

// Guards unbounded recursion on arrays that contain themselves.
TEST_F(ValueConversionsTest, CyclesPrintTheRecursionWarning)
{
    Array self({Real(1), Real(2)});
    self.items[1] = self.Value();  // no count needed: released by hand below
    EXPECT_EQ(TextOf(self.Value()), "[ 1,\"Warning: recursive array found\" ]");
    // Breaks the cycle before the destructor runs, which would otherwise release the array from
    // within its own elements.
    self.items[1] = Real(0);

    // A cycle through a second array, which visit stamps alone would miss.
    Array a({Real(1), Real(0)});
    // Printing a opens a, then b, and b's second element leads back to a, which is still open. The
    // warning therefore appears inside b's brackets and not inside a's.
    Array b({Real(2), Real(0)});
    a.items[1] = b.Value();
    b.items[1] = a.Value();
    EXPECT_EQ(TextOf(a.Value()), "[ 1,[ 2,\"Warning: recursive array found\" ] ]");
    a.items[1] = Real(0);
    b.items[1] = Real(0);

    // An array value with no array behind it prints the same warning text, so the warning alone
    // does not prove a cycle.
    RValue noArray = OfKind(VALUE_ARRAY);
    EXPECT_EQ(TextOf(noArray), "\"Warning: recursive array found\"");
}

// Guards depth and cycle bookkeeping left behind by an error inside a container,
// which would make the next print of the same array claim a recursion.
TEST_F(ValueConversionsTest, ErrorInsideAnArrayLeavesNoBookkeepingBehind)
{
    Array array({Real(1), OfKind(VALUE_UNSET)});
    // The first element has already been printed when the unset one raises, so the error leaves
    // from inside an open container. The second print below then meets the same array again.
    EXPECT_EQ(RaisedMessage([&] { TextOf(array.Value()); }), "STRING argument is unset");
    EXPECT_EQ(ValueTextDepth, 0);
    array.items[1] = Real(2);
    EXPECT_EQ(TextOf(array.Value()), "[ 1,2 ]");
}

TEST_F(ValueConversionsTest, VeryDeepNestingStopsAtTheDepthLimit)
{
    std::vector<std::unique_ptr<Array>> chain;
    chain.push_back(std::make_unique<Array>(std::vector<RValue>{}));
    // Each round wraps the previous array in a new one. That gives kMaxValueTextDepth + 11
    // different arrays with no cycle, so the warning can only come from the depth limit.
    for (int i = 0; i < kMaxValueTextDepth + 10; ++i) {
        chain.push_back(std::make_unique<Array>(std::vector<RValue>{Real(0)}));
        // The new link is already at the back, so the one before it is at size() - 2. The plain
        // store takes no reference, unlike passing the value to the constructor.
        chain.back()->items[0] = chain[chain.size() - 2]->Value();
    }
    std::string text = TextOf(chain.back()->Value());
    EXPECT_NE(text.find("\"Warning: recursive array found\""), std::string::npos);
    // The links were stored uncounted, and each Array deletes its own array. Overwriting them
    // keeps an outer array from releasing an inner one as well.
    for (auto& link : chain) {
        for (RValue& item : link->items) item = Real(0);
    }
}

TEST_F(ValueConversionsTest, TextBufferGrowth)
{
    TextBuffer buffer;
    TextBuffer_Append(buffer, "abc");
    // Traced: 0 used + 3 + 2 gives 5. Adding "d" makes 4 characters and a terminator, which just
    // fits. "ef" would need 7 bytes, so the capacity doubles to 10.
    EXPECT_EQ(buffer.capacity, 5u);  // used + length + 2
    TextBuffer_Append(buffer, "d");
    EXPECT_EQ(buffer.capacity, 5u);  // still fits with its terminator
    TextBuffer_Append(buffer, "ef");
    EXPECT_EQ(buffer.capacity, 10u);  // twice the capacity
    EXPECT_STREQ(buffer.base, "abcdef");
    EXPECT_EQ(buffer.used, 6u);
    TextBuffer_Free(buffer);
}

TEST_F(ValueConversionsTest, SuppressedRaisesReturnAndRecord)
{
    ErrorsSuppressed = true;
    EXPECT_EQ(RaiseRuntimeError("ignored %d", 1), 0);
    EXPECT_TRUE(SuppressedErrorRaised);
    // The flag stays set once raised, so it is cleared between calls to show that each one records
    // its own error.
    SuppressedErrorRaised = false;
    EXPECT_EQ(ValueToInt32(OfKind(VALUE_ARRAY)), 0);
    EXPECT_TRUE(SuppressedErrorRaised);
    SuppressedErrorRaised = false;
    // VM_Error normally throws, but with errors suppressed it returns, so code after such a call
    // does run.
    VM_Error(nullptr, "ends the run %s", "quietly");
    EXPECT_TRUE(SuppressedErrorRaised);
}

TEST_F(ValueConversionsTest, VmErrorThrowsAndCutsAt1023)
{
    const std::string longText(3000, 'x');
    const std::string message = RaisedMessage([&] { VM_Error(nullptr, "%s", longText.c_str()); });
    // 1023 characters and a terminator fill 1024 bytes, and the rest of the 3000 is dropped
    // without a further error.
    EXPECT_EQ(message.size(), 1023u);
    EXPECT_TRUE(SuppressedErrorRaised);  // VM_Error records every raise
    // RaiseRuntimeErrorText takes its argument as finished text. Treated as a format, the %s would
    // read an argument that was never passed.
    EXPECT_EQ(RaisedMessage([] { RaiseRuntimeErrorText("100% literal %s"); }), "100% literal %s");
}

TEST_F(ValueConversionsTest, AllocationWrappers)
{
    void* block = AllocBlock(8);
    ASSERT_NE(block, nullptr);
    // The block may move when it grows, so the old pointer is replaced and must not be used again.
    block = ReallocBlock(block, 64);
    ASSERT_NE(block, nullptr);
    FreeBlock(block);
}

}  // namespace
