// Two passes: the first sizes every line and records label offsets, the
// second encodes. Encoding rules per opcode byte live in Encode and
// CanonicalWord, which the disassembler shares so that its output assembles
// back to the same bytes.
#include "assembler.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "vm/opcodes.h"

namespace asmtool {

namespace {

// The order is the encoding: the name at index k stands for scope -(k + 1), so self is -1, global
// -5, local -7 and static -16. ParseScope and ScopeName both compute with it, and Encode writes
// -5, -6 and -7 as plain numbers, so entries cannot be moved.
const char* const kScopeNames[16] = {"self",        "other",     "all",     "noone",     "global",     "builtin",
                                     "local",       "localorself", "stacktop", "keyed",  "globalscope", "enclosing",
                                     "enclosingarg", "none",     "argument", "static"};
// Index k is form number k + 1 (lt is 1, gt is 6); form 0 is what a line without a form operand
// gets.
const char* const kCompareNames[6] = {"lt", "le", "eq", "ne", "ge", "gt"};

// Thrown by the parsing and encoding helpers for a bad line. Run catches it around each line and
// puts the line number in front of the message, so helpers need not know where they are.
struct Failure {
    std::string message;
};

std::string Trim(std::string_view s)
{
    // The casts matter: isspace is undefined for negative values, which a plain char can hold for
    // bytes above 127. Text that is all blanks ends with a == b and gives an empty string.
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// Splits operands at top-level commas (not inside a string literal).
std::vector<std::string> SplitOperands(const std::string& text)
{
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            current += ch;
            // The character after a backslash is copied with it, so an escaped quote does not end
            // the literal. The escape itself stays undecoded here; ParseStringLiteral handles it
            // later.
            if (ch == '\\' && i + 1 < text.size()) current += text[++i];
            else if (ch == '"') quoted = false;
        } else if (ch == '"') {
            quoted = true;
            current += ch;
        } else if (ch == ',') {
            parts.push_back(Trim(current));
            current.clear();
        } else {
            current += ch;
        }
    }
    // Empty text gives no operands, but once a comma was seen the last piece counts even when
    // empty: "a," gives "a" and "", so the operand count checks still notice the stray comma.
    if (!Trim(current).empty() || !parts.empty()) parts.push_back(Trim(current));
    return parts;
}

// The part of a line before its comment (a ';' outside a string literal).
std::string StripComment(const std::string& line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (quoted) {
            // Stepping over the escaped character keeps a \" from closing the literal, which would
            // make a later ';' inside the string look like a comment.
            if (line[i] == '\\') ++i;
            else if (line[i] == '"') quoted = false;
        } else if (line[i] == '"') {
            quoted = true;
        } else if (line[i] == ';') {
            return line.substr(0, i);
        }
    }
    return line;
}

std::optional<int64_t> ParseInt(const std::string& s)
{
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // Base 0 takes decimal, 0x hexadecimal and octal with a leading 0, so "010" is 8. The whole
    // text has to be consumed: "12x" is no integer, which is also how Encode tells a function's
    // name from its index.
    const long long v = std::strtoll(s.c_str(), &end, 0);
    if (*end != '\0') return std::nullopt;
    return v;
}

// ParseInt for places where nothing but a number will do; what completes the error message, as in
// "expected a slot number".
int64_t NeedInt(const std::string& s, const char* what)
{
    auto v = ParseInt(s);
    if (!v) throw Failure{std::string("expected ") + what + ", found '" + s + "'"};
    return *v;
}

// Turns a suffix into the 4-bit type number of the instruction word. The position in names is the
// number (d is 0, i is 2, v is 5), t10 to t14 give 10 to 14, and e gives 15.
int ParseSuffix(const std::string& s)
{
    static const char* const names[] = {"d", "f", "i", "l", "b", "v", "s", "ds", "~", "u"};
    for (int t = 0; t < 10; ++t)
        if (s == names[t]) return t;
    if (s == "e") return 15;
    if (s.size() == 3 && s[0] == 't' && s[1] == '1' && s[2] >= '0' && s[2] <= '4') return 10 + (s[2] - '0');
    throw Failure{"unknown type suffix '." + s + "'"};
}

