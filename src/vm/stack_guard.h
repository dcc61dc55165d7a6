// Native stack overflow of interpreter runs.
//
// Native recursion only happens when a built-in calls back into the
// interpreter; VMExec counts that nesting and stops at kMaxNativeNesting with
// StackOverflowExit, which raises "Stack overflow detected - %s" (a clean
// runtime error the game can report). Overflows the counter misses (deep
// native recursion outside the interpreter) hit the guard page: a SIGSEGV
// handler on an alternate stack reports the same text for the running code
// and ends the process, since nothing can safely continue on that stack.
#pragma once

// Writes "Stack Overflow detected!!! exiting..." to standard output and the
// debug output, then raises the runtime error with the code's name.
[[noreturn]] void StackOverflowExit(const char* codeName);

// Installs the guard-page handler once (not under AddressSanitizer, which
// owns the signal itself).
void StackGuard_Install();
