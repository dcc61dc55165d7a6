// Stand-in until extensions are built: the function lookup holds what tests put
// in it; the id of a function is its position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Extension function id by name over all packages; -1 when absent.
int32_t Extension_FindFunction(const char* name);
// Argument count of an extension function; -100 for an unknown id.
int32_t Extension_GetArgCount(int32_t id);

struct ExtensionFunctionMinimal {
    std::string name;
    int32_t argumentCount;
};
// Replaces the functions the stand-in holds.
void Extension_SetFunctionsMinimal(std::vector<ExtensionFunctionMinimal> functions);