std::string ParseStringLiteral(const std::string& s)
{
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') throw Failure{"expected a string literal"};
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        char ch = s[i];
        // The bound leaves the closing quote out of reach of an escape. A character with no
        // special meaning after the backslash stands for itself, which covers \" and \\.
        if (ch == '\\' && i + 2 < s.size()) {
            ch = s[++i];
            if (ch == 'n') ch = '\n';
            else if (ch == 't') ch = '\t';
            else if (ch == 'r') ch = '\r';
            else if (ch == '0') ch = '\0';
        }
        out += ch;
    }
    return out;
}

// What ParseMnemonic learned from the mnemonic alone, before any operand is read. Encode may still
// choose another byte, as it does for push.i with a large value.
struct Parsed {
    // 0 means that no opcode has been found yet; ParseMnemonic relies on it to report an unknown
    // mnemonic.
    uint8_t byte = 0;
    int t1 = 0, t2 = 0;
    // Needed because type 0 is a real type (d): call and break fall back to a default type only
    // when this count is 0, not when t1 is 0.
    int suffixes = 0;
    bool wideInt = false;      // push.i.w
    bool shortPushInt = false;  // push.i N: decided by the value
    int breakCode = 1;          // a named break form (imm), 1 = none
};

// The first byte form of a mnemonic (call names both call forms: the
// int32 one comes first); null when the set has no such mnemonic.
const vm::OpcodeForm* FormOfMnemonic(const std::string& mnemonic)
{
    for (const vm::OpcodeForm& f : vm::kOpcodeForms)
        if (mnemonic == f.mnemonic) return &f;
    return nullptr;
}

// Whether a canonical byte writes its operands in that form.
bool HasForm(uint8_t byte, vm::OperandForm operands)
{
    // A byte missing from the opcode table has no form, so the answer is false for it whatever is
    // asked.
    const vm::OpcodeForm* f = vm::FormOfByte(byte);
    return f && f->operands == operands;
}

// Mnemonic and suffixes -> opcode byte and types.
Parsed ParseMnemonic(const std::string& m)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The loop runs one step past the end so that the last piece is closed like the others; parts
    // therefore holds at least one entry, even for a mnemonic without dots.
    for (size_t i = 0; i <= m.size(); ++i) {
        if (i == m.size() || m[i] == '.') {
            parts.push_back(m.substr(start, i - start));
            start = i + 1;
        }
    }
    Parsed p;
    std::string base = parts[0];
    size_t next = 1;
    // With three pieces the second one picks a push variant, not a type: push.l.v is the "push.l"
    // opcode with type v. With two pieces, push.l is the general push with type l (3), handled
    // further down.
    if (base == "push" && parts.size() >= 3 && (parts[1] == "l" || parts[1] == "g" || parts[1] == "b" || parts[1] == "i")) {
        if (parts[1] == "i" && parts[2] == "w") {
            p.byte = vm::opbyte::kPush;
            p.t1 = vm::kTypeInt32;
            p.wideInt = true;
            if (parts.size() != 3) throw Failure{"too many suffixes"};
            return p;
        }
        p.byte = FormOfMnemonic("push." + parts[1])->byte;
        next = 2;
    } else if (base == "push" && parts.size() == 2 && parts[1] == "i") {
        // Only a starting point: Encode keeps this short form when the value fits 16 bits and
        // otherwise writes a general push with a 32-bit operand.
        p.byte = vm::opbyte::kPushInt16;
        p.t1 = 15;
        p.shortPushInt = true;
        return p;
    } else if (const vm::OpcodeForm* form = FormOfMnemonic(base); form && form->byte != vm::opbyte::kBreak) {
        p.byte = form->byte;
    } else {
        // The named break forms share one opcode byte and differ in the immediate, so the name has
        // to be turned into that number here; Encode then accepts no operand for them.
        for (const vm::BreakForm& form : vm::kBreakForms)
            if (base == form.mnemonic) {
                p.byte = vm::opbyte::kBreak;
                p.breakCode = form.immediate;
            }
        if (p.byte == 0) throw Failure{"unknown mnemonic '" + base + "'"};
        // A table immediate of 0 marks plain break. It becomes 1, the value Encode reads as "take
        // the immediate from the operand, or 0 without one".
        if (p.breakCode == 0) p.breakCode = 1;  // plain break: the immediate is an operand
    }
    for (size_t i = next; i < parts.size(); ++i) {
        const int t = ParseSuffix(parts[i]);
        if (p.suffixes == 0) p.t1 = t;
        else if (p.suffixes == 1) p.t2 = t;
        else throw Failure{"too many suffixes"};
        ++p.suffixes;
    }
    // Both call forms have the same mnemonic and the lookup returns the first, so the type v is
    // what selects the other byte. CanonicalWord rejects type v on the first form for the same
    // reason.
    if (p.byte == vm::opbyte::kCall && p.t1 == vm::kTypeVariable) p.byte = vm::opbyte::kCallV;
    return p;
}

