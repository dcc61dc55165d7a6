#include "debug/debug_expression.h"

#include <cstring>

#include "core/gc_roots.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "core/value.h"
#include "debug/debug_stepping.h"
#include "game/instance.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/dispatch.h"
#include "vm/interpreter.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/variable_names.h"
#include "vm/vm_buffer.h"

namespace {

inline constexpr uint32_t kDebugStringPushWord = 0xC0070000u;
inline constexpr uint32_t kVariableKeptBits = 0xF8000000u;

const std::vector<std::string>* s_stringTable = nullptr;
CInstance* s_watchInstance = nullptr;

// The watch instance is a collected object: kept alive as a forced root.
int32_t WatchInstanceRoots(QvObjectBase** out, int32_t capacity)
{
    if (capacity < 1 || s_watchInstance == nullptr) return 0;
    out[0] = s_watchInstance;
    return 1;
}

CInstance* WatchInstance()
{
    if (s_watchInstance == nullptr) {
        GC_AddRootProvider(WatchInstanceRoots);
        s_watchInstance = new CInstance(0.0f, 0.0f, 0, 0, false);
    }
    return s_watchInstance;
}

// A zero-terminated name of n bytes (cut at its first zero).
std::string ReadName(DebugByteCursor* in)
{
    const int32_t n = in->S32();
    if (n < 1 || n > in->Left()) {
        if (n > 0) in->shortRead = true;
        return {};
    }
    std::string name(reinterpret_cast<const char*>(in->data + in->position), static_cast<size_t>(n));
    in->position += n;
    const size_t end = name.find('\0');
    if (end != std::string::npos) name.resize(end);
    return name;
}

// A count cut to the entries of that size the bytes can still hold.
int32_t ReadCount(DebugByteCursor* in, int32_t entrySize)
{
    const int32_t n = in->S32();
    if (n < 1) return 0;
    if (n > in->Left() / entrySize) {
        in->shortRead = true;
        return in->Left() / entrySize;
    }
    return n;
}

// A code word that a patch may write: inside the code, on a word boundary.
bool WordFits(int64_t offset, int32_t codeSize) { return offset >= 0 && offset % 4 == 0 && offset + 4 <= codeSize; }

void Patch(uint8_t* code, int64_t offset, uint32_t word) { std::memcpy(code + offset, &word, 4); }

uint32_t WordAt(const uint8_t* code, int64_t offset)
{
    uint32_t word;
    std::memcpy(&word, code + offset, 4);
    return word;
}

// Expressions compile to code that only jumps forward (conditionals and
// short-circuit tests; a with block's pushenv skips forward to its popenv,
// whose jump back runs the body once per target). A jump back, or onto
// itself, would let one request spin the game for ever, so code with one is
// not run; what else runs long meets the evaluation's time limit.
bool JumpsOnlyForward(const uint8_t* code, int32_t size)
{
    for (int32_t at = 0; at + 4 <= size; at += vm::InstructionSize(WordAt(code, at))) {
        const uint32_t word = WordAt(code, at);
        const uint8_t op = vm::HandlerIndex(word);
        const bool jump = op == vm::kOpBranch || op == vm::kOpBranchTrue || op == vm::kOpBranchFalse ||
                          op == vm::kOpPushEnv;
        if (jump && vm::BranchOffset(word) <= 0) return false;
    }
    return true;
}

}  // namespace

int32_t DebugByteCursor::S32()
{
    int32_t v = 0;
    if (!Bytes(&v, 4)) return -3;
    return v;
}

bool DebugByteCursor::Bytes(void* out, int32_t n)
{
    if (n < 0 || n > Left()) {
        shortRead = true;
        return false;
    }
    std::memcpy(out, data + position, static_cast<size_t>(n));
    position += n;
    return true;
}

DebugExpression::DebugExpression() = default;
DebugExpression::~DebugExpression() = default;

