// The String prototype's pattern methods ("match", "replace", "search",
// "split") and the two text routines of pattern replacement.
//
// Every position here is a byte offset into the UTF-8 text (PCRE runs without
// UTF-8 mode), unlike the UTF-16 positions of the other String methods.
//
// The global loops step past each match by the end of the whole match, and by
// one more byte after an empty match, so matches never overlap, no piece has a
// negative length, and an empty match cannot hold a loop in place.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

struct TextBuilder;

// The groups of one match: pairs of byte offsets (-1, -1 for a group that did
// not take part). The global replacement keeps at most kMaxReplaceMatches.
inline constexpr int kMaxMatchGroups = 33;  // what a 100-int offset vector holds
inline constexpr int kMaxReplaceMatches = 100;

struct PatternMatch {
    int32_t groupCount = 0;
    int32_t offsets[2 * kMaxMatchGroups] = {};

    int32_t Start() const { return offsets[0]; }
    int32_t End() const { return offsets[1]; }
};

// The first match of re in subject at or after start (retrying one byte
// further on "no match"). On a match: "lastIndex" becomes the match's end
// (PutProperty with the throw flag), *outCount the number of pairs set, and
// the answer is that end. Otherwise, and after any PCRE error (written to the
// debug console), "lastIndex" becomes 0 and the answer is -1.
int RegExpExecGlobal(QvObjectBase* re, const char* subject, int32_t length, int* ovector, int vectorSize,
                     int* outCount, int32_t start);

// Appends subject[start, first match) and then, per match, its replacement and
// the subject text up to the next match (or the subject's end). With
// isFunction the replacement is called per match with the group texts, the
// match offset and the subject. Returns kConvertException when a call threw.
int ReplaceExpand(TextBuilder& out, bool isFunction, const RValue& replacement, const RValue& subject,
                  int32_t start, const PatternMatch* matches, int32_t count);

void StringMatch(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringReplace(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringSearch(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringSplit(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
