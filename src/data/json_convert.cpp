// Script values and ds containers <-> json-c documents.
#include "data/json_convert.h"

#include <climits>
#include <cstring>

#include <json-c/json.h>

#include "core/array_ref.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/text_buffer.h"
#include "data/ds_collect.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "objmodel/char_tables.h"
#include "sequence/plain_object.h"
#include "vm/array_access.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

namespace {

// Runs on a list that JsonFromNestedList has already entered. An element carrying a nesting mark
// comes back through JsonFromMarkedValue, so the recursion goes one level deeper per nested
// container. A null result is still added, as JSON null, which keeps the later elements at their
// indices.
json_object* JsonFromDsList(CDS_List* list)
{
    json_object* out = json_object_new_array();
    for (int32_t i = 0; i < list->Size(); ++i) json_object_array_add(out, JsonFromValue(*list->GetEntry(i)));
    return out;
}

// Enters a stamped container: the counter goes up and becomes both the
// container's stamp and the current stamp of its kind; leaving raises the
// counter once more past every stamp handed out.
class StampVisit {
public:
    StampVisit(uint32_t* stamp, uint32_t* current) : current_(current)
    {
        ++DsStampCounter;
        *current_ = DsStampCounter;
        *stamp = DsStampCounter;
    }
    // Does not put back the previous current stamp. With the counter at 7, entering gives 8 to
    // both the container and the current stamp, and leaving moves the current stamp on to 9, so
    // the container's 8 no longer matches.
    ~StampVisit()
    {
        ++DsStampCounter;
        *current_ = DsStampCounter;
    }
    // A copy would run the destructor a second time and raise the counter again.
    StampVisit(const StampVisit&) = delete;
    StampVisit& operator=(const StampVisit&) = delete;

private:
    uint32_t* current_;
};

// Declared ahead because the calls form a ring: a member's value can lead through JsonFromValue
// and JsonFromMarkedValue back to JsonFromNestedMap, which calls this.
json_object* DsMapMembersToJson(CDS_Map* map);

// A bad reference does not fail the document. An index outside the table, an empty slot and a map
// that is refused entry all give nullptr, which json-c writes as null.
json_object* JsonFromNestedMap(int32_t index)
{
    if (index < 0 || index >= DsMapPool.count) return nullptr;
    CDS_Map* map = DsMapPool.table[index];
    if (map == nullptr) return nullptr;
    // Comes before the stamp, so a refused map leaves stamp and counter alone. If map 0 holds list
    // 2 and that list holds map 0 again, the inner map 0 is refused here and the cycle ends.
    JsonWriteVisit visit(map);
    if (!visit.Entered()) return nullptr;
    StampVisit stamp(&map->visitStamp, &DsCurrentMapStamp);
    return DsMapMembersToJson(map);
}

// The list counterpart of JsonFromNestedMap, with its own pool and current stamp but the same
// counter.
json_object* JsonFromNestedList(int32_t index)
{
    if (index < 0 || index >= DsListPool.count) return nullptr;
    CDS_List* list = DsListPool.table[index];
    if (list == nullptr) return nullptr;
    JsonWriteVisit visit(list);
    if (!visit.Entered()) return nullptr;
    StampVisit stamp(&list->visitStamp, &DsCurrentListStamp);
    return JsonFromDsList(list);
}

int32_t NestedIndex(const RValue& v)
{
    // The range test must precede the cast, since converting a double outside int32 is undefined.
    // 3.7 gives 3; -0.5, 2147483648.0 and NaN (which fails both comparisons) give -1, which the
    // nested writers reject.
    const double d = v.real;
    return d >= 0.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : -1;
}

// The container's pool index travels as a real, and only the mark in the kind word tells it from a
// plain number. JsonFromMarkedValue relies on exactly this combination.
void SetMarked(RValue* out, int32_t index, uint32_t mark)
{
    out->real = index;
    out->flags = 0;
    out->kind = VALUE_REAL | mark;
}

// The writer's service: a nested map or list of a container.
json_object* JsonFromMarkedValue(const RValue& value)
{
    // Taken again at each nesting level while JsonFromDsMap may already hold it on this thread, so
    // the mutex has to be recursive.
    DsMutexScope lock;
    // The whole kind word: a mark on any other kind is no nested container.
    if (value.kind == (VALUE_REAL | kDsNestedMapMark)) return JsonFromNestedMap(NestedIndex(value));
    if (value.kind == (VALUE_REAL | kDsNestedListMark)) return JsonFromNestedList(NestedIndex(value));
    return nullptr;
}

}  // namespace

// ---- values -> JSON ---------------------------------------------------------

void JsonConvert_InstallServices() { g_JsonWriteServices.markedValue = JsonFromMarkedValue; }

