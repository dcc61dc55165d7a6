/*
 * Builds script String objects and the methods their prototype offers. A String object keeps its
 * text, a UTF-16 copy and one undefined placeholder member per unit; the read hook turns a
 * placeholder into a one-character string when it is read. The prototype methods take the text of
 * self through StringThisText, convert their arguments, and write the result only once no
 * exception is unwinding. InitStringObject has to run before objects are made, because
 * NewStringObject links them to g_StringPrototype as it stands at that moment.
 */
#include "objmodel/std_string.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/number_text.h"
#include "objmodel/char_tables.h"
#include "objmodel/exceptions.h"
#include "objmodel/object_conversions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/string_patterns.h"
#include "objmodel/text_builder.h"
#include "objmodel/utf16_string.h"
#include "vm/string_values.h"

// Null until InitStringObject has filled the prototype; NewStringObject accepts the null and then
// records no reference for the collector.
QvObjectBase* g_StringPrototype = nullptr;

namespace {

// The UTF-16 copy a String object owns, with the one-character strings its
// index reads have handed out: the read hook gives borrowed values, so they
// live as long as the object's copy does.
class StringUnits final : public C_UTF16String {
public:
    explicit StringUnits(const char* text) : C_UTF16String(text) {}
    // Releases every one of the count entries, read or not, which is why CharacterAt marks the
    // whole table unset when it allocates it. A null table means no index was ever read.
    ~StringUnits() override
    {
        if (characters == nullptr) return;
        for (int32_t i = 0; i < count; ++i) ReleaseValue(&characters[i]);
        KV_FREE(characters);
    }

