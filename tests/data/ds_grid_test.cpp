// CDS_Grid: cell operations, region and disk bounds, block copies, statistics,
// searches, resize and sorting by a column.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

#include "core/console.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "data/ds_test_values.h"
#include "vm/runtime_error.h"
#include "support/recording_console.h"

namespace {

using testsupport::RecordingConsole;

class DsGridTest : public ::testing::Test {
protected:
    // Grid messages go to the global console, so it is swapped for a recorder whose text the tests
    // can read.
    void SetUp() override {
        saved_ = OutputConsole;
        OutputConsole = &console;
    }
    void TearDown() override {
        // Put back before the recorder, a member of this fixture, is destroyed and the global
        // pointer is left dangling.
        OutputConsole = saved_;
        Ds_FreeAll();
    }
    // Cells touched by a write of 1 over a grid of zeros.
    static std::set<std::pair<int, int>> Touched(const CDS_Grid& g) {
        std::set<std::pair<int, int>> out;
        for (int x = 0; x < g.Width(); ++x) {
            for (int y = 0; y < g.Height(); ++y) {
                if (g.Get(x, y)->real != 0) out.insert({x, y});
            }
        }
        return out;
    }
    RecordingConsole console;

private:
    tagIConsole* saved_ = nullptr;
};

TEST_F(DsGridTest, CellOperations) {
    CDS_Grid g(2, 2);
    g.Set(0, 0, DsText("a"));
    g.ApplyAt(0, DS_CELL_ADD, 0, 0, DsText("b"));
    EXPECT_EQ(DsTextOf(*g.Get(0, 0)), "ab");
    // Adding a number to a text cell does not join them: "ab" is replaced by the real 1.
    g.ApplyAt(0, DS_CELL_ADD, 0, 0, DsReal(1));
    EXPECT_EQ(g.Get(0, 0)->kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(g.Get(0, 0)->real, 1);
    g.Set(1, 0, DsText("a"));
    // Multiplying a text cell by a number leaves the text as it was.
    g.ApplyAt(0, DS_CELL_MULTIPLY, 1, 0, DsReal(2));
    EXPECT_EQ(DsTextOf(*g.Get(1, 0)), "a");
    g.Set(0, 1, DsReal(3));
    g.ApplyAt(0, DS_CELL_ADD, 0, 1, DsInt32(4));
    g.ApplyAt(0, DS_CELL_MULTIPLY, 0, 1, DsReal(2));
    // (3 + 4) * 2 = 14, with the int32 operand added as a number.
    EXPECT_EQ(g.Get(0, 1)->real, 14);
    EXPECT_THROW(g.ApplyAt(0, DS_CELL_ADD, 0, 1, DsUndefined()), QvZSLException);
}

// Decision: the concatenation is kept whole; a cut at 1,023 bytes would lose text.
TEST_F(DsGridTest, StringAddKeepsLongTextWhole) {
    CDS_Grid g(1, 1);
    // Two halves of 800 characters make 1600, well past 1,023.
    const std::string half(800, 'x');
    g.Set(0, 0, DsText(half));
    g.ApplyAt(0, DS_CELL_ADD, 0, 0, DsText(half));
    EXPECT_EQ(DsTextOf(*g.Get(0, 0)).size(), 1600u);
}

TEST_F(DsGridTest, WriteOutsideIsReportedAndChangesNothing) {
    CDS_Grid g(3, 2);
    // The first argument is the number printed in the report, as this grid is not in the pool.
    // Column 3 is the first one past a width of 3.
    g.ApplyAt(7, DS_CELL_ADD, 3, 1, DsReal(1));
    g.ApplyAt(7, DS_CELL_ADD, -1, 0, DsReal(1));
    EXPECT_EQ(console.text,
              "Grid 7, index out of bounds writing [3,1] - size is [3,2]\n"
              "Grid 7, index out of bounds writing [-1,0] - size is [3,2]\n");
    EXPECT_TRUE(Touched(g).empty());
    EXPECT_FALSE(g.Set(3, 0, DsReal(1)));
}

TEST_F(DsGridTest, RegionCornersInAnyOrderAreClamped) {
    CDS_Grid g(4, 4);
    // The corners sort to x -3..5 and y 2..5, then are cut to the grid, leaving x 0..3 and y 2..3,
    // eight cells.
    g.ApplyRegion(DS_CELL_SET, 5, 5, -3, 2, DsReal(1));
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x <= 3; ++x) for (int y = 2; y <= 3; ++y) expected.insert({x, y});
    EXPECT_EQ(Touched(g), expected);
}

TEST_F(DsGridTest, DiskBounds) {
    struct Case { double cx, cy, r; std::set<std::pair<int, int>> cells; };
    // A cell is in the disk if its whole-number position is no further than r from the centre.
    // With r 1 the direct neighbours count and the diagonals, about 1.41 away, do not; with r 1.5
    // they do. Around (2.5, 2.5) the nearest cells are about 0.71 away, so r 0.5 catches none. The
    // huge centre must give an empty area although it fits no integer.
    const Case cases[] = {
        {2, 2, 1, {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}},
        {2, 2, 0, {{2, 2}}},
        {2.5, 2.5, 0.5, {}},
        {0, 0, 1.5, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {1e300, 2, 1, {}},
    };
    for (const Case& c : cases) {
        CDS_Grid g(5, 5);
        g.ApplyDisk(DS_CELL_SET, c.cx, c.cy, c.r, DsReal(1));
        EXPECT_EQ(Touched(g), c.cells) << c.cx << "," << c.cy << " r " << c.r;
    }
}

TEST_F(DsGridTest, OverlappingBlockCopyMovesTheWholeBlock) {
    CDS_Grid g(4, 4);
    // Every cell gets its own value, such as 22 at (2,1), and the + 1 keeps (0,0) different from
    // an empty cell.
    for (int x = 0; x < 3; ++x) for (int y = 0; y < 3; ++y) g.Set(x, y, DsReal(10 * x + y + 1));
    // The target overlaps the source, so the copy must start at the far corner. Starting at (0,0)
    // would put 1 over the 12 at (1,1) before that cell had been read.
    g.ApplyGridRegion(DS_CELL_SET, g, 0, 0, 2, 2, 1, 1);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) EXPECT_EQ(g.Get(x + 1, y + 1)->real, 10 * x + y + 1) << x << "," << y;
    }
    // And back up-left: ascending order this time.
    g.ApplyGridRegion(DS_CELL_SET, g, 1, 1, 3, 3, 0, 0);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) EXPECT_EQ(g.Get(x, y)->real, 10 * x + y + 1) << x << "," << y;
    }
    CDS_Grid small(2, 2);
    // Only source column 0 fits, landing in column 1: its 1 and 2 are added to zeros. Source
    // column 1 would land in column 2, outside the small grid.
    small.ApplyGridRegion(DS_CELL_ADD, g, 0, 0, 3, 3, 1, 0);  // only pairs inside both
    EXPECT_EQ(small.Get(1, 0)->real, 1);
    EXPECT_EQ(small.Get(1, 1)->real, 2);
    EXPECT_EQ(small.Get(0, 0)->real, 0);
}

