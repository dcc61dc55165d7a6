// Stand-in until the platform services are built: their os_, device_ and
// browser_ constant rows (added at the end of InitBuiltinConstants) are none.
#pragma once

void RegisterOsConstants();
