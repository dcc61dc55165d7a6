// The old name under which the interpreter's built-in variables reach the
// supported multisample mask (gfx/display.h) and the view bounds mark
// (gfx/transform.h); kept while they include it.
#pragma once

#include "gfx/display.h"
#include "gfx/transform.h"