TEST_F(DsGridTest, SumMeanAndExtremes) {
    CDS_Grid g(3, 1);
    g.Set(0, 0, DsReal(1));
    g.Set(1, 0, DsReal(2));
    g.Set(2, 0, DsInt32(3));
    // The int32 cell is left out of the mean, (1 + 2) / 2 = 1.5, but counted in the region sum, 1
    // + 2 + 3 = 6. Both disk forms leave it out, so the disk sum is 3.
    EXPECT_EQ(g.GetMean(0, 0, 2, 0), 1.5);
    EXPECT_EQ(g.GetSum(0, 0, 2, 0), 6);
    EXPECT_EQ(g.GetDiskSum(1, 0, 1), 3);
    EXPECT_EQ(g.GetDiskMean(1, 0, 5), 1.5);
    DsHeld out;
    g.GetMax(&out, 0, 0, 2, 0);
    // The largest cell is copied with its own kind, so the int32 3 does not turn into a real.
    EXPECT_EQ(out->Kind(), uint32_t(VALUE_INT32));
    g.GetMin(&out, 2, 0, 0, 0);
    EXPECT_EQ(out->real, 1);
    g.GetDiskMax(&out, 0, 0, 1);
    EXPECT_EQ(out->real, 2);
    // Reals next to int32 cells do not count as a mix; the warning below needs a text cell.
    EXPECT_TRUE(console.text.empty());
    g.Set(1, 0, DsText("x"));
    g.GetMin(&out, 0, 0, 2, 0);
    EXPECT_EQ(console.text, "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n");
    DsHeld preset;
    g.GetMax(&preset, 5, 5, 6, 6);  // nothing in the area: left as preset
    EXPECT_EQ(preset->kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_THROW(g.GetSum(0, 0, 2, 0), QvZSLException);  // the text cell is not a number
}

// Both matches lie in the area. With x as the outer loop (1,2) is met before (2,0), so X gives 1
// and Y gives 2; going row by row would find (2,0) first.
TEST_F(DsGridTest, SearchesFirstMatchXOuter) {
    CDS_Grid g(3, 3);
    g.Set(2, 0, DsText("t"));
    g.Set(1, 2, DsText("t"));
    EXPECT_EQ(g.ValueX(0, 0, 2, 2, DsText("t")), 1);
    EXPECT_EQ(g.ValueY(0, 0, 2, 2, DsText("t")), 2);
    EXPECT_EQ(g.ValueExists(0, 0, 2, 2, DsText("t")), 1);
    EXPECT_EQ(g.ValueX(0, 0, 2, 2, DsText("absent")), -1);
    EXPECT_EQ(g.ValueY(0, 0, 2, 2, DsText("absent")), -1);
    EXPECT_EQ(g.ValueDiskX(2, 0, 0.5, DsText("t")), 2);
    EXPECT_EQ(g.ValueDiskExists(0, 0, 1, DsText("t")), 0);
    // The disk reaches (1,2), one step away, but not (2,0), which is on the diagonal.
    EXPECT_EQ(g.ValueDiskY(1, 1, 1, DsText("t")), 2);
}

TEST_F(DsGridTest, ResizeKeepsTheOverlap) {
    CDS_Grid g(3, 3);
    // Each text names its own cell, so a value that lands in the wrong place after the change of
    // height is noticed.
    for (int x = 0; x < 3; ++x) for (int y = 0; y < 3; ++y) g.Set(x, y, DsText(std::to_string(x) + std::to_string(y)));
    // Column 2 is lost, rows 0 to 2 are kept, and the new row 3 starts as zeros.
    ASSERT_TRUE(g.Resize(2, 4));
    EXPECT_EQ(g.Width(), 2);
    EXPECT_EQ(g.Height(), 4);
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 3; ++y) EXPECT_EQ(DsTextOf(*g.Get(x, y)), std::to_string(x) + std::to_string(y));
        EXPECT_EQ(g.Get(x, 3)->real, 0);
    }
}

