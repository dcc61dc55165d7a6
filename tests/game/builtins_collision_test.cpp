// The collision, placement, position, distance and geometry built-ins: the
// geometry as tables of cases, the instance forms in a running room, the list
// forms against a brute-force reference, and bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "collision_tree_support.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "game/builtins_collision.h"
#include "game/collision_geometry.h"
#include "game/instance_bbox.h"
#include "game/instance_collision.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "vm/string_values.h"

namespace {

// ---- geometry ----------------------------------------------------------------

struct TriangleCase {
    // The point to test; the triangle itself is the same for the whole table.
    float px, py;
    bool inside;
};

TEST(CollisionGeometryTest, PointInTriangleKeepsTheEdgesAtTheFirstVertexAndDropsTheOpposite)
{
    // (0, 0), (10, 0), (0, 10): the edge from (10, 0) to (0, 10) is outside.
    const TriangleCase cases[] = {
        {1, 1, true},   {0, 0, true},  {5, 0, true},   {0, 5, true},   {5, 5, false},
        {10, 0, false}, {6, 6, false}, {-1, 1, false}, {1, -0.5f, false},
    };
    // Of the points on an edge, (5, 0) and (0, 5) touch the first vertex's edges and count as
    // inside, while (5, 5) lies on the opposite edge and does not. (10, 0) is a vertex but also an
    // end of that opposite edge, so it is outside too.
    for (const TriangleCase& c : cases)
        EXPECT_EQ(PointInTriangle(c.px, c.py, 0, 0, 10, 0, 0, 10), c.inside) << c.px << "," << c.py;
    // The three vertices lie on one line, so the area is 0 and even (1, 1), which is on that line,
    // is refused.
    EXPECT_FALSE(PointInTriangle(1, 1, 0, 0, 5, 5, 10, 10)) << "a flat triangle holds nothing";
}

struct RectCase {
    // Two opposite corners of the source and of the destination, each as x1, y1, x2, y2.
    float s[4], d[4];
    // 1 when the source lies wholly inside the destination, 2 when they only overlap or touch, 0
    // when they are apart.
    int32_t result;
};

TEST(CollisionGeometryTest, RectangleInRectangle)
{
    // The order of the two rectangles matters: 2..8 in 0..10 gives 1, but 0..10 in 2..8 gives 2.
    const RectCase cases[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}, 1},     // itself
        {{10, 10, 0, 0}, {0, 0, 10, 10}, 1},     // corners in any order
        {{2, 2, 8, 8}, {0, 0, 10, 10}, 1},       // inside
        {{0, 0, 10, 10}, {10, 0, 20, 10}, 2},    // a shared edge
        {{0, 0, 10, 10}, {10, 10, 20, 20}, 2},   // a shared corner
        {{0, 0, 10, 10}, {2, 2, 8, 8}, 2},       // around the destination
        {{0, 4, 20, 6}, {8, 0, 12, 10}, 2},      // a cross: no corner inside either
        {{0, 0, 10, 10}, {5, 5, 20, 20}, 2},     // overlapping corners
        {{0, 0, 10, 10}, {11, 0, 20, 10}, 0},    // apart
        {{0, 0, 10, 10}, {0, 10.5f, 10, 20}, 0}, // apart below
    };
    for (const RectCase& c : cases)
        EXPECT_EQ(RectangleInRectangle(c.s[0], c.s[1], c.s[2], c.s[3], c.d[0], c.d[1], c.d[2], c.d[3]), c.result)
            << c.s[0] << "," << c.s[1] << "," << c.s[2] << "," << c.s[3] << " in " << c.d[0] << "," << c.d[1] << ","
            << c.d[2] << "," << c.d[3];
}

TEST(CollisionGeometryTest, RectangleInCircle)
{
    // The farthest corner is about 1.41 from the centre, within the radius of 2.
    EXPECT_EQ(RectangleInCircle(-1, -1, 1, 1, 0, 0, 2), 1);
    EXPECT_EQ(RectangleInCircle(-3, -4, 3, 4, 0, 0, 5), 1);  // corners on the circle
    // One corner is the centre itself, but (10, 10) is about 14.1 away, so the rectangle is only
    // partly inside.
    EXPECT_EQ(RectangleInCircle(0, 0, 10, 10, 0, 0, 5), 2);
    EXPECT_EQ(RectangleInCircle(0, 0, 10, 10, 5, 5, 1), 2);  // the circle inside the rectangle
    EXPECT_EQ(RectangleInCircle(0, 0, 10, 10, 15, 5, 5), 2);  // touching a side
    // The nearest corner (10, 10) is about 7.07 from the centre, beyond the radius of 5, although
    // the square around the circle reaches that corner.
    EXPECT_EQ(RectangleInCircle(0, 0, 10, 10, 15, 15, 5), 0); // near a corner but beyond it
}

