#include "objmodel/std_regexp.h"

#include <pcre.h>

#include <cstdio>
#include <string>

#include "core/console.h"
#include "core/gc_generations.h"
#include "objmodel/exceptions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "objmodel/text_builder.h"
#include "platform/stack_space.h"
#include "vm/arg_getters.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

QvObjectBase* g_RegExpPrototype = nullptr;

namespace {

constexpr int kPcreJavaScriptCompat = 0x2000000;
static_assert(kPcreJavaScriptCompat == PCRE_JAVASCRIPT_COMPAT);

// What a RegExp object keeps beside its compiled pattern (its patternData).
struct RegExpProgram {
    pcre_extra* extra = nullptr;  // the study data; also carries the limits
    // The pattern can match from a later start where a search from an
    // earlier one failed (see NeedsSearchEachStart).
    bool searchEachStart = false;
};

// Matching limits. PCRE counts calls of its matcher per start position; the
// count bounds the time one start position can take (PCRE's own default).
// The matcher recurses on the native stack, one frame per level, so the
// depth limit comes from the stack the calling thread has left: at most
// kPcreStackBudget of it, always leaving kStackReserve to the caller. A
// search that hits either limit ends as a failed match and is reported.
constexpr unsigned long kMatchLimit = 10000000;
constexpr size_t kPcreStackBudget = 4u << 20;
constexpr size_t kStackReserve = 256u << 10;
// Used when the thread's stack bounds cannot be read.
constexpr size_t kUnknownStackBudget = 256u << 10;

// Bytes of native stack one level of PCRE's matcher takes, as PCRE measures it.
size_t PcreFrameBytes()
{
    static const size_t bytes = [] {
        const int negated = pcre_exec(nullptr, nullptr, nullptr, -999, -999, 0, nullptr, 0);
        return negated < 0 ? static_cast<size_t>(-static_cast<long>(negated)) : size_t{1024};
    }();
    return bytes;
}

unsigned long RecursionLimit()
{
    const size_t left = Thread_StackBytesLeft();
    size_t budget = left == 0 ? kUnknownStackBudget : left > kStackReserve ? left - kStackReserve : 0;
    if (budget > kPcreStackBudget) budget = kPcreStackBudget;
    const unsigned long levels = budget / PcreFrameBytes();
    return levels > 0 ? levels : 1;
}

const RegExpProgram* ProgramOf(const QvObjectBase* re)
{
    return re != nullptr ? static_cast<const RegExpProgram*>(re->patternData) : nullptr;
}

// One unanchored pcre_exec from start already tries every later start
// position, so when it fails, a search from start + 1 fails too - except for
// two PCRE extensions: \G asserts the position the search began at, and the
// backtracking verbs ((*COMMIT), (*SKIP) and the other "(*" forms) can end a
// search before every later position was tried. Patterns that may use either
// keep the search from each start position in turn. A false positive (a
// "(*" inside a character class) only costs time.
bool NeedsSearchEachStart(const char* source)
{
    for (const char* p = source; *p != '\0'; ++p) {
        if (p[0] == '(' && p[1] == '*') return true;
        if (p[0] == '\\' && p[1] != '\0') {
            if (p[1] == 'G') return true;
            ++p;  // an escaped character starts nothing
        }
    }
    return false;
}

// A member read through the argument getters, which raise for a kind they
// cannot read.
int32_t MemberInt32(QvObjectBase* o, const char* name)
{
    OwnedValue m;
    GetPropertyValue(o, &m.v, name);
    if (m.v.Kind() == VALUE_UNSET) return 0;  // absent (the prototype has none)
    return GetArgInt32(&m.v, 0);
}

// The exec/test start position: lastIndex for a global expression, else 0.
int32_t StartPosition(QvObjectBase* re)
{
    const int32_t lastIndex = MemberInt32(re, "lastIndex");
    return RegExpMemberBool(re, "global") ? lastIndex : 0;
}

// this as a RegExp, else TypeError "NoMessage".
bool CheckRegExpThis(QvObjectBase* self)
{
    if (StdHasClassName(self, "RegExp")) return true;
    ThrowTypeError("NoMessage");
    return false;
}

// S for exec and test; false when the call must end.
bool SubjectText(OwnedValue& s, int32_t argc, RValue** args)
{
    const int code = ToStringValue(&s.v, StdArg(argc, args, 0));
    if (code == kConvertException) return false;
    if (code != kConvertOk) {
        ThrowTypeError("Could not convert pattern argument to a string in new RegExp");
        return false;
    }
    return true;
}

// The search of exec and test: the first match at or after start, with the
// count of pairs set, or -1. A PCRE error other than "no match" ends the
// search as a failed match: the position would not change, so retrying could
// only repeat the error.
int SearchFrom(QvObjectBase* re, const OwnedValue& s, int32_t start, int* ovector, int vectorSize)
{
    const int32_t length = s.Length();
    const int rc = RegExpSearch(re, s.Text(), length, start, length, ovector, vectorSize);
    if (rc >= 0 || rc == PCRE_ERROR_NOMATCH) return rc >= 0 ? rc : -1;
    ReportPcreError(rc, false);
    return -1;
}

// Compiles and studies; raises SyntaxError on a compile failure. The study
// always yields an extra block: it carries the matching limits.
bool CompileInto(QvObjectBase* re, const char* source, int options)
{
    const char* error = nullptr;
    int errorOffset = 0;
    pcre* code = pcre_compile(source, options, &error, &errorOffset, nullptr);
    if (code == nullptr) {
        ThrowSyntaxError(error != nullptr ? error : "");
        return false;
    }
    const char* studyError = nullptr;
    auto* program = new RegExpProgram;
    program->extra = pcre_study(code, PCRE_STUDY_EXTRA_NEEDED, &studyError);
    program->searchEachStart = NeedsSearchEachStart(source);
    re->pattern = code;
    re->patternData = program;
    return true;
}

}  // namespace

