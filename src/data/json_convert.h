// Script values and containers as JSON documents (json-c) and back: the
// containers' side of the script engine's writer (objmodel/json_write.h).
//
// Maps and lists nested in containers are the values that carry the nesting
// marks of ds_collect.h; the writer hands them to this side
// (JsonConvert_InstallServices). Maps and lists written take visit stamps
// from the shared counter, but whether a container is written is decided by
// the path alone, as for every container the writer meets. That is what the
// stamps give for a container met as its own first nested one; it also ends
// longer cycles and does not depend on the 32-bit counter never wrapping.
// Reading is bounded by json-c's tokener depth.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "objmodel/json_write.h"

struct json_object;
class CDS_Map;
class QvObjectBase;

// Lets the script engine's JSON writer write the nested maps and lists of
// containers (taking "DsMutex").
void JsonConvert_InstallServices();
// A JSON object of the map's entries in iteration order. Takes "DsMutex".
json_object* JsonFromDsMap(CDS_Map* map);

// The JSON document as script values for json_parse: objects become structs
// of class "___struct___" whose members have no property flags, arrays script
// arrays, scalars as JsonScalarToValue. out must be a valid value.
void JsonToValue(RValue* out, json_object* json);

// A new map filled from the object; its index. Takes "DsMutex".
int32_t JsonToDsMap(json_object* object);
// Adds the object's members (existing keys keep their values).
void JsonFillDsMap(json_object* object, CDS_Map* map);
// Appends the array's elements (the member of that name when name is given)
// to the list with the given index.
void JsonArrayToDsList(json_object* json, const char* name, int32_t listIndex);
int32_t JsonArrayToNewDsList(json_object* json, const char* name);

// Replaces *text (a tracked block, or null) by the map's JSON text; leaves it
// alone for an index that is not a live map.
void DsMap_ToJsonText(int32_t mapIndex, char** text);
// Parses the text: with mapIndex < 0 gives a new map's index; else adds to
// that map and gives -1. -1 when the text does not parse.
int32_t DsMap_FromJsonText(const char* text, int32_t mapIndex);

// The first byte from text that is not white space, walking by step (1 or
// -1) over at most count bytes; text + step * count when there is none.
const char* Json_SkipSpace(const char* text, int32_t step, int32_t count);

// Parses the whole text (with json-c's depth limit) into *out (null for the
// document null); false when it does not parse or leaves characters over.
// The caller puts *out.
bool Json_ParseText(const char* text, size_t length, json_object** out);