TEST(CollisionGeometryTest, RectangleInTriangle)
{
    // Touching the rectangle's side with one vertex only: apart.
    EXPECT_EQ(RectangleInTriangle(0, 0, 10, 10, 10, 5, 20, 0, 20, 10), 0);
    // Inside means x + y below 10 here; the farthest corner (2, 2) gives 4.
    EXPECT_EQ(RectangleInTriangle(1, 1, 2, 2, 0, 0, 10, 0, 0, 10), 1);
    // Only (4, 4) is inside, with a sum of 8; (8, 4) and (4, 8) already give 12.
    EXPECT_EQ(RectangleInTriangle(4, 4, 8, 8, 0, 0, 10, 0, 0, 10), 2);    // some corners inside
    EXPECT_EQ(RectangleInTriangle(0, 0, 100, 100, 40, 40, 60, 40, 50, 60), 2);  // the triangle inside
    EXPECT_EQ(RectangleInTriangle(0, 0, 10, 10, 20, 20, 30, 20, 20, 30), 0);
    // No corner inside and no separating axis among the five: overlapping.
    EXPECT_EQ(RectangleInTriangle(0, 4, 20, 6, 10, -10, 12, 20, 8, 20), 2);
    // Apart only along an edge normal of the triangle.
    EXPECT_EQ(RectangleInTriangle(8, 8, 10, 10, 0, 0, 14, 0, 0, 14), 0);
}

// ---- the built-ins in a room -------------------------------------------------

class CollisionBuiltinsTest : public CollisionRoomTest {
protected:
    void SetUp() override
    {
        CollisionRoomTest::SetUp();
        // Emptied before registering, so that the tests find the collision built-ins and nothing
        // left by an earlier test.
        ClearBuiltinFunctions();
        InitCollisionFunctions();
    }
    void TearDown() override
    {
        // Results are released while the room and its tables still exist; the base fixture goes
        // last.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        Ds_FreeAll();
        DsListPool.count = 0;  // every slot is empty now: later tests count lists from 0
        ClearBuiltinFunctions();
        CollisionRoomTest::TearDown();
    }
    // Runs a built-in and keeps its result in held_, so callers must not release what they get. A
    // call that raises leaves its undefined slot there, and TearDown releases it with the rest.
    RValue Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        held_.push_back(RValue{});
        // This reference is good only until held_ grows again, so nothing may be pushed between
        // here and the return.
        RValue& result = held_.back();
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args, self);
        return result;
    }
    // Also checks that the answer is a real; a built-in that answers a bool has to go through Call
    // instead.
    double Real(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        const RValue r = Call(name, std::move(args), self);
        EXPECT_EQ(r.Kind(), VALUE_REAL) << name;
        return r.real;
    }
    static RValue R(double v) { return RValue{{v}, 0, VALUE_REAL}; }
    // Whole-number literals convert to double here, but an int variable needs a cast, because a
    // braced list does not allow narrowing.
    static std::vector<RValue> Rs(std::initializer_list<double> vs)
    {
        std::vector<RValue> out;
        for (double v : vs) out.push_back(R(v));
        return out;
    }
    std::string Raised(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        return testsupport::RaisedMessage([&] { Call(name, args, self); });
    }
    std::vector<RValue> held_;
};

