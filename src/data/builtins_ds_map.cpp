// The map built-ins. Maps are also built and read by other threads, so every
// handler holds "DsMutex" for its whole run; the scope also releases it when
// a runtime error leaves the handler.
#include <cmath>

#include "data/builtins_ds_common.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/secure_map.h"
#include "vm/arg_getters.h"
#include "vm/array_access.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

namespace {

// The map of argument 0 after the count check, or null (error raised).
CDS_Map* MapArg(int32_t argc, RValue* args, int32_t needed) {
    // Callers construct their DsMutexScope before calling this. The pointer stays good only while
    // that lock is held, because another thread could otherwise destroy the map between the lookup
    // and its use.
    if (!DsNeedArgs(argc, needed)) return nullptr;
    return DsMap_Checked(GetArgInt32(args, 0));
}

DS_BUILTIN(F_DsMapCreate) {
    DsMutexScope lock;
    // The bucket count is used only when there is exactly one argument; any other count passes 0.
    const int32_t buckets = argc == 1 ? GetArgInt32(args, 0) : 0;
    SetReal(result, DsMap_Create(buckets));
}

DS_BUILTIN(F_DsMapDestroy) {
    DsMutexScope lock;
    if (DsNeedArgs(argc, 1)) DsMap_Destroy(GetArgInt32(args, 0));
}

DS_BUILTIN(F_DsMapClear) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 1)) map->Clear();
}

DS_BUILTIN(F_DsMapCopy) {
    DsMutexScope lock;
    CDS_Map* dest = MapArg(argc, args, 2);
    if (dest == nullptr) return;
    CDS_Map* source = DsMap_Checked(GetArgInt32(args, 1));
    // Both lookups and the copy run under one lock, so neither map can change or vanish halfway. A
    // map copied onto itself is skipped.
    if (source != nullptr && source != dest) dest->Copy(*source);
}

DS_BUILTIN(F_DsMapSize) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 1)) SetReal(result, map->Size());
}

DS_BUILTIN(F_DsMapEmpty) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 1)) SetReal(result, map->Empty() ? 1 : 0);
}

DS_BUILTIN(F_DsMapAdd) {
    DsMutexScope lock;
    // Add reports whether it stored the pair, and the script gets that as 1 or 0. The plain set
    // form gives no such answer.
    if (CDS_Map* map = MapArg(argc, args, 3)) SetReal(result, map->Add(args[1], args[2]) ? 1 : 0);
}

DS_BUILTIN(F_DsMapSet) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 3)) map->Set(args[1], args[2]);
}

DS_BUILTIN(F_DsMapSetPre) {
    DsMutexScope lock;
    CDS_Map* map = MapArg(argc, args, 3);
    if (map == nullptr) return;
    // The result is the new value, taken from the argument and not read back from the map, so no
    // lookup by key is needed.
    DsSetCopyWithMarks(result, &args[2]);
    map->Set(args[1], args[2]);
}

DS_BUILTIN(F_DsMapSetPost) {
    DsMutexScope lock;
    CDS_Map* map = MapArg(argc, args, 3);
    if (map == nullptr) return;
    // Set hands a value out through its third argument; the next line strips everything but the
    // kind bits, so no nesting mark leaves the map with it.
    map->Set(args[1], args[2], &result);
    result.kind &= kValueKindMask;
}

// The nested forms: the value becomes the index of a list or map the map owns.
enum class Nested { kList, kMap };

// Lists and maps are numbered in separate pools, so the same index can be valid in one and not in
// the other. The kind must therefore travel with the index.
bool PoolHolds(Nested kind, int32_t index) {
    return kind == Nested::kList ? DsListPool.Valid(index) : DsMapPool.Valid(index);
}

const char* InvalidIndexText(Nested kind) {
    return kind == Nested::kList ? "Invalid list index for value" : "Invalid map index for value";
}

// These are the same bits that ds_map_is_list and ds_map_is_map test later, so whatever is stored
// here decides their answer.
uint32_t MarkOf(Nested kind) { return kind == Nested::kList ? kDsNestedListMark : kDsNestedMapMark; }

