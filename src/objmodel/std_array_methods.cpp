// The Array prototype's methods.
//
// The generic methods work through property names ("length", "0", "1", ...)
// so that they apply to any object; push of one item, unshift, concat, sort
// and the callback methods work on an Array's element store directly.
//
// Script code runs inside sort comparisons and callbacks and may resize the
// array meanwhile: sort orders a referenced copy of the elements and writes
// it back, and the callback methods re-check the store's length before each
// read, so neither reads outside the slot array.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/gc_generations.h"
#include "objmodel/equality.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/object_conversions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "objmodel/std_object.h"
#include "objmodel/text_builder.h"

namespace {

using Owned = OwnedUndefined;

// A uint32_t has at most ten digits (4294967295), so the text and its terminator fit in 16 bytes.
// The helpers below build one as a temporary inside the call, so the pointer from .text holds only
// until that call returns and must not be kept.
struct IndexName {
    char text[16];
    explicit IndexName(uint32_t i) { std::snprintf(text, sizeof text, "%u", i); }
};

// A length that does not convert counts as 0, so the callers then treat the object as empty.
uint32_t LengthOf(QvObjectBase* o)
{
    Owned length;
    GetPropertyValue(o, &length.v, "length");
    RValue n{{0.0}, 0, VALUE_UNDEFINED};
    if (JS_ToUint32(&n, length.Value()) != kConvertOk) return 0;
    return static_cast<uint32_t>(n.real);
}

// Takes a double so that callers can pass sums that do not fit in 32 bits, as Push and Splice do.
void PutLength(QvObjectBase* o, double length)
{
    const RValue v{{length}, 0, VALUE_REAL};
    PutProperty(o, v, "length", false);
}

// Element i: false when absent (out unset).
bool GetAt(QvObjectBase* o, uint32_t i, Owned* out)
{
    GetPropertyValue(o, &out->v, IndexName(i).text);
    return !out->Absent();
}

void PutAt(QvObjectBase* o, uint32_t i, const RValue& value) { PutProperty(o, value, IndexName(i).text, false); }

void DeleteAt(QvObjectBase* o, uint32_t i)
{
    RValue answer{{0.0}, 0, VALUE_BOOL};
    StandardDeleteProperty(o, &answer, IndexName(i).text, true);
}

// Copies from into to, or deletes to when from is absent.
void MoveElement(QvObjectBase* o, uint32_t from, uint32_t to)
{
    // An absent source deletes the target instead of writing undefined there, so holes move along
    // with the elements when shift and splice slide a range.
    Owned v;
    if (GetAt(o, from, &v)) PutAt(o, to, v.v);
    else DeleteAt(o, to);
}

// The relative index of slice and splice.
uint32_t RelativeIndex(const RValue& v, uint32_t length, uint32_t fallback, bool given)
{
    // The fallback applies only when the argument was not passed: 0 for a start, the length for
    // the end of slice.
    if (!given) return fallback;
    RValue n{{0.0}, 0, VALUE_UNDEFINED};
    if (JS_ToInt32(&n, v) != kConvertOk) return 0;
    const auto k = static_cast<int64_t>(n.real);
    // Negative values count back from the end, and the result is clamped to 0..length. With length
    // 5, -2 gives 3, -9 gives 0 and 8 gives 5. The sum is done in 64 bits because k + length would
    // wrap in uint32_t. Splice relies on the upper bound when it subtracts the result from the
    // length.
    if (k < 0) return k + length < 0 ? 0 : static_cast<uint32_t>(k + length);
    return k >= length ? length : static_cast<uint32_t>(k);
}

void NewArray(RValue* result, int32_t capacity) { NewArrayObject(result, nullptr, nullptr, capacity); }

// Gives the bare slot store, so callers can write elements by number without going through
// property names.
QvObjectBase* ResultStore(RValue* result) { return ArrayElementStore(result->obj); }

// Text of a value; false after the TypeError (or with an exception unwinding).
bool AppendText(std::string* out, const RValue& v, const char* error)
{
    RValue text{{0.0}, 0, VALUE_UNDEFINED};
    const int code = ToStringValue(&text, v);
    if (code != kConvertOk) {
        // Only the no-value code needs a TypeError here. After any other failure an exception is
        // already on its way, and the caller just has to return.
        if (code == kConvertNoValue) ThrowTypeError(error);
        return false;
    }
    if (text.Kind() == VALUE_STRING && text.str != nullptr && text.str->text != nullptr) *out += text.str->text;
    ReleaseValue(&text);
    return true;
}

// ---- joining ---------------------------------------------------------------------------

void Join(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // The separator is converted before the length and the elements are read, so a failure there
    // ends the join before any element is touched.
    std::string separator = ",";
    if (argc >= 1) {
        separator.clear();
        if (!AppendText(&separator, StdArg(argc, args, 0), "Array.join : toString on seperator caused exception"))
            return;
    }
    const uint32_t length = LengthOf(self);
    std::string text;
    bool previousUnset = false;
    for (uint32_t i = 0; i < length; ++i) {
        // The separator is left out after an absent element but kept after undefined or null. 1,
        // undefined, 3 joins to "1,,3", while 1, absent, 3 joins to "1,3".
        if (i > 0 && !previousUnset) text += separator;
        Owned v;
        previousUnset = !GetAt(self, i, &v);
        // Reading an element can itself raise an exception. Without this test the loop would go on
        // converting elements while that exception unwinds.
        if (ScriptExceptionUnwinding) return;
        const uint32_t k = v.v.Kind();
        if (previousUnset || k == VALUE_UNDEFINED || k == VALUE_NULL) continue;
        if (!AppendText(&text, v.v, "Array.join : toString on element caused exception")) return;
    }
    StdSetString(result, text.c_str());
}

void ToLocaleStringMethod(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    static constexpr char kError[] = "Array.toLocaleString : toString on element caused exception";
    const uint32_t length = LengthOf(self);
    std::string text;
    for (uint32_t i = 0; i < length; ++i) {
        // Unlike Join, the comma is added for each index after the first, whether or not the
        // element before it was present.
        if (i > 0) text += ",";
        Owned v;
        if (!GetAt(self, i, &v)) continue;
        const uint32_t k = v.v.Kind();
        if (k == VALUE_UNDEFINED || k == VALUE_NULL) continue;
        RValue element{{0.0}, 0, VALUE_UNDEFINED};
        // The element is turned into an object first, so that numbers and strings also have a
        // place to look up toLocaleString. That object is then the receiver of the call.
        if (F_JS_ToObject(&element, v.v) != 0 || element.obj == nullptr) {
            ThrowTypeError(kError);
            return;
        }
        Owned method;
        GetPropertyValue(element.obj, &method.v, "toLocaleString");
        if (method.v.Kind() != VALUE_OBJECT || !IsFunctionObject(method.v.obj)) {
            ThrowTypeError(kError);
            return;
        }
        Owned called;
        if (CallFunctionObject(element.obj, element.obj, &called.v, method.v.obj, 0, nullptr) == kConvertException)
            return;
        if (!AppendText(&text, called.Value(), kError)) return;
    }
    StdSetString(result, text.c_str());
}

// join is looked up by name on the receiver, so a join replaced by script code is the one that
// runs. If it is not a function, the plain object text is used instead.
void ToStringMethod(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args)
{
    Owned join;
    GetPropertyValue(self, &join.v, "join");
    if (join.v.Kind() == VALUE_OBJECT && IsFunctionObject(join.v.obj)) {
        CallFunctionObject(self, self, result, join.v.obj, 0, nullptr);
        return;
    }
    ObjectProtoToString(self, other, result, argc, args);
}

// ---- stack and queue -------------------------------------------------------------------------

void Pop(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    const uint32_t length = LengthOf(self);
    if (length == 0) {
        StdSetUndefined(result);
        return;
    }
    // The element is read into an owned value before the delete below, so the result does not
    // depend on a slot that is about to go.
    Owned last;
    GetAt(self, length - 1, &last);
    StdSetUndefined(result);
    CopyValue(result, &last.Value());
    // The copy brings the element's property flags along; a returned value carries none.
    result->flags = 0;
    DeleteAt(self, length - 1);
    PutLength(self, length - 1);
}

void Push(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // One item on an Array is appended straight to the store. Several items, or a receiver of
    // another class, go through property names, and the length is then written by hand. With no
    // arguments the second path only rewrites the current length and returns it.
    QvObjectBase* store = ArrayElementStore(self);
    if (store != nullptr && argc == 1) {
        ArrayPushElement(store, StdArg(argc, args, 0));
        StdSetReal(result, store->slotCount);
        return;
    }
    double length = LengthOf(self);
    for (int32_t i = 0; i < argc; ++i, ++length) PutAt(self, static_cast<uint32_t>(length), StdArg(argc, args, i));
    PutLength(self, length);
    StdSetReal(result, length);
}

void Reverse(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    const uint32_t length = LengthOf(self);
    // Swaps outer pairs moving inward: for length 5 these are 0 with 4, then 1 with 3, and index 2
    // stays put. Both ends are read before either is written, and an absent end becomes a delete
    // on the other side, so holes are mirrored too.
    for (uint32_t lower = 0; lower < length / 2; ++lower) {
        const uint32_t upper = length - 1 - lower;
        Owned low;
        Owned high;
        const bool hasLow = GetAt(self, lower, &low);
        const bool hasHigh = GetAt(self, upper, &high);
        if (hasHigh) PutAt(self, lower, high.v);
        else DeleteAt(self, lower);
        if (hasLow) PutAt(self, upper, low.v);
        else DeleteAt(self, upper);
    }
    StdSetObject(result, self);
}

void Shift(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    const uint32_t length = LengthOf(self);
    StdSetUndefined(result);
    if (length == 0) {
        // The length is written even when it is already 0, so an object without a usable length
        // gets one.
        PutLength(self, 0);
        return;
    }
    Owned first;
    GetAt(self, 0, &first);
    CopyValue(result, &first.Value());
    result->flags = 0;
    // Going upward, each element is read before the next step overwrites it. From a, b, c the
    // moves give b, c, c, and the delete below removes the last copy.
    for (uint32_t i = 1; i < length; ++i) MoveElement(self, i, i - 1);
    DeleteAt(self, length - 1);
    PutLength(self, length - 1);
}

void Unshift(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    const uint32_t length = LengthOf(self);
    const int32_t count = argc > 0 ? argc : 0;
    QvObjectBase* store = ArrayElementStore(self);
    if (count > 0 && store != nullptr) {
        // The sum is made in 64 bits, and the limit is tested before the store is touched, so the
        // array is unchanged after the RangeError.
        const int64_t newLength = int64_t{store->slotCount} + count;
        if (newLength >= kMaxArrayCapacity) {
            ThrowRangeError("NoMessage");
            return;
        }
        // Saved now because ArraySetElement raises slotCount to the new length, while the move
        // needs the old number of elements.
        const int32_t old = store->slotCount;
        // The write of the last slot grows the store (the gap is undefined and
        // holds no references), then the elements move up bitwise.
        if (!ArraySetElement(store, newLength - 1, kStdUndefined)) return;
        // memmove is needed because the ranges can overlap. With 3 elements and 2 new items, slots
        // 0..2 move to 2..4, covering the undefined values just written there. Afterwards slots 0
        // and 1 still hold the old bits, whose references now belong to slots 2 and 3.
        std::memmove(static_cast<void*>(store->slots + count), store->slots, sizeof(RValue) * static_cast<size_t>(old));
        ContextStackScope owner(store);
        for (int32_t i = 0; i < count; ++i) {
            RValue* slot = &store->slots[i];
            *slot = kStdUndefined;  // its old bits moved up: nothing to release
            // CopyValue releases what its target held, which is why the slot is first reset to
            // undefined. Without that, a reference that now belongs to a moved element would be
            // released.
            CopyValue(slot, &StdArg(argc, args, i));
            slot->flags = 6;
        }
        store->slotCount = static_cast<int32_t>(newLength);
    }
    StdSetReal(result, static_cast<double>(length) + count);
}

// ---- slicing --------------------------------------------------------------------------------

void Slice(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // Both bounds end up within 0..length. For length 5, slice(-2) gives start 3 and end 5, and
    // elements 3 and 4 become "0" and "1" of the new array. A start at or past the end gives an
    // empty array.
    const uint32_t length = LengthOf(self);
    const uint32_t start = RelativeIndex(StdArg(argc, args, 0), length, 0, argc >= 1);
    const uint32_t end = RelativeIndex(StdArg(argc, args, 1), length, length, argc >= 2);
    RValue made{{0.0}, 0, VALUE_UNDEFINED};
    NewArray(&made, 0);
    StdSetObject(result, made.obj);
    for (uint32_t k = start; k < end; ++k) {
        Owned v;
        if (!GetAt(self, k, &v)) continue;
        // Elements are defined as new properties here instead of being written to the store, so
        // the flags in the value serve as the descriptor's attributes.
        v.v.flags = 7;
        DefineProperty(made.obj, IndexName(k - start).text, &v.v, false);
    }
}

void Splice(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    const uint32_t length = LengthOf(self);
    const uint32_t start = RelativeIndex(StdArg(argc, args, 0), length, 0, argc >= 1);
    // Stays 0 when the count is missing, does not convert or is below 1; splice with only a start
    // therefore removes nothing.
    uint32_t deleteCount = 0;
    if (argc >= 2) {
        RValue n{{0.0}, 0, VALUE_UNDEFINED};
        if (JS_ToInt32(&n, StdArg(argc, args, 1)) == kConvertOk && n.real >= 1) deleteCount = static_cast<uint32_t>(n.real);
    }
    // start is at most length after RelativeIndex, so this subtraction cannot wrap. The clamp
    // keeps every later index expression within the array.
    if (deleteCount > length - start) deleteCount = length - start;
    const uint32_t itemCount = argc > 2 ? static_cast<uint32_t>(argc - 2) : 0;

    RValue removed{{0.0}, 0, VALUE_UNDEFINED};
    NewArray(&removed, static_cast<int32_t>(deleteCount));
    StdSetObject(result, removed.obj);
    // The removed elements are saved before anything is shifted, since the moves below overwrite
    // their places.
    for (uint32_t k = 0; k < deleteCount; ++k) {
        Owned v;
        if (!GetAt(self, start + k, &v)) continue;
        v.v.flags = 7;
        DefineProperty(removed.obj, IndexName(k).text, &v.v, false);
    }
    if (itemCount < deleteCount) {
        // The tail moves down, so it is walked upward to read each element before it is
        // overwritten. With length 6, start 1, 3 removed and 1 inserted, 4 goes to 2 and 5 to 3.
        // The next loop then deletes the leftovers 5 and 4, and the length becomes 4.
        for (uint32_t k = start; k < length - deleteCount; ++k) MoveElement(self, k + deleteCount, k + itemCount);
        for (uint32_t k = length; k > length - deleteCount + itemCount; --k) DeleteAt(self, k - 1);
    } else if (itemCount > deleteCount) {
        // The tail moves up, so it is walked from the end. With length 5, start 1, 1 removed and 3
        // inserted, 4 goes to 6, 3 to 5 and 2 to 4, which frees 1..3 for the items. Walking upward
        // would overwrite elements not yet moved.
        for (uint32_t k = length - deleteCount; k > start; --k) MoveElement(self, k + deleteCount - 1, k + itemCount - 1);
    }
    for (uint32_t j = 0; j < itemCount; ++j) PutAt(self, start + j, StdArg(argc, args, static_cast<int32_t>(j + 2)));
    PutLength(self, static_cast<double>(length) - deleteCount + itemCount);
}

void Concat(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    RValue made{{0.0}, 0, VALUE_UNDEFINED};
    NewArray(&made, 0);
    StdSetObject(result, made.obj);
    QvObjectBase* out = ResultStore(&made);
    int64_t next = 0;
    // Round -1 stands for the receiver, so it is treated just like the arguments and comes first
    // in the result.
    for (int32_t a = -1; a < argc; ++a) {
        RValue selfValue{{0.0}, 0, VALUE_OBJECT};
        selfValue.obj = self;
        const RValue& item = a < 0 ? selfValue : StdArg(argc, args, a);
        if (QvObjectBase* store = ArrayElementStore(StdObjectOf(item))) {
            // Up to the length: slots past it are only reserved room.
            for (int32_t i = 0; i < store->slotCount; ++i) {
                // An unset slot is passed over without advancing next, so the elements after it
                // close up in the result.
                if (store->slots[i].Kind() == VALUE_UNSET) continue;
                const RValue element = store->slots[i];
                if (!ArraySetElement(out, next++, element)) return;
            }
            continue;
        }
        // Anything that is not an Array is added as its text: concat(5) appends the string "5",
        // not the number.
        std::string text;
        if (!AppendText(&text, item, "Array.concat : toString on element caused exception")) return;
        Owned s;
        StdSetString(&s.v, text.c_str());
        if (!ArraySetElement(out, next++, s.v)) return;
    }
}

// ---- searching ------------------------------------------------------------------------------

void IndexOf(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // The answer starts as not found, so every early return below already has its result.
    StdSetReal(result, -1);
    const uint32_t length = LengthOf(self);
    if (length == 0) return;
    uint32_t from = 0;
    if (argc >= 2) {
        RValue n{{0.0}, 0, VALUE_UNDEFINED};
        if (JS_ToInt32(&n, StdArg(argc, args, 1)) == kConvertOk)
            from = static_cast<uint32_t>(static_cast<int32_t>(n.real));  // negative: searches nothing
    }
    const RValue& search = StdArg(argc, args, 0);
    for (uint32_t i = from; i < length; ++i) {
        Owned v;
        // Absent elements are never compared, so a search for undefined finds stored undefined
        // values but not holes.
        if (GetAt(self, i, &v) && StrictEquals(v.v, search)) {
            StdSetReal(result, i);
            return;
        }
    }
}

void LastIndexOf(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    StdSetReal(result, -1);
    const uint32_t length = LengthOf(self);
    if (length == 0) return;
    // Signed and 64 bits wide, so it holds any length and the loop can count down past 0 and stop
    // at -1.
    int64_t from = length - 1;
    if (argc >= 2) {
        RValue n{{0.0}, 0, VALUE_UNDEFINED};
        if (JS_ToInt32(&n, StdArg(argc, args, 1)) == kConvertOk) from = static_cast<int64_t>(n.real);
        // A negative start is not counted back from the end; it finds nothing. A start past the
        // last index is pulled back to it: with length 4, 9 becomes 3.
        if (from < 0) return;
        if (from > int64_t{length} - 1) from = length - 1;
    }
    const RValue& search = StdArg(argc, args, 0);
    for (int64_t i = from; i >= 0; --i) {
        Owned v;
        if (GetAt(self, static_cast<uint32_t>(i), &v) && StrictEquals(v.v, search)) {
            StdSetReal(result, static_cast<double>(i));
            return;
        }
    }
}

// ---- sorting --------------------------------------------------------------------------------

constexpr int kCompareException = -4;
// Like kCompareException, this lies outside the -1..1 of a real comparison, so SortValues can pass
// failures through the same return value.
constexpr int kCompareTypeError = -5;

// Orders two values for SortValues, with the script function if there is one and by text
// otherwise. The result is -1, 0 or 1, or one of the two failure codes.
struct Comparison {
    QvObjectBase* function = nullptr;  // null: the default comparison

