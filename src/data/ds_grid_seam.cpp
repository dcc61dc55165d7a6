/*
 * Keeps grids in one process-wide vector of owning pointers, in which a grid's index is its
 * position. Both setters find their cell through DsGridSeam_Get plus a range check, so a bad index
 * and a bad coordinate both end in false. DsGridSeam_Reset destroys every grid, so pointers from
 * DsGridSeam_Get end there and numbering starts again at 0.
 */
#include "data/ds_grid_seam.h"

#include <memory>

// Minimal: stands in for the grid pool until the data-structures subsystem
// provides it.
namespace {

std::vector<std::unique_ptr<DsGridSeamGrid>>& Pool()
{
    static std::vector<std::unique_ptr<DsGridSeamGrid>> pool;
    return pool;
}

DsGridSeamCell* Cell(int index, int x, int y)
{
    DsGridSeamGrid* grid = const_cast<DsGridSeamGrid*>(DsGridSeam_Get(index));
    if (!grid || x < 0 || y < 0 || x >= grid->width || y >= grid->height) return nullptr;
    return &grid->cells[static_cast<size_t>(y) * grid->width + x];
}

}  // namespace

int DsGridCreate(int width, int height)
{
    // Dividing the limit keeps width * height from overflowing an int: with height 1024 the widest
    // grid is 67108864 / 1024 = 65536. A zero side passes and gives a grid without cells.
    if (width < 0 || height < 0 || (height > 0 && width > (1 << 26) / height)) return -1;
    auto grid = std::make_unique<DsGridSeamGrid>();
    grid->width = width;
    grid->height = height;
    grid->cells.resize(static_cast<size_t>(width) * height);
    auto& pool = Pool();
    for (size_t i = 0; i < pool.size(); ++i) {
        if (!pool[i]) {
            pool[i] = std::move(grid);
            return static_cast<int>(i);
        }
    }
    pool.push_back(std::move(grid));
    return static_cast<int>(pool.size() - 1);
}

bool DsGrid_Exists(int index)
{
    return DsGridSeam_Get(index) != nullptr;
}

bool DsGrid_SetCellString(int index, int x, int y, const char* utf8)
{
    DsGridSeamCell* cell = Cell(index, x, y);
    if (!cell) return false;
    cell->isString = true;
    cell->real = 0.0;
    // Null text is stored as an empty string.
    cell->text = utf8 ? utf8 : "";
    return true;
}

bool DsGrid_SetCellReal(int index, int x, int y, double value)
{
    DsGridSeamCell* cell = Cell(index, x, y);
    if (!cell) return false;
    cell->isString = false;
    cell->real = value;
    cell->text.clear();
    return true;
}

const DsGridSeamGrid* DsGridSeam_Get(int index)
{
    auto& pool = Pool();
    if (index < 0 || static_cast<size_t>(index) >= pool.size()) return nullptr;
    return pool[static_cast<size_t>(index)].get();
}

int DsGridSeam_Count()
{
    int count = 0;
    for (const auto& grid : Pool()) count += grid ? 1 : 0;
    return count;
}

void DsGridSeam_Reset()
{
    Pool().clear();
}
