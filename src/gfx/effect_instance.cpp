// The two effect object classes and the parameter values an effect keeps as
// members of its host.
#include "gfx/effect_instance.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_container.h"
#include "gfx/game_shaders.h"
#include "gfx/shader_record.h"
#include "gfx/surface.h"
#include "objmodel/function_objects.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "sprite/sprite_table.h"
#include "vm/array_values.h"

namespace {

// Ties an effect description to a host object whose members hold the parameter values, so the
// instance itself stores none of them. Defaults and layer values pass through one typed source
// that writes a single value or an array, while the script-side getters and setters work on the
// host's members directly. Writers empty a member before filling it. The script-side functions
// depend on the instance being usable and take their parameter names from the description. The
// collector learns of the host when the instance is built and again on marking.
int32_t s_nextSerial = 0;

// Taken per instance; after the largest int32 the count starts again at 0.
int32_t NextSerial()
{
    const int32_t serial = s_nextSerial;
    // The limit is tested before adding because signed overflow is undefined; after the wrap,
    // serials can repeat.
    s_nextSerial = serial == 0x7FFFFFFF ? 0 : serial + 1;
    return serial;
}

// The host's member `name`, released and left undefined.
RValue* EmptyMember(QvObjectBase* host, const char* name)
{
    RValue* m = host->GetOrAddMember(name);
    if (!m) return nullptr;
    // Drops the old content first, so a caller that stops before storing leaves a valid undefined
    // value behind.
    ReleaseValue(m);
    m->i64 = 0;
    m->flags = 0;
    m->kind = VALUE_UNDEFINED;
    return m;
}

void SetInt(RValue* v, int32_t n)
{
    // Clears the whole field first, so the 32-bit write below leaves no stale upper bits.
    v->i64 = 0;
    v->i32 = n;
    v->flags = 0;
    v->kind = VALUE_INT32;
}

// One parameter value by type: float a real, int an int32, bool the int32 0
// or 1, sampler the sprite index of the named sprite (-1 when none).
struct ValueSource {
    int32_t type;
    // Set either `block`, which wins for each known type, or the one raw pointer that matches
    // `type`. Store does not test the pointer, so the two must be chosen together.
    const float* floats = nullptr;
    const int32_t* ints = nullptr;
    const uint8_t* bools = nullptr;
    const char* const* texts = nullptr;
    const EffectValueBlock* block = nullptr;

    void Store(RValue* out, int32_t i) const
    {
        switch (type) {
        case kEffectParamTypeFloat:
            StoreReal(out, block ? block->Float(i) : floats[i]);
            break;
        case kEffectParamTypeInt: SetInt(out, block ? block->Int(i) : ints[i]); break;
        case kEffectParamTypeBool: SetInt(out, (block ? block->Bool(i) : bools[i] != 0) ? 1 : 0); break;
        case kEffectParamTypeSampler: {
            const char* text = block ? block->texts[size_t(i)].c_str() : texts[i];
            SetInt(out, text ? Sprite_Find(text) : -1);
            break;
        }
        default:
            StoreReal(out, 0.0);
            break;
        }
    }
};

// The member becomes one value (count below 2) or an array of count values.
void StoreValues(QvObjectBase* host, RValue* member, int32_t count, const ValueSource& source)
{
    if (count < 2) {
        source.Store(member, 0);
        return;
    }
    // Filling with zeros makes each item a plain number, so Store can overwrite it without
    // releasing anything.
    const std::vector<double> zeros(size_t(count), 0.0);
    NewArrayValue(member, count, zeros.data());
    RefDynamicArrayOfRValue* array = member->arr;
    if (!array) return;
    for (int32_t i = 0; i < count && i < array->length; ++i) source.Store(&array->items[i], i);
    // Tells the collector that the host now refers to the new array.
    GC_RecordReference(host, array);
}

}  // namespace

// ---- EffectInstance ---------------------------------------------------------------------------

