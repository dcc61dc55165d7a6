// The old name of gfx/dialog_prepare.h, kept while the interpreter's error
// report includes it.
#pragma once

#include "gfx/dialog_prepare.h"