bool RegExpMemberBool(QvObjectBase* o, const char* name)
{
    OwnedValue m;
    GetPropertyValue(o, &m.v, name);
    return m.v.Kind() != VALUE_UNSET && ValueToBool(m.v);
}

void RegExpSetLastIndex(QvObjectBase* re, double value, bool throwFlag)
{
    PutProperty(re, StdRealValue(value), "lastIndex", throwFlag);
}

bool IsRegExpValue(const RValue& value)
{
    return StdHasClassName(StdObjectOf(value), "RegExp");
}

int RegExpRun(QvObjectBase* re, const char* subject, int32_t length, int32_t start, int* ovector, int vectorSize)
{
    const auto* code = static_cast<const pcre*>(re != nullptr ? re->pattern : nullptr);
    const RegExpProgram* program = ProgramOf(re);
    pcre_extra limits{};
    if (program != nullptr && program->extra != nullptr) limits = *program->extra;
    limits.flags |= PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
    limits.match_limit = kMatchLimit;
    limits.match_limit_recursion = RecursionLimit();
    const int rc = pcre_exec(code, &limits, subject, length, start, 0, ovector, vectorSize);
    // 0: more groups matched than the vector holds; every pair it has is set.
    return rc == 0 ? vectorSize / 3 : rc;
}

int RegExpSearch(QvObjectBase* re, const char* subject, int32_t length, int32_t start, int32_t lastStart, int* ovector,
                 int vectorSize)
{
    if (lastStart > length) lastStart = length;
    const RegExpProgram* program = ProgramOf(re);
    const bool eachStart = program != nullptr && program->searchEachStart;
    for (int32_t i = start; i >= 0 && i <= lastStart; ++i) {
        const int rc = RegExpRun(re, subject, length, i, ovector, vectorSize);
        if (rc != PCRE_ERROR_NOMATCH || !eachStart) return rc;
    }
    return PCRE_ERROR_NOMATCH;
}

void ReportPcreError(int code, bool unknownSpelling)
{
    const char* text;
    switch (code) {
    case PCRE_ERROR_NULL: text = "PCRE_ERROR_NULL error\n"; break;
    case PCRE_ERROR_BADOPTION: text = "PCRE_ERROR_BADOPTION error\n"; break;
    case PCRE_ERROR_BADMAGIC: text = "PCRE_ERROR_BADMAGIC error\n"; break;
    case PCRE_ERROR_UNKNOWN_NODE: text = "PCRE_ERROR_UNKNOWN_NODE error\n"; break;
    case PCRE_ERROR_NOMEMORY: text = "PCRE_ERROR_NOMEMORY error\n"; break;
    case PCRE_ERROR_MATCHLIMIT: text = "PCRE_ERROR_MATCHLIMIT error\n"; break;
    case PCRE_ERROR_RECURSIONLIMIT: text = "PCRE_ERROR_RECURSIONLIMIT error\n"; break;
    default: text = unknownSpelling ? "unknown error\n" : "unkown error\n"; break;
    }
    if (DebugConsole != nullptr) DebugConsole->Output("%s", text);
}