EffectInstance::EffectInstance(QvObjectBase* host_, EffectInfo* description_)
    : QvObjectBase(0, VALUE_UNSET), description(description_)
{
    // IsEffectValue recognises an effect by this tag alone.
    kindTag = kEffectInstanceKindTag;
    Register();
    host = host_;
    if (host) GC_RecordReference(this, host);
    serialNumber = NextSerial();
}

EffectInstance::~EffectInstance() = default;

bool EffectInstance::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    // An instance that is still reachable keeps its host alive through this mark.
    if (host) GCMarkObject(host, false);
    return true;
}

void EffectInstance::Free(bool keep)
{
    QvObjectBase::Free(keep);
    // The object deletes itself, so it must come from new and must not be touched after this call.
    // The base part runs first, while the object still exists.
    delete this;
}

void EffectInstance::FreeDeferred(bool keep, GCFreeContext* context)
{
    QvObjectBase::FreeDeferred(keep, context);
    delete this;
}

void EffectInstance::ClearWeakRefs()
{
    // With the host gone, CopyDefaults and SetParameterFromLayer return without doing anything.
    host = nullptr;
    QvObjectBase::ClearWeakRefs();
}

void EffectInstance::CopyDefaults()
{
    if (!host || !description) return;
    for (const EffectParam& p : description->parameters) {
        // Parameters without a name or defaults are skipped before EmptyMember, so a member the
        // host already has keeps its value.
        if (!p.name || !p.defaults.present) continue;
        RValue* member = EmptyMember(host, p.name->c_str());
        if (!member) continue;
        ValueSource source{p.type};
        source.block = &p.defaults;
        const int32_t total = p.Total();
        // A single value read from a one-value block even when the sizes say
        // otherwise (a lone "default").
        const int32_t available = p.type == kEffectParamTypeSampler ? int32_t(p.defaults.texts.size())
                                  : p.type == kEffectParamTypeBool  ? int32_t(p.defaults.bytes.size())
                                                                : int32_t(p.defaults.bytes.size() / 4);
        // A parameter of unknown type has a block of zero bytes, so its member stays undefined.
        if (available == 0) continue;
        // With 3 elements and defaults [1, 2], the zeroed block holds three values and the host
        // gets the array 1, 2, 0. With 1 element the member becomes a plain value, not an array.
        StoreValues(host, member, total < available ? total : available, source);
    }
}

// `values` must point to at least `count` items of the C type that `type` selects. The name is not
// looked up in the description, unlike in SetParameter.
void EffectInstance::SetParameterFromLayer(const char* name, int32_t type, int32_t count, const void* values)
{
    if (!host || !name || !values) return;
    RValue* member = EmptyMember(host, name);
    // The member is already emptied here, so a count below 1 or an unknown type leaves it
    // undefined instead of keeping its old value.
    if (!member || count < 1) return;
    ValueSource source{type};
    switch (type) {
    case kEffectParamTypeFloat: source.floats = static_cast<const float*>(values); break;
    case kEffectParamTypeInt: source.ints = static_cast<const int32_t*>(values); break;
    case kEffectParamTypeBool: source.bools = static_cast<const uint8_t*>(values); break;
    case kEffectParamTypeSampler: source.texts = static_cast<const char* const*>(values); break;
    default: return;
    }
    StoreValues(host, member, count, source);
}

const EffectParam* EffectInstance::FindParam(const char* name) const
{
    if (!name || !description) return nullptr;
    for (const EffectParam& p : description->parameters)
        if (p.name && *p.name == name) return &p;
    return nullptr;
}

bool EffectInstance::GetParameterNames(RValue* out)
{
    if (!out || !Usable()) return false;
    std::vector<MixedArrayItem> items;
    // An unnamed parameter yields an empty string, so array positions still match the description.
    // The items point into the description's own strings and are used straight away.
    for (const EffectParam& p : description->parameters) items.push_back({0.0, p.name ? p.name->c_str() : ""});
    NewArrayValueMixed(out, int32_t(items.size()), items.data());
    return true;
}

RValue* EffectInstance::GetParameter(const char* name)
{
    if (!Usable()) return nullptr;
    const EffectParam* p = FindParam(name);
    // Returns the host's own member, not a copy, so writing through the pointer changes the
    // effect. A described parameter the host lacks is added by this call.
    return p ? host->GetOrAddMember(name) : nullptr;
}

