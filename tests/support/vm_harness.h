// Test harness for the interpreter: assembles code with the tools'
// assembler, makes code objects and scripts from it, registers test
// built-ins and runs code through VMExec.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assembler.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/string_handles.h"
#include "vm/vm_buffer.h"

namespace vmtest {

inline std::string ErrorText(const QvZSLException& e)
{
    return e.Message();
}

using testvals::Real;

// Owns the byte code, names, strings and scripts that the code objects and the process-wide tables
// refer to by raw pointer, so it must outlive any use of them. Construction and destruction both
// clear the function and script tables: a test registers its built-ins after making the harness,
// and a second harness empties the tables of the first.
class Harness {
public:
    Harness()
    {
        ClearBuiltinFunctions();
        Script_ClearTable();
        // Names in scriptIds win over built-ins of the same name. Both resolvers capture `this`,
        // so they work just as long as the harness stays in place.
        resolvers.function = [this](const std::string& name, int32_t* index) {
            auto it = scriptIds.find(name);
            if (it != scriptIds.end()) {
                *index = kScriptFunctionBase + it->second;
                return true;
            }
            return FindFunctionByName(name.c_str(), index);
        };
        resolvers.variable = [this](const std::string& name, int32_t scope, int32_t* slot) {
            // "arg0" gives BuiltinInstanceVarCount + 2 and "arg3" gives + 5. A number must follow
            // "arg", because std::stoi throws without one.
            if (scope == -15 && name.rfind("arg", 0) == 0) {
                *slot = BuiltinInstanceVarCount + 2 + std::stoi(name.substr(3));
                return true;
            }
            auto it = locals.find(name);
            // The first new name gets slot 100000, the next 100001, and a name keeps its slot for
            // the harness's life. The scope is not part of the key, so one name used in two scopes
            // shares a slot.
            if (it == locals.end()) it = locals.emplace(name, 100000 + static_cast<int32_t>(locals.size())).first;
            *slot = it->second;
            return true;
        };
    }
    ~Harness()
    {
        scripts.clear();
        codes.clear();
        Script_ClearTable();
        ClearBuiltinFunctions();
        // The table points into `entries`, which is freed after this body, so it is detached here.
        VM_SetStringTable(nullptr, 0);
    }

    // Names a script index before its code exists, so calls can refer to it.
    void DeclareScript(const std::string& name, int32_t index) { scriptIds[name] = index; }

    CCode* Code(const std::string& source, int32_t argumentCount = 0, int32_t localCount = 8, uint32_t flags = 0)
    {
        asmtool::Assembly a = asmtool::Assemble(source, resolvers, &strings);
        // Not fatal: a failed assembly marks the test as failed, yet a code object is still made
        // from the bytes returned.
        EXPECT_TRUE(a.ok) << a.error;
        // Repeated after each assembly, because `strings` is shared by all code of the harness and
        // may have grown.
        InstallStrings();
        return CodeFromBytes(a.code, argumentCount, localCount, flags);
    }

    CCode* CodeFromBytes(const std::vector<uint8_t>& bytes, int32_t argumentCount = 0, int32_t localCount = 8,
                         uint32_t flags = 0)
    {
        auto code = std::make_unique<CCode>(static_cast<int32_t>(codes.size()), 0);
        code->codeBuffer = std::make_unique<VMBuffer>();
        // The block is four bytes longer than the code, but size below counts the code alone.
        // ownsCode is set because the harness itself never frees the block.
        auto* copy = static_cast<uint8_t*>(KV_ALLOC(bytes.size() + 4, true));
        if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
        code->codeBuffer->code = copy;
        code->codeBuffer->ownsCode = true;
        code->codeBuffer->size = static_cast<int32_t>(bytes.size());
        code->argumentCount = argumentCount;
        code->locals = localCount;
        code->flags = flags;
        // Held through unique_ptr so the c_str() pointer survives growth of `names`; short strings
        // stored directly in the vector would move with it.
        names.push_back(std::make_unique<std::string>("code" + std::to_string(codes.size())));
        code->name = names.back()->c_str();
        codes.push_back(std::move(code));
        return codes.back().get();
    }

    CScript* Script(int32_t index, const std::string& name, const std::string& source, int32_t argumentCount = 0,
                    uint32_t flags = 0)
    {
        // Entered before assembling, so the script's source can call itself by name.
        scriptIds[name] = index;
        CCode* code = Code(source, argumentCount, 8, flags);
        auto script = std::make_unique<CScript>();
        script->code = code;
        names.push_back(std::make_unique<std::string>(name));
        script->name = names.back()->c_str();
        // Replaces the "codeN" name from CodeFromBytes; code and script now share one string.
        code->name = script->name;
        Script_Install(index, script.get());
        scripts.push_back(std::move(script));
        return scripts.back().get();
    }