// Packs an instruction word: opcode in bits 24..31, t2 in 20..23, t1 in 16..19, form in 8..11 and
// imm in 0..15. With t1 5, t2 2 and imm -7 the low 24 bits are 0x25FFF9. Form and imm overlap, so
// the instruction encoders here pass 0 for at least one of them.
uint32_t Fields(uint8_t byte, int t1, int t2, int form, int32_t imm)
{
    return (static_cast<uint32_t>(byte) << 24) | (static_cast<uint32_t>(t2 & 15) << 20) |
           (static_cast<uint32_t>(t1 & 15) << 16) | (static_cast<uint32_t>(form & 15) << 8) |
           (static_cast<uint32_t>(imm) & 0xFFFFu);
}

bool IsTwoTypeValueOp(uint8_t byte)
{
    return HasForm(byte, vm::kOperandTypes);
}

bool IsBranchByte(uint8_t byte)
{
    return HasForm(byte, vm::kOperandBranch);
}

// A parsed variable operand, ready to be written as two words: imm goes into the low half of the
// instruction word and ref is the word after it. Name and scope are kept for the reference list.
struct VariableOperand {
    uint32_t ref = 0;
    int32_t imm = 0;
    std::string name;  // empty for #N
    // The scope as written, still with the 100000 that imm has had taken off.
    int32_t scope = 0;
};

int32_t ParseScope(const std::string& s, bool* onStack)
{
    *onStack = false;
    if (s == "stack") {
        *onStack = true;
        return 0;
    }
    // Names are tried before numbers and give -1 to -16.
    for (int k = 0; k < 16; ++k)
        if (s == kScopeNames[k]) return -(k + 1);
    auto v = ParseInt(s);
    // The upper limit leaves at most 32767 once ParseVariable takes 100000 off, which fits the
    // signed 16-bit immediate.
    if (!v || *v < -32768 || *v > 100000 + 32767) throw Failure{"unknown scope '" + s + "'"};
    return static_cast<int32_t>(*v);
}

// Syntax: optional '&', then scope.name or scope.#slot, then optional "[]". Each part sets or
// clears one flag above the slot number. self.#5 gives ref 0xA0000005 and imm -1; &global.#3[]
// gives 0x30000003 and imm -5; 100002.#5 gives 0xE0000005 and imm 2.
VariableOperand ParseVariable(const std::string& text, const Resolvers& r)
{
    VariableOperand out;
    std::string s = text;
    // A plain variable starts with bits 31 and 29 set: "[]" clears bit 31 and the scope "stack"
    // clears bit 29, while '&' adds bit 28 and a scope from 100000 up adds bit 30.
    uint32_t ref = 0x80000000u | 0x20000000u;
    if (!s.empty() && s[0] == '&') {
        ref |= 0x10000000u;
        s.erase(0, 1);
    }
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "[]") == 0) {
        ref &= ~0x80000000u;
        s.resize(s.size() - 2);
    }
    // The first dot separates scope and name, so a name may contain further dots. The '&' and "[]"
    // are already gone and cannot end up in either part.
    const size_t dot = s.find('.');
    if (dot == std::string::npos) throw Failure{"expected scope.name, found '" + text + "'"};
    bool onStack = false;
    int32_t scope = ParseScope(s.substr(0, dot), &onStack);
    const std::string name = s.substr(dot + 1);
    if (onStack) ref &= ~0x20000000u;
    int32_t imm = scope;
    if (scope >= 100000) {
        ref |= 0x40000000u;
        imm = scope - 100000;
    }
    int32_t slot = 0;
    // A slot given as a number needs no resolver and leaves name empty, which keeps the operand
    // out of the variable reference list.
    if (!name.empty() && name[0] == '#') {
        slot = static_cast<int32_t>(NeedInt(name.substr(1), "a slot number"));
    } else {
        // An unknown variable fails in the first pass already, unlike an unknown function, which
        // is reported only in the second.
        if (!r.variable || !r.variable(name, scope, &slot)) throw Failure{"unknown variable '" + name + "'"};
        out.name = name;
    }
    // The slot has the low 27 bits; a larger number would run into the flag bits.
    if (slot < 0 || slot > 0x7FFFFFF) throw Failure{"slot out of range"};
    out.ref = ref | static_cast<uint32_t>(slot);
    out.imm = imm;
    out.scope = scope;
    return out;
}

