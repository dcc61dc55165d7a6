// Skeleton built-ins: the calling instance's skeleton (animations, tracks,
// mixes, skins, attachments, slots, bones and bounding polygons), the lists
// of a skeleton sprite, the skeleton draws, the slot search and the skeleton
// blend-mode switch.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/value.h"
#include "data/ds_pools.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_state.h"
#include "gfx/padded_args.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// The calling instance's skeleton, made on first request; null when self is
// not an instance or its sprite is not a (valid) skeleton sprite.
CSkeletonInstance* InstanceSkeleton(CInstance* self)
{
    // The null test has to come before kindTag is read. The cast is unchecked but keeps a null
    // pointer null, so callers must test the result before using it.
    if (self == nullptr || self->kindTag != OBJECT_KIND_INSTANCE) return nullptr;
    return static_cast<CSkeletonInstance*>(self->Instance_GetSkeleton());
}

void SetString(RValue& result, const std::string& text)
{
    // Whatever the result holds is released before it is overwritten. The getters below rely on
    // this: they store an empty string first and may then store the real one in the same value.
    ReleaseValue(&result);
    CreateStringValue(&result, text.c_str());
}

// The text argument, or null when it is not a string (undefined and numbers
// name nothing).
const char* OptionalString(RValue* args, int i)
{
    // The kind is tested first, so GetArgString is called here for strings only.
    return ArgValue(args, i).Kind() == VALUE_STRING ? GetArgString(args, i) : nullptr;
}

// Play failed or started unmixed: the instance starts the animation afresh.
void RestartImage(CInstance* self, CSkeletonInstance* skeleton)
{
    // The instance's image index and frame 0 of track 0 are reset together so that the two agree.
    self->i_imageindex = 0;
    skeleton->SetFrame(0, 0);
}

// Returns 0 without a skeleton and 1 with one, even when SetAnimation reported false, since the
// restart covers that case. A non-string name is passed on as an empty string.
void F_SkeletonAnimationSet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0);
    const char* name = OptionalString(args, 0);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    if (!skeleton->SetAnimation(name ? name : "")) RestartImage(self, skeleton);
    SetReal(result, 1);
}

// Unlike skeleton_animation_set, a missing skeleton gives -1 here and a non-string name is passed
// on as null.
void F_SkeletonAnimationSetExt(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const int32_t track = GetArgInt32(args, 1);
    const char* name = OptionalString(args, 0);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    // The image index is tied to track 0, so a false return for a higher track must not restart
    // it.
    if (!skeleton->SetAnimationExt(name, track) && track == 0) RestartImage(self, skeleton);
    SetReal(result, 1);
}

// Serves both skeleton_animation_get and skeleton_animation_get_ext.
void F_SkeletonAnimationGet(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetString(result, "");
    // The argument count tells the two apart: one argument is the track, and any other count means
    // track 0, so args is not touched when the call has none.
    const int32_t track = argc == 1 ? GetArgInt32(args, 0) : 0;
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) SetString(result, skeleton->GetAnimationName(track));
}

void F_SkeletonAnimationMix(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const char* from = GetArgString(args, 0);
    const char* to = GetArgString(args, 1);
    const float duration = GetArgFloat(args, 2);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    // What SetMix makes of the names is not looked at; a result of 1 says only that the instance
    // has a skeleton.
    skeleton->SetMix(from, to, duration);
    SetReal(result, 1);
}

void F_SkeletonAnimationClear(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    // The result is 0 whether or not there was a skeleton to clear, so a script cannot tell the
    // cases apart.
    SetReal(result, 0);
    const int32_t track = GetArgInt32(args, 0);
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) skeleton->ClearTrack(track);
}

void F_SkeletonAnimationGetFrame(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    // The -1 stands when there is no skeleton; otherwise the track's frame replaces it.
    SetReal(result, -1);
    const int32_t track = GetArgInt32(args, 0);
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) SetReal(result, skeleton->GetTrackFrame(track));
}

