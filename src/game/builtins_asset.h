// The asset built-ins: asset_get_index, asset_get_type and the tag
// built-ins over the tag manager.
#pragma once

#include <cstdint>
#include <vector>

#include "core/value.h"

// Argument i as a list of tag texts: a string gives itself, an array its
// string elements in order (others skipped). An array without items and any
// other kind warn on the debug console, naming the built-in and i + 1, and
// give false. The texts live as long as the argument.
bool Tags_FromArgument(RValue* args, int32_t i, const char* builtin, std::vector<const char*>* tags);
// asset_has_tags (all) and asset_has_any_tag.
void Asset_HasTags(RValue& result, int32_t argc, RValue* args, bool all);

void InitAssetFunctions();
