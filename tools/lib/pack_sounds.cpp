// The manifest's "sounds" section: each sound names a WAV or Ogg file beside
// the manifest, which becomes its own AUDO entry; the SOND entry carries the
// name, kind, volume and group. A sound of group g above 0 goes into the
// group's own file "audiogroup<g>.dat" beside the data file; the
// "audioGroups" section names the groups (group 0 first) as the AGRP chunk.
// A streamed sound (kind 1 to 100) plays from its file, found by its name
// beside the data file: the file is written there too.
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "pack_context.h"
#include "sounds_chunk_writer.h"

namespace kvtool {

namespace {

bool ReadBytes(const std::string& path, std::vector<uint8_t>* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool IsOgg(const std::string& file) { return file.size() >= 4 && file.compare(file.size() - 4, 4, ".ogg") == 0; }

bool IsStreamed(uint32_t kind) { return kind >= 1 && kind <= 100; }

// A name that stays below the data file's folder: relative, no "..".
bool StaysBeside(const std::string& file)
{
    if (file.empty() || file[0] == '/' || file[0] == '\\') return false;
    size_t start = 0;
    for (;;) {
        const size_t end = file.find_first_of("/\\", start);
        if (file.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace

bool PackSounds(PackContext& ctx, json_object* list)
{
    std::vector<SoundSpec> sounds;
    std::vector<AudioEntrySpec> entries;
    std::map<uint32_t, std::vector<AudioEntrySpec>> groupEntries;
    std::set<std::string> names;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        PackFields f(json_object_array_get_idx(list, i), IndexPath("sounds", i), &ctx.error);
        SoundSpec s;
        std::string file;
        f.Text("name", &s.name, false);
        f.Text("file", &file, false);
        // Ogg files are kept compressed unless a kind says otherwise.
        s.kind = IsOgg(file) ? 102 : 101;
        f.Int("kind", &s.kind);
        f.Float("volume", &s.volume);
        f.Int("group", &s.group);
        if (!f.Done()) return false;
        if (s.name.empty()) return f.Fail("name", "missing");
        if (file.empty()) return f.Fail("file", "missing");
        if (!names.insert(s.name).second) return f.Fail("name", "\"" + s.name + "\" is listed twice");
        if (IsStreamed(s.kind) && !StaysBeside(file))
            return f.Fail("file", "a streamed sound's file must lie below the manifest's folder");
        AudioEntrySpec entry;
        if (!ReadBytes(ctx.folder + "/" + file, &entry.bytes)) return f.Fail("file", "cannot read " + file);
        s.fileName = file;
        if (IsStreamed(s.kind)) ctx.writer->sideFiles.push_back({file, entry.bytes});
        std::vector<AudioEntrySpec>& into = s.group == 0 ? entries : groupEntries[s.group];
        s.audioIndex = uint32_t(into.size());
        into.push_back(std::move(entry));
        sounds.push_back(std::move(s));
    }
    SetSoundsChunk(*ctx.writer, std::move(sounds));
    SetAudioChunk(*ctx.writer, std::move(entries));
    for (const auto& [group, list] : groupEntries)
        ctx.writer->sideFiles.push_back({"audiogroup" + std::to_string(group) + ".dat", AudioGroupFile(list)});
    return true;
}

bool PackAudioGroups(PackContext& ctx, json_object* list)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        if (!json_object_is_type(item, json_type_string))
            return ctx.error.Set(IndexPath("audioGroups", i) + ": not a text");
        names.push_back(json_object_get_string(item));
    }
    SetAudioGroupsChunk(*ctx.writer, std::move(names));
    return true;
}

}  // namespace kvtool
