// The platform's read-only built-in variables: os_type, os_device,
// os_version, os_browser, browser_width and browser_height.
#pragma once

// Registers the six rows' getters; their places are the last six rows of
// the built-in variable table.
void RegisterOsBuiltinVars();