TEST_F(CollisionBuiltinsTest, GeometryBuiltInsAnswerRealsFromFloatArguments)
{
    EXPECT_EQ(Real("point_in_rectangle", Rs({5, 5, 0, 0, 10, 10})), 1);
    // The corners must come in ascending order for a point test, whereas rectangle_in_rectangle
    // takes them in any order.
    EXPECT_EQ(Real("point_in_rectangle", Rs({5, 5, 10, 10, 0, 0})), 0) << "not normalised";
    // Distance exactly 5, so a point on the circle counts; 4.1 instead of 4 already puts it
    // outside.
    EXPECT_EQ(Real("point_in_circle", Rs({3, 4, 0, 0, 5})), 1);
    EXPECT_EQ(Real("point_in_circle", Rs({3, 4.1, 0, 0, 5})), 0);
    EXPECT_EQ(Real("point_in_triangle", Rs({5, 5, 0, 0, 10, 0, 0, 10})), 0);
    EXPECT_EQ(Real("point_in_triangle", Rs({5, 0, 0, 0, 10, 0, 0, 10})), 1);
    EXPECT_EQ(Real("rectangle_in_rectangle", Rs({0, 0, 10, 10, 0, 0, 10, 10})), 1);
    EXPECT_EQ(Real("rectangle_in_rectangle", Rs({0, 0, 10, 10, 10, 0, 20, 10})), 2);
    EXPECT_EQ(Real("rectangle_in_circle", Rs({0, 0, 10, 10, 15, 15, 5})), 0);
    EXPECT_EQ(Real("rectangle_in_triangle", Rs({0, 0, 10, 10, 10, 5, 20, 0, 20, 10})), 0);
}

TEST_F(CollisionBuiltinsTest, CollisionFunctionsDoNotResolveSelfButPlaceMeetingDoes)
{
    Def(0, "block");
    Link();
    // A square here is 16 pixels wide, so a covers x 0..15 and b covers 8..23. They share 8..15,
    // and many of the checks below rest on which of the two a shape reaches.
    CInstance* a = Make(0, 0, 0);
    CInstance* b = Make(0, 8, 0);
    EXPECT_EQ(Real("collision_point", Rs({4, 4, -1, 0, 0}), a), -4) << "-1 names no object";
    // The point (4, 4) lies in a only, so once "notme" leaves a out there is nothing to find and
    // the answer is -4.
    EXPECT_EQ(Real("collision_point", Rs({4, 4, 0, 0, 0}), a), a->i_id);
    EXPECT_EQ(Real("collision_point", Rs({4, 4, 0, 0, 1}), a), -4) << "notme";
    // The circle reaches left to x = 22, inside b, whose last pixel is 23, and well clear of a.
    EXPECT_EQ(Real("collision_circle", Rs({30, 4, 8, 0, 1, 1}), a), b->i_id);
    EXPECT_EQ(Real("collision_rectangle", Rs({20, 0, 30, 4, -3, 0, 0}), a), b->i_id);
    EXPECT_EQ(Real("collision_line", Rs({-10, 2, 2, 2, 0, 0, 0}), a), a->i_id);
    EXPECT_EQ(Real("collision_ellipse", Rs({100, 100, 120, 120, 0, 0, 0}), a), -4);
    EXPECT_EQ(Real("place_meeting", Rs({0, 0, -1}), a), 0) << "against self's own id";
    EXPECT_EQ(Real("place_meeting", Rs({0, 0, -4}), a), 0);
    EXPECT_EQ(Real("place_meeting", Rs({0, 0, 0}), a), 1);
    EXPECT_EQ(Real("place_meeting", Rs({100, 0, 0}), a), 0);
    EXPECT_EQ(Real("instance_place", Rs({2, 0, 0}), a), b->i_id);
    // Called without a self, which this form does not need.
    EXPECT_EQ(Real("instance_position", Rs({3, 1, 0})), a->i_id);
    EXPECT_EQ(Real("place_free", Rs({2, 0}), a), 1) << "nothing solid";
    // Turning b solid changes place_free only; place_empty counts any instance, solid or not.
    SetSolid(b, true);
    EXPECT_EQ(Real("place_free", Rs({2, 0}), a), 0);
    EXPECT_EQ(Real("place_empty", Rs({200, 0}), a), 1);
    EXPECT_EQ(Real("place_empty", Rs({2, 0}), a), 0);
    EXPECT_EQ(Real("place_empty", Rs({2, 0, 7}), a), 1) << "an object without instances";
}

TEST_F(CollisionBuiltinsTest, PositionMeetingTestsThePixelOnTheTreePathWhilePositionEmptyKeepsTheFraction)
{
    Def(0, "block");
    Link();
    Make(0, -16, 0);  // box -16..-1: the point -0.7 lies inside, the pixel 0 does not
    // Goes through Call and not Real, because this built-in answers a bool.
    const RValue meeting = Call("position_meeting", Rs({-0.7, 4, -3}));
    EXPECT_EQ(meeting.Kind(), VALUE_BOOL);
    EXPECT_EQ(meeting.real, 0);
    EXPECT_EQ(Real("position_empty", Rs({-0.7, 4})), 0);
    EXPECT_EQ(Call("position_meeting", Rs({-1.5, 4, -3})).real, 1);
    EXPECT_EQ(Call("position_meeting", Rs({-1.5, 4, 0})).real, 1);
    EXPECT_EQ(Call("position_meeting", Rs({-1.5, 4, 5})).real, 0) << "unknown object";
    EXPECT_EQ(Real("position_empty", Rs({40, 4})), 1);
}

