// libFuzzer target over the object model's text parsers: RegExp patterns
// with their subjects, and JSON text. Every input must end in a result or a
// script error (a SyntaxError, a TypeError), never a crash, a read outside a
// text or a native stack overflow inside PCRE.
//
// Input layout:
//   byte 0      bit 0 set: JSON mode; bits 1, 2, 3: the RegExp flags g, i, m
//   JSON mode   the rest is the text: JSON.parse, then JSON.stringify of the
//               value it gave
//   RegExp mode the rest up to the first zero byte is the pattern, what follows
//               it the subject: the RegExp is constructed, then exec (twice,
//               so a global one moves on), test and toString run on it, and
//               the String methods match, replace (by a "$" template and by
//               a function), search and split (with and without a limit)
//               run on a String object of the subject.
// The natives are the ones scripts reach; each is called as the interpreter
// calls them, and a raised script error is caught and cleared.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/gc_generations.h"
#include "fuzz_runtime.h"
#include "game/global_object.h"
#include "game/header_flags.h"
#include "objmodel/exceptions.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_json.h"
#include "objmodel/std_regexp.h"
#include "objmodel/std_string.h"
#include "objmodel/string_patterns.h"
#include "objmodel/text_builder.h"
#include "vm/string_values.h"

namespace {

// Values the input made; released at its end.
class Held {
public:
    ~Held()
    {
        for (int i = 0; i < count_; ++i) ReleaseValue(&values_[i]);
    }
    RValue* New()
    {
        RValue* v = &values_[count_++];
        v->kind = VALUE_UNDEFINED;
        return v;
    }
    RValue* Text(const char* bytes, size_t length)
    {
        RValue* v = New();
        SetStringBytes(v, bytes, static_cast<int32_t>(length));
        return v;
    }

private:
    RValue values_[32] = {};
    int count_ = 0;
};

// A native as a script calls it; false when it raised a script error.
bool Call(ObjectNativeFunction f, QvObjectBase* self, RValue* result, std::initializer_list<RValue*> args)
{
    RValue* list[4] = {};
    int32_t argc = 0;
    for (RValue* a : args) list[argc++] = a;
    try {
        f(self, self, result, argc, list);
        if (!ScriptExceptionUnwinding) return true;
    } catch (const QvZSLException&) {
    }
    ScriptException_Reset();
    return false;
}

// The replacement function: its text names how many arguments it was given.
void Replacer(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue**)
{
    CreateStringValue(result, std::to_string(argc).c_str());
}

void RunJson(Held& held, const char* text, size_t length)
{
    RValue* parsed = held.New();
    if (!Call(JsonParse, nullptr, parsed, {held.Text(text, length)})) return;
    Call(JsonStringify, nullptr, held.New(), {parsed});
}

void RunPattern(Held& held, uint8_t flagBits, const char* text, size_t length)
{
    const auto* zero = static_cast<const char*>(std::memchr(text, 0, length));
    const size_t patternLength = zero != nullptr ? static_cast<size_t>(zero - text) : length;
    const char* subjectText = zero != nullptr ? zero + 1 : text + length;
    const size_t subjectLength = length - patternLength - (zero != nullptr ? 1 : 0);

    std::string flags;
    if (flagBits & 1) flags += 'g';
    if (flagBits & 2) flags += 'i';
    if (flagBits & 4) flags += 'm';
    RValue* re = held.New();
    RValue* flagsValue = flags.empty() ? nullptr : held.Text(flags.data(), flags.size());
    try {
        if (!RegExpCreate(re, held.Text(text, patternLength), flagsValue) || re->Kind() != VALUE_OBJECT) {
            ScriptException_Reset();
            return;
        }
    } catch (const QvZSLException&) {
        ScriptException_Reset();
        return;
    }
    QvObjectBase* rx = re->obj;
    RValue* subject = held.Text(subjectText, subjectLength);
    Call(RegExpExec, rx, held.New(), {subject});
    Call(RegExpExec, rx, held.New(), {subject});
    Call(RegExpTest, rx, held.New(), {subject});
    Call(RegExpToString, rx, held.New(), {});

    QvObjectBase* string = NewStringObject(*subject);
    RValue* function = held.New();
    StdSetObject(function, NewNativeFunction(Replacer, 0, false));
    RValue* limit = held.New();
    *limit = StdRealValue(3);
    Call(StringMatch, string, held.New(), {re});
    Call(StringReplace, string, held.New(), {re, held.Text("[$&|$1|$`|$'|$$]", 16)});
    Call(StringReplace, string, held.New(), {re, function});
    Call(StringSearch, string, held.New(), {re});
    Call(StringSplit, string, held.New(), {re});
    Call(StringSplit, string, held.New(), {re, limit});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    {
        fuzzing::RuntimeLife life;
        if (!life.Started()) return 0;
        // The object model as the chunk walk makes it for a game with the
        // flag set: the global object, the standard objects, then allocation
        // back in generation 0. The flag stays set through the shutdown.
        InfoFlag15 = true;
        GlobalObject_Create(0);
        InitObjectModelGlobals();
        GC_SetCurrentAllocGeneration(0);
        Held held;
        const auto* text = reinterpret_cast<const char*>(data + 1);
        if (data[0] & 1) {
            RunJson(held, text, size - 1);
        } else {
            RunPattern(held, static_cast<uint8_t>(data[0] >> 1), text, size - 1);
        }
    }
    InfoFlag15 = false;
    return 0;
}
