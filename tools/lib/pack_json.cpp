/*
 * Parses manifest text into a json-c tree and reads checked, typed members out of one object at a
 * time. The getters fetch through Raw, some by way of Member, and Raw notes each key it finds in
 * read_. Done then compares the object's keys with that set, so it has to come after the last
 * getter. Errors go into the PackError passed to the constructor, which readers of nested objects
 * can share, so that a failure in one stops the others.
 */
#include "pack_json.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kvtool {

JsonPtr ParseJson(const std::string& text, std::string* error)
{
    std::unique_ptr<json_tokener, decltype(&json_tokener_free)> tok(json_tokener_new(), json_tokener_free);
    // The length includes the terminating NUL, which tells the tokener that the input has ended;
    // without it a bare top-level number would stay unfinished. root takes ownership at once, so a
    // tree is released on the error path too.
    JsonPtr root(json_tokener_parse_ex(tok.get(), text.c_str(), int(text.size()) + 1));
    const json_tokener_error status = json_tokener_get_error(tok.get());
    // A document that is just null parses successfully to a null pointer and is reported as "empty
    // document" below.
    if (root && status == json_tokener_success) return root;
    size_t end = json_tokener_get_parse_end(tok.get());
    if (end > text.size()) end = text.size();
    size_t line = 1;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n') ++line;
    *error = "manifest: JSON syntax error on line " + std::to_string(line) + ": " +
             (status == json_tokener_success ? "empty document" : json_tokener_error_desc(status));
    return nullptr;
}

std::string IndexPath(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

PackFields::PackFields(json_object* object, std::string path, PackError* error)
    : object_(object), path_(std::move(path)), error_(error)
{
    if (object_ && !json_object_is_type(object_, json_type_object)) {
        error_->Set((path_.empty() ? std::string("the manifest") : path_) + ": expected a JSON object");
        object_ = nullptr;
    }
}

// Does not mark the key as read, so a member only tested here is still rejected by Done. A member
// holding JSON null counts as present, though Raw returns null for it.
bool PackFields::Has(const char* key)
{
    json_object* v = nullptr;
    return object_ && json_object_object_get_ex(object_, key, &v);
}

json_object* PackFields::Raw(const char* key)
{
    json_object* v = nullptr;
    if (!object_ || !json_object_object_get_ex(object_, key, &v)) return nullptr;
    read_.insert(key);
    return v;
}

json_object* PackFields::Member(const char* key, json_type type, const char* expected)
{
    if (error_->Failed()) return nullptr;
    json_object* v = Raw(key);
    if (!v) return nullptr;
    if (!json_object_is_type(v, type)) {
        Fail(key, std::string("expected ") + expected);
        return nullptr;
    }
    return v;
}

void PackFields::Int(const char* key, int64_t* out, int64_t min, int64_t max)
{
    json_object* v = Member(key, json_type_int, "an integer");
    if (!v) return;
    // json-c does not clear errno, so an ERANGE left by an earlier call would otherwise count as a
    // failure here.
    errno = 0;
    const int64_t n = json_object_get_int64(v);
    if (errno == ERANGE || n < min || n > max) {
        Fail(key, "value out of range " + std::to_string(min) + " to " + std::to_string(max));
        return;
    }
    *out = n;
}

void PackFields::Float(const char* key, float* out)
{
    if (error_->Failed()) return;
    json_object* v = Raw(key);
    if (!v) return;
    if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int)) {
        Fail(key, "expected a number");
        return;
    }
    const double d = json_object_get_double(v);
    // Tested after narrowing: 1e39 is finite as a double but infinite as a float.
    if (!std::isfinite(float(d))) {
        Fail(key, "number out of range");
        return;
    }
    *out = float(d);
}

void PackFields::Bool(const char* key, bool* out)
{
    if (error_->Failed()) return;
    json_object* v = Raw(key);
    if (!v) return;
    if (json_object_is_type(v, json_type_boolean)) {
        *out = json_object_get_boolean(v);
    } else if (json_object_is_type(v, json_type_int) && (json_object_get_int64(v) == 0 || json_object_get_int64(v) == 1)) {
        *out = json_object_get_int64(v) == 1;
    } else {
        Fail(key, "expected true or false");
    }
}

void PackFields::BoolInt(const char* key, int32_t* out)
{
    // Starts from the current value so that an absent member keeps it, normalised to 0 or 1.
    bool b = *out != 0;
    Bool(key, &b);
    *out = b ? 1 : 0;
}

void PackFields::Text(const char* key, std::string* out, bool allowEmpty)
{
    json_object* v = Member(key, json_type_string, "a string");
    if (!v) return;
    // The explicit length keeps text after an embedded NUL.
    std::string s(json_object_get_string(v), size_t(json_object_get_string_len(v)));
    if (!allowEmpty && s.empty()) {
        Fail(key, "must not be empty");
        return;
    }
    *out = std::move(s);
}

json_object* PackFields::Array(const char* key) { return Member(key, json_type_array, "an array"); }

// An integer is stored as given, already in 0xBBGGRR order, while text is swapped: "#FF8000"
// becomes 0x0080FF.
void PackFields::Colour(const char* key, int32_t* out)
{
    if (error_->Failed()) return;
    json_object* v = Raw(key);
    if (!v) return;
    if (json_object_is_type(v, json_type_int)) {
        const int64_t n = json_object_get_int64(v);
        if (n < 0 || n > 0xFFFFFF) {
            Fail(key, "colour out of range 0 to 0xFFFFFF");
            return;
        }
        *out = int32_t(n);
        return;
    }
    const char* s = json_object_is_type(v, json_type_string) ? json_object_get_string(v) : nullptr;
    bool hex = s && s[0] == '#' && std::strlen(s) == 7;
    // strtol would stop quietly at the first bad character, so all six digits are checked
    // beforehand.
    for (int i = 1; hex && i < 7; ++i) hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!hex) {
        Fail(key, "expected a colour: an integer or \"#RRGGBB\"");
        return;
    }
    const long rgb = std::strtol(s + 1, nullptr, 16);
    // Stored with red in the low byte.
    *out = int32_t(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

bool PackFields::Done()
{
    if (error_->Failed()) return false;
    if (!object_) return true;
    json_object_object_foreach(object_, key, value)
    {
        (void)value;
        if (!read_.count(key)) return Fail(key, "unknown field");
    }
    return true;
}

}  // namespace kvtool
