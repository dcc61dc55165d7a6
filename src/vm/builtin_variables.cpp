#include "vm/builtin_variables.h"

#include "core/memory_manager.h"
#include "platform/dialogs.h"
#include "vm/plain_argument.h"
#include "vm/string_values.h"

BuiltinVariable BuiltinVariables[kBuiltinVariableCapacity];
int32_t BuiltinVariableCount = 0;
int32_t BuiltinInstanceVarCount = 0;
TextIdMap* BuiltinVariableMap = nullptr;

namespace {

struct FloatFieldGetter {
    BuiltinVarGetter getter;
    uint32_t offset;
};
// A handful: the motion rows.
constexpr int32_t kFloatFieldGetterCapacity = 16;
FloatFieldGetter s_floatFieldGetters[kFloatFieldGetterCapacity];
int32_t s_floatFieldGetterCount = 0;

struct RealStoreSetter {
    BuiltinVarSetter setter;
    BuiltinVarRealStore store;
};
// A handful: x and y.
constexpr int32_t kRealStoreCapacity = 16;
RealStoreSetter s_realStores[kRealStoreCapacity];
int32_t s_realStoreCount = 0;

void ClearRows() {
    for (BuiltinVariable& row : BuiltinVariables) {
        FreeBlockVM(row.name);
        row = BuiltinVariable{};
    }
    BuiltinVariableCount = 0;
    VM_ArgumentRowsChanged();
}

}  // namespace

void BuiltinVar_DeclareFloatField(BuiltinVarGetter getter, uint32_t offset) {
    if (getter == nullptr || offset == 0) return;
    for (int32_t k = 0; k < s_floatFieldGetterCount; ++k) {
        if (s_floatFieldGetters[k].getter == getter) {
            s_floatFieldGetters[k].offset = offset;
            return;
        }
    }
    if (s_floatFieldGetterCount < kFloatFieldGetterCapacity) s_floatFieldGetters[s_floatFieldGetterCount++] = {getter, offset};
}

void BuiltinVar_DeclareRealStore(BuiltinVarSetter setter, BuiltinVarRealStore store) {
    if (setter == nullptr || store == nullptr) return;
    for (int32_t k = 0; k < s_realStoreCount; ++k) {
        if (s_realStores[k].setter == setter) {
            s_realStores[k].store = store;
            return;
        }
    }
    if (s_realStoreCount < kRealStoreCapacity) s_realStores[s_realStoreCount++] = {setter, store};
}

void BuiltinVar_NoteFloatField(BuiltinVariable& row) {
    row.realStore = nullptr;
    row.storeSetter = nullptr;
    for (int32_t k = 0; k < s_realStoreCount; ++k) {
        if (row.setter != nullptr && s_realStores[k].setter == row.setter) {
            row.realStore = s_realStores[k].store;
            row.storeSetter = row.setter;
            break;
        }
    }
    row.floatField = 0;
    row.fieldGetter = nullptr;
    for (int32_t k = 0; k < s_floatFieldGetterCount; ++k) {
        if (row.getter != nullptr && s_floatFieldGetters[k].getter == row.getter) {
            row.floatField = s_floatFieldGetters[k].offset;
            row.fieldGetter = row.getter;
            return;
        }
    }
}

void BuiltinVar_Init() {
    // The map's keys are the rows' names, so the old map goes before the rows.
    delete BuiltinVariableMap;
    BuiltinVariableMap = new TextIdMap(TextKeyPolicy::kInitialCapacity);
    ClearRows();
    BuiltinVar_RegisterInstance();
    BuiltinVar_RegisterGlobal();
}

void BuiltinVar_Add(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter) {
    if (name == nullptr) return;
    if (BuiltinVariableCount >= kBuiltinVariableCapacity) {
        Platform_ShowMessage("INTERNAL ERROR: Adding too many variables");
        return;
    }
    if (BuiltinVariableMap == nullptr) BuiltinVariableMap = new TextIdMap(TextKeyPolicy::kInitialCapacity);
    BuiltinVariable& row = BuiltinVariables[BuiltinVariableCount];
    FreeBlockVM(row.name);
    row.name = DuplicateString(name);
    row.getter = getter;
    row.setter = setter;
    row.writable = setter != nullptr ? 1 : 0;
    BuiltinVar_NoteFloatField(row);
    // An equal name is replaced in place, and then keyed by the new row's copy.
    BuiltinVariableMap->Insert(row.name, BuiltinVariableCount);
    BuiltinVariableCount += 1;
    VM_ArgumentRowsChanged();
}

int32_t BuiltinVar_Find(const char* name) {
    if (name == nullptr || BuiltinVariableMap == nullptr) return -1;
    // Texts are compared as well as hashes: a name that merely shares a hash
    // with a built-in must not resolve to it.
    const TextIdMap::Entry* e = BuiltinVariableMap->Find(name);
    return e != nullptr ? e->value : -1;
}

const char* BuiltinVar_Name(int32_t index) {
    if (index < 0 || index >= BuiltinVariableCount || BuiltinVariables[index].name == nullptr) {
        return "<unknown built-in variable>";
    }
    return BuiltinVariables[index].name;
}

void BuiltinVar_Free() {
    // The map's keys are the names freed here: it is emptied (same capacity)
    // so that a lookup after shutdown finds nothing instead of freed text.
    if (BuiltinVariableMap != nullptr) {
        const int32_t capacity = BuiltinVariableMap->Capacity();
        delete BuiltinVariableMap;
        BuiltinVariableMap = new TextIdMap(capacity);
    }
    ClearRows();
}
