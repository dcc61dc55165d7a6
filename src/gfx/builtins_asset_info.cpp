// sprite_get_info, font_get_info and font_cache_glyph: descriptive structs
// of sprites and fonts, members added in a fixed order. A missing sprite or
// font leaves the info result undefined without an error.
#include <cstdint>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/object_base.h"
#include "core/utf8.h"
#include "gfx/builtins_texture_query.h"
#include "gfx/texture_table.h"
#include "objmodel/property_access.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tracks.h"
#include "sprite/font.h"
#include "sprite/font_table.h"
#include "sprite/nine_slice.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_frame_select.h"
#include "sprite/sprite_table.h"
#include "vm/arg_getters.h"
#include "vm/array_access.h"
#include "vm/array_values.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Drops what the result held before overwriting it. The callers store the struct here while it is
// still empty and go on filling it through their own pointer, so the result and that pointer name
// the same object.
void SetObjectResult(RValue& result, QvObjectBase* object)
{
    ReleaseValue(&result);
    result.obj = object;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
}

// Wraps the pointer without taking a reference. The callers push the value into an array and do
// not release it, unlike the arrays and strings in this group, which are released once they have
// been handed over.
RValue ObjectValue(QvObjectBase* object)
{
    RValue v{};
    v.obj = object;
    v.kind = VALUE_OBJECT;
    return v;
}

RValue NewArray()
{
    RValue v{};
    v.arr = NewArrayObject();
    v.kind = VALUE_ARRAY;
    return v;
}

// Gives up the caller's hold on the array once the member is added. The array must therefore be
// complete before the call, and the caller must neither push to it nor release it afterwards.
void AddArrayMember(QvObjectBase* object, const char* name, RValue* array)
{
    object->AddValueMember(name, array);
    ReleaseValue(array);
}

// Keeps the member present with an undefined value, so a script finds the same member names
// whether or not the sprite or bone has that part.
void AddUndefinedMember(QvObjectBase* object, const char* name)
{
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    object->AddValueMember(name, &undefined);
}

QvObjectBase* FrameStruct(const CSprite& sprite, int32_t frame)
{
    QvObjectBase* s = NewPlainObject();
    const SpriteFrameTexture t = sprite.GetFrameTPage(frame);
    // A frame without a texture page entry reports 0 for every page field, so the struct has the
    // same members in both cases.
    const auto f = [&t](TPageField field) { return t.entry ? int32_t(TPageEntry_Get(t.entry, field)) : 0; };
    s->AddIntMember("x", f(kTPageSourceX));
    s->AddIntMember("y", f(kTPageSourceY));
    s->AddIntMember("w", f(kTPageSourceWidth));
    s->AddIntMember("h", f(kTPageSourceHeight));
    s->AddIntMember("x_offset", f(kTPageTargetX));
    s->AddIntMember("y_offset", f(kTPageTargetY));
    s->AddIntMember("crop_width", f(kTPageTargetWidth));
    s->AddIntMember("crop_height", f(kTPageTargetHeight));
    s->AddIntMember("original_width", f(kTPageBoundingWidth));
    s->AddIntMember("original_height", f(kTPageBoundingHeight));
    // With a page entry the texture is the one the entry names; without one it is the slot that
    // came with the frame.
    s->AddIntMember("texture", t.entry ? f(kTPageTexture) : t.slot);
    return s;
}

// The glyph's struct for a font drawn from its page (not a sprite font).
QvObjectBase* GlyphStruct(const FontGlyph& g, int32_t entryX, int32_t entryY)
{
    QvObjectBase* s = NewPlainObject();
    s->AddIntMember("char", g.Char());
    // Glyph positions are relative to the font's page entry, so the entry's corner is added to get
    // a place on the whole texture. A glyph at x 10 in an entry at x 200 reports 210.
    s->AddRealMember("x", double(g.X()) + entryX);
    s->AddRealMember("y", double(g.Y()) + entryY);
    s->AddIntMember("w", g.W());
    s->AddIntMember("h", g.H());
    s->AddIntMember("shift", g.Shift());
    s->AddIntMember("offset", g.Offset());
    // The pairs go into one flat array, character then amount: two pairs give four elements. A
    // glyph without pairs has no kerning member at all, so a reader has to test for it.
    if (g.Kerning() > 0) {
        RValue kerning = NewArray();
        for (int i = 0; i < g.Kerning(); ++i) {
            RValue item{};
            item.kind = VALUE_REAL;
            item.real = g.PairChar(i);
            Array_PushValue(&kerning, item);
            item.real = g.PairAmount(i);
            Array_PushValue(&kerning, item);
        }
        AddArrayMember(s, "kerning", &kerning);
    }
    return s;
}


