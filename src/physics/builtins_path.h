// The path built-ins (path_exists ... path_shift).
#pragma once

void InitPathFunctions();
