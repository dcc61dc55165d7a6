#include "debug/debug_handles.h"

#include <unordered_map>
#include <vector>

#include "core/object_base.h"
#include "core/object_table.h"
#include "vm/code.h"
#include "vm/vm_buffer.h"

namespace {

// The addresses handed out; handle entry n names s_handleEntries[n - 1].
std::vector<const void*> s_handleEntries;
std::unordered_map<const void*, uint64_t> s_byAddress;

// Block start -> lowest code index over it; rebuilt when the code list grows
// or shrinks.
std::unordered_map<const uint8_t*, int32_t> s_blockOwner;
int32_t s_blockOwnerCodes = -1;

int32_t BlockOwner(const CCode* code)
{
    const uint8_t* block = code->codeBuffer ? code->codeBuffer->code : nullptr;
    if (block == nullptr) return code->index;
    if (s_blockOwnerCodes != g_CodeObjectList.count) {
        s_blockOwner.clear();
        for (const CCode* c = g_CodeObjectList.head; c != nullptr; c = c->next) {
            if (!c->codeBuffer || c->codeBuffer->code == nullptr || c->index < 0) continue;
            auto [at, added] = s_blockOwner.emplace(c->codeBuffer->code, c->index);
            if (!added && c->index < at->second) at->second = c->index;
        }
        s_blockOwnerCodes = g_CodeObjectList.count;
    }
    const auto found = s_blockOwner.find(block);
    return found != s_blockOwner.end() ? found->second : code->index;
}

uint64_t Issue(QvObjectBase* object)
{
    if (object == nullptr) return 0;
    // Only a registered object is read or marked: a value may hold anything.
    const bool registered = ObjectTable_Holds(object);
    auto found = s_byAddress.find(object);
    if (found != s_byAddress.end()) {
        if (!registered || (object->flags & kObjectFlagDebugHandle) != 0) return found->second;
        // The named object is gone and another lives at its address: the old
        // handle names nothing from now on.
        s_handleEntries[(found->second & ~kDebugObjectHandleBit) - 1] = nullptr;
        s_byAddress.erase(found);
    }
    s_handleEntries.push_back(object);
    const uint64_t handle = kDebugObjectHandleBit | static_cast<uint64_t>(s_handleEntries.size());
    s_byAddress.emplace(object, handle);
    if (registered) object->flags |= kObjectFlagDebugHandle;
    return handle;
}

}  // namespace

uint64_t DebugHandle_ForCode(int32_t codeIndex)
{
    if (codeIndex < 0) return 0;
    return (static_cast<uint64_t>(codeIndex) + 1) << 32;
}

uint64_t DebugHandle_ForCodeObject(const CCode* code)
{
    return code != nullptr ? DebugHandle_ForCode(BlockOwner(code)) : 0;
}

bool DebugHandle_Code(uint64_t handle, int32_t* codeIndex, uint32_t* offset)
{
    const uint64_t high = handle >> 32;
    *codeIndex = -1;
    *offset = static_cast<uint32_t>(handle);
    if ((handle & kDebugObjectHandleBit) != 0 || high == 0 || high > 0x7FFFFFFFu) return false;
    *codeIndex = static_cast<int32_t>(high - 1);
    return true;
}

uint64_t DebugHandle_ForObject(QvObjectBase* object) { return Issue(object); }

QvObjectBase* DebugHandle_Object(uint64_t handle)
{
    if ((handle & kDebugObjectHandleBit) == 0) return nullptr;
    const uint64_t entry = handle & ~kDebugObjectHandleBit;
    if (entry == 0 || entry > s_handleEntries.size()) return nullptr;
    const void* address = s_handleEntries[entry - 1];
    if (address == nullptr || !ObjectTable_Holds(address)) return nullptr;
    auto* object = static_cast<QvObjectBase*>(const_cast<void*>(address));
    // A registered object without the mark was made after the named one went.
    return (object->flags & kObjectFlagDebugHandle) != 0 ? object : nullptr;
}

void DebugHandle_Clear()
{
    for (const void* address : s_handleEntries)
        if (address != nullptr && ObjectTable_Holds(address))
            static_cast<QvObjectBase*>(const_cast<void*>(address))->flags &= ~kObjectFlagDebugHandle;
    s_handleEntries.clear();
    s_byAddress.clear();
    s_blockOwner.clear();
    s_blockOwnerCodes = -1;
}

int32_t DebugHandle_Count() { return static_cast<int32_t>(s_handleEntries.size()); }
