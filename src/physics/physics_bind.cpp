// Binding script fixtures to instances: the body made on first use, one
// library fixture per binding, the filter refresh; the overlap test; the
// shape an instance takes from its object's physics data.
#include <cmath>

#include "core/angles.h"
#include "core/console.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_lifecycle.h"
#include "game/run_state.h"
#include "game/object_definitions.h"
#include "physics/physics_assert.h"
#include "physics/physics_box2d.h"
#include "physics/physics_script_fixture.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "room/room.h"
#include "sprite/sprite_table.h"
#include "vm/runtime_error.h"

namespace {

// Twice the signed area of the points, and whether at least three of them
// are apart by more than the library's weld distance: what the library's
// hull needs.
bool PolygonIsSolid(const CPhysicsFixture& fixture)
{
    // The sum wraps from the last point to the first. For (0,0), (1,0), (0,1) the terms are 0, 1
    // and 0, so twice the area is 1.
    const int32_t n = fixture.PointCount();
    float area = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const PhysicsPoint& p = fixture.Point(i);
        const PhysicsPoint& q = fixture.Point((i + 1) % n);
        area += p.x * q.y - q.x * p.y;
    }
    // The absolute value accepts either winding. Points on one line sum to about 0 and fail, and a
    // coordinate that is not finite fails through the sum.
    return std::isfinite(area) && std::fabs(area) > b2_linearSlop * b2_linearSlop;
}

// A loop needs three points and an open chain two. Neighbours must also lie further apart than the
// library's slop, which it asserts when it builds the chain.
bool ChainIsSound(const CPhysicsFixture& fixture)
{
    const int32_t n = fixture.PointCount();
    if (n < (fixture.chainLoop ? 3 : 2)) return false;
    for (int32_t i = 1; i < n; ++i) {
        const float dx = fixture.Point(i).x - fixture.Point(i - 1).x;
        const float dy = fixture.Point(i).y - fixture.Point(i - 1).y;
        // Written as a negated "greater than" so that a distance that is not a number is refused
        // too.
        if (!(dx * dx + dy * dy > b2_linearSlop * b2_linearSlop)) return false;
    }
    return true;
}

// The shape of one binding, already moved by the offset d. The library
// copies it when the fixture is made, so it lives only for the call.
struct BindingShape {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2ChainShape chain;
    // Points at one of the members above once a shape is built, so a copy of this struct would
    // still refer to the original's member.
    b2Shape* shape = nullptr;
};

// Builds the moved shape; false (after the error) when the points cannot
// make one.
bool BuildShape(CPhysicsFixture& fixture, b2Vec2 d, const char* objectName, BindingShape* out)
{
    b2Vec2 points[b2_maxPolygonVertices];
    switch (fixture.Kind()) {
    case PhysicsShapeKind::Polygon: {
        if (fixture.PointCount() < 3 || !PolygonIsSolid(fixture)) {
            RaiseRuntimeError("Too few vertices in polygon shape fixture for %s", objectName);
            return false;
        }
        const int32_t n = fixture.PointCount();
        // The offset goes into the points before Set, so the hull, normals and centroid the
        // library derives already belong to the moved polygon.
        for (int32_t i = 0; i < n; ++i) points[i] = b2Vec2(fixture.Point(i).x, fixture.Point(i).y) + d;
        out->polygon.Set(points, n);
        out->shape = &out->polygon;
        return true;
    }
    case PhysicsShapeKind::Chain: {
        if (!ChainIsSound(fixture)) {
            RaiseRuntimeError("Too few vertices in polygon shape fixture for %s", objectName);
            return false;
        }
        std::vector<b2Vec2> chain(static_cast<size_t>(fixture.PointCount()));
        for (size_t i = 0; i < chain.size(); ++i)
            chain[i] = b2Vec2(fixture.Point(static_cast<int32_t>(i)).x, fixture.Point(static_cast<int32_t>(i)).y) + d;
        // A loop joins its last point to its first. An open chain has no neighbours beyond its
        // ends, so its own end points serve as the adjacent vertices the library asks for.
        if (fixture.chainLoop)
            out->chain.CreateLoop(chain.data(), static_cast<int32_t>(chain.size()));
        else
            out->chain.CreateChain(chain.data(), static_cast<int32_t>(chain.size()), chain.front(), chain.back());
        out->shape = &out->chain;
        return true;
    }
    case PhysicsShapeKind::Circle:
        // Works on a copy: the script fixture keeps its unmoved shape and can be bound again with
        // another offset.
        out->circle = *static_cast<b2CircleShape*>(fixture.Shape());
        out->circle.m_p += d;
        out->shape = &out->circle;
        return true;
    case PhysicsShapeKind::Box: {
        out->polygon = *static_cast<b2PolygonShape*>(fixture.Shape());
        // Moving the corners leaves the edge normals as they are, so only vertices and centroid
        // need the offset.
        for (int32_t i = 0; i < out->polygon.m_count; ++i) out->polygon.m_vertices[i] += d;
        out->polygon.m_centroid += d;
        out->shape = &out->polygon;
        return true;
    }
    case PhysicsShapeKind::Edge:
        out->edge = *static_cast<b2EdgeShape*>(fixture.Shape());
        // Vertices 0 and 3 are the neighbours used for smooth collision; they move along so that
        // the edge keeps its relation to them.
        out->edge.m_vertex0 += d;
        out->edge.m_vertex1 += d;
        out->edge.m_vertex2 += d;
        out->edge.m_vertex3 += d;
        out->shape = &out->edge;
        return true;
    case PhysicsShapeKind::None:
        break;
    }
    RaiseRuntimeError("No fixture shape data present for %s\n", objectName);
    return false;
}