// Operand of the pushes whose opcode already fixes the scope. A prefix is allowed but ignored, so
// "global.x" and "x" mean the same to push.g. For #N, name is left untouched, and the caller takes
// an empty name as "record no reference".
int32_t ParseSlotOperand(const std::string& s, const Resolvers& r, int32_t scope, std::string* name)
{
    if (!s.empty() && s[0] == '#') return static_cast<int32_t>(NeedInt(s.substr(1), "a slot number"));
    std::string n = s;
    const size_t dot = n.find('.');
    if (dot != std::string::npos) n = n.substr(dot + 1);
    int32_t slot = 0;
    if (!r.variable || !r.variable(n, scope, &slot)) throw Failure{"unknown variable '" + n + "'"};
    *name = n;
    return slot;
}

// Holds the state of one assembly. Both passes run the same code, and labels measured in the first
// are used in the second, so a line must produce the same number of bytes in both: whatever is
// unknown in the first pass gets a placeholder of the final size.
class Assembler {
public:
    // Without a caller's table, strings collect in own_. The resolvers are kept by reference and
    // must outlive the object.
    Assembler(const Resolvers& r, std::vector<std::string>* table) : r_(r), table_(table ? table : &own_) {}

    Assembly Run(std::string_view source)
    {
        Assembly result;
        std::vector<std::string> lines;
        std::vector<int32_t> lineStarts;  // in code points, as line tables count source positions
        size_t start = 0;
        int32_t codePoints = 0;            // lead bytes before index i
        // Going on to i == size closes a last line that has no newline. Each line adds one entry
        // to lines and one to lineStarts, so both can be indexed by the same n.
        for (size_t i = 0; i <= source.size(); ++i) {
            if (i == start) lineStarts.push_back(codePoints);
            if (i == source.size() || source[i] == '\n') {
                lines.emplace_back(source.substr(start, i - start));
                start = i + 1;
            }
            // UTF-8 continuation bytes (10xxxxxx) are not counted, newlines are. In "é\nb" the
            // second line starts at byte 3 but at code point 2.
            if (i < source.size() && (static_cast<uint8_t>(source[i]) & 0xC0) != 0x80) ++codePoints;
        }
        for (pass_ = 0; pass_ < 2; ++pass_) {
            // Code and line records are rebuilt by the second pass. The labels must survive, since
            // forward references are resolved from them.
            code_.clear();
            result.lines.clear();
            for (size_t n = 0; n < lines.size(); ++n) {
                const int32_t before = Here();
                try {
                    Line(lines[n]);
                } catch (const Failure& f) {
                    // The first bad line ends the run; the code is copied into the result only
                    // after both passes succeed.
                    result.error = "line " + std::to_string(n + 1) + ": " + f.message;
                    return result;
                }
                // Lines that emit nothing, such as blanks, comments and lone labels, get no
                // record.
                if (Here() != before) result.lines.push_back({before, lineStarts[n]});
            }
        }
        result.ok = true;
        result.code = code_;
        // A caller's table was extended in place, so only the private one has to be handed back.
        if (table_ == &own_) result.strings = own_;
        result.functions = functions_;
        result.variables = variables_;
        return result;
    }

private:
    void Emit32(uint32_t v)
    {
        // The lowest byte goes first, whatever the host's byte order.
        for (int i = 0; i < 4; ++i) code_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void EmitBytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        code_.insert(code_.end(), b, b + n);
    }
    // Byte offset at which the next word goes. Taken after the instruction word was emitted, it is
    // the position of the operand word, which is what the reference lists record.
    int32_t Here() const { return static_cast<int32_t>(code_.size()); }