void F_SkeletonAnimationSetFrame(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0);
    const int32_t track = GetArgInt32(args, 0);
    const float frame = GetArgFloat(args, 1);
    // Only the skeleton's track is moved. The instance's image index is left as it is, even for
    // track 0.
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) skeleton->SetFrame(track, frame);
}

void F_SkeletonAnimationGetDuration(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    // Without a skeleton the duration reads as 0, not as the -1 used by many of the other getters.
    SetReal(result, 0);
    const char* name = GetArgString(args, 0);
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) SetReal(result, skeleton->GetAnimationDuration(name));
}

void F_SkeletonAnimationGetFrames(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    // As with the duration, 0 is the answer when there is no skeleton.
    SetReal(result, 0);
    const char* name = GetArgString(args, 0);
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) SetReal(result, skeleton->GetAnimationFrames(name));
}

void F_SkeletonAnimationGetEventFrames(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    const char* animation = GetArgString(args, 0);
    const char* event = GetArgString(args, 1);
    std::vector<double> frames;
    // The frames are widened one by one because the array maker takes doubles.
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self))
        for (float f : skeleton->GetEventFrames(animation, event)) frames.push_back(f);
    // The script gets an array with at least one item: [-1] stands for no skeleton as well as for
    // no matching event.
    if (frames.empty()) frames.push_back(-1);
    ReleaseValue(&result);
    NewArrayValue(&result, int32_t(frames.size()), frames.data());
}

void F_SkeletonSkinSet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const char* name = OptionalString(args, 0);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    // A non-string argument reaches SetSkin as null. The result is 1 whenever a skeleton exists.
    skeleton->SetSkin(name);
    SetReal(result, 1);
}

void F_SkeletonSkinGet(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    // The empty string is what a caller without a skeleton gets back.
    SetString(result, "");
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) SetString(result, skeleton->GetSkinName());
}

// A sprite instead of a name: the attachment named after the sprite, made
// from its frame 0 at its origin when neither the skins nor the made
// attachments hold one for the slot. An invalid sprite names nothing.
const char* AttachmentFromSprite(CInstance* self, CSkeletonInstance* skeleton, const char* slot, int32_t spriteIndex)
{
    CSprite* sprite = Sprite_Lookup(spriteIndex);
    // The sprite's name serves as the attachment's name, so a nameless sprite is as unusable as a
    // missing one.
    if (sprite == nullptr || sprite->name == nullptr) return nullptr;
    // This is the sprite the instance shows, not the one being attached; its skeleton is where
    // existing attachments are looked up.
    const CSprite* own = Sprite_Lookup(self->i_spriteindex);
    // The tests run left to right, so a missing sprite or skeleton counts as not known and leads
    // to creation.
    const bool known = own && own->skeleton && own->skeleton->FindAttachment(*skeleton, slot, sprite->name);
    // Creating only when the lookup fails keeps repeated calls with the same sprite from adding
    // the attachment again. The trailing 1, 1, 0, -1, 1 leave it unscaled, with the same colour
    // and alpha that skeleton_attachment_create passes.
    if (!known)
        skeleton->CreateAttachment(sprite->name, sprite, 0, float(sprite->xOrigin), float(sprite->yOrigin), 1, 1, 0,
                                   -1, 1);
    // The pointer belongs to the sprite, so it is good only while that sprite keeps its name; the
    // caller uses it at once.
    return sprite->name;
}

void F_SkeletonAttachmentSet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const char* slot = GetArgString(args, 0);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    // A string is taken as the attachment's name and any other kind is read as a sprite index. An
    // index that finds no named sprite gives null, which is still passed to SetAttachment.
    const char* name = ArgValue(args, 1).Kind() == VALUE_STRING ? GetArgString(args, 1)
                                                      : AttachmentFromSprite(self, skeleton, slot, GetArgInt32(args, 1));
    skeleton->SetAttachment(slot, name, false);
    SetReal(result, 1);
}

