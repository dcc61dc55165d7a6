// Writes the EXTN chunk: extension packages, their files (a library file name,
// kind, initialisation and finalisation function names) and each file's
// functions with ids, call types, argument and result kinds (1 text, 2 real).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct ExtensionFunctionSpec {
    std::string name;
    uint32_t id = 0;
    uint32_t callType = 0;
    uint32_t resultKind = 2;
    std::string externalName;  // the library symbol
    std::vector<uint32_t> argumentKinds;
};

struct ExtensionFileSpec {
    bool present = true;  // false leaves a zero record offset
    std::string fileName;
    std::string initName;   // empty: none (offset 0)
    std::string finalName;  // empty: none
    uint32_t kind = 1;
    std::vector<ExtensionFunctionSpec> functions;
};

struct ExtensionPackageSpec {
    bool present = true;  // false leaves a zero record offset
    std::string name;
    std::string secondName;
    std::string thirdName;
    std::vector<ExtensionFileSpec> files;
};

void SetExtensionsChunk(DataFileWriter& writer, std::vector<ExtensionPackageSpec> packages);

}  // namespace kvtool