// Density decides first: a positive one gives a dynamic body even when the kinematic flag is set.
// The flag only chooses between kinematic and static for the rest.
b2BodyType BindingBodyType(const CPhysicsFixture& fixture)
{
    if (fixture.Definition().density > 0.0f) return b2_dynamicBody;
    return fixture.kinematic ? b2_kinematicBody : b2_staticBody;
}

// Turns (x, y) by a radians, keeping its unit: (1, 0) with a quarter turn becomes (0, 1).
b2Vec2 Rotated(float x, float y, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return b2Vec2(x * c - y * s, x * s + y * c);
}

}  // namespace

// Returns the new fixture's index on the instance's body, or -1. The refusals and the shape come
// before the category and the body, so points that make no shape leave the instance unchanged.
// With keepOffset, a new body is placed away from the instance by the offset; otherwise the shape
// is moved inside the body.
int32_t CPhysicsWorld::BindFixture(CPhysicsFixture* fixture, CInstance* instance, float xOffset, float yOffset,
                                   bool keepOffset)
{
    if (fixture == nullptr || instance == nullptr) return -1;
    // Positions divide by the scale on the way back: a room without a usable
    // scale makes no bodies.
    if (!(std::isfinite(scale_) && scale_ > 0.0f)) return -1;
    // The library makes no bodies or fixtures while it steps.
    if (!Physics_Check(!world_->IsLocked(), "IsLocked() == false")) return -1;
    const char* name = Object_GetName(instance->i_objindex);
    if (name == nullptr) name = "<undefined>";

    // Degrees become radians with the sign turned: an image angle of 90 gives about -1.571.
    const float a = -instance->i_imageangle * kPiF / 180.0f;
    const b2Vec2 shapeOffset = Rotated(xOffset * scale_, yOffset * scale_, a);
    auto* object = static_cast<CPhysicsObject*>(instance->physicsObject);
    // The instance may already have a physics object without a library body; that object is then
    // reused below.
    const bool makesBody = object == nullptr || object->libraryBody == nullptr;
    // The offset is applied once. A new body with keepOffset takes it in its position, so the
    // shape stays put; an existing body cannot be moved for it, so the shape is.
    const bool movesShape = !makesBody || !keepOffset;

    BindingShape shape;
    if (!BuildShape(*fixture, movesShape ? shapeOffset : b2Vec2(0.0f, 0.0f), name, &shape)) return -1;

    const int32_t slot = AssignCollisionCategory(instance->i_objindex);
    const b2BodyType type = BindingBodyType(*fixture);

    b2Body* body = nullptr;
    if (!makesBody) {
        body = object->libraryBody;
        // The type is taken from the fixture only while the body has none; later bindings leave
        // the type alone, whatever their density.
        if (body->GetFixtureList() == nullptr) body->SetType(type);
    } else {
        b2BodyDef def;
        def.type = type;
        def.angle = a;
        def.linearDamping = fixture->linearDamping;
        def.angularDamping = fixture->angularDamping;
        def.allowSleep = true;
        def.awake = fixture->awake;
        def.userData.pointer = reinterpret_cast<uintptr_t>(instance);
        if (keepOffset) {
            // The offset stays in pixels here because it is taken from the instance's pixel
            // position before scaling. With x 100, offset -16, angle 0 and scale 0.1 the body lies
            // at (100 + 16) * 0.1 = 11.6.
            const b2Vec2 r = Rotated(xOffset, yOffset, a);
            def.position.Set((instance->i_x - r.x) * scale_, (instance->i_y - r.y) * scale_);
        } else {
            def.position.Set(instance->i_x * scale_, instance->i_y * scale_);
        }
        body = world_->CreateBody(&def);
        if (object == nullptr) {
            object = new CPhysicsObject;
            instance->physicsObject = object;
        }
        object->libraryBody = body;
        // Records only an offset that went into the body's position; one that went into the shape
        // is stored as zero.
        object->offsetX = keepOffset ? xOffset : 0.0f;
        object->offsetY = keepOffset ? yOffset : 0.0f;
        // The previous position starts at the current one, so a new body has no movement behind
        // it.
        object->previousX = body->GetPosition().x;
        object->previousY = body->GetPosition().y;
        // RefreshFilters reads the category bits through this slot, so it has to be set before the
        // call below.
        object->categorySlot = slot;
    }

    PhysicsFixtureFilter* filter = object->NewFilter();
    // Without a slot both fields are 0, so the fixture collides with nothing unless a shared
    // positive group decides for it.
    filter->categoryBits = slot >= 0 ? categories_[static_cast<size_t>(slot)].categoryBits : 0u;
    filter->maskBits = slot >= 0 ? categories_[static_cast<size_t>(slot)].maskBits : 0u;
    filter->groupIndex = fixture->groupIndex;
    b2FixtureDef def = fixture->Definition();
    def.shape = shape.shape;
    // The library fixture keeps only this pointer, so the filter record has to last as long as the
    // fixture.
    def.userData.pointer = reinterpret_cast<uintptr_t>(filter);
    b2Fixture* made = body->CreateFixture(&def);
    const int32_t index = object->AddFixture(made);
    // Assigning the category may have widened the masks of partner slots. Bodies made earlier
    // carry copies of the old masks and need the new ones.
    if (makesBody) RefreshFilters();
    object->SyncFromLibrary();
    return index;
}

