// FilterHost: the native host of a filter effect and its filter pass.
//
// The pass copies what the layer left on the current render target into the
// host's own surface through the filter's shader, then copies that surface
// back over the target without a shader. Both copies draw a full-target
// quad with identity matrices; each flips the picture vertically, so the two
// together leave it upright. The host's surface follows the target's size.
#include <mutex>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_thread.h"
#include "core/object_container.h"
#include "core/timing.h"
#include "game/game_loop_state.h"
#include "gfx/draw_state.h"
#include "gfx/effect_instance.h"
#include "gfx/effects_manager.h"
#include "gfx/game_shaders.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/shader_record.h"
#include "gfx/shader_selection.h"
#include "gfx/shader_uniforms.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "objmodel/standard_setup.h"
#include "sprite/sprite.h"
#include "sprite/sprite_frame_select.h"
#include "sprite/sprite_table.h"
#include "vm/arg_getters.h"

namespace {

constexpr int32_t kDrawEvent = 8;
constexpr int32_t kDrawSubtypeNormal = 0;

// Shared by every host; kept by the root container and forgotten at
// shutdown, so that a later start-up never builds on a freed prototype.
QvObjectBase* s_filterPrototype = nullptr;
void ForgetPrototype() { s_filterPrototype = nullptr; }

// Surfaces of hosts the collector destroyed without their dispose call; the
// destructor may run on the collector thread, so the main thread frees them.
std::mutex s_orphanLock;
// Read and changed only with s_orphanLock held.
std::vector<int32_t> s_orphanSurfaces;

// Gives null for a null self or an object of another class, so the native methods do nothing when
// they are called on a foreign object.
FilterHost* Self(QvObjectBase* self) { return dynamic_cast<FilterHost*>(self); }

void NativeStep(QvObjectBase* self, QvObjectBase*, RValue*, int32_t, RValue**)
{
    if (FilterHost* h = Self(self)) h->Step();
}

void NativeCleanup(QvObjectBase* self, QvObjectBase*, RValue*, int32_t, RValue**)
{
    if (FilterHost* h = Self(self)) h->Cleanup();
}

// Empty because the whole pass runs at the end of the layer; the member is still there for callers
// that look it up.
void NativeLayerBegin(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**) {}

void NativeLayerEnd(QvObjectBase* self, QvObjectBase*, RValue*, int32_t, RValue**)
{
    if (FilterHost* h = Self(self)) h->LayerEnd();
}

struct HostMethod {
    const char* name;
    ObjectNativeFunction function;
    int32_t argumentCount;
};
// "cleanup" and "@@Dispose@@" share one function. Calling both on a host is harmless, since
// Cleanup resets the surface id after the first free.
constexpr HostMethod kFilterMethods[] = {
    {"cleanup", NativeCleanup, 0},    {"step", NativeStep, 0},           {"layer_begin", NativeLayerBegin, 1},
    {"layer_end", NativeLayerEnd, 1}, {"@@Dispose@@", NativeCleanup, 0},
};

// World, view and projection, in that order, each followed by the bounds
// invalidation.
void SetWorldViewProjection(const Matrix& world, const Matrix& view, const Matrix& projection)
{
    Graphics::SetMatrixAndInvalidate(kMatrixWorld, world);
    Graphics::SetMatrixAndInvalidate(kMatrixView, view);
    Graphics::SetMatrixAndInvalidate(kMatrixProjection, projection);
}

void SetIdentity()
{
    Matrix identity;
    Matrix_Identity(identity);
    SetWorldViewProjection(identity, identity, identity);
}

// GetArgInt32 reads from an argument list by position, so the single value is treated as a list of
// one and read at position 0.
int32_t ItemInt(RValue* item) { return GetArgInt32(item, 0); }

}  // namespace

FilterHost::FilterHost(ShaderRecord* shader_, EffectInfo* description_)
    : QvObjectBase(0, VALUE_UNSET), shader(shader_), description(description_)
{
    kindTag = kFilterHostKindTag;
    Register();
    GC_AddShutdownReset(ForgetPrototype);
    // The prototype is made only while the root container exists to keep it.
    QvObjectBase::SetupNativeClass(this, RootObjectContainer || s_filterPrototype ? &s_filterPrototype : nullptr,
                                   "FilterHost", "FilterHostPrototype", nullptr, 0);
    if (g_ObjectModelServices.newNativeFunction)
        for (const HostMethod& m : kFilterMethods)
            AddObjectMember(m.name, g_ObjectModelServices.newNativeFunction(m.function, m.argumentCount), 0);
    // Without a shader the uniform indices stay -1 and the parameter lists stay empty.
    if (!shader) return;
    vertexTimeUniform = Graphics::GetUniformIndex(shader, "kv_vTime");
    pixelTimeUniform = Graphics::GetUniformIndex(shader, "kv_pTime");
    surfaceSizeUniform = Graphics::GetUniformIndex(shader, "kv_pSurfaceDimensions");
    if (!description) return;
    // Both lists get one entry for each parameter, even a nameless one, because ApplyParameters
    // pairs them with the description by position. A float followed by a sampler "mask" gives the
    // indices of the uniform and of the sampler, and the sizes -1 and the index of
    // "maskDimensions".
    for (const EffectParam& p : description->parameters) {
        const char* name = p.name ? p.name->c_str() : "";
        if (p.type == kEffectParamTypeSampler) {
            parameterIndices.push_back(Graphics::GetSamplerIndex(shader, name));
            parameterSizeUniforms.push_back(Graphics::GetUniformIndex(shader, (std::string(name) + "Dimensions").c_str()));
        } else {
            parameterIndices.push_back(Graphics::GetUniformIndex(shader, name));
            parameterSizeUniforms.push_back(-1);
        }
    }
}

