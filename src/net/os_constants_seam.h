// Minimal stand-in for the platform services' constants (the os_, device_ and
// browser_ rows that describe the running platform), until those services are
// built. It is called at the end of InitBuiltinConstants and adds its rows with
// AddConstantReal.
#pragma once

// Minimal: adds no rows.
void RegisterOsConstants();