bool EffectInstance::GetParameters(RValue* out)
{
    if (!out || !Usable()) return false;
    QvObjectBase* values = NewPlainObject();
    StdSetObject(out, values);
    values->className = "EffectParameterObject";
    QvObjectBase* prototype = NewPlainObject();
    prototype->className = "[[EffectParameterObject]]";
    prototype->getHook = g_ObjectModelServices.standardGetHook;
    if (g_ObjectModelServices.newNativeFunction)
        prototype->AddObjectMember("toString", g_ObjectModelServices.newNativeFunction(Struct_ToString, 0), 6);
    values->prototype = prototype;
    GC_RecordReference(values, prototype);
    ContextStackScope owner(values);
    for (const EffectParam& p : description->parameters) {
        if (!p.name) continue;
        // FindMember, unlike GetOrAddMember, does not create the member; one the host lacks shows
        // up as undefined in the result.
        RValue* source = host->FindMember(p.name->c_str());
        RValue copy = UndefinedValue();
        if (source && source->Kind() != VALUE_UNSET) CopyValue(&copy, source);
        values->AddValueMember(p.name->c_str(), &copy);
        ReleaseValue(&copy);
    }
    return true;
}

bool EffectInstance::SetParameter(const char* name, const RValue& value)
{
    // Only names in the description are accepted, but the value is stored as given, with no
    // conversion to the parameter's type.
    if (!Usable() || !FindParam(name)) return false;
    RValue* member = EmptyMember(host, name);
    if (!member) return false;
    ContextStackScope owner(host);
    CopyValue(member, &value);
    return true;
}

bool EffectInstance::SetParameters(const RValue& values)
{
    if (!Usable() || values.Kind() != VALUE_OBJECT || !values.obj) return false;
    QvObjectBase* from = values.obj;
    ContextStackScope owner(host);
    for (const EffectParam& p : description->parameters) {
        // Names the description lacks are ignored, and parameters missing from the struct keep
        // their current value. The result is true even when nothing matched.
        if (!p.name || !from->HasMember(p.name->c_str())) continue;
        RValue copy = UndefinedValue();
        // Copied before the host's member is emptied, because the struct passed in may be the host
        // itself and emptying first would lose the value.
        CopyValue(&copy, from->FindMember(p.name->c_str()));
        RValue* member = EmptyMember(host, p.name->c_str());
        if (member) CopyValue(member, &copy);
        ReleaseValue(&copy);
    }
    return true;
}

// ---- queries --------------------------------------------------------------------------------------

bool IsEffectValue(const RValue& value)
{
    return value.Kind() == VALUE_OBJECT && value.obj && value.obj->kindTag == kEffectInstanceKindTag;
}

QvObjectBase* EffectInstance_GetHost(const RValue& value)
{
    // The tag check is what makes this cast valid. The result is also null for an effect whose
    // host has been cleared.
    return IsEffectValue(value) ? static_cast<EffectInstance*>(value.obj)->host : nullptr;
}

RValue* Object_FindMemberChecked(QvObjectBase* object, const char* name, bool* found)
{
    if (!object || !name || !object->HasMember(name)) {
        if (found) *found = false;
        return nullptr;
    }
    if (found) *found = true;
    return object->FindMember(name);
}

void FilterHost_CallMethod(QvObjectBase* host, const char* name, int32_t argc, RValue* args)
{
    bool found = false;
    RValue* member = Object_FindMemberChecked(host, name, &found);
    // A missing member or one that is not a function is passed over silently, so a host need not
    // define the method.
    if (!found || !member || member->Kind() != VALUE_OBJECT || !member->obj ||
        member->obj->kindTag != OBJECT_KIND_SCRIPTREF)
        return;
    RValue callee = *member;  // the host keeps the function alive
    RValue result = UndefinedValue();
    CallIfFunction(host, &result, callee, argc, args);
    ReleaseValue(&result);
}
