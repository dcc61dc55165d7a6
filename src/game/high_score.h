// The high-score table's start-up state: the default player name, the name
// an entry carries until a player gives one. It exists before the entry point
// runs (made by a static constructor, so its blocks carry the tracked
// allocator's headers) and is released when the process ends.
//
// The table itself and its built-ins live in input/high_score_table.h.
#pragma once

#include "core/string_record.h"

// "<nobody>", count 1 (the table's own reference), length 8. Holders that
// keep it add a count of their own.
StringRecord* HighScore_DefaultName();
