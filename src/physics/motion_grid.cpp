/*
 * Keeps a table of room grids, marks their cells free or forbidden, and finds routes across them.
 * A caller creates a grid, keeps its index, blocks cells by cell, rectangle or instance box, then
 * asks for a path. The search writes its distances into the same cells that hold the 0 and -1
 * marks, and wipes them before it returns. All grids share one search queue, so two searches must
 * not overlap. Every index goes through one lookup that answers null for a bad or emptied slot.
 */
#include "physics/motion_grid.h"

#include <algorithm>
#include <memory>

#include "core/value.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "game/instance.h"
#include "game/instance_bbox.h"
#include "game/instance_collision.h"
#include "gfx/draw_primitives.h"
#include "physics/path.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "vm/runtime_error.h"

namespace {

// Must be a power of two, since the queue wraps its positions with size - 1 as a mask.
constexpr uint32_t kFirstQueueSize = 4096;
constexpr uint32_t kRed = 255;
constexpr uint32_t kGreen = 32768;

// Owns the grids; the position is the public index and a null entry is a slot waiting for reuse.
// Entries are not erased one by one, as that would shift the indices callers hold.
std::vector<std::unique_ptr<CGrid>> s_grids;
GridSearchQueue s_searchQueue;

CGrid* Grid(int32_t id)
{
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // a huge number.
    if (id < 0 || size_t(id) >= s_grids.size()) return nullptr;
    return s_grids[size_t(id)].get();
}

// Columns (or rows) first..last of a room span, clamped to 0..count-1; false
// when the span misses the grid.
bool Span(int64_t a, int64_t b, int32_t origin, int32_t size, int32_t count, int32_t* first, int32_t* last)
{
    // Either corner may come first, and 64-bit arithmetic keeps the subtraction from overflowing.
    // With origin 100, size 32 and count 10, the span 150..90 gives lo = 0 and hi = 1.
    const int64_t lo = (std::min(a, b) - origin) / size;
    const int64_t hi = (std::max(a, b) - origin) / size;
    if (hi < 0 || lo >= count) return false;
    *first = int32_t(std::max<int64_t>(lo, 0));
    *last = int32_t(std::min<int64_t>(hi, count - 1));
    return true;
}

void FillRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value)
{
    CGrid* g = Grid(id);
    if (!g) return;
    int32_t i0, i1, j0, j1;
    // Span writes its outputs only when it returns true, so both calls must succeed before the
    // loop uses them. Both ends are inclusive.
    if (!Span(x1, x2, g->left, g->cellWidth, g->columns, &i0, &i1)) return;
    if (!Span(y1, y2, g->top, g->cellHeight, g->rows, &j0, &j1)) return;
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j) g->At(i, j) = value;
}

void SetCell(int32_t id, int32_t column, int32_t row, int32_t value)
{
    CGrid* g = Grid(id);
    if (g && g->Inside(column, row)) g->At(column, row) = value;
}

}  // namespace

void GridSearchQueue::Push(int32_t cell)
{
    // The ring is allocated on first use. Later it counts as full while one slot is still empty,
    // because head == tail has to mean empty; 4096 slots therefore hold 4095 cells.
    if (ring.empty()) {
        ring.assign(kFirstQueueSize, 0);
    } else if (((tail + 1) & uint32_t(ring.size() - 1)) == head) {
        const uint32_t size = uint32_t(ring.size()), mask = size - 1;
        std::vector<int32_t> grown(size_t(size) * 2);
        // Copies in queue order from head, which unrolls a wrapped ring. A plain resize would
        // leave the wrapped part in front of older entries and break the breadth-first order.
        for (uint32_t k = 0; k < count; ++k) grown[k] = ring[(head + k) & mask];
        ring.swap(grown);
        head = 0;
        tail = count;
    }
    ring[tail] = cell;
    tail = (tail + 1) & uint32_t(ring.size() - 1);
    ++count;
}

// Has no test for an empty ring: the caller checks count first, as the search loop does.
int32_t GridSearchQueue::Pop()
{
    const int32_t cell = ring[head];
    head = (head + 1) & uint32_t(ring.size() - 1);
    --count;
    return cell;
}

