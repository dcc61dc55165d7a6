// Debug drawing of the physics world on the recording device: each drawer
// slot draws what the matching primitives draw, in metres times 1 / scale;
// colours; the script flags; the world's whole draw with its flags restored;
// one instance's shapes and joint marks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "physics/builtins_physics.h"
#include "physics/physics_debug_render.h"
#include "physics/physics_joint.h"
#include "physics/physics_script_fixture.h"
#include "physics_fixture.h"
#include "support/gpu_harness.h"

namespace physicstest {
namespace {

// Compares recorded draws. A test captures what the debug renderer emits and, in many cases,
// captures the plain primitive calls that should give the same picture; the two must agree in
// their changes of primitive and in their raw vertex bytes. The base set-up makes the room and
// world first, then the recording device and the white texture. A capture flushes before and after
// itself, so batched vertices cannot leak from one into the next. The draw colour does carry over
// between captures, so their order within a test matters.
struct Drawn {
    std::vector<uint32_t> primitives;
    std::vector<uint8_t> vertices;
    bool operator==(const Drawn&) const = default;
};

// Failures show the primitives and the vertex words.
void PrintTo(const Drawn& d, std::ostream* os)
{
    *os << "primitives";
    for (uint32_t p : d.primitives) *os << ' ' << p;
    *os << " words";
    // Only whole four-byte words are printed. A tail of one to three bytes would not show here,
    // though the comparison still sees it.
    for (size_t i = 0; i + 4 <= d.vertices.size(); i += 4) {
        uint32_t w;
        std::memcpy(&w, d.vertices.data() + i, 4);
        *os << ' ' << std::hex << w << std::dec;
    }
}

class DebugRenderTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        device_ = &testsupport::UseRecordingDevice();
        // The white texture is forgotten and made again after the switch of device, so that it
        // belongs to the recording device.
        Draw_ForgetWhiteTexture();
        ASSERT_EQ(Draw_EnsureWhiteTexture(), 0);
        Def(0, "thing");
    }
    void TearDown() override
    {
        // Fixtures go and the last batch is flushed while the world and room still stand; the
        // textures are freed only after the base class has taken those down.
        PhysicsFixture_DeleteAll();
        Graphics::Flush();
        PhysicsTest::TearDown();
        Texture_FreeAll();
        Draw_ForgetWhiteTexture();
        DrawState_Reset();
    }
    // Every draw `draw` makes, flushed.
    Drawn Capture(const std::function<void()>& draw)
    {
        // Vertices batched before this call are pushed out first and their records then cleared,
        // otherwise they would count as part of `draw`.
        Graphics::Flush();
        device_->ClearRecords();
        draw();
        Graphics::Flush();
        Drawn out;
        // Draws recorded as line, line, triangle, line leave the primitives line, triangle, line,
        // while the vertices of all four are kept in order.
        for (const auto& d : device_->draws) {
            // How a batch splits into draws is the batcher's: keep each
            // change of primitive only.
            if (out.primitives.empty() || out.primitives.back() != d.primitive) out.primitives.push_back(d.primitive);
            out.vertices.insert(out.vertices.end(), d.vertices.begin(), d.vertices.end());
        }
        return out;
    }
    CPhysicsDebugRender& Drawer() { return World().DebugRender(); }
    // An instance with a fixture bound through the script fixtures (pixels).
    CInstance* Bound(float x, float y, const std::function<void(CPhysicsFixture*)>& shape, float density = 1)
    {
        CInstance* instance = Make(0, x, y);
        CPhysicsFixture* f = PhysicsFixture_Create();
        // The callback gives sizes in metres, so tests multiply pixels by Scale(): 4 pixels at 0.1
        // is 0.4 m.
        shape(f);
        f->SetDensity(density);
        World().BindFixture(f, instance, 0, 0, false);
        return instance;
    }

    gpu::RecordingDevice* device_ = nullptr;
};

TEST_F(DebugRenderTest, LibraryColoursBecomeColourWords)
{
    struct Case {
        float r, g, b;
        uint32_t word;
    };
    // Red is the low byte, then green, then blue. The expected bytes fit a channel times 256 cut
    // to a whole number: 0.9 gives 230.4, so 230, and 0.7 gives 179.2, so 179. Full intensity
    // would reach 256 and has to stop at 255; values below 0 or above 1 clamp.
    const Case cases[] = {
        {0.5f, 0, 0, 128},
        {0, 0.5f, 0, 128u << 8},
        {0, 0, 1.0f, 255u << 16},  // full intensity stays full
        {1.0f, 1.0f, 1.0f, 0xFFFFFF},
        {0.9f, 0.7f, 0.5f, 230u | 179u << 8 | 128u << 16},
        {-1, 2, 0, 255u << 8},
    };
    for (const Case& c : cases) EXPECT_EQ(PhysicsDebug_ColourWord(b2Color(c.r, c.g, c.b)), c.word) << c.r;
}

