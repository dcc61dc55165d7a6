// The world's particles drawn as sprite quads and read into buffers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/buffer.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "physics/physics_particles.h"
#include "physics/physics_world.h"
#include "sprite/sprite.h"
#include "sprite/sprite_frame_select.h"

namespace {

// In radians. Smaller angles in DrawParticlesExt skip the rotation and use the scaled corners as
// they are.
constexpr float kRotationThreshold = 0.001f;

// A sprite frame as the quads need it: its texture, its trimmed rectangle
// relative to the frame's top-left and its place on the texture.
struct FrameQuad {
    GPUTexture* texture = nullptr;
    float xOffset = 0, yOffset = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Fills the quad from the frame's texture page entry, or from a texture of its own when it has no
// entry. Returns false when there is no sprite, frame or loaded texture, and the callers then draw
// nothing.
bool FrameQuadOf(const CSprite* sprite, int32_t frame, FrameQuad* quad)
{
    if (sprite == nullptr || sprite->frameCount <= 0) return false;
    // The frame wraps both ways. C++ keeps the sign of the remainder, so with 4 frames, 5 gives 1
    // while -1 stays -1 until 4 is added, giving 3.
    frame %= sprite->frameCount;
    if (frame < 0) frame += sprite->frameCount;
    const SpriteFrameTexture t = sprite->GetFrameTPage(frame);
    if (t.entry != nullptr) {
        const TextureSlot* slot = Texture_GetSlot(TPageEntry_Get(t.entry, kTPageTexture));
        if (slot == nullptr || slot->texture == nullptr) return false;
        auto field = [&](TPageField f) { return static_cast<float>(TPageEntry_Get(t.entry, f)); };
        quad->texture = slot->texture;
        quad->xOffset = field(kTPageTargetX);
        quad->yOffset = field(kTPageTargetY);
        // The drawn size comes from the target rectangle and the texture coordinates from the
        // source one, so a page holding the frame at another size is stretched to fit.
        quad->width = field(kTPageTargetWidth);
        quad->height = field(kTPageTargetHeight);
        quad->u0 = field(kTPageSourceX) * slot->texelWidth;
        quad->v0 = field(kTPageSourceY) * slot->texelHeight;
        quad->u1 = (field(kTPageSourceX) + field(kTPageSourceWidth)) * slot->texelWidth;
        quad->v1 = (field(kTPageSourceY) + field(kTPageSourceHeight)) * slot->texelHeight;
        return true;
    }
    const TextureSlot* slot = Texture_GetSlot(t.slot);
    if (slot == nullptr || slot->texture == nullptr) return false;
    // The frame fills its slot from the top-left here, so the offsets, u0 and v0 keep their zero
    // defaults.
    quad->texture = slot->texture;
    quad->width = slot->width;
    quad->height = slot->height;
    quad->u1 = slot->width * slot->texelWidth;
    quad->v1 = slot->height * slot->texelHeight;
    return true;
}

// The particles a draw takes, in index order.
std::vector<int32_t> Drawn(const PhysicsFluid& fluid, uint32_t mask, int32_t category)
{
    // Gathered before drawing because EmitQuads needs the total to size its vertex blocks.
    std::vector<int32_t> drawn;
    for (int32_t i = 0; i < fluid.ParticleCount(); ++i) {
        const uint32_t flags = fluid.Flags()[i];
        // A particle without flags passes whatever the mask. With mask 4, flags 0 and 6 are drawn
        // and flags 2 is not.
        if (flags != 0 && (flags & mask) == 0) continue;
        if (category != 0 && fluid.UserData()[i] != category) continue;
        drawn.push_back(i);
    }
    return drawn;
}

// Emits one quad per drawn particle, taking vertices from the batch in
// blocks it can hold; corners gives the four corners (top-left, top-right,
// bottom-right, bottom-left) and the colour of a particle.
template <class Corners>
void EmitQuads(const FrameQuad& quad, const std::vector<int32_t>& drawn, Corners corners)
{
    // Rounded down to whole quads of six vertices, so no quad is split between blocks. With a
    // limit of 1000 a block is 996 vertices, and 200 particles take one of 996 and one of 204.
    const int32_t block = static_cast<int32_t>(Graphics::GetMaxBatchVertices() / 6 * 6);
    const float z = Graphics_GetDepth();
    size_t next = 0;
    while (next < drawn.size()) {
        const int32_t vertices = static_cast<int32_t>(std::min<size_t>((drawn.size() - next) * 6, size_t(block)));
        auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, quad.texture, kFormatTextured, vertices));
        // A refused allocation ends the draw; quads from earlier blocks have already been written.
        if (v == nullptr) return;
        // `next` runs on across blocks, so each block resumes at the particle after the last one
        // written.
        for (int32_t k = 0; k < vertices; k += 6, ++next) {
            float x[4], y[4];
            uint32_t colour = 0;
            corners(drawn[next], x, y, &colour);
            const Vertex24 tl{quad.u0, quad.v0, colour, x[0], y[0], z};
            const Vertex24 tr{quad.u1, quad.v0, colour, x[1], y[1], z};
            const Vertex24 br{quad.u1, quad.v1, colour, x[2], y[2], z};
            const Vertex24 bl{quad.u0, quad.v1, colour, x[3], y[3], z};
            // Two triangles that share the diagonal from top-right to bottom-left.
            v[k] = tl, v[k + 1] = tr, v[k + 2] = bl, v[k + 3] = tr, v[k + 4] = br, v[k + 5] = bl;
        }
    }
}

