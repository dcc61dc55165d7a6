// Drawing skeleton sprites. An instance's own skeleton is posed at the
// instance's image index (wrapped by the length of track 0), which advances
// its animations and raises its animation events; the sprite draws of a draw
// event pose the drawing instance's skeleton the same way when it shows the
// sprite; other draws pose a temporary skeleton. The posed skeleton goes
// through the vertex batch slot by slot in draw order, with the slots' blend
// modes when they are switched on, the dark-tint uniform of a game shader
// that declares it, and clipping.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "game/instance.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_state.h"
#include "gfx/shader_uniforms.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "room/room_draw_view.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"

namespace {

constexpr const char* kTintUniform = "kv_SpineTintBlackColour";
// Two triangles that share the edge between corners 0 and 2, so four computed corners give six
// indices.
constexpr uint16_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};

// Attachment world vertices: capacity in vertices, a power of two (at least
// 4), grown on need and never shrunk; 128-byte aligned.
struct WorldVertices {
    float* data = nullptr;
    size_t capacity = 0;
    // Makes room for this many x,y pairs and returns the buffer. Growing drops the old contents,
    // and a pointer from an earlier call dies with them, so callers fill the buffer after
    // reserving. Reserve(5) on an empty buffer goes 4, 8 and allocates 8 * 2 floats.
    float* Reserve(size_t vertices)
    {
        if (vertices <= capacity) return data;
        size_t grown = 4;
        while (grown < vertices) grown *= 2;
        // The new block is allocated before the old one is freed, so a throwing allocation leaves
        // data and capacity matching. The aligned form of delete has to go with the aligned form
        // of new.
        auto* made = static_cast<float*>(::operator new(grown * 2 * sizeof(float), std::align_val_t(128)));
        ::operator delete(data, std::align_val_t(128));
        data = made;
        capacity = grown;
        return data;
    }
    ~WorldVertices() { ::operator delete(data, std::align_val_t(128)); }
};
// One scratch buffer for every slot of every skeleton: the next slot overwrites it, so a slot's
// vertices must be clipped or copied into the batch before the loop moves on.
WorldVertices s_world;

// The shader last seen (by address and serial: a shader made after a game
// restart may sit where a freed one was), its tint uniform (-1: none) and the
// values last sent.
struct TintCache {
    const DeviceShader* shader = nullptr;
    uint64_t serial = 0;
    int32_t uniform = -1;
    // Starting values that an ordinary tint, with its channels at zero or above, does not match.
    float sent[4] = {-1, -1, -1, -1};
};
TintCache s_tint;

// Sets the same factor pair for colour and alpha. A blend mode without a case of its own gets the
// default pair. Render saves the four states beforehand and puts them back at the end.
void SetSlotBlend(spBlendMode mode)
{
    // Source and destination factors (the device's codes).
    uint32_t src = 5, dest = 6;
    switch (mode) {
    case SP_BLEND_MODE_ADDITIVE: src = 5; dest = 2; break;
    case SP_BLEND_MODE_MULTIPLY: src = 9; dest = 6; break;
    case SP_BLEND_MODE_SCREEN: src = 2; dest = 4; break;
    default: break;
    }
    GPUState_SetRenderState(kRS_SrcBlend, src);
    GPUState_SetRenderState(kRS_DestBlend, dest);
    GPUState_SetRenderState(kRS_SrcBlendAlpha, src);
    GPUState_SetRenderState(kRS_DestBlendAlpha, dest);
}

// Turns a 0 to 1 channel into a byte by truncation: 0.5 gives 127.5 and so 127. The range is
// checked before the cast because converting an out-of-range float to an integer is undefined.
uint32_t PackChannel(float value)
{
    const float scaled = value * 255.0f;
    // Written as a negated test so that NaN also ends up as 0, along with zero and negative
    // values.
    if (!(scaled > 0)) return 0;
    return scaled >= 255.0f ? 255u : uint32_t(scaled);
}

