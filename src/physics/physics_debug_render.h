// The world's debug drawer, installed as the library's b2Draw with no draw
// flags. Minimal: it draws nothing until physics debug drawing is built.
#pragma once

#include "physics/physics_box2d.h"

class CPhysicsWorld;

class CPhysicsDebugRender : public b2Draw {
public:
    explicit CPhysicsDebugRender(CPhysicsWorld* world) : world_(world) { SetFlags(0); }
    void DrawPolygon(const b2Vec2*, int32, const b2Color&) override {}
    void DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) override {}
    void DrawCircle(const b2Vec2&, float, const b2Color&) override {}
    void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override {}
    void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override {}
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}
    CPhysicsWorld* World() const { return world_; }

private:
    CPhysicsWorld* world_;
};