    int32_t StringIndex(const std::string& text)
    {
        for (size_t i = 0; i < table_->size(); ++i)
            if ((*table_)[i] == text) return static_cast<int32_t>(i);
        // The first pass adds nothing, because only the size counts there and an index always
        // takes four bytes. New strings thus enter the table in the order the second pass meets
        // them, and equal strings share one entry.
        if (pass_ == 0) return 0;
        table_->push_back(text);
        return static_cast<int32_t>(table_->size() - 1);
    }

    int32_t BranchOffset(const std::string& s)
    {
        // "@3" is a distance in words, used as it is, so it needs no label.
        if (!s.empty() && s[0] == '@') return static_cast<int32_t>(NeedInt(s.substr(1), "a word offset"));
        // A label further down is not known yet; 0 will do because a branch is one word at any
        // distance.
        if (pass_ == 0) return 0;
        auto it = labels_.find(s);
        if (it == labels_.end()) throw Failure{"unknown label '" + s + "'"};
        // Called before the branch word is emitted, so the distance counts from the branch itself:
        // at byte 8 with the label at byte 20 it is 3 words.
        return (it->second - Here()) / 4;
    }

    void Line(const std::string& raw)
    {
        std::string line = Trim(StripComment(raw));
        // Labels.
        while (true) {
            const size_t colon = line.find(':');
            // A colon after a quote belongs to a string operand. Without any quote, find returns
            // npos, which is never below colon.
            if (colon == std::string::npos || line.find('"') < colon) break;
            const std::string label = Trim(line.substr(0, colon));
            // A space before the colon means that this is an instruction with operands and not a
            // label.
            if (label.empty() || label.find(' ') != std::string::npos) break;
            // Only the first pass defines labels; the second meets the same ones again and would
            // otherwise report each as a duplicate.
            if (pass_ == 0) {
                if (labels_.count(label)) throw Failure{"label '" + label + "' defined twice"};
                labels_[label] = Here();
            }
            line = Trim(line.substr(colon + 1));
        }
        if (line.empty()) return;
        const size_t space = line.find_first_of(" \t");
        const std::string mnemonic = line.substr(0, space);
        const std::vector<std::string> ops =
            space == std::string::npos ? std::vector<std::string>{} : SplitOperands(Trim(line.substr(space)));

        if (mnemonic == ".word") {
            if (ops.size() != 1) throw Failure{".word takes one value"};
            // The value is parsed as 64 bits and its low 32 are kept, so both 0xFFFFFFFF and -1
            // can be written.
            Emit32(static_cast<uint32_t>(NeedInt(ops[0], "a word")));
            return;
        }
        Parsed p = ParseMnemonic(mnemonic);
        Encode(p, ops);
    }

    void NeedOps(const std::vector<std::string>& ops, size_t min, size_t max)
    {
        if (ops.size() < min || ops.size() > max) throw Failure{"wrong number of operands"};
    }

