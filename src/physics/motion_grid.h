// Motion-planning grids: a rectangle of the room in equal cells, each free
// (0) or forbidden (-1), searched breadth-first for a route between two room
// positions. Grids are addressed by the index the table hands out; every
// operation on an index without a grid does nothing or answers -1 / false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CInstance;
class CPath;

// The ring of cell indices every search shares: a power-of-two size, grown by
// doubling and kept between searches.
struct GridSearchQueue {
    std::vector<int32_t> ring;
    uint32_t head = 0, tail = 0, count = 0;

    void Reset() { head = tail = count = 0; }
    void Push(int32_t cell);
    int32_t Pop();
};

class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
    virtual ~CGrid() = default;

    // Cell of column i and row j: entry i x rows + j.
    int32_t& At(int32_t i, int32_t j) { return cells[size_t(i) * size_t(rows) + size_t(j)]; }
    bool Inside(int32_t i, int32_t j) const { return i >= 0 && i < columns && j >= 0 && j < rows; }
    // Fills `path` with the route from (xs, ys) to (xg, yg) through cell
    // centres; false (path untouched) when there is none.
    bool ComputePath(CPath* path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool diagonal);

    int32_t left, top, cellWidth, cellHeight, columns, rows;
    std::vector<int32_t> cells;
    int32_t cellCount;

private:
    bool CellOf(int32_t x, int32_t y, int32_t* i, int32_t* j) const;
};

// -1 when a size or count is 0 or less, or the cell count passes int32.
int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight);
void MotionGrid_Destroy(int32_t id);
void MotionGrid_ClearAll(int32_t id);
void MotionGrid_ClearCell(int32_t id, int32_t column, int32_t row);
void MotionGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddCell(int32_t id, int32_t column, int32_t row);
void MotionGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddInstances(int32_t id, CInstance* instance, bool precise);
// The cell's value; -1 outside (or without the grid).
int32_t MotionGrid_GetCell(int32_t id, int32_t column, int32_t row);
bool MotionGrid_Path(int32_t id, CPath* path, int32_t xStart, int32_t yStart, int32_t xGoal, int32_t yGoal,
                     bool diagonal);
void MotionGrid_Draw(int32_t id);
void MotionGrid_ToDsGrid(int32_t grid, int32_t dsGrid);
int32_t MotionGrid_CountUsed();
// Slots of the table, live and emptied.
int32_t MotionGrid_SlotCount();
CGrid* MotionGrid_Get(int32_t id);
void MotionGrid_FreeAll();

// The shared search ring (for the benchmarks: no allocation after the first
// search).
const GridSearchQueue& MotionGrid_SearchQueue();
