#include "debug/debug_handles.h"

#include <unordered_map>
#include <vector>

#include "core/object_base.h"
#include "core/object_table.h"

namespace {

struct HandleEntry {
    const void* address;
    bool object;
};

std::vector<HandleEntry> s_entries;
std::unordered_map<const void*, uint64_t> s_byAddress;

uint64_t Issue(const void* address, bool object)
{
    if (address == nullptr) return 0;
    auto found = s_byAddress.find(address);
    if (found != s_byAddress.end()) {
        s_entries[(found->second & ~kDebugObjectHandleBit) - 1].object = object;
        return found->second;
    }
    s_entries.push_back(HandleEntry{address, object});
    const uint64_t handle = kDebugObjectHandleBit | static_cast<uint64_t>(s_entries.size());
    s_byAddress.emplace(address, handle);
    return handle;
}

}  // namespace

uint64_t DebugHandle_ForCode(int32_t codeIndex)
{
    if (codeIndex < 0) return 0;
    return (static_cast<uint64_t>(codeIndex) + 1) << 32;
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

uint64_t DebugHandle_ForObject(QvObjectBase* object) { return Issue(object, true); }
uint64_t DebugHandle_ForPointer(const void* pointer) { return Issue(pointer, false); }

QvObjectBase* DebugHandle_Object(uint64_t handle)
{
    if ((handle & kDebugObjectHandleBit) == 0) return nullptr;
    const uint64_t entry = handle & ~kDebugObjectHandleBit;
    if (entry == 0 || entry > s_entries.size()) return nullptr;
    const HandleEntry& e = s_entries[entry - 1];
    if (!e.object || !ObjectTable_Holds(e.address)) return nullptr;
    return static_cast<QvObjectBase*>(const_cast<void*>(e.address));
}

void DebugHandle_Clear()
{
    s_entries.clear();
    s_byAddress.clear();
}

int32_t DebugHandle_Count() { return static_cast<int32_t>(s_entries.size()); }
