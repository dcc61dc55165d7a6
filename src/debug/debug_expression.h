// Compiled expressions the debugger sends: breakpoint conditions and watches.
//
// An expression arrives as its text (not used), its bytecode, and the
// references the game must fill in: variable ids, function indices and
// strings. Every patch offset is checked against the code (inside it, on a
// word boundary) and every length against the bytes that carry it before
// anything is written; an expression that fails a check is read to its end
// (so the next one in a request can still be read) but never runs.
//
// The debugger string table is the string list of the expression being
// evaluated; the push of type 7 takes its operand as an index into it.
// Main thread (or the debugger thread while the main thread waits).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCode;
struct RValue;

// Where a function reference's offset points: a condition's names the
// instruction word (the index goes 4 bytes further), a watch's the operand.
enum class DebugExpressionKind { Condition, Watch };

// A little-endian reader over bytes from the network: reads past the end
// give -3 and mark the cursor short.
struct DebugByteCursor {
    const uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t position = 0;
    bool shortRead = false;

    int32_t Left() const { return size > position ? size - position : 0; }
    int32_t S32();
    // n bytes; false (nothing read) when fewer are left.
    bool Bytes(void* out, int32_t n);
};

struct DebugExpression {
    DebugExpression();
    ~DebugExpression();
    DebugExpression(const DebugExpression&) = delete;
    DebugExpression& operator=(const DebugExpression&) = delete;

    // False when the expression was short or a patch did not fit its code:
    // it is then not run.
    bool valid = false;
    std::unique_ptr<CCode> code;
    std::vector<std::string> strings;
};

// Reads one compiled expression at the cursor and patches its code.
void Debug_ReadExpression(DebugByteCursor* in, DebugExpressionKind kind, DebugExpression* out);

// Runs an expression's code with the debugger's string table set to its
// strings: the executing context's self, other and locals, or the watch
// instance and new locals. Errors are suppressed and not shown; after one
// the result is the string "Unable to evaluate". Gives true when the
// evaluation raised (an invalid expression counts as raising, unrun).
bool Debug_EvaluateExpression(DebugExpression* expression, RValue* result);

// Runs code as a watch (see above); true when the evaluation raised. One
// evaluation stops after kDebugEvaluationLimit microseconds (raising).
inline constexpr int64_t kDebugEvaluationLimit = 500000;
bool Debug_EvaluateWatch(CCode* code, RValue* result);

// The text of an index of the current debugger string table, or null.
const char* Debug_StringTableText(int32_t index);
