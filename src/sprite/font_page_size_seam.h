// Stand-in until fonts are built: the font texture-page size is only kept.
#pragma once

#include <cstdint>

// The texture page size fonts loaded from now on use; 1024 at start.
extern int32_t FontTexturePageSize;