    // Requires 0 <= i < count, which is not checked here. The reference stays good for the life of
    // this object, since the table is never resized.
    const RValue& CharacterAt(int32_t i);

private:
    RValue* characters = nullptr;  // count entries, unset until read
};

void SetUnitString(RValue* out, char16_t unit)
{
    TextBuilder text;
    AppendUtf16AsUtf8(text, &unit, 1);
    CreateStringValue(out, text.Text());
}

const RValue& StringUnits::CharacterAt(int32_t i)
{
    // The table is made on the first read, so a string that is never indexed pays nothing for it.
    if (characters == nullptr) {
        characters = static_cast<RValue*>(KV_ALLOC(static_cast<size_t>(count) * sizeof(RValue), true));
        for (int32_t k = 0; k < count; ++k) characters[k].kind = VALUE_UNSET;
    }
    // Each character string is built once; later reads of the same index return the same entry.
    RValue& c = characters[i];
    if (c.Kind() == VALUE_UNSET) {
        c.kind = VALUE_UNDEFINED;
        SetUnitString(&c, units[i]);
        // Set after the string is stored, so these are the attributes a reader sees when the hook
        // copies the entry whole.
        c.flags = kPropertyEnumerable;
    }
    return c;
}

// Finds the UTF-16 copy through its hidden member. Null when the name has no id, the object has no
// such member, or the member is not an owned pointer, so callers must test the result.
StringUnits* UnitsOf(QvObjectBase* object)
{
    const int32_t id = LookupMemberId("[[PrimitiveValue_UTF16]]");
    const RValue* v = id >= 0 ? FindSlotValue(object, id) : nullptr;
    if (v == nullptr || !IsOwnedPointer(*v)) return nullptr;
    // The pointer was stored as an OwnedPointerObject*, so it is cast back to that base first and
    // only then down to StringUnits.
    return static_cast<StringUnits*>(static_cast<OwnedPointerObject*>(v->ptr));
}

void SetUndefinedOrUnset(RValue* out, uint32_t kind)
{
    out->i64 = 0;
    out->flags = 0;
    out->kind = kind;
}

// ToInteger (NaN 0) saturated to 32 bits.
int32_t IntegerArg(const RValue& value)
{
    // The conversion can leave an exception unwinding, which the returned number does not show;
    // callers test ScriptExceptionUnwinding afterwards.
    const double d = JS_ToIntegerReal(value);
    // Both bounds are tested before the cast, because casting a double outside the int32 range is
    // undefined. 1e10 gives INT32_MAX.
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}

int32_t Clamp(int32_t v, int32_t low, int32_t high)
{
    return v < low ? low : v > high ? high : v;
}

// Compares search.count units without a bounds check: the caller must make sure that at +
// search.count does not pass text.count.
bool UnitsMatch(const C_UTF16String& text, int32_t at, const C_UTF16String& search)
{
    return std::memcmp(text.units + at, search.units, static_cast<size_t>(search.count) * sizeof(char16_t)) == 0;
}

// The text of a value for indexOf/lastIndexOf: a failed conversion counts as
// the empty text. False when an exception is unwinding.
bool QuietText(OwnedValue& out, const RValue& value)
{
    const int code = ToStringValue(&out.v, value);
    if (code == kConvertException) return false;
    if (code != kConvertOk) CreateStringValue(&out.v, "");
    return true;
}

// Decodes the text one code point at a time, maps each and encodes the result straight into the
// builder's buffer, since a mapped character may take a different number of bytes.
void MapCase(RValue* result, const OwnedValue& s, int32_t (*map)(int32_t))
{
    TextBuilder text;
    // Room for four output bytes per input byte plus the terminator: 10 bytes of text reserve 41.
    // The length is tested first because the product would overflow int32 for very long texts.
    char* w = text.Reserve(s.Length() > INT32_MAX / 4 - 1 ? INT32_MAX - 1 : s.Length() * 4 + 1);
    if (w == nullptr) return;
    char* const start = w;
    for (const char* p = s.Text();;) {
        const int32_t cp = Utf8_DecodeLoose(&p);
        if (cp == 0) break;
        w += Utf8_EncodeLoose(w, map(cp));
    }
    // The bytes were written behind the builder's back, so its length and terminator are brought
    // up to date by hand before Text() is read.
    text.length += static_cast<int32_t>(w - start);
    text.buffer[text.length] = '\0';
    StdSetString(result, text.Text());
}

bool IsTrimSpace(int32_t cp)
{
    switch (cp) {
    case 9: case 10: case 12: case 13: case 32: case 0xA0: case 0x2028: case 0x2029: return true;
    default: return false;
    }
}

// Shared by the method names that have no implementation; it raises a ReferenceError whatever the
// arguments and leaves the result unwritten.
void StringNotImplemented(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**)
{
    ThrowReferenceError("unimplemented function");
}

QvObjectBase* WrapString(const RValue& value)
{
    return NewStringObject(value);
}

}  // namespace

// Makes the object in a fixed order: prototype and hook, hidden text, UTF-16 copy, index
// placeholders, length. The last two depend on the count of the UTF-16 copy.
QvObjectBase* NewStringObject(const RValue& text)
{
    QvObjectBase* o = NewPlainObject();
    o->className = "String";
    o->prototype = g_StringPrototype;
    // The prototype pointer is assigned directly, so the collector is told about the new reference
    // here.
    if (g_StringPrototype != nullptr) GC_RecordReference(o, g_StringPrototype);
    o->getHook = StringGetOwnProperty;
    // A value of string kind may still have no string or no characters; that case, like any other
    // kind of value, makes an object of the empty text.
    const bool isText = text.Kind() == VALUE_STRING && text.str != nullptr && text.str->text != nullptr;
    const char* t = isText ? text.str->text : "";
    if (isText) {
        o->AddValueMember("[[PrimitiveValue]]", &text, 0);
    } else {
        o->AddStringMember("[[PrimitiveValue]]", t, 0);
    }
    auto* units = new StringUnits(t);
    // The member takes ownership of the copy. The loop below still reads units->count, which is
    // fine while the object holds it.
    o->AddPointerMember("[[PrimitiveValue_UTF16]]", static_cast<OwnedPointerObject*>(units), kOwnedPointerFlag);
    RValue undefined;
    SetUndefinedOrUnset(&undefined, VALUE_UNDEFINED);
    // Gives each index a member of its own without building any character: "abc" gets "0", "1" and
    // "2", all undefined. StringGetOwnProperty treats an undefined member as not set and supplies
    // the character instead.
    for (int32_t i = 0; i < units->count; ++i) {
        // Large enough for any int32 index: at most ten digits and the terminator.
        char name[16];
        std::snprintf(name, sizeof(name), "%d", i);
        o->AddValueMember(name, &undefined, 7);
    }
    // Counts UTF-16 units, so a character outside the basic plane adds 2.
    o->AddRealMember("length", units->count, 0);
    return o;
}