// Copies each slot's current bits into the filters of the fixtures that use it. Group indices stay
// as they were bound.
void CPhysicsWorld::RefreshFilters()
{
    for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
        CInstance* instance = Body_Instance(body);
        const auto* object = instance != nullptr ? static_cast<CPhysicsObject*>(instance->physicsObject) : nullptr;
        // Bodies without an instance, or no longer the one their instance's object refers to, are
        // passed over. So is slot -1, which would index outside the categories.
        if (object == nullptr || object->libraryBody != body || object->categorySlot < 0) continue;
        const PhysicsCollisionCategory& slot = categories_[static_cast<size_t>(object->categorySlot)];
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            PhysicsFixtureFilter* filter = Fixture_Filter(f);
            if (filter == nullptr) continue;
            // Unchanged filters are skipped because Refilter makes the library look at the
            // fixture's contacts again.
            if (filter->categoryBits == slot.categoryBits && filter->maskBits == slot.maskBits) continue;
            filter->categoryBits = slot.categoryBits;
            filter->maskBits = slot.maskBits;
            f->Refilter();
        }
    }
}

// Tests self's shapes as if its body stood at (x, y) with that angle, in the library's metres and
// radians, against the other body where it is now. Neither body moves, and collision filters play
// no part. False when either has no library body.
bool CPhysicsWorld::TestOverlap(CInstance* self, CInstance* other, float x, float y, float angle)
{
    const auto* mine = self != nullptr ? static_cast<CPhysicsObject*>(self->physicsObject) : nullptr;
    const auto* theirs = other != nullptr ? static_cast<CPhysicsObject*>(other->physicsObject) : nullptr;
    if (mine == nullptr || theirs == nullptr || mine->libraryBody == nullptr || theirs->libraryBody == nullptr)
        return false;
    b2Transform placed;
    placed.Set(b2Vec2(x, y), angle);
    const b2Transform& current = theirs->libraryBody->GetTransform();
    // Every child of a chain counts, not only its first segment.
    for (b2Fixture* f = mine->libraryBody->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const b2Shape* a = f->GetShape();
        for (b2Fixture* g = theirs->libraryBody->GetFixtureList(); g != nullptr; g = g->GetNext()) {
            const b2Shape* b = g->GetShape();
            for (int32_t i = 0; i < a->GetChildCount(); ++i)
                for (int32_t j = 0; j < b->GetChildCount(); ++j)
                    if (b2TestOverlap(a, i, b, j, placed, current)) return true;
        }
    }
    return false;
}

// Binds one script fixture to the instances the target selects. The result is the index from the
// last instance visited, or -1 when there was none or that binding failed.
int32_t PhysicsFixture_BindToTarget(CInstance* self, CInstance* other, int32_t fixtureId, int32_t target,
                                    float xOffset, float yOffset)
{
    CPhysicsFixture* fixture = PhysicsFixture_Find(fixtureId);
    if (fixture == nullptr) {
        RaiseRuntimeError("The physics fixture does not exist");
        return -1;
    }
    CRoom* room = g_RunState.currentRoom;
    if (room == nullptr || room->physicsWorld == nullptr) {
        RaiseRuntimeError("Cannot bind a fixture if no physics world exists for the current room");
        return -1;
    }
    CPhysicsWorld& world = *room->physicsWorld;
    int32_t result = -1;
    ForEachLiveInstance(target, self, other, [&](CInstance* instance) {
        // Passes false for keepOffset, so the body sits at the instance's position and the offset
        // moves the shape.
        result = world.BindFixture(fixture, instance, xOffset, yOffset, false);
        return true;
    });
    return result;
}