TEST_F(CollisionBuiltinsTest, PlaceSnappedAndTheDistances)
{
    Def(0, "block");
    Def(1, "far");
    Link();
    // Half a thousandth off the grid still counts as snapped to 16.
    CInstance* a = Make(0, 32, 16.0005f);
    EXPECT_EQ(Real("place_snapped", Rs({16, 16}), a), 1);
    // A step of 0 skips its axis, so only y is checked: the multiples of 5 nearest to 16 are 15
    // and 20. With both steps 0 nothing is checked and the answer is 1.
    EXPECT_EQ(Real("place_snapped", Rs({0, 5}), a), 0);
    EXPECT_EQ(Real("place_snapped", Rs({64, 0}), a), 0) << "32 / 64 rounds to 0 (ties to even)";
    EXPECT_EQ(Real("place_snapped", Rs({0, 0}), a), 1);
    // Box 32..47 by 16..31.
    EXPECT_DOUBLE_EQ(Real("distance_to_point", Rs({40, 20}), a), 0);
    // The nearest box point is (47, 31), so the gaps are 3 and 4 and the distance is 5.
    EXPECT_DOUBLE_EQ(Real("distance_to_point", Rs({50, 35}), a), 5);
    EXPECT_DOUBLE_EQ(Real("distance_to_point", Rs({29, 20}), a), 3);
    EXPECT_EQ(Real("distance_to_object", Rs({1}), a), 1000000) << "no instance of the object";
    EXPECT_EQ(Real("distance_to_object", Rs({0}), a), 1000000) << "self only";
    // Its box starts at (50, 35), the point measured above, so the gap between the boxes is again
    // 5.
    CInstance* b = Make(1, 50, 35);
    EXPECT_EQ(Real("distance_to_object", Rs({1}), a), 5);
    EXPECT_EQ(Real("distance_to_object", Rs({-3}), a), 5);
    // A deactivated instance is passed over, which leaves no candidate and brings back the 1000000
    // answer.
    b->flags |= kInstDeactivated;
    EXPECT_EQ(Real("distance_to_object", Rs({1}), a), 1000000);
}

TEST_F(CollisionBuiltinsTest, ListFormsAppendIdsAndCountThemAgainstABruteForceReference)
{
    for (int32_t k = 0; k < 3; ++k) Def(k, "thing");
    Link();
    // A fixed seed, so that a failing round can be run again with the same scene.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0, 300);
    // Each object gets 40 of the 120 instances, and every fourth instance is wide, so boxes of two
    // shapes are mixed.
    for (int k = 0; k < 120; ++k) Make(k % 3, at(random), at(random), k % 4 == 0 ? kWide : kSquare);
    const int32_t list = DsList_Create();
    for (int round = 0; round < 20; ++round) {
        const float x1 = at(random), y1 = at(random), x2 = x1 + 60, y2 = y1 + 40;
        // Every fourth round asks for all objects with -3; the others ask for object 0, 1 or 2.
        const int32_t target = round % 4 == 3 ? -3 : round % 3;
        // The list forms append, so without this the ids of the last round would be counted again.
        GetDsList(list)->Clear();
        const double n = Real("collision_rectangle_list", {R(x1), R(y1), R(x2), R(y2), R(target), R(0), R(0), R(list), R(1)});
        // Multisets, so that an id listed twice does not pass for one listed once.
        std::multiset<int32_t> expected, got;
        for (CInstance* i : All())
            if ((target == -3 || i->i_objindex == target) && Instance_CollisionRectangle(i, x1, y1, x2, y2, false))
                expected.insert(i->i_id);
        const CDS_List* l = GetDsList(list);
        ASSERT_EQ(n, l->Size());
        // Below any squared distance, so the first entry always passes the order check.
        float last = -1;
        for (int32_t k = 0; k < l->Size(); ++k) {
            const int32_t id = static_cast<int32_t>(l->GetEntry(k)->real);
            got.insert(id);
            const CInstance* i = FindInstanceById(id);
            ASSERT_NE(i, nullptr);
            // The order goes by the instance's position, not by the middle of its box; squared
            // distances give the same order without a root.
            const float dx = i->i_x - (x1 + x2) / 2, dy = i->i_y - (y1 + y2) / 2;
            EXPECT_GE(dx * dx + dy * dy, last) << "ordered by distance from the centre";
            last = dx * dx + dy * dy;
        }
        EXPECT_EQ(got, expected) << "round " << round;
    }
}