// Add: only a plain real names the container: the whole kind word is that
// of a real, no nesting mark. The attribute flags are not looked at: a value
// read from a global variable (or copied from one) carries the variable's.
void AddNested(RValue& result, int32_t argc, RValue* args, Nested kind) {
    DsMutexScope lock;
    CDS_Map* map = MapArg(argc, args, 3);
    if (map == nullptr) return;
    const RValue& value = args[2];
    const bool plainReal = value.kind == VALUE_REAL;
    // A value that is not a plain real becomes -1.0, which fails the range test below, so one
    // branch rejects both cases. Truncation is toward zero: 5.9 names container 5, and -0.5
    // becomes -0.0, which passes as 0.
    const double real = plainReal ? std::trunc(value.real) : -1.0;
    // The range is tested in the positive and then negated so that NaN, which fails both
    // comparisons, is rejected. It must come before the cast, because converting a double outside
    // the int32_t range is undefined; 2147483647.0 is the largest value that gets as far as the
    // pool lookup.
    if (!(real >= 0.0 && real < 2147483648.0) || !PoolHolds(kind, int32_t(real))) {
        RaiseRuntimeError("%s", InvalidIndexText(kind));
        return;
    }
    // The mark goes on a local copy, so the script's own argument does not turn into a nested
    // value.
    RValue marked = value;
    marked.kind = VALUE_REAL | MarkOf(kind);
    SetReal(result, map->Add(args[1], marked) ? 1 : 0);
}

// Replace: any number names it; the value keeps its kind and takes the mark.
void ReplaceNested(RValue& result, int32_t argc, RValue* args, Nested kind) {
    DsMutexScope lock;
    // Kept for the self-reference test below. It is read before the count check, which is why argc
    // is tested here.
    const int32_t mapIndex = argc >= 1 ? GetArgInt32(args, 0) : -1;
    CDS_Map* map = MapArg(argc, args, 3);
    if (map == nullptr) return;
    const int32_t index = GetArgInt32(args, 2);
    // A map that owned itself would be reached again while its nested maps are being destroyed.
    // Only maps need the test, since a list with the same number is another container: replacing
    // with map 4 inside map 4 is refused, while list 4 goes on to the pool check.
    if (kind == Nested::kMap && index == mapIndex) {
        RaiseRuntimeError("Unable to use same map for replace");
        return;
    }
    if (!PoolHolds(kind, index)) {
        RaiseRuntimeError("%s", InvalidIndexText(kind));
        return;
    }
    RValue marked = args[2];
    // The mask clears the top four bits and keeps the lower 28, so the value's kind survives and
    // the new mark is then added.
    marked.kind = (marked.kind & 0x0FFFFFFFu) | MarkOf(kind);
    SetReal(result, map->Replace(args[1], marked) ? 1 : 0);
}

DS_BUILTIN(F_DsMapAddList) { AddNested(result, argc, args, Nested::kList); }
DS_BUILTIN(F_DsMapAddMap) { AddNested(result, argc, args, Nested::kMap); }
DS_BUILTIN(F_DsMapReplaceList) { ReplaceNested(result, argc, args, Nested::kList); }
DS_BUILTIN(F_DsMapReplaceMap) { ReplaceNested(result, argc, args, Nested::kMap); }

DS_BUILTIN(F_DsMapReplace) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 3)) SetReal(result, map->Replace(args[1], args[2]) ? 1 : 0);
}

DS_BUILTIN(F_DsMapDelete) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 2)) map->Delete(args[1]);
}

DS_BUILTIN(F_DsMapExists) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 2)) SetReal(result, map->Exists(args[1]) ? 1 : 0);
}

DS_BUILTIN(F_DsMapFindValue) {
    DsMutexScope lock;
    CDS_Map* map = MapArg(argc, args, 2);
    if (map == nullptr) return;
    const DsMapEntry* entry = map->Find(args[1]);
    // The address of the value is formed only after the null test. The copy is made while the lock
    // is held, since the entry may be gone once it is released.
    DsSetCopy(result, entry != nullptr ? &entry->value : nullptr);
}

