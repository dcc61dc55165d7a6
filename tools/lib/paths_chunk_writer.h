// Writes the PATH chunk: paths of control points {x, y, speed}.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct PathPointSpec {
    float x = 0, y = 0, speed = 100;
};

struct PathSpec {
    bool present = true;  // false leaves a zero entry offset (an empty slot)
    std::string name;     // empty writes a zero name offset
    int32_t kind = 0;     // 1 smooth, anything else straight
    uint32_t closed = 0;
    int32_t precision = 4;
    std::vector<PathPointSpec> points;
};

void SetPathsChunk(DataFileWriter& writer, std::vector<PathSpec> paths);

}  // namespace kvtool
