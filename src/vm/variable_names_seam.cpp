/*
 * Gives names ids from 100,000 in order of first use and maps them back, using one in-memory table
 * without built-in rows or formats.
 */
#include "vm/variable_names_seam.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct NameTable {
    std::unordered_map<std::string, int32_t> ids;
    std::vector<std::string> names;  // by slot
};

NameTable& Names() {
    // Built on the first call, so it is ready even during static initialisation.
    static NameTable table;
    return table;
}

}  // namespace

int32_t FindOrAddInstanceVariable(QvObjectBase*, const char* name) {
    if (name == nullptr) return -1;
    NameTable& t = Names();
    auto found = t.ids.find(name);
    if (found != t.ids.end()) return found->second;
    // Taken before the append, so it matches the new position: three names give 100,003.
    const int32_t id = kInstanceVariableIdBase + int32_t(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(name, id);
    return id;
}

int32_t LookupVariableSlotByName(const char* name) {
    if (name == nullptr) return -1;
    NameTable& t = Names();
    auto found = t.ids.find(name);
    return found != t.ids.end() ? found->second : -1;
}

int32_t LookupVariableSlot(QvObjectBase*, const char* name) { return LookupVariableSlotByName(name); }

const char* VariableNameFromId(const char*, int32_t, int32_t id) {
    NameTable& t = Names();
    const int64_t s = int64_t(id) - kInstanceVariableIdBase;
    // The pointer holds only until another name is added, since growth may move the strings.
    if (s >= 0 && s < int64_t(t.names.size())) return t.names[size_t(s)].c_str();
    return "<unknown variable>";
}