void IsNestedMapEntry(RValue& result, int32_t argc, RValue* args, uint32_t mark) {
    DsMutexScope lock;
    CDS_Map* map = MapArg(argc, args, 2);
    if (map == nullptr) return;
    // The value's kind is tested, not the key's. A missing key leaves result unset, so it is not
    // the same as an answer of false.
    if (const DsMapEntry* entry = map->Find(args[1])) DsSetBool(result, (entry->value.kind & mark) != 0);
}

DS_BUILTIN(F_DsMapIsList) { IsNestedMapEntry(result, argc, args, kDsNestedListMark); }
DS_BUILTIN(F_DsMapIsMap) { IsNestedMapEntry(result, argc, args, kDsNestedMapMark); }

DS_BUILTIN(F_DsMapFindFirst) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 1)) DsSetCopy(result, map->First());
}

DS_BUILTIN(F_DsMapFindLast) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 1)) DsSetCopy(result, map->Last());
}

DS_BUILTIN(F_DsMapFindNext) {
    DsMutexScope lock;
    // The walk is by key: the handler keeps no cursor, and each step starts from the key the
    // script passes in. The lock is released between steps, so the map may change during a walk.
    if (CDS_Map* map = MapArg(argc, args, 2)) DsSetCopy(result, map->Next(args[1]));
}

DS_BUILTIN(F_DsMapFindPrevious) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 2)) DsSetCopy(result, map->Previous(args[1]));
}

// Keys or values into an array: appended to the array argument when there is
// one, else into a new array made by the first store.
void ToArray(RValue& result, int32_t argc, RValue* args, bool keys) {
    DsMutexScope lock;
    // This stands when an error stops the call, and also when the map is empty and no array was
    // passed, since then no store takes place to create one.
    DsSetCopy(result, nullptr);
    CDS_Map* map = MapArg(argc, args, 1);
    if (map == nullptr) return;
    int32_t position = 0;
    if (argc >= 2) {
        if (args[1].Kind() != VALUE_ARRAY) {
            RaiseRuntimeError("expected array got %s\n", ValueKindName(args[1]));
            return;
        }
        // Result takes the array argument first, so the stores below go to it and begin right
        // after its last element. With an array of length 3 and a map of two entries, positions 3
        // and 4 are filled. An array value without storage starts at 0.
        CopyValue(&result, &args[1]);
        position = args[1].arr != nullptr ? args[1].arr->length : 0;
    }
    // Keys and values are taken by the same walk, so two calls on an unchanged map give arrays
    // whose positions match.
    map->ForEachEntry([&](const DsMapEntry& entry) {
        ArraySetElement(&result, keys ? &entry.key : &entry.value, nullptr, position++);
    });
}

DS_BUILTIN(F_DsMapKeysToArray) { ToArray(result, argc, args, true); }
DS_BUILTIN(F_DsMapValuesToArray) { ToArray(result, argc, args, false); }

DS_BUILTIN(F_DsMapWrite) {
    DsMutexScope lock;
    if (CDS_Map* map = MapArg(argc, args, 1)) DsSetText(result, map->WriteText());
}

DS_BUILTIN(F_DsMapRead) {
    DsMutexScope lock;
    CDS_Map* map = MapArg(argc, args, 2);
    if (map == nullptr) return;
    const char* text = GetArgString(args, 1);
    if (argc == 3) GetArgInt32(args, 2);  // read for its type check; maps take no legacy flag
    map->ReadText(text);
}

// The secure forms take no "DsMutex" themselves: the JSON conversion takes it
// while it touches the map pool.
DS_BUILTIN(F_DsMapSecureSave) {
    SetReal(result, 0);
    if (!DsNeedArgs(argc, 2)) return;
    // The index is read in its own statement because C++ does not fix the order in which call
    // arguments are evaluated; this way argument 0 is always converted before argument 1. Result
    // keeps the 0 set above, as nothing is stored after the save.
    const int32_t index = GetArgInt32(args, 0);
    SecureMap_Save(index, GetArgString(args, 1));
}

DS_BUILTIN(F_DsMapSecureSaveBuffer) {
    SetReal(result, 0);
    if (!DsNeedArgs(argc, 2)) return;
    const int32_t index = GetArgInt32(args, 0);
    // Unlike the file form, this one passes the save's return value on; the 0 set at the top
    // remains only when the call does not get this far.
    SetReal(result, SecureMap_SaveToBuffer(index, GetArgInt32(args, 1)));
}

