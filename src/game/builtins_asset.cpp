// The asset built-ins: an asset's index and kind by name, and the tag
// built-ins over the tag manager. Assets are given by name (looked up across
// every kind) or by index with a kind argument; tags by one string or an
// array of strings. Arguments are checked in a fixed order: the count, then
// the asset, then the tags, so each mistake gets its own message.
#include "game/builtins_asset.h"

#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "game/asset_tags.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/asset_lookup.h"
#include "vm/builtin_registry.h"
#include "vm/constants.h"
#include "vm/runtime_error.h"

namespace {

// Reads value.str directly, so the caller must have checked that the kind is VALUE_STRING. A null
// string or null text reads as empty text, which means callers never see a null pointer.
const char* StringText(const RValue& value)
{
    return value.str != nullptr && value.str->text != nullptr ? value.str->text : "";
}

// An asset argument resolved to an index and a kind.
struct AssetRef {
    // Both fields hold their "nothing resolved" values until AssetFromArguments fills them.
    int32_t index = -1;
    int32_t kind = kAssetUnknown;
};

// A name is looked up across every kind; an index needs the kind argument at
// kindArg, else the call raises "<name>() - asset type argument is required"
// (false while errors are suppressed).
bool AssetFromArguments(AssetRef* ref, const char* builtin, int32_t argc, RValue* args, int32_t assetArg,
                        int32_t kindArg)
{
    const RValue& asset = ArgValue(args, assetArg);
    if (asset.Kind() == VALUE_STRING) {
        // A name gives true whatever the lookup found, so an unknown name isn't an argument error
        // here; the operation that gets the ref decides what to answer for it. A kind argument
        // passed along with a name is not read.
        ref->index = FindAssetByName(StringText(asset), &ref->kind);
        return true;
    }
    // kindArg counts from 0, so the call needs at least kindArg + 1 arguments. For asset_add_tags
    // kindArg is 2: an index with tags gives argc 2, and 2 <= 2 raises, while argc 3 goes on.
    if (argc <= kindArg) {
        RaiseRuntimeError("%s() - asset type argument is required", builtin);
        return false;
    }
    ref->index = GetArgInt32(args, assetArg);
    ref->kind = GetArgInt32(args, kindArg);
    return true;
}

// Both bounds are inclusive. On false the error has already been raised, so the caller just
// returns with the default it put in the result.
bool CountIn(int32_t argc, int32_t low, int32_t high, const char* builtin)
{
    if (argc >= low && argc <= high) return true;
    RaiseRuntimeError("%s() - wrong number of arguments", builtin);
    return false;
}

// Collects the text pointers into items before building the array, so the texts must stay valid
// until NewArrayValueMixed has run.
void SetTextArray(RValue& result, const std::vector<const char*>& texts)
{
    std::vector<MixedArrayItem> items;
    items.reserve(texts.size());
    for (const char* text : texts) items.push_back(MixedArrayItem{0.0, text});
    NewArrayValueMixed(&result, static_cast<int32_t>(items.size()), items.data());
}

// The array is built from doubles, so the indices are widened first; a double holds every int32_t
// exactly.
void SetIndexArray(RValue& result, const std::vector<int32_t>& indices)
{
    std::vector<double> reals(indices.begin(), indices.end());
    NewArrayValue(&result, static_cast<int32_t>(reals.size()), reals.data());
}

// The shared body of the add, remove and test built-ins: asset (argument 0),
// tags (argument 1), optional kind (argument 2).
template <class Operation>
void TagOperation(RValue& result, int32_t argc, RValue* args, const char* builtin, const char* tagsName,
                  Operation operation)
{
    // The 0 is stored before any check, so a wrong count, a missing kind or bad tags all leave a
    // defined result.
    SetReal(result, 0);
    if (!CountIn(argc, 2, 3, builtin)) return;
    AssetRef asset;
    if (!AssetFromArguments(&asset, builtin, argc, args, 0, 2)) return;
    std::vector<const char*> tags;
    // The two names serve different messages: builtin labels the raised count and kind errors,
    // tagsName the console warnings about the tags argument.
    if (!Tags_FromArgument(args, 1, tagsName, &tags)) return;
    // An array with no strings in it still reaches the operation, with a count of 0. The tag
    // pointers belong to the argument and are used only during this call.
    SetReal(result, operation(asset, tags.data(), static_cast<int32_t>(tags.size())) ? 1 : 0);
}

void F_AssetGetIndex(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The -1 stands unless FindAssetOrConstant writes the result itself.
    SetReal(result, -1);
    FindAssetOrConstant(GetArgString(args, 0), &result);
}

void F_AssetGetType(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    int32_t kind = kAssetUnknown;
    // Only the kind is wanted, so the returned index is dropped. It starts as kAssetUnknown, which
    // is the answer when the lookup does not set it.
    FindAssetByName(GetArgString(args, 0), &kind);
    SetReal(result, kind);
}

void F_AssetAddTags(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    TagOperation(result, argc, args, "asset_add_tags", "asset_add_tags",
                 [](const AssetRef& a, const char** tags, int32_t n) {
                     // A negative index stops here and answers 0, so tags are never added under an
                     // asset that does not exist. The remove and test operations pass the index on
                     // without this check.
                     return a.index >= 0 && TagManager_AddTags(a.index, a.kind, tags, n);
                 });
}

void F_AssetRemoveTags(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    TagOperation(result, argc, args, "asset_remove_tags", "asset_remove_tags",
                 [](const AssetRef& a, const char** tags, int32_t n) {
                     return TagManager_RemoveTags(a.index, a.kind, tags, n);
                 });
}

void F_AssetHasTags(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Asset_HasTags(result, argc, args, true);
}

void F_AssetHasAnyTag(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Asset_HasTags(result, argc, args, false);
}

void F_AssetGetTags(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // An empty array is stored first, so a script that loops over the result gets an array on
    // every early return too.
    NewArrayValue(&result, 0, nullptr);
    if (!CountIn(argc, 1, 2, "asset_get_tags")) return;
    AssetRef asset;
    if (!AssetFromArguments(&asset, "asset_get_tags", argc, args, 0, 1)) return;
    const AssetTagList* list = TagManager_GetTags(asset.index, asset.kind);
    if (list == nullptr) return;
    // The temporary vector copies the pointers from the list, not the texts, so the list must stay
    // unchanged until the result has been built.
    SetTextArray(result, std::vector<const char*>(list->tags, list->tags + list->count));
}

void F_AssetClearTags(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!CountIn(argc, 1, 2, "asset_clear_tags")) return;
    AssetRef asset;
    // There is no tags argument here, so the optional kind sits at position 1 instead of 2.
    if (!AssetFromArguments(&asset, "asset_clear_tags", argc, args, 0, 1)) return;
    SetReal(result, TagManager_ClearTags(asset.index, asset.kind) ? 1 : 0);
}

