// Writes the TMLN chunk: timelines of (step, code index) moments.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct TimelineSpec {
    bool present = true;  // false leaves a zero entry offset (a free index)
    std::string name;
    std::vector<std::pair<int32_t, int32_t>> moments;  // step, code index
};

void SetTimelinesChunk(DataFileWriter& writer, std::vector<TimelineSpec> timelines);

}  // namespace kvtool