// Builds a temporary script fixture from the object's data, binds it once and deletes it. The
// binding copies what it needs, so nothing refers to the fixture afterwards; each exit after its
// creation has to delete it as well.
void Physics_CreateInstanceFixture(CInstance* instance, CRoom* room)
{
    if (instance == nullptr || room == nullptr || room->physicsWorld == nullptr) return;
    const CObjectDef* def = ObjectTable_Lookup(instance->i_objindex);
    if (def == nullptr || !def->usesPhysics || Sprite_Lookup(instance->i_spriteindex) == nullptr) return;
    CPhysicsWorld& world = *room->physicsWorld;
    const float s = world.PixelsToMetres();
    // Counts x, y pairs, so the array is read up to 2 * count floats. A missing array counts as no
    // vertices.
    const int32_t count = def->physicsVertices != nullptr ? def->vertexCount : 0;
    if (count <= 0) {
        DebugConsole->Output("Physics data with no vertices found, ignoring\n");
        return;
    }
    const char* name = def->name != nullptr ? def->name : "<undefined>";
    const float sx = instance->i_imagescalex, sy = instance->i_imagescaley;
    const float* v = def->physicsVertices;

    CPhysicsFixture* fixture = PhysicsFixture_Create();
    float offsetX = 0.0f, offsetY = 0.0f;
    if (def->shape == 0) {
        // A circle is stored as centre x, centre y and radius, three floats, which takes at least
        // two pairs.
        if (count < 2) {
            PhysicsFixture_Delete(fixture->id);
            RaiseRuntimeError("Corrupt shape data for %s\n", name);
            return;
        }
        // Unequal scales would make an ellipse, which a circle shape cannot hold. Scales of 1 and
        // 1.00005 pass; a scale that is not a number fails the negated test.
        if (!(std::fabs(sx - sy) < 0.0001f)) {
            PhysicsFixture_Delete(fixture->id);
            RaiseRuntimeError("Image scale for physics object using circle collision should not vary across axes: %s\n",
                              name);
            return;
        }
        // Goes from sprite pixels to metres: radius 16 at image scale 2 and 0.1 metres a pixel
        // gives 3.2.
        const float radius = s * v[2] * sx;
        if (!(std::isfinite(radius) && std::isfinite(v[0] * sx) && std::isfinite(v[1] * sx))) {
            PhysicsFixture_Delete(fixture->id);
            RaiseRuntimeError("Corrupt shape data for %s\n", name);
            return;
        }
        fixture->SetCircleShape(radius);
        // Negated because BindFixture subtracts the offset: a centre 16 pixels right gives -16 and
        // puts the body 16 pixels right of the instance, on the circle's centre. It stays in
        // pixels, as BindFixture scales it.
        offsetX = -v[0] * sx;
        offsetY = -v[1] * sx;
    } else if (def->shape == 1 || def->shape == 2) {
        fixture->SetPolygonShape();
        // A flip on one axis reverses the winding, so the points are then read backwards to
        // restore it: with 4 points the order is 3, 2, 1, 0. Flips on both axes amount to a half
        // turn and keep the order.
        const bool mirrored = sx * sy < 0.0f;
        // The polygon's own errors (a ninth point, a concave outline) are
        // raised by AddPoint; the binding then refuses too few points.
        for (int32_t k = 0; k < count; ++k) {
            const int32_t i = mirrored ? count - 1 - k : k;
            if (!fixture->AddPoint(s * v[2 * i] * sx, s * v[2 * i + 1] * sy)) break;
        }
    }
    // These settings have to come before the binding, which reads them once: density and the
    // kinematic flag choose the body type, while damping and awake go into the body's definition.
    fixture->SetLinearDamping(def->linearDamping);
    fixture->SetAngularDamping(def->angularDamping);
    fixture->SetSensor(def->sensor != 0);
    fixture->SetCollisionGroup(static_cast<int16_t>(def->collisionGroup));
    fixture->SetDensity(def->density);
    fixture->SetRestitution(def->restitution);
    fixture->SetFriction(def->friction);
    fixture->SetAwake(def->awake != 0);
    if (def->kinematic) fixture->SetKinematic();
    // Passes true so that a new body takes the offset in its position and a circle stays centred
    // on its body. For polygons the offset is zero.
    world.BindFixture(fixture, instance, offsetX, offsetY, true);
    PhysicsFixture_Delete(fixture->id);
}
