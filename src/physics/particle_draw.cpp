/*
 * Draws particle systems by walking a system's particles in order and sending each one to a
 * sprite, a texture-page entry or a fallback quad, in that order of preference. The shape sources
 * are file-wide tables indexed by shape number: fallback textures are made at start-up, while
 * entries are found as the data file loads and confirmed on the first draw afterwards. The depth
 * functions let a caller merge systems into other drawing: begin at the greatest depth, draw that
 * group, then ask for the next depth below until kNoParticleDepth comes back.
 */
#include "physics/particle_draw.h"

#include <cmath>

#include "core/angles.h"
#include "core/builtin_images.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_groups.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_table.h"

namespace {

// Indexed by a type's shape number and parallel to the fallback images, so the order here must not
// change on its own.
constexpr const char* kShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel", "pt_shape_disk",  "pt_shape_square", "pt_shape_line",      "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare",     "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow",
};

constexpr int kFirstShapeImage = 1;  // built-in images 1..14 are the shapes in order
constexpr int kSoftParticleImage = 16;
constexpr float kHalfShape = 32.0f;  // the shapes are 64 x 64, drawn about their centre
constexpr float kSameDepth = 0.01f;  // systems this close draw as one depth group

// Shape entries as the embedded images name them, and whether they have been
// checked against the file's texture-page entries yet (those are known only
// once the texture pages are read, after the embedded images).
const TPageEntry* s_shapeCandidates[kParticleShapeCount] = {};
TPageEntry* s_shapeEntries[kParticleShapeCount] = {};
// Starts true because there are no candidates to check until ParticleShapes_Create has run.
bool s_shapesChecked = true;
GPUTexture* s_fallbackTextures[kParticleShapeCount] = {};
GPUTexture* s_softParticleTexture = nullptr;

// A triangle wave between 0 and 2 with a period of 16 steps.
float Wiggle(int64_t v)
{
    // Steps 0, 4, 8 and 12 give 0, 1, 2 and 1. DrawParticle subtracts 1 to swing evenly between -1
    // and 1.
    const float t = static_cast<float>(v % 16) * 0.25f;
    return t > 2.0f ? 4.0f - t : t;
}

uint32_t ColourWithAlpha(int32_t colour, float alpha)
{
    // Clamping comes before the conversion because a float outside the integer's range converts
    // undefinedly. Alpha 0.5 gives 127.5 and so byte 127; a NaN alpha fails both tests and stays
    // 0.
    const float scaled = alpha * 255.0f;
    uint32_t byte = 0;
    if (scaled >= 255.0f) byte = 255;
    else if (scaled > 0.0f) byte = static_cast<uint32_t>(scaled);
    return (static_cast<uint32_t>(colour) & 0x00FFFFFFu) | (byte << 24);
}

// One quad of the fallback texture about the integer centre, rotated by the
// angle (degrees) unless it is negligible.
void DrawFallbackQuad(GPUTexture* texture, float x, float y, float xScale, float yScale, float angle,
                      uint32_t colour)
{
    auto* v = static_cast<Vertex24*>(Graphics::AllocQuads(texture, kFormatTextured, 1));
    if (v == nullptr) return;
    const float cx = std::trunc(x);
    const float cy = std::trunc(y);
    const float dx[4] = {-kHalfShape * xScale, kHalfShape * xScale, kHalfShape * xScale, -kHalfShape * xScale};
    const float dy[4] = {-kHalfShape * yScale, -kHalfShape * yScale, kHalfShape * yScale, kHalfShape * yScale};
    float px[4];
    float py[4];
    if (std::fabs(angle) < 0.0001f) {
        for (int k = 0; k < 4; ++k) {
            px[k] = cx + dx[k];
            py[k] = cy + dy[k];
        }
    } else {
        const float radians = angle * kDegreesToRadiansF;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        for (int k = 0; k < 4; ++k) {
            // At 90 degrees the offset (32, 0) becomes (0, -32), so with y growing downward a
            // positive angle turns the quad counter-clockwise.
            px[k] = cx + c * dx[k] + s * dy[k];
            py[k] = cy - s * dx[k] + c * dy[k];
        }
    }
    static constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The quad's triangles: top-left, top-right, bottom-right; and back.
    const float z = Graphics_GetDepth();
    for (int k = 0; k < 4; ++k) v[k] = Vertex24{kU[k], kV[k], colour, px[k], py[k], z};
}