TEST_F(CollisionBuiltinsTest, EveryListFormFindsWhatItsSingleFormFinds)
{
    Def(0, "block");
    Link();
    CInstance* a = Make(0, 0, 0);
    CInstance* b = Make(0, 8, 0);
    const int32_t list = DsList_Create();
    struct Form {
        const char* name;
        std::vector<double> args;
        int32_t count;
    };
    // Each row holds the arguments before the list. The line form has "notme" set and so finds b
    // only; instance_place_list never counts a itself; the small circle spans x 2..6 and meets a
    // only.
    const Form forms[] = {
        {"collision_circle_list", {4, 4, 2, 0, 0, 0}, 1},
        {"collision_ellipse_list", {0, 0, 20, 10, 0, 0, 0}, 2},
        {"collision_line_list", {-5, 4, 30, 4, 0, 0, 1}, 1},
        {"collision_point_list", {10, 4, 0, 0, 0}, 2},
        {"collision_rectangle_list", {0, 0, 30, 30, -3, 0, 0}, 2},
        {"instance_place_list", {1, 0, 0}, 1},
        {"instance_position_list", {12, 4, 0}, 2},
    };
    for (const Form& f : forms) {
        GetDsList(list)->Clear();
        std::vector<RValue> args;
        for (double v : f.args) args.push_back(R(v));
        // Every list form ends with the list and the ordering switch, here 0 for unordered.
        args.push_back(R(list));
        args.push_back(R(0));
        EXPECT_EQ(Real(f.name, args, a), f.count) << f.name;
        EXPECT_EQ(GetDsList(list)->Size(), f.count) << f.name;
    }
    // Nothing found: 0, and the list keeps what it had.
    GetDsList(list)->Clear();
    // An entry from before the call, which a search that finds nothing must neither remove nor
    // overwrite.
    GetDsList(list)->Add(R(42));
    EXPECT_EQ(Real("instance_position_list", Rs({500, 500, 0, static_cast<double>(list), 0})), 0);
    ASSERT_EQ(GetDsList(list)->Size(), 1);
    EXPECT_EQ(GetDsList(list)->GetEntry(0)->real, 42);
    (void)b;
}

TEST_F(CollisionBuiltinsTest, BadArgumentsRaiseAndSearchNothing)
{
    CObjectDef* d = Def(0, "block");
    Link();
    CInstance* a = Make(0, 0, 0);
    // A bad list: raised before the object is named to the tree.
    EXPECT_NE(Raised("collision_rectangle_list", Rs({0, 0, 10, 10, 0, 0, 0, 99, 0}), a)
                  .find("Data structure with index does not exist."),
              std::string::npos);
    // The bit is still clear, which shows that the error came before the search had touched the
    // object.
    EXPECT_EQ(d->flags & kObjectFlagKeptInTree, 0u);
    EXPECT_NE(Raised("instance_place_list", Rs({0, 0, 0, -1, 0}), a).find("Data structure with index does not exist."),
              std::string::npos);

    std::vector<RValue> args = Rs({4, 4, 0, 0, 0});
    // Owned by this test: it is released once, through text and after the call, and not through
    // args.
    RValue text{};
    NewStringRecord(&text, "left");
    args[0] = text;
    const std::string wrongKind = Raised("collision_point", args, a);
    ReleaseValue(&text);
    EXPECT_NE(wrongKind.find("collision_point argument 1 incorrect type"), std::string::npos) << wrongKind;

    // A self that is not an instance.
    for (const char* name : {"place_free", "place_meeting", "place_snapped", "distance_to_point"}) {
        // Three zeros serve all four names, although place_free is called with just two arguments
        // elsewhere.
        std::vector<RValue> two = Rs({0, 0, 0});
        EXPECT_NE(Raised(name, two, nullptr).find("current self is not an instance"), std::string::npos) << name;
    }
    EXPECT_NE(Raised("distance_to_object", Rs({0}), nullptr).find("current self is not an instance"),
              std::string::npos);
}

}  // namespace