FilterHost::~FilterHost()
{
    // After Cleanup the id is -1 and nothing is queued, so a surface is not freed a second time.
    // Otherwise the id waits for FilterHost_FreeOrphanSurfaces.
    if (surface >= 0) {
        std::lock_guard<std::mutex> lock(s_orphanLock);
        s_orphanSurfaces.push_back(surface);
        surface = -1;
    }
}

// Destroys the object, so the caller must not touch it afterwards; the base class does its part
// first, while the object is still whole.
void FilterHost::Free(bool keep)
{
    QvObjectBase::Free(keep);
    delete this;
}

void FilterHost::FreeDeferred(bool keep, GCFreeContext* context)
{
    QvObjectBase::FreeDeferred(keep, context);
    delete this;
}

// The first call only records the start, so the elapsed time is 0 until the second. With a start
// of 5000000 and a call at 5016667 it becomes 16667 microseconds. It is a difference of clock
// readings and not a sum of steps, so time during which the layer was hidden and did not step
// counts too.
void FilterHost::Step()
{
    const int64_t now = Timing_Microseconds();
    if (startTime == -1) startTime = now;
    else elapsedTime = now - startTime;
}

// Frees at once, unlike the destructor, so it belongs on the main thread. With the id back at -1,
// a later LayerEnd creates a new surface.
void FilterHost::Cleanup()
{
    if (surface >= 0) Surface_Free(surface, false);
    surface = -1;
}

// Sends the host's current member values to the shader, so a change made by the game shows in the
// next pass. LayerEnd must have applied the filter's shader first. The size check stops it when
// the index lists do not match the description, as for a host built without a shader.
void FilterHost::ApplyParameters()
{
    if (!description || parameterIndices.size() != description->parameters.size()) return;
    for (size_t i = 0; i < description->parameters.size(); ++i) {
        const EffectParam& p = description->parameters[i];
        if (!p.name || !HasMember(p.name->c_str())) continue;
        RValue* value = FindMember(p.name->c_str());
        const int32_t index = parameterIndices[i];
        // An array goes out whole, with its own length as the count. An empty array sends nothing,
        // and neither does an array given for a sampler.
        if (value->Kind() == VALUE_ARRAY) {
            RefDynamicArrayOfRValue* array = value->arr;
            const int32_t n = array ? array->length : 0;
            if (n <= 0) continue;
            if (p.type == kEffectParamTypeFloat) {
                std::vector<float> floats(static_cast<size_t>(n));
                for (int32_t k = 0; k < n; ++k) floats[size_t(k)] = float(GetArgReal(&array->items[k], 0));
                Graphics::SetShaderConstantsF(index, n, floats.data());
            } else if (p.type == kEffectParamTypeInt || p.type == kEffectParamTypeBool) {
                std::vector<int32_t> ints(static_cast<size_t>(n));
                for (int32_t k = 0; k < n; ++k) ints[size_t(k)] = ItemInt(&array->items[k]);
                Graphics::SetShaderConstantsI(index, n, ints.data());
            }
            continue;
        }
        // Single values travel through this buffer of doubles, of which the count in each call
        // says how many are used.
        double v[4] = {0, 0, 0, 0};
        switch (p.type) {
        case kEffectParamTypeFloat:
            v[0] = GetArgReal(value, 0);
            Graphics::SetShaderUniformF(index, 1, v);
            break;
        case kEffectParamTypeInt:
        case kEffectParamTypeBool:
            v[0] = ItemInt(value);
            Graphics::SetShaderUniformI(index, 1, v);
            break;
        case kEffectParamTypeSampler: {
            CSprite* sprite = Sprite_Lookup(ItemInt(value));
            // The value is a sprite index. An unknown sprite, or one of the vector or skeleton
            // kind, is left out and binds no texture.
            if (!sprite || sprite->kind == SPRITE_KIND_VECTOR || sprite->kind == SPRITE_KIND_SKELETON) break;
            const SpriteFrameTexture frame = sprite->GetFrameTPage(0);
            // A frame with a texture page entry names its texture through that entry; one without
            // uses its own slot.
            const int32_t texture = frame.entry ? TPageEntry_Get(frame.entry, kTPageTexture) : frame.slot;
            // Drawing queued so far must go out before the texture changes, or it would be drawn
            // with the new one.
            Graphics::Flush();
            Graphics::SetTexture(index, Texture_GetGPUTexture(texture));
            // The size sent is the sprite's and not the texture's: a 64 by 32 sprite gives 64 and
            // 32, even when its frame lies on a larger page.
            v[0] = sprite->width;
            v[1] = sprite->height;
            Graphics::SetShaderUniformF(parameterSizeUniforms[i], 2, v);
            GPUState_SetSamplerState(index, kSS_AddressU, 0);
            GPUState_SetSamplerState(index, kSS_AddressV, 0);
            break;
        }
        default: break;
        }
    }
}

