// Display names of events for runtime error reports.
#pragma once

#include <cstdint>

// The name of (type, subtype), in a shared buffer valid until the next call
// (key names go through a second, smaller buffer).
const char* Event_GetName(int32_t type, int32_t subtype);
// The display names of the subtypes: "<unknown>" for values without one.
const char* Event_KeyName(int32_t key);
const char* Event_MouseName(int32_t subtype);
const char* Event_OtherName(int32_t subtype);
const char* Event_AsyncName(int32_t subtype);