    // Picks the layout by opcode byte. Each branch emits the instruction word first and any
    // operand words after it, and checks the operand count. CanonicalWord has to agree with the
    // fields written here.
    void Encode(Parsed& p, const std::vector<std::string>& ops)
    {
        const uint8_t b = p.byte;
        // Has to come before the kPushInt16 branch below, which would take the same byte and offer
        // no wide form.
        if (p.shortPushInt) {
            NeedOps(ops, 1, 1);
            const int64_t v = NeedInt(ops[0], "an integer");
            // 1000 becomes one word, 40000 a word and a 4-byte operand. The choice depends on the
            // written value alone, so both passes give the line the same size.
            if (v >= -32768 && v <= 32767) {
                Emit32(Fields(b, 15, 0, 0, static_cast<int32_t>(v)));
            } else {
                if (v < INT32_MIN || v > INT32_MAX) throw Failure{"value out of int32 range"};
                Emit32(Fields(vm::opbyte::kPush, vm::kTypeInt32, 0, 0, 0));
                const int32_t i = static_cast<int32_t>(v);
                EmitBytes(&i, 4);
            }
            return;
        }
        if (b == vm::opbyte::kPush || b == vm::opbyte::kPushV) {
            PushFamily(p, ops);
            return;
        }
        if (b == vm::opbyte::kPushLocal || b == vm::opbyte::kPushGlobal || b == vm::opbyte::kPushBuiltin) {
            NeedOps(ops, 1, 1);
            Emit32(Fields(b, p.t1, 0, 0, 0));
            std::string name;
            // These opcodes have no scope field, so the scope the resolver needs follows from the
            // opcode; the numbers are those of local, global and builtin in kScopeNames.
            const int32_t scope = b == vm::opbyte::kPushLocal ? -7 : b == vm::opbyte::kPushGlobal ? -5 : -6;
            const int32_t slot = ParseSlotOperand(ops[0], r_, scope, &name);
            if (!name.empty() && pass_ == 1) variables_.push_back({name, scope, Here()});
            Emit32(static_cast<uint32_t>(slot));
            return;
        }
        if (b == vm::opbyte::kPushInt16 || b == vm::opbyte::kDup) {
            NeedOps(ops, 1, 1);
            Emit32(Fields(b, p.t1, 0, 0, static_cast<int32_t>(NeedInt(ops[0], "an immediate"))));
            return;
        }
        if (b == vm::opbyte::kPop || b == vm::opbyte::kPopV) {
            NeedOps(ops, 1, 1);
            // With type v or i the pop names a variable and has a second word. With other types,
            // and for kPopV, it is one word with just a scope in its low half.
            const bool variable = p.t1 == vm::kTypeVariable || p.t1 == vm::kTypeInt32;
            if (b == vm::opbyte::kPop && variable) {
                VariableOperand v = ParseVariable(ops[0], r_);
                Emit32(Fields(b, p.t1, p.t2, 0, v.imm));
                if (!v.name.empty() && pass_ == 1) variables_.push_back({v.name, v.scope, Here()});
                Emit32(v.ref);
            } else {
                bool onStack;
                Emit32(Fields(b, p.t1, p.t2, 0, ParseScope(ops[0], &onStack)));
            }
            return;
        }
        if (IsTwoTypeValueOp(b)) {
            NeedOps(ops, 0, 1);
            int form = 0;
            if (!ops.empty()) {
                // -1 stands for "no comparison name matched", after which the operand is read as a
                // number from 0 to 15.
                form = -1;
                if (b == vm::opbyte::kSet)
                    for (int k = 0; k < 6; ++k)
                        if (ops[0] == kCompareNames[k]) form = k + 1;
                if (form < 0) form = static_cast<int>(NeedInt(ops[0], "a form number"));
                if (form < 0 || form > 15) throw Failure{"form out of range"};
            }
            Emit32(Fields(b, p.t1, p.t2, form, 0));
            return;
        }
        if (IsBranchByte(b)) {
            NeedOps(ops, 1, 1);
            const int32_t offset = BranchOffset(ops[0]);
            // The range of a signed 23-bit field. EncodeBranch only masks, so an offset outside it
            // would silently turn into another target.
            if (offset < -(1 << 22) || offset >= (1 << 22)) throw Failure{"branch offset out of range"};
            Emit32(EncodeBranch(b, offset));
            return;
        }
        if (b == vm::opbyte::kCall) {
            NeedOps(ops, 1, 2);
            const int32_t argc = ops.size() > 1 ? static_cast<int32_t>(NeedInt(ops[1], "an argument count")) : 0;
            Emit32(Fields(b, p.suffixes ? p.t1 : vm::kTypeInt32, 0, 0, argc));
            int32_t index = 0;
            // A numeric index is written as given and makes no entry in the function references; a
            // name does, at the position of its operand word.
            if (auto v = ParseInt(ops[0])) {
                index = static_cast<int32_t>(*v);
            } else {
                if (!r_.function || !r_.function(ops[0], &index)) {
                    // In the first pass a function may still be unknown; the index stays 0 and
                    // takes the same four bytes.
                    if (pass_ == 1) throw Failure{"unknown function '" + ops[0] + "'"};
                }
                if (pass_ == 1) functions_.push_back({ops[0], Here()});
            }
            Emit32(static_cast<uint32_t>(index));
            return;
        }
        if (b == vm::opbyte::kCallV) {
            NeedOps(ops, 1, 1);
            Emit32(Fields(b, p.t1, 0, 0, static_cast<int32_t>(NeedInt(ops[0], "an argument count"))));
            return;
        }
        if (b == vm::opbyte::kRet || b == vm::opbyte::kExit || b == vm::opbyte::kPopz) {
            NeedOps(ops, 0, 0);
            Emit32(Fields(b, p.t1, 0, 0, 0));
            return;
        }
        if (b == vm::opbyte::kBreak) {
            int32_t imm = p.breakCode;
            if (imm == 1) {
                NeedOps(ops, 0, 1);
                imm = ops.empty() ? 0 : static_cast<int32_t>(NeedInt(ops[0], "an immediate"));
            } else {
                NeedOps(ops, 0, 0);
            }
            Emit32(Fields(b, p.suffixes ? p.t1 : 15, 0, 0, imm));
            return;
        }
        throw Failure{"cannot encode this instruction"};
    }

