// Debug drawing of the physics world: the library's drawer, the world's whole
// draw and one instance's own shapes and joints.
#include "physics/physics_debug_render.h"

#include <cmath>

#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"

namespace {

int32_t Component(float c)
{
    // A component of exactly 1 is full intensity (256 would wrap to 0).
    const float v = std::floor(c * 256.0f);
    // Written as a negated test so that NaN also gives 0. For ordinary input, 0.5 gives 128, and
    // 1.0 gives 256, which is cut to 255.
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : static_cast<int32_t>(v);
}

void SetColour(const b2Color& colour) { Draw_SetColour(PhysicsDebug_ColourWord(colour)); }

void Square(float x, float y, float half, bool outline)
{
    Draw_Rectangle(x - half, y - half, x + half, y + half, outline);
}

// Takes end points in metres and scales both by f, the pixels per metre.
void Line(b2Vec2 a, b2Vec2 b, float f) { Draw_Line(a.x * f, a.y * f, b.x * f, b.y * f); }

}  // namespace

uint32_t PhysicsDebug_LibraryFlags(uint32_t scriptFlags)
{
    struct Row {
        uint32_t script, library;
    };
    // Each script bit is mapped on its own and the results are joined: 5 (1 and 4) selects shapes
    // and centres of mass. Bits without a row are ignored.
    static constexpr Row kRows[] = {
        {1, b2Draw::e_shapeBit},  {2, b2Draw::e_jointBit}, {4, b2Draw::e_centerOfMassBit},
        {8, b2Draw::e_aabbBit},   {16, 0},                 {32, 0},
        {64, b2Draw::e_pairBit},
    };
    uint32_t flags = 0;
    for (const Row& row : kRows)
        if ((scriptFlags & row.script) != 0) flags |= row.library;
    return flags;
}

uint32_t PhysicsDebug_ColourWord(const b2Color& colour)
{
    return Colour_Make(Component(colour.r), Component(colour.g), Component(colour.b));
}

// Pixels per metre, the inverse of the world's scale: 0.1 metres per pixel gives 10. With no world
// or a zero scale it is 0, which draws everything collapsed at the room's origin instead of
// dividing by zero.
float CPhysicsDebugRender::Factor() const
{
    const float scale = world_ != nullptr ? world_->PixelsToMetres() : 0.0f;
    return scale != 0.0f ? 1.0f / scale : 0.0f;
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    SetColour(colour);
    const float f = Factor();
    // The modulo joins the last vertex back to the first, closing the outline.
    for (int32 i = 0; i < count; ++i) Line(vertices[i], vertices[(i + 1) % count], f);
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    SetColour(colour);
    const float f = Factor();
    // A fan around vertex 0, which fills a convex polygon: four vertices give triangles 0-1-2 and
    // 0-2-3. Fewer than three vertices draw nothing.
    for (int32 i = 1; i + 1 < count; ++i)
        Draw_Triangle(vertices[0].x * f, vertices[0].y * f, vertices[i].x * f, vertices[i].y * f,
                      vertices[i + 1].x * f, vertices[i + 1].y * f, false);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour)
{
    SetColour(colour);
    const float f = Factor();
    Square(centre.x * f, centre.y * f, radius * f, true);
}

void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&, const b2Color& colour)
{
    SetColour(colour);
    const float f = Factor();
    Square(centre.x * f, centre.y * f, radius * f, false);
}