// Sends the slot's dark colour, multiplied by the draw colour, with the draw's alpha as fourth
// value; the dark colour's own alpha is not used. A slot without a dark colour sends black. With
// colour 0x0080FF, red is kept whole, green is scaled by 128/255 and blue becomes 0.
void SendTint(const spSlot* slot, uint32_t colour, float alpha, bool shaderChanged)
{
    const float r = float(colour & 0xFF) / 255.0f, g = float((colour >> 8) & 0xFF) / 255.0f,
                b = float((colour >> 16) & 0xFF) / 255.0f;
    const spColor dark = slot->hasDarkColor ? slot->darkColor : spColor{0, 0, 0, 1};
    const float values[4] = {dark.r * r, dark.g * g, dark.b * b, alpha};
    // Equal values are skipped to avoid breaking the batch. After a shader change they are sent
    // regardless, since the cache describes what the previous shader received.
    if (!shaderChanged && std::memcmp(values, s_tint.sent, sizeof values) == 0) return;
    // Vertices already in the batch belong to earlier slots or draws and must go out under the old
    // uniform value, so the flush comes before the change.
    Graphics::Flush();
    std::memcpy(s_tint.sent, values, sizeof values);
    const double asDouble[4] = {values[0], values[1], values[2], values[3]};
    Graphics::SetShaderUniformF(s_tint.uniform, 4, asDouble);
}

// The page's rendererObject is used as an index into the texture table. A null result makes Render
// skip the slot.
GPUTexture* PageTexture(void* region)
{
    const auto* r = static_cast<const spAtlasRegion*>(region);
    if (r == nullptr || r->page == nullptr) return nullptr;
    return Texture_GetGPUTexture(int32_t(r->page->rendererObject));
}

// Copies indexed geometry into the batch as a plain triangle list, one vertex per index, so a
// region's 4 corners become 6 vertices. The count is of indices, not triangles. Nothing is drawn
// for a zero count, such as a shape clipped away completely, or when the batch gives no memory.
void Emit(GPUTexture* texture, const float* xy, const float* uvs, const uint16_t* triangles, int count,
          uint32_t colour)
{
    if (count <= 0 || texture == nullptr) return;
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, texture, kFormatTextured, count));
    if (v == nullptr) return;
    const float z = Graphics_GetDepth();
    for (int i = 0; i < count; ++i) {
        const size_t k = triangles[i];
        v[i] = Vertex24{uvs[2 * k], uvs[2 * k + 1], colour, xy[2 * k], xy[2 * k + 1], z};
    }
}

}  // namespace

// Chooses animation and skin before a pose. A null animation means the first one in the data, and
// an unknown name leaves the current one playing. With compare set, an animation that already
// plays on track 0 is not set again.
void Skeleton_SetAnimationAndSkin(CSkeletonInstance& skeleton, const char* animation, const char* skin, bool compare)
{
    const spAnimation* before = skeleton.currentAnimation;
    if (animation == nullptr && !skeleton.data->animations.empty())
        animation = skeleton.data->animations[0]->name.c_str();
    if (animation != nullptr && (!compare || skeleton.GetAnimationName(0) != animation) &&
        spSkeletonData_findAnimation(skeleton.data, animation) != nullptr)
        skeleton.SetAnimation(animation);
    if (skin != nullptr) {
        // A named skin is applied only when it differs, so slot changes survive repeated draws
        // with the same skin. Resetting the slots after a change makes them look up their setup
        // attachments through the new skin.
        if (skeleton.GetSkinName() != skin) {
            skeleton.SetSkin(skin);
            spSkeleton_setSlotsToSetupPose(skeleton.skeleton);
        }
    } else {
        // A null skin clears the skin and resets the slots on every call, even if no skin was set.
        skeleton.SetSkin(nullptr);
        spSkeleton_setSlotsToSetupPose(skeleton.skeleton);
    }
    // Compares animation pointers, so setting the same animation again does not mark the pose
    // dirty here.
    if (skeleton.currentAnimation != before) skeleton.poseDirty = true;
}

