/*
 * Writes short CSV texts to a temporary file, loads them as grids and compares the cells. Each
 * test hands its text to Load, which returns a pool index or -1, and then looks at the grid
 * through that index. The grid pool is global, so it is emptied before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/csv_load.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "vm/value_compare.h"

namespace {

class CsvTest : public ::testing::Test {
protected:
    void SetUp() override { Ds_FreeAll(); }
    void TearDown() override
    {
        std::remove(path_.c_str());
        Ds_FreeAll();
    }
    int Load(const std::string& content)
    {
        FILE* f = std::fopen(path_.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return Csv_Load(path_.c_str());
    }
    // Renders one row as text. A cell that is not a string comes out as "<real ...>", so a cell
    // the loader never filled cannot be mistaken for the text "0".
    static std::vector<std::string> Row(int grid, int row)
    {
        const CDS_Grid* g = DsGridPool.At(grid);
        std::vector<std::string> out;
        for (int x = 0; x < g->Width(); ++x) {
            const RValue& cell = *g->Get(x, row);
            out.push_back(cell.Kind() == VALUE_STRING ? RValue_GetStringOrEmpty(cell)
                                                      : "<real " + std::to_string(cell.real) + ">");
        }
        return out;
    }
    // The process id keeps test runs at the same time from overwriting each other's file.
    std::string path_ = ::testing::TempDir() + "kv_csv_" + std::to_string(getpid()) + ".csv";
};

TEST_F(CsvTest, EmptyMiddleFieldIsEmptyString)
{
    int grid = Load("a,,c\n");
    ASSERT_GE(grid, 0);
    EXPECT_EQ(DsGridPool.At(grid)->Height(), 1);
    EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{"a", "", "c"}));
}

TEST_F(CsvTest, QuotedCommaAndDoubledQuote)
{
    // A comma inside quotes does not split the field, and two quotes in a row stand for one. The 2
    // is stored as text, not as a number.
    int grid = Load("\"x,y\"\"z\",2\r\n");
    ASSERT_GE(grid, 0);
    EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{"x,y\"z", "2"}));
}

TEST_F(CsvTest, WidthComesFromFirstLineAndExtraFieldsAreDropped)
{
    // The first line has two fields, so the 5 and 6 of the second line have no column to go to.
    int grid = Load("1,2\n3,4,5,6\n7\n");
    ASSERT_GE(grid, 0);
    const CDS_Grid* g = DsGridPool.At(grid);
    EXPECT_EQ(g->Width(), 2);
    EXPECT_EQ(g->Height(), 3);
    EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"3", "4"}));
    // A short line leaves the rest of its row as the grid made it.
    EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{"7", "<real 0.000000>"}));
}

TEST_F(CsvTest, RunsOfLineEndsAreOneAndLeadingOnesAreSkipped)
{
    // Carriage returns and line feeds mix freely in a run, so the four between a and b add no
    // empty rows. The last line counts although nothing ends it.
    int grid = Load("\r\n\r\na\r\r\n\nb\rc");
    ASSERT_GE(grid, 0);
    EXPECT_EQ(DsGridPool.At(grid)->Height(), 3);
    EXPECT_EQ(Row(grid, 0)[0], "a");
    EXPECT_EQ(Row(grid, 1)[0], "b");
    EXPECT_EQ(Row(grid, 2)[0], "c");
}

TEST_F(CsvTest, NothingToReadGivesMinusOneAndNoGrid)
{
    EXPECT_EQ(Load("\r\n\n\r"), -1);
    EXPECT_EQ(Load(""), -1);
    // Load writes the file anew each time, so it is removed here to test a path that cannot be
    // opened.
    std::remove(path_.c_str());
    EXPECT_EQ(Csv_Load(path_.c_str()), -1);
    EXPECT_EQ(DsGrids_CountUsed(nullptr), 0);
}

TEST_F(CsvTest, LoneQuoteInsideFieldDisappears)
{
    int grid = Load("ab\"c,\"\"\n");
    ASSERT_GE(grid, 0);
    // The lone quote sets the pending flag; the empty quoted field closes.
    EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{"abc", ""}));
}

}  // namespace
