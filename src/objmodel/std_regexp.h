// The RegExp object: construction (PCRE compile and study), "exec", "test",
// "toString", and the PCRE plumbing the String pattern methods share.
//
// Patterns run through PCRE's 8-bit interface without UTF-8 mode, so every
// position a RegExp reports ("index", "lastIndex") is a byte offset into the
// UTF-8 text. The compiled pattern and its study data live in the object
// record (QvObjectBase::pattern, patternData).
//
// "lastIndex" after a match is the end of the whole match (not the end of the
// highest-numbered group PCRE reports), so that a global exec loop never
// re-reports an overlapping or identical match.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

class CInstance;

extern QvObjectBase* g_RegExpPrototype;

// Offset-vector sizes (ints) of the PCRE calls.
inline constexpr int kExecVectorSize = 100;
inline constexpr int kTestVectorSize = 30;

// An object value whose class name is "RegExp".
bool IsRegExpValue(const RValue& value);

// The construct operation; a missing argument counts as undefined. Returns
// false when construction raised an exception (result untouched).
bool RegExpCreate(RValue* result, const RValue* pattern, const RValue* flags);

// The construct entry and the call entry (both construct).
void RegExpConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void RegExpCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);

// The prototype methods.
void RegExpToString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void RegExpExec(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void RegExpTest(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);

// One pcre_exec of the object's pattern over subject from start, under the
// matching limits. Returns the number of pairs set (a full vector counts as
// full, never 0), -1 for no match, or another negative PCRE error (the limit
// errors included).
int RegExpRun(QvObjectBase* re, const char* subject, int32_t length, int32_t start, int* ovector, int vectorSize);

// The first match whose search starts at a position from start to lastStart
// (at most length): the same answer as running RegExpRun from start, then
// start + 1 and so on while it answers "no match". Returns as RegExpRun;
// errors are not reported here.
int RegExpSearch(QvObjectBase* re, const char* subject, int32_t length, int32_t start, int32_t lastStart, int* ovector,
                 int vectorSize);

// Writes a PCRE error to the debug console; unknownSpelling picks the
// "unknown error" text over "unkown error" for codes without a name.
void ReportPcreError(int code, bool unknownSpelling);

// A member read through the prototypes as a boolean; absent reads false.
bool RegExpMemberBool(QvObjectBase* o, const char* name);
// Writes "lastIndex" (a real) through PutProperty.
void RegExpSetLastIndex(QvObjectBase* re, double value, bool throwFlag);

// Writes element index of an Array result with attributes 7.
void ArrayPutResult(QvObjectBase* array, int32_t index, const RValue& value);

// Frees a compiled pattern and what the object keeps beside it (the
// collector's free of a RegExp object calls it).
void RegExp_FreePattern(void* pattern, void* data);
