/*
 * Holds a script grid's cells as one heap array of values and implements the writes, statistics,
 * searches and rearrangements on it. Region and disk calls first turn their coordinates into
 * clamped inclusive column and row spans, then loop over those spans, so the cell access inside
 * needs no bounds check. Region, disk and block writes end in ApplyCellOp, which routes stored
 * values through the grid's proxy so the collector learns who owns them. Extremes share
 * ExtremeScan and lookups share Search. Sorting, shuffling and resizing move raw cell values
 * instead, which leaves the references they hold as they are.
 */
#include "data/ds_grid.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/random.h"
#include "data/safe_sort.h"
#include "vm/arg_getters.h"
#include "vm/string_values.h"
#include "vm/value_compare.h"
#include "vm/value_conversions.h"

bool DsGridCheckedMode = true;

namespace {

// Both take int32_t by value, so a caller's wider sums must be narrowed or clamped before they get
// here.
inline int32_t Max32(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t Min32(int32_t a, int32_t b) { return a < b ? a : b; }

struct Range {
    int32_t lo;
    int32_t hi;  // inclusive; lo > hi is empty
};

// Corners in any order, clamped to 0..size-1.
inline Range ClampSpan(int32_t a, int32_t b, int32_t size) {
    // With size 10, corners 12 and -3 give 0..9. Corners 12 and 15 give lo 12 and hi 9, an empty
    // span that the loops skip; a size of 0 gives hi -1, which is empty as well.
    return Range{Max32(0, Min32(a, b)), Min32(size - 1, Max32(a, b))};
}

// floor(c - r) .. ceil(c + r), clamped to 0..size-1 before any conversion to
// an integer, so huge or NaN coordinates give an empty span.
Range DiskSpan(double c, double r, int32_t size) {
    // For c 2.5, r 1 and size 10 this gives floor(1.5) = 1 to ceil(3.5) = 4. The span is a
    // bounding range wider than the disk, so callers still test each cell with InDisk.
    const double lo = std::floor(c - r);
    const double hi = std::ceil(c + r);
    // Written as a negated <= because comparisons with NaN are false; hi < lo would let NaN
    // through to the int conversion.
    if (!(lo <= hi) || size <= 0) return Range{0, -1};
    const double clampedLo = lo < 0 ? 0 : lo;
    const double clampedHi = hi > size - 1 ? size - 1 : hi;
    // Catches a disk wholly to one side: hi below 0 leaves clampedLo at 0 above it, and lo beyond
    // size - 1 exceeds the clamped hi.
    if (clampedLo > clampedHi) return Range{0, -1};
    return Range{int32_t(clampedLo), int32_t(clampedHi)};
}

// Compares squares, so no root is taken. Around (2,2) with r 1, cell (3,2) gives 1 <= 1 and is in,
// while (3,3) gives 2 and is out.
inline bool InDisk(int32_t x, int32_t y, double cx, double cy, double r) {
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

// Reads a plain real directly and leaves the conversion of other kinds to ValueToReal.
inline double AsReal(const RValue& v) { return v.kind == VALUE_REAL ? v.real : ValueToReal(v); }

}  // namespace

// The result of SetSize is dropped, so an oversized request yields a 0 x 0 grid; callers that care
// must check the size.
CDS_Grid::CDS_Grid(int32_t width, int32_t height) { SetSize(width, height); }

CDS_Grid::~CDS_Grid() { Destroy(); }

// Must run while width_ and height_ still describe cells_, since CellCount is derived from them.
// The released cells have to be overwritten or freed next.
void CDS_Grid::ReleaseCells() {
    for (int64_t i = 0; i < CellCount(); ++i) ReleaseValue(&cells_[i]);
}

// Discards all contents, even when the size stays the same; Resize is the one that keeps them. The
// proxy is kept for later stores.
bool CDS_Grid::SetSize(int32_t width, int32_t height) {
    ReleaseCells();
    if (width < 1 || height < 1) {
        KV_FREE(cells_);
        cells_ = nullptr;
        width_ = width;
        height_ = height;
        return true;
    }
    // The product is taken in 64 bits: 65536 x 65536 is 2^32, which would not fit in int32_t and
    // could slip past the limit check.
    const int64_t n = int64_t(width) * height;
    if (n > kDsGridMaxCells) {
        KV_FREE(cells_);
        cells_ = nullptr;
        width_ = 0;
        height_ = 0;
        return false;
    }
    cells_ = static_cast<RValue*>(KV_REALLOC(cells_, sizeof(RValue) * size_t(n)));
    width_ = width;
    height_ = height;
    // The block carries released values and, when it grew, uninitialised memory, so each cell is
    // written outright with no release first.
    for (int64_t i = 0; i < n; ++i) StoreReal(&cells_[i], 0);
    return true;
}

// Cells are released before the proxy is given up. Running it twice is harmless, as the second
// call finds no cells and a null proxy.
void CDS_Grid::Destroy() {
    SetSize(0, 0);
    DsReleaseProxy(proxy);
}

bool CDS_Grid::Set(int32_t x, int32_t y, const RValue& value) {
    if (!Inside(x, y)) return false;
    // DsStore makes the proxy on the first array, object or accessor value, so a grid of plain
    // numbers and strings goes without one.
    DsStore(proxy, DS_KIND_GRID, this, Cell(x, y), &value);
    return true;
}

// ---- cell operations ------------------------------------------------------------------

void CDS_Grid::ApplyCellOp(DsCellOp op, RValue* cell, const RValue& value) {
    // No bounds check here: cell must already be a valid cell of this grid. value may refer to
    // that same cell when a grid is copied onto itself.
    switch (op) {
    case DS_CELL_SET: DsStore(proxy, DS_KIND_GRID, this, cell, &value); return;
    case DS_CELL_ADD:
        if (cell->kind == VALUE_STRING && value.kind == VALUE_STRING) {
            // The whole concatenation is kept: cutting it at a fixed buffer
            // size would silently lose the game's text.
            std::string joined = RValue_GetStringOrEmpty(*cell);
            // Both texts are gathered in a separate string before the cell is rewritten, because
            // the cell is one of the inputs.
            joined += RValue_GetStringOrEmpty(value);
            CreateStringValue(cell, joined.c_str());
            return;
        }
        // Reached when at most one side is a string. Nothing can be added, so the new value
        // replaces the old: 5 plus "cd" leaves "cd", and "ab" plus 3 leaves 3.
        if (cell->Kind() == VALUE_OBJECT || value.Kind() == VALUE_OBJECT || cell->kind == VALUE_STRING ||
            value.kind == VALUE_STRING) {
            DsStore(proxy, DS_KIND_GRID, this, cell, &value);
            return;
        }
        {
            // The sum is computed before the release, since releasing the cell would destroy an
            // operand, or both when value is the cell itself.
            const double sum = AsReal(*cell) + AsReal(value);
            ReleaseValue(cell);
            StoreReal(cell, sum);
        }
        return;
    case DS_CELL_MULTIPLY:
        // A string on either side leaves the cell unchanged, unlike addition, where the new value
        // replaces it.
        if (cell->kind == VALUE_STRING || value.kind == VALUE_STRING) return;
        {
            const double product = AsReal(*cell) * AsReal(value);
            ReleaseValue(cell);
            StoreReal(cell, product);
        }
        return;
    }
}

// gridIndex serves the message alone; the write goes to this grid.
void CDS_Grid::ApplyAt(int32_t gridIndex, DsCellOp op, int32_t x, int32_t y, const RValue& value) {
    if (!Inside(x, y)) {
        OutputConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridIndex, x, y,
                              width_, height_);
        return;
    }
    ApplyCellOp(op, Cell(x, y), value);
}

void CDS_Grid::ApplyRegion(DsCellOp op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) {
    const Range xs = ClampSpan(x1, x2, width_);
    const Range ys = ClampSpan(y1, y2, height_);
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) ApplyCellOp(op, Cell(x, y), value);
    }
}

