// Reading the korvelt-pack manifest's JSON with errors that name the field.
//
// A PackFields reads the members of one JSON object. Every getter leaves its
// output untouched when the member is absent; a member of the wrong type or
// out of range records an error naming its path ("objects[2].depth") and
// makes every later getter a no-op, so a section reads as a flat list of
// getters followed by one Done(). Done() also rejects members nobody asked
// for, which catches misspelt keys instead of silently ignoring them.
#pragma once

#include <json-c/json.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvtool {

struct JsonDeleter {
    void operator()(json_object* o) const { json_object_put(o); }
};
using JsonPtr = std::unique_ptr<json_object, JsonDeleter>;

// Parses JSON text; null with *error naming the line and the fault.
JsonPtr ParseJson(const std::string& text, std::string* error);

// The first error of a manifest read; later ones are dropped.
struct PackError {
    std::string text;
    bool Failed() const { return !text.empty(); }
    bool Set(const std::string& message)
    {
        if (text.empty()) text = "manifest: " + message;
        return false;
    }
};

class PackFields {
public:
    // A missing object (null) reads as an empty one; any other non-object is an error.
    PackFields(json_object* object, std::string path, PackError* error);

    const std::string& Path() const { return path_; }
    bool Failed() const { return error_->Failed(); }
    std::string PathOf(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
    bool Has(const char* key);
    // The raw member (marked as read); null when absent.
    json_object* Raw(const char* key);

    void Int(const char* key, int64_t* out, int64_t min, int64_t max);
    template <class T>
    void Int(const char* key, T* out)
    {
        int64_t v = 0;
        if (!Has(key)) return;
        Int(key, &v, int64_t(std::numeric_limits<T>::min()), int64_t(std::numeric_limits<T>::max()));
        if (!error_->Failed()) *out = T(v);
    }
    void Float(const char* key, float* out);
    void Bool(const char* key, bool* out);
    void BoolInt(const char* key, int32_t* out);  // a bool stored as 0/1
    void Text(const char* key, std::string* out, bool allowEmpty = true);
    // A JSON array; null when absent or on a type error.
    json_object* Array(const char* key);
    // A colour: an integer, or "#RRGGBB" text (stored as 0xBBGGRR).
    void Colour(const char* key, int32_t* out);

    // Records an error about a member of this object.
    bool Fail(const char* key, const std::string& message) { return error_->Set(PathOf(key) + ": " + message); }
    // Rejects unknown members; true when nothing failed.
    bool Done();

private:
    json_object* Member(const char* key, json_type type, const char* expected);

    json_object* object_;
    std::string path_;
    PackError* error_;
    std::set<std::string> read_;
};

// "path[i]"
std::string IndexPath(const std::string& path, size_t index);

}  // namespace kvtool