void F_SkeletonAttachmentGet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    // Stays as the answer when the instance has no skeleton.
    SetString(result, "");
    const char* slot = GetArgString(args, 0);
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) SetString(result, skeleton->GetAttachment(slot));
}

// Shared by the plain and the coloured built-in. Every early return leaves the -1 set at the
// start, and 1 is stored only after the attachment has been handed to the skeleton.
void CreateAttachment(RValue& result, CInstance* self, RValue* args, bool coloured)
{
    SetReal(result, -1);
    CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 1));
    const int32_t frame = GetArgInt32(args, 2);
    // A missing sprite or a negative frame is refused silently, while a sprite of the wrong kind
    // is reported on the console.
    if (sprite == nullptr || frame < 0) return;
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        DebugConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
                             sprite->name ? sprite->name : "");
        return;
    }
    const char* name = GetArgString(args, 0);
    // Arguments 3 to 7, which with name, sprite and frame make up the 8 of the plain form.
    const auto f = Graphic_ReadFloats<5>(args, 3);
    // Arguments 8 and 9 exist only in the 10-argument form, so they must not be read for the plain
    // one, which uses -1 and full alpha instead.
    const int32_t colour = coloured ? GetArgInt32(args, 8) : -1;
    const float alpha = coloured ? GetArgFloat(args, 9) : 1.0f;
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    skeleton->CreateAttachment(name, sprite, frame, f[0], f[1], f[2], f[3], f[4], colour, alpha);
    SetReal(result, 1);
}

void F_SkeletonAttachmentCreate(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    CreateAttachment(result, self, args, false);
}

void F_SkeletonAttachmentCreateColour(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    CreateAttachment(result, self, args, true);
}

void F_SkeletonCollisionDrawSet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const bool on = GetArgBool(args, 0);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    // The switch is kept on this instance's skeleton, so other instances are unaffected.
    skeleton->drawBounds = on;
    SetReal(result, 1);
}

// The bone map built-ins: 1 when the bone and the map exist, else 0.
template <class Operation>
void BoneMap(RValue& result, CInstance* self, RValue* args, Operation operation)
{
    // The -1 remains when the caller has no skeleton, which sets that case apart from the 0 of a
    // failed operation.
    SetReal(result, -1);
    const char* bone = GetArgString(args, 0);
    const int32_t map = GetArgInt32(args, 1);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    // The map index is passed on as given, so checking that it names a real map is left to the
    // operation. As a template parameter, the operation lets the four handlers below differ only
    // in the method they call.
    SetReal(result, operation(*skeleton, bone, map) ? 1 : 0);
}

void F_SkeletonBoneDataGet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    BoneMap(result, self, args, [](CSkeletonInstance& s, const char* b, int32_t m) { return s.GetBoneData(b, m); });
}

void F_SkeletonBoneDataSet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    BoneMap(result, self, args, [](CSkeletonInstance& s, const char* b, int32_t m) { return s.SetBoneData(b, m); });
}

void F_SkeletonBoneStateGet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    BoneMap(result, self, args, [](CSkeletonInstance& s, const char* b, int32_t m) { return s.GetBoneState(b, m); });
}

void F_SkeletonBoneStateSet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    BoneMap(result, self, args, [](CSkeletonInstance& s, const char* b, int32_t m) { return s.SetBoneState(b, m); });
}

void F_SkeletonSlotColourSet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const char* slot = GetArgString(args, 0);
    const int32_t colour = GetArgInt32(args, 1);
    const float alpha = GetArgFloat(args, 2);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    // Colour and alpha are set by separate calls, and neither reports back here, so the result is
    // 1 even if the slot name matches nothing.
    skeleton->SetSlotColour(slot, colour);
    skeleton->SetSlotAlpha(slot, alpha);
    SetReal(result, 1);
}

