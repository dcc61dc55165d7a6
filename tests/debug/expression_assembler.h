// The test's expression assembler: an assembler listing in, the compiled
// expression the debugger sends out (text, code, variable and function
// reference groups, strings and string references). Every variable and
// function reference becomes a group of one reference, every push of a
// string a string reference; tests may move an offset to show what the game
// does with a bad one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler.h"
#include "debug/wire_words.h"

namespace debugexpr {

using debugwire::Bytes;
using debugwire::U32;
using debugwire::Words;

inline void AppendBytes(Bytes* to, const Bytes& more) { to->insert(to->end(), more.begin(), more.end()); }

inline Bytes Counted(const std::string& text)
{
    Bytes out = Words({static_cast<uint32_t>(text.size() + 1)});
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

inline Bytes U64(uint64_t v) { return Words({static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)}); }

struct ExpressionParts {
    std::vector<uint8_t> code;
    std::vector<asmtool::VariableRef> variables;
    std::vector<asmtool::FunctionRef> functions;
    std::vector<std::string> strings;
    std::vector<int32_t> stringOperands;
};

inline ExpressionParts AssembleParts(const std::string& listing)
{
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string&, int32_t* index) {
        *index = 0;  // the game patches it
        return true;
    };
    resolvers.variable = [](const std::string&, int32_t, int32_t* slot) {
        *slot = 0;
        return true;
    };
    asmtool::Assembly a = asmtool::Assemble(listing, resolvers);
    EXPECT_TRUE(a.ok) << a.error;
    ExpressionParts p{a.code, a.variables, a.functions, a.strings, {}};
    for (size_t at = 0; at + 8 <= p.code.size(); at += 4)
        if (U32(p.code, at) == 0xC0060000u) p.stringOperands.push_back(static_cast<int32_t>(at + 4));
    return p;
}

// The scope kind a variable reference is sent with: the game finds a game
// variable's id for kinds 0, 1, 2 and 4 (its instance-variable map, which
// holds the globals' ids too) and only built-in variables for any other, so a
// bytecode scope code (negative) never reaches a game variable. Globals go as
// kind 1, locals as 2, everything else (self, other, an object or instance)
// as 0.
inline uint32_t ScopeKind(int32_t scope)
{
    switch (scope) {
    case -5: return 1;
    case -7: return 2;
    default: return 0;
    }
}

inline Bytes Encode(const ExpressionParts& p, bool condition)
{
    Bytes out = Counted("the text");
    AppendBytes(&out, Words({static_cast<uint32_t>(p.code.size())}));
    out.insert(out.end(), p.code.begin(), p.code.end());
    AppendBytes(&out, Words({static_cast<uint32_t>(p.variables.size())}));
    for (const asmtool::VariableRef& v : p.variables) {
        AppendBytes(&out, Counted(v.name));
        AppendBytes(&out, Words({1, ScopeKind(v.scope), static_cast<uint32_t>(v.operandOffset - 4)}));
    }
    AppendBytes(&out, Words({static_cast<uint32_t>(p.functions.size())}));
    for (const asmtool::FunctionRef& f : p.functions) {
        AppendBytes(&out, Counted(f.name));
        AppendBytes(&out, Words({1, static_cast<uint32_t>(f.operandOffset - (condition ? 4 : 0))}));
    }
    AppendBytes(&out, Words({static_cast<uint32_t>(p.strings.size())}));
    for (const std::string& s : p.strings) AppendBytes(&out, Counted(s));
    AppendBytes(&out, Words({static_cast<uint32_t>(p.stringOperands.size())}));
    for (int32_t at : p.stringOperands) AppendBytes(&out, Words({static_cast<uint32_t>(at)}));
    return out;
}

inline Bytes Expression(const std::string& listing, bool condition) { return Encode(AssembleParts(listing), condition); }

}  // namespace debugexpr