// The arrays a sprite's own sequence adds: one {frame, message} per message
// of its message-event keyframes, and one {frame, image_index} per key of its
// sprite-frames track (each only when the sequence has that part).
void AddSequenceArrays(QvObjectBase* info, const CSequence& sequence)
{
    std::vector<CTrackKeyBase*> keys;
    if (const auto* store = sequence.messageEventKeyframes) {
        RValue messages = NewArray();
        for (int32_t i = 0; i < store->count; ++i) {
            const KeyframeBase* keyframe = store->keyframes[i];
            // The vector is shared by all keyframes to reuse its storage; without the clear, the
            // keys of earlier keyframes would be reported again under this keyframe's frame.
            keys.clear();
            keyframe->CollectChannelKeys(&keys);
            for (const CTrackKeyBase* k : keys) {
                const auto* key = static_cast<const CMessageEventKey*>(k);
                // One key can carry several messages, and each becomes its own item with the
                // keyframe's frame. A key at frame 12 with two messages gives two items, both with
                // frame 12.
                for (int32_t m = 0; m < key->messageCount; ++m) {
                    QvObjectBase* item = NewPlainObject();
                    item->AddRealMember("frame", keyframe->frame);
                    // A null message still yields an item, with empty text, so the item count
                    // matches the message count.
                    item->AddStringMember("message", key->messages[m] ? key->messages[m] : "");
                    Array_PushValue(&messages, ObjectValue(item));
                }
            }
        }
        AddArrayMember(info, "messages", &messages);
    }
    // Only the first track is looked at; a sprite-frames track further down the list adds nothing.
    // The type test is also what makes the cast below valid.
    if (sequence.firstTrack != nullptr && sequence.firstTrack->type == kTrackSpriteFrames) {
        const auto* track = static_cast<const CSequenceSpriteFramesTrack*>(sequence.firstTrack);
        const auto* store = track->Keys();
        RValue frames = NewArray();
        // A track without a key store skips the loop but still gets its member, as an empty
        // frame_info array.
        for (int32_t i = 0; store != nullptr && i < store->count; ++i) {
            const KeyframeBase* keyframe = store->keyframes[i];
            keys.clear();
            keyframe->CollectChannelKeys(&keys);
            for (const CTrackKeyBase* k : keys) {
                QvObjectBase* item = NewPlainObject();
                item->AddRealMember("frame", keyframe->frame);
                item->AddIntMember("image_index", static_cast<const CSpriteFramesTrackKey*>(k)->imageIndex);
                Array_PushValue(&frames, ObjectValue(item));
            }
        }
        AddArrayMember(info, "frame_info", &frames);
    }
}

void PushReal(RValue* array, double real)
{
    RValue item{};
    item.kind = VALUE_REAL;
    item.real = real;
    Array_PushValue(array, item);
}

// The string made here is released after the push, which leaves the array's own copy or reference
// as the one that counts. PushReal has nothing to release, since a real owns no storage.
void PushText(RValue* array, const std::string& text)
{
    RValue item{};
    CreateStringValue(&item, text.c_str());
    Array_PushValue(array, item);
    ReleaseValue(&item);
}

QvObjectBase* BoneStruct(const spBoneData& bone)
{
    QvObjectBase* s = NewPlainObject();
    // The parent is given by name, not as a struct or an index. A root bone has none and reports
    // undefined.
    if (bone.parent)
        s->AddStringMember("parent", bone.parent->name.c_str());
    else
        AddUndefinedMember(s, "parent");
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
    s->AddIntMember("blend_mode", int32_t(slot.blendMode));
    // The four dark members exist only for a slot with a dark colour, so their absence is how a
    // script tells that the slot has none.
    if (slot.hasDarkColor) {
        s->AddRealMember("dark_red", slot.darkColor.r);
        s->AddRealMember("dark_green", slot.darkColor.g);
        s->AddRealMember("dark_blue", slot.darkColor.b);
        s->AddRealMember("dark_alpha", slot.darkColor.a);
    }
    return s;
}