// Expects a skeleton that has already been posed: it reads bone and slot state and only computes
// world vertices from it. The colour's top byte is ignored, as opacity comes from the separate
// alpha.
void CSkeletonSprite::Render(CSkeletonInstance& instance, uint32_t colour, float alpha) const
{
    spSkeleton* skeleton = instance.skeleton;
    if (skeleton == nullptr) return;
    const bool blendModes = g_SkeletonBlendModes;
    uint32_t saved[4] = {};
    static constexpr int kFactors[4] = {kRS_SrcBlend, kRS_DestBlend, kRS_SrcBlendAlpha, kRS_DestBlendAlpha};
    // The slots overwrite these factors, so the caller's values are kept and restored after the
    // loop.
    if (blendModes)
        for (int i = 0; i < 4; ++i) saved[i] = GPUState_GetRenderState(kFactors[i]);
    bool shaderChanged = false;
    const uint64_t serial = g_CurrentGameShader ? g_CurrentGameShader->serial : 0;
    // The uniform is looked up by name only when the shader differs from the cached one. Without a
    // shader the serial counts as 0, which matches the cache's initial state.
    if (g_CurrentGameShader != s_tint.shader || serial != s_tint.serial) {
        s_tint.shader = g_CurrentGameShader;
        s_tint.serial = serial;
        s_tint.uniform = s_tint.shader ? Graphics::GetUniformIndex(s_tint.shader, kTintUniform) : -1;
        shaderChanged = true;
    }
    const float cr = float(colour & 0xFF) / 255.0f, cg = float((colour >> 8) & 0xFF) / 255.0f,
                cb = float((colour >> 16) & 0xFF) / 255.0f;
    for (spSlot* slot : skeleton->drawOrder) {
        spAttachment* attachment = slot->attachment;
        if (attachment == nullptr) {
            // An empty end slot still ends its clipping.
            if (clipper) spSkeletonClipping_clipEnd(clipper, slot);
            continue;
        }
        if (blendModes) SetSlotBlend(slot->data->blendMode);
        if (s_tint.shader != nullptr && s_tint.uniform >= 0) {
            SendTint(slot, colour, alpha, shaderChanged);
            // Only the first tint after a shader change is forced; later slots go back to
            // comparing values.
            shaderChanged = false;
        }
        spColor tint{1, 1, 1, 1};
        const float* xy = nullptr;
        const float* uvs = nullptr;
        const uint16_t* triangles = nullptr;
        int vertexFloats = 0, indexCount = 0;
        GPUTexture* texture = nullptr;
        // Each drawable case fills in xy, uvs, triangles and texture. Cases that leave xy null,
        // among them rejected meshes and other attachment types, draw nothing but still reach the
        // clipEnd below.
        switch (attachment->type) {
        case SP_ATTACHMENT_REGION: {
            auto* region = static_cast<spRegionAttachment*>(attachment);
            float* out = s_world.Reserve(4);
            spRegionAttachment_computeWorldVertices(region, slot->bone, out);
            xy = out;
            uvs = region->uvs;
            triangles = kQuadTriangles;
            vertexFloats = 8;
            indexCount = 6;
            tint = region->color;
            texture = PageTexture(region->rendererObject);
            break;
        }
        case SP_ATTACHMENT_MESH:
        case SP_ATTACHMENT_LINKED_MESH: {
            auto* mesh = static_cast<spMeshAttachment*>(attachment);
            // Counts floats, not vertices, and rounds down to whole x,y pairs: 9 becomes 8.
            const int length = std::max(mesh->worldVerticesLength, 0) & ~1;
            // Indices past the vertices or coordinates would read outside them.
            if (mesh->uvs.size() < size_t(length)) break;
            bool fits = true;
            // Index t reads floats 2t and 2t + 1. With a length of 8, index 3 reaches float 7 and
            // fits, while index 4 would need float 9. A single bad index drops the whole mesh.
            for (uint16_t t : mesh->triangles) fits = fits && int(t) * 2 + 1 < length;
            if (!fits) break;
            float* out = s_world.Reserve(size_t(length / 2));
            spVertexAttachment_computeWorldVertices(mesh, slot, out);
            xy = out;
            uvs = mesh->uvs.data();
            triangles = mesh->triangles.data();
            vertexFloats = length;
            indexCount = int(mesh->triangles.size());
            tint = mesh->color;
            texture = PageTexture(mesh->rendererObject);
            break;
        }
        case SP_ATTACHMENT_CLIPPING:
            // Created at the first clipping attachment and then kept by the sprite for later slots
            // and draws.
            if (clipper == nullptr) clipper = spSkeletonClipping_create();
            spSkeletonClipping_clipStart(clipper, slot, static_cast<spClippingAttachment*>(attachment));
            break;
        default:
            break;
        }
        if (xy != nullptr && texture != nullptr) {
            const spColor& k = skeleton->color;
            const spColor& s = slot->color;
            // Each channel is the product of skeleton, slot, attachment and draw colour, packed
            // with red in the low byte and alpha in the top one. A slot red of 0.5 with all else
            // at 1 packs as 127.
            const uint32_t packed = PackChannel(k.r * s.r * tint.r * cr) | (PackChannel(k.g * s.g * tint.g * cg) << 8) |
                                    (PackChannel(k.b * s.b * tint.b * cb) << 16) |
                                    (PackChannel(k.a * s.a * tint.a * alpha) << 24);
            if (spSkeletonClipping_isClipping(clipper)) {
                // Clipping produces its own vertices, coordinates and indices, so all three arrays
                // must come from the clipper here; the original indices don't fit them.
                spSkeletonClipping_clipTriangles(clipper, xy, vertexFloats, triangles, indexCount, uvs);
                Emit(texture, clipper->clippedVertices.data(), clipper->clippedUVs.data(),
                     clipper->clippedTriangles.data(), int(clipper->clippedTriangles.size()), packed);
            } else {
                Emit(texture, xy, uvs, triangles, indexCount, packed);
            }
        }
        // Takes effect only if this slot is the clip's end slot. It runs after the draw, so the
        // end slot itself is still clipped.
        if (clipper) spSkeletonClipping_clipEnd(clipper, slot);
    }
    // Ends a clip whose end slot never came up in the draw order. The clipper outlives this call,
    // so the clip would otherwise carry over into the next skeleton.
    if (clipper) spSkeletonClipping_clipEnd2(clipper);
    if (blendModes)
        for (int i = 0; i < 4; ++i) GPUState_SetRenderState(kFactors[i], saved[i]);
}