void Debug_ReadExpression(DebugByteCursor* in, DebugExpressionKind kind, DebugExpression* out)
{
    out->valid = false;
    out->code.reset();
    out->strings.clear();
    bool fits = true;

    const int32_t textSize = in->S32();  // the text is not used
    if (textSize > 0) {
        if (textSize > in->Left()) in->shortRead = true;
        else in->position += textSize;
    }

    const int32_t size = in->S32();
    if (size < 4 || size % 4 != 0 || size > in->Left()) {
        // No code to run; the rest cannot be placed either.
        in->shortRead = true;
        return;
    }
    auto* bytes = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(size) + 4, true));
    in->Bytes(bytes, size);
    out->code = std::make_unique<CCode>(0x7FFFFFFF, 0);
    out->code->name = "watch";  // conditions run as watches do
    out->code->codeBuffer = std::make_unique<VMBuffer>();
    out->code->codeBuffer->code = bytes;
    out->code->codeBuffer->ownsCode = true;
    out->code->codeBuffer->size = size;

    const int32_t variableGroups = ReadCount(in, 8);
    for (int32_t g = 0; g < variableGroups && !in->shortRead; ++g) {
        const std::string name = ReadName(in);
        const int32_t refs = ReadCount(in, 8);
        for (int32_t r = 0; r < refs; ++r) {
            const int32_t scope = in->S32();
            const int64_t at = int64_t(in->S32()) + 4;
            if (!WordFits(at, size)) {
                fits = false;
                continue;
            }
            const uint32_t id = static_cast<uint32_t>(FindVariableByScope(name.c_str(), scope));
            Patch(bytes, at, (WordAt(bytes, at) & kVariableKeptBits) | (id & ~kVariableKeptBits));
        }
    }

    const int32_t functionGroups = ReadCount(in, 8);
    for (int32_t g = 0; g < functionGroups && !in->shortRead; ++g) {
        const std::string name = ReadName(in);
        const int32_t refs = ReadCount(in, 4);
        int32_t index = -1;
        if (refs > 0 && !FindFunctionByName(name.c_str(), &index)) index = -1;
        for (int32_t r = 0; r < refs; ++r) {
            const int64_t at = int64_t(in->S32()) + (kind == DebugExpressionKind::Condition ? 4 : 0);
            if (!WordFits(at, size)) {
                fits = false;
                continue;
            }
            Patch(bytes, at, static_cast<uint32_t>(index));
        }
    }

    const int32_t stringCount = ReadCount(in, 4);
    for (int32_t s = 0; s < stringCount && !in->shortRead; ++s) out->strings.push_back(ReadName(in));

    const int32_t stringRefs = ReadCount(in, 4);
    for (int32_t r = 0; r < stringRefs; ++r) {
        const int64_t at = int64_t(in->S32()) - 4;
        if (!WordFits(at, size) || at + 8 > size) {
            fits = false;
            continue;
        }
        Patch(bytes, at, kDebugStringPushWord);
    }
    out->valid = fits && !in->shortRead && JumpsOnlyForward(bytes, size);
}

const char* Debug_StringTableText(int32_t index)
{
    if (s_stringTable == nullptr || index < 0 || static_cast<size_t>(index) >= s_stringTable->size()) return nullptr;
    return (*s_stringTable)[static_cast<size_t>(index)].c_str();
}

bool Debug_EvaluateWatch(CCode* code, RValue* result)
{
    result->i64 = 0;
    result->flags = 0;
    result->kind = VALUE_UNDEFINED;

    const bool savedSuppressed = ErrorsSuppressed;
    const bool savedRaised = SuppressedErrorRaised;
    const int32_t savedMode = DebugStepMode;
    const bool savedBreakNext = DebugBreakNext;
    VMExecContext* const current = VMCurrentContext;
    ErrorsSuppressed = true;
    SuppressedErrorRaised = false;
    DebugStepMode = -1;
    DebugBreakNext = false;

    // An evaluation is bounded in time: a watch or condition that calls a
    // script looping for ever gives "Unable to evaluate" instead of holding
    // the game (an enclosing request's limit stays when it is sooner).
    const int64_t savedDeadline = VMRunDeadline;
    const int64_t deadline = Timing_Microseconds() + kDebugEvaluationLimit;
    if (VMRunDeadline == 0 || deadline < VMRunDeadline) VMRunDeadline = deadline;

    CInstance* self = current ? current->self : WatchInstance();
    CInstance* other = current ? current->other : self;
    bool raised = code == nullptr;
    if (code != nullptr) {
        try {
            VMExec(code, self, other, result, current ? VM_ContextLocals(current) : nullptr, 0, nullptr, 0, nullptr);
        } catch (const QvZSLException&) {
            raised = true;  // a script throw out of the expression
        }
        raised = raised || SuppressedErrorRaised;
    }
    VMCurrentContext = current;
    VMRunDeadline = savedDeadline;
    DebugStepMode = savedMode;
    DebugBreakNext = savedBreakNext;
    ErrorsSuppressed = savedSuppressed;
    SuppressedErrorRaised = savedRaised;
    if (raised) CreateStringValue(result, "Unable to evaluate");
    return raised;
}

bool Debug_EvaluateExpression(DebugExpression* expression, RValue* result)
{
    if (expression == nullptr || !expression->valid) {
        result->i64 = 0;
        result->flags = 0;
        result->kind = VALUE_UNDEFINED;
        CreateStringValue(result, "Unable to evaluate");
        return true;
    }
    const std::vector<std::string>* savedTable = s_stringTable;
    s_stringTable = &expression->strings;
    const bool raised = Debug_EvaluateWatch(expression->code.get(), result);
    s_stringTable = savedTable;
    return raised;
}
