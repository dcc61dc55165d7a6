// Minimal stand-in for the object model's [[DefaultValue]] step, until the
// object model's methods ("toString", "valueOf", function calls) are built.
#pragma once

struct RValue;
class QvObjectBase;

// Gives object's primitive value for the hint (result codes as the
// conversions). Minimal: no method can be called yet, so it always reports 1
// (no primitive value).
int DefaultValue(QvObjectBase* object, RValue* out, int hint);
