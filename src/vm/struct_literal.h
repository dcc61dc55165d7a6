// @@NewObject@@ (a struct literal) made on the stack without the generic
// call: the same object and members as F_Internal_NewObject (each member set
// as Internal_SetLiteralMemberId sets it under the new object as owner, each
// name's id found by its text), the arguments released and the result left
// where the call leaves it. Nothing here raises or runs code, so the call's
// running name and argument scopes have no reader; the profiler's count of
// the call needs the generic path.
//
// A literal is made again and again with the same names. Its shape (the
// names' texts, their ids, and where each member sits in the finished member
// map) is kept per call site once the general way has made it: a later
// literal whose names have the same texts, while no member id has changed,
// gets its map at the final capacity with every member put straight where
// the inserts would have put it, so member order, ids and values stay the
// same. Anything else (repeated names, a name without an id of the member
// name map, a changed id, another site's shape in the slot) takes the
// general way.
#pragma once

#include <cstdint>

struct VMExecContext;

// Null (nothing done) when a name would need converting or the profiler
// runs: the generic call runs instead. `site` names the call (its operand);
// null shares one slot.
uint8_t* VM_MakeStructLiteral(int32_t argc, uint8_t* sp, VMExecContext* c, const void* site);

// The general way alone (no shape used or kept), for comparison.
uint8_t* VM_MakeStructLiteralGeneral(int32_t argc, uint8_t* sp, VMExecContext* c);

// Forgets every kept shape (tests).
void VM_ForgetStructLiteralShapes();