void StringGetOwnProperty(QvObjectBase* object, RValue* out, const char* name)
{
    const int32_t id = LookupMemberId(name);
    const RValue* member = id >= 0 ? FindSlotValue(object, id) : nullptr;
    // Undefined counts as absent here, otherwise the placeholders of NewStringObject would hide
    // the characters.
    if (member != nullptr && member->Kind() != VALUE_UNDEFINED && member->Kind() != VALUE_UNSET) {
        *out = *member;
        return;
    }
    // From here on, an early return reports the property as unset.
    SetUndefinedOrUnset(out, VALUE_UNSET);
    if (name == nullptr) return;
    RValue number;
    JS_TextToNumber(&number, name, false);
    double n = number.Kind() == VALUE_INT64 ? static_cast<double>(number.i64) : number.real;
    n = std::isnan(n) ? 0 : std::trunc(n);
    char text[kNumberTextCapacity];
    // A name is an index only if it equals its own number written out again. "01" gives "1" and
    // "1.5" gives "1", so both are refused; "abc" gives "0" and is refused too. Because the
    // absolute value is formatted, "-1" is compared with "1" and fails, so n is not negative
    // below.
    NumberText_Format(std::fabs(n), text);
    if (std::strcmp(text, name) != 0) return;
    StringUnits* units = UnitsOf(object);
    // Without a UTF-16 copy the length is 0, so the branch that uses units is not entered with a
    // null pointer.
    const int32_t length = units != nullptr ? units->count : 0;
    if (n < length) {
        *out = units->CharacterAt(static_cast<int32_t>(n));
    } else {
        SetUndefinedOrUnset(out, VALUE_UNDEFINED);
    }
}

bool StringThisText(QvObjectBase* self, OwnedValue& out, bool report)
{
    // ToStringValue takes values, so self is wrapped in a temporary one that neither takes nor
    // releases a reference.
    RValue selfValue;
    selfValue.obj = self;
    selfValue.flags = 0;
    selfValue.kind = VALUE_OBJECT;
    const int code = ToStringValue(&out.v, selfValue);
    // Tested before the general failure, so that an exception already unwinding is not replaced by
    // the TypeError below.
    if (code == kConvertException) return false;
    if (code != kConvertOk) {
        if (report) {
            ThrowTypeError("NoMessage");
            return false;
        }
        CreateStringValue(&out.v, "");
    }
    return true;
}

// String called as a function: gives a primitive string, where StringConstruct gives an object. No
// argument, or an unset one, gives the empty text; an undefined argument goes through the
// conversion like any other value.
void StringCall(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (argc == 0 || args[0]->Kind() == VALUE_UNSET) {
        StdSetString(result, "");
        return;
    }
    OwnedValue text;
    const int code = ToStringValue(&text.v, *args[0]);
    if (code == kConvertException) return;
    if (code != kConvertOk) {
        ThrowTypeError("NoMessage");
        return;
    }
    StdSetString(result, text.Text());
}

// Here args is an array of values, not of pointers as in the native methods, hence args[0] without
// a dereference.
void StringConstruct(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    OwnedValue text;
    if (argc > 0) {
        const int code = ToStringValue(&text.v, args[0]);
        if (code == kConvertException) return;
        if (code != kConvertOk) {
            ThrowTypeError("Could not convert argument to a string in new String");
            return;
        }
    } else {
        CreateStringValue(&text.v, "");
    }
    StdSetObject(&result, NewStringObject(text.v));
}

