// The sequence built-ins that read the sequence table: sequence_exists and
// sequence_get. Registered in layer mode only.
#pragma once

void InitSequenceFunctions();
