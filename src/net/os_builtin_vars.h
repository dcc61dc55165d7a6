// The platform's read-only built-in variables: os_type, os_device,
// os_version, os_browser, browser_width and browser_height.
#pragma once

#include <cstdint>

inline constexpr int32_t kOsBuiltinVarCount = 6;

// Adds the six rows, in that order, to the built-in variable table.
void RegisterOsBuiltinVars();
