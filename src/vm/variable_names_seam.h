// Minimal stand-in for the instance-variable name table, until the variable
// tables are built: one name space of member names, each name given the id
// 100,000 + s (s its slot) for the life of the process. Built-in variable rows
// are not known here, so no name resolves below 100,000.
#pragma once

#include <cstdint>

class QvObjectBase;

inline constexpr int32_t kInstanceVariableIdBase = 100000;

// The member id of the name, a new slot when the name is new. The object is
// not used.
int32_t FindOrAddInstanceVariable(QvObjectBase* object, const char* name);
// The id, or -1 when the name has none; nothing is added.
int32_t LookupVariableSlotByName(const char* name);
int32_t LookupVariableSlot(QvObjectBase* object, const char* name);
// The name of an id; "<unknown variable>" for an id with no name. The first
// two arguments are not used.
const char* VariableNameFromId(const char* nameText, int32_t scope, int32_t id);
