// Writers of the game-options (OPTN, both layouts), language (LANG) and
// asset-tag (TAGS) chunks for DataFileWriter. Every text goes through the
// string table, so equal texts share one file offset (the tag reader relies
// on that identity).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct OptionsSpec {
    bool newLayout = true;
    int32_t marker = -1;          // new layout: any negative first word
    uint32_t layoutVersion = 2;   // new layout
    bool fullScreen = false;
    bool loadAudioGroups = false;
    bool showCursor = true;
    bool changeDisplayMode = false;
    bool allowFullScreenSwitch = true;
    bool pauseWhenUnfocused = false;
    bool errorsAlwaysFatal = false;
    bool unsetVariablesReadAsValue = false;
    bool noFileSandbox = false;   // new layout only
    uint32_t otherFlags = 0;      // new layout: further bits of the flag word
    uint32_t windowColour = 0xFFFFFF;
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    std::vector<std::pair<std::string, std::string>> constants;  // name, value
};

struct LanguageSpec {
    std::string name;
    std::string region;
    std::vector<std::string> texts;  // one per key; missing ones are written as 0
};

struct AssetTagsSpec {
    uint32_t key = 0;  // kind << 24 | index
    std::vector<std::string> tags;
};

// The OPTN chunk, in the layout spec.newLayout selects.
void SetOptionsChunk(DataFileWriter& writer, const OptionsSpec& spec);
void SetLanguageChunk(DataFileWriter& writer, const std::vector<std::string>& keys,
                      const std::vector<LanguageSpec>& languages);
void SetTagsChunk(DataFileWriter& writer, const std::vector<std::string>& names,
                  const std::vector<AssetTagsSpec>& assets, uint32_t version = 1);

}  // namespace kvtool