// The spans limit the scan to the disk's bounding box inside the grid, and InDisk then drops the
// corners.
void CDS_Grid::ApplyDisk(DsCellOp op, double cx, double cy, double r, const RValue& value) {
    const Range xs = DiskSpan(cx, r, width_);
    const Range ys = DiskSpan(cy, r, height_);
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) {
            if (InDisk(x, y, cx, cy, r)) ApplyCellOp(op, Cell(x, y), value);
        }
    }
}

void CDS_Grid::Clear(const RValue& value) {
    // DsStoreValue does not create a proxy, so one is made up front when the value needs it; the
    // loop can then skip that test.
    if (proxy == nullptr && DsValueNeedsProxy(value.kind)) DsEnsureProxy(proxy, DS_KIND_GRID, this);
    for (int64_t i = 0; i < CellCount(); ++i) DsStoreValue(proxy, &cells_[i], &value);
}

void CDS_Grid::ApplyGridRegion(DsCellOp op, const CDS_Grid& source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t xpos, int32_t ypos) {
    const Range xs = ClampSpan(x1, x2, source.width_);
    const Range ys = ClampSpan(y1, y2, source.height_);
    if (xs.lo > xs.hi || ys.lo > ys.hi) return;
    // A source with a proxy may hold values that need one here too, so it is made before any cell
    // is written.
    if (proxy == nullptr && source.proxy != nullptr) DsEnsureProxy(proxy, DS_KIND_GRID, this);
    // The offset is measured from the clamped corner, not the one passed in: with x1 -2 and xpos
    // 5, source column 0 lands in column 5. 64 bits keep extreme positions from overflowing.
    const int64_t dx = int64_t(xpos) - xs.lo;
    const int64_t dy = int64_t(ypos) - ys.lo;
    // Picks the scan direction so that overlapping source cells are read before they are
    // overwritten. Moving columns 0..3 to xpos 1 runs 3 to 4, 2 to 3, 1 to 2, 0 to 1; ascending
    // order would smear column 0 over the rest.
    const bool xUp = xpos <= xs.lo;
    const bool yUp = ypos <= ys.lo;
    for (int32_t i = 0; i <= xs.hi - xs.lo; ++i) {
        const int32_t x = xUp ? xs.lo + i : xs.hi - i;
        const int64_t tx = x + dx;
        // Targets outside this grid are skipped one by one, so a block hanging over an edge is
        // cut, not shifted.
        if (tx < 0 || tx >= width_) continue;
        for (int32_t j = 0; j <= ys.hi - ys.lo; ++j) {
            const int32_t y = yUp ? ys.lo + j : ys.hi - j;
            const int64_t ty = y + dy;
            if (ty < 0 || ty >= height_) continue;
            ApplyCellOp(op, Cell(int32_t(tx), int32_t(ty)), *source.Cell(x, y));
        }
    }
}

