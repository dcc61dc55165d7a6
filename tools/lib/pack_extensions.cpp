// The "extensions" section: extension packages, each with its files (the
// library's file name, initialisation and finalisation functions) and the
// functions they export, written as the EXTN chunk. The library itself is
// not packed: it is put beside the data file (tests/games/<name>/extensions
// names the copies the game runner makes of the test extension library).
//
//   {"name": "ext_test", "files": [{"file": "testext.so", "init": "ext_init",
//     "final": "ext_final", "functions": [{"name": "ext_add", "id": 1,
//     "external": "fx_sum2", "args": ["real", "real"], "result": "real"}]}]}
#include "extensions_chunk_writer.h"
#include "pack_context.h"

namespace kvtool {
namespace {

bool Kind(PackFields& f, const char* key, const std::string& text, uint32_t* out)
{
    if (text == "real") *out = 2;
    else if (text == "string") *out = 1;
    else return f.Fail(key, "\"" + text + "\" is not \"real\" or \"string\"");
    return true;
}

bool PackFunction(PackContext& ctx, json_object* json, const std::string& path, ExtensionFunctionSpec* out)
{
    PackFields f(json, path, &ctx.error);
    if (!f.Has("name")) return f.Fail("name", "required");
    f.Text("name", &out->name, false);
    f.Int("id", &out->id);
    f.Int("callType", &out->callType);
    out->externalName = out->name;
    f.Text("external", &out->externalName, false);
    std::string result = "real";
    f.Text("result", &result, false);
    if (!f.Failed() && !Kind(f, "result", result, &out->resultKind)) return false;
    json_object* args = f.Array("args");
    for (size_t k = 0; args && k < json_object_array_length(args); ++k) {
        json_object* item = json_object_array_get_idx(args, k);
        if (!json_object_is_type(item, json_type_string)) return f.Fail("args", "kinds are \"real\" or \"string\"");
        uint32_t kind = 0;
        if (!Kind(f, "args", json_object_get_string(item), &kind)) return false;
        out->argumentKinds.push_back(kind);
    }
    return f.Done();
}

bool PackFile(PackContext& ctx, json_object* json, const std::string& path, ExtensionFileSpec* out)
{
    PackFields f(json, path, &ctx.error);
    if (!f.Has("file")) return f.Fail("file", "required");
    f.Text("file", &out->fileName, false);
    f.Text("init", &out->initName);
    f.Text("final", &out->finalName);
    f.Int("kind", &out->kind);
    json_object* functions = f.Array("functions");
    for (size_t k = 0; functions && k < json_object_array_length(functions); ++k) {
        out->functions.emplace_back();
        if (!PackFunction(ctx, json_object_array_get_idx(functions, k), IndexPath(f.PathOf("functions"), k),
                          &out->functions.back()))
            return false;
    }
    return f.Done();
}

}  // namespace

bool PackExtensions(PackContext& ctx, json_object* list)
{
    std::vector<ExtensionPackageSpec> packages(json_object_array_length(list));
    for (size_t i = 0; i < packages.size(); ++i) {
        ExtensionPackageSpec& p = packages[i];
        PackFields f(json_object_array_get_idx(list, i), IndexPath("extensions", i), &ctx.error);
        if (!f.Has("name")) return f.Fail("name", "required");
        f.Text("name", &p.name, false);
        f.Text("secondName", &p.secondName);
        f.Text("thirdName", &p.thirdName);
        json_object* files = f.Array("files");
        for (size_t k = 0; files && k < json_object_array_length(files); ++k) {
            p.files.emplace_back();
            if (!PackFile(ctx, json_object_array_get_idx(files, k), IndexPath(f.PathOf("files"), k), &p.files.back()))
                return false;
        }
        if (!f.Done()) return false;
    }
    SetExtensionsChunk(*ctx.writer, std::move(packages));
    return true;
}

}  // namespace kvtool
