#include "pack_manifest.h"

#include <json-c/json.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace kvtool {

namespace {

struct JsonDeleter {
    void operator()(json_object* o) const { json_object_put(o); }
};

json_object* Member(json_object* o, const char* key)
{
    json_object* v = nullptr;
    return o && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

int64_t Int(json_object* o, const char* key, int64_t fallback)
{
    json_object* v = Member(o, key);
    return v ? json_object_get_int64(v) : fallback;
}

std::string Text(json_object* o, const char* key, const std::string& fallback)
{
    json_object* v = Member(o, key);
    return v && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : fallback;
}

bool ReadFile(const std::string& path, std::string* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

}  // namespace

bool LoadPackManifest(const std::string& json, const std::string& folder, DataFileWriter* w, std::string* error)
{
    std::unique_ptr<json_object, JsonDeleter> root(json_tokener_parse(json.c_str()));
    if (!root || !json_object_is_type(root.get(), json_type_object)) {
        *error = "manifest: not a JSON object";
        return false;
    }
    if (json_object* h = Member(root.get(), "header")) {
        HeaderSpec& s = w->header;
        s.version = uint8_t(Int(h, "version", s.version));
        s.majorVersion = uint32_t(Int(h, "major", s.majorVersion));
        s.gameName = Text(h, "name", s.gameName);
        s.projectName = Text(h, "project", s.projectName);
        s.displayName = Text(h, "displayName", s.displayName);
        s.windowWidth = int32_t(Int(h, "width", s.windowWidth));
        s.windowHeight = int32_t(Int(h, "height", s.windowHeight));
        s.infoFlags = uint32_t(Int(h, "infoFlags", s.infoFlags));
        s.gameId = int32_t(Int(h, "gameId", s.gameId));
        s.debuggerDisabled = uint8_t(Int(h, "debuggerDisabled", s.debuggerDisabled));
        if (json_object* speed = Member(h, "gameSpeed")) s.gameSpeed = float(json_object_get_double(speed));
        if (json_object* rooms = Member(h, "rooms"))
            for (size_t i = 0; i < json_object_array_length(rooms); ++i)
                s.roomOrder.push_back(int32_t(json_object_get_int(json_object_array_get_idx(rooms, i))));
    }
    std::map<std::string, int32_t> codeIndex;
    if (json_object* code = Member(root.get(), "code")) {
        for (size_t i = 0; i < json_object_array_length(code); ++i) {
            json_object* c = json_object_array_get_idx(code, i);
            CodeSpec spec;
            spec.name = Text(c, "name", "");
            const std::string file = Text(c, "file", "");
            if (spec.name.empty() || file.empty()) {
                *error = "manifest: code entry " + std::to_string(i) + " needs \"name\" and \"file\"";
                return false;
            }
            if (!ReadFile(folder + "/" + file, &spec.source)) {
                *error = "manifest: cannot read " + file;
                return false;
            }
            spec.locals = uint16_t(Int(c, "locals", 0));
            spec.argumentWord = uint16_t(Int(c, "arguments", 0));
            if (json_object* names = Member(c, "localNames"))
                for (size_t k = 0; k < json_object_array_length(names); ++k)
                    spec.localNames.push_back(json_object_get_string(json_object_array_get_idx(names, k)));
            const int32_t index = w->AddCode(spec, error);
            if (index < 0) return false;
            codeIndex[spec.name] = index;
        }
    }
    auto lookup = [&](const std::string& name, int32_t* index) {
        auto it = codeIndex.find(name);
        if (it == codeIndex.end()) {
            *error = "manifest: no code named \"" + name + "\"";
            return false;
        }
        *index = it->second;
        return true;
    };
    if (json_object* scripts = Member(root.get(), "scripts")) {
        for (size_t i = 0; i < json_object_array_length(scripts); ++i) {
            json_object* s = json_object_array_get_idx(scripts, i);
            int32_t index;
            if (!lookup(Text(s, "code", ""), &index)) return false;
            w->AddScript(Text(s, "name", ""), index);
        }
    }
    for (const char* key : {"globalInit", "gameEnd"}) {
        json_object* list = Member(root.get(), key);
        for (size_t i = 0; list && i < json_object_array_length(list); ++i) {
            int32_t index;
            if (!lookup(json_object_get_string(json_object_array_get_idx(list, i)), &index)) return false;
            if (key[0] == 'g' && key[4] == 'E') w->AddGameEnd(index);
            else w->AddGlobalInit(index);
        }
    }
    return true;
}

}  // namespace kvtool
