// The texture residency built-ins (texture_is_ready, texture_prefetch,
// texture_flush, texture_debug_messages) and the texture-group lists; layer
// mode only.
#pragma once

void InitTextureGroupFunctions();