void F_TagGetAssetIds(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    NewArrayValue(&result, 0, nullptr);
    if (!CountIn(argc, 2, 2, "tag_get_asset_ids")) return;
    std::vector<const char*> tags;
    if (!Tags_FromArgument(args, 0, "tag_get_asset_ids", &tags)) return;
    const int32_t kind = GetArgInt32(args, 1);
    // The kind goes between the tags and their count in this call, unlike the other tag manager
    // calls, where the count directly follows the tags.
    SetIndexArray(result, TagManager_GetAssetIds(tags.data(), kind, static_cast<int32_t>(tags.size())));
}

void F_TagGetAssets(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    NewArrayValue(&result, 0, nullptr);
    if (!CountIn(argc, 1, 1, "tag_get_assets")) return;
    std::vector<const char*> tags;
    if (!Tags_FromArgument(args, 0, "tag_get_assets", &tags)) return;
    // The tag manager works with indices and kinds, so AssetNameByIndex is handed over to turn its
    // matches into names.
    SetTextArray(result, TagManager_GetAssetNames(tags.data(), static_cast<int32_t>(tags.size()), AssetNameByIndex));
}

}  // namespace

bool Tags_FromArgument(RValue* args, int32_t i, const char* builtin, std::vector<const char*>* tags)
{
    // Clearing first means a false return leaves an empty list, never tags from an earlier use of
    // the vector.
    tags->clear();
    const RValue& value = ArgValue(args, i);
    if (value.Kind() == VALUE_STRING) {
        tags->push_back(StringText(value));
        return true;
    }
    // An array value with a null pointer fails this test and ends in the last warning, the same as
    // a value of the wrong kind.
    if (value.Kind() == VALUE_ARRAY && value.arr != nullptr) {
        const RefDynamicArrayOfRValue* array = value.arr;
        if (array->items == nullptr) {
            DebugConsole->Output("%s: array parameter %d invalid\n", builtin, i + 1);
            return false;
        }
        // An array holding "a", 5 and "b" gives the two tags "a" and "b". One of length 0 with an
        // items pointer gives none and still counts as success.
        for (int32_t k = 0; k < array->length; ++k)
            if (array->items[k].Kind() == VALUE_STRING) tags->push_back(StringText(array->items[k]));
        return true;
    }
    DebugConsole->Output("%s: parameter %d should be string or array of strings\n", builtin, i + 1);
    return false;
}

void Asset_HasTags(RValue& result, int32_t argc, RValue* args, bool all)
{
    const char* builtin = all ? "asset_has_tag" : "asset_has_any_tag";
    // The flag is captured by the lambda, so both tests share one body and differ only in what
    // TagManager_HasTags is told: every tag or just one.
    TagOperation(result, argc, args, builtin, "asset_has_tag", [all](const AssetRef& a, const char** tags, int32_t n) {
        return TagManager_HasTags(a.index, a.kind, tags, n, all);
    });
}

void InitAssetFunctions()
{
    // For the tag built-ins the count given here is the lowest one their CountIn accepts; the
    // optional kind argument comes on top of it.
    RegisterBuiltinFunction("asset_get_index", F_AssetGetIndex, 1, 0);
    RegisterBuiltinFunction("asset_get_type", F_AssetGetType, 1, 0);
    RegisterBuiltinFunction("asset_get_tags", F_AssetGetTags, 1, 0);
    RegisterBuiltinFunction("asset_add_tags", F_AssetAddTags, 2, 0);
    RegisterBuiltinFunction("asset_remove_tags", F_AssetRemoveTags, 2, 0);
    RegisterBuiltinFunction("asset_has_tags", F_AssetHasTags, 2, 0);
    RegisterBuiltinFunction("asset_has_any_tag", F_AssetHasAnyTag, 2, 0);
    RegisterBuiltinFunction("asset_clear_tags", F_AssetClearTags, 1, 0);
    RegisterBuiltinFunction("tag_get_asset_ids", F_TagGetAssetIds, 2, 0);
    RegisterBuiltinFunction("tag_get_assets", F_TagGetAssets, 1, 0);
}
