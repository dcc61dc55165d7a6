// The 43 date built-ins: reading the clock, building, taking apart, stepping,
// comparing and printing dates (see date_time.h for the date value).
#pragma once

// Registers the group in its fixed order; called by InitMiscFunctions.
void InitDateFunctions();