void StringFromCharCode(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // Frees the buffer on each way out, including the return in the loop when a conversion throws.
    struct Units {
        char16_t* data = nullptr;
        ~Units()
        {
            if (data != nullptr) KV_FREE(data);
        }
    } units;
    if (argc > 0) units.data = static_cast<char16_t*>(KV_ALLOC(static_cast<size_t>(argc) * sizeof(char16_t), false));
    for (int32_t i = 0; i < argc; ++i) {
        RValue number;
        // An argument that cannot be converted counts as 0, unless the failure is an exception,
        // which ends the call.
        if (JS_ToNumber(&number, *args[i], false) != kConvertOk) {
            if (ScriptExceptionUnwinding) return;
            number.real = 0;
            number.kind = VALUE_REAL;
        }
        const double d = number.Kind() == VALUE_INT64 ? static_cast<double>(number.i64) : number.real;
        uint16_t unit = 0;
        if (std::isfinite(d) && d != 0) {
            // Wraps into 0..65535. 65601 gives 65; for -1, fmod keeps the sign and returns -1, and
            // adding 65536 gives 65535. NaN and the infinities do not get here and stay 0.
            double wrapped = std::fmod(std::trunc(d), 65536.0);
            if (wrapped < 0) wrapped += 65536.0;
            unit = static_cast<uint16_t>(wrapped);
        }
        units.data[i] = unit;
    }
    TextBuilder text;
    // The units are converted together, not one by one, so that two arguments forming a surrogate
    // pair reach the converter side by side.
    AppendUtf16AsUtf8(text, units.data, argc);
    StdSetString(result, text.Text());
}

// Serves both "toString" and "valueOf". It reads the stored text of self and does not go through
// StringThisText, so it accepts nothing but objects of class String.
void StringToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    if (!StdHasClassName(self, "String")) {
        ThrowTypeError("NoMessage");
        return;
    }
    OwnedValue primitive;
    GetPropertyValue(self, &primitive.v, "[[PrimitiveValue]]");
    if (primitive.v.Kind() == VALUE_STRING) {
        StdSetString(result, primitive.Text());
        return;
    }
    OwnedValue text;
    if (primitive.v.Kind() != VALUE_UNSET && ToStringValue(&text.v, primitive.v) == kConvertException) return;
    StdSetString(result, text.Text());
}

void StringCharAt(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    const int32_t position = IntegerArg(StdArg(argc, args, 0));
    // A throwing position argument shows only in this flag, since IntegerArg returns a number
    // either way.
    if (ScriptExceptionUnwinding) return;
    const char16_t unit = Utf16UnitAt(s.v, position);
    SetUnitString(result, unit);
}

// Takes the same path as StringCharAt but returns the unit as a number.
void StringCharCodeAt(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    const int32_t position = IntegerArg(StdArg(argc, args, 0));
    if (ScriptExceptionUnwinding) return;
    StdSetReal(result, Utf16UnitAt(s.v, position));
}

// Joins in a builder and writes the result at the end, so a piece that throws halfway leaves the
// result untouched.
void StringConcat(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    TextBuilder text;
    text.Append(s.Text(), s.Length());
    for (int32_t i = 0; i < argc; ++i) {
        OwnedValue piece;
        const int code = ToStringValue(&piece.v, *args[i]);
        if (code == kConvertException) return;
        if (code != kConvertOk) {
            ThrowTypeError("NoMessage");
            return;
        }
        text.Append(piece.Text(), piece.Length());
    }
    StdSetString(result, text.Text());
}