// Relies on the checks in MotionGrid_Create: the int32 product for cellCount is taken without a
// test of its own. All cells start free.
CGrid::CGrid(int32_t left_, int32_t top_, int32_t columns_, int32_t rows_, int32_t cellWidth_, int32_t cellHeight_)
    : left(left_), top(top_), cellWidth(cellWidth_), cellHeight(cellHeight_), columns(columns_), rows(rows_),
      cells(size_t(columns_) * size_t(rows_), 0), cellCount(columns_ * rows_)
{
}

// Turns a room position into a cell, and also answers false when that cell is forbidden. The right
// and bottom edges lie outside: with left 0 and 10 columns of 32, x = 319 is column 9 and x = 320
// is refused. The range tests come before the division, which would otherwise round a small
// negative offset to cell 0.
bool CGrid::CellOf(int32_t x, int32_t y, int32_t* i, int32_t* j) const
{
    if (x < left || int64_t(x) >= int64_t(left) + int64_t(columns) * cellWidth) return false;
    if (y < top || int64_t(y) >= int64_t(top) + int64_t(rows) * cellHeight) return false;
    *i = int32_t((int64_t(x) - left) / cellWidth);
    *j = int32_t((int64_t(y) - top) / cellHeight);
    return cells[size_t(*i) * size_t(rows) + size_t(*j)] >= 0;
}

// Breadth-first flood from the start, then a walk back from the goal along falling distances.
// Nothing has been marked yet when the first test fails, so that return needs no cleanup.
bool CGrid::ComputePath(CPath* path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool diagonal)
{
    int32_t si, sj, gi, gj;
    if (!path || !CellOf(xs, ys, &si, &sj) || !CellOf(xg, yg, &gi, &gj)) return false;
    const int32_t goal = gi * rows + gj;
    s_searchQueue.Reset();
    // Distances start at 1 because 0 means free and unvisited. A cell is marked as it is queued,
    // so it enters the queue once per search.
    At(si, sj) = 1;
    s_searchQueue.Push(si * rows + sj);
    bool found = false;
    auto free = [this](int32_t i, int32_t j) { return Inside(i, j) && At(i, j) == 0; };
    while (s_searchQueue.count > 0) {
        const int32_t cell = s_searchQueue.Pop();
        if (cell == goal) {
            found = true;
            break;
        }
        const int32_t i = cell / rows, j = cell % rows;
        const int32_t next = cells[size_t(cell)] + 1;
        // All eight neighbours are read before any is marked. Marking the left cell first would
        // make it look taken and wrongly rule out the diagonals beside it.
        const bool l = free(i - 1, j), r = free(i + 1, j), u = free(i, j - 1), d = free(i, j + 1);
        const bool ld = free(i - 1, j + 1), lu = free(i - 1, j - 1), rd = free(i + 1, j + 1), ru = free(i + 1, j - 1);
        auto reach = [this, next](int32_t ci, int32_t cj) {
            At(ci, cj) = next;
            s_searchQueue.Push(ci * rows + cj);
        };
        if (l) reach(i - 1, j);
        if (r) reach(i + 1, j);
        if (u) reach(i, j - 1);
        if (d) reach(i, j + 1);
        // A diagonal move also needs both cells beside it to be free at this moment, so the flood
        // does not slip between two blocked corners.
        if (diagonal) {
            if (ld && l && d) reach(i - 1, j + 1);
            if (lu && l && u) reach(i - 1, j - 1);
            if (rd && r && d) reach(i + 1, j + 1);
            if (ru && r && u) reach(i + 1, j - 1);
        }
    }
    if (found) {
        // The route from the goal back to the start, reversed at the end; the
        // path takes it in one go (straight, open, every speed 100).
        std::vector<PathControlPoint> route;
        route.push_back({float(xg), float(yg), 100.0f});
        // The four straight moves come first: they win over a diagonal with the same distance, and
        // a search without diagonals uses just those four.
        static const int32_t kTrace[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        const int32_t steps = diagonal ? 8 : 4;
        int32_t i = gi, j = gj;
        // Each move goes to a neighbour whose distance is one less. A goal marked 4 leads through
        // 3 and 2 to the start at 1, giving four points: the exact goal, two cell centres and the
        // exact start. When start and goal share a cell the loop is skipped and two points remain.
        while (!(i == si && j == sj)) {
            const int32_t want = At(i, j) - 1;
            int32_t k = 0;
            while (k < steps && !(Inside(i + kTrace[k][0], j + kTrace[k][1]) &&
                                  At(i + kTrace[k][0], j + kTrace[k][1]) == want))
                ++k;
            if (k == steps) break;  // cannot happen: every reached cell has a parent one less
            i += kTrace[k][0];
            j += kTrace[k][1];
            if (i == si && j == sj) break;
            // Centre of the cell: with left 0 and width 32, column 2 gives 2 x 32 + 16 = 80.
            route.push_back({float(int64_t(i) * cellWidth + left + cellWidth / 2),
                             float(int64_t(j) * cellHeight + top + cellHeight / 2), 100.0f});
        }
        route.push_back({float(xs), float(ys), 100.0f});
        std::reverse(route.begin(), route.end());
        path->ClearPoints();
        // Hands the path its own precision back, so that setting survives the new points.
        path->LoadFromChunk(0, false, path->GetPrecision(), route.data(), int32_t(route.size()));
    }
    // Runs after failed searches too. Distances left behind would count as occupied in the next
    // search; the -1 marks stay.
    for (int32_t& c : cells)
        if (c > 0) c = 0;
    return found;
}

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight)
{
    // Sizes and counts must be positive and the cells must be countable in
    // 32 bits: the room-to-cell divisions and the cell indices rely on it.
    if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0) return -1;
    // Widened before multiplying, so 50000 x 50000 is seen as 2.5 billion and refused instead of
    // wrapping.
    if (int64_t(columns) * rows > INT32_MAX) return -1;
    auto grid = std::make_unique<CGrid>(left, top, columns, rows, cellWidth, cellHeight);
    // The lowest emptied slot is reused first, so an index kept after its grid was destroyed may
    // later name a different grid.
    for (size_t i = 0; i < s_grids.size(); ++i) {
        if (!s_grids[i]) {
            s_grids[i] = std::move(grid);
            return int32_t(i);
        }
    }
    s_grids.push_back(std::move(grid));
    return int32_t(s_grids.size() - 1);
}

