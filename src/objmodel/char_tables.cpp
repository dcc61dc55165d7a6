// Case mapping and digit tests, the game-wide built-in variable names, and
// the JSON document <-> script value conversions.
//
// JSON conversion is recursive in both directions. Parsing is bounded by
// json-c's tokener depth; writing goes through JsonFromValue
// (objmodel/json_write.h) and its cycle guard.
#include "objmodel/char_tables.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <json-c/json.h>
#include <utf8proc.h>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_base.h"
#include "objmodel/json_write.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "vm/string_values.h"
#include "vm/variable_names.h"

namespace {

constexpr int32_t kMaxCodePoint = 0x10FFFF;

const char* const kGlobalBuiltinVariableNames[] = {
    "application_surface", "argument", "argument0", "argument1", "argument10", "argument11", "argument12",
    "argument13", "argument14", "argument15", "argument2", "argument3", "argument4", "argument5", "argument6",
    "argument7", "argument8", "argument9", "argument_count", "argument_relative", "async_load", "background_alpha",
    "background_blend", "background_color", "background_colour", "background_foreground", "background_height",
    "background_hspeed", "background_htiled", "background_index", "background_showcolor", "background_showcolour",
    "background_visible", "background_vspeed", "background_vtiled", "background_width", "background_x",
    "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width", "caption_health",
    "caption_lives", "caption_score", "current_day", "current_hour", "current_minute", "current_month",
    "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite", "debug_mode",
    "delta_time", "display_aa", "error_last", "error_occurred", "event_action", "event_number", "event_object",
    "event_type", "fps", "fps_real", "game_display_name", "game_id", "game_project_name", "game_save_id",
    "korvelt_version", "health", "instance_count", "instance_id", "keyboard_key", "keyboard_lastchar",
    "keyboard_lastkey", "keyboard_string", "lives", "mouse_button", "mouse_lastbutton", "mouse_x", "mouse_y",
    "os_browser", "os_device", "os_type", "os_version", "pointer_invalid", "pointer_null", "program_directory",
    "room", "room_caption", "room_first", "room_height", "room_last", "room_persistent", "room_speed", "room_width",
    "score", "secure_mode", "show_health", "show_lives", "show_score", "temp_directory", "transition_color",
    "transition_kind", "transition_steps", "undefined", "view_angle", "view_current", "view_enabled",
    "view_hborder", "view_hport", "view_hspeed", "view_hview", "view_object", "view_surface_id", "view_camera",
    "view_vborder", "view_visible", "view_vspeed", "view_wport", "view_wview", "view_xport", "view_xview",
    "view_yport", "view_yview",
};
// Adding or removing a name means changing this count too.
static_assert(sizeof(kGlobalBuiltinVariableNames) / sizeof(kGlobalBuiltinVariableNames[0]) == 126);

// Overwrites the value without releasing what it held; JsonToValue does that before it gets here.
void SetPointerNull(RValue* out)
{
    out->ptr = nullptr;
    out->flags = 0;
    out->kind = VALUE_PTR;
}

// "@i64@" hex digits "$i64$": the int64 the data writers use for values a
// double cannot hold.
bool ReadInt64Text(const char* text, int64_t* out)
{
    static constexpr char kPrefix[] = "@i64@";
    static constexpr char kSuffix[] = "$i64$";
    const size_t length = std::strlen(text);
    // Prefix and suffix take 5 characters each, so 11 leaves at least one between them and keeps
    // the two from overlapping.
    if (length < 11 || std::strncmp(text, kPrefix, 5) != 0 || std::strcmp(text + length - 5, kSuffix) != 0)
        return false;
    *out = static_cast<int64_t>(std::strtoull(text + 5, nullptr, 16));
    // strtoull stops at the '$' of the suffix, so "@i64@ff$i64$" gives 255. It reads unsigned, so
    // sixteen f digits fill all 64 bits and become -1.
    return true;
}

}  // namespace

int32_t ToUpperCodePoint(int32_t codePoint)
{
    // Values outside Unicode's range, negative ones included, come back unchanged and never reach
    // utf8proc.
    if (codePoint < 0 || codePoint > kMaxCodePoint) return codePoint;
    return utf8proc_toupper(codePoint);
}

int32_t ToLowerCodePoint(int32_t codePoint)
{
    if (codePoint < 0 || codePoint > kMaxCodePoint) return codePoint;
    return utf8proc_tolower(codePoint);
}

// Letters of either case count from 10 to 35, so 'f' is 15: a digit in radix 16 but not in radix
// 15. A radix above 36 accepts the same characters as 36.
bool IsRadixDigit(uint8_t byte, int32_t radix)
{
    if (radix <= 0) return false;
    int32_t value;
    if (byte >= '0' && byte <= '9') {
        value = byte - '0';
    } else if (byte >= 'a' && byte <= 'z') {
        value = byte - 'a' + 10;
    } else if (byte >= 'A' && byte <= 'Z') {
        value = byte - 'A' + 10;
    } else {
        return false;
    }
    return value < radix;
}

bool IsGlobalBuiltinVariableName(const char* name)
{
    if (name == nullptr) return false;
    // An exact, case-sensitive comparison against each entry in turn, so the order of the table
    // doesn't matter.
    for (const char* candidate : kGlobalBuiltinVariableNames)
        if (std::strcmp(candidate, name) == 0) return true;
    return false;
}

// ---- JSON document -> script value ----------------------------------------------------