// Both texts are converted to UTF-16 so that the start and the result count units, not bytes. A
// self without text is searched as the empty text, because report is false.
void StringIndexOf(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    OwnedValue search;
    if (!StringThisText(self, s, false) || !QuietText(search, StdArg(argc, args, 0))) return;
    const C_UTF16String text(s.Text());
    const C_UTF16String pattern(search.Text());
    int32_t start = argc >= 2 ? IntegerArg(*args[1]) : 0;
    if (ScriptExceptionUnwinding) return;
    // A start past the end becomes the end, so searching "abc" for the empty text from 10 finds it
    // at 3.
    start = Clamp(start, 0, text.count);
    int32_t found = -1;
    if (pattern.count == 0) {
        found = start;
    } else {
        // The bound keeps UnitsMatch inside the text, and a pattern longer than the text never
        // enters the loop. "banana" searched for "na" from 3 fails at 3 and succeeds at 4.
        for (int32_t k = start; k + pattern.count <= text.count; ++k) {
            if (UnitsMatch(text, k, pattern)) {
                found = k;
                break;
            }
        }
    }
    StdSetReal(result, found);
}

void StringLastIndexOf(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    OwnedValue search;
    if (!StringThisText(self, s, false) || !QuietText(search, StdArg(argc, args, 0))) return;
    const C_UTF16String text(s.Text());
    const C_UTF16String pattern(search.Text());
    int32_t start = argc >= 2 ? IntegerArg(*args[1]) : text.count;
    if (ScriptExceptionUnwinding) return;
    // The last place where the pattern still fits. For "na" in "banana" that is 6 - 2 = 4; for a
    // pattern longer than the text it is negative, so the loop does not run and the result stays
    // -1.
    if (start > text.count - pattern.count) start = text.count - pattern.count;
    int32_t found = -1;
    for (int32_t k = start; k >= 0; --k) {
        if (pattern.count == 0 || UnitsMatch(text, k, pattern)) {
            found = k;
            break;
        }
    }
    StdSetReal(result, found);
}

void StringLocaleCompare(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    OwnedValue that;
    const int code = ToStringValue(&that.v, StdArg(argc, args, 0));
    if (code == kConvertException) return;
    if (code != kConvertOk) {
        ThrowTypeError("NoMessage");
        return;
    }
    const int c = std::strcmp(s.Text(), that.Text());  // compares as unsigned bytes
    // strcmp promises only a sign, so it is reduced to -1, 0 or 1. Byte order in UTF-8 is code
    // point order: "a" against "B" gives 1.
    StdSetReal(result, c < 0 ? -1 : c > 0 ? 1 : 0);
}

void StringSlice(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    const C_UTF16String text(s.Text());
    const int32_t len = text.count;
    const int32_t start = IntegerArg(StdArg(argc, args, 0));
    const RValue& endArg = StdArg(argc, args, 1);
    const int32_t end = endArg.Kind() == VALUE_UNDEFINED ? len : IntegerArg(endArg);
    if (ScriptExceptionUnwinding) return;
    // A negative position counts from the end and stops at 0. For "hello", slice(-3, -1) gives
    // from 2 and to 4, hence "ll"; a start of -9 gives 0.
    const int32_t from = start < 0 ? (len + static_cast<int64_t>(start) > 0 ? len + start : 0) : Clamp(start, 0, len);
    const int32_t to = end < 0 ? (len + static_cast<int64_t>(end) > 0 ? len + end : 0) : Clamp(end, 0, len);
    // A range whose end lies before its start is empty; it is not swapped as in StringSubstring.
    Utf16RangeToString(text, result, from, to > from ? to - from : 0);
}

void StringSubstring(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    const C_UTF16String text(s.Text());
    const int32_t len = text.count;
    const int32_t start = Clamp(IntegerArg(StdArg(argc, args, 0)), 0, len);
    const RValue& endArg = StdArg(argc, args, 1);
    const int32_t end = endArg.Kind() == VALUE_UNDEFINED ? len : Clamp(IntegerArg(endArg), 0, len);
    if (ScriptExceptionUnwinding) return;
    // Positions are clamped first and then put in order: for "hello", substring(4, 1) takes units
    // 1 to 4, "ell". A negative position is 0 here, not an offset from the end.
    const int32_t from = start < end ? start : end;
    const int32_t to = start < end ? end : start;
    Utf16RangeToString(text, result, from, to - from);
}