void F_SkeletonSlotColourGet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const char* slot = GetArgString(args, 0);
    // The cast to unsigned keeps a colour with its top bit set from turning negative: 0xFFFFFFFF
    // returns 4294967295 instead of -1, which would look like the no-skeleton answer.
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self))
        SetReal(result, double(uint32_t(skeleton->GetSlotColour(slot))));
}

void F_SkeletonSlotAlphaGet(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    // The -1 lies outside the usual 0 to 1 alpha range, so it marks a missing skeleton.
    SetReal(result, -1);
    const char* slot = GetArgString(args, 0);
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) SetReal(result, skeleton->GetSlotAlpha(slot));
}

void F_SkeletonSlotDataInstance(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const int32_t list = GetArgInt32(args, 0);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    if (skeleton == nullptr) return;
    // The list is resolved only once a skeleton is found. If either is missing the result stays -1
    // and no list is changed.
    CDS_List* slots = GetDsList(list);
    if (slots == nullptr) return;
    skeleton->GetSlotDataInstance(slots);
    SetReal(result, 1);
}

void F_SkeletonGetMinmax(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    float box[4] = {0, 0, 0, 0};
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    // The box is zeroed again on failure, so that values GetMinMax may have written before giving
    // up do not reach the script.
    if (skeleton == nullptr || !skeleton->GetMinMax(box)) box[0] = box[1] = box[2] = box[3] = 0;
    const double reals[4] = {box[0], box[1], box[2], box[3]};
    // The old value is released before the array replaces it; the array makers are handed the same
    // result object.
    ReleaseValue(&result);
    NewArrayValue(&result, 4, reals);
}

void F_SkeletonGetNumBounds(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    // No skeleton reads as no polygons, so a script looping up to this count simply does nothing.
    SetReal(result, 0);
    if (CSkeletonInstance* skeleton = InstanceSkeleton(self)) SetReal(result, skeleton->GetNumBounds());
}

// [count, name, x0, y0, x1, y1, ...]; [0, ""] without a skeleton or polygon.
void F_SkeletonGetBounds(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    std::string name;
    std::vector<float> points;
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    // Both outputs are cleared on failure, so a partly filled name or point list cannot leak into
    // the result.
    if (skeleton == nullptr || !skeleton->GetBounds(index, &name, &points)) points.clear(), name.clear();
    std::vector<MixedArrayItem> items;
    // Points are flat x, y pairs, so the count is half the size: a triangle has 6 floats and gives
    // 3, for an array of 8 items in all. A null text marks the item as a number.
    items.push_back({double(points.size() / 2), nullptr});
    // The item only borrows the name's characters, so name must stay unchanged and alive until the
    // array has been made.
    items.push_back({0, name.c_str()});
    for (float p : points) items.push_back({p, nullptr});
    ReleaseValue(&result);
    NewArrayValueMixed(&result, int32_t(items.size()), items.data());
}

// The sprite list built-ins: a skeleton sprite, or the built-in's own text
// and null (the raise returns while errors are suppressed).
const CSprite* SkeletonSpriteArg(RValue* args, const char* refusal)
{
    const CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    if (sprite == nullptr || sprite->kind != SPRITE_KIND_SKELETON) {
        // The text goes through "%s" so that a percent sign in it could not be taken as a format.
        RaiseRuntimeError("%s", refusal);
        return nullptr;
    }
    return sprite;
}

using SpriteListOperation = void (CSkeletonSprite::*)(CDS_List*) const;

// False when the sprite or the list was refused.
bool SpriteList(RValue& result, RValue* args, const char* refusal, SpriteListOperation operation)
{
    // Set first and left at -1 even when the list is filled; a built-in that reports success must
    // store its own result after a true return.
    SetReal(result, -1);
    // The sprite is checked before the list, so a wrong sprite raises its error even if the list
    // index is bad too.
    const CSprite* sprite = SkeletonSpriteArg(args, refusal);
    if (sprite == nullptr) return false;
    CDS_List* list = GetDsList(GetArgInt32(args, 1));
    if (list == nullptr) return false;
    // A skeleton sprite without loaded skeleton data leaves the list untouched but still counts as
    // accepted. The operation is a member pointer, so one body serves all five list built-ins.
    if (sprite->skeleton != nullptr) (sprite->skeleton->*operation)(list);
    return true;
}

