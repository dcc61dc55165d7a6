// The header flags are value-level state that the core reads too, so they
// live in core/header_flags.h; the game layer's code names them through here.
#pragma once

#include "core/header_flags.h"