// ---- statistics --------------------------------------------------------------------

double CDS_Grid::GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const Range xs = ClampSpan(x1, x2, width_);
    const Range ys = ClampSpan(y1, y2, height_);
    double sum = 0;
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        // Every cell goes through GetArgReal, whereas the mean and the disk sum pick out real
        // cells. The cast only satisfies its non-const argument-array parameter; index 0 is this
        // cell.
        for (int32_t y = ys.lo; y <= ys.hi; ++y) sum += GetArgReal(const_cast<RValue*>(Cell(x, y)), 0);
    }
    return sum;
}

double CDS_Grid::GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const Range xs = ClampSpan(x1, x2, width_);
    const Range ys = ClampSpan(y1, y2, height_);
    double sum = 0;
    int64_t count = 0;
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) {
            const RValue* c = Cell(x, y);
            // Other kinds count neither in the sum nor in the divisor: cells 2, "a" and 4 give 6 /
            // 2 = 3.
            if (c->kind == VALUE_REAL) {
                sum += c->real;
                ++count;
            }
        }
    }
    // An area with no real cell gives 0 instead of dividing by zero.
    return count > 0 ? sum / double(count) : 0;
}

double CDS_Grid::GetDiskSum(double cx, double cy, double r) const {
    const Range xs = DiskSpan(cx, r, width_);
    const Range ys = DiskSpan(cy, r, height_);
    double sum = 0;
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) {
            const RValue* c = Cell(x, y);
            // Cells that are not reals are skipped, so they add nothing.
            if (InDisk(x, y, cx, cy, r) && c->kind == VALUE_REAL) sum += c->real;
        }
    }
    return sum;
}

double CDS_Grid::GetDiskMean(double cx, double cy, double r) const {
    const Range xs = DiskSpan(cx, r, width_);
    const Range ys = DiskSpan(cy, r, height_);
    double sum = 0;
    int64_t count = 0;
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) {
            const RValue* c = Cell(x, y);
            if (InDisk(x, y, cx, cy, r) && c->kind == VALUE_REAL) {
                sum += c->real;
                ++count;
            }
        }
    }
    return count > 0 ? sum / double(count) : 0;
}

namespace {

// The running extreme of a scan: a later cell replaces the best when the
// comparison (best, cell) has the wanted sign.
struct ExtremeScan {
    // The comparison is negative when best is the smaller, so -1 lets a larger cell take over.
    // Equal cells replace nothing, which keeps the first one found.
    int32_t sign;  // -1 maximum, 1 minimum
    const RValue* best = nullptr;
    bool mixed = false;

