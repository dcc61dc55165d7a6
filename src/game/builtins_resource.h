// The "Resource.." family of built-ins: the asset, tag, texture, sequence
// and script built-ins, each name once. The layer-mode families register
// only for games with layers.
#pragma once

void InitResourceFunctions();
