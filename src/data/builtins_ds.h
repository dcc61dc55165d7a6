// The data-structure family of built-ins: ds_set_precision, ds_exists and the
// stack, queue, list, map, priority and grid families, registered in that
// order, and the switch of the grid accessors between their checked and fast
// forms.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void InitDsFunctions();

// Checked (true) or fast (false) grid accessors; the release-mode switch
// calls it. The checked form also warns when a grid's extremes mix strings
// with numbers.
void InitDsGridAccessors(bool checking);

void F_DsSetPrecision(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsExists(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
