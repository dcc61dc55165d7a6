// Effect descriptions: the JSON reader, the description map and the FEDS
// chunk. The reader walks json-c's tree itself; scalar values go through the
// argument getters, so a number given as digit text or a bool converts the
// way a built-in argument would.
#include "gfx/effect_info.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/console.h"
#include "core/global_object.h"
#include "core/hash_map.h"
#include "core/murmur_hash.h"
#include "core/object_base.h"
#include "game/data_file.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/variable_names.h"

// ---- value blocks --------------------------------------------------------------------------

float EffectValueBlock::Float(int32_t i) const
{
    float v = 0.0f;
    if (i >= 0 && size_t(i) * 4 + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + size_t(i) * 4, 4);
    return v;
}

int32_t EffectValueBlock::Int(int32_t i) const
{
    int32_t v = 0;
    if (i >= 0 && size_t(i) * 4 + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + size_t(i) * 4, 4);
    return v;
}

bool EffectValueBlock::Bool(int32_t i) const { return i >= 0 && size_t(i) < bytes.size() && bytes[size_t(i)] != 0; }

int32_t EffectParam::Total() const
{
    const int64_t total = int64_t(elements) * int64_t(arraySize > 0 ? arraySize : 1);
    return total > 0 && total <= 0x7FFFFFFF ? int32_t(total) : 0;
}

