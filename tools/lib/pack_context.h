// What the sections of a korvelt-pack manifest share while they are read:
// the writer, the folder the listings are read from, the first error, and
// the name tables by which sections refer to each other (code, objects,
// timelines, rooms). Assets are indexed in the order the manifest lists them.
#pragma once

#include <json-c/json.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_file_writer.h"
#include "pack_json.h"

namespace kvtool {

struct PackContext {
    DataFileWriter* writer = nullptr;
    std::string folder;
    PackError error;
    std::map<std::string, int32_t> code;
    std::map<std::string, int32_t> objects;
    std::map<std::string, int32_t> timelines;
    std::map<std::string, int32_t> rooms;
    std::map<std::string, int32_t> sprites;
    std::map<std::string, int32_t> backgrounds;
    std::map<std::string, int32_t> sequences;

    // Adds a listing under `name` from the fields "file", "locals",
    // "localNames" and "arguments" of f; its code index, or -1 on error.
    int32_t AddCodeFrom(PackFields& f, const std::string& name);
    // The code a section attaches through the fields of f: "file" (a listing,
    // added as code named autoName) or "code" (a name from the "code" list).
    // With neither, *index is -1 and it fails only when `required`.
    bool CodeRef(PackFields& f, const std::string& autoName, bool required, int32_t* index);
    // A code reference given as a JSON value at `path`: a string ending in
    // ".asm" is a listing (added as code named autoName), any other string a
    // name from the "code" list; an object holds the fields CodeRef reads.
    bool CodeRefValue(json_object* value, const std::string& path, const std::string& autoName, int32_t* index);
    // The same given as the member `key` of f; absent: *index stays as it is.
    bool CodeRefMember(PackFields& f, const char* key, const std::string& autoName, int32_t* index);
    // Reads a listing (inferring its local names unless given) and adds it.
    int32_t AddListing(const std::string& path, const std::string& file, CodeSpec spec, bool namesGiven,
                       bool localsGiven);
    // Looks a name up in one of the tables; false naming `what` when absent.
    bool Lookup(PackFields& f, const char* key, const std::map<std::string, int32_t>& table, const char* what,
                int32_t* index);
};

// Collects the "name" of every entry of a section into table (index = position),
// rejecting missing and duplicate names.
bool PackCollectNames(PackContext& ctx, json_object* list, const std::string& path, std::map<std::string, int32_t>* table);

// The sections beyond the header and code.
bool PackObjects(PackContext& ctx, json_object* list);
bool PackTimelines(PackContext& ctx, json_object* list);
bool PackRooms(PackContext& ctx, json_object* list);
bool PackRoomOrder(PackContext& ctx, json_object* list);
bool PackOptions(PackContext& ctx, json_object* options);
bool PackSounds(PackContext& ctx, json_object* list);
bool PackAudioGroups(PackContext& ctx, json_object* list);
bool PackSprites(PackContext& ctx, json_object* list);
bool PackBackgrounds(PackContext& ctx, json_object* list);
bool PackFonts(PackContext& ctx, json_object* list);
bool PackPaths(PackContext& ctx, json_object* list);
bool PackShaders(PackContext& ctx, json_object* list);
bool PackEffects(PackContext& ctx, json_object* list);
bool PackCurves(PackContext& ctx, json_object* list);
bool PackSequences(PackContext& ctx, json_object* list);
bool PackExtensions(PackContext& ctx, json_object* list);
// One sequence record (the "sequences" entries, a sprite's "sequence").
struct SequenceSpec;
bool PackSequenceSpec(PackContext& ctx, json_object* json, const std::string& path, SequenceSpec* s);
// A room's "sequences": sequence names or indices; raises the room's layer
// format to 3, where the list has its place.
bool PackRoomSequences(PackContext& ctx, PackFields& room, std::vector<int32_t>* out, int16_t* layerFormat);

// Reads the PNG image `file` beside the manifest, failing on the member
// "file" of f when it cannot be read or is not a PNG image.
struct FrameImage;
bool ReadPngImage(PackContext& ctx, PackFields& f, const std::string& file, FrameImage* out);
struct SpriteSpec;
// The skeleton block of a sprite given "skeleton" (with "atlas" and "pages").
bool PackSkeletonBlock(PackContext& ctx, PackFields& f, const std::string& skeletonFile, SpriteSpec* s);

}  // namespace kvtool