// The skeleton members: atlas pages, and with skeleton data the names,
// bones and slots.
void AddSkeletonMembers(QvObjectBase* info, const CSkeletonSprite* skeleton)
{
    if (info == nullptr || skeleton == nullptr) return;
    const int32_t pages = skeleton->GetAtlasPageCount();
    // The atlas members come first because they need only the sprite. Without skeleton data the
    // function stops after premultiplied, and the name, bone and slot arrays are absent rather
    // than empty.
    info->AddIntMember("num_atlas", pages);
    RValue textures = NewArray();
    for (int32_t p = 0; p < pages; ++p) PushReal(&textures, skeleton->GetAtlasPageTexture(p));
    AddArrayMember(info, "atlas_textures", &textures);
    info->AddBoolMember("premultiplied", skeleton->premultiplied);
    const spSkeletonData* data = skeleton->data;
    if (data == nullptr) return;
    RValue animations = NewArray();
    for (const spAnimation* a : data->animations) PushText(&animations, a->name);
    AddArrayMember(info, "animation_names", &animations);
    RValue skins = NewArray();
    for (const spSkin* skin : data->skins) PushText(&skins, skin->name);
    AddArrayMember(info, "skin_names", &skins);
    RValue bones = NewArray();
    for (const spBoneData* bone : data->bones) Array_PushValue(&bones, ObjectValue(BoneStruct(*bone)));
    AddArrayMember(info, "bones", &bones);
    RValue slots = NewArray();
    for (const spSlotData* slot : data->slots) Array_PushValue(&slots, ObjectValue(SlotStruct(*slot)));
    AddArrayMember(info, "slots", &slots);
}

}  // namespace

void F_SpriteGetInfo(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Undefined is set before the lookup, so the early return for a missing sprite needs no
    // further work. SetObjectResult replaces it once there is something to report.
    ReleaseValue(&result);
    result.kind = VALUE_UNDEFINED;
    const CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    if (sprite == nullptr) return;
    QvObjectBase* info = NewPlainObject();
    SetObjectResult(result, info);
    info->AddIntMember("width", sprite->width);
    info->AddIntMember("height", sprite->height);
    info->AddIntMember("xoffset", sprite->xOrigin);
    info->AddIntMember("yoffset", sprite->yOrigin);
    info->AddBoolMember("transparent", sprite->transparent);
    info->AddBoolMember("smooth", sprite->smooth);
    info->AddBoolMember("preload", sprite->preload);
    info->AddIntMember("type", sprite->kind);
    info->AddIntMember("bbox_left", sprite->bboxLeft);
    info->AddIntMember("bbox_top", sprite->bboxTop);
    info->AddIntMember("bbox_right", sprite->bboxRight);
    info->AddIntMember("bbox_bottom", sprite->bboxBottom);
    info->AddStringMember("name", sprite->name ? sprite->name : "");
    info->AddIntMember("num_subimages", sprite->frameCount);
    // Speed and speed type live in the sprite's sequence; a sprite without one reports -1 for
    // both.
    info->AddRealMember("frame_speed", sprite->sequence ? sprite->sequence->playbackSpeed : -1.0);
    info->AddIntMember("frame_type", sprite->sequence ? sprite->sequence->playbackSpeedType : -1);
    info->AddBoolMember("use_mask", sprite->oneMaskPerFrame);
    info->AddIntMember("num_masks", sprite->maskCount);
    // Only bitmap sprites have a frames array and only skeleton sprites the atlas and bone
    // members; a sprite of another kind gets neither.
    if (sprite->kind == SPRITE_KIND_BITMAP) {
        RValue frames = NewArray();
        for (int32_t i = 0; i < sprite->frameCount; ++i) {
            const RValue frame = ObjectValue(FrameStruct(*sprite, i));
            Array_PushValue(&frames, frame);
        }
        AddArrayMember(info, "frames", &frames);
    }
    if (sprite->kind == SPRITE_KIND_SKELETON) AddSkeletonMembers(info, sprite->skeleton);
    // The sprite's own nine-slice object is handed over here, not a new struct filled from its
    // fields as is done for frames and bones.
    if (sprite->nineSlice != nullptr)
        info->AddObjectMember("nineslice", sprite->nineSlice);
    else
        AddUndefinedMember(info, "nineslice");
    if (sprite->sequence != nullptr) AddSequenceArrays(info, *sprite->sequence);
}