// Draws one particle; false when the system's drawing must end here.
bool DrawParticle(const CParticleSystem& system, const CParticle& p, bool* additive)
{
    const CParticleType* type = ParticleType_Get(p.type);
    if (type == nullptr) return true;  // its type was destroyed: skipped
    CSprite* sprite = Sprite_Lookup(type->sprite);  // null: not a valid sprite
    // A missing type skips one particle, but a type with neither a sprite nor a valid shape stops
    // the whole system.
    if (sprite == nullptr && (type->shape < 0 || type->shape >= kParticleShapeCount)) return false;
    int64_t frame = 0;
    if (sprite != nullptr) {
        if (sprite->frameCount <= 0) return false;
        frame = p.frameOffset;
        if (type->spriteAnimate) {
            // Stretching spreads the sprite's frames over the life: age 10 of 40 with 8 frames
            // adds 2. The division relies on ParticleSystem_DrawRange having rejected a life of 0;
            // 64 bits keep the product from overflowing.
            frame += type->spriteStretch ? int64_t(p.age) * sprite->frameCount / p.life : int64_t(p.age);
        }
    }
    float angle = p.angle;
    if (type->orientationRelative) angle += Particle_Direction(p);
    // The phase is doubled here but not for the size below, so the two wiggles usually run out of
    // step.
    angle += (Wiggle(int64_t(p.age) + 2 * int64_t(p.wigglePhase)) - 1.0f) * type->orientation.wiggle;
    const float size = p.size + (Wiggle(int64_t(p.age) + p.wigglePhase) - 1.0f) * type->size.wiggle;

    // The flag mirrors the current blend mode, so the mode is changed only where additive and
    // normal particles meet.
    if (type->additive && !*additive) {
        GPUState_SetBlendMode(1);
        *additive = true;
    } else if (!type->additive && *additive) {
        GPUState_SetBlendMode(0);
        *additive = false;
    }
    const float x = system.x + p.x;
    const float y = system.y + p.y;
    const float xScale = size * type->xScale;
    const float yScale = size * type->yScale;
    if (sprite != nullptr) {
        Sprite_DrawExt(*sprite, static_cast<double>(frame), x, y, xScale, yScale, angle,
                       static_cast<uint32_t>(p.colour), p.alpha);
    } else if (TPageEntry* entry = s_shapeEntries[type->shape]) {
        // This call takes radians, while the sprite and fallback paths are given degrees. The
        // origin (32, 32) is the middle of a 64 x 64 shape.
        TPageEntry_Draw(entry, kHalfShape, kHalfShape, x, y, xScale, yScale, angle * kDegreesToRadiansF,
                        static_cast<uint32_t>(p.colour), p.alpha);
    } else {
        DrawFallbackQuad(s_fallbackTextures[type->shape], x, y, xScale, yScale, angle,
                         ColourWithAlpha(p.colour, p.alpha));
    }
    return true;
}

template <class Visit>
void ForEachDrawnSystem(Visit visit)
{
    const int32_t n = ParticleSystems_Length();
    for (int32_t k = 0; k < n; ++k) {
        CParticleSystem* s = ParticleSystem_Get(k);
        if (s != nullptr && s->automaticDraw) visit(k, *s);
    }
}

}  // namespace

void Particle_CreateTextures()
{
    for (int k = 0; k < kParticleShapeCount; ++k) {
        // Filling only empty slots means a repeated call neither leaks nor replaces existing
        // textures.
        if (s_fallbackTextures[k] == nullptr) s_fallbackTextures[k] = EmbeddedImages_CreateTexture(kFirstShapeImage + k);
    }
    if (s_softParticleTexture == nullptr) s_softParticleTexture = EmbeddedImages_CreateTexture(kSoftParticleImage);
}

