// Manifest variants: a "variants" section maps a name to manifest sections
// that are added to the base when that variant is packed (korvelt-pack
// --variant NAME), so one game folder yields, say, a playable build and a
// build that saves a screenshot and ends.
#pragma once

#include <string>

#include "pack_json.h"

namespace kvtool {

// Takes the "variants" section out of the manifest and, when `variant` is
// not empty, merges that variant into the base: a list is appended to the
// base's list of the same name, an object's members replace the base
// object's members, a section the base lacks is added. False with *error
// naming the field when the variant is unknown or does not fit the base.
bool ApplyPackVariant(json_object* root, const std::string& variant, std::string* error);

}  // namespace kvtool