void JsonScalarToValue(json_object* json, RValue* out)
{
    // json-c represents a JSON null as a null pointer, so this is an ordinary value and not an
    // error.
    if (json == nullptr) {
        SetPointerNull(out);
        return;
    }
    switch (json_object_get_type(json)) {
    case json_type_null: SetPointerNull(out); break;
    case json_type_boolean:
        StoreReal(out, json_object_get_boolean(json) ? 1.0 : 0.0);
        break;
    case json_type_double:
        StoreReal(out, json_object_get_double(json));
        break;
    // The whole 64-bit integer json-c read, not a 32-bit cut of it.
    case json_type_int:
        // A double holds integers exactly only up to 2^53; larger ones may be rounded here. The
        // "@i64@" text form handled below keeps all 64 bits.
        StoreReal(out, static_cast<double>(json_object_get_int64(json)));
        break;
    case json_type_string: {
        const char* text = json_object_get_string(json);
        int64_t v = 0;
        // Only a string that has both the prefix and the suffix becomes an int64; other strings
        // stay text.
        if (text != nullptr && ReadInt64Text(text, &v)) {
            out->i64 = v;
            out->flags = 0;
            out->kind = VALUE_INT64;
        } else {
            NewStringRecord(out, text != nullptr ? text : "");
        }
        break;
    }
    // Objects and arrays end here with out unchanged; JsonToValue handles them before calling
    // this.
    default: break;
    }
}

// Converts a whole document by calling itself for each member and element. out must hold a valid
// value on entry, since the scalar path releases it before writing.
void JsonToValue(json_object* json, RValue* out)
{
    const json_type type = json != nullptr ? json_object_get_type(json) : json_type_null;
    if (type == json_type_object) {
        QvObjectBase* object = NewPlainObject();
        // Stored before the members are converted, so out already refers to the object while the
        // recursive calls create more values.
        StdSetObject(out, object);
        json_object_object_foreach(json, key, member)
        {
            // Starts as undefined because the nested call may release it before writing.
            RValue v{{0.0}, 0, VALUE_UNDEFINED};
            JsonToValue(member, &v);
            object->AddValueMember(key, &v, kAllPropertyFlags);
            ReleaseValue(&v);
        }
        return;
    }
    if (type == json_type_array) {
        const size_t count = json_object_array_length(json);
        NewArrayObject(out, nullptr, nullptr, static_cast<int32_t>(count));
        QvObjectBase* store = ArrayElementStore(out->obj);
        for (size_t i = 0; i < count; ++i) {
            RValue v{{0.0}, 0, VALUE_UNDEFINED};
            JsonToValue(json_object_array_get_idx(json, i), &v);
            // store is tested for each element, so an empty array needs no element store to
            // succeed.
            const bool stored = store != nullptr && ArraySetElement(store, static_cast<int64_t>(i), v);
            // Released before the test below, so the early return doesn't leave the element's
            // value behind. Elements stored up to then remain in out.
            ReleaseValue(&v);
            if (!stored) return;  // past the largest array: the RangeError is raised
        }
        return;
    }
    if (json == nullptr || type == json_type_null || type == json_type_boolean || type == json_type_double ||
        type == json_type_int || type == json_type_string) {
        // JsonScalarToValue overwrites the fields directly, so the old contents have to be
        // released first.
        ReleaseValue(out);
        JsonScalarToValue(json, out);
    }
}

// ---- script value -> JSON document ----------------------------------------------------

namespace {

// The members of a struct already entered on the write path.
json_object* MembersToJson(QvObjectBase* object)
{
    // The caller owns the returned document. json_object_object_add takes over each value it is
    // given, so nothing is released in the loop.
    json_object* out = json_object_new_object();
    if (object->members == nullptr) return out;
    int32_t cursor = -1;
    int32_t id = 0;
    RValue* member = nullptr;
    while (object->members->Iterate(&cursor, &id, &member)) {
        // Unset members and functions are left out altogether rather than written as null.
        if (member == nullptr || member->Kind() == VALUE_UNSET) continue;
        if (member->Kind() == VALUE_OBJECT && IsFunctionObject(member->obj)) continue;
        const char* name = VariableNameFromId(nullptr, 0, id);
        json_object_object_add(out, name != nullptr ? name : "", JsonFromValue(*member));
    }
    return out;
}

// An Array object is written as its elements: its members are only the
// length accessor and the element store, which mean nothing as JSON.
json_object* ArrayObjectToJson(QvObjectBase* store)
{
    json_object* out = json_object_new_array();
    for (int32_t i = 0; i < store->slotCount; ++i) {
        const RValue& element = store->slots[i];
        // An unset slot is written as null, not skipped, so later elements keep their index: 1,
        // unset, 3 becomes [1,null,3].
        json_object_array_add(out, element.Kind() == VALUE_UNSET ? nullptr : JsonFromValue(element));
    }
    return out;
}

}  // namespace

// Doesn't enter the object in the cycle guard itself; unlike ObjectToJson it relies on the caller
// having done so.
json_object* ObjectMembersToJson(QvObjectBase* object)
{
    QvObjectBase* store = ArrayElementStore(object);
    if (store != nullptr && store->slots != nullptr) return ArrayObjectToJson(store);
    return MembersToJson(object);
}

json_object* ObjectToJson(QvObjectBase* object)
{
    if (object == nullptr) return json_object_new_object();
    // visit has to stay in scope until MembersToJson returns, because the guard must cover the
    // nested JsonFromValue calls made for the members.
    JsonWriteVisit visit(object);
    // An object that can't be entered is written as an empty object, which ends the recursion at
    // this point.
    if (!visit.Entered()) return json_object_new_object();
    return MembersToJson(object);
}
