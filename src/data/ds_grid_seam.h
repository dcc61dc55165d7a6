// The grid services that core loaders call (load_csv fills a new ds_grid).
//
// Minimal: the data-structures subsystem replaces this file with the real
// grid pool. Until then grids are recorded in a small in-memory table so the
// loaders can be exercised; nothing else reads them.
#pragma once

#include <string>
#include <vector>

// Makes a grid of width x height in the first free pool slot (or appended)
// and gives its index; -1 for a size that cannot be made.
int DsGridCreate(int width, int height);

// Whether a grid lives at that pool index.
bool DsGrid_Exists(int index);

// Stores into cell (x, y), replacing its value; false when the grid or the
// cell does not exist.
bool DsGrid_SetCellString(int index, int x, int y, const char* utf8);
bool DsGrid_SetCellReal(int index, int x, int y, double value);

// ---- minimal-form inspection, for tests ----------------------------------
struct DsGridSeamCell {
    bool isString = false;
    double real = 0.0;  // a new grid's cells hold the real 0
    std::string text;
};

struct DsGridSeamGrid {
    int width = 0;
    int height = 0;
    std::vector<DsGridSeamCell> cells;  // cell (x, y) at y * width + x
};

// The grid at that index, or null.
const DsGridSeamGrid* DsGridSeam_Get(int index);
// Number of grids made since the last reset.
int DsGridSeam_Count();
// Forgets every grid.
void DsGridSeam_Reset();
