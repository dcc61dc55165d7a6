// The korvelt-pack manifest: a JSON file that describes a game folder — the
// header, game options, code listings, scripts, global initialisers, objects
// with their events, timelines, rooms with their instances, and the room
// order. tools/README.md documents every field. Listings are read relative
// to the manifest's folder; objects, timelines, rooms and code refer to each
// other by name.
#pragma once

#include <string>

#include "data_file_writer.h"

namespace kvtool {

// Fills the writer from the manifest text; false with *error naming the
// manifest field (e.g. "rooms[0].instances[2].object") or the file that was wrong.
bool LoadPackManifest(const std::string& json, const std::string& folder, DataFileWriter* writer, std::string* error);
// The same with the named entry of the manifest's "variants" added to the
// base (an empty name packs the base alone).
bool LoadPackManifest(const std::string& json, const std::string& folder, const std::string& variant,
                      DataFileWriter* writer, std::string* error);

}  // namespace kvtool
