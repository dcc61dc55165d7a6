// Script values -> json-c documents.
#include "objmodel/json_write.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include <json-c/json.h>

#include "core/array_ref.h"
#include "core/object_base.h"
#include "objmodel/char_tables.h"
#include "vm/array_access.h"

JsonWriteServices g_JsonWriteServices;

namespace {

// The containers being written, outermost first.
std::vector<const void*> g_writePath;

// Picks the plainest form that keeps the value: a JSON int, then a double, then the tagged string.
// The int range stops one short of the int32 limits at both ends, so 2147483647 is written as a
// double.
json_object* JsonFromInt64(int64_t v)
{
    if (v >= -2147483647LL && v <= 2147483646LL) return json_object_new_int(static_cast<int32_t>(v));
    // The cast back shows whether the double is exact. 9007199254740993 (2^53 + 1) rounds to
    // ...992, fails the comparison and becomes "@i64@20000000000001$i64$".
    const double d = static_cast<double>(v);
    // 2^63 has no int64: a double outside the range never round-trips.
    if (d > -9223372036854775808.0 && d < 9223372036854775808.0 && static_cast<int64_t>(d) == v)
        return json_object_new_double(d);
    char text[32];
    // Negative values are printed as their unsigned 64-bit pattern, without a minus sign. The
    // longest text is 5 + 16 + 5 characters and the terminator, which fits the buffer.
    std::snprintf(text, sizeof text, "@i64@%" PRIx64 "$i64$", static_cast<uint64_t>(v));
    return json_object_new_string(text);
}

json_object* JsonFromScriptArray(RefDynamicArrayOfRValue* array)
{
    JsonWriteVisit visit(array);
    if (!visit.Entered()) return nullptr;
    json_object* out = json_object_new_array();
    // A null from JsonFromValue is added as well, so the later elements keep their index.
    for (int32_t i = 0; i < Array_GetLength(array); ++i)
        json_object_array_add(out, JsonFromValue(*Array_GetItemPtr(array, i)));
    return out;
}

}  // namespace

JsonWriteVisit::JsonWriteVisit(const void* container) : entered_(true)
{
    // Containers nested deeper than this are null: scripts can chain
    // containers without end, the native stack cannot.
    if (g_writePath.size() >= static_cast<size_t>(kJsonMaxWriteDepth)) {
        entered_ = false;
        return;
    }
    // Compares addresses, so only the very same container counts as a cycle, not an equal one.
    for (const void* p : g_writePath) {
        if (p == container) {
            entered_ = false;
            return;
        }
    }
    g_writePath.push_back(container);
}

JsonWriteVisit::~JsonWriteVisit()
{
    // Only a visit that pushed may pop; a refused one would otherwise remove its parent's entry.
    // Visits are scoped objects, so they end in reverse order and the last entry is this one's.
    if (entered_) g_writePath.pop_back();
}

json_object* JsonFromValue(const RValue& value)
{
    // The whole kind word: marked words match no plain case.
    switch (value.kind) {
    case VALUE_INT32: return json_object_new_int(value.i32);
    case VALUE_INT64: return JsonFromInt64(value.i64);
    case VALUE_BOOL: return json_object_new_boolean(value.real != 0.0);
    case VALUE_REAL: return json_object_new_double(value.real);
    case VALUE_PTR: {
        if (value.ptr == nullptr) return nullptr;
        char text[32];
        std::snprintf(text, sizeof text, "%p", value.ptr);
        return json_object_new_string(text);
    }
    case VALUE_STRING:
        // A string value without text is written as an empty string, not as null.
        return json_object_new_string(value.str != nullptr && value.str->text != nullptr ? value.str->text : "");
    case VALUE_ARRAY: return value.arr != nullptr ? JsonFromScriptArray(value.arr) : nullptr;
    case VALUE_UNDEFINED: return nullptr;
    case VALUE_OBJECT: {
        if (value.obj == nullptr) return nullptr;
        // The visit has to live until the members are written, since nested containers check
        // themselves against its entry.
        JsonWriteVisit visit(value.obj);
        if (!visit.Entered()) return nullptr;
        return ObjectMembersToJson(value.obj);
    }
    default: break;
    }
    const auto marked = g_JsonWriteServices.markedValue;
    return marked ? marked(value) : nullptr;
}
