// The "shaders" section: game shaders made from a vertex and a fragment GLSL
// file beside the manifest, indexed in the order the manifest lists them.
#include <fstream>
#include <sstream>

#include "pack_context.h"
#include "shaders_chunk_writer.h"

namespace kvtool {

namespace {

// The whole text of `file` beside the manifest; false on the member `key`.
bool ReadText(PackContext& ctx, PackFields& f, const char* key, std::string* out)
{
    std::string file;
    f.Text(key, &file, false);
    // Stops before the path is built from a file name that could not be read.
    if (ctx.error.Failed()) return false;
    // Binary mode keeps the line endings as they are in the file.
    std::ifstream in(ctx.folder + "/" + file, std::ios::binary);
    if (!in) return f.Fail(key, "cannot read " + file);
    std::ostringstream text;
    text << in.rdbuf();
    *out = text.str();
    // A NUL inside the text would cut the source short wherever it is handled as a C string.
    if (out->find('\0') != std::string::npos) return f.Fail(key, file + " holds a NUL byte");
    return true;
}

}  // namespace

// Shaders are gathered in a local vector and handed over together, so an error in one of them
// leaves the chunk unset.
bool PackShaders(PackContext& ctx, json_object* list)
{
    std::map<std::string, int32_t> names;
    if (!PackCollectNames(ctx, list, "shaders", &names)) return false;
    std::vector<ShaderSpec> shaders;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        PackFields f(json_object_array_get_idx(list, i), IndexPath("shaders", i), &ctx.error);
        std::string name, vertex, fragment;
        f.Text("name", &name, false);
        if (!f.Has("vertex") || !f.Has("fragment")) return f.Fail("vertex", "a shader needs vertex and fragment");
        if (!ReadText(ctx, f, "vertex", &vertex) || !ReadText(ctx, f, "fragment", &fragment)) return false;
        // Stays 0 when the manifest gives no pair.
        int32_t pair = 0;
        f.Int("pair", &pair);
        if (pair < 0 || pair > 2) return f.Fail("pair", "must be 0, 1 or 2");
        // Builds the whole record from the sources first; a manifest list of attributes is applied
        // on top of it afterwards.
        ShaderSpec s = GLSLShader(name, vertex, fragment, pair);
        if (json_object* attributes = f.Array("attributes")) {
            // A given list replaces the attributes in the record instead of adding to them, so an
            // empty list leaves none. Without the member they stay as GLSLShader returned them.
            s.attributes.clear();
            for (size_t k = 0; k < json_object_array_length(attributes); ++k) {
                json_object* a = json_object_array_get_idx(attributes, k);
                if (!json_object_is_type(a, json_type_string)) return f.Fail("attributes", "names must be strings");
                s.attributes.push_back(json_object_get_string(a));
            }
        }
        if (!f.Done()) return false;
        shaders.push_back(std::move(s));
    }
    SetShadersChunk(*ctx.writer, std::move(shaders));
    return true;
}

}  // namespace kvtool