void ParticleTextures_Free()
{
    for (GPUTexture*& t : s_fallbackTextures) {
        if (t != nullptr) Graphics::FreeTexture(t);
        // Cleared so that a second call frees nothing twice and Particle_CreateTextures can fill
        // the slot again.
        t = nullptr;
    }
    if (s_softParticleTexture != nullptr) Graphics::FreeTexture(s_softParticleTexture);
    s_softParticleTexture = nullptr;
}

void ParticleShapes_Create()
{
    for (int k = 0; k < kParticleShapeCount; ++k) {
        const EmbeddedImage* image = EMBI_Find(kShapeNames[k], true);
        // The data is only reinterpreted here, not read; it counts as an entry once
        // CheckShapeEntries finds it registered.
        s_shapeCandidates[k] = image != nullptr ? reinterpret_cast<const TPageEntry*>(image->data) : nullptr;
        s_shapeEntries[k] = nullptr;
    }
    s_shapesChecked = false;
}

void ParticleShapes_Clear()
{
    for (int k = 0; k < kParticleShapeCount; ++k) {
        s_shapeCandidates[k] = nullptr;
        s_shapeEntries[k] = nullptr;
    }
    s_shapesChecked = true;
}

namespace {

// An embedded image's data is used as a texture-page entry only when it is
// one of the file's entries: the offset comes from the file.
void CheckShapeEntries()
{
    for (int k = 0; k < kParticleShapeCount; ++k) {
        const TPageEntry* candidate = s_shapeCandidates[k];
        s_shapeEntries[k] = candidate != nullptr && TPageEntry_IsRegistered(candidate) ? const_cast<TPageEntry*>(candidate)
                                                                                       : nullptr;
    }
    s_shapesChecked = true;
}

}  // namespace

void ParticleSystem_DrawRange(CParticleSystem& system, int32_t first, int32_t end, int32_t step)
{
    if (!s_shapesChecked) CheckShapeEntries();
    bool additive = false;
    for (int32_t i = first; step > 0 ? i < end : i > end; i += step) {
        if (i < 0 || i >= system.count) break;
        const CParticle& p = system.particles[static_cast<size_t>(i)];
        if (p.life <= 0) break;
        if (!DrawParticle(system, p, &additive)) break;
    }
    // Reached after every break as well, so an additive particle can't leave its blend mode on for
    // later drawing.
    GPUState_SetBlendMode(0);
}

void ParticleSystem_Draw(int32_t index)
{
    CParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    // Newest first runs from count - 1 down to 0 with -1 as the excluded end; an empty system
    // starts at -1 and draws nothing.
    if (s->drawOldToNew) ParticleSystem_DrawRange(*s, 0, s->count, 1);
    else ParticleSystem_DrawRange(*s, s->count - 1, -1, -1);
}

void ParticleSystem_DrawIfVisible(int32_t index)
{
    const CParticleSystem* s = ParticleSystem_Get(index);
    if (s != nullptr && s->automaticDraw) ParticleSystem_Draw(index);
}

float ParticleSystems_MaxDepth()
{
    float best = kNoParticleDepth;
    ForEachDrawnSystem([&](int32_t, const CParticleSystem& s) {
        if (s.depth > best) best = s.depth;
    });
    return best;
}

float ParticleSystems_NextDepthBelow(float depth)
{
    // Systems within 0.01 of `depth` were drawn with its group: skipping them
    // draws each system once.
    float best = kNoParticleDepth;
    ForEachDrawnSystem([&](int32_t, const CParticleSystem& s) {
        if (depth - s.depth >= kSameDepth && s.depth > best) best = s.depth;
    });
    return best;
}

void ParticleSystems_DrawAtDepth(float depth)
{
    ForEachDrawnSystem([&](int32_t index, const CParticleSystem& s) {
        // With depths 10, 9.995 and 5, a call for 10 draws the first two, and
        // ParticleSystems_NextDepthBelow(10) then gives 5.
        if (std::fabs(s.depth - depth) < kSameDepth) ParticleSystem_Draw(index);
    });
}