DS_BUILTIN(F_DsMapSecureLoad) {
    // -1 marks failure because 0 can be a real map index. It is set first, so it holds if the
    // count check stops the call.
    SetReal(result, -1);
    if (!DsNeedArgs(argc, 1)) return;
    SetReal(result, SecureMap_Load(GetArgString(args, 0)));
}

DS_BUILTIN(F_DsMapSecureLoadBuffer) {
    SetReal(result, -1);
    if (!DsNeedArgs(argc, 1)) return;
    SetReal(result, SecureMap_LoadFromBuffer(GetArgInt32(args, 0)));
}

}  // namespace

// A count of -1 marks the four names with optional arguments: create (bucket count), the two array
// forms (target array) and read (a third argument). Their handlers look at argc themselves. Keep
// the order, as it gives the function indices.
void InitDsMapFunctions() {
    RegisterBuiltinFunction("ds_map_create", F_DsMapCreate, -1, 0);
    RegisterBuiltinFunction("ds_map_destroy", F_DsMapDestroy, 1, 0);
    RegisterBuiltinFunction("ds_map_clear", F_DsMapClear, 1, 0);
    RegisterBuiltinFunction("ds_map_copy", F_DsMapCopy, 2, 0);
    RegisterBuiltinFunction("ds_map_size", F_DsMapSize, 1, 0);
    RegisterBuiltinFunction("ds_map_empty", F_DsMapEmpty, 1, 0);
    RegisterBuiltinFunction("ds_map_add", F_DsMapAdd, 3, 0);
    RegisterBuiltinFunction("ds_map_set", F_DsMapSet, 3, 0);
    RegisterBuiltinFunction("ds_map_set_pre", F_DsMapSetPre, 3, 0);
    RegisterBuiltinFunction("ds_map_set_post", F_DsMapSetPost, 3, 0);
    RegisterBuiltinFunction("ds_map_add_list", F_DsMapAddList, 3, 0);
    RegisterBuiltinFunction("ds_map_add_map", F_DsMapAddMap, 3, 0);
    RegisterBuiltinFunction("ds_map_replace", F_DsMapReplace, 3, 0);
    RegisterBuiltinFunction("ds_map_replace_list", F_DsMapReplaceList, 3, 0);
    RegisterBuiltinFunction("ds_map_replace_map", F_DsMapReplaceMap, 3, 0);
    RegisterBuiltinFunction("ds_map_delete", F_DsMapDelete, 2, 0);
    RegisterBuiltinFunction("ds_map_exists", F_DsMapExists, 2, 0);
    RegisterBuiltinFunction("ds_map_find_value", F_DsMapFindValue, 2, 0);
    RegisterBuiltinFunction("ds_map_is_list", F_DsMapIsList, 2, 0);
    RegisterBuiltinFunction("ds_map_is_map", F_DsMapIsMap, 2, 0);
    RegisterBuiltinFunction("ds_map_find_first", F_DsMapFindFirst, 1, 0);
    RegisterBuiltinFunction("ds_map_find_last", F_DsMapFindLast, 1, 0);
    RegisterBuiltinFunction("ds_map_find_next", F_DsMapFindNext, 2, 0);
    RegisterBuiltinFunction("ds_map_find_previous", F_DsMapFindPrevious, 2, 0);
    RegisterBuiltinFunction("ds_map_keys_to_array", F_DsMapKeysToArray, -1, 0);
    RegisterBuiltinFunction("ds_map_values_to_array", F_DsMapValuesToArray, -1, 0);
    RegisterBuiltinFunction("ds_map_write", F_DsMapWrite, 1, 0);
    RegisterBuiltinFunction("ds_map_read", F_DsMapRead, -1, 0);
    RegisterBuiltinFunction("ds_map_secure_save", F_DsMapSecureSave, 2, 0);
    RegisterBuiltinFunction("ds_map_secure_load", F_DsMapSecureLoad, 1, 0);
    RegisterBuiltinFunction("ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2, 0);
    RegisterBuiltinFunction("ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1, 0);
}
