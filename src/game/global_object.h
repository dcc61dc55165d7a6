// The global object is the collector's root, so it lives in
// core/global_object.h; the game layer's code names it through here.
#pragma once

#include "core/global_object.h"
