/*
 * Edits the parsed manifest in place: the "variants" section is taken off the root, then the
 * sections of the chosen variant are merged in one at a time. ApplyPackVariant does the lookup and
 * the checks, and MergeSection picks the merge by the JSON kind of both sides. Merged values are
 * shared by reference count, not copied. After a failure the root may already hold some of the
 * sections.
 */
#include "pack_variant.h"

#include <vector>

namespace kvtool {

namespace {

bool Fail(std::string* error, const std::string& path, const std::string& text)
{
    *error = "manifest: " + path + ": " + text;
    return false;
}

bool MergeSection(json_object* root, const char* key, json_object* add, const std::string& path, std::string* error)
{
    json_object* base = nullptr;
    if (!json_object_object_get_ex(root, key, &base)) {
        // Adding hands one reference to the root, so an extra one is taken first; the variant
        // still owns its own and drops it when it is freed.
        json_object_object_add(root, key, json_object_get(add));
        return true;
    }
    if (json_object_is_type(base, json_type_array) && json_object_is_type(add, json_type_array)) {
        for (size_t i = 0; i < json_object_array_length(add); ++i)
            json_object_array_add(base, json_object_get(json_object_array_get_idx(add, i)));
        return true;
    }
    if (json_object_is_type(base, json_type_object) && json_object_is_type(add, json_type_object)) {
        // Replaces whole members and does not merge deeper: {"b": {"x": 1}} with {"b": {"y": 2}}
        // added ends as {"b": {"y": 2}}.
        json_object_object_foreach(add, member, value) json_object_object_add(base, member, json_object_get(value));
        return true;
    }
    return Fail(error, path, "does not match the base section's kind (list or object)");
}

}  // namespace

bool ApplyPackVariant(json_object* root, const std::string& variant, std::string* error)
{
    json_object* variants = nullptr;
    const bool has = json_object_object_get_ex(root, "variants", &variants);
    if (has && !json_object_is_type(variants, json_type_object))
        return Fail(error, "variants", "not an object");
    // Held while the section is taken out of the manifest.
    JsonPtr keep(has ? json_object_get(variants) : nullptr);
    // Happens even when no variant is asked for, so the section never stays in the root.
    if (has) json_object_object_del(root, "variants");
    if (variant.empty()) return true;
    json_object* chosen = nullptr;
    if (!has || !json_object_object_get_ex(variants, variant.c_str(), &chosen))
        return Fail(error, "variants", "no variant named \"" + variant + "\"");
    const std::string path = "variants." + variant;
    if (!json_object_is_type(chosen, json_type_object)) return Fail(error, path, "not an object");
    std::vector<std::string> keys;
    json_object_object_foreach(chosen, key, value)
    {
        (void)value;
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        if (key == "variants") return Fail(error, path + ".variants", "variants do not nest");
        json_object* add = nullptr;
        json_object_object_get_ex(chosen, key.c_str(), &add);
        if (!MergeSection(root, key.c_str(), add, path + "." + key, error)) return false;
    }
    return true;
}

}  // namespace kvtool
