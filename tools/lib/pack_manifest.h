// The korvelt-pack manifest: a JSON file that describes a game folder.
//
//   { "header": { "version": 17, "major": 2, "name": "demo", "project": "demo",
//                 "displayName": "Demo", "width": 640, "height": 480,
//                 "infoFlags": 2, "gameId": 1, "gameSpeed": 60, "rooms": [0] },
//     "code":    [ { "name": "gml_Script_main", "file": "main.asm",
//                    "locals": 1, "arguments": 0, "localNames": ["i"] } ],
//     "scripts": [ { "name": "main", "code": "gml_Script_main" } ],
//     "globalInit": [ "gml_Script_main" ], "gameEnd": [] }
//
// Code files are assembler listings, read relative to the manifest's folder.
#pragma once

#include <string>

#include "data_file_writer.h"

namespace kvtool {

// Fills the writer from the manifest text; false with *error naming the key
// or the file that was wrong.
bool LoadPackManifest(const std::string& json, const std::string& folder, DataFileWriter* writer, std::string* error);

}  // namespace kvtool