void F_SkeletonAnimationList(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The return value is ignored, so the script sees -1 even after a successful fill and has to
    // look at the list itself.
    SpriteList(result, args, "skeleton_animation_list: Sprite is not a Skeleton", &CSkeletonSprite::ListAnimations);
}

// The skin, bone and slot lists share one refusal text.
constexpr const char* kSkinListRefusal = "skeleton_skin_list: Sprite is not a Skeleton";

void F_SkeletonSkinList(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SpriteList(result, args, kSkinListRefusal, &CSkeletonSprite::ListSkins);
}

void F_SkeletonBoneList(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SpriteList(result, args, kSkinListRefusal, &CSkeletonSprite::ListBones);
}

void F_SkeletonSlotList(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SpriteList(result, args, kSkinListRefusal, &CSkeletonSprite::ListSlots);
}

void F_SkeletonSlotData(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The one list built-in that turns a true return into a result of 1.
    if (SpriteList(result, args, "skeleton_slot_map: Sprite is not a Skeleton", &CSkeletonSprite::GetSlotData))
        SetReal(result, 1);
}

void F_DrawEnableSkeletonBlendmodes(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The script gets -1 back, not the previous setting; that has to be read beforehand with the
    // matching getter.
    SetReal(result, -1.0);
    // The flag is global, not per instance, and stays in force until the next call.
    g_SkeletonBlendModes = GetArgBool(args, 0);
}

void F_DrawGetEnableSkeletonBlendmodes(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_SkeletonBlendModes ? 1.0 : 0.0);
}

// The skeleton sprite of argument 0, or null (drawing nothing, no error).
CSprite* DrawnSkeletonSprite(RValue* args)
{
    CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    // A sprite can be of skeleton kind and still have no skeleton data, so both are tested before
    // the draw handlers use the pointer.
    if (sprite == nullptr || sprite->kind != SPRITE_KIND_SKELETON || sprite->skeleton == nullptr) return nullptr;
    return sprite;
}

void F_DrawSkeleton(RValue& result, CInstance* self, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    CSprite* sprite = DrawnSkeletonSprite(args);
    if (sprite == nullptr) return;
    // Read again as a number because the caller's sprite is compared by index, not by pointer.
    const int32_t index = GetArgInt32(args, 0);
    // The caller's own skeleton state counts when it shows this sprite.
    CInstance* instance =
        self != nullptr && self->kindTag == OBJECT_KIND_INSTANCE && self->i_spriteindex == index ? self : nullptr;
    // The scope object lives until the handler returns, so it covers the whole draw and must be
    // declared before it. Its instance is null when the caller does not show this sprite.
    SkeletonInstanceScope scope(instance);
    // Argument 3 is read as an integer before it becomes a float, so Draw gets a whole frame
    // number. Animation and skin names that are not strings arrive as null.
    sprite->skeleton->Draw(*sprite, OptionalString(args, 1), OptionalString(args, 2), float(GetArgInt32(args, 3)),
                           GetArgFloat(args, 4), GetArgFloat(args, 5), GetArgFloat(args, 6), GetArgFloat(args, 7),
                           GetArgFloat(args, 8), uint32_t(GetArgInt32(args, 9)), GetArgFloat(args, 10), instance);
}

