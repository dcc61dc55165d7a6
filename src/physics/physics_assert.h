// The rigid-body library's assertions, checked in our code. Box2D's own
// b2Assert is compiled into the packaged library, reaches no hook and may end
// the process, so every call whose preconditions the library asserts checks
// them here first (Physics_Check) and is skipped when one fails. In debug mode
// (Physics_InstallAssertHandler) a failed check is also raised as a runtime
// error with the library's expression text.
#pragma once

// Called with the condition and the library's expression text.
using PhysicsAssertHook = void (*)(bool condition, const char* expression);

// Debug mode: failed checks raise "<expression> " as a runtime error. Clears
// the message buffer.
void Physics_InstallAssertHandler();
// Back to the hook that does nothing (tests, game end).
void Physics_RemoveAssertHandler();
bool Physics_AssertHandlerInstalled();

// Passes the condition to the hook when it fails; returns the condition, so a
// caller skips the library call on false.
bool Physics_Check(bool condition, const char* expression);
