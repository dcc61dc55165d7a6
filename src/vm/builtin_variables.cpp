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

// What the motion rows declare of their accessors (a handful): an accessor
// and what it stands for, the last declaration of an accessor holding.
template <typename Accessor, typename Declared>
struct Declarations {
    static constexpr int32_t kCapacity = 16;
    struct Entry {
        Accessor accessor;
        Declared declared;
    };
    Entry entries[kCapacity];
    int32_t count = 0;

    void Declare(Accessor accessor, Declared declared)
    {
        for (int32_t k = 0; k < count; ++k) {
            if (entries[k].accessor == accessor) {
                entries[k].declared = declared;
                return;
            }
        }
        if (count < kCapacity) entries[count++] = {accessor, declared};
    }
    // The declaration of the accessor, or null.
    const Declared* Find(Accessor accessor) const
    {
        for (int32_t k = 0; k < count; ++k) {
            if (accessor != nullptr && entries[k].accessor == accessor) return &entries[k].declared;
        }
        return nullptr;
    }
};
Declarations<BuiltinVarGetter, uint32_t> s_floatFields;
Declarations<BuiltinVarSetter, BuiltinVarRealStore> s_realStores;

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
    s_floatFields.Declare(getter, offset);
}

void BuiltinVar_DeclareRealStore(BuiltinVarSetter setter, BuiltinVarRealStore store) {
    if (setter == nullptr || store == nullptr) return;
    s_realStores.Declare(setter, store);
}

void BuiltinVar_NoteFloatField(BuiltinVariable& row) {
    const BuiltinVarRealStore* store = s_realStores.Find(row.setter);
    row.realStore = store ? *store : nullptr;
    row.storeSetter = store ? row.setter : nullptr;
    const uint32_t* offset = s_floatFields.Find(row.getter);
    row.floatField = offset ? *offset : 0;
    row.fieldGetter = offset ? row.getter : nullptr;
    BuiltinVar_NoteReadyStore(row);
}

void BuiltinVar_NoteReadyStore(BuiltinVariable& row) {
    const bool ready = row.floatField != 0 && row.getter == row.fieldGetter && row.writable != 0 &&
                       row.setter != nullptr && row.setter == row.storeSetter;
    row.readyStore = ready ? row.realStore : nullptr;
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