    int operator()(const RValue& a, const RValue& b) const { return function ? Call(a, b) : Default(a, b); }

    // Unset slots copied from the store are treated as undefined, so a script comparison never
    // receives an unset value.
    static bool IsUndefined(const RValue& v) { return v.Kind() == VALUE_UNDEFINED || v.Kind() == VALUE_UNSET; }

    static int Default(const RValue& a, const RValue& b)
    {
        // Undefined values sort to the end and are never converted to text. Two of them give 1
        // rather than 0, which makes no difference to SortValues because it only acts on results
        // below 0.
        if (IsUndefined(a)) return 1;
        if (IsUndefined(b)) return -1;
        Owned x;
        Owned y;
        const int cx = ToStringValue(&x.v, a);
        if (cx != kConvertOk) return cx == kConvertException ? kCompareException : kCompareTypeError;
        const int cy = ToStringValue(&y.v, b);
        if (cy != kConvertOk) return cy == kConvertException ? kCompareException : kCompareTypeError;
        // The order is that of the texts, also for numbers: 10 comes before 9, because "1" is less
        // than "9".
        const int c = std::strcmp(x.v.str->text != nullptr ? x.v.str->text : "", y.v.str->text != nullptr ? y.v.str->text : "");
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    int Call(const RValue& a, const RValue& b) const
    {
        // Tested before each call, since script code runs between comparisons.
        if (!IsFunctionObject(function)) return kCompareTypeError;
        RValue pair[2] = {kStdUndefined, kStdUndefined};
        // The two arguments are owned copies, released right after the call whatever its outcome.
        // Undefined values are passed to the function too, so their final place is up to it.
        CopyValue(&pair[0], IsUndefined(a) ? &kStdUndefined : &a);
        CopyValue(&pair[1], IsUndefined(b) ? &kStdUndefined : &b);
        pair[0].flags = pair[1].flags = 0;
        Owned answer;
        const int code = CallFunctionObject(nullptr, nullptr, &answer.v, function, 2, pair);
        ReleaseValue(&pair[0]);
        ReleaseValue(&pair[1]);
        if (code == kConvertException) return kCompareException;
        RValue n{{0.0}, 0, VALUE_UNDEFINED};
        // An answer that does not convert to a number counts as equal.
        if (JS_ToNumber(&n, answer.Value(), false) != kConvertOk) return 0;
        double d = n.Kind() == VALUE_REAL ? n.real : (n.Kind() == VALUE_INT32 ? n.i32 : static_cast<double>(n.i64));
        ReleaseValue(&n);
        // Brings the answer into int32_t range, as casting a larger double is undefined behaviour.
        // The negated test also catches NaN, for which every comparison is false: NaN becomes 0,
        // 1e10 becomes 1 and minus infinity becomes -1. Fractions are cut off by the cast, so 0.5
        // counts as equal.
        if (!(std::fabs(d) < 2147483648.0)) d = std::isnan(d) ? 0 : (d < 0 ? -1 : 1);
        const auto t = static_cast<int32_t>(d);
        return t < 0 ? -1 : (t > 0 ? 1 : 0);
    }
};

// Quicksort with the middle element as pivot; 0 or the failing comparison's
// code. Recurses into the smaller part so the depth stays logarithmic.
int SortValues(std::vector<RValue>& v, int64_t lo, int64_t hi, const Comparison& compare)
{
    // Both bounds are inclusive, and a range of one or no element needs no work. Values are only
    // ever swapped, so even after a failure the vector holds each of them exactly once, and Sort
    // can release them all. Equal elements may change their order.
    while (lo < hi) {
        std::swap(v[static_cast<size_t>(lo)], v[static_cast<size_t>((lo + hi) / 2)]);
        int64_t i = lo;
        // During the scan lo holds the pivot, lo+1..i hold values less than it, and i+1..j-1 the
        // others. i never passes j, so even a script function with contradictory answers cannot
        // lead outside the range.
        for (int64_t j = lo + 1; j <= hi; ++j) {
            const int c = compare(v[static_cast<size_t>(j)], v[static_cast<size_t>(lo)]);
            // Must come before the test for c < 0, because the failure codes are negative as well
            // and would be taken for "less".
            if (c == kCompareException || c == kCompareTypeError) return c;
            if (c < 0) std::swap(v[static_cast<size_t>(++i)], v[static_cast<size_t>(j)]);
        }
        // Puts the pivot in its final place, between the two parts. For 3, 1, 2 the first pass
        // picks 1 and leaves it at index 0; the next pass orders 3, 2 around 3, giving 1, 2, 3.
        std::swap(v[static_cast<size_t>(lo)], v[static_cast<size_t>(i)]);
        int code;
        if (i - lo < hi - i) {
            code = SortValues(v, lo, i - 1, compare);
            lo = i + 1;
        } else {
            code = SortValues(v, i + 1, hi, compare);
            hi = i - 1;
        }
        if (code != 0) return code;
    }
    return 0;
}

void Sort(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    Comparison compare;
    if (argc >= 1) {
        const RValue& f = StdArg(argc, args, 0);
        // Checked before the store is looked at, so a bad argument raises the TypeError even for
        // an empty array or another kind of object.
        if (!JS_IsCallable(f)) {
            ThrowTypeError("Could not call comparison function from Array.prototype.sort");
            return;
        }
        compare.function = f.obj;
    }
    QvObjectBase* store = ArrayElementStore(self);
    // With fewer than two elements there is nothing to compare and the script function is never
    // called. A receiver without a store is returned as it is.
    if (store != nullptr && store->slotCount > 1) {
        std::vector<RValue> values(static_cast<size_t>(store->slotCount), kStdUndefined);
        for (size_t i = 0; i < values.size(); ++i) CopyValue(&values[i], &store->slots[i]);
        const int code = SortValues(values, 0, static_cast<int64_t>(values.size()) - 1, compare);
        if (code == 0) {
            ContextStackScope owner(store);
            // Bounded by both sizes because a comparison may have resized the array. If 5 elements
            // were sorted and the array now has 3, the first 3 sorted values are written; elements
            // added meanwhile stay behind the sorted ones.
            for (size_t i = 0; i < values.size() && static_cast<int32_t>(i) < store->slotCount; ++i)
                CopyValue(&store->slots[i], &values[i]);
        }
        // Drops the references taken for the copy. It runs after success and failure alike, so it
        // has to stay ahead of the returns below.
        for (RValue& v : values) ReleaseValue(&v);
        if (code == kCompareTypeError) {
            ThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
            return;
        }
        if (code == kCompareException) return;
    }
    StdSetObject(result, self);
}

// ---- callbacks --------------------------------------------------------------------------------

enum class Walk { Every, Some, ForEach, Map, Filter };

// The first text is for an argument that cannot be called at the start, the second for a callback
// found not to be a function during the walk.
struct CallbackErrors {
    const char* first;
    const char* second;
};

// The returned pointers refer to strings kept per thread and last only until the next call on that
// thread. Use them at once; do not store them.
CallbackErrors ErrorsOf(const char* method)
{
    static thread_local std::string first;
    static thread_local std::string second;
    first = std::string("Could not call comparison function from Array.prototype.") + method;
    second = std::string("Type error occurred in function called by Array.prototype.") + method;
    return {first.c_str(), second.c_str()};
}

// The callback argument; null after the TypeError when it is missing or not
// callable.
const RValue* CallbackArgument(int32_t argc, RValue** args, const char* method)
{
    const RValue& callback = StdArg(argc, args, 0);
    if (argc >= 1 && JS_IsCallable(callback)) return &callback;
    ThrowTypeError(ErrorsOf(method).first);
    return nullptr;
}

// Runs every, some, forEach, map and filter in one loop; walk selects the starting result and what
// each answer does to it. The length is taken once at the start, so elements the callback appends
// are not visited. A receiver without a store has length 0, but its callback is still checked.
void WalkElements(QvObjectBase* self, RValue* result, int32_t argc, RValue** args, Walk walk, const char* method)
{
    QvObjectBase* store = ArrayElementStore(self);
    const int32_t length = store != nullptr ? store->slotCount : 0;
    const RValue* callbackArgument = CallbackArgument(argc, args, method);
    if (callbackArgument == nullptr) return;
    const RValue& callback = *callbackArgument;
    QvObjectBase* thisObject = argc >= 2 ? StdObjectOf(StdArg(argc, args, 1)) : nullptr;

    RValue made{{0.0}, 0, VALUE_UNDEFINED};
    QvObjectBase* out = nullptr;
    if (walk == Walk::Map || walk == Walk::Filter) {
        // Map reserves room for all elements up front, which the handling of unset slots below
        // depends on. Filter cannot know its size and starts empty.
        NewArray(&made, walk == Walk::Map ? length : 0);
        out = ResultStore(&made);
    }
    switch (walk) {
    // These are also the answers for an empty array: every gives true and some gives false.
    case Walk::Every: StdSetBool(result, true); break;
    case Walk::Some: StdSetBool(result, false); break;
    case Walk::ForEach: StdSetUndefined(result); break;
    default: StdSetObject(result, made.obj);
    }
    for (int32_t i = 0; i < length; ++i) {
        if (i >= store->slotCount) break;  // the callback shrank the array
        if (store->slots[i].Kind() == VALUE_UNSET) {
            // Map keeps holes: the result's length is raised over the slot without writing it, so
            // it stays unset. The capacity test keeps the length within the reserved room.
            if (walk == Walk::Map && i < out->slotCapacity && i >= out->slotCount) out->slotCount = i + 1;
            continue;
        }
        if (!IsFunctionObject(callback.obj)) {
            ThrowTypeError(ErrorsOf(method).second);
            return;
        }
        RValue three[3] = {kStdUndefined, {{static_cast<double>(i)}, 0, VALUE_REAL}, {{0.0}, 0, VALUE_OBJECT}};
        // An owned copy, because the callback may overwrite or remove the slot while it runs.
        CopyValue(&three[0], &store->slots[i]);
        three[0].flags = 0;
        three[2].obj = store;
        Owned answer;
        const int code = CallFunctionObject(thisObject, thisObject, &answer.v, callback.obj, 3, three);
        RValue element = three[0];
        // Releases the element on each way out of this round, including the early returns. It must
        // outlive the switch, as Filter still uses the element after the call.
        struct Release {
            RValue* v;
            ~Release() { ReleaseValue(v); }
        } release{&element};
        if (code == kConvertException) return;
        const bool truthy = JS_ToBoolean(answer.Value());
        switch (walk) {
        case Walk::Every:
            if (!truthy) {
                StdSetBool(result, false);
                return;
            }
            break;
        case Walk::Some:
            if (truthy) {
                StdSetBool(result, true);
                return;
            }
            break;
        case Walk::ForEach: break;
        // Written at the source index, so results line up with their elements even after a hole.
        case Walk::Map: ArraySetElement(out, i, answer.Value()); break;
        case Walk::Filter:
            // Keeps the element itself, not the callback's answer, and appends it, so the result
            // has no gaps.
            if (truthy) ArrayPushElement(out, element);
            break;
        }
    }
}

// Folds the elements into one value from either end. Summing 1, 2, 3 without an initial value
// starts from 1 and calls with (1, 2, index 1), then (3, 3, index 2), giving 6. From the right it
// starts from 3 and goes on at index 1.
void Reduce(QvObjectBase* self, RValue* result, int32_t argc, RValue** args, bool fromRight)
{
    const char* method = fromRight ? "reduceRight" : "reduce";
    QvObjectBase* store = ArrayElementStore(self);
    const int32_t length = store != nullptr ? store->slotCount : 0;
    const RValue* callbackArgument = CallbackArgument(argc, args, method);
    if (callbackArgument == nullptr) return;
    const RValue& callback = *callbackArgument;
    // The unset kind marks an accumulator that owns nothing; the guard below and the hand-over at
    // the end both rely on it.
    RValue accumulator{{0.0}, 0, VALUE_UNSET};
    int32_t i = fromRight ? length - 1 : 0;
    // With an initial value every element goes through the callback. Without one the first element
    // in walking order takes its place and is stepped over.
    if (argc >= 2) {
        accumulator = kStdUndefined;
        CopyValue(&accumulator, &StdArg(argc, args, 1));
    } else if (length > 0) {
        CopyValue(&accumulator, &store->slots[i]);
        i += fromRight ? -1 : 1;
    }
    struct Release {
        RValue* v;
        ~Release()
        {
            if (v->Kind() != VALUE_UNSET) ReleaseValue(v);
        }
    } release{&accumulator};
    for (; fromRight ? i >= 0 : i < length; i += fromRight ? -1 : 1) {
        // Skipping rather than stopping matters when walking from the right. If an array of 5
        // shrinks to 2 during the call for index 4, indexes 3 and 2 are passed over and the walk
        // resumes at 1.
        if (i >= store->slotCount) continue;  // the callback shrank the array
        if (store->slots[i].Kind() == VALUE_UNSET) continue;
        if (!IsFunctionObject(callback.obj)) {
            ThrowTypeError(ErrorsOf(method).second);
            return;
        }
        RValue three[3] = {kStdUndefined, kStdUndefined, {{static_cast<double>(i)}, 0, VALUE_REAL}};
        if (accumulator.Kind() != VALUE_UNSET) CopyValue(&three[0], &accumulator);
        CopyValue(&three[1], &store->slots[i]);
        three[0].flags = three[1].flags = 0;
        RValue answer = kStdUndefined;
        const int code = CallFunctionObject(nullptr, nullptr, &answer, callback.obj, 3, three);
        ReleaseValue(&three[0]);
        ReleaseValue(&three[1]);
        if (code == kConvertException) {
            ReleaseValue(&answer);
            return;
        }
        // The old accumulator is released before the answer takes its place. The answer is moved
        // bitwise, so its reference now belongs to the accumulator and must not be released
        // separately.
        if (accumulator.Kind() != VALUE_UNSET) ReleaseValue(&accumulator);
        accumulator = answer;
    }
    ReleaseValue(result);
    *result = accumulator;
    // The reference has moved to the result; marking the accumulator unset stops the guard from
    // releasing it a second time.
    accumulator.kind = VALUE_UNSET;
}

// This and the wrappers below fit the shared loops to the native signature. The name they pass
// appears only in error texts.
void Every(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { WalkElements(s, r, c, a, Walk::Every, "every"); }
void Some(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { WalkElements(s, r, c, a, Walk::Some, "some"); }
void ForEach(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    WalkElements(s, r, c, a, Walk::ForEach, "forEach");
}
void Map(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { WalkElements(s, r, c, a, Walk::Map, "map"); }
void Filter(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a)
{
    WalkElements(s, r, c, a, Walk::Filter, "filter");
}
void ReduceLeft(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { Reduce(s, r, c, a, false); }
void ReduceRight(QvObjectBase* s, QvObjectBase*, RValue* r, int32_t c, RValue** a) { Reduce(s, r, c, a, true); }

// The number is the argument count handed to AddStandardMethod. It does not limit a call, since
// the natives look at argc themselves: push is listed with 1 but takes any number of items.
constexpr NativeClassMethod kMethods[] = {
    {"toString", ToStringMethod, 0}, {"toLocaleString", ToLocaleStringMethod, 0},
    {"concat", Concat, 1},           {"join", Join, 0},
    {"pop", Pop, 0},                 {"push", Push, 1},
    {"reverse", Reverse, 0},         {"shift", Shift, 0},
    {"slice", Slice, 2},             {"sort", Sort, 1},
    {"splice", Splice, 2},           {"unshift", Unshift, 1},
    {"indexOf", IndexOf, 1},         {"lastIndexOf", LastIndexOf, 1},
    {"every", Every, 1},             {"some", Some, 1},
    {"forEach", ForEach, 1},         {"map", Map, 1},
    {"filter", Filter, 1},           {"reduce", ReduceLeft, 1},
    {"reduceRight", ReduceRight, 1},
};

}  // namespace

// Works from the table alone, so a new method needs only its entry in kMethods.
void AddArrayPrototypeMethods(QvObjectBase* prototype)
{
    for (const NativeClassMethod& m : kMethods) AddStandardMethod(prototype, m.name, m.function, m.argumentCount, 6);
}