TEST_F(DebugRenderTest, ScriptFlagsSelectLibraryFlags)
{
    struct Case {
        uint32_t script, library;
    };
    // The bits cannot be passed straight through: script bit 4 is the centre of mass, which Box2D
    // numbers 16, and script bit 8 is the boxes, which Box2D numbers 4. The last case sets all
    // seven bits and shows that 16 and 32 add nothing to the union.
    const Case cases[] = {
        {0, 0},  {1, b2Draw::e_shapeBit}, {2, b2Draw::e_jointBit}, {4, b2Draw::e_centerOfMassBit},
        {8, b2Draw::e_aabbBit}, {16, 0}, {32, 0}, {64, b2Draw::e_pairBit},
        {127, b2Draw::e_shapeBit | b2Draw::e_jointBit | b2Draw::e_centerOfMassBit | b2Draw::e_aabbBit |
                  b2Draw::e_pairBit},
    };
    for (const Case& c : cases) EXPECT_EQ(PhysicsDebug_LibraryFlags(c.script), c.library) << c.script;
}

TEST_F(DebugRenderTest, SlotsDrawTheirPrimitivesInPixels)
{
    // Scale 0.1: a metre is 10 pixels.
    const b2Vec2 square[4] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    const b2Color half(0.5f, 0, 0);
    Draw_SetAlpha(1);
    // Four corners give four lines, the last one back to the first corner.
    EXPECT_EQ(Capture([&] { Drawer().DrawPolygon(square, 4, half); }), Capture([] {
                  Draw_SetColour(128);
                  Draw_Line(10, 10, 30, 10);
                  Draw_Line(30, 10, 30, 30);
                  Draw_Line(30, 30, 10, 30);
                  Draw_Line(10, 30, 10, 10);
              }));
    // The drawer leaves its colour set. The mask drops the top byte, which is not part of the
    // colour word.
    EXPECT_EQ(Draw_GetColour() & 0xFFFFFFu, 128u);
    // The expected side sets no colour and relies on the 128 left above, so it matches whichever
    // argument is evaluated first. The square is a fan from its first corner: 0, 1, 2 and then 0,
    // 2, 3.
    EXPECT_EQ(Capture([&] { Drawer().DrawSolidPolygon(square, 4, half); }), Capture([] {
                  Draw_Triangle(10, 10, 30, 10, 30, 30, false);
                  Draw_Triangle(10, 10, 30, 30, 10, 30, false);
              }));
    // A circle is drawn as its bounding square: centre (50, 40) and radius 15 pixels give 35 to 65
    // and 25 to 55. The solid circle differs in the last argument only, and its axis adds no line.
    EXPECT_EQ(Capture([&] { Drawer().DrawCircle(b2Vec2(5, 4), 1.5f, half); }),
              Capture([] { Draw_Rectangle(35, 25, 65, 55, true); }));
    EXPECT_EQ(Capture([&] { Drawer().DrawSolidCircle(b2Vec2(5, 4), 1.5f, b2Vec2(1, 0), half); }),
              Capture([] { Draw_Rectangle(35, 25, 65, 55, false); }));
    EXPECT_EQ(Capture([&] { Drawer().DrawSegment(b2Vec2(0, 0), b2Vec2(2, 1), b2Color(0, 0, 1)); }), Capture([] {
                  Draw_SetColour(0xFF0000);
                  Draw_Line(0, 0, 20, 10);
              }));
    b2Transform xf;
    xf.Set(b2Vec2(1, 2), 0);
    // Each axis is 4 pixels long from the origin (10, 20), x in red and y in blue.
    EXPECT_EQ(Capture([&] { Drawer().DrawTransform(xf); }), Capture([] {
                  Draw_SetColour(255);
                  Draw_Line(10, 20, 14, 20);
                  Draw_SetColour(0xFF0000);
                  Draw_Line(10, 20, 10, 24);
              }));
    const b2Vec2 centres[2] = {{1, 1}, {2, 2}};
    const uint32_t colours[2] = {0x0000FF, 0x00FF00};
    // Particle colours are already colour words and are used unchanged; a radius of 0.5 m is 5
    // pixels on each side.
    EXPECT_EQ(Capture([&] { Drawer().DrawParticles(centres, 0.5f, colours, 2); }), Capture([] {
                  Draw_SetColour(0x0000FF);
                  Draw_Rectangle(5, 5, 15, 15, true);
                  Draw_SetColour(0x00FF00);
                  Draw_Rectangle(15, 15, 25, 25, true);
              }));
    EXPECT_TRUE(Capture([&] { Drawer().DrawPoint(b2Vec2(1, 1), 3, half); }).primitives.empty());
}