uint32_t VertexColour(FluidColour c)
{
    // Red goes in the low byte and alpha in the high one, so opaque red is 0xFF0000FF.
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

}  // namespace

void CPhysicsWorld::DrawParticles(uint32_t mask, int32_t category, CSprite* sprite, int32_t frame)
{
    FrameQuad quad;
    if (!FrameQuadOf(sprite, frame, &quad)) return;
    const PhysicsFluid& fluid = Fluid();
    const float toRoom = 1.0f / scale_;
    // The trimmed image starts at its offset inside the frame, and the origin is the point that
    // sits on the particle. With origin 16 and offset 4, dx is -12, so a particle at room x 100
    // has its left edge at 88.
    const float dx = quad.xOffset - static_cast<float>(sprite->xOrigin);
    const float dy = quad.yOffset - static_cast<float>(sprite->yOrigin);
    EmitQuads(quad, Drawn(fluid, mask, category), [&](int32_t i, float* x, float* y, uint32_t* colour) {
        const float left = fluid.Positions()[i].x * toRoom + dx;
        const float top = fluid.Positions()[i].y * toRoom + dy;
        x[0] = x[3] = left;
        x[1] = x[2] = left + quad.width;
        y[0] = y[1] = top;
        y[2] = y[3] = top + quad.height;
        *colour = VertexColour(fluid.Colours()[i]);
    });
}