void MotionGrid_Destroy(int32_t id)
{
    // Empties the slot but keeps it, so the other indices stay valid.
    if (Grid(id)) s_grids[size_t(id)].reset();
}

void MotionGrid_ClearAll(int32_t id)
{
    // Frees forbidden cells too, not just those set by one kind of call.
    if (CGrid* g = Grid(id)) std::fill(g->cells.begin(), g->cells.end(), 0);
}

void MotionGrid_ClearCell(int32_t id, int32_t column, int32_t row) { SetCell(id, column, row, 0); }
void MotionGrid_AddCell(int32_t id, int32_t column, int32_t row) { SetCell(id, column, row, -1); }

void MotionGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    FillRectangle(id, x1, y1, x2, y2, 0);
}

void MotionGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    FillRectangle(id, x1, y1, x2, y2, -1);
}

// Forbids the cells an instance covers: the whole bounding box, or, when testing precisely, just
// the cells its collision shape touches. It never frees a cell, so a moved instance leaves its old
// marks until they are cleared.
void MotionGrid_AddInstances(int32_t id, CInstance* instance, bool precise)
{
    CGrid* g = Grid(id);
    if (!g || !instance) return;
    // The box may be stale after a change to the instance, so it is refreshed before its corners
    // are read.
    if (instance->flags & kInstBoxDirty) Instance_ComputeBBox(instance, true);
    const int32_t* box = instance->i_bbox;
    int32_t i0, i1, j0, j1;
    if (!Span(box[0], box[2], g->left, g->cellWidth, g->columns, &i0, &i1)) return;
    if (!Span(box[1], box[3], g->top, g->cellHeight, g->rows, &j0, &j1)) return;
    bool test = precise;
    // Without a separate mask the instance's own sprite decides as well: a precise sprite forces
    // the per-cell test even if the caller passed false.
    if (instance->i_maskindex < 0) {
        const CSprite* sprite = Sprite_Lookup(instance->i_spriteindex);
        if (sprite && sprite->precise) test = true;
    }
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            int32_t& cell = g->At(i, j);
            if (!test) {
                cell = -1;
                continue;
            }
            // Already forbidden, so the collision test could not change anything.
            if (cell == -1) continue;
            const float x1 = float(g->left + int64_t(i) * g->cellWidth);
            const float y1 = float(g->top + int64_t(j) * g->cellHeight);
            // One less than the next cell's edge, so neighbours share no pixel: with left 0 and
            // width 32, column 0 tests 0..31 and column 1 tests 32..63.
            const float x2 = float(g->left + int64_t(i + 1) * g->cellWidth - 1);
            const float y2 = float(g->top + int64_t(j + 1) * g->cellHeight - 1);
            if (Instance_CollisionRectangle(instance, x1, y1, x2, y2, true)) cell = -1;
        }
    }
}