void ArrayPutResult(QvObjectBase* array, int32_t index, const RValue& value)
{
    QvObjectBase* store = ArrayElementStore(array);
    if (store != nullptr) {
        if (ArraySetElement(store, index, value) && index < store->slotCount) store->slots[index].flags = 7;
        return;
    }
    // Not an Array with a store: a definition under the index name.
    char name[16];
    std::snprintf(name, sizeof(name), "%d", index);
    RValue copy = value;
    copy.flags = 7;
    DefineProperty(array, name, &copy, false);
}

bool RegExpCreate(RValue* result, const RValue* patternArg, const RValue* flagsArg)
{
    const RValue undefined = kStdUndefined;
    const RValue& pattern = patternArg != nullptr ? *patternArg : undefined;
    const RValue& flags = flagsArg != nullptr ? *flagsArg : undefined;

    QvObjectBase* re = NewPlainObject();
    re->className = "RegExp";
    re->prototype = g_RegExpPrototype;
    if (g_RegExpPrototype != nullptr) GC_RecordReference(re, g_RegExpPrototype);

    OwnedValue sourceText;
    std::string flagText;
    if (IsRegExpValue(pattern)) {
        if (flags.Kind() != VALUE_UNDEFINED) {
            ThrowTypeError("flags is not undefined at RegExp construction");
            return false;
        }
        OwnedValue source;
        GetPropertyValue(pattern.obj, &source.v, "source");
        if (source.v.Kind() == VALUE_UNSET) source.v.kind = VALUE_UNDEFINED;
        const int code = ToStringValue(&sourceText.v, source.v);
        if (code == kConvertException) return false;
        if (code != kConvertOk) CreateStringValue(&sourceText.v, "");
        if (RegExpMemberBool(pattern.obj, "global")) flagText += 'g';
        if (RegExpMemberBool(pattern.obj, "ignoreCase")) flagText += 'i';
        if (RegExpMemberBool(pattern.obj, "multiline")) flagText += 'm';
    } else {
        if (pattern.Kind() == VALUE_UNDEFINED) {
            CreateStringValue(&sourceText.v, "");
        } else {
            const int code = ToStringValue(&sourceText.v, pattern);
            if (code == kConvertException) return false;
            if (code != kConvertOk) {
                ThrowTypeError("Could not convert pattern argument to a string in new RegExp");
                return false;
            }
        }
        if (flags.Kind() != VALUE_UNDEFINED) {
            OwnedValue f;
            const int code = ToStringValue(&f.v, flags);
            if (code == kConvertException) return false;
            if (code != kConvertOk) {
                ThrowTypeError("Could not convert flags argument to a string in new RegExp");
                return false;
            }
            flagText.assign(f.Text(), static_cast<size_t>(f.Length()));
        }
    }

    bool global = false;
    bool ignoreCase = false;
    bool multiline = false;
    for (const char c : flagText) {
        bool* flag = c == 'g' ? &global : c == 'i' ? &ignoreCase : c == 'm' ? &multiline : nullptr;
        if (flag == nullptr || *flag) {
            ThrowSyntaxError("malformed flags in RegExp");
            return false;
        }
        *flag = true;
    }
    int options = kPcreJavaScriptCompat;
    if (ignoreCase) options |= PCRE_CASELESS;
    if (multiline) options |= PCRE_MULTILINE;
    if (!CompileInto(re, sourceText.Text(), options)) return false;

    re->AddValueMember("source", &sourceText.v, 0);
    re->AddBoolMember("global", global, 0);
    re->AddBoolMember("ignoreCase", ignoreCase, 0);
    re->AddBoolMember("multiline", multiline, 0);
    re->AddRealMember("lastIndex", 0.0, kPropertyWritable);
    StdSetObject(result, re);
    return true;
}

