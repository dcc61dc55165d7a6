// The Date constructor and prototype: time values in UTC only; of the
// prototype's members only "toISOString" is implemented, the others raise
// the ReferenceError "unimplemented function".
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

class CInstance;

// The Date prototype; null until the set-up step has run.
extern QvObjectBase* g_DatePrototype;

// A Date object (class "Date", the Date prototype) holding the time value.
QvObjectBase* NewDateObject(double timeValue);

void DateCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void DateConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void DateNow(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void DateUTC(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void DateParse(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void DateToISOString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
