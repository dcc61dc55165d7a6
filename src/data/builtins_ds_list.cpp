// The list built-ins. Only create and clear take "DsMutex" (clearing may
// destroy nested maps); the others run unlocked on the main thread.
#include "core/console.h"
#include "data/builtins_ds_common.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"

namespace {

// The count check has to come first, since args[0] may be read only once argc is known to cover
// it. Null means either too few arguments or an index GetDsList did not resolve; the handlers
// treat both alike and return without touching the list. "needed" is the count for the whole call,
// so a handler that passes 2 can read args[1] without a check of its own.
CDS_List* ListArg(int32_t argc, RValue* args, int32_t needed) {
    if (!DsNeedArgs(argc, needed)) return nullptr;
    return GetDsList(GetArgInt32(args, 0));
}

DS_BUILTIN(F_DsListCreate) {
    DsMutexScope lock;
    SetReal(result, DsList_Create());
}

DS_BUILTIN(F_DsListDestroy) {
    if (DsNeedArgs(argc, 1)) DsList_Destroy(GetArgInt32(args, 0));
}

DS_BUILTIN(F_DsListClear) {
    DsMutexScope lock;
    if (CDS_List* list = ListArg(argc, args, 1)) list->Clear();
}

DS_BUILTIN(F_DsListCopy) {
    CDS_List* dest = ListArg(argc, args, 2);
    if (dest == nullptr) return;
    CDS_List* source = GetDsList(GetArgInt32(args, 1));
    // Both indices are resolved before dest is touched, so a bad source leaves dest as it was.
    // Copying a list onto itself would change nothing, and skipping it keeps Copy from reading
    // entries it is replacing.
    if (source != nullptr && source != dest) dest->Copy(source);
}

DS_BUILTIN(F_DsListSize) {
    if (CDS_List* list = ListArg(argc, args, 1)) SetReal(result, list->Size());
}

DS_BUILTIN(F_DsListEmpty) {
    if (CDS_List* list = ListArg(argc, args, 1)) SetReal(result, list->Empty() ? 1 : 0);
}

DS_BUILTIN(F_DsListAdd) {
    CDS_List* list = ListArg(argc, args, 1);
    if (list == nullptr) return;
    // Only the list index is required. With argc 4 the values args[1] to args[3] are appended in
    // that order; with argc 1 the loop does not run.
    for (int32_t i = 1; i < argc; ++i) list->Add(args[i]);
}

DS_BUILTIN(F_DsListInsert) {
    if (CDS_List* list = ListArg(argc, args, 3)) list->Insert(GetArgInt32(args, 1), args[2]);
}

DS_BUILTIN(F_DsListReplace) {
    if (CDS_List* list = ListArg(argc, args, 3)) list->Replace(GetArgInt32(args, 1), args[2]);
}

DS_BUILTIN(F_DsListDelete) {
    if (CDS_List* list = ListArg(argc, args, 2)) list->Delete(GetArgInt32(args, 1));
}

DS_BUILTIN(F_DsListFindIndex) {
    if (CDS_List* list = ListArg(argc, args, 2)) SetReal(result, list->FindIndex(args[1]));
}

DS_BUILTIN(F_DsListFindValue) {
    // GetEntry can return null when there is no such entry; the pointer is passed on untested
    // because DsSetCopy takes null too.
    if (CDS_List* list = ListArg(argc, args, 2)) DsSetCopy(result, list->GetEntry(GetArgInt32(args, 1)));
}

void IsNested(RValue& result, int32_t argc, RValue* args, uint32_t mark) {
    CDS_List* list = ListArg(argc, args, 2);
    if (list == nullptr) return;
    // The nesting marks are bits in the entry's own kind word, so one AND answers the question. A
    // missing entry leaves result unset rather than false.
    if (const RValue* entry = list->GetEntry(GetArgInt32(args, 1))) DsSetBool(result, (entry->kind & mark) != 0);
}

DS_BUILTIN(F_DsListIsList) { IsNested(result, argc, args, kDsNestedListMark); }
DS_BUILTIN(F_DsListIsMap) { IsNested(result, argc, args, kDsNestedMapMark); }

void MarkAs(RValue& result, int32_t argc, RValue* args, uint32_t mark) {
    // Set before any check, so every early return reports -1. On success the copy of the marked
    // entry replaces it.
    SetReal(result, -1);
    CDS_List* list = ListArg(argc, args, 2);
    if (list == nullptr) return;
    RValue* entry = list->GetEntry(GetArgInt32(args, 1));
    if (entry == nullptr) return;
    // The entry pointer leads into the list, so this changes the stored value in place and no Set
    // is needed. The OR keeps the bits the kind word already has.
    entry->kind |= mark;
    DsSetCopy(result, entry);
}

DS_BUILTIN(F_DsListMarkAsList) { MarkAs(result, argc, args, kDsNestedListMark); }
DS_BUILTIN(F_DsListMarkAsMap) { MarkAs(result, argc, args, kDsNestedMapMark); }

DS_BUILTIN(F_DsListSort) {
    if (CDS_List* list = ListArg(argc, args, 2)) list->Sort(GetArgBool(args, 1));
}

DS_BUILTIN(F_DsListShuffle) {
    if (CDS_List* list = ListArg(argc, args, 1)) list->Shuffle();
}

DS_BUILTIN(F_DsListWrite) {
    if (CDS_List* list = ListArg(argc, args, 1)) DsSetText(result, list->WriteText());
}

DS_BUILTIN(F_DsListRead) {
    CDS_List* list = ListArg(argc, args, 2);
    if (list == nullptr) return;
    const char* text = GetArgString(args, 1);
    const bool legacy = DsLegacyArg(argc, args);
    list->ReadText(text, legacy);
}

DS_BUILTIN(F_DsListSet) {
    // Read only for the message below. The count check has not run yet, hence the argc guard.
    const int32_t index = argc >= 1 ? GetArgInt32(args, 0) : -1;
    CDS_List* list = ListArg(argc, args, 3);
    if (list == nullptr) return;
    const int32_t position = GetArgInt32(args, 1);
    // A negative position goes to the console instead of raising an error: list 3 with position -2
    // prints "LIST 3 index is negative (-2)" and the list stays unchanged.
    if (position < 0) {
        OutputConsole->Output("LIST %d index is negative (%d)\n", index, position);
        return;
    }
    list->Set(position, args[2]);
}

DS_BUILTIN(F_DsListSetPost) {
    CDS_List* list = ListArg(argc, args, 3);
    if (list == nullptr) return;
    // Set fills result itself through the third argument; ds_list_set_pre copies its result from
    // args[2] instead.
    list->Set(GetArgInt32(args, 1), args[2], &result);
    // Drops the bits outside kValueKindMask, so the script receives a bare kind and not the flags
    // the value carried inside the list.
    result.kind &= kValueKindMask;
}

DS_BUILTIN(F_DsListSetPre) {
    CDS_List* list = ListArg(argc, args, 3);
    if (list == nullptr) return;
    list->Set(GetArgInt32(args, 1), args[2]);
    DsSetCopyWithMarks(result, &args[2]);
}

}  // namespace