TEST_F(DebugRenderTest, WorldDrawsBySelectedFlagsAndClearsThem)
{
    CInstance* a = Bound(50, 50, [&](CPhysicsFixture* f) { f->SetBoxShape(4 * Scale(), 4 * Scale()); }, 0);
    CInstance* b = Bound(90, 50, [&](CPhysicsFixture* f) { f->SetBoxShape(4 * Scale(), 4 * Scale()); });
    ASSERT_GT(PhysicsJoint_CreateDistance(World(), Instance_PhysicsObject(a), Instance_PhysicsObject(b), 50, 50, 90,
                                          50, false),
              0);
    // Neither bit selects a library flag, so nothing may be drawn.
    EXPECT_TRUE(Capture([&] { World().DrawDebug(16 | 32); }).primitives.empty());
    const Drawn shapes = Capture([&] { World().DrawDebug(1); });
    const Drawn both = Capture([&] { World().DrawDebug(1 | 2); });
    EXPECT_FALSE(shapes.primitives.empty());
    EXPECT_GT(both.vertices.size(), shapes.vertices.size());
    EXPECT_EQ(World().DebugDrawFlags(), 0u);

    // Through the built-in from a script.
    InitPhysicsFunctions();
    // The script passes 3, which is 1 | 2, so its draw must equal `both`.
    CCode* code = h.Code("push.d 3\nconv.d.v\ncall.i physics_world_draw_debug, 1\npopz.v\nexit.i\n");
    EXPECT_EQ(Capture([&] { h.Run(code, {}, a); }), both);
    EXPECT_EQ(World().DebugDrawFlags(), 0u);
}

TEST_F(DebugRenderTest, AnInstancesShapesAndJointMarks)
{
    // A 16-pixel circle at (100, 50): the square (84, 34) to (116, 66).
    CInstance* circle = Bound(100, 50, [&](CPhysicsFixture* f) { f->SetCircleShape(16 * Scale()); });
    InitPhysicsFunctions();
    CCode* code = h.Code("call.i physics_draw_debug, 0\npopz.v\nexit.i\n");
    Draw_SetColour(0x123456);
    EXPECT_EQ(Capture([&] { h.Run(code, {}, circle); }), Capture([] { Draw_Rectangle(84, 34, 116, 66, true); }));
    EXPECT_EQ(Draw_GetColour() & 0xFFFFFFu, 0x123456u);

    // A box: its closed outline where the body stands.
    CInstance* box = Bound(200, 50, [&](CPhysicsFixture* f) { f->SetBoxShape(4 * Scale(), 2 * Scale()); }, 0);
    const float k = 1.0f / Scale();
    const Drawn outline = Capture([&] { Instance_PhysicsObject(box)->DrawDebug(k); });
    // Half extents of 4 and 2 pixels round (200, 50) give 196 to 204 and 48 to 52.
    EXPECT_EQ(outline, Capture([] {
                  Draw_Line(196, 48, 204, 48);
                  Draw_Line(204, 48, 204, 52);
                  Draw_Line(204, 52, 196, 52);
                  Draw_Line(196, 52, 196, 48);
              }));

    // A revolute joint: a cross at its anchor, on each body.
    ASSERT_GT(PhysicsJoint_CreateRevolute(World(), Instance_PhysicsObject(circle), Instance_PhysicsObject(box), 150,
                                          50, 0, 0, false, 0, 0, false, false),
              0);
    const Drawn withJoint = Capture([&] { Instance_PhysicsObject(box)->DrawDebug(k); });
    const Drawn cross = Capture([] {
        Draw_Line(148, 48, 152, 52);
        Draw_Line(148, 52, 152, 48);
    });
    // The joint mark has to follow the shapes. Only vertices are compared, so how they are grouped
    // into draws does not count here.
    std::vector<uint8_t> expected = outline.vertices;
    expected.insert(expected.end(), cross.vertices.begin(), cross.vertices.end());
    EXPECT_EQ(withJoint.vertices, expected);
}

}  // namespace
}  // namespace physicstest