// Outlines the bounding rectangle and then each bounding polygon. Without bounds nothing is drawn.
void CSkeletonSprite::DrawBounds(const CSkeletonInstance& instance) const
{
    const spSkeletonBounds* bounds = instance.bounds;
    if (bounds == nullptr) return;
    auto line = [](float x1, float y1, float x2, float y2) {
        if (g_CurrentGameShader == nullptr) {
            Draw_Line(x1, y1, x2, y2);
            return;
        }
        // Under a game shader the line goes through the batch in the textured format with a white
        // texture, the same vertex layout the slots use.
        auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimLineList, Draw_WhiteGPUTexture(), kFormatTextured, 2));
        if (v == nullptr) return;
        const float z = Graphics_GetDepth();
        const uint32_t c = Draw_GetColour();
        v[0] = Vertex24{0, 0, c, x1, y1, z};
        v[1] = Vertex24{0, 0, c, x2, y2, z};
    };
    line(bounds->minX, bounds->minY, bounds->minX, bounds->maxY);
    line(bounds->minX, bounds->maxY, bounds->maxX, bounds->maxY);
    line(bounds->maxX, bounds->maxY, bounds->maxX, bounds->minY);
    line(bounds->maxX, bounds->minY, bounds->minX, bounds->minY);
    for (const spPolygon& p : bounds->polygons) {
        const size_t n = p.vertices.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            // Joins the last corner back to the first: 8 floats make n = 4, and i = 3 pairs with j
            // = 0. An empty polygon never enters the loop, so there is no modulo by zero.
            const size_t j = (i + 1) % n;
            line(p.vertices[2 * i], p.vertices[2 * i + 1], p.vertices[2 * j], p.vertices[2 * j + 1]);
        }
    }
}

