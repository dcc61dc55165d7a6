#include "objmodel/char_tables.h"

// Minimal until the character tables are built.
int32_t ToUpperCodePoint(int32_t codePoint) { return codePoint; }
int32_t ToLowerCodePoint(int32_t codePoint) { return codePoint; }
bool IsRadixDigit(uint8_t, int32_t) { return false; }
bool IsGlobalBuiltinVariableName(const char*) { return false; }
void JsonToValue(json_object*, RValue*) {}
json_object* ObjectToJson(QvObjectBase*) { return nullptr; }