void F_FontGetInfo(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    ReleaseValue(&result);
    result.kind = VALUE_UNDEFINED;
    const CFontKV* font = Font_Data(GetArgInt32(args, 0));
    if (font == nullptr) return;
    QvObjectBase* info = NewPlainObject();
    SetObjectResult(result, info);
    const TPageEntry* entry = font->GetTPageEntry();
    info->AddIntMember("ascenderOffset", font->ascenderOffset);
    info->AddRealMember("size", font->GetSize());
    info->AddIntMember("spriteIndex", font->spriteIndex);
    // A font without a page entry reports its cache texture instead. The entry corner below is
    // then 0, 0, so glyph positions stay as the font stores them.
    info->AddIntMember("texture", entry ? int32_t(TPageEntry_Get(entry, kTPageTexture)) : font->CacheTexture());
    info->AddStringMember("name", font->GetFontName());
    info->AddBoolMember("bold", font->GetBold());
    info->AddBoolMember("italic", font->GetItalic());
    const int32_t entryX = entry ? TPageEntry_Get(entry, kTPageSourceX) : 0;
    const int32_t entryY = entry ? TPageEntry_Get(entry, kTPageSourceY) : 0;
    QvObjectBase* glyphs = NewPlainObject();
    // Attached while still empty; the loop below fills the same object through the local pointer.
    info->AddObjectMember("glyphs", glyphs);
    for (const FontGlyph* g : font->glyphs) {
        // The glyph list may hold null entries, which are skipped and get no member.
        if (g == nullptr) continue;
        // Each member is named by its character in UTF-8. The array starts zeroed, so the name is
        // terminated after the encoded bytes: character 0xE9 becomes C3 A9 followed by 0. At most
        // four bytes are needed, which leaves room to spare.
        char name[8] = {};
        char* cursor = name;
        Utf8_Encode(&cursor, g->Char());
        QvObjectBase* glyph;
        if (font->IsSpriteFont()) {
            // A sprite font keeps the drawing frame where the width would be.
            glyph = NewPlainObject();
            glyph->AddIntMember("char", g->W());
        } else {
            glyph = GlyphStruct(*g, entryX, entryY);
        }
        glyphs->AddObjectMember(name, glyph);
    }
}

void F_FontCacheGlyph(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    ReleaseValue(&result);
    result.kind = VALUE_UNDEFINED;
    const int32_t index = GetArgInt32(args, 0);
    const int32_t ch = GetArgInt32(args, 1);
    // A bad font index raises an error here, while font_get_info returns undefined silently. The
    // result is already undefined, so it holds a valid value when the error is raised.
    if (!Font_Exists(index)) {
        RaiseRuntimeError("trying to get texture from non-existing font");
        return;
    }
    CFontKV* font = Font_Data(index);
    // The font pointer is not const here, unlike in F_FontGetInfo, because this lookup may change
    // the font. A negative character argument wraps to a large unsigned code. When no glyph comes
    // back, the result stays undefined and no error is raised.
    const FontGlyph* g = font ? font->GetGlyph(uint32_t(ch), true) : nullptr;
    if (g == nullptr) return;
    const TPageEntry* entry = font->GetTPageEntry();
    QvObjectBase* at = NewPlainObject();
    SetObjectResult(result, at);
    // The same sum as in GlyphStruct, so both built-ins report a glyph at the same place; without
    // a page entry the glyph's own position is returned.
    at->AddRealMember("x", double(g->X()) + (entry ? TPageEntry_Get(entry, kTPageSourceX) : 0));
    at->AddRealMember("y", double(g->Y()) + (entry ? TPageEntry_Get(entry, kTPageSourceY) : 0));
}
