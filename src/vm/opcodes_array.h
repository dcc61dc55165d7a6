// The array and statics forms of the break opcode (immediates -1 to -9):
// index checks, nested element reads and writes through pointer values,
// owner stamping for copy-on-write, and the one-time guard of a function's
// static variables. Handlers have the interpreter's VMHandler shape; stack
// items are listed from the top (sp).
#pragma once

#include <cstdint>

#include "vm/interpreter.h"

class RefDynamicArrayOfRValue;

inline constexpr int32_t kMaxArrayIndex = 32000;
// Member id of a statics object that marks the statics as initialised.
inline constexpr int32_t kStaticsInitialisedId = 99999;

// The save slot of savearef / restorearef.
extern RefDynamicArrayOfRValue* SavedArrayReference;

// -1 chkindex: int32 index (stays). VM error when negative or >= 32,000.
uint8_t* DoBreakChkIndex(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
// -2 pushaf: int32 index, array value or an element reference to it -> the element.
uint8_t* DoBreakPushAF(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
// -3 popaf: int32 index, element reference to the array slot, value -> nothing.
// Any other ptr value is "Array setup incorrect".
uint8_t* DoBreakPopAF(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
// -4 pushac: int32 index, array value or a reference to it -> a reference to the element,
// made an array; its array becomes CurrentArrayReference.
uint8_t* DoBreakPushAC(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
// -5 setowner: int32 -> nothing; CurrentArrayOwner = it, sign-extended.
uint8_t* DoBreakSetOwner(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
// -6 isstaticok: -> 4-byte bool.
uint8_t* DoBreakIsStaticOk(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
// -7 setstatic.
uint8_t* DoBreakSetStatic(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
// -8 savearef, -9 restorearef.
uint8_t* DoBreakSaveARef(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
uint8_t* DoBreakRestoreARef(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);

// The handler of immediate -1..-9, else null (the trap and unknown forms stay
// with DoBreak).
VMHandler ArrayBreakFormHandler(int16_t immediate);
