// The JSON object.
//
// "parse" hands json-c the text together with its terminator: with the bare
// byte length the tokener waits for more input after a top-level number or
// literal ("123", "null", "true" would never complete). A tokener that stops
// before the last text byte left characters it could not take.
#include "objmodel/std_json.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <json-c/json.h>

#include "core/global_object.h"
#include "objmodel/char_tables.h"
#include "objmodel/exceptions.h"
#include "objmodel/json_write.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/standard_setup.h"

namespace {

// Gives scripts a JSON object whose two functions sit on json-c. Parsing turns the argument into
// text, runs the tokener over it, sorts failures into a TypeError or a SyntaxError, and only then
// builds the script value; printing goes the opposite way through a json-c document. The two
// deleters below let every return path give back what json-c handed out.
struct TokenerFree {
    void operator()(json_tokener* t) const { json_tokener_free(t); }
};
// json_object_put gives up one reference; the tree is freed when the last one goes.
struct DocumentPut {
    void operator()(json_object* j) const { json_object_put(j); }
};
using TokenerPtr = std::unique_ptr<json_tokener, TokenerFree>;
using DocumentPtr = std::unique_ptr<json_object, DocumentPut>;

}  // namespace

void JsonParse(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    RValue text;
    const int code = ToStringValue(&text, StdArg(argc, args, 0));
    if (code == kConvertException) return;
    if (code != kConvertOk || text.Kind() != VALUE_STRING) {
        if (code == kConvertOk) ReleaseValue(&text);
        ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    const char* chars = text.str != nullptr && text.str->text != nullptr ? text.str->text : "";
    const size_t length = std::strlen(chars);
    // The terminator is counted too, so the longest accepted text, 2147483646 bytes, passes
    // exactly 2147483647.
    if (length >= static_cast<size_t>(INT32_MAX)) {  // json-c takes an int length
        ReleaseValue(&text);
        ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }

    TokenerPtr tokener(json_tokener_new());
    DocumentPtr document(json_tokener_parse_ex(tokener.get(), chars, static_cast<int>(length + 1)));
    // Position and error live in the tokener, so both are read before it is reset.
    const size_t stop = json_tokener_get_parse_end(tokener.get());
    const json_tokener_error error = json_tokener_get_error(tokener.get());
    ReleaseValue(&text);
    tokener.reset();
    if (stop < length) {
        char message[128];
        std::snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input",
                      static_cast<int>(stop));
        ThrowSyntaxError(message);
        return;
    }
    // Text cut short, such as "[1,", is read to its end (stop 3, length 3) and fails here. A null
    // document is no sign of failure, since the literal "null" also yields one.
    if (error != json_tokener_success) {
        ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    RValue value{{0.0}, 0, VALUE_UNDEFINED};
    JsonToValue(document.get(), &value);
    StdSetUndefined(result);
    *result = value;
}

void JsonStringify(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // The document owns the printed text, so it must live until StdSetString has run.
    DocumentPtr document(JsonFromValue(StdArg(argc, args, 0)));
    StdSetString(result, json_object_to_json_string(document.get()));
}

void InitJSONObject()
{
    QvObjectBase* json = NewStandardPrototype("JSON");
    AddStandardMethod(json, "parse", JsonParse, 0);
    AddStandardMethod(json, "stringify", JsonStringify, 0);
    if (GlobalObject != nullptr) GlobalObject->AddObjectMember("JSON", json, 0);
}