// Takes its instance from Skeleton_CurrentInstance, which the caller must have set. If there is
// none, or its skeleton was built from other data, Draw poses a temporary skeleton with the first
// animation and no skin.
void CSkeletonSprite::DrawForInstance(CSprite& sprite, float frame, float x, float y, float xscale, float yscale,
                                      float angle, uint32_t colour, float alpha) const
{
    if (!IsValid()) return;
    // Bone transforms depend on this global setting, so it is set before any posing.
    spBone_setYDown(true);
    CInstance* owner = Skeleton_CurrentInstance;
    auto* skeleton = owner ? static_cast<CSkeletonInstance*>(owner->Instance_GetSkeleton()) : nullptr;
    if (skeleton == nullptr || skeleton->data != data) {
        Draw(sprite, nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
        return;
    }
    skeleton->Pose(frame, x, y, xscale, yscale, angle, owner, &sprite);
    // The update event may have replaced or dropped the skeleton.
    skeleton = static_cast<CSkeletonInstance*>(owner->skeleton);
    if (skeleton == nullptr || skeleton->data != data) return;
    Render(*skeleton, colour, alpha);
    if (skeleton->drawBounds) DrawBounds(*skeleton);
}

// Poses the given instance's own skeleton if it was built from this sprite's data, otherwise a
// temporary one. In the first case the animation, skin and pose set here stay on the instance
// after the draw.
void CSkeletonSprite::Draw(CSprite& sprite, const char* animation, const char* skin, float frame, float x, float y,
                           float xscale, float yscale, float angle, uint32_t colour, float alpha,
                           CInstance* instance) const
{
    if (!IsValid()) return;
    spBone_setYDown(true);
    auto* own = instance ? static_cast<CSkeletonInstance*>(instance->Instance_GetSkeleton()) : nullptr;
    if (own != nullptr && own->data != data) own = nullptr;
    CSkeletonInstance temporary;
    CSkeletonInstance* skeleton = own;
    if (skeleton == nullptr) {
        temporary.Init(data);
        skeleton = &temporary;
    }
    if (skeleton->skeleton == nullptr) return;
    Skeleton_SetAnimationAndSkin(*skeleton, animation, skin, true);
    // Passes no owner, unlike DrawForInstance, even when the skeleton belongs to an instance.
    skeleton->Pose(frame, x, y, xscale, yscale, angle, nullptr, &sprite);
    Render(*skeleton, colour, alpha);
}

void CSkeletonSprite::DrawTime(CSprite& sprite, const char* animation, const char* skin, float time, float x,
                               float y, float xscale, float yscale, float angle, uint32_t colour, float alpha) const
{
    if (!IsValid()) return;
    spBone_setYDown(true);
    CSkeletonInstance temporary;
    temporary.Init(data);
    if (temporary.skeleton == nullptr) return;
    Skeleton_SetAnimationAndSkin(temporary, animation, skin, false);
    // Seconds into frames of track 0's animation at the game speed.
    const float frame = std::floor(time * float(Skeleton_Fps(nullptr)) + 0.5f);
    temporary.Pose(frame, x, y, xscale, yscale, angle, nullptr, &sprite);
    Render(temporary, colour, alpha);
}

// Poses a temporary skeleton and draws only its bounds. The animation is chosen as in
// Skeleton_SetAnimationAndSkin, but the skin and slots are left as Init made them.
void CSkeletonSprite::DrawCollision(CSprite& sprite, const char* animation, float frame, float x, float y,
                                    float xscale, float yscale, float angle) const
{
    if (!IsValid()) return;
    spBone_setYDown(true);
    CSkeletonInstance temporary;
    temporary.Init(data);
    if (temporary.skeleton == nullptr) return;
    const spAnimation* before = temporary.currentAnimation;
    if (animation == nullptr && !data->animations.empty()) animation = data->animations[0]->name.c_str();
    if (animation != nullptr && temporary.GetAnimationName(0) != animation &&
        spSkeletonData_findAnimation(data, animation) != nullptr)
        temporary.SetAnimation(animation);
    if (temporary.currentAnimation != before) temporary.poseDirty = true;
    temporary.Pose(frame, x, y, xscale, yscale, angle, nullptr, &sprite);
    DrawBounds(temporary);
}

// Draws a copy of the source, so the animation, skin and pose chosen here don't touch the source.
// The source's slot attachments are carried over by slot name after the skin is set, because
// setting the skin can reset the slots.
void CSkeletonSprite::DrawInstance(CSprite& sprite, const CSkeletonInstance& source, const char* animation,
                                   const char* skin, float frame, float x, float y, float xscale, float yscale,
                                   float angle, uint32_t colour, float alpha) const
{
    if (!IsValid() || source.skeleton == nullptr) return;
    spBone_setYDown(true);
    CSkeletonInstance copy;
    copy.CopyFrom(source);
    if (copy.skeleton == nullptr) return;
    Skeleton_SetAnimationAndSkin(copy, animation, skin, false);
    // The call above skips the reset when the copy already has this skin. Doing it here puts the
    // slots in their setup state in that case too, before the source's attachments are applied.
    if (skin != nullptr) spSkeleton_setSlotsToSetupPose(copy.skeleton);
    for (const spSlot* from : source.skeleton->slots) {
        spSlot* to = spSkeleton_findSlot(copy.skeleton, from->data->name.c_str());
        if (to == nullptr) continue;
        if (from->attachment == nullptr) {
            spSlot_setAttachment(to, nullptr);
            continue;
        }
        // Uses the copy's own created attachment of the same name, not the source's object. A slot
        // whose attachment isn't among the created ones keeps what the setup pose gave it.
        for (spRegionAttachment* made : copy.createdAttachments)
            if (made->name == from->attachment->name) spSlot_setAttachment(to, made);
    }
    copy.Pose(frame, x, y, xscale, yscale, angle, nullptr, &sprite);
    Render(copy, colour, alpha);
}

namespace {

// The instance a sprite draw works for: the one skeleton code runs for, else
// the one whose draw event or draw_self is drawing.
CInstance* SpriteDrawOwner()
{
    return Skeleton_CurrentInstance != nullptr ? Skeleton_CurrentInstance : CurrentDrawingInstance;
}

// DrawForInstance finds its instance through Skeleton_CurrentInstance, so the scope has to cover
// the call. Callers check that sprite.skeleton is set; a null owner leads to the temporary
// skeleton.
void DrawForOwner(CSprite& sprite, CInstance* owner, float frame, float x, float y, float xscale, float yscale,
                  float angle, uint32_t colour, float alpha)
{
    SkeletonInstanceScope scope(owner);
    sprite.skeleton->DrawForInstance(sprite, frame, x, y, xscale, yscale, angle, colour, alpha);
}

}  // namespace

void Skeleton_DrawSpriteExt(CSprite& sprite, double frame, float x, float y, float xscale, float yscale, float angle,
                            uint32_t colour, float alpha)
{
    const CSkeletonSprite* skeletonSprite = sprite.skeleton;
    if (skeletonSprite == nullptr || !skeletonSprite->IsValid()) return;
    CInstance* owner = SpriteDrawOwner();
    const auto* own = owner ? static_cast<CSkeletonInstance*>(owner->Instance_GetSkeleton()) : nullptr;
    // Frames at the rate the pose reads them, so the wrap and the pose agree.
    float length = 0;
    // The length must belong to the animation that will be posed: track 0 of the owner's skeleton
    // if it matches this sprite, else the first animation, which the temporary skeleton plays. A 2
    // second animation at 30 frames a second gives 60. With no animations the length stays 0.
    if (own != nullptr && own->data == skeletonSprite->data) {
        length = own->GetTrackFrameCount(&sprite, 0);
    } else if (!skeletonSprite->data->animations.empty()) {
        length = float(Skeleton_Fps(&sprite) * skeletonSprite->data->animations[0]->duration);
    }
    DrawForOwner(sprite, owner, Frame_Wrap(float(frame), length), x, y, xscale, yscale, angle, colour, alpha);
}

void Skeleton_DrawSprite(CSprite& sprite, int32_t frame, float x, float y)
{
    if (sprite.skeleton == nullptr || !sprite.skeleton->IsValid()) return;
    // The frame is passed on without wrapping, at scale 1, angle 0, white and full opacity.
    DrawForOwner(sprite, SpriteDrawOwner(), float(frame), x, y, 1, 1, 0, 0xFFFFFFFFu, 1);
}

// Draws the sprite at the instance's position and image index, with the instance as owner, so its
// own skeleton is posed when the data match. Scale, angle and colour come from the caller. An
// instance without a skeleton draws nothing.
void Skeleton_DrawInstance(CSprite& sprite, CInstance* instance, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha)
{
    if (instance == nullptr || sprite.skeleton == nullptr) return;
    auto* skeleton = static_cast<CSkeletonInstance*>(instance->Instance_GetSkeleton());
    if (skeleton == nullptr) return;
    const float frame = Frame_Wrap(instance->Instance_GetImageIndex(), skeleton->GetTrackFrameCount(&sprite, 0));
    DrawForOwner(sprite, instance, frame, instance->i_x, instance->i_y, xscale, yscale, angle, colour, alpha);
}
