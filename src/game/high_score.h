// The high-score table's start-up state: the default player name, the name
// an entry carries until a player gives one. It exists before the entry point
// runs (made by a static constructor, so its blocks carry the tracked
// allocator's headers) and is released when the process ends.
//
// The high-score table and its built-ins belong to the input subsystem,
// which is not built yet; only the start value lives here.
#pragma once

#include "core/string_record.h"

// "<nobody>", count 1 (the table's own reference), length 8. Holders that
// keep it add a count of their own.
StringRecord* HighScore_DefaultName();
