// The "effects" section: effect descriptions, each a name and its JSON text,
// given inline ("json": an object, written as its text) or as a file beside
// the manifest ("file").
#include <fstream>
#include <sstream>

#include "effects_chunk_writer.h"
#include "pack_context.h"

namespace kvtool {

bool PackEffects(PackContext& ctx, json_object* list)
{
    std::map<std::string, int32_t> names;
    if (!PackCollectNames(ctx, list, "effects", &names)) return false;
    std::vector<EffectSpec> effects;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        PackFields f(json_object_array_get_idx(list, i), IndexPath("effects", i), &ctx.error);
        EffectSpec e;
        f.Text("name", &e.name, false);
        const bool inline_ = f.Has("json");
        const bool file = f.Has("file");
        if (inline_ == file) return f.Fail("json", "give either json or file");
        if (inline_) {
            json_object* json = f.Raw("json");
            e.json = json_object_to_json_string_ext(json, JSON_C_TO_STRING_PLAIN);
        } else {
            std::string path;
            f.Text("file", &path, false);
            std::ifstream in(ctx.folder + "/" + path, std::ios::binary);
            if (!in) return f.Fail("file", "cannot read " + path);
            std::ostringstream text;
            text << in.rdbuf();
            e.json = text.str();
            if (e.json.find('\0') != std::string::npos) return f.Fail("file", path + " holds a NUL byte");
        }
        if (ctx.error.Failed() || !f.Done()) return false;
        effects.push_back(std::move(e));
    }
    SetEffectsChunk(*ctx.writer, std::move(effects));
    return true;
}

}  // namespace kvtool