json_object* JsonFromDsMap(CDS_Map* map)
{
    DsMutexScope lock;
    // A top-level call answers with an empty object where a nested map would give null, so callers
    // always have an object to print.
    if (map == nullptr) return json_object_new_object();
    // The map written is on the path like any nested one, so a value that
    // marks the map itself is null rather than one more level of copy.
    JsonWriteVisit visit(map);
    if (!visit.Entered()) return json_object_new_object();
    StampVisit stamp(&map->visitStamp, &DsCurrentMapStamp);
    return DsMapMembersToJson(map);
}

namespace {

// The caller must have entered the map already. JSON names are texts, so other kinds of key are
// written by their text form; two keys with equal text end up as one member holding the value met
// last.
json_object* DsMapMembersToJson(CDS_Map* map)
{
    json_object* out = json_object_new_object();
    map->ForEachEntry([out](const DsMapEntry& entry) {
        const RValue& key = entry.key;
        json_object* member = JsonFromValue(entry.value);
        if (key.kind == VALUE_STRING && key.str != nullptr && key.str->text != nullptr) {
            json_object_object_add(out, key.str->text, member);
        } else {
            TextBuffer name;
            AppendValueText(name, key);
            // json-c keeps its own copy of the name, so the buffer can be freed right after the
            // add. The member's reference passes to out.
            json_object_object_add(out, name.base != nullptr ? name.base : "", member);
            TextBuffer_Free(name);
        }
    });
    return out;
}

}  // namespace

// ---- JSON -> script values --------------------------------------------------

void JsonToValue(RValue* out, json_object* json)
{
    // json-c represents JSON null as a null pointer, so a null argument is an ordinary value here.
    const json_type type = json != nullptr ? json_object_get_type(json) : json_type_null;
    if (type == json_type_object) {
        QvObjectBase* object = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        Object_InitPlain(object);
        object->className = "___struct___";
        RValue made{};
        made.obj = object;
        made.flags = 0;
        made.kind = VALUE_OBJECT;
        // The struct goes into out before any member is converted, so the recursion below fills an
        // object that out already refers to.
        ReleaseValue(out);
        CopyValue(out, &made);
        json_object_object_foreach(json, key, member)
        {
            // Has to start as a valid value, because the recursive call releases its target before
            // storing.
            RValue v{{0.0}, 0, VALUE_UNDEFINED};
            JsonToValue(&v, member);
            object->AddValueMember(key, &v, 0);
            ReleaseValue(&v);
        }
        return;
    }
    if (type == json_type_array) {
        const size_t count = json_object_array_length(json);
        RValue made{};
        made.arr = NewArrayObject();
        made.flags = 0;
        made.kind = VALUE_ARRAY;
        ReleaseValue(out);
        *out = made;
        // From the last index down: the first store sizes the array once.
        for (size_t i = count; i-- > 0;) {
            // For three elements the stores run at 2, 1, 0. An empty array skips the loop and
            // leaves out holding the new array.
            RValue v{{0.0}, 0, VALUE_UNDEFINED};
            JsonToValue(&v, json_object_array_get_idx(json, i));
            ArrayStoreValue(out, &v, nullptr, static_cast<int32_t>(i));
            ReleaseValue(&v);
        }
        return;
    }
    ReleaseValue(out);
    out->kind = VALUE_UNDEFINED;
    JsonScalarToValue(json, out);
}

// ---- JSON -> containers -----------------------------------------------------

int32_t JsonToDsMap(json_object* object)
{
    // Held from creation to the last member, so no other holder of the mutex sees the map half
    // filled. An argument that is not an object still yields a new, empty map.
    DsMutexScope lock;
    const int32_t index = DsMap_Create(0);
    JsonFillDsMap(object, DsMapPool.At(index));
    return index;
}

void JsonFillDsMap(json_object* object, CDS_Map* map)
{
    if (object == nullptr || map == nullptr || json_object_get_type(object) != json_type_object) return;
    DsMutexScope lock;
    json_object_object_foreach(object, name, member)
    {
        RValue key{{0.0}, 0, VALUE_UNDEFINED};
        NewStringRecord(&key, name);
        RValue value{{0.0}, 0, VALUE_UNDEFINED};
        const json_type type = member != nullptr ? json_object_get_type(member) : json_type_null;
        // Nested containers are built before the add is tried, because the value needs their
        // index. Filling {"a":{"b":2}} into a map that already has "a" creates a map, has it
        // refused and destroys it again.
        if (type == json_type_object) {
            SetMarked(&value, JsonToDsMap(member), kDsNestedMapMark);
        } else if (type == json_type_array) {
            SetMarked(&value, JsonArrayToNewDsList(member, nullptr), kDsNestedListMark);
        } else {
            JsonScalarToValue(member, &value);
        }
        // A key already present keeps its value; a container made for the
        // refused value is not left behind in the pool.
        if (!map->Add(key, value)) {
            if ((value.kind & kDsNestedMarks) != 0) {
                DsDestroyNested(value);
            } else {
                ReleaseValue(&value);
            }
        } else if ((value.kind & kDsNestedMarks) == 0) {
            // After a successful add, a marked value is left alone: the entry now stands for the
            // nested container.
            ReleaseValue(&value);
        }
        ReleaseValue(&key);
    }
}

