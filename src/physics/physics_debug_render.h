// The world's debug drawer, installed as the library's b2Draw: the library
// calls it during CPhysicsWorld::DrawDebug with coordinates in metres, and it
// draws through the primitive drawing in room pixels (every coordinate and
// radius times 1 / scale). Circles are drawn as squares of half size radius.
#pragma once

#include <cstdint>

#include "physics/physics_box2d.h"

class CPhysicsWorld;

// The script's debug flags (phy_debug_render_*) as the library's draw flags;
// the oriented-box and core-shape flags select nothing.
uint32_t PhysicsDebug_LibraryFlags(uint32_t scriptFlags);

// A library colour (components 0 to 1) as a colour word: each component times
// 256, clamped to 0..255.
uint32_t PhysicsDebug_ColourWord(const b2Color& colour);

class CPhysicsDebugRender : public b2Draw {
public:
    explicit CPhysicsDebugRender(CPhysicsWorld* world) : world_(world) { SetFlags(0); }
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    // Particles are ours, not the library's: the library never calls this.
    // Colours are words with red in the low byte.
    void DrawParticles(const b2Vec2* centres, float radius, const uint32_t* colours, int32_t count);
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& transform) override;
    // Box2D 2.4's point slot draws nothing.
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}
    CPhysicsWorld* World() const { return world_; }

private:
    float Factor() const;
    CPhysicsWorld* world_;
};