int32_t MotionGrid_GetCell(int32_t id, int32_t column, int32_t row)
{
    CGrid* g = Grid(id);
    return g && g->Inside(column, row) ? g->At(column, row) : -1;
}

bool MotionGrid_Path(int32_t id, CPath* path, int32_t xStart, int32_t yStart, int32_t xGoal, int32_t yGoal,
                     bool diagonal)
{
    CGrid* g = Grid(id);
    return g && g->ComputePath(path, xStart, yStart, xGoal, yGoal, diagonal);
}

void MotionGrid_Draw(int32_t id)
{
    CGrid* g = Grid(id);
    if (!g) return;
    for (int32_t i = 0; i < g->columns; ++i) {
        for (int32_t j = 0; j < g->rows; ++j) {
            const uint32_t c = g->At(i, j) < 0 ? kRed : kGreen;
            Draw_RectangleColour(float(g->left + int64_t(i) * g->cellWidth), float(g->top + int64_t(j) * g->cellHeight),
                                 float(g->left + int64_t(i + 1) * g->cellWidth),
                                 float(g->top + int64_t(j + 1) * g->cellHeight), c, c, c, c, false);
        }
    }
}

void MotionGrid_ToDsGrid(int32_t grid, int32_t dsGrid)
{
    CGrid* g = Grid(grid);
    int32_t poolCount = 0;
    CDS_Grid** pool = GetDsGridPool(&poolCount);
    // The index is checked against the pool before it is read, and the entry itself may still be
    // null.
    CDS_Grid* target = (dsGrid >= 0 && dsGrid < poolCount && pool) ? pool[dsGrid] : nullptr;
    if (!g || !target) {
        RaiseRuntimeError("Invalid source or destination grid");
        return;
    }
    // Sizes must match exactly; on a mismatch nothing is copied.
    if (target->Width() != g->columns || target->Height() != g->rows) {
        RaiseRuntimeError("Error, grid sizes do not match (mp_grid_to_ds_grid) ");
        return;
    }
    RValue value{};
    value.kind = VALUE_REAL;
    for (int32_t i = 0; i < g->columns; ++i) {
        for (int32_t j = 0; j < g->rows; ++j) {
            // Cells arrive as reals, 0 for free and -1 for forbidden, with columns as the first
            // index.
            value.real = double(g->At(i, j));
            target->Set(i, j, value);
        }
    }
}

// Counts live grids: after three creations and one destruction this is 2 while the slot count is
// 3.
int32_t MotionGrid_CountUsed()
{
    return int32_t(std::count_if(s_grids.begin(), s_grids.end(), [](const auto& g) { return g != nullptr; }));
}

int32_t MotionGrid_SlotCount() { return int32_t(s_grids.size()); }

// The table keeps ownership. The pointer survives growth of the table, but not the grid's
// destruction or MotionGrid_FreeAll.
CGrid* MotionGrid_Get(int32_t id) { return Grid(id); }

void MotionGrid_FreeAll()
{
    s_grids.clear();
    s_grids.shrink_to_fit();
    // Drops the ring's storage as well, so the next search allocates its first 4096 slots again.
    // New grids are numbered from 0.
    s_searchQueue = GridSearchQueue{};
}

const GridSearchQueue& MotionGrid_SearchQueue() { return s_searchQueue; }