    void Visit(const RValue* cell) {
        if (best == nullptr) {
            best = cell;
            return;
        }
        // Comparing against the current best is enough to notice a mix: the first cell whose
        // string-ness differs from those before it also differs from best. The flag yields one
        // warning per scan instead of one per cell.
        if (DsGridCheckedMode && ((best->Kind() == VALUE_STRING) != (cell->Kind() == VALUE_STRING))) mixed = true;
        const int32_t c = RValue_DeepEquals(*best, *cell, DsPrecision);
        if ((sign < 0 && c < 0) || (sign > 0 && c > 0)) best = cell;
    }
    void Finish(RValue* out, const char* name) const {
        if (mixed) OutputConsole->Output("Warning:: %s called on grid with mix of strings and numerical values\n", name);
        // best points into the grid's cells, so the grid must not change between Visit and Finish.
        // An empty scan leaves out untouched.
        if (best != nullptr) CopyValue(out, best);
    }
};

}  // namespace

void CDS_Grid::GetMax(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const Range xs = ClampSpan(x1, x2, width_);
    const Range ys = ClampSpan(y1, y2, height_);
    ExtremeScan scan{-1};
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) scan.Visit(Cell(x, y));
    }
    scan.Finish(out, "ds_grid_get_max");
}

void CDS_Grid::GetMin(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const Range xs = ClampSpan(x1, x2, width_);
    const Range ys = ClampSpan(y1, y2, height_);
    ExtremeScan scan{1};
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) scan.Visit(Cell(x, y));
    }
    scan.Finish(out, "ds_grid_get_min");
}

void CDS_Grid::GetDiskMax(RValue* out, double cx, double cy, double r) const {
    const Range xs = DiskSpan(cx, r, width_);
    const Range ys = DiskSpan(cy, r, height_);
    // Only cells that pass InDisk reach the scan, so a string in a corner of the bounding box
    // neither wins nor triggers the warning.
    ExtremeScan scan{-1};
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) {
            if (InDisk(x, y, cx, cy, r)) scan.Visit(Cell(x, y));
        }
    }
    scan.Finish(out, "ds_grid_get_disk_max");
}

void CDS_Grid::GetDiskMin(RValue* out, double cx, double cy, double r) const {
    const Range xs = DiskSpan(cx, r, width_);
    const Range ys = DiskSpan(cy, r, height_);
    ExtremeScan scan{1};
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) {
            if (InDisk(x, y, cx, cy, r)) scan.Visit(Cell(x, y));
        }
    }
    scan.Finish(out, "ds_grid_get_disk_min");
}

// ---- searches ------------------------------------------------------------------------

namespace {

// Both stay -1 without a match. Spans are clamped to start at 0 or above, so x >= 0 reliably means
// found.
struct Found {
    int32_t x = -1;
    int32_t y = -1;
};

// With on false the other fields are ignored and the whole span is searched.
struct DiskArea {
    bool on;
    double cx, cy, r;
};

// First cell comparing equal, x outer and y inner.
Found Search(const CDS_Grid& g, Range xs, Range ys, const DiskArea& disk, const RValue& value) {
    for (int32_t x = xs.lo; x <= xs.hi; ++x) {
        for (int32_t y = ys.lo; y <= ys.hi; ++y) {
            if (disk.on && !InDisk(x, y, disk.cx, disk.cy, disk.r)) continue;
            if (RValue_DeepEquals(*g.Cell(x, y), value, DsPrecision) == 0) return Found{x, y};
        }
    }
    return Found{};
}

Found SearchRegion(const CDS_Grid& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) {
    return Search(g, ClampSpan(x1, x2, g.Width()), ClampSpan(y1, y2, g.Height()), DiskArea{false, 0, 0, 0}, value);
}

Found SearchDisk(const CDS_Grid& g, double cx, double cy, double r, const RValue& value) {
    return Search(g, DiskSpan(cx, r, g.Width()), DiskSpan(cy, r, g.Height()), DiskArea{true, cx, cy, r}, value);
}

}  // namespace

double CDS_Grid::ValueExists(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) const {
    return SearchRegion(*this, x1, y1, x2, y2, value).x >= 0 ? 1 : 0;
}

// Runs its own full search, as ValueY does; the two agree on one cell as long as the grid is
// unchanged between the calls.
double CDS_Grid::ValueX(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) const {
    return SearchRegion(*this, x1, y1, x2, y2, value).x;
}

double CDS_Grid::ValueY(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) const {
    return SearchRegion(*this, x1, y1, x2, y2, value).y;
}

double CDS_Grid::ValueDiskExists(double cx, double cy, double r, const RValue& value) const {
    return SearchDisk(*this, cx, cy, r, value).x >= 0 ? 1 : 0;
}

