// The Number constructor, its constants and the Number prototype's members.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

class CInstance;

// The Number prototype; null until the set-up step has run.
extern QvObjectBase* g_NumberPrototype;

// A Number object (class "Number", the Number prototype) holding value.
QvObjectBase* NewNumberObject(double value);

void NumberCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void NumberConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

void NumberToString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void NumberToLocaleString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void NumberValueOf(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void NumberToFixed(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void NumberToExponential(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void NumberToPrecision(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