void CPhysicsDebugRender::DrawParticles(const b2Vec2* centres, float radius, const uint32_t* colours, int32_t count)
{
    const float f = Factor();
    for (int32_t i = 0; i < count; ++i) {
        // Without a colour array the particles take whatever drawing colour is already set.
        if (colours != nullptr) Draw_SetColour(colours[i]);
        Square(centres[i].x * f, centres[i].y * f, radius * f, true);
    }
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    SetColour(colour);
    Line(p1, p2, Factor());
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& transform)
{
    const float f = Factor();
    const b2Vec2 p = transform.p;
    // Colour words hold red in the low byte, so the body's x axis is red and its y axis, below, is
    // blue. Both are 0.4 metres long before scaling.
    Draw_SetColour(0x0000FFu);
    Line(p, p + 0.4f * b2Vec2(transform.q.c, transform.q.s), f);
    Draw_SetColour(0xFF0000u);
    Line(p, p + 0.4f * b2Vec2(-transform.q.s, transform.q.c), f);
}

void CPhysicsWorld::DrawDebug(uint32_t scriptFlags)
{
    // The flags are set only for the length of this draw. Outside it they are 0, so a DebugDraw
    // made from elsewhere shows nothing and DebugDrawFlags reports 0.
    debugRender_->SetFlags(PhysicsDebug_LibraryFlags(scriptFlags));
    world_->DebugDraw();
    debugRender_->SetFlags(0);
}

uint32_t CPhysicsWorld::DebugDrawFlags() const { return debugRender_->GetFlags(); }

CPhysicsDebugRender& CPhysicsWorld::DebugRender() { return *debugRender_; }

// The factor is pixels per metre and comes from the caller, not from the world's drawer. The
// colour is not set here either, so the current drawing colour is used. Edge and chain fixtures
// are not drawn.
void CPhysicsObject::DrawDebug(float factor) const
{
    if (libraryBody == nullptr) return;
    const b2Transform& xf = libraryBody->GetTransform();
    const b2Vec2 position = libraryBody->GetPosition();
    const float f = factor;
    for (const b2Fixture* fixture = libraryBody->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            // About the body position: the circle's own offset is not used.
            Square(position.x * f, position.y * f, shape->m_radius * f, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int32 n = polygon->m_count;
            // Vertices are stored in the body's frame, so each goes through the body's transform
            // before it is scaled.
            for (int32 i = 0; i < n; ++i)
                Line(b2Mul(xf, polygon->m_vertices[i]), b2Mul(xf, polygon->m_vertices[(i + 1) % n]), f);
        }
    }
    // A joint is in the list of both its bodies, so drawing both instances draws it twice.
    for (const b2JointEdge* edge = libraryBody->GetJointList(); edge; edge = edge->next) {
        b2Joint* joint = edge->joint;
        const CPhysicsJoint* record = PhysicsJoint_FindByJoint(joint);
        // The kind comes from our own joint record; a joint without one counts as Unknown and
        // draws nothing.
        const PhysicsJointKind kind = record != nullptr ? record->kind : PhysicsJointKind::Unknown;
        const b2Vec2 a = joint->GetAnchorA();
        switch (kind) {
        case PhysicsJointKind::Revolute: {
            const float x = a.x * f, y = a.y * f;
            // The cross is measured in pixels, after scaling, so it keeps its size at any world
            // scale.
            Draw_Line(x - 2.0f, y - 2.0f, x + 2.0f, y + 2.0f);
            Draw_Line(x - 2.0f, y + 2.0f, x + 2.0f, y - 2.0f);
            break;
        }
        case PhysicsJointKind::Prismatic: Line(a, position, f); break;
        case PhysicsJointKind::Distance: Line(a, joint->GetAnchorB(), f); break;
        case PhysicsJointKind::Pulley: {
            const auto* pulley = static_cast<const b2PulleyJoint*>(joint);
            // Only this body's rope is drawn, from its anchor up to its own ground anchor; the
            // line between the two ground anchors is added from either side.
            if (joint->GetBodyA() == libraryBody)
                Line(a, pulley->GetGroundAnchorA(), f);
            else
                Line(joint->GetAnchorB(), pulley->GetGroundAnchorB(), f);
            Line(pulley->GetGroundAnchorA(), pulley->GetGroundAnchorB(), f);
            break;
        }
        default: break;
        }
    }
}