void FilterHost::LayerEnd()
{
    // Runs only in the normal draw event; in any other event or subtype the layer stays
    // unfiltered.
    if (CurrentEventType != kDrawEvent || CurrentEventSubtype != kDrawSubtypeNormal) return;
    const int32_t target = Surface_GetTarget();
    if (target == -1) return;
    const int32_t w = Surface_GetWidth(target);
    const int32_t h = Surface_GetHeight(target);
    // The id may outlive its surface, so existence is tested as well as the sign; a lost surface
    // is created anew and one of the wrong size is resized.
    if (surface < 0 || !Surface_Exists(surface)) surface = Surface_Create(w, h);
    else if (Surface_GetWidth(surface) != w || Surface_GetHeight(surface) != h) Surface_Resize(surface, w, h);
    if (surface < 0) return;

    GPUState_Push();
    // The matrices and the depth are saved by hand and put back at the end, next to the pop of the
    // state stack.
    Matrix saved[3];
    Graphics::GetMatrix(kMatrixWorld, saved[0]);
    Graphics::GetMatrix(kMatrixView, saved[1]);
    Graphics::GetMatrix(kMatrixProjection, saved[2]);
    const float depth = Graphics_GetDepth();

    // A full surface stack refuses the host's surface (with its runtime
    // error): the state stack stays balanced and the layer unfiltered.
    bool bound = false;
    try {
        bound = Surface_SetTarget(0, surface);
    } catch (...) {
        GPUState_Pop();
        throw;
    }
    // Matrices, depth and shader are still untouched here, so popping the state is all there is to
    // undo.
    if (!bound) {
        GPUState_Pop();
        return;
    }
    Shader_SetPending(shader);
    Shader_Apply();
    // Blending and depth are off so that the copy replaces every pixel, alpha included, instead of
    // mixing with what the surface held before.
    GPUState_SetRenderState(kRS_ZTestEnable, 0);
    GPUState_SetRenderState(kRS_ZWriteEnable, 0);
    GPUState_SetRenderState(kRS_BlendEnable, 0);
    GPUState_SetRenderState(kRS_ColourWriteEnable, 0xFFFFFFFFu);
    GPUState_SetRenderState(kRS_CullMode, 0);
    SetIdentity();

    // Microseconds become seconds: 2500000 gives 2.5.
    double v[4] = {double(elapsedTime) / 1000000.0, 0, 0, 0};
    Graphics::SetShaderUniformF(vertexTimeUniform, 1, v);
    Graphics::SetShaderUniformF(pixelTimeUniform, 1, v);
    v[0] = w;
    v[1] = h;
    Graphics::SetShaderUniformF(surfaceSizeUniform, 2, v);
    // Comes after Shader_Apply, since the values are meant for the filter's shader.
    ApplyParameters();

    Graphics_SetDepth(0.0f);
    // With identity matrices, a quad from -1, -1 with size 2 by 2 spans -1 to 1 on both axes,
    // which is the whole target.
    Surface_DrawStretched(target, -1.0f, -1.0f, 2.0f, 2.0f, 0xFFFFFF, 1.0f);
    // The quad must be drawn before the target changes, or it would land on the wrong surface.
    Graphics::Flush();

    Surface_ResetTarget();
    // Set again after the change of target, so that the second copy does not depend on the
    // matrices that change leaves behind.
    SetIdentity();
    Shader_SetPending(nullptr);
    Shader_Apply();
    // The states set for the first copy still hold, so the filtered picture overwrites the target
    // without blending.
    Surface_DrawStretched(surface, -1.0f, -1.0f, 2.0f, 2.0f, 0xFFFFFF, 1.0f);
    Graphics::Flush();

    GPUState_Pop();
    // Goes back to the shader that Shader_GetCurrent reports, not to none, so later drawing keeps
    // the game's own choice.
    Shader_SetPending(Shader_GetCurrent());
    Shader_Apply();
    Graphics_SetDepth(depth);
    SetWorldViewProjection(saved[0], saved[1], saved[2]);
}

void FilterHost_FreeOrphanSurfaces()
{
    // The list is swapped out under the lock and freed outside it, so a destructor on the
    // collector thread does not wait for the surface frees.
    std::vector<int32_t> surfaces;
    {
        std::lock_guard<std::mutex> lock(s_orphanLock);
        surfaces.swap(s_orphanSurfaces);
    }
    for (int32_t id : surfaces) Surface_Free(id, false);
}

void FilterHost_ForgetOrphanSurfaces()
{
    std::lock_guard<std::mutex> lock(s_orphanLock);
    s_orphanSurfaces.clear();
}