TEST_F(DsGridTest, SortByColumnMovesWholeRows) {
    CDS_Grid g(2, 4);
    // The smallest key, 1, is in row1, then 2 in row3, 3 in row0 and 4 in row2, which gives the
    // ascending order below.
    const double keys[] = {3, 1, 4, 2};
    for (int y = 0; y < 4; ++y) {
        g.Set(0, y, DsText("row" + std::to_string(y)));
        g.Set(1, y, DsReal(keys[y]));
    }
    // There is no column 5, so the call leaves the rows in place.
    g.SortByColumn(5, 1);
    EXPECT_EQ(DsTextOf(*g.Get(0, 0)), "row0");
    g.SortByColumn(1, 1);
    const char* ascending[] = {"row1", "row3", "row0", "row2"};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(DsTextOf(*g.Get(0, y)), ascending[y]);
    // A second argument of -1 sorts downwards, so row2 with key 4 comes first.
    g.SortByColumn(1, -1);
    EXPECT_EQ(DsTextOf(*g.Get(0, 0)), "row2");
    // Texts against numbers: not a strict order, still every row kept.
    g.Set(1, 2, DsText("n"));
    g.SortByColumn(1, 1);
    // Four different names in the set mean that no row was lost or written twice.
    std::set<std::string> rows;
    for (int y = 0; y < 4; ++y) rows.insert(DsTextOf(*g.Get(0, y)));
    EXPECT_EQ(rows.size(), 4u);
}

TEST_F(DsGridTest, ShuffleClearCopyAndOversize) {
    CDS_Grid g(4, 4);
    for (int i = 0; i < 16; ++i) g.Set(i % 4, i / 4, DsReal(i));
    g.Shuffle();
    // The order after a shuffle cannot be predicted, so the test checks that the sixteen different
    // values are all still there.
    std::set<double> seen;
    for (int x = 0; x < 4; ++x) for (int y = 0; y < 4; ++y) seen.insert(g.Get(x, y)->real);
    EXPECT_EQ(seen.size(), 16u);
    CDS_Grid copy(1, 1);
    // The target starts as 1 by 1 and takes on the size of the source along with its cells.
    copy.Copy(g);
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.Get(3, 3)->real, g.Get(3, 3)->real);
    copy.Clear(DsText("z"));
    EXPECT_EQ(DsTextOf(*copy.Get(2, 1)), "z");
    // 2^20 times 2^20 is 2^40 cells, too many for a 32-bit count, and creation fails with -1.
    EXPECT_EQ(DsGridCreate(1 << 20, 1 << 20), -1);
    // A width of 0 is allowed: the grid gets a pool index and keeps its height, but it has no
    // cells, so even (0,0) gives null.
    const int32_t empty = DsGridCreate(0, 5);
    ASSERT_GE(empty, 0);
    EXPECT_EQ(DsGridPool.At(empty)->Height(), 5);
    EXPECT_EQ(DsGridPool.At(empty)->Get(0, 0), nullptr);
}

}  // namespace
