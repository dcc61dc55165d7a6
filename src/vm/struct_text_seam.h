// Minimal stand-ins for what a struct's display text needs from the object
// model, until member lookup and function calls are built.
#pragma once

struct RValue;
class QvObjectBase;

// Reads the member "toString" (own or inherited) and, when it is callable,
// calls it with the struct as self and no arguments into result (preset to
// undefined by the caller). Minimal: no member can be called yet, so it
// reports false and leaves result untouched.
bool Struct_CallToString(QvObjectBase* object, RValue* result);
