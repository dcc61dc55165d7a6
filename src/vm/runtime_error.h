// Runtime errors: the one exception type that crosses subsystems, and the
// raising entry point used by built-ins, conversions and the object model.
//
// A runtime error throws the exception struct that ReportRuntimeError builds
// ("message", "longMessage", "script", "line", "stacktrace"); script code may
// throw any value.
//
// Script text is never a format: pass it as a "%s" argument.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "vm/builtin_registry.h"
#include "vm/entry_switches.h"

// Carries one script value; the exception holds one reference of its own.
class QvZSLException {
public:
    explicit QvZSLException(const RValue& value);
    QvZSLException(const QvZSLException& other);
    QvZSLException& operator=(const QvZSLException& other);
    ~QvZSLException();

    // The value the script threw (the unhandled-exception handler's argument).
    const RValue& GetValue() const { return value_; }
    // The error text: the "message" member of an exception struct, the text of
    // a string value, else "".
    const char* Message() const;

private:
    RValue value_;
};

// ErrorsSuppressed: vm/entry_switches.h.
extern bool SuppressedErrorRaised;

inline constexpr int kRuntimeErrorBufferSize = 1024;  // messages are cut at 1,023 characters

// Throws QvZSLException, or returns 0 while errors are suppressed.
[[gnu::format(printf, 1, 2)]] int32_t RaiseRuntimeError(const char* format, ...);

// The array and string built-ins' own count check: false (after raising
// "<name> :: takes <n> arguments") when fewer than n were given.
inline bool NeedArgs(int32_t argc, int32_t n, const char* name)
{
    if (argc >= n) return true;
    RaiseRuntimeError("%s :: takes %d arguments", name, n);
    return false;
}
// The same with the name of the built-in being run.
inline bool NeedArgs(int32_t argc, int32_t n)
{
    return NeedArgs(argc, n, RunningBuiltinName ? RunningBuiltinName : "?");
}