void StringToLowerCase(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    OwnedValue s;
    if (!StringThisText(self, s, false)) return;
    MapCase(result, s, ToLowerCodePoint);
}

void StringToUpperCase(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    OwnedValue s;
    if (!StringThisText(self, s, false)) return;
    MapCase(result, s, ToUpperCodePoint);
}

// Finds both ends in a single forward pass: first is fixed at the first kept code point, while
// last moves past each kept one. For "  a b " they end at bytes 2 and 5, so the inner space
// survives.
void StringTrim(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    // Exactly these code points: not the vertical tab, not U+FEFF (so not
    // IsWhiteSpace, which takes both).
    const char* first = nullptr;
    const char* last = nullptr;  // one past the last kept code point
    for (const char* p = s.Text();;) {
        // Decoding moves p on, so the start of the code point is saved first.
        const char* at = p;
        const int32_t cp = Utf8_DecodeLoose(&p);
        if (cp == 0) break;
        if (IsTrimSpace(cp)) continue;
        if (first == nullptr) first = at;
        last = p;
    }
    if (first == nullptr) {
        StdSetString(result, "");
        return;
    }
    OwnedValue trimmed;
    // The kept range is not terminated where it ends, so it is copied into a string of its own
    // before being passed on as text.
    SetStringBytes(&trimmed.v, first, static_cast<int32_t>(last - first));
    StdSetString(result, trimmed.Text());
}

void InitStringObject()
{
    QvObjectBase* prototype = NewStandardPrototype("[[String]]");
    prototype->AddStringMember("[[PrimitiveValue]]", "", 0);
    prototype->AddRealMember("length", 0, 0);
    // The third column is handed to AddStandardMethod as the method's length. It does not limit
    // calls: the handlers look at argc themselves, or fetch arguments through StdArg.
    static const struct {
        const char* name;
        ObjectNativeFunction function;
        int32_t length;
    } kMethods[] = {
        {"toString", StringToString, 0},
        {"valueOf", StringToString, 0},
        {"charAt", StringCharAt, 1},
        {"charCodeAt", StringCharCodeAt, 1},
        {"concat", StringConcat, 1},
        {"indexOf", StringIndexOf, 1},
        {"lastIndexOf", StringLastIndexOf, 1},
        {"localeCompare", StringLocaleCompare, 1},
        {"match", StringMatch, 1},
        {"replace", StringReplace, 2},
        {"search", StringSearch, 1},
        {"slice", StringSlice, 2},
        {"split", StringSplit, 2},
        {"substring", StringSubstring, 2},
        {"toLowerCase", StringToLowerCase, 0},
        {"toLocaleLowerCase", StringNotImplemented, 0},
        {"toUpperCase", StringToUpperCase, 0},
        {"toLocaleUpperCase", StringNotImplemented, 0},
        {"trim", StringTrim, 0},
    };
    for (const auto& m : kMethods) AddStandardMethod(prototype, m.name, m.function, m.length);
    // Published once the methods are in place; String objects made from here on link to this
    // prototype.
    g_StringPrototype = prototype;
    QvObjectBase* constructor = DefineStandardConstructor("String", prototype, StringCall, StringConstruct, 1);
    // Belongs to the constructor itself, not to the prototype, so it is called without a String
    // object.
    constructor->AddObjectMember("fromCharCode", NewNativeFunction(StringFromCharCode, 1, false), 0);
    // The String constructor's prototype slot is neither writable nor
    // enumerable nor configurable, unlike the other constructors'.
    if (RValue* slot = GetSlotValue(constructor, 0); slot != nullptr) slot->flags = 0;
    // Registers NewStringObject, through WrapString, as the maker of wrappers for primitive
    // strings.
    g_PrimitiveWrapperMakers.string = WrapString;
}