void F_DrawSkeletonTime(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    CSprite* sprite = DrawnSkeletonSprite(args);
    if (sprite == nullptr) return;
    // Here argument 3 stays a float, so fractions of the time are kept. The caller's instance
    // plays no part: no scope is opened and none is passed.
    sprite->skeleton->DrawTime(*sprite, OptionalString(args, 1), OptionalString(args, 2), GetArgFloat(args, 3),
                               GetArgFloat(args, 4), GetArgFloat(args, 5), GetArgFloat(args, 6), GetArgFloat(args, 7),
                               GetArgFloat(args, 8), uint32_t(GetArgInt32(args, 9)), GetArgFloat(args, 10));
}

void F_DrawSkeletonCollision(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    CSprite* sprite = DrawnSkeletonSprite(args);
    if (sprite == nullptr) return;
    // The colour argument is read by position but lines use the draw colour.
    sprite->skeleton->DrawCollision(*sprite, OptionalString(args, 1), GetArgFloat(args, 2), GetArgFloat(args, 3),
                                    GetArgFloat(args, 4), GetArgFloat(args, 5), GetArgFloat(args, 6),
                                    GetArgFloat(args, 7));
}

// The instance argument is looked up by id; the complaints go to the
// debug console and nothing is raised.
void F_DrawSkeletonInstance(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    SetReal(result, -1);
    // Registered with 4 arguments but reading 11: the ones a shorter call
    // lacks read as undefined (their getters then raise), never past the call.
    PaddedArgs<11> padded(argc, given);
    // From here on args points into the padded copy, which must live as long as the reads below;
    // indices 0 to 10 are valid however short the call was.
    RValue* args = padded.args;
    const int32_t id = GetArgInt32(args, 0);
    // Negative ids are turned away without a search, so they end in the same console message as an
    // id that is not found.
    CInstance* instance = id < 0 ? nullptr : FindInstanceById(id);
    if (instance == nullptr) {
        DebugConsole->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    const auto* source = static_cast<const CSkeletonInstance*>(instance->Instance_GetSkeleton());
    if (source == nullptr) {
        DebugConsole->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    // The sprite comes from the instance found by id, not from an argument, so the pose and the
    // sprite belong to the same instance.
    CSprite* sprite = Sprite_Lookup(instance->i_spriteindex);
    if (sprite == nullptr || sprite->kind != SPRITE_KIND_SKELETON || sprite->skeleton == nullptr) return;
    // The pose source is passed as const, and the remaining ten arguments follow the same order as
    // in draw_skeleton.
    sprite->skeleton->DrawInstance(*sprite, *source, OptionalString(args, 1), OptionalString(args, 2),
                                   GetArgFloat(args, 3), GetArgFloat(args, 4), GetArgFloat(args, 5),
                                   GetArgFloat(args, 6), GetArgFloat(args, 7), GetArgFloat(args, 8),
                                   uint32_t(GetArgInt32(args, 9)), GetArgFloat(args, 10));
}

// The result is not written; what is found goes into the list given as argument 2.
void F_SkeletonFindSlot(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const int32_t index = GetArgInt32(args, 2);
    CSkeletonInstance* skeleton = InstanceSkeleton(self);
    // A non-null skeleton also proves that self is not null, which the sprite lookup below depends
    // on.
    if (skeleton == nullptr) return;
    CDS_List* list = GetDsList(index);
    CSprite* sprite = Sprite_Lookup(self->i_spriteindex);
    // A bad list index or a missing sprite ends the call quietly, with no error and no console
    // message.
    if (list == nullptr || sprite == nullptr) return;
    sprite->FindSkeletonSlot(self, x, y, list);
}

// Each row is script name, handler and argument count. Several names share a handler: both
// spellings of colour, and the two animation getters, which tell themselves apart by the argument
// count. A handler must not read past the count in its row unless it checks argc or pads its
// arguments, as draw_skeleton_instance does.
const GraphicFunctionRow kSkeletonRows[] = {
    {"skeleton_animation_set", F_SkeletonAnimationSet, 1},
    {"skeleton_animation_set_ext", F_SkeletonAnimationSetExt, 2},
    {"skeleton_animation_get", F_SkeletonAnimationGet, 0},
    {"skeleton_animation_get_ext", F_SkeletonAnimationGet, 1},
    {"skeleton_animation_mix", F_SkeletonAnimationMix, 3},
    {"skeleton_animation_clear", F_SkeletonAnimationClear, 1},
    {"skeleton_animation_get_frame", F_SkeletonAnimationGetFrame, 1},
    {"skeleton_animation_set_frame", F_SkeletonAnimationSetFrame, 2},
    {"skeleton_animation_get_duration", F_SkeletonAnimationGetDuration, 1},
    {"skeleton_animation_get_frames", F_SkeletonAnimationGetFrames, 1},
    {"skeleton_animation_get_event_frames", F_SkeletonAnimationGetEventFrames, 2},
    // Registered with 2; games call them with their name alone and with
    // nothing, which is all the handlers read.
    {"skeleton_skin_set", F_SkeletonSkinSet, 2},
    {"skeleton_skin_get", F_SkeletonSkinGet, 2},
    {"skeleton_attachment_set", F_SkeletonAttachmentSet, 2},
    {"skeleton_attachment_get", F_SkeletonAttachmentGet, 2},
    {"skeleton_attachment_create", F_SkeletonAttachmentCreate, 8},
    {"skeleton_attachment_create_colour", F_SkeletonAttachmentCreateColour, 10},
    {"skeleton_attachment_create_color", F_SkeletonAttachmentCreateColour, 10},
    {"skeleton_collision_draw_set", F_SkeletonCollisionDrawSet, 1},
    {"skeleton_bone_data_get", F_SkeletonBoneDataGet, 2},
    {"skeleton_bone_data_set", F_SkeletonBoneDataSet, 2},
    {"skeleton_bone_state_get", F_SkeletonBoneStateGet, 2},
    {"skeleton_bone_state_set", F_SkeletonBoneStateSet, 2},
    {"skeleton_slot_colour_set", F_SkeletonSlotColourSet, 3},
    {"skeleton_slot_color_set", F_SkeletonSlotColourSet, 3},
    {"skeleton_slot_colour_get", F_SkeletonSlotColourGet, 1},
    {"skeleton_slot_color_get", F_SkeletonSlotColourGet, 1},
    {"skeleton_slot_alpha_get", F_SkeletonSlotAlphaGet, 1},
    {"skeleton_slot_data_instance", F_SkeletonSlotDataInstance, 1},
    {"skeleton_get_minmax", F_SkeletonGetMinmax, 0},
    {"skeleton_get_num_bounds", F_SkeletonGetNumBounds, 0},
    {"skeleton_get_bounds", F_SkeletonGetBounds, 1},
    {"skeleton_find_slot", F_SkeletonFindSlot, 3},
    {"skeleton_animation_list", F_SkeletonAnimationList, 2},
    {"skeleton_skin_list", F_SkeletonSkinList, 2},
    {"skeleton_bone_list", F_SkeletonBoneList, 2},
    {"skeleton_slot_list", F_SkeletonSlotList, 2},
    {"skeleton_slot_data", F_SkeletonSlotData, 2},
    {"draw_skeleton", F_DrawSkeleton, 11},
    {"draw_skeleton_time", F_DrawSkeletonTime, 11},
    {"draw_skeleton_collision", F_DrawSkeletonCollision, 9},
    {"draw_skeleton_instance", F_DrawSkeletonInstance, 4},
    {"draw_enable_skeleton_blendmodes", F_DrawEnableSkeletonBlendmodes, 1},
    {"draw_get_enable_skeleton_blendmodes", F_DrawGetEnableSkeletonBlendmodes, 0},
};

}  // namespace

// The pointer refers to a static table and stays valid. builtins_graphic_pending.cpp defines a
// function with this same signature, so one program can link only one of the two.
GraphicFunctionRows SkeletonFunctionRows() { return {kSkeletonRows, std::size(kSkeletonRows)}; }