void JsonArrayToDsList(json_object* json, const char* name, int32_t listIndex)
{
    if (json != nullptr && name != nullptr) {
        // A missing member, or a json that is not an object, turns json into null, and the list
        // stays unchanged.
        json_object* member = nullptr;
        json = json_object_object_get_ex(json, name, &member) ? member : nullptr;
    }
    if (json == nullptr || json_object_get_type(json) != json_type_array) return;
    DsMutexScope lock;
    const size_t count = json_object_array_length(json);
    for (size_t i = 0; i < count; ++i) {
        json_object* element = json_object_array_get_idx(json, i);
        RValue value{{0.0}, 0, VALUE_UNDEFINED};
        const json_type type = element != nullptr ? json_object_get_type(element) : json_type_null;
        if (element == nullptr) {
            value.kind = VALUE_UNDEFINED;
        } else if (type == json_type_array) {
            SetMarked(&value, JsonArrayToNewDsList(element, nullptr), kDsNestedListMark);
        } else if (type == json_type_object) {
            SetMarked(&value, JsonToDsMap(element), kDsNestedMapMark);
        } else {
            JsonScalarToValue(element, &value);
        }
        // Looked up per element: nested creation can grow the pool table.
        CDS_List* list = DsListPool.At(listIndex);
        if (list == nullptr) {
            ReleaseValue(&value);
            return;
        }
        list->Add(value);
        if ((value.kind & kDsNestedMarks) == 0) ReleaseValue(&value);
    }
}

int32_t JsonArrayToNewDsList(json_object* json, const char* name)
{
    // The new list's index is returned even when json is no array; the list is then empty.
    DsMutexScope lock;
    const int32_t index = DsList_Create();
    JsonArrayToDsList(json, name, index);
    return index;
}

// ---- texts -------------------------------------------------------------------

const char* Json_SkipSpace(const char* text, int32_t step, int32_t count)
{
    // The count is tested before the byte is read, so a count of 0 reads nothing. From the last
    // byte of "x  " with step -1 and count 3, two blanks are passed and the pointer to x is
    // returned.
    for (int32_t i = 0; i < count; ++i, text += step) {
        const unsigned char c = static_cast<unsigned char>(*text);
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return text;
    }
    return text;
}

bool Json_ParseText(const char* text, size_t length, json_object** out)
{
    *out = nullptr;
    // The parser takes an int and is given length + 1, so the largest length accepted is INT_MAX -
    // 1.
    if (text == nullptr || length >= static_cast<size_t>(INT_MAX)) return false;
    // Deep enough for anything the writer makes, bounded for the readers'
    // recursion.
    json_tokener* tokener = json_tokener_new_ex(kJsonMaxWriteDepth + 2);
    if (tokener == nullptr) return false;
    // With the terminator, so a top-level number or literal completes.
    json_object* document = json_tokener_parse_ex(tokener, text, static_cast<int>(length + 1));
    // The parser stops successfully after the first complete value, so the end position is checked
    // too: "{}x" ends at 2 of 3 and is refused.
    const bool ok = json_tokener_get_error(tokener) == json_tokener_success &&
                    json_tokener_get_parse_end(tokener) >= length;
    json_tokener_free(tokener);
    if (!ok) {
        // A refused text such as "{}x" may already have produced a document.
        json_object_put(document);
        return false;
    }
    *out = document;
    return true;
}

void DsMap_ToJsonText(int32_t mapIndex, char** text)
{
    DsMutexScope lock;
    CDS_Map* map = DsMapPool.At(mapIndex);
    if (map == nullptr || text == nullptr) return;
    json_object* document = JsonFromDsMap(map);
    // The printed text belongs to the document, so it is copied before the document is put.
    const char* printed = json_object_to_json_string(document);
    const size_t length = std::strlen(printed);
    char* copy = static_cast<char*>(KV_ALLOC(length + 1, false));
    std::memcpy(copy, printed, length + 1);
    json_object_put(document);
    if (*text != nullptr) KV_FREE(*text);
    *text = copy;
}

int32_t DsMap_FromJsonText(const char* text, int32_t mapIndex)
{
    if (text == nullptr) return -1;
    json_object* document = nullptr;
    // The text "null" parses but has no document, so it counts as a failure here.
    if (!Json_ParseText(text, std::strlen(text), &document) || document == nullptr) return -1;
    // Stays -1 for an array or scalar at the top level, and when the members go to an existing
    // map.
    int32_t result = -1;
    if (json_object_get_type(document) == json_type_object) {
        DsMutexScope lock;
        if (mapIndex < 0) {
            result = JsonToDsMap(document);
        } else {
            JsonFillDsMap(document, DsMapPool.At(mapIndex));
        }
    }
    json_object_put(document);
    return result;
}
