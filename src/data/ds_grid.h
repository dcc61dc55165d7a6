// CDS_Grid: the two-dimensional array of script values behind script grids,
// CSV loading and the motion-planning export.
//
// Cell (x, y) is entry x + y * width. Regions take their corners in any order
// and are clamped to the grid; disks cover the cells whose integer coordinates
// lie within r of the centre (the boundary included). Every scan runs x outer,
// y inner, and the first match or extreme wins. Sizes below 1 are stored as
// given with no cells; every loop treats them as empty.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "data/ds_collect.h"

enum DsCellOp : int32_t {
    DS_CELL_SET = 1,
    DS_CELL_ADD = 2,
    DS_CELL_MULTIPLY = 3,
};

// Larger grids are refused (SetSize gives false and leaves a 0 x 0 grid).
inline constexpr int64_t kDsGridMaxCells = int64_t(1) << 27;

// The checked mode of the grid accessors (cleared by "zsl_release_mode"
// true); while set, the extremes warn about strings mixed with numbers.
extern bool DsGridCheckedMode;

class CDS_Grid {
public:
    CDS_Grid(int32_t width, int32_t height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    // Every cell becomes the real 0. False for a size with too many cells.
    bool SetSize(int32_t width, int32_t height);
    // 0 x 0 and the proxy released.
    void Destroy();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    RValue* Cell(int32_t x, int32_t y) { return &cells_[x + int64_t(y) * width_]; }
    const RValue* Cell(int32_t x, int32_t y) const { return &cells_[x + int64_t(y) * width_]; }
    // Null outside the grid.
    const RValue* Get(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y) : nullptr; }
    // A set outside the grid changes nothing and gives false.
    bool Set(int32_t x, int32_t y, const RValue& value);

    void ApplyCellOp(DsCellOp op, RValue* cell, const RValue& value);
    // Outside the grid: "Grid %d, index out of bounds writing [%d,%d] - size is
    // [%d,%d]\n" on the output console, nothing changed.
    void ApplyAt(int32_t gridIndex, DsCellOp op, int32_t x, int32_t y, const RValue& value);
    void ApplyRegion(DsCellOp op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value);
    void ApplyDisk(DsCellOp op, double cx, double cy, double r, const RValue& value);
    void Clear(const RValue& value);
    // Block copy from source (which may be this grid), ordered so that an
    // overlapping copy moves the whole block.
    void ApplyGridRegion(DsCellOp op, const CDS_Grid& source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t xpos, int32_t ypos);

    // Statistics; out is left as the caller preset it when the area is empty
    // (extremes only).
    double GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    double GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMax(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMin(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    double GetDiskSum(double cx, double cy, double r) const;
    double GetDiskMean(double cx, double cy, double r) const;
    void GetDiskMax(RValue* out, double cx, double cy, double r) const;
    void GetDiskMin(RValue* out, double cx, double cy, double r) const;

    // Searches: 1/0, or the x or y of the first match, or -1.
    double ValueExists(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) const;
    double ValueX(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) const;
    double ValueY(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) const;
    double ValueDiskExists(double cx, double cy, double r, const RValue& value) const;
    double ValueDiskX(double cx, double cy, double r, const RValue& value) const;
    double ValueDiskY(double cx, double cy, double r, const RValue& value) const;

    // Keeps the overlap at the same (x, y); new cells are the real 0.
    bool Resize(int32_t width, int32_t height);
    void Copy(const CDS_Grid& source);
    void Shuffle();
    // direction 1 ascending, -1 descending; a column outside the grid changes
    // nothing. Safe for any comparison result.
    void SortByColumn(int32_t column, int32_t direction);

    // The text form (ds_text.h): a new tracked text the caller frees; the
    // reader gives false and leaves the container unchanged for a text that
    // is not this container's record.
    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    void MarkForGC(uint32_t* bitmap, int32_t bitCount) const;

    template <class F>
    void ForEachStored(F&& f) const {
        for (int64_t i = 0; i < CellCount(); ++i) f(cells_[i]);
    }

    DS_GCProxy* proxy = nullptr;

private:
    int64_t CellCount() const { return width_ > 0 && height_ > 0 ? int64_t(width_) * height_ : 0; }
    void ReleaseCells();

    RValue* cells_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