    void PushFamily(const Parsed& p, const std::vector<std::string>& ops)
    {
        const uint8_t b = p.byte;
        // Bit 0x40 of the opcode byte separates pushes that are followed by operand words from
        // those that are a single word.
        const bool operand = (b & 0x40) != 0;
        const int t = p.t1;
        if (t == vm::kTypeVariable) {
            NeedOps(ops, 1, 1);
            if (operand) {
                VariableOperand v = ParseVariable(ops[0], r_);
                Emit32(Fields(b, t, 0, 0, v.imm));
                if (!v.name.empty() && pass_ == 1) variables_.push_back({v.name, v.scope, Here()});
                Emit32(v.ref);
            } else {
                bool onStack;
                Emit32(Fields(b, t, 0, 0, ParseScope(ops[0], &onStack)));
            }
            return;
        }
        if (t == 15) {
            NeedOps(ops, 1, 1);
            // Type 15 keeps its value in the low half of the instruction word, so nothing follows
            // it.
            Emit32(Fields(b, t, 0, 0, static_cast<int32_t>(NeedInt(ops[0], "an immediate"))));
            return;
        }
        Emit32(Fields(b, t, 0, 0, 0));
        if (!operand || vm::OperandSize(t) == 0) {
            NeedOps(ops, 0, 0);
            return;
        }
        NeedOps(ops, 1, 1);
        const std::string& s = ops[0];
        switch (t) {
        case vm::kTypeDouble: {
            char* end = nullptr;
            const double d = std::strtod(s.c_str(), &end);
            if (*end) throw Failure{"expected a real, found '" + s + "'"};
            EmitBytes(&d, 8);
            break;
        }
        case vm::kTypeFloat: {
            char* end = nullptr;
            const float f = std::strtof(s.c_str(), &end);
            if (*end) throw Failure{"expected a real, found '" + s + "'"};
            EmitBytes(&f, 4);
            break;
        }
        case vm::kTypeInt64: {
            const int64_t l = NeedInt(s, "an integer");
            EmitBytes(&l, 8);
            break;
        }
        case vm::kTypeBool: {
            // A bool takes a full four bytes in the code, like an int32.
            const int32_t v = s == "true" ? 1 : s == "false" ? 0 : static_cast<int32_t>(NeedInt(s, "a bool"));
            EmitBytes(&v, 4);
            break;
        }
        case vm::kTypeString: {
            const int32_t i = StringIndex(ParseStringLiteral(s));
            EmitBytes(&i, 4);
            break;
        }
        default: {
            const int32_t v = IsLabelOffset(s) ? LabelOffset(s) : static_cast<int32_t>(NeedInt(s, "an integer"));
            EmitBytes(&v, 4);
            break;
        }
        }
    }

    // offset(label): the label's byte offset (a try hook's catch and finally
    // positions), taken where an int32 operand is.
    static bool IsLabelOffset(const std::string& s) { return s.rfind("offset(", 0) == 0 && s.back() == ')'; }
    // Unlike BranchOffset this is an absolute position in bytes, not a distance in words. The
    // first pass returns 0, which is enough for sizing.
    int32_t LabelOffset(const std::string& s)
    {
        if (pass_ == 0) return 0;
        // 7 is the length of "offset(", and 8 also counts the closing parenthesis: "offset(end)"
        // has 11 characters, which leaves 3 for the name.
        const std::string name = Trim(s.substr(7, s.size() - 8));
        auto it = labels_.find(name);
        if (it == labels_.end()) throw Failure{"unknown label '" + name + "'"};
        return it->second;
    }