    // Runs code with the given arguments; returns the result (undefined preset).
    RValue Run(CCode* code, std::vector<RValue> args = {}, CInstance* self = nullptr)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        // `args` is this call's own copy of the vector, so writes to its elements do not reach the
        // caller's.
        VMExec(code, self, nullptr, &result, nullptr, static_cast<int32_t>(args.size()),
               args.empty() ? nullptr : args.data(), 0, nullptr);
        return result;
    }

    void InstallStrings()
    {
        // The old entries are freed here, so the table set earlier is stale until
        // VM_SetStringTable runs at the end.
        entries.clear();
        entryPointers.clear();
        for (const std::string& s : strings) {
            // An entry is a four-byte length, the characters and a zero byte: "ab" takes 7 bytes,
            // with 2 as its length.
            std::vector<uint8_t> e(4 + s.size() + 1, 0);
            const uint32_t n = static_cast<uint32_t>(s.size());
            std::memcpy(e.data(), &n, 4);
            std::memcpy(e.data() + 4, s.data(), s.size());
            entries.push_back(std::move(e));
        }
        for (auto& e : entries) entryPointers.push_back(e.data());
        VM_SetStringTable(entryPointers.data(), static_cast<int32_t>(entryPointers.size()));
    }

    asmtool::Resolvers resolvers;
    std::vector<std::string> strings;
    std::map<std::string, int32_t> locals;
    std::map<std::string, int32_t> scriptIds;
    std::vector<std::unique_ptr<CCode>> codes;
    std::vector<std::unique_ptr<CScript>> scripts;
    std::vector<std::unique_ptr<std::string>> names;
    std::vector<std::vector<uint8_t>> entries;
    std::vector<const uint8_t*> entryPointers;
};

// Runs source with its first "ARG" replaced by arg.
inline RValue RunWithArg(Harness& h, std::string source, const std::string& arg)
{
    // The source must contain "ARG"; otherwise find gives npos and replace throws.
    source.replace(source.find("ARG"), 3, arg);
    return h.Run(h.Code(source));
}

// The source with "{catch}" (a try_hook's catch operand) replaced by the
// byte offset of its "catch:" label: what comes before the label is
// assembled once with 0 there, with the labels defined after it placed at
// its end (the branches to them do not change the size).
inline std::string WithCatchOffset(const Harness& h, std::string source)
{
    const std::string mark = "{catch}";
    const size_t at = source.find("catch:");
    std::string prefix = source.substr(0, at);
    prefix.replace(prefix.find(mark), mark.size(), "0");
    // Scans from the "catch:" line on and copies just the other label lines, so forward branches
    // in the prefix resolve. A label counts only when ':' is the last character of its line; a
    // trailing space hides it.
    for (size_t line = at; line < source.size();) {
        size_t end = source.find('\n', line);
        if (end == std::string::npos) end = source.size();
        const std::string text = source.substr(line, end - line);
        const size_t first = text.find_first_not_of(" \t");
        if (first != std::string::npos && text.back() == ':' && text.compare(first, 6, "catch:") != 0)
            prefix += text.substr(first) + "\n";
        line = end + 1;
    }
    // A copy, so this trial assembly adds nothing to the harness's list. The resolvers can still
    // give out slots in h.locals, although h is const.
    std::vector<std::string> strings = h.strings;
    asmtool::Assembly a = asmtool::Assemble(prefix, h.resolvers, &strings);
    EXPECT_TRUE(a.ok) << a.error;
    // The prefix ends where the label stands, so its size is the offset: a prefix of 24 bytes puts
    // "24" in the operand.
    source.replace(source.find(mark), mark.size(), std::to_string(a.code.size()));
    return source;
}

// Script "down": n + down(n - 1), and at 0 the result of the built-in
// `bottom` (argument-less), which then runs n frames deep.
inline void DeclareDown(vmtest::Harness& h, const std::string& bottom)
{
    h.DeclareScript("down", 0);
    // down(2) returns bottom() + 1 + 2. The branch tests n > 0, so a negative argument goes
    // straight to `bottom` too.
    h.Script(0, "down", R"(
        push.v argument.arg0
        push.i 0
        set.i.v gt
        bf bottom
        push.v argument.arg0
        push.i 1
        sub.i.v
        call.i down, 1
        push.v argument.arg0
        add.v.v
        ret.v
    bottom:
        call.i )" + bottom + R"(, 0
        ret.v
    )", 1);
}

// Runs every test of a fixture under each loop.
class LoopTest : public ::testing::TestWithParam<VMLoopKind> {
protected:
    void SetUp() override { VMLoop = GetParam(); }
    // VMLoop is global, so it is set back to Threaded for tests outside this fixture, whatever it
    // was before SetUp.
    void TearDown() override { VMLoop = VMLoopKind::Threaded; }
    Harness h;
};

// These become part of the test names, which must be unique within the suite; a further loop kind
// would need its own case, since it would also come out as "Decode".
inline std::string LoopName(const ::testing::TestParamInfo<VMLoopKind>& info)
{
    switch (info.param) {
    case VMLoopKind::Threaded: return "Threaded";
    case VMLoopKind::Switch: return "Switch";
    default: return "Decode";
    }
}

}  // namespace vmtest
