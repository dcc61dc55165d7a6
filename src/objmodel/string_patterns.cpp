/*
 * Implements match, replace, search and split for strings, with PCRE behind the RegExp cases.
 * Offsets are bytes into the UTF-8 text, as PCRE reports them. Replacement first collects the
 * matches and then has ReplaceExpand assemble the output from the gaps and the replacements;
 * splitting feeds pieces to a SplitResult, which fills the array and watches the limit.
 * Conversions and replacement functions can throw, so the code tests for an unwinding exception
 * after them and returns without completing the result.
 */
#include "objmodel/string_patterns.h"

#include <pcre.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/global_object.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "objmodel/std_regexp.h"
#include "objmodel/std_string.h"
#include "objmodel/text_builder.h"
#include "objmodel/utf16_string.h"
#include "vm/value_conversions.h"

namespace {

// Stores the bytes from..to as a string element of the array; a range that is empty or reversed
// gives the empty string.
void PutBytes(QvObjectBase* array, int32_t index, const char* text, int32_t from, int32_t to)
{
    OwnedValue piece;
    SetStringBytes(&piece.v, text + from, to > from ? to - from : 0);
    ArrayPutResult(array, index, piece.v);
}

// ToStringValue of a value; TypeError "NoMessage" when it has no text. False
// when the call must end.
bool TextOrThrow(OwnedValue& out, const RValue& value)
{
    const int code = ToStringValue(&out.v, value);
    if (code == kConvertException) return false;
    if (code != kConvertOk) {
        ThrowTypeError("NoMessage");
        return false;
    }
    return true;
}

// rx for "match" and "search": the argument when it is a RegExp, else one
// constructed from it. False when construction threw.
bool PatternArgument(OwnedValue& rx, int32_t argc, RValue** args)
{
    const RValue& arg = StdArg(argc, args, 0);
    if (IsRegExpValue(arg)) {
        rx.v = arg;  // an object value holds no count
        return true;
    }
    // The kind is tested as well, because callers go on to use rx.v.obj without a check of their
    // own.
    return RegExpCreate(&rx.v, &arg, nullptr) && rx.v.Kind() == VALUE_OBJECT;
}

// Copies the offsets out, since the next search overwrites the vector. Each group takes two
// entries, start and end, with the whole match as group 0: 3 pairs copy 6 numbers. Groups beyond
// kMaxMatchGroups are dropped.
void KeepMatch(std::vector<PatternMatch>& matches, const int* ovector, int pairs)
{
    PatternMatch m;
    m.groupCount = pairs < kMaxMatchGroups ? pairs : kMaxMatchGroups;
    for (int i = 0; i < 2 * m.groupCount; ++i) m.offsets[i] = ovector[i];
    matches.push_back(m);
}

// Copies text into out except for the "$" patterns of plain-text replacement.
void ExpandPlain(TextBuilder& out, const OwnedValue& replacement, const char* subject, int32_t subjectLength,
                 int32_t at, const OwnedValue& search)
{
    // Works byte by byte, which is sound for UTF-8 because the byte of "$" never occurs inside a
    // longer sequence.
    const char* r = replacement.Text();
    const int32_t n = replacement.Length();
    const int32_t after = at + search.Length();
    for (int32_t i = 0; i < n; ++i) {
        // A "$" that is the last byte has nothing to combine with and is copied as it is.
        if (r[i] != '$' || i + 1 >= n) {
            out.Append(r + i, 1);
            continue;
        }
        // Moves i onto the character after "$", so the default case copies two bytes from i - 1
        // and leaves an unknown pair such as "$1" unchanged. With "b" found in "abc", the
        // replacement "[$&$'$`]" gives "[bca]".
        const char c = r[++i];
        switch (c) {
        case '$': out.Append("$"); break;
        case '&': out.Append(search.Text(), search.Length()); break;
        case '\'': out.Append(subject + after, subjectLength - after); break;
        case '`': out.Append(subject, at); break;
        default: out.Append(r + i - 1, 2); break;
        }
    }
}

// First byte offset where search occurs in s, comparing at code-point
// boundaries from the start; -1 when absent.
int32_t FindText(const char* s, int32_t length, const char* search, int32_t searchLength)
{
    for (const char* p = s;;) {
        const auto at = static_cast<int32_t>(p - s);
        // Keeps the comparison below inside the text. An empty search text passes it and matches
        // at once, at offset 0.
        if (length - at < searchLength) return -1;
        if (std::memcmp(p, search, static_cast<size_t>(searchLength)) == 0) return at;
        if (Utf8_DecodeLoose(&p) == 0) return -1;
    }
}

// Replaces the first occurrence only. The replacement value is neither converted nor called when
// the search text is absent.
void ReplacePlain(RValue* result, const OwnedValue& s, const RValue& searchValue, const RValue& replaceValue)
{
    OwnedValue search;
    if (!TextOrThrow(search, searchValue)) return;
    const int32_t at = FindText(s.Text(), s.Length(), search.Text(), search.Length());
    if (at < 0) {
        StdSetString(result, s.Text());
        return;
    }
    TextBuilder out;
    out.Append(s.Text(), at);
    if (JS_IsCallable(replaceValue)) {
        // The callee may store into its arguments: each holds its own reference.
        struct Arguments {
            RValue values[3];
            ~Arguments()
            {
                for (RValue& v : values) ReleaseValue(&v);
            }
        } callArgs;
        // Each entry gets a plain number first, so that CopyValue writes over a set value and the
        // destructor can release all three whatever happens.
        for (RValue& v : callArgs.values) v = StdRealValue(0);
        CopyValue(&callArgs.values[0], &search.v);
        callArgs.values[1] = StdRealValue(at);
        CopyValue(&callArgs.values[2], &s.v);
        OwnedValue called;
        // Starts as undefined for a callee that returns nothing.
        called.v.kind = VALUE_UNDEFINED;
        if (CallFunctionObject(GlobalObject, GlobalObject, &called.v, replaceValue.obj, 3, callArgs.values) ==
            kConvertException)
            return;
        OwnedValue calledText;
        if (!TextOrThrow(calledText, called.v)) return;
        out.Append(calledText.Text(), calledText.Length());
    } else {
        OwnedValue replacement;
        if (!TextOrThrow(replacement, replaceValue)) return;
        ExpandPlain(out, replacement, s.Text(), s.Length(), at, search);
    }
    const int32_t after = at + search.Length();
    out.Append(s.Text() + after, s.Length() - after);
    StdSetString(result, out.Text());
}

// Collects the matches before any replacement is made, so a replacement function that changes the
// RegExp's lastIndex cannot disturb the scan.
void ReplacePattern(RValue* result, const OwnedValue& s, QvObjectBase* rx, const RValue& replaceValue)
{
    const bool global = RegExpMemberBool(rx, "global");
    const bool isFunction = JS_IsCallable(replaceValue);
    OwnedValue replacement;
    if (isFunction) {
        replacement.v = replaceValue;  // an object value holds no count
    } else if (!TextOrThrow(replacement, replaceValue)) {
        return;
    }
    std::vector<PatternMatch> matches;
    int ovector[kExecVectorSize];
    int pairs = 0;
    if (global) {
        // A global replacement covers the whole text, wherever an earlier use of the RegExp
        // stopped.
        RegExpSetLastIndex(rx, 0, false);
        for (int32_t start = 0;;) {
            const int end = RegExpExecGlobal(rx, s.Text(), s.Length(), ovector, kExecVectorSize, &pairs, start);
            if (ScriptExceptionUnwinding) return;
            if (end < 0) break;
            // Matches past the maximum are still scanned but not kept, so their text comes through
            // unchanged as part of the tail after the last kept match. Scanning on to the failing
            // search also leaves lastIndex at 0.
            if (static_cast<int>(matches.size()) < kMaxReplaceMatches) KeepMatch(matches, ovector, pairs);
            // Past an empty match (or one reported before its start, which a
            // \K in a lookbehind can do) step one byte on.
            start = ovector[0] == ovector[1] || end <= start ? (end > start ? end : start) + 1 : end;
        }
    } else {
        const int end = RegExpExecGlobal(rx, s.Text(), s.Length(), ovector, kExecVectorSize, &pairs, 0);
        if (ScriptExceptionUnwinding) return;
        if (end >= 0) KeepMatch(matches, ovector, pairs);
    }
    // ReplaceExpand appends nothing for zero matches, so the unchanged text has to be returned
    // here.
    if (matches.empty()) {
        StdSetString(result, s.Text());
        return;
    }
    TextBuilder out;
    if (ReplaceExpand(out, isFunction, replacement.v, s.v, 0, matches.data(), static_cast<int32_t>(matches.size())) ==
        kConvertException)
        return;
    StdSetString(result, out.Text());
}

// The text of group g of a match ("" for a group that did not take part).
void AppendGroup(TextBuilder& out, const char* subject, const PatternMatch& m, int g)
{
    const int32_t from = m.offsets[2 * g];
    const int32_t to = m.offsets[2 * g + 1];
    // PCRE gives -1 as the start of a group that took no part, which must not be used as an
    // offset. The caller ensures that g is below groupCount.
    if (from >= 0 && to > from) out.Append(subject + from, to - from);
}

void ExpandPattern(TextBuilder& out, const OwnedValue& replacement, const char* subject, int32_t subjectLength,
                   int32_t start, const PatternMatch& m)
{
    const char* r = replacement.Text();
    const int32_t n = replacement.Length();
    for (int32_t i = 0; i < n; ++i) {
        if (r[i] != '$' || i + 1 >= n) {
            out.Append(r + i, 1);
            continue;
        }
        const char c = r[++i];
        if (c >= '0' && c <= '9') {
            int group = c - '0';
            // Two digits are read only when there are at least ten groups, the whole match
            // included. With 13 groups "$12" is group 12; with 3 it is group 1 followed by a
            // literal "2".
            const bool twoDigits = m.groupCount >= 10 && i + 1 < n && r[i + 1] >= '0' && r[i + 1] <= '9';
            if (twoDigits) group = group * 10 + (r[++i] - '0');
            // A number with no such group adds nothing, though its digits are used up. "$0" gives
            // the whole match, as "$&" does.
            if (group < m.groupCount) AppendGroup(out, subject, m, group);
            continue;
        }
        switch (c) {
        case '$': out.Append("$"); break;
        case '&': AppendGroup(out, subject, m, 0); break;
        case '\'': out.Append(subject + m.End(), subjectLength - m.End()); break;
        // The text before the match is taken from start, the same offset at which ReplaceExpand
        // begins its output.
        case '`': out.Append(subject + start, m.Start() - start); break;
        default: out.Append(r + i - 1, 2); break;
        }
    }
}

// Calls the replacement function for one match and appends its result.
int CallReplacement(TextBuilder& out, const RValue& function, const RValue& subject, const PatternMatch& m)
{
    const char* text = subject.str != nullptr && subject.str->text != nullptr ? subject.str->text : "";
    // Owns the argument references, so that they are released on the throwing path as well as the
    // normal one.
    struct Arguments {
        std::vector<RValue> values;
        ~Arguments()
        {
            for (RValue& v : values) ReleaseValue(&v);
        }
    } args;
    // One value per group, then the match offset and the subject. A match with one capture passes
    // four arguments: match, capture, offset, subject.
    args.values.reserve(static_cast<size_t>(m.groupCount) + 2);
    for (int g = 0; g < m.groupCount; ++g) {
        RValue v;
        v.kind = VALUE_UNSET;
        const int32_t from = m.offsets[2 * g];
        const int32_t to = m.offsets[2 * g + 1];
        // A group that took no part is passed as an empty string; the negative offset is replaced
        // by 0 so that no pointer before the text is formed.
        SetStringBytes(&v, text + (from < 0 ? 0 : from), from < 0 || to < from ? 0 : to - from);
        // The entry in the vector takes over the reference held by v, which is not released
        // separately.
        args.values.push_back(v);
    }
    args.values.push_back(StdRealValue(m.Start()));
    RValue subjectCopy;
    subjectCopy.kind = VALUE_UNDEFINED;
    CopyValue(&subjectCopy, &subject);
    args.values.push_back(subjectCopy);

    OwnedValue called;
    called.v.kind = VALUE_UNDEFINED;
    if (CallFunctionObject(GlobalObject, GlobalObject, &called.v, function.obj,
                           static_cast<int32_t>(args.values.size()), args.values.data()) == kConvertException)
        return kConvertException;
    out.AppendValue(called.v);
    return kConvertOk;
}

// The split limit: -1 for unlimited.
int64_t SplitLimit(int32_t argc, RValue** args)
{
    // A missing limit and an undefined one both mean unlimited, whereas one that is not a finite
    // number gives 0.
    if (argc < 2 || args[1]->Kind() == VALUE_UNDEFINED) return -1;
    RValue number;
    if (JS_ToNumber(&number, *args[1], false) != kConvertOk) return 0;
    const double d = number.Kind() == VALUE_INT64 ? static_cast<double>(number.i64) : number.real;
    if (!std::isfinite(d)) return 0;
    // Reduces the limit modulo 2^32 and reads the result as a signed number, where any negative
    // means unlimited. 3.7 gives 3, 4294967297 gives 1, and -1 becomes 4294967295, which reads as
    // -1.
    const double wrapped = std::fmod(std::trunc(d), 4294967296.0);
    const auto low = static_cast<uint32_t>(static_cast<int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
    const auto count = static_cast<int32_t>(low);
    return count < 0 ? -1 : count;
}

// Collects the pieces of a split; count is both the number stored and the index of the next one.
// Add stores before it tests, so a limit of 0 must be handled by the caller, as StringSplit does.
// With a limit of 2, the second Add returns false.
struct SplitResult {
    QvObjectBase* array;
    int64_t limit;
    int64_t count = 0;
    // False once the limit is reached.
    bool Add(const char* text, int32_t from, int32_t to)
    {
        PutBytes(array, static_cast<int32_t>(count), text, from, to);
        ++count;
        return limit < 0 || count < limit;
    }
};

void SplitPlain(SplitResult& out, const OwnedValue& s, const OwnedValue& separator)
{
    const char* text = s.Text();
    const int32_t length = s.Length();
    const int32_t sepLength = separator.Length();
    // Splitting an empty text by an empty separator gives no pieces; any other separator gives one
    // empty piece.
    if (length == 0) {
        if (sepLength != 0) out.Add(text, 0, 0);
        return;
    }
    // p is where the current piece begins and q is where the separator is tried.
    int32_t p = 0;
    for (int32_t q = 0; q < length;) {
        const int32_t e = q + sepLength;
        // The length test comes first so that memcmp stays inside the text. The test against p
        // stops an empty separator from matching at the start of a piece: "abc" steps to 1 before
        // cutting "a", then goes on to "b" and "c".
        if (e <= length && std::memcmp(text + q, separator.Text(), static_cast<size_t>(sepLength)) == 0 && e != p) {
            if (!out.Add(text, p, q)) return;
            p = q = e;
        } else {
            ++q;
        }
    }
    // What follows the last separator, possibly empty: "a," gives "a" and "". When the limit is
    // reached, the returns above leave this piece out.
    out.Add(text, p, length);
}

void SplitPattern(SplitResult& out, const OwnedValue& s, QvObjectBase* rx)
{
    const char* text = s.Text();
    const int32_t length = s.Length();
    int ovector[kExecVectorSize];
    if (length == 0) {
        // For an empty text, a pattern that matches it gives no pieces, and one that does not
        // gives a single empty piece.
        if (RegExpRun(rx, text, 0, 0, ovector, kExecVectorSize) < 0) out.Add(text, 0, 0);
        return;
    }
    int32_t p = 0;
    for (int32_t q = 0; q < length;) {
        // Searches start below length, as a scan from each q < length would.
        const int rc = RegExpSearch(rx, text, length, q, length - 1, ovector, kExecVectorSize);
        if (rc < 0) {
            // Nothing from q on. An error ends the split as "no match" would;
            // the limit errors say so on the debug console.
            if (rc == PCRE_ERROR_MATCHLIMIT || rc == PCRE_ERROR_RECURSIONLIMIT) ReportPcreError(rc, true);
            break;
        }
        // A match must lie after the current piece's start, so pieces never
        // have a negative length and p never moves back.
        if (rc >= 1 && ovector[1] != p && ovector[0] >= p && ovector[1] >= q) {
            const int32_t e = ovector[1];
            if (!out.Add(text, p, ovector[0])) return;
            // Captured groups become pieces between their neighbours and count towards the limit:
            // "a,b" split by a captured comma gives "a", "," and "b".
            for (int g = 1; g < rc; ++g) {
                const int32_t from = ovector[2 * g];
                const int32_t to = ovector[2 * g + 1];
                const bool ok = from < 0 ? out.Add(text, 0, 0) : out.Add(text, from, to);
                if (!ok) return;
            }
            p = q = e;
        } else {
            ++q;
        }
    }
    out.Add(text, p, length);
}

}  // namespace

// Runs one search from start and returns the byte offset where the match ends, or -1. It also
// writes lastIndex: the end after a match, 0 otherwise. outCount is set only on success.
int RegExpExecGlobal(QvObjectBase* re, const char* subject, int32_t length, int* ovector, int vectorSize,
                     int* outCount, int32_t start)
{
    const int rc = RegExpSearch(re, subject, length, start, length, ovector, vectorSize);
    if (rc >= 0) {
        const int end = ovector[1];
        RegExpSetLastIndex(re, end, true);
        *outCount = rc;
        return end;
    }
    // An error other than "no match" is reported and then treated as no match, so callers see only
    // the -1.
    if (rc != PCRE_ERROR_NOMATCH) ReportPcreError(rc, false);
    RegExpSetLastIndex(re, 0, false);
    return -1;
}

// Builds the output from offsets alone and runs no search. The matches must be in text order, as
// each gap is measured from the end of one to the start of the next.
int ReplaceExpand(TextBuilder& out, bool isFunction, const RValue& replacement, const RValue& subject,
                  int32_t start, const PatternMatch* matches, int32_t count)
{
    const char* text = subject.str != nullptr && subject.str->text != nullptr ? subject.str->text : "";
    const int32_t length = subject.str != nullptr ? subject.str->length : 0;
    OwnedValue replacementText;
    // Converted once, ahead of the loop, so that a conversion with side effects does not run again
    // for each match.
    if (!isFunction && ToStringValue(&replacementText.v, replacement) == kConvertException) return kConvertException;
    if (count > 0 && matches[0].Start() > start) out.Append(text + start, matches[0].Start() - start);
    for (int32_t k = 0; k < count; ++k) {
        const PatternMatch& m = matches[k];
        if (isFunction) {
            if (CallReplacement(out, replacement, subject, m) == kConvertException) return kConvertException;
        } else {
            ExpandPattern(out, replacementText, text, length, start, m);
        }
        // The untouched text after this match runs up to the next one, or to the end after the
        // last. "a1b2c" with both digits replaced by "#" is put together as "a", "#", "b", "#",
        // "c".
        const int32_t next = k + 1 < count ? matches[k + 1].Start() : length;
        // Matches that touch or overlap leave no gap, and a negative length must not reach Append.
        if (next > m.End()) out.Append(text + m.End(), next - m.End());
    }
    return kConvertOk;
}

void StringMatch(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    OwnedValue rx;
    if (!PatternArgument(rx, argc, args)) return;
    RValue* execArgs[1] = {&s.v};
    // Without "global" the result is whatever RegExpExec gives for a single run.
    if (!RegExpMemberBool(rx.v.obj, "global")) {
        RegExpExec(rx.v.obj, rx.v.obj, result, 1, execArgs);
        return;
    }
    // The loop is driven by lastIndex, so it has to begin at 0 to cover the whole text.
    RegExpSetLastIndex(rx.v.obj, 0, false);
    RValue arrayValue;
    arrayValue.kind = VALUE_UNDEFINED;
    NewArrayObject(&arrayValue, nullptr, nullptr, 0);
    int64_t count = 0;
    for (;;) {
        OwnedValue before;
        GetPropertyValue(rx.v.obj, &before.v, "lastIndex");
        // Read before the run, to tell afterwards whether the search moved forward.
        const int32_t from = ValueToInt32(before.v);
        OwnedValue r;
        r.v.kind = VALUE_UNDEFINED;
        RegExpExec(rx.v.obj, rx.v.obj, &r.v, 1, execArgs);
        if (ScriptExceptionUnwinding) return;
        // Anything but an object means that there was no further match, and ends the loop.
        if (r.v.Kind() != VALUE_OBJECT) break;
        OwnedValue matched;
        // Element 0 is the whole match; captures are not collected in the global case.
        ArrayGetElementValue(r.v, StdRealValue(0), &matched.v);
        OwnedValue lastIndex;
        GetPropertyValue(rx.v.obj, &lastIndex.v, "lastIndex");
        // An empty match (or one ending before the search start) would be
        // found again: step one byte on.
        const int32_t t = ValueToInt32(lastIndex.v);
        // After an empty match at 2, from and t are both 2, so lastIndex becomes 3. Without this
        // step the loop would not end.
        if (matched.Length() == 0 || t <= from) RegExpSetLastIndex(rx.v.obj, (t > from ? t : from) + 1.0, false);
        ArrayPutResult(arrayValue.obj, static_cast<int32_t>(count), matched.v);
        ++count;
    }
    // No match gives null, not an empty array.
    if (count == 0) {
        StdSetUndefined(result);
        result->kind = VALUE_NULL;
        return;
    }
    StdSetObject(result, arrayValue.obj);
}

void StringReplace(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    const RValue& searchValue = StdArg(argc, args, 0);
    const RValue& replaceValue = StdArg(argc, args, 1);
    // The kind of the search value alone decides the path: a string is looked for literally and
    // replaced once, even if it looks like a pattern.
    if (IsRegExpValue(searchValue)) {
        ReplacePattern(result, s, searchValue.obj, replaceValue);
    } else {
        ReplacePlain(result, s, searchValue, replaceValue);
    }
}

void StringSearch(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    OwnedValue rx;
    if (!PatternArgument(rx, argc, args)) return;
    int ovector[kTestVectorSize];
    double found = -1;
    // Starts at 0 whatever lastIndex says, and passes no new position back to the RegExp.
    const int rc = RegExpSearch(rx.v.obj, s.Text(), s.Length(), 0, s.Length(), ovector, kTestVectorSize);
    // 0 is a match too: PCRE returns it when there are more groups than the vector holds, and the
    // first pair, the only one needed here, is still filled in.
    if (rc >= 0) {
        found = ovector[0];
    } else if (rc != PCRE_ERROR_NOMATCH) {
        // The position would not change: retrying could only repeat the error.
        ReportPcreError(rc, true);
    }
    StdSetReal(result, found);
}

void StringSplit(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    OwnedValue s;
    if (!StringThisText(self, s, true)) return;
    RValue arrayValue;
    arrayValue.kind = VALUE_UNDEFINED;
    NewArrayObject(&arrayValue, nullptr, nullptr, 0);
    // The limit is converted before the separator, so if both conversions would throw, the limit's
    // exception is the one seen.
    SplitResult out{arrayValue.obj, SplitLimit(argc, args)};
    if (ScriptExceptionUnwinding) return;
    const RValue& separator = StdArg(argc, args, 0);
    // Without a separator the whole text becomes the single element.
    if (argc == 0 || separator.Kind() == VALUE_UNDEFINED) {
        ArrayPutResult(out.array, 0, s.v);
    } else if (out.limit != 0) {
        if (IsRegExpValue(separator)) {
            SplitPattern(out, s, separator.obj);
        } else {
            OwnedValue separatorText;
            if (!TextOrThrow(separatorText, separator)) return;
            SplitPlain(out, s, separatorText);
        }
    }
    StdSetObject(result, out.array);
}