    const Resolvers& r_;
    // The caller's table or own_, never null.
    std::vector<std::string>* table_;
    std::vector<std::string> own_;
    std::vector<uint8_t> code_;
    // Byte offsets, filled by the first pass and complete when the second begins.
    std::map<std::string, int32_t> labels_;
    std::vector<FunctionRef> functions_;
    std::vector<VariableRef> variables_;
    // 0 while sizing, 1 while encoding. References are recorded only in pass 1, so the lists hold
    // each of them once.
    int pass_ = 0;
};

}  // namespace

// Strings are appended to stringTable if one is given, reusing equal entries; with null they come
// back in the result. Bad source text is reported through the result's error.
Assembly Assemble(std::string_view source, const Resolvers& resolvers, std::vector<std::string>* stringTable)
{
    Assembler a(resolvers, stringTable);
    return a.Run(source);
}

const char* ScopeName(int32_t scope)
{
    // Reverse of the lookup in ParseScope: -7 gives index 6, "local". Object numbers and other
    // values outside -16..-1 give null.
    return scope <= -1 && scope >= -16 ? kScopeNames[-scope - 1] : nullptr;
}

const char* CompareName(int32_t kind)
{
    return kind >= 1 && kind <= 6 ? kCompareNames[kind - 1] : nullptr;
}

uint32_t EncodeWord(uint8_t byte, int t1, int t2, int form, int32_t imm)
{
    return Fields(byte, t1, t2, form, imm);
}

// The offset counts words. A negative one keeps its low 23 bits, so -1 becomes 0x7FFFFF; bit 23
// stays clear.
uint32_t EncodeBranch(uint8_t byte, int32_t offset)
{
    return (static_cast<uint32_t>(byte) << 24) | (static_cast<uint32_t>(offset) & 0x7FFFFFu);
}

// Gives the word that Encode would write for the same opcode, types and immediate, with the bits
// it does not use cleared. If w equals the result, its text form loses nothing.
uint32_t CanonicalWord(uint32_t w)
{
    const uint8_t b = vm::OpcodeByte(w);
    const int t1 = vm::FirstType(w), t2 = vm::SecondType(w), form = vm::Form(w);
    const int32_t imm = vm::Immediate(w);
    const vm::OpcodeForm* f = vm::FormOfByte(b);
    // ~w differs from w in every bit, so it can never be mistaken for a match; it is the answer
    // for words that have no assembly form.
    if (!f) return ~w;
    const int32_t operandBytes = vm::OperandSize(static_cast<uint32_t>(t1));
    switch (f->operands) {
    case vm::kOperandTyped:
    case vm::kOperandScope:
        if (f->op == vm::kOpPop) return Fields(b, t1, t2, 0, imm);
        // PushFamily puts something in the low half only for types v and 15; for the others it
        // writes 0.
        return Fields(b, t1, 0, 0, (t1 == vm::kTypeVariable || t1 == 15) ? imm : 0);
    case vm::kOperandSlot:
        // The operand is a 4-byte slot word.
        return operandBytes == 4 ? Fields(b, t1, 0, 0, 0) : ~w;
    case vm::kOperandCall:
        return operandBytes == 4 && t1 != vm::kTypeVariable ? Fields(b, t1, 0, 0, imm) : ~w;
    case vm::kOperandBreak:
        // Encode writes a break as a single word, so a type that calls for operand bytes cannot be
        // expressed.
        return operandBytes == 0 ? Fields(b, t1, 0, 0, imm) : ~w;
    case vm::kOperandImmediate:
    case vm::kOperandArgCount:
        return Fields(b, t1, 0, 0, imm);
    case vm::kOperandVariable:
        // Types v and i are followed by a variable word. Any other type is written in the scope
        // form, which is one word, so it must not need operand bytes.
        if (t1 != vm::kTypeVariable && t1 != vm::kTypeInt32 && operandBytes != 0) return ~w;
        return Fields(b, t1, t2, 0, imm);
    case vm::kOperandType:
        return Fields(b, t1, 0, 0, 0);
    case vm::kOperandTypes:
        return Fields(b, t1, t2, form, 0);
    case vm::kOperandBranch:
        // Clears bit 23, the one bit that EncodeBranch leaves out between opcode and offset.
        return w & 0xFF7FFFFFu;
    }
    return ~w;
}

}  // namespace asmtool
