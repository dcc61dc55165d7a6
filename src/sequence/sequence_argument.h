// How a built-in's argument names a sequence.
#pragma once

#include <cstdint>

struct RValue;
class CSequence;

// A sequence struct, a name (the first slot with exactly that name) or an id.
CSequence* Sequence_FromArgument(RValue* args, int32_t i);