namespace {

constexpr int32_t kMaxEffectParamValues = 65536;

// ---- the map -------------------------------------------------------------------------------

struct EffectNamePolicy {
    static constexpr int32_t kInitialCapacity = 128;
    static uint32_t Hash(const char* text) { return HashString(text); }
    static bool Equals(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};
using EffectInfoMap = CHashMap<const char*, EffectInfo*, EffectNamePolicy>;

EffectInfoMap& Map()
{
    static EffectInfoMap map;
    return map;
}

// The map's element-free hook: the key copy and the whole description.
void FreeEntry(const char* key, EffectInfo* info)
{
    delete[] key;
    delete info;
}

char* CopyKey(const char* name)
{
    const size_t n = std::strlen(name);
    char* copy = new char[n + 1];
    std::memcpy(copy, name, n + 1);
    return copy;
}

// ---- the JSON reader ----------------------------------------------------------------------

// A json-c scalar as a script value, for the argument getters: numbers are
// reals, booleans the reals 1 and 0, strings strings, null (and containers,
// which no key of a description takes) undefined.
class ScalarValue {
public:
    explicit ScalarValue(json_object* json)
    {
        value_.i64 = 0;
        value_.flags = 0;
        value_.kind = VALUE_UNDEFINED;
        switch (json_object_get_type(json)) {
        case json_type_boolean: StdSetReal(&value_, json_object_get_boolean(json) ? 1.0 : 0.0); break;
        case json_type_double:
        case json_type_int: StdSetReal(&value_, json_object_get_double(json)); break;
        case json_type_string: StdSetString(&value_, json_object_get_string(json)); break;
        default: break;
        }
    }
    ~ScalarValue() { ReleaseValue(&value_); }
    ScalarValue(const ScalarValue&) = delete;
    ScalarValue& operator=(const ScalarValue&) = delete;
    RValue* Get() { return &value_; }

private:
    RValue value_;
};

json_object* Member(json_object* object, const char* key)
{
    json_object* out = nullptr;
    return json_object_object_get_ex(object, key, &out) ? out : nullptr;
}

bool HasMember(json_object* object, const char* key) { return json_object_object_get_ex(object, key, nullptr); }

// Absent (or a JSON null or container) gives no text.
std::optional<std::string> TextMember(json_object* object, const char* key)
{
    json_object* m = Member(object, key);
    if (!m || json_object_is_type(m, json_type_object) || json_object_is_type(m, json_type_array)) return std::nullopt;
    ScalarValue v(m);
    return std::string(GetArgString(v.Get(), 0));
}

int32_t IntMember(json_object* object, const char* key)
{
    json_object* m = Member(object, key);
    if (!m || json_object_is_type(m, json_type_object) || json_object_is_type(m, json_type_array)) return 0;
    ScalarValue v(m);
    return GetArgInt32(v.Get(), 0);
}

// A "type" member only counts as a string: another kind of value leaves the
// type unknown.
const char* TypeText(json_object* object)
{
    json_object* m = Member(object, "type");
    return m && json_object_is_type(m, json_type_string) ? json_object_get_string(m) : nullptr;
}

size_t ValueSize(int32_t type)
{
    switch (type) {
    case kEffectParamTypeFloat:
    case kEffectParamTypeInt:
    case kEffectParamTypeSampler: return 4;
    case kEffectParamTypeBool: return 1;
    default: return 0;
    }
}

// Item i of the block from one JSON scalar; limits read only numbers.
void ReadValue(EffectValueBlock& block, int32_t type, int32_t i, json_object* item, bool limits)
{
    // JSON null and containers leave the value zero.
    if (!item || json_object_is_type(item, json_type_object) || json_object_is_type(item, json_type_array)) return;
    ScalarValue v(item);
    uint8_t* at = block.bytes.data() + size_t(i) * ValueSize(type);
    switch (type) {
    case kEffectParamTypeFloat: {
        const float f = GetArgFloat(v.Get(), 0);
        std::memcpy(at, &f, 4);
        break;
    }
    case kEffectParamTypeInt: {
        const int32_t n = GetArgInt32(v.Get(), 0);
        std::memcpy(at, &n, 4);
        break;
    }
    case kEffectParamTypeBool:
        if (!limits) *at = GetArgBool(v.Get(), 0) ? 1 : 0;
        break;
    case kEffectParamTypeSampler:
        if (!limits) block.texts[size_t(i)] = GetArgString(v.Get(), 0);
        break;
    default: break;
    }
}

void AllocBlock(EffectValueBlock& block, int32_t type, int32_t count)
{
    block.present = true;
    block.bytes.assign(size_t(count) * ValueSize(type), 0);
    if (type == kEffectParamTypeSampler) block.texts.assign(size_t(count), std::string());
}

// The defaults, min or max of a parameter: an array under `arrayKey` (then
// under `singleKey`) fills the first values of a zeroed block of total
// values; a single value under `singleKey` makes a one-value block, but only
// for a parameter of one element that is not an array.
void ReadBlock(json_object* object, EffectParam& p, const char* arrayKey, const char* singleKey, bool limits,
               EffectValueBlock& block)
{
    const int32_t total = p.Total();
    // Sizes from the text are untrusted: a parameter larger than any shader
    // uniform could be gets no values rather than a block of gigabytes.
    if (total > kMaxEffectParamValues) return;
    json_object* list = arrayKey ? Member(object, arrayKey) : nullptr;
    if (!list || !json_object_is_type(list, json_type_array)) list = Member(object, singleKey);
    if (list && json_object_is_type(list, json_type_array)) {
        AllocBlock(block, p.type, total);
        const int32_t given = int32_t(std::min<size_t>(size_t(total), json_object_array_length(list)));
        for (int32_t i = 0; i < given; ++i)
            ReadValue(block, p.type, i, json_object_array_get_idx(list, size_t(i)), limits);
        return;
    }
    if (p.elements == 1 && p.arraySize == 0 && HasMember(object, singleKey)) {
        AllocBlock(block, p.type, 1);
        ReadValue(block, p.type, 0, Member(object, singleKey), limits);
    }
}

int32_t ParamType(const char* text)
{
    if (!text) return kEffectParamTypeAny;
    if (std::strcmp(text, "float") == 0) return kEffectParamTypeFloat;
    if (std::strcmp(text, "int") == 0) return kEffectParamTypeInt;
    if (std::strcmp(text, "bool") == 0) return kEffectParamTypeBool;
    if (std::strcmp(text, "sampler") == 0) return kEffectParamTypeSampler;
    return kEffectParamTypeAny;
}

void ReadParameter(json_object* object, EffectParam& p)
{
    p.name = TextMember(object, "name");
    p.displayName = TextMember(object, "displayname");
    p.type = ParamType(TypeText(object));
    p.elements = IntMember(object, "elements");
    p.arraySize = IntMember(object, "arraysize");
    ReadBlock(object, p, "defaults", "default", false, p.defaults);
    ReadBlock(object, p, nullptr, "min", true, p.min);
    ReadBlock(object, p, nullptr, "max", true, p.max);
}

struct JsonHolder {
    json_object* json;
    ~JsonHolder() { json_object_put(json); }
};

// The default description of a name no text describes.
EffectInfo* MakeDefault(const char* name)
{
    auto* info = new EffectInfo();
    info->name = name;
    info->displayName = name;
    const bool effect = std::strncmp(name, "effect_", 7) == 0 || std::strncmp(name, "_effect_", 8) == 0;
    info->kind = effect ? kEffectKindEffect : kEffectKindFilter;
    info->target = effect ? std::string(name) : std::string(name) + "_shader";
    return info;
}

// The text of the "<name>_info" global variable; null when there is none.
const char* InfoGlobalText(const char* name, RValue* holder)
{
    if (!GlobalObject) return nullptr;
    const std::string variable = std::string(name) + "_info";
    const int32_t slot = LookupVariableSlotByName(variable.c_str());
    if (slot < 0) return nullptr;
    // The global object keeps declared variables in its slots, others in
    // its member map; a lookup must not add the variable.
    RValue* value = GlobalObject->slots && slot < GlobalObject->slotCount ? &GlobalObject->slots[slot]
                                                                           : GlobalObject->FindOwnSlot(slot);
    if (!value || value->Kind() == VALUE_UNSET) return nullptr;
    CopyValue(holder, value);
    return GetArgString(holder, 0);
}

}  // namespace

// ---- the description operations -----------------------------------------------------------------

void EffectsManager::ParseEffectInfo(EffectInfo* info, const char* text)
{
    if (!info) return;
    json_object* parsed = text ? json_tokener_parse(text) : nullptr;
    if (!parsed) {
        RaiseRuntimeError("JSON parse error");
        return;
    }
    JsonHolder holder{parsed};
    if (!json_object_is_type(parsed, json_type_object)) return;
    info->name = TextMember(parsed, "name");
    info->displayName = TextMember(parsed, "displayname");
    if (const char* type = TypeText(parsed)) {
        if (std::strcmp(type, "filter") == 0) info->kind = kEffectKindFilter;
        else if (std::strcmp(type, "effect") == 0) info->kind = kEffectKindEffect;
    }
    if (info->kind == kEffectKindEffect) info->target = info->name;
    else info->target = info->name.value_or("") + "_shader";
    json_object* list = Member(parsed, "parameters");
    if (!list || !json_object_is_type(list, json_type_array)) return;
    const size_t n = json_object_array_length(list);
    info->parameters.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        if (!item || !json_object_is_type(item, json_type_object)) {
            DebugConsole->Output("Malformed parameter in filter/effect %s\n", info->name ? info->name->c_str() : "");
            continue;
        }
        EffectParam p;
        ReadParameter(item, p);
        info->parameters.push_back(std::move(p));
    }
}

