// The array built-ins: array_* and "@@array_set_owner@@".
#pragma once

// Registers the family (part of the math family's registration).
void InitArrayFunctions();
