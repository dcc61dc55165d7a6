// The skeleton members of sprite_get_info: atlas pages, and the names, bones
// and slots of the skeleton data.
#include "sprite/skeleton_sprite_info.h"

#include "core/object_base.h"
#include "objmodel/property_access.h"
#include "platform/skeleton.h"
#include "sprite/skeleton_sprite.h"
#include "vm/array_access.h"
#include "vm/array_values.h"
#include "vm/string_values.h"

namespace {

// The returned value holds a reference that the caller must give up; in this code every array made
// here ends in one AddArray call, which releases it.
RValue NewArray()
{
    RValue v{};
    v.arr = NewArrayObject();
    v.kind = VALUE_ARRAY;
    return v;
}

// Moves the array into the member (the member keeps its own reference).
void AddArray(QvObjectBase* info, const char* name, RValue* array)
{
    info->AddValueMember(name, array);
    ReleaseValue(array);
}

// A number holds no reference, so nothing is released after the push, unlike the text in PushText.
void PushReal(RValue* array, double real)
{
    RValue item{};
    item.kind = VALUE_REAL;
    item.real = real;
    Array_PushValue(array, item);
}

// CreateStringValue makes a new string value for the local item, so the item is released once the
// array has taken it; without that the string would leak.
void PushText(RValue* array, const std::string& text)
{
    RValue item{};
    CreateStringValue(&item, text.c_str());
    Array_PushValue(array, item);
    ReleaseValue(&item);
}

// The item is not released after the push, so callers hand over a newly made object and do not
// touch it again.
void PushObject(RValue* array, QvObjectBase* object)
{
    RValue item{};
    item.obj = object;
    item.kind = VALUE_OBJECT;
    Array_PushValue(array, item);
}

// The parent is given by name, not as a nested struct, so a script finds it by searching the
// "bones" array for that name.
QvObjectBase* BoneStruct(const spBoneData& bone)
{
    QvObjectBase* s = NewPlainObject();
    if (bone.parent) {
        s->AddStringMember("parent", bone.parent->name.c_str());
    } else {
        // A bone without a parent still gets the member, as undefined, so a script can read
        // "parent" on every bone.
        RValue undefined{};
        undefined.kind = VALUE_UNDEFINED;
        s->AddValueMember("parent", &undefined);
    }
    s->AddStringMember("name", bone.name.c_str());
    s->AddIntMember("index", bone.index);
    s->AddRealMember("length", bone.length);
    s->AddRealMember("x", bone.x);
    s->AddRealMember("y", bone.y);
    s->AddRealMember("rotation", bone.rotation);
    s->AddRealMember("scale_x", bone.scaleX);
    s->AddRealMember("scale_y", bone.scaleY);
    s->AddRealMember("shear_x", bone.shearX);
    s->AddRealMember("shear_y", bone.shearY);
    // Bones inherit their parent's whole transform: the normal mode, 0.
    s->AddIntMember("transform_mode", 0);
    return s;
}

// A slot without a bone reports "(none)", while its attachment name is passed on as stored, even
// when empty.
QvObjectBase* SlotStruct(const spSlotData& slot)
{
    QvObjectBase* s = NewPlainObject();
    s->AddStringMember("name", slot.name.c_str());
    s->AddIntMember("index", slot.index);
    s->AddStringMember("bone", slot.boneData ? slot.boneData->name.c_str() : "(none)");
    s->AddStringMember("attachment", slot.attachmentName.c_str());
    s->AddRealMember("red", slot.color.r);
    s->AddRealMember("green", slot.color.g);
    s->AddRealMember("blue", slot.color.b);
    s->AddRealMember("alpha", slot.color.a);
    // Scripts see the enum's own number here, so renumbering the blend modes would change what
    // they read.
    s->AddIntMember("blend_mode", int32_t(slot.blendMode));
    // The four dark members exist only on slots with a dark colour; a script has to test for them
    // before reading.
    if (slot.hasDarkColor) {
        s->AddRealMember("dark_red", slot.darkColor.r);
        s->AddRealMember("dark_green", slot.darkColor.g);
        s->AddRealMember("dark_blue", slot.darkColor.b);
        s->AddRealMember("dark_alpha", slot.darkColor.a);
    }
    return s;
}

}  // namespace

// The page count is read once and used for both "num_atlas" and the loop, so the two agree: 2
// pages give 2 and an array of two entries.
void SkeletonSprite_AddInfoMembers(QvObjectBase* info, const CSkeletonSprite* skeleton)
{
    if (info == nullptr || skeleton == nullptr) return;
    const int32_t pages = skeleton->GetAtlasPageCount();
    info->AddIntMember("num_atlas", pages);
    RValue textures = NewArray();
    for (int32_t p = 0; p < pages; ++p) PushReal(&textures, skeleton->GetAtlasPageTexture(p));
    AddArray(info, "atlas_textures", &textures);
    info->AddBoolMember("premultiplied", skeleton->premultiplied);
    const spSkeletonData* data = skeleton->data;
    // The atlas members added above stay; the four name and struct arrays are then absent, not
    // empty.
    if (data == nullptr) return;
    RValue animations = NewArray();
    for (const spAnimation* a : data->animations) PushText(&animations, a->name);
    AddArray(info, "animation_names", &animations);
    RValue skins = NewArray();
    for (const spSkin* skin : data->skins) PushText(&skins, skin->name);
    AddArray(info, "skin_names", &skins);
    RValue bones = NewArray();
    // The list must hold no null entries, as each one is dereferenced here; the slots below follow
    // the same rule.
    for (const spBoneData* bone : data->bones) PushObject(&bones, BoneStruct(*bone));
    AddArray(info, "bones", &bones);
    RValue slots = NewArray();
    for (const spSlotData* slot : data->slots) PushObject(&slots, SlotStruct(*slot));
    AddArray(info, "slots", &slots);
}