void RegExpConstruct(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RegExpCreate(&result, argc > 0 ? &args[0] : nullptr, argc > 1 ? &args[1] : nullptr);
}

void RegExpCall(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    RegExpCreate(result, argc > 0 ? args[0] : nullptr, argc > 1 ? args[1] : nullptr);
}

void RegExpToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    if (!CheckRegExpThis(self)) return;
    OwnedValue source;
    GetPropertyValue(self, &source.v, "source");
    OwnedValue sourceText;
    if (source.v.Kind() == VALUE_STRING) {
        CopyValue(&sourceText.v, &source.v);
    } else if (source.v.Kind() != VALUE_UNSET && ToStringValue(&sourceText.v, source.v) == kConvertException) {
        return;
    }
    TextBuilder text;
    text.Append("/");
    text.Append(sourceText.Text(), sourceText.Length());
    text.Append("/");
    if (RegExpMemberBool(self, "global")) text.Append("g");
    if (RegExpMemberBool(self, "ignoreCase")) text.Append("i");
    if (RegExpMemberBool(self, "multiline")) text.Append("m");
    StdSetString(result, text.Text());
}

void RegExpExec(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (!CheckRegExpThis(self)) return;
    OwnedValue s;
    if (!SubjectText(s, argc, args)) return;
    const int32_t start = StartPosition(self);
    int ovector[kExecVectorSize];
    const int rc = SearchFrom(self, s, start, ovector, kExecVectorSize);
    if (rc < 0) {
        RegExpSetLastIndex(self, 0, false);
        StdSetUndefined(result);
        result->kind = VALUE_NULL;
        return;
    }
    RegExpSetLastIndex(self, ovector[1], true);
    if (ScriptExceptionUnwinding) return;

    int captureCount = 0;
    const RegExpProgram* program = ProgramOf(self);
    pcre_fullinfo(static_cast<const pcre*>(self->pattern), program != nullptr ? program->extra : nullptr,
                  PCRE_INFO_CAPTURECOUNT, &captureCount);
    RValue arrayValue;
    arrayValue.i64 = 0;
    arrayValue.flags = 0;
    arrayValue.kind = VALUE_UNDEFINED;
    NewArrayObject(&arrayValue, nullptr, nullptr, captureCount + 1);
    QvObjectBase* array = arrayValue.obj;
    array->AddRealMember("index", ovector[0], 7);
    array->AddValueMember("input", &s.v, 7);
    PutProperty(array, StdRealValue(captureCount + 1.0), "length", false);
    const char* text = s.Text();
    for (int j = 0; j <= captureCount; ++j) {
        if (j >= rc) {
            ArrayPutResult(array, j, kStdUndefined);
            continue;
        }
        const int from = ovector[2 * j];
        const int to = ovector[2 * j + 1];
        OwnedValue group;
        SetStringBytes(&group.v, text + (from < 0 ? 0 : from), from < 0 || to < from ? 0 : to - from);
        ArrayPutResult(array, j, group.v);
    }
    StdSetObject(result, array);
}

void RegExpTest(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (!CheckRegExpThis(self)) return;
    OwnedValue s;
    if (!SubjectText(s, argc, args)) return;
    const int32_t start = StartPosition(self);
    int ovector[kTestVectorSize];
    StdSetBool(result, SearchFrom(self, s, start, ovector, kTestVectorSize) >= 0);
}

void InitRegExpObject()
{
    QvObjectBase* prototype = NewStandardPrototype("RegExp");
    AddStandardMethod(prototype, "toString", RegExpToString, 0);
    AddStandardMethod(prototype, "exec", RegExpExec, 1);
    AddStandardMethod(prototype, "test", RegExpTest, 1);
    g_RegExpPrototype = prototype;
    DefineStandardConstructor("RegExp", prototype, RegExpCall, RegExpConstruct, 2);
}

void RegExp_FreePattern(void* pattern, void* data)
{
    if (auto* program = static_cast<RegExpProgram*>(data)) {
        if (program->extra != nullptr) pcre_free_study(program->extra);
        delete program;
    }
    if (pattern != nullptr) pcre_free(pattern);
}
