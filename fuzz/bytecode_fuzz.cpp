// libFuzzer target over bytecode: validation (the dispatch tables and the
// stack-depth pass) and the interpreter. Fuzzer bytes become instruction
// words through the assembler's encoder (bytecode_fuzz.h), and the code runs
// through VMExec with two arguments, in the minimal set-up the vm tests use:
// a few built-ins, one script, a small string table; then twice as an event's
// code (no arguments) through the event entry, whose second run takes over
// the context the first left. Every input must end in
// a refusal, a runtime error or a result — never a crash, and never with a
// string handle or a with target list left in use. Loops are bounded:
// the branch counter's message pump stops a run after 8,192 branches, and a
// CPU-time alarm ends the runs of loops that do not branch (a popenv that
// jumps back, an exception caught again and again) after two seconds.
#include <sys/time.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/runtime_services.h"
#include "../tests/vm/stack_programs.h"
#include "assembler.h"
#include "disassembler.h"
#include "bytecode_fuzz.h"
#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "objmodel/exceptions.h"
#include "vm/builtin_registry.h"
#include "vm/calls.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/run_items.h"
#include "vm/script_table.h"
#include "vm/string_handles.h"
#include "vm/vm_buffer.h"

namespace {

struct BranchBudgetSpent {};

int g_pumps = 0;

// The frame loop's message pump, called every 4,096 branches: the watchdog.
void Pump()
{
    if (++g_pumps >= 2) throw BranchBudgetSpent{};
}

// The alarm asks every run of the chain to end after its current instruction.
void OnAlarm(int)
{
    for (VMExecContext* c = VMCurrentContext; c; c = c->previous) c->endRequested = true;
}

// Process CPU time, the kernel's included: a stack that grows again and
// again spends most of its time in page faults, which user time misses.
void ArmAlarm(int seconds)
{
    itimerval t{};
    t.it_value.tv_sec = seconds;
    setitimer(ITIMER_PROF, &t, nullptr);
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t Word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(Byte()) << (8 * i);
        return w;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Emit32(std::vector<uint8_t>& code, uint32_t w)
{
    for (int i = 0; i < 4; ++i) code.push_back(static_cast<uint8_t>(w >> (8 * i)));
}

// The operand of a word made by the encoder: a known function for calls, a
// string table entry for strings, otherwise random bytes.
void EmitOperand(std::vector<uint8_t>& code, uint32_t word, const vm::OpcodeForm& form, Input& in)
{
    if (!vm::HasOperand(word)) return;
    const int32_t bytes = vm::OperandSize(vm::FirstType(word));
    if (form.operands == vm::kOperandCall) {
        const uint8_t pick = in.Byte();
        Emit32(code, pick % 6 == 5 ? kScriptFunctionBase : pick % 6);
        return;
    }
    if (vm::FirstType(word) == vm::kTypeString) {
        Emit32(code, in.Byte() % 3);
        return;
    }
    for (int32_t i = 0; i < bytes; ++i) code.push_back(in.Byte());
}

std::vector<uint8_t> Decode(Input& in)
{
    std::vector<uint8_t> code;
    constexpr size_t kForms = sizeof(vm::kOpcodeForms) / sizeof(vm::kOpcodeForms[0]);
    while (!in.Done() && code.size() < 4096) {
        const uint8_t selector = in.Byte();
        if (selector == bytecodefuzz::kRawWord) {
            const uint32_t w = in.Word();
            Emit32(code, w);
            if (vm::HasOperand(w))
                for (int32_t i = 0; i < vm::OperandSize(vm::FirstType(w)); ++i) code.push_back(in.Byte());
            continue;
        }
        const vm::OpcodeForm& form = vm::kOpcodeForms[selector % kForms];
        const uint8_t types = in.Byte();
        const uint8_t extra = in.Byte();
        const int t1 = types & 0xF, t2 = types >> 4;
        uint32_t word;
        if (form.operands == vm::kOperandBranch) {
            word = asmtool::EncodeBranch(form.byte, static_cast<int8_t>(in.Byte()) % 16);
            if (extra & 1) word |= 0x800000u;  // pushenv's object target, popenv's early leave
            if (form.op == vm::kOpPopEnv && (extra & 2)) word = (word & 0xFF00FFFFu) | 0x00F00000u;
        } else {
            // Small immediates keep dup counts and argument counts modest.
            int32_t imm = static_cast<int8_t>(in.Byte());
            if (form.op == vm::kOpCall) imm &= 3;
            if (form.op == vm::kOpDup) imm = (extra & 0x80) ? (0x8000 | (imm & 0x7F)) : (imm & 7);
            if (form.operands == vm::kOperandBreak) imm = -static_cast<int32_t>(extra % 11);
            word = asmtool::EncodeWord(form.byte, t1, t2, extra & 0xF, imm);
        }
        Emit32(code, word);
        EmitOperand(code, word, form, in);
    }
    return code;
}

std::unique_ptr<CCode> MakeCode(const std::vector<uint8_t>& bytes, int32_t index)
{
    auto code = std::make_unique<CCode>(index, 0);
    code->codeBuffer = std::make_unique<VMBuffer>();
    auto* copy = static_cast<uint8_t*>(KV_ALLOC(bytes.size() + 4, true));
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    code->codeBuffer->code = copy;
    code->codeBuffer->ownsCode = true;
    code->codeBuffer->size = static_cast<int32_t>(bytes.size());
    code->argumentCount = 1;
    code->locals = 8;
    code->name = "fuzzed";
    return code;
}

struct Setup {
    std::vector<std::vector<uint8_t>> stringEntries;
    std::vector<const uint8_t*> strings;
    std::unique_ptr<CCode> scriptCode;
    CScript script;

    Setup()
    {
        Runtime_InstallServices();
        CollectorThreadWanted = false;
        ClearBuiltinFunctions();
        vmtest::RegisterStackProgramBuiltins();
        for (const char* text : {"", "12", "text"}) {
            std::vector<uint8_t> e(4 + std::strlen(text) + 1, 0);
            const uint32_t n = static_cast<uint32_t>(std::strlen(text));
            std::memcpy(e.data(), &n, 4);
            std::memcpy(e.data() + 4, text, n);
            stringEntries.push_back(std::move(e));
        }
        for (auto& e : stringEntries) strings.push_back(e.data());
        // The script answers its argument count plus one.
        scriptCode = MakeCode(asmtool::Assemble("push.i 1\nconv.i.v\nret.v\n").code, 1);
        script.code = scriptCode.get();
        script.name = bytecodefuzz::kScriptName;
        Script_ClearTable();
        Script_Install(0, &script);
        VMPumpMessagesHook = Pump;
        std::signal(SIGPROF, OnAlarm);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup* setup = new Setup();  // lives for the process
    VM_SetStringTable(setup->strings.data(), static_cast<int32_t>(setup->strings.size()));
    Input in(data, size);
    const std::vector<uint8_t> bytes = Decode(in);
    // BYTECODE_FUZZ_LIST=1 prints the decoded code (for reproducers).
    static const bool list = std::getenv("BYTECODE_FUZZ_LIST") != nullptr;
    if (list) std::fprintf(stderr, "%s", asmtool::Disassemble(bytes.data(), static_cast<int32_t>(bytes.size())).c_str());
    std::unique_ptr<CCode> code = MakeCode(bytes, 2);
    RValue args[2]{};
    args[0].real = 3;
    args[0].kind = VALUE_REAL;
    args[1].kind = VALUE_UNDEFINED;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    const auto bounded = [&result](auto&& run) {
        g_pumps = 0;
        BranchCountdown = kBranchesPerPump;
        ArmAlarm(2);
        try {
            run();
        } catch (const QvZSLException&) {
            // A refusal or a runtime error nobody caught: the run's end.
        } catch (const BranchBudgetSpent&) {
            // An endless loop stopped by the watchdog.
        }
        ArmAlarm(0);
        // However the run ended, nothing its stack held stays: string items
        // and with records own their records and target lists through handles.
        if (StringHandle_LiveCount() != 0 || VM_WithTargetsLiveCount() != 0) {
            std::fprintf(stderr, "bytecode_fuzz: the run kept %d string handles and %d with target lists\n",
                         StringHandle_LiveCount(), VM_WithTargetsLiveCount());
            std::abort();
        }
        ReleaseValue(&result);
        result.kind = VALUE_UNDEFINED;
        ScriptException_Reset();
    };
    bounded([&] { VMExec(code.get(), nullptr, nullptr, &result, nullptr, 2, args, 0, nullptr); });
    std::unique_ptr<CCode> event = MakeCode(bytes, 3);
    event->argumentCount = 0;
    for (int run = 0; run < 2; ++run)
        bounded([&] { ExecuteCodeReportingErrors(nullptr, nullptr, event.get(), &result, true); });
    ReleaseValue(&args[0]);
    ReleaseValue(&args[1]);
    // What the run made and let go (exception objects, structs) is freed
    // now: nothing collects between inputs otherwise, and the process grows.
    GC_FullCollect();
    return 0;
}
