// Writes the FEDS chunk: effect descriptions, each an effect name and its
// JSON text (interned in STRG like every text of the file).
#pragma once

#include <string>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct EffectSpec {
    std::string name;
    std::string json;
};

void SetEffectsChunk(DataFileWriter& writer, std::vector<EffectSpec> effects);

}  // namespace kvtool