double CDS_Grid::ValueDiskX(double cx, double cy, double r, const RValue& value) const {
    return SearchDisk(*this, cx, cy, r, value).x;
}

double CDS_Grid::ValueDiskY(double cx, double cy, double r, const RValue& value) const {
    return SearchDisk(*this, cx, cy, r, value).y;
}

// ---- whole-grid operations ----------------------------------------------------------------

bool CDS_Grid::Resize(int32_t width, int32_t height) {
    const int64_t n = (width > 0 && height > 0) ? int64_t(width) * height : 0;
    // Refuses before anything is touched, so a failed resize keeps the old contents, while a
    // failed SetSize loses them.
    if (n > kDsGridMaxCells) return false;
    RValue* fresh = n > 0 ? static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * size_t(n), true)) : nullptr;
    for (int64_t i = 0; i < n; ++i) StoreReal(&fresh[i], 0);
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            // Each value must change its index when the width changes: going from 3 to 4 columns,
            // (1,1) moves from entry 4 to entry 5. That is why a second block is filled instead of
            // growing the first.
            RValue* old = Cell(x, y);
            if (x < width && y < height) {
                fresh[x + int64_t(y) * width] = *old;  // the reference moves
            } else {
                // Cells cut off by the new size have no new home, so their references are dropped
                // here; the moved ones must not be released.
                ReleaseValue(old);
            }
        }
    }
    KV_FREE(cells_);
    cells_ = fresh;
    width_ = width;
    height_ = height;
    return true;
}

void CDS_Grid::Copy(const CDS_Grid& source) {
    // Without this, SetSize would wipe the source before it was read.
    if (&source == this) return;
    SetSize(source.width_, source.height_);
    // Needed because the loop stores through DsStoreValue, which expects the proxy to exist
    // already.
    if (proxy == nullptr && source.proxy != nullptr) DsEnsureProxy(proxy, DS_KIND_GRID, this);
    for (int64_t i = 0; i < CellCount(); ++i) DsStoreValue(proxy, &cells_[i], &source.cells_[i]);
}

void CDS_Grid::Shuffle() {
    if (CellCount() == 0) return;
    // Eight passes per cell, so a 10 x 10 grid makes 800. A pass that draws the same cell twice
    // swaps nothing but still counts.
    for (int64_t n = CellCount() * 8; n > 0; --n) {
        const int32_t x1 = Random_Int(width_);
        const int32_t x2 = Random_Int(width_);
        const int32_t y1 = Random_Int(height_);
        const int32_t y2 = Random_Int(height_);
        if (x1 == x2 && y1 == y2) continue;
        RValue* a = Cell(x1, y1);
        RValue* b = Cell(x2, y2);
        // A plain swap of values: both references stay inside this grid, so nothing is copied or
        // released.
        const RValue t = *a;
        *a = *b;
        *b = t;
    }
}

void CDS_Grid::SortByColumn(int32_t column, int32_t direction) {
    if (column < 0 || column >= width_ || height_ < 2) return;
    std::vector<int32_t> order(static_cast<size_t>(height_));
    for (int32_t y = 0; y < height_; ++y) order[size_t(y)] = y;
    SafeSortIndices(order, [&](int32_t a, int32_t b) {
        // Multiplying by direction flips the sign for -1, so larger values sort first; equal cells
        // give 0 and neither goes before the other.
        return RValue_DeepEquals(*Cell(column, a), *Cell(column, b), DsPrecision) * direction < 0;
    });
    // Rows are rebuilt from a copy aside: cells move, references untouched.
    const size_t n = static_cast<size_t>(CellCount());
    // Writing rows straight from cells_ would overwrite rows still to be read. With width 3 and
    // order[0] = 2, row 0 is filled from aside entries 6 to 8.
    std::vector<RValue> aside(cells_, cells_ + n);
    for (int32_t y = 0; y < height_; ++y) {
        std::memcpy(static_cast<void*>(Cell(0, y)), &aside[size_t(order[size_t(y)]) * size_t(width_)],
                    sizeof(RValue) * size_t(width_));
    }
}

// Visits the cells directly during the root pass; DS_GCProxy::Mark reaches the same cells through
// ForEachStored when the proxy is marked.
void CDS_Grid::MarkForGC(uint32_t* bitmap, int32_t bitCount) const {
    for (int64_t i = 0; i < CellCount(); ++i) DsMarkValueSelf(cells_[i], bitmap, bitCount);
}