EffectInfo* EffectsManager::FindEffectInfo(const char* name)
{
    if (!name) return nullptr;
    EffectInfoMap::Entry* e = Map().Find(name);
    return e ? e->value : nullptr;
}

void EffectsManager::InsertEffectInfo(const char* name, EffectInfo* info)
{
    if (!name || !info) {
        delete info;
        return;
    }
    EffectInfoMap& map = Map();
    if (EffectInfoMap::Entry* e = map.Find(name)) {
        const char* oldKey = e->key;
        EffectInfo* oldInfo = e->value;
        map.Remove(name);
        FreeEntry(oldKey, oldInfo);
    }
    map.Insert(CopyKey(name), info);
}

EffectInfo* EffectsManager::GetEffectInfo(const char* name)
{
    if (!name) return nullptr;
    if (EffectInfo* found = FindEffectInfo(name)) return found;
    RValue holder{};
    holder.kind = VALUE_UNDEFINED;
    struct Release {
        RValue* v;
        ~Release() { ReleaseValue(v); }
    } release{&holder};
    if (const char* text = InfoGlobalText(name, &holder)) {
        DebugConsole->Output("Info string found for filter/effect \"%s\":\n%s\n", name, text);
        auto info = std::make_unique<EffectInfo>();
        ParseEffectInfo(info.get(), text);
        EffectInfo* made = info.release();
        InsertEffectInfo(name, made);
        return made;
    }
    EffectInfo* made = MakeDefault(name);
    InsertEffectInfo(name, made);
    return made;
}

int32_t EffectsManager::DescriptionCount() { return Map().Count(); }

void EffectsManager::FreeDescriptions()
{
    EffectInfoMap& map = Map();
    int32_t cursor = -1;
    const char* key = nullptr;
    EffectInfo* info = nullptr;
    while (map.Iterate(&cursor, &key, &info)) FreeEntry(key, info);
    map.Clear();
}

// ---- the chunk -------------------------------------------------------------------------------------

bool FEDS_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    auto fail = [error](size_t offset, const char* what) {
        if (error) *error = DataFile_Error("FEDS", offset, what);
        return false;
    };
    const DataImage file{image, imageSize};
    if (!file.Has(data, size) || size < 8) return fail(data, "entry count missing");
    const uint32_t count = ReadLE32(image + data + 4);
    if (count > (size - 8) / 4) return fail(data + 4, "entry count exceeds the chunk");
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 8 + 4 * size_t(i);
        const uint32_t entry = ReadLE32(image + slot);
        uint32_t nameOffset = 0, textOffset = 0;
        if (!file.U32(entry, &nameOffset) || !file.U32(size_t(entry) + 4, &textOffset))
            return fail(slot, "entry outside the file");
        const char* name = file.TextAt(nameOffset);
        if (!name) return fail(entry, "effect name outside the file");
        const char* text = file.TextAt(textOffset);
        if (!text) return fail(entry + 4, "description text outside the file");
        auto info = std::make_unique<EffectInfo>();
        try {
            EffectsManager::ParseEffectInfo(info.get(), text);
        } catch (const QvZSLException& e) {
            // The load has no script to report to: the error names the entry.
            return fail(textOffset, e.Message()[0] ? e.Message() : "JSON parse error");
        }
        EffectsManager::InsertEffectInfo(name, info.release());
    }
    return true;
}
