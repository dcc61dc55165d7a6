// s = s + "text" as compiled code writes it (push.l.v local.s, push.s "text",
// add.s.v, pop.v.v local.s), as one step of the pre-decoded loops.
//
// When the local holds the only reference to its string the text grows in
// place (geometrically, StringRecord_AppendInPlace); when it shares the
// string the local gets a new record holding both texts and lets its old one
// go. Either way the local ends as the four leave it: a string value (flags
// 0) of the joined text, the constant's record never made. The four run one
// by one (false, nothing done) when the local is no string with a text (the
// add's own rules and errors then apply), the constant has no text, or the
// joined text would be too long for a record (the add raises that).
#pragma once

#include "vm/interpreter.h"

// e: the push.l.v entry; the push.s entry after it holds the string index
// in its aux.
bool VM_AppendConstantToLocal(DispatchEntry* e, VMExecContext* c);
