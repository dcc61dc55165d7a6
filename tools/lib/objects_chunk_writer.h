// Writes the OBJT chunk in the layout of the writer's format version (below
// 6: no physics; 6 to 8: physics without friction, awake and kinematic; 9 and
// later: all of them).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct ObjectEventSpec {
    int32_t type = 0;
    int32_t subtype = 0;
    int32_t codeIndex = 0;  // the first action's code index
    bool hasAction = true;
};

struct ObjectSpec {
    bool present = true;  // false leaves a zero entry offset (a gap)
    std::string name;
    int32_t sprite = -1;
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -1;
    int32_t mask = -1;
    bool physics = false;
    bool sensor = false;
    int32_t shape = 0;
    float density = 0.5f, restitution = 0.1f;
    int32_t group = 0;
    float linearDamping = 0.1f, angularDamping = 0.1f;
    std::vector<std::pair<float, float>> vertices;
    float friction = 0.2f;
    bool awake = true;
    bool kinematic = false;
    std::vector<ObjectEventSpec> events;
};

// Installs the OBJT emitter. The layout follows layoutVersion, or the writer's
// header version (read at Build) when it is negative.
void SetObjectsChunk(DataFileWriter& writer, std::vector<ObjectSpec> objects, int32_t layoutVersion = -1);

}  // namespace kvtool
