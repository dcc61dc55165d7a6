// Chain fixtures hold bodies from both sides, whichever way their points
// run, as edges do: a ground drawn right to left or a body coming from
// below does not fall through.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "physics/physics_box2d.h"
#include "physics/physics_world.h"

namespace {

enum class Body { Circle, Box };

struct ChainCase {
    const char* name;
    bool reversed;    // the points run right to left
    bool loop;        // a closed square instead of an open line
    bool fromBelow;   // gravity up, the body starts under the chain
    Body body;
};

// A chain along y = 0 from x -4 to 4 metres (or a square loop whose top
// and bottom lie at y = 0 and y = 2 wound either way), a body dropped onto
// it from 2 metres; after two seconds it rests on the side it came from.
void Drop(const ChainCase& c)
{
    CPhysicsWorld physics(0.1f, 60);
    b2World& world = *physics.World();
    // Stepped here without the frame, which would empty the contact records.
    world.SetContactListener(nullptr);
    world.SetGravity(b2Vec2(0.0f, c.fromBelow ? -10.0f : 10.0f));

    std::vector<b2Vec2> points;
    if (c.loop) points = {{-4.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, -2.0f}, {-4.0f, -2.0f}};
    else points = {{-4.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {4.0f, 0.0f}};
    if (c.reversed) points = std::vector<b2Vec2>(points.rbegin(), points.rend());
    b2ChainShape chain;
    if (c.loop) chain.CreateLoop(points.data(), static_cast<int32_t>(points.size()));
    else chain.CreateChain(points.data(), static_cast<int32_t>(points.size()), points.front(), points.back());
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    ground->CreateFixture(&chain, 0.0f);

    // With gravity up the body starts below the line (y down is positive);
    // a loop's body starts above its top edge (y -2) or below its bottom one.
    const float top = c.loop && !c.fromBelow ? -2.0f : 0.0f;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.3f, top + (c.fromBelow ? 2.0f : -2.0f));
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(c.body == Body::Circle ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&box), 1.0f);

    for (int32_t step = 0; step < 120; ++step) world.Step(1.0f / 60.0f, 10, 10);
    const float rest = top + (c.fromBelow ? 0.5f : -0.5f);
    EXPECT_NEAR(body->GetPosition().y, rest, 0.05f) << c.name;
    EXPECT_NEAR(body->GetLinearVelocity().y, 0.0f, 0.05f) << c.name;
}

TEST(PhysicsChain, HoldsBodiesOnBothSidesWhicheverWayItRuns)
{
    const ChainCase cases[] = {
        {"circle on a chain drawn left to right", false, false, false, Body::Circle},
        {"box on a chain drawn left to right", false, false, false, Body::Box},
        {"circle on a chain drawn right to left", true, false, false, Body::Circle},
        {"box on a chain drawn right to left", true, false, false, Body::Box},
        {"circle under a chain drawn left to right", false, false, true, Body::Circle},
        {"box under a chain drawn left to right", false, false, true, Body::Box},
        {"circle under a chain drawn right to left", true, false, true, Body::Circle},
        {"box under a chain drawn right to left", true, false, true, Body::Box},
        {"box on a loop wound one way", false, true, false, Body::Box},
        {"box on a loop wound the other way", true, true, false, Body::Box},
        {"circle under a loop wound one way", false, true, true, Body::Circle},
        {"circle under a loop wound the other way", true, true, true, Body::Circle},
    };
    for (const ChainCase& c : cases) Drop(c);
}

// A ball and a box rolled and slid from the left over a valley and a hump
// come out the same, to the bit, whichever way the ground's points run:
// a reversed edge keeps the chain's smoothing over its joints (the ghost
// vertices change ends with it).
b2Transform RollOver(bool reversed, Body body, float speed)
{
    CPhysicsWorld physics(0.1f, 60);
    b2World& world = *physics.World();
    world.SetContactListener(nullptr);
    std::vector<b2Vec2> points = {{-8.0f, -2.0f}, {-4.0f, 0.0f}, {-1.0f, 0.5f}, {1.0f, 0.5f},
                                  {3.0f, -0.5f},  {5.0f, 0.0f},  {8.0f, -1.0f}};
    if (reversed) points = std::vector<b2Vec2>(points.rbegin(), points.rend());
    b2ChainShape chain;
    chain.CreateChain(points.data(), static_cast<int32_t>(points.size()), points.front(), points.back());
    b2BodyDef groundDef;
    world.CreateBody(&groundDef)->CreateFixture(&chain, 0.0f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(-6.0f, -2.5f);
    def.linearVelocity.Set(speed, 0.0f);
    b2Body* moving = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.3f);
    b2FixtureDef fixture;
    fixture.shape = body == Body::Circle ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&box);
    fixture.density = 1.0f;
    fixture.friction = 0.3f;
    moving->CreateFixture(&fixture);
    for (int32_t step = 0; step < 240; ++step) world.Step(1.0f / 60.0f, 10, 10);
    return moving->GetTransform();
}

TEST(PhysicsChain, AGroundDrawnEitherWayGivesTheSameMotion)
{
    for (Body body : {Body::Circle, Body::Box}) {
        for (float speed : {3.0f, 8.0f}) {
            const b2Transform forward = RollOver(false, body, speed);
            const b2Transform backward = RollOver(true, body, speed);
            const char* name = body == Body::Circle ? "ball" : "box";
            EXPECT_EQ(forward.p.x, backward.p.x) << name << " at " << speed;
            EXPECT_EQ(forward.p.y, backward.p.y) << name << " at " << speed;
            EXPECT_EQ(forward.q.GetAngle(), backward.q.GetAngle()) << name << " at " << speed;
        }
    }
    // The ball rolls over the hump and on; the box stops in the valley.
    EXPECT_GT(RollOver(false, Body::Circle, 3.0f).p.x, 5.0f);
    EXPECT_LT(std::fabs(RollOver(false, Body::Box, 3.0f).p.x), 1.0f);
}
}  // namespace