// The third number is the argument count. -1 goes to the two names whose count varies: add takes a
// run of values, read an optional legacy flag. Registration order gives the function indices, so
// keep it.
void InitDsListFunctions() {
    RegisterBuiltinFunction("ds_list_create", F_DsListCreate, 0, 0);
    RegisterBuiltinFunction("ds_list_destroy", F_DsListDestroy, 1, 0);
    RegisterBuiltinFunction("ds_list_clear", F_DsListClear, 1, 0);
    RegisterBuiltinFunction("ds_list_copy", F_DsListCopy, 2, 0);
    RegisterBuiltinFunction("ds_list_size", F_DsListSize, 1, 0);
    RegisterBuiltinFunction("ds_list_empty", F_DsListEmpty, 1, 0);
    RegisterBuiltinFunction("ds_list_add", F_DsListAdd, -1, 0);
    RegisterBuiltinFunction("ds_list_insert", F_DsListInsert, 3, 0);
    RegisterBuiltinFunction("ds_list_replace", F_DsListReplace, 3, 0);
    RegisterBuiltinFunction("ds_list_delete", F_DsListDelete, 2, 0);
    RegisterBuiltinFunction("ds_list_find_index", F_DsListFindIndex, 2, 0);
    RegisterBuiltinFunction("ds_list_find_value", F_DsListFindValue, 2, 0);
    RegisterBuiltinFunction("ds_list_is_list", F_DsListIsList, 2, 0);
    RegisterBuiltinFunction("ds_list_is_map", F_DsListIsMap, 2, 0);
    RegisterBuiltinFunction("ds_list_mark_as_list", F_DsListMarkAsList, 2, 0);
    RegisterBuiltinFunction("ds_list_mark_as_map", F_DsListMarkAsMap, 2, 0);
    RegisterBuiltinFunction("ds_list_sort", F_DsListSort, 2, 0);
    RegisterBuiltinFunction("ds_list_shuffle", F_DsListShuffle, 1, 0);
    RegisterBuiltinFunction("ds_list_write", F_DsListWrite, 1, 0);
    RegisterBuiltinFunction("ds_list_read", F_DsListRead, -1, 0);
    RegisterBuiltinFunction("ds_list_set", F_DsListSet, 3, 0);
    RegisterBuiltinFunction("ds_list_set_post", F_DsListSetPost, 3, 0);
    RegisterBuiltinFunction("ds_list_set_pre", F_DsListSetPre, 3, 0);
}
