// Motion-planning grids: the table, cell marking, the breadth-first search
// against a plain search written here, the draw and the export to a script
// grid.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "gfx/draw_state.h"
#include "gfx/draw_test_support.h"
#include "gfx/vertex_batch.h"
#include "physics/motion_grid.h"
#include "physics/path.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"

namespace {

// Builds motion grids through their integer ids and checks the table, the cells, the path search,
// the drawing and the copy to a script grid. A cell reads 0 when free and -1 when forbidden, and
// so does anything outside or without a grid. Searches take pixel positions and write their result
// into a CPath, which the helpers turn into plain points. The random test compares each search
// with PlainDistance, a separate search on a copy of the cells. The grids live in a global table,
// which TearDown empties so that ids start at 0 again.
class MotionGridTest : public testing::Test {
protected:
    void TearDown() override { MotionGrid_FreeAll(); }

    static std::vector<std::pair<float, float>> Points(const CPath& path)
    {
        std::vector<std::pair<float, float>> out;
        for (int32_t i = 0; i < path.GetNumber(); ++i) out.push_back({path.GetPoint(i).x, path.GetPoint(i).y});
        return out;
    }
    // Called after searches to show that no working values stay in the cells. Other numbers here
    // would mean that a later search or export reads leftovers.
    static void ExpectOnlyFreeAndForbidden(int32_t id, int32_t columns, int32_t rows)
    {
        for (int32_t i = 0; i < columns; ++i)
            for (int32_t j = 0; j < rows; ++j) {
                const int32_t v = MotionGrid_GetCell(id, i, j);
                ASSERT_TRUE(v == 0 || v == -1) << i << "," << j << " holds " << v;
            }
    }
};

using Points2 = std::vector<std::pair<float, float>>;

TEST_F(MotionGridTest, TableHandsOutFirstEmptySlotsAndRefusesBadSizes)
{
    EXPECT_EQ(MotionGrid_Create(0, 0, 3, 3, 10, 10), 0);
    EXPECT_EQ(MotionGrid_Create(0, 0, 3, 3, 10, 10), 1);
    // Frees the lower of the two slots, so the next grid gets 0 again and not 2. An id kept after
    // its grid is destroyed can thus come to mean another grid.
    MotionGrid_Destroy(0);
    EXPECT_EQ(MotionGrid_CountUsed(), 1);
    EXPECT_EQ(MotionGrid_Create(5, 5, 1, 1, 1, 1), 0);
    // A zero side, a zero or negative cell size, and 65536 by 65536, whose product 2^32 does not
    // fit in 32 bits. The count below shows that a refusal takes no slot.
    const int32_t bad[][4] = {{0, 3, 10, 10}, {3, 0, 10, 10}, {3, 3, 0, 10}, {3, 3, 10, -1}, {65536, 65536, 1, 1}};
    for (const auto& b : bad) EXPECT_EQ(MotionGrid_Create(0, 0, b[0], b[1], b[2], b[3]), -1);
    EXPECT_EQ(MotionGrid_CountUsed(), 2);
    EXPECT_EQ(MotionGrid_GetCell(7, 0, 0), -1);
    MotionGrid_AddCell(7, 0, 0);  // no grid: nothing happens
}

TEST_F(MotionGridTest, CellsAndRectangles)
{
    const int32_t id = MotionGrid_Create(100, 50, 5, 4, 10, 20);
    MotionGrid_AddCell(id, 4, 3);
    MotionGrid_AddCell(id, 5, 0);  // outside
    EXPECT_EQ(MotionGrid_GetCell(id, 4, 3), -1);
    EXPECT_EQ(MotionGrid_GetCell(id, 5, 0), -1) << "outside reads -1";
    MotionGrid_ClearCell(id, 4, 3);
    EXPECT_EQ(MotionGrid_GetCell(id, 4, 3), 0);
    // Relative to the origin (100, 50), x 111 to 129 gives 11 / 10 = 1 to 29 / 10 = 2, and y 70 to
    // 89 gives 20 / 20 = 1 to 39 / 20 = 1.
    MotionGrid_AddRectangle(id, 129, 89, 111, 70);  // corners in any order: columns 1..2, rows 1
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_EQ(MotionGrid_GetCell(id, i, j), (i >= 1 && i <= 2 && j == 1) ? -1 : 0) << i << "," << j;
    MotionGrid_AddRectangle(id, -1000, -1000, 1000, 1000);
    EXPECT_EQ(MotionGrid_GetCell(id, 4, 3), -1) << "clamped to the grid";
    // The far corner counts as part of the rectangle: 109 and 69 are the last pixels of cell (0,
    // 0), so one cell is cleared and its neighbour stays forbidden.
    MotionGrid_ClearRectangle(id, 100, 50, 109, 69);
    EXPECT_EQ(MotionGrid_GetCell(id, 0, 0), 0);
    EXPECT_EQ(MotionGrid_GetCell(id, 1, 0), -1);
    MotionGrid_ClearAll(id);
    EXPECT_EQ(MotionGrid_GetCell(id, 1, 0), 0);
}

TEST_F(MotionGridTest, ThreeByThreeWithAndWithoutDiagonals)
{
    const int32_t id = MotionGrid_Create(0, 0, 3, 3, 10, 10);
    CPath path;
    ASSERT_TRUE(MotionGrid_Path(id, &path, 5, 5, 25, 25, true));
    EXPECT_EQ(Points(path), (Points2{{5, 5}, {15, 15}, {25, 25}}));
    EXPECT_EQ(path.GetKind(), 0);
    EXPECT_FALSE(path.GetClosed());
    // The path object is reused, and its three earlier points are replaced, not added to. Without
    // diagonals the way takes four steps, hence five points.
    ASSERT_TRUE(MotionGrid_Path(id, &path, 5, 5, 25, 25, false));
    EXPECT_EQ(Points(path), (Points2{{5, 5}, {5, 15}, {5, 25}, {15, 25}, {25, 25}}));
    ASSERT_TRUE(MotionGrid_Path(id, &path, 1, 2, 8, 9, false));
    EXPECT_EQ(Points(path), (Points2{{1, 2}, {8, 9}})) << "one cell: start and goal";
    ExpectOnlyFreeAndForbidden(id, 3, 3);
}

TEST_F(MotionGridTest, RefusedSearchesLeaveThePath)
{
    const int32_t id = MotionGrid_Create(0, 0, 3, 3, 10, 10);
    MotionGrid_AddCell(id, 1, 1);
    CPath path;
    // A marker point: since a refused search must not touch the path, it is still the only one at
    // the end.
    path.AddPoint(42, 42, 100);
    EXPECT_FALSE(MotionGrid_Path(id, &path, 15, 15, 25, 25, true)) << "forbidden start";
    EXPECT_FALSE(MotionGrid_Path(id, &path, 5, 5, 15, 15, true)) << "forbidden goal";
    // Plain integer division makes -1 / 10 equal 0, which would pass for the first column, so
    // positions left of the grid need a test of their own. On the other side, 30 is the first
    // pixel past three cells of 10.
    EXPECT_FALSE(MotionGrid_Path(id, &path, -1, 5, 25, 25, true)) << "start outside";
    EXPECT_FALSE(MotionGrid_Path(id, &path, 5, 5, 30, 25, true)) << "goal outside";
    EXPECT_FALSE(MotionGrid_Path(id, nullptr, 5, 5, 25, 25, true));
    MotionGrid_AddRectangle(id, 0, 20, 29, 29);
    EXPECT_FALSE(MotionGrid_Path(id, &path, 5, 5, 25, 25, true)) << "walled off";
    EXPECT_EQ(path.GetNumber(), 1);
    EXPECT_EQ(path.GetPoint(0).x, 42);
    ExpectOnlyFreeAndForbidden(id, 3, 3);
}

TEST_F(MotionGridTest, DiagonalsNeverCutAForbiddenCorner)
{
    const int32_t id = MotionGrid_Create(0, 0, 2, 2, 10, 10);
    // The direct step from (0, 0) to (1, 1) would brush this cell, so the path goes round through
    // (0, 1) and has three points.
    MotionGrid_AddCell(id, 1, 0);
    CPath path;
    ASSERT_TRUE(MotionGrid_Path(id, &path, 5, 5, 15, 15, true));
    EXPECT_EQ(Points(path), (Points2{{5, 5}, {5, 15}, {15, 15}}));
}

// The plain search of the test: cell steps from start to goal, -1 when none.
// A diagonal step needs both orthogonal cells beside it free and not yet
// reached when the cell is expanded (the rule the grid follows), so the
// neighbours are visited in the grid's order.
int32_t PlainDistance(const std::vector<int8_t>& forbidden, int32_t columns, int32_t rows, int32_t si, int32_t sj,
                      int32_t gi, int32_t gj, bool diagonal)
{
    // -1 means not reached, which also makes it the answer when the queue runs dry before the
    // goal.
    std::vector<int32_t> dist(forbidden.size(), -1);
    // Cells are stored column by column, the same layout the random test uses when it fills
    // forbidden.
    auto at = [rows](int32_t i, int32_t j) { return size_t(i) * size_t(rows) + size_t(j); };
    auto open = [&](int32_t i, int32_t j) {
        return i >= 0 && j >= 0 && i < columns && j < rows && !forbidden[at(i, j)] && dist[at(i, j)] < 0;
    };
    std::deque<std::pair<int32_t, int32_t>> queue{{si, sj}};
    dist[at(si, sj)] = 0;
    // The four straight steps come first, so an index of 4 or more marks a diagonal.
    const int32_t order[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    while (!queue.empty()) {
        auto [i, j] = queue.front();
        queue.pop_front();
        if (i == gi && j == gj) break;
        // The neighbours' state is noted before any of them is entered. The straight steps mark
        // their cells as reached, so a diagonal tested live would find both side cells taken and
        // never be allowed.
        bool was[8];
        for (int k = 0; k < 8; ++k) was[k] = open(i + order[k][0], j + order[k][1]);
        auto wasOpen = [&](int32_t di, int32_t dj) {
            for (int k = 0; k < 8; ++k)
                if (order[k][0] == di && order[k][1] == dj) return was[k];
            return false;
        };
        for (int k = 0; k < (diagonal ? 8 : 4); ++k) {
            const int32_t di = order[k][0], dj = order[k][1];
            if (!was[k]) continue;
            // For the step (1, 1) this asks for (1, 0) and (0, 1), both open when the cell was
            // taken from the queue.
            if (k >= 4 && (!wasOpen(di, 0) || !wasOpen(0, dj))) continue;
            dist[at(i + di, j + dj)] = dist[at(i, j)] + 1;
            queue.push_back({i + di, j + dj});
        }
    }
    return dist[at(gi, gj)];
}

TEST_F(MotionGridTest, SearchesAgreeWithAPlainBreadthFirstSearch)
{
    // A fixed seed gives the same 200 boards on each run, so a round number in a failure message
    // can be reproduced.
    std::mt19937 random(20261218);
    constexpr int32_t kCell = 8;
    for (int round = 0; round < 200; ++round) {
        const int32_t columns = 1 + int32_t(random() % 24), rows = 1 + int32_t(random() % 24);
        const int32_t id = MotionGrid_Create(-40, 16, columns, rows, kCell, kCell);
        std::vector<int8_t> forbidden(size_t(columns * rows), 0);
        // The percentage of forbidden cells, 0 to 44, so boards range from empty to heavily
        // blocked.
        const uint32_t density = random() % 45;
        for (int32_t i = 0; i < columns; ++i)
            for (int32_t j = 0; j < rows; ++j)
                if (random() % 100 < density) {
                    forbidden[size_t(i * rows + j)] = 1;
                    MotionGrid_AddCell(id, i, j);
                }
        const int32_t si = int32_t(random() % columns), sj = int32_t(random() % rows);
        const int32_t gi = int32_t(random() % columns), gj = int32_t(random() % rows);
        // Start and goal are freed in the copy and in the grid alike, as a forbidden end is
        // refused outright. The two must match or the searches answer different questions.
        forbidden[size_t(si * rows + sj)] = forbidden[size_t(gi * rows + gj)] = 0;
        MotionGrid_ClearCell(id, si, sj);
        MotionGrid_ClearCell(id, gi, gj);
        const bool diagonal = round % 2 == 0;
        // The offsets stay inside the 8-pixel cell and off its centre, so the checks on the first
        // and last point show that the exact positions are kept.
        const int32_t xs = -40 + si * kCell + 1, ys = 16 + sj * kCell + 2;
        const int32_t xg = -40 + gi * kCell + 7, yg = 16 + gj * kCell + 3;
        CPath path;
        const bool found = MotionGrid_Path(id, &path, xs, ys, xg, yg, diagonal);
        const int32_t expected = PlainDistance(forbidden, columns, rows, si, sj, gi, gj, diagonal);
        ASSERT_EQ(found, expected >= 0) << "round " << round;
        ExpectOnlyFreeAndForbidden(id, columns, rows);
        if (found) {
            // A path of n steps has n + 1 points, but start and goal in one cell still give two,
            // so a distance of 0 expects 2.
            ASSERT_EQ(path.GetNumber(), std::max(expected + 1, 2)) << "round " << round;
            EXPECT_EQ(path.GetPoint(0).x, float(xs));
            EXPECT_EQ(path.GetPoint(path.GetNumber() - 1).y, float(yg));
            // Consecutive cells are neighbours and free.
            int32_t pi = si, pj = sj;
            for (int32_t k = 1; k < path.GetNumber(); ++k) {
                // Takes the grid's origin, (-40, 16), off the point before dividing, which gives
                // the cell again.
                const int32_t ci = int32_t(path.GetPoint(k).x + 40) / kCell, cj = int32_t(path.GetPoint(k).y - 16) / kCell;
                EXPECT_LE(std::abs(ci - pi), 1);
                EXPECT_LE(std::abs(cj - pj), 1);
                if (!diagonal) {
                    EXPECT_LE(std::abs(ci - pi) + std::abs(cj - pj), 1);
                }
                EXPECT_EQ(MotionGrid_GetCell(id, ci, cj), 0);
                pi = ci;
                pj = cj;
            }
        }
        MotionGrid_Destroy(id);
    }
}

TEST_F(MotionGridTest, QueueGrowsByDoublingAndIsKept)
{
    const int32_t id = MotionGrid_Create(0, 0, 200, 200, 1, 1);
    CPath path;
    ASSERT_TRUE(MotionGrid_Path(id, &path, 0, 0, 199, 199, true));
    const GridSearchQueue& queue = MotionGrid_SearchQueue();
    const size_t size = queue.ring.size();
    EXPECT_GE(size, 4096u);
    EXPECT_EQ(size & (size - 1), 0u) << "a power of two";
    const int32_t* storage = queue.ring.data();
    // The second search must fit in what the first one left: the same storage address shows that
    // the queue was not allocated anew.
    ASSERT_TRUE(MotionGrid_Path(id, &path, 199, 0, 0, 199, false));
    EXPECT_EQ(queue.ring.data(), storage) << "kept between searches";
    // A queue of its own, filled without any search. 5000 entries don't fit in 4096, so the ring
    // ends at 8192, and the pops show that growing keeps the order.
    GridSearchQueue ring;
    for (int32_t k = 0; k < 5000; ++k) ring.Push(k);
    EXPECT_EQ(ring.ring.size(), 8192u);
    for (int32_t k = 0; k < 5000; ++k) ASSERT_EQ(ring.Pop(), k);
}

// Each cell is a filled rectangle of its own; the open batch holds the last
// one drawn, the cell of the last column and row.
TEST_F(MotionGridTest, DrawsACellRectanglePerCellRedOrGreen)
{
    testsupport::UseRecordingDevice();
    for (const bool forbidden : {false, true}) {
        const int32_t id = MotionGrid_Create(10, 20, 2, 3, 8, 4);
        // Marks the last cell drawn, the one whose vertices are still in the open batch.
        if (forbidden) MotionGrid_AddCell(id, 1, 2);
        Graphics::ResetBatchForFrame();
        MotionGrid_Draw(id);
        const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
        ASSERT_EQ(b.v24.size(), 5u);
        EXPECT_EQ(b.type, kPrimTriangleFan);
        // The mask drops the alpha byte. 255 fills the low byte, red; 32768 is 128 in the second
        // byte, green.
        EXPECT_EQ(b.v24[0].colour & 0xFFFFFFu, forbidden ? 255u : 32768u);
        EXPECT_EQ(b.v24[0].x, 18) << "left + column x cell width";
        // The top plus row times cell height: 20 + 2 * 4 = 28.
        EXPECT_EQ(b.v24[0].y, 28);
        MotionGrid_Destroy(id);
    }
    DrawState_Reset();
}

TEST_F(MotionGridTest, ExportsToAScriptGridOfTheSameSize)
{
    const int32_t id = MotionGrid_Create(0, 0, 3, 2, 4, 4);
    MotionGrid_AddCell(id, 2, 1);
    const int32_t same = DsGridCreate(3, 2);
    // Has as many cells as the source but with the sides swapped, so comparing the cell count
    // alone would let it through.
    const int32_t other = DsGridCreate(2, 3);
    MotionGrid_ToDsGrid(id, same);
    int32_t count = 0;
    CDS_Grid* grid = GetDsGridPool(&count)[same];
    EXPECT_EQ(grid->Get(2, 1)->real, -1);
    EXPECT_EQ(grid->Get(0, 0)->real, 0);
    EXPECT_EQ(testsupport::RaisedMessage([&] { MotionGrid_ToDsGrid(id, other); }),
              "Error, grid sizes do not match (mp_grid_to_ds_grid) ");
    EXPECT_EQ(testsupport::RaisedMessage([&] { MotionGrid_ToDsGrid(id + 1, same); }),
              "Invalid source or destination grid");
    EXPECT_EQ(testsupport::RaisedMessage([&] { MotionGrid_ToDsGrid(id, 99); }), "Invalid source or destination grid");
    // TearDown frees motion grids, not script grids, so these two are destroyed here.
    DsGrid_Destroy(same);
    DsGrid_Destroy(other);
}

}  // namespace