void CPhysicsWorld::DrawParticlesExt(uint32_t mask, int32_t category, CSprite* sprite, int32_t frame, float xScale,
                                     float yScale, float angle, int32_t colour, float alpha)
{
    FrameQuad quad;
    if (!FrameQuadOf(sprite, frame, &quad)) return;
    const PhysicsFluid& fluid = Fluid();
    const float toRoom = 1.0f / scale_;
    // Scale, rotation and origin are the same for each particle, so the corners are worked out
    // once around (0, 0) and only shifted per particle. With origin 16, offset 4 and xScale 2,
    // left is -24.
    const float left = -(static_cast<float>(sprite->xOrigin) - quad.xOffset) * xScale;
    const float top = -(static_cast<float>(sprite->yOrigin) - quad.yOffset) * yScale;
    const float right = left + quad.width * xScale, bottom = top + quad.height * yScale;
    float cx[4] = {left, right, right, left}, cy[4] = {top, top, bottom, bottom};
    if (!(std::fabs(angle) < kRotationThreshold)) {
        const float c = std::cos(angle), s = std::sin(angle);
        for (int k = 0; k < 4; ++k) {
            // Both old coordinates feed both results, so they are copied before being overwritten.
            // A quarter turn takes (10, 0) to (0, -10), which is upwards where y runs down.
            const float px = cx[k], py = cy[k];
            cx[k] = c * px + s * py;
            cy[k] = -s * px + c * py;
        }
    }
    const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha * 255.0f, 0.0f, 255.0f);
    // The colour's top byte is masked off so that it cannot mix with the alpha. This one word
    // replaces the particles' own colours, which DrawParticles uses.
    const uint32_t word = (static_cast<uint32_t>(colour) & 0x00FFFFFFu) | static_cast<uint32_t>(a) << 24;
    EmitQuads(quad, Drawn(fluid, mask, category), [&](int32_t i, float* x, float* y, uint32_t* out) {
        const float px = fluid.Positions()[i].x * toRoom, py = fluid.Positions()[i].y * toRoom;
        for (int k = 0; k < 4; ++k) {
            x[k] = px + cx[k];
            y[k] = py + cy[k];
        }
        *out = word;
    });
}

// Writes the fields chosen by the mask, particle after particle, for the range from start up to
// but not including end. The order within a particle is flags, position, velocity, colour,
// category, and a reader has to follow the same order and mask.
void CPhysicsWorld::GetParticleData(IBuffer* buffer, int32_t mask, int32_t start, int32_t end)
{
    const PhysicsFluid& fluid = Fluid();
    const int32_t count = fluid.ParticleCount();
    // An end equal to the particle count is allowed, and start equal to end writes nothing. In an
    // empty fluid even start 0 is out of range.
    if (buffer == nullptr || start < 0 || start >= count || end < start || end > count) return;
    // The position is put back after writing, so the caller can read the data from where the
    // buffer stood.
    const int32_t saved = buffer->position;
    const float toRoom = 1.0f / scale_;
    auto write = [buffer](int32_t type, double value) {
        RValue v{};
        v.real = value;
        v.kind = VALUE_REAL;
        return buffer->Write(type, &v) == 0;
    };
    for (int32_t i = start; i < end; ++i) {
        // Once a write fails, the short-circuit skips the rest of this particle's fields, so a
        // later field cannot land in the place of a missing one. Values already written stay in
        // the buffer.
        bool ok = true;
        if (mask & kParticleDataFlags) ok = ok && write(BUFFER_U32, fluid.Flags()[i]);
        if (mask & kParticleDataPosition)
            ok = ok && write(BUFFER_F32, fluid.Positions()[i].x * toRoom) && write(BUFFER_F32, fluid.Positions()[i].y * toRoom);
        if (mask & kParticleDataVelocity)
            ok = ok && write(BUFFER_F32, fluid.Velocities()[i].x * toRoom) &&
                 write(BUFFER_F32, fluid.Velocities()[i].y * toRoom);
        if (mask & kParticleDataColour) {
            const FluidColour c = fluid.Colours()[i];
            // Red and blue sit the other way round from VertexColour: opaque red is 0xFFFF0000
            // here.
            const uint32_t packed = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
            ok = ok && write(BUFFER_U32, packed);
        }
        if (mask & kParticleDataCategory) ok = ok && write(BUFFER_S32, fluid.UserData()[i]);
        // A buffer that takes no more ends the read.
        if (!ok) break;
    }
    buffer->Seek(BUFFER_SEEK_START, saved);
}

void CPhysicsWorld::GetParticleGroupData(IBuffer* buffer, int32_t mask, int32_t slot)
{
    const PhysicsFluidGroup* group = particles_->Group(slot);
    if (group == nullptr) return;
    // The group's particles lie in one run of indices, and LastIndex is passed as the exclusive
    // end.
    GetParticleData(buffer, mask, group->FirstIndex(), group->LastIndex());
}
