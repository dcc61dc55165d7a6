// json_encode / json_decode work on maps (nested maps and lists included);
// json_stringify / json_parse on any script value.
#include "data/builtins_json.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <json-c/json.h>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/json_convert.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Converts between script values and JSON text through json-c documents. The decoding side first
// makes sure the text has an object at its root, wrapping it with this helper where needed, then
// parses it and builds a map; the encoding side builds a document and prints it. Each handler owns
// the document it gets and releases it with json_object_put after its last use. The helper formats
// twice, first to measure and then to write, so text of any ordinary length fits.
std::string WrapAsDefault(const char* format, const char* text)
{
    const int length = std::snprintf(nullptr, 0, format, text);
    std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, format, text);
    return out;
}

// The text json_decode parses: objects as they are, arrays and anything else
// wrapped under "default".
std::string DecodeText(const char* text)
{
    if (static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text += 3;
    const size_t length = std::strlen(text);
    if (length > 0) {
        const int32_t count = static_cast<int32_t>(length < 0x7FFFFFFF ? length : 0x7FFFFFFF);
        const char* first = Json_SkipSpace(text, 1, count);
        const char* last = Json_SkipSpace(text + length - 1, -1, count);
        // Blank text has no first or last character to look at, so the bounds are tested before
        // either pointer is read; such text is wrapped as a string.
        const bool inside = first < text + length && last >= text;
        if (inside && *first == '{' && *last == '}') return std::string(text, length);
        // For example, [1,2] becomes { "default" : [1,2] }, still a list, while the bare word abc
        // ends up in quotes below.
        if (inside && *first == '[' && *last == ']') return WrapAsDefault("{ \"default\" : %s }", text);
    }
    return WrapAsDefault("{ \"default\" : \"%s\" }", text);
}

}  // namespace

void F_JsonEncode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const int32_t index = argc > 0 ? GetArgInt32(args, 0) : -1;
    // Held to the end of the function, so the map found in the pool stays guarded while it is
    // converted.
    DsMutexScope lock;
    CDS_Map* map = DsMapPool.At(index);
    if (map == nullptr) {
        CreateStringValue(&result, "");
        return;
    }
    json_object* document = JsonFromDsMap(map);
    // The printed text belongs to the document, so the release has to come after this call.
    CreateStringValue(&result, json_object_to_json_string(document));
    json_object_put(document);
}

void F_JsonDecode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Stands as the answer for each early return and for a root that is not an object.
    SetReal(result, -1);
    std::string text;
    if (argc > 0 && args[0].Kind() == VALUE_STRING) {
        if (args[0].str == nullptr || args[0].str->text == nullptr) return;
        text = DecodeText(args[0].str->text);
    } else {
        // The largest double prints as 309 digits, a point and 2 decimals; with a sign and the 18
        // characters around it that is 331, which fits. 3.14159 is stored as the string "3.14",
        // and a call without arguments as "0.00".
        char number[400];
        std::snprintf(number, sizeof number, "{ \"default\" : \"%.2f\" }", argc > 0 ? GetArgReal(args, 0) : 0.0);
        text = number;
    }
    json_object* document = nullptr;
    // Text such as {abc} passes the brace test unparsed, so a syntax error shows up only here.
    if (!Json_ParseText(text.c_str(), text.size(), &document)) {
        // Once more with the whole text as the default string.
        const std::string again = WrapAsDefault("{ \"default\" : \"%s\" }", text.c_str());
        if (!Json_ParseText(again.c_str(), again.size(), &document)) return;
    }
    if (document == nullptr) return;
    if (json_object_get_type(document) == json_type_object) SetReal(result, JsonToDsMap(document));
    json_object_put(document);
}

void F_JsonStringify(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1) {
        RaiseRuntimeError("json_stringify expects a parameter");
        return;
    }
    json_object* document = JsonFromValue(args[0]);
    CreateStringValue(&result, json_object_to_json_string(document));
    json_object_put(document);
}

void F_JsonParse(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The old content is released before the kind is overwritten, and undefined is then what
    // remains if an error is raised below.
    ReleaseValue(&result);
    result.flags = 0;
    result.kind = VALUE_UNDEFINED;
    if (argc < 1 || args[0].Kind() != VALUE_STRING) {
        RaiseRuntimeError("json_parse : expects a string argument");
        return;
    }
    const char* text = args[0].str != nullptr && args[0].str->text != nullptr ? args[0].str->text : "";
    json_object* document = nullptr;
    if (!Json_ParseText(text, std::strlen(text), &document)) {
        RaiseRuntimeError("JSON parse error");
        return;
    }
    // json-c represents a JSON null as a null pointer, so document may be null after a successful
    // parse; json_object_put accepts that too.
    JsonToValue(&result, document);
    json_object_put(document);
}
