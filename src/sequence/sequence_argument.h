// The sequence argument of a built-in.
#pragma once

#include <cstdint>

#include "core/value.h"

class CSequence;

// A sequence struct, a name (the first slot with exactly that name) or an id.
CSequence* Sequence_FromArgument(RValue* args, int32_t i);
