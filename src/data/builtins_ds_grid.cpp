// The grid built-ins: main-thread only, unlocked. ds_grid_get and ds_grid_set
// come in a checked form (bounds warnings, missing-grid error) and a fast
// form that the release-mode switch selects; the fast form still never
// reaches outside a grid's cells.
#include "core/console.h"
#include "data/builtins_ds_common.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"

namespace {

// The count is checked before args[0] is read. Null means the caller must return at once and leave
// its result alone; the needed count also promises the caller that args[needed - 1] is there.
CDS_Grid* GridArg(int32_t argc, RValue* args, int32_t needed) {
    if (!DsNeedArgs(argc, needed)) return nullptr;
    return DsGrid_Checked(GetArgInt32(args, 0));
}

// The grid and cell of (grid, x, y, ...) for the checked setters: null after
// the bounds warning.
CDS_Grid* CellForWrite(int32_t argc, RValue* args, int32_t* x, int32_t* y) {
    // Four arguments are required although only three are read here, because the setters go on to
    // use args[3] as the value.
    CDS_Grid* grid = GridArg(argc, args, 4);
    if (grid == nullptr) return nullptr;
    *x = GetArgInt32(args, 1);
    *y = GetArgInt32(args, 2);
    // x and y are already filled when this test runs, so after a null return they may name a cell
    // outside the grid.
    if (grid->Inside(*x, *y)) return grid;
    OutputConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", GetArgInt32(args, 0), *x,
                          *y, grid->Width(), grid->Height());
    return nullptr;
}

DS_BUILTIN(F_DsGridCreate) {
    if (!DsNeedArgs(argc, 2)) return;
    // The script gets the new grid's index as a real, the type numbers have in scripts.
    SetReal(result, DsGridCreate(GetArgInt32(args, 0), GetArgInt32(args, 1)));
}

DS_BUILTIN(F_DsGridDestroy) {
    if (DsNeedArgs(argc, 1)) DsGrid_Destroy(GetArgInt32(args, 0));
}

DS_BUILTIN(F_DsGridCopy) {
    CDS_Grid* dest = GridArg(argc, args, 2);
    if (dest == nullptr) return;
    CDS_Grid* source = DsGrid_Checked(GetArgInt32(args, 1));
    // Copying a grid onto itself is skipped: it would change nothing, and Copy would be reading
    // the cells it replaces.
    if (source != nullptr && source != dest) dest->Copy(*source);
}

DS_BUILTIN(F_DsGridResize) {
    if (CDS_Grid* grid = GridArg(argc, args, 3)) grid->Resize(GetArgInt32(args, 1), GetArgInt32(args, 2));
}

DS_BUILTIN(F_DsGridWidth) {
    if (CDS_Grid* grid = GridArg(argc, args, 1)) SetReal(result, grid->Width());
}

DS_BUILTIN(F_DsGridHeight) {
    if (CDS_Grid* grid = GridArg(argc, args, 1)) SetReal(result, grid->Height());
}

DS_BUILTIN(F_DsGridClear) {
    // The value is passed on as it stands, so a clear can fill the cells with something other than
    // a number.
    if (CDS_Grid* grid = GridArg(argc, args, 2)) grid->Clear(args[1]);
}

// Stores and gives back the new value. With 5 in the cell and 8 being set, this form returns 8 and
// ds_grid_set_post returns 5. Outside the grid neither stores anything nor writes a result.
DS_BUILTIN(F_DsGridSetPre) {
    int32_t x = 0, y = 0;
    CDS_Grid* grid = CellForWrite(argc, args, &x, &y);
    if (grid == nullptr) return;
    grid->Set(x, y, args[3]);
    DsSetCopy(result, &args[3]);
}

DS_BUILTIN(F_DsGridSetPost) {
    int32_t x = 0, y = 0;
    CDS_Grid* grid = CellForWrite(argc, args, &x, &y);
    if (grid == nullptr) return;
    // The old value must be copied out before Set runs, since Cell points into the grid and would
    // show the new value afterwards. Cell is enough because CellForWrite has tested the bounds.
    DsSetCopy(result, grid->Cell(x, y));
    grid->Set(x, y, args[3]);
}

// ---- the cell operations -------------------------------------------------------------

template <DsCellOp Op>
DS_BUILTIN(F_DsGridApplyAt) {
    CDS_Grid* grid = GridArg(argc, args, 4);
    if (grid == nullptr) return;
    // ApplyAt also gets the grid's index, which the region and disk forms do not. The cell is not
    // tested here, so coordinates arrive just as the script gave them.
    grid->ApplyAt(GetArgInt32(args, 0), Op, GetArgInt32(args, 1), GetArgInt32(args, 2), args[3]);
}

// The operation is a template argument because a handler has a fixed signature with nowhere to
// pass it. Each instantiation is a function of its own that can be registered under its own name.
template <DsCellOp Op>
DS_BUILTIN(F_DsGridApplyRegion) {
    CDS_Grid* grid = GridArg(argc, args, 6);
    if (grid == nullptr) return;
    grid->ApplyRegion(Op, GetArgInt32(args, 1), GetArgInt32(args, 2), GetArgInt32(args, 3), GetArgInt32(args, 4),
                      args[5]);
}

template <DsCellOp Op>
DS_BUILTIN(F_DsGridApplyDisk) {
    CDS_Grid* grid = GridArg(argc, args, 5);
    if (grid == nullptr) return;
    // Centre and radius are read as reals, so 2.5 stays 2.5 and is not cut to a whole cell as
    // region corners are.
    grid->ApplyDisk(Op, GetArgReal(args, 1), GetArgReal(args, 2), GetArgReal(args, 3), args[4]);
}

template <DsCellOp Op>
DS_BUILTIN(F_DsGridApplyGridRegion) {
    CDS_Grid* grid = GridArg(argc, args, 8);
    if (grid == nullptr) return;
    // Both grids are resolved before anything is changed, so a missing source leaves the
    // destination as it was.
    CDS_Grid* source = DsGrid_Checked(GetArgInt32(args, 1));
    if (source == nullptr) return;
    grid->ApplyGridRegion(Op, *source, GetArgInt32(args, 2), GetArgInt32(args, 3), GetArgInt32(args, 4),
                          GetArgInt32(args, 5), GetArgInt32(args, 6), GetArgInt32(args, 7));
}

// ---- statistics and searches -----------------------------------------------------------

struct GridRegion {
    // The four corner arguments in script order. They are neither sorted nor clipped here; the
    // grid methods receive them as given.
    int32_t x1, y1, x2, y2;
};

// Reads arguments 1 to 4 without a count check, so callers must first have asked GridArg for at
// least 5.
GridRegion RegionArgs(RValue* args)
{
    return {GetArgInt32(args, 1), GetArgInt32(args, 2), GetArgInt32(args, 3), GetArgInt32(args, 4)};
}

DS_BUILTIN(F_DsGridGetSum) {
    CDS_Grid* grid = GridArg(argc, args, 5);
    if (grid == nullptr) return;
    const GridRegion r = RegionArgs(args);
    // A sum or mean is a plain number, so the method returns it and SetReal stores it. The
    // extremes work differently.
    SetReal(result, grid->GetSum(r.x1, r.y1, r.x2, r.y2));
}

DS_BUILTIN(F_DsGridGetMean) {
    CDS_Grid* grid = GridArg(argc, args, 5);
    if (grid == nullptr) return;
    const GridRegion r = RegionArgs(args);
    SetReal(result, grid->GetMean(r.x1, r.y1, r.x2, r.y2));
}

DS_BUILTIN(F_DsGridGetMax) {
    CDS_Grid* grid = GridArg(argc, args, 5);
    if (grid == nullptr) return;
    const GridRegion r = RegionArgs(args);
    // GetMax writes the result itself because the largest cell need not be a number; a grid may
    // hold strings too.
    grid->GetMax(&result, r.x1, r.y1, r.x2, r.y2);
}

DS_BUILTIN(F_DsGridGetMin) {
    CDS_Grid* grid = GridArg(argc, args, 5);
    if (grid == nullptr) return;
    const GridRegion r = RegionArgs(args);
    grid->GetMin(&result, r.x1, r.y1, r.x2, r.y2);
}

DS_BUILTIN(F_DsGridGetDiskSum) {
    // The disk forms need one argument fewer than the region forms: a centre and radius in place
    // of two corners.
    if (CDS_Grid* grid = GridArg(argc, args, 4))
        SetReal(result, grid->GetDiskSum(GetArgReal(args, 1), GetArgReal(args, 2), GetArgReal(args, 3)));
}

DS_BUILTIN(F_DsGridGetDiskMean) {
    if (CDS_Grid* grid = GridArg(argc, args, 4))
        SetReal(result, grid->GetDiskMean(GetArgReal(args, 1), GetArgReal(args, 2), GetArgReal(args, 3)));
}

DS_BUILTIN(F_DsGridGetDiskMax) {
    if (CDS_Grid* grid = GridArg(argc, args, 4))
        grid->GetDiskMax(&result, GetArgReal(args, 1), GetArgReal(args, 2), GetArgReal(args, 3));
}

DS_BUILTIN(F_DsGridGetDiskMin) {
    if (CDS_Grid* grid = GridArg(argc, args, 4))
        grid->GetDiskMin(&result, GetArgReal(args, 1), GetArgReal(args, 2), GetArgReal(args, 3));
}

using RegionSearch = double (CDS_Grid::*)(int32_t, int32_t, int32_t, int32_t, const RValue&) const;
using DiskSearch = double (CDS_Grid::*)(double, double, double, const RValue&) const;

// One handler serves the exists, x and y searches, which share a signature and return a double.
// The search is fixed at compile time by the member pointer, and the value looked for is the last
// argument, args[5].
template <RegionSearch Search>
DS_BUILTIN(F_DsGridRegionSearch) {
    CDS_Grid* grid = GridArg(argc, args, 6);
    if (grid == nullptr) return;
    const GridRegion r = RegionArgs(args);
    SetReal(result, (grid->*Search)(r.x1, r.y1, r.x2, r.y2, args[5]));
}

// The disk twin of the handler above; with three reals in place of four corners, the value moves
// to args[4].
template <DiskSearch Search>
DS_BUILTIN(F_DsGridDiskSearch) {
    CDS_Grid* grid = GridArg(argc, args, 5);
    if (grid == nullptr) return;
    SetReal(result, (grid->*Search)(GetArgReal(args, 1), GetArgReal(args, 2), GetArgReal(args, 3), args[4]));
}

DS_BUILTIN(F_DsGridShuffle) {
    if (CDS_Grid* grid = GridArg(argc, args, 1)) grid->Shuffle();
}

DS_BUILTIN(F_DsGridSort) {
    // The script's flag becomes a direction: true gives 1 and false gives -1. Argument 1 is the
    // column to sort by.
    if (CDS_Grid* grid = GridArg(argc, args, 3)) grid->SortByColumn(GetArgInt32(args, 1), GetArgBool(args, 2) ? 1 : -1);
}

DS_BUILTIN(F_DsGridWrite) {
    // WriteText hands over a text that must be freed, and DsSetText does that once the string
    // value has been made.
    if (CDS_Grid* grid = GridArg(argc, args, 1)) DsSetText(result, grid->WriteText());
}

DS_BUILTIN(F_DsGridRead) {
    CDS_Grid* grid = GridArg(argc, args, 2);
    if (grid == nullptr) return;
    const char* text = GetArgString(args, 1);
    // Only two arguments are required; the optional third is looked at by DsLegacyArg, which
    // checks the count before reading it.
    grid->ReadText(text, DsLegacyArg(argc, args));
}

}  // namespace

// ---- the accessor pair ----------------------------------------------------------------

DS_BUILTIN(F_DsGridSet) {
    // The plain setter writes no result, unlike the pre and post forms. A cell outside has already
    // been reported by CellForWrite.
    int32_t x = 0, y = 0;
    if (CDS_Grid* grid = CellForWrite(argc, args, &x, &y)) grid->Set(x, y, args[3]);
}

DS_BUILTIN(F_DsGridGet) {
    CDS_Grid* grid = GridArg(argc, args, 3);
    if (grid == nullptr) return;
    const int32_t x = GetArgInt32(args, 1);
    const int32_t y = GetArgInt32(args, 2);
    // Tested before Cell is called below. A read outside warns and leaves the result as the caller
    // set it up.
    if (!grid->Inside(x, y)) {
        OutputConsole->Output("Grid %d, index out of bounds reading [%d,%d] - size is [%d,%d]\n", GetArgInt32(args, 0),
                              x, y, grid->Width(), grid->Height());
        return;
    }
    DsSetCopy(result, grid->Cell(x, y));
}

// The fast pair tests nothing but what keeps it inside the cells: a missing
// grid or a cell outside gives undefined and stores nothing.
DS_BUILTIN(F_DsGridSetUnchecked) {
    // Too few arguments end the call quietly, where the checked form raises an error. The test is
    // still needed because args[3] is read below.
    if (argc < 4) return;
    if (CDS_Grid* grid = DsGridPool.At(GetArgInt32(args, 0))) grid->Set(GetArgInt32(args, 1), GetArgInt32(args, 2), args[3]);
}

DS_BUILTIN(F_DsGridGetUnchecked) {
    if (argc < 3) return;
    CDS_Grid* grid = DsGridPool.At(GetArgInt32(args, 0));
    if (grid == nullptr) return;
    // Get is used instead of Cell because no bounds test has been made here. A null from it
    // becomes undefined in DsSetCopy.
    DsSetCopy(result, grid->Get(GetArgInt32(args, 1), GetArgInt32(args, 2)));
}

// The number after each handler matches the count the handler itself asks for, except for
// ds_grid_read, so change both together. The checked accessors go in first; InitDsGridAccessors
// may replace them later.
void InitDsGridFunctions() {
    RegisterBuiltinFunction("ds_grid_create", F_DsGridCreate, 2, 0);
    RegisterBuiltinFunction("ds_grid_destroy", F_DsGridDestroy, 1, 0);
    RegisterBuiltinFunction("ds_grid_copy", F_DsGridCopy, 2, 0);
    RegisterBuiltinFunction("ds_grid_resize", F_DsGridResize, 3, 0);
    RegisterBuiltinFunction("ds_grid_width", F_DsGridWidth, 1, 0);
    RegisterBuiltinFunction("ds_grid_height", F_DsGridHeight, 1, 0);
    RegisterBuiltinFunction("ds_grid_clear", F_DsGridClear, 2, 0);
    RegisterBuiltinFunction("ds_grid_set", F_DsGridSet, 4, 0);
    RegisterBuiltinFunction("ds_grid_set_pre", F_DsGridSetPre, 4, 0);
    RegisterBuiltinFunction("ds_grid_set_post", F_DsGridSetPost, 4, 0);
    RegisterBuiltinFunction("ds_grid_get", F_DsGridGet, 3, 0);
    // Single-cell add and multiply share one template. There is no set version of it, as
    // ds_grid_set has a handler of its own.
    RegisterBuiltinFunction("ds_grid_add", F_DsGridApplyAt<DS_CELL_ADD>, 4, 0);
    RegisterBuiltinFunction("ds_grid_multiply", F_DsGridApplyAt<DS_CELL_MULTIPLY>, 4, 0);
    RegisterBuiltinFunction("ds_grid_set_region", F_DsGridApplyRegion<DS_CELL_SET>, 6, 0);
    RegisterBuiltinFunction("ds_grid_add_region", F_DsGridApplyRegion<DS_CELL_ADD>, 6, 0);
    RegisterBuiltinFunction("ds_grid_multiply_region", F_DsGridApplyRegion<DS_CELL_MULTIPLY>, 6, 0);
    RegisterBuiltinFunction("ds_grid_set_disk", F_DsGridApplyDisk<DS_CELL_SET>, 5, 0);
    RegisterBuiltinFunction("ds_grid_add_disk", F_DsGridApplyDisk<DS_CELL_ADD>, 5, 0);
    RegisterBuiltinFunction("ds_grid_multiply_disk", F_DsGridApplyDisk<DS_CELL_MULTIPLY>, 5, 0);
    RegisterBuiltinFunction("ds_grid_set_grid_region", F_DsGridApplyGridRegion<DS_CELL_SET>, 8, 0);
    RegisterBuiltinFunction("ds_grid_add_grid_region", F_DsGridApplyGridRegion<DS_CELL_ADD>, 8, 0);
    RegisterBuiltinFunction("ds_grid_multiply_grid_region", F_DsGridApplyGridRegion<DS_CELL_MULTIPLY>, 8, 0);
    RegisterBuiltinFunction("ds_grid_get_sum", F_DsGridGetSum, 5, 0);
    RegisterBuiltinFunction("ds_grid_get_max", F_DsGridGetMax, 5, 0);
    RegisterBuiltinFunction("ds_grid_get_min", F_DsGridGetMin, 5, 0);
    RegisterBuiltinFunction("ds_grid_get_mean", F_DsGridGetMean, 5, 0);
    RegisterBuiltinFunction("ds_grid_get_disk_sum", F_DsGridGetDiskSum, 4, 0);
    RegisterBuiltinFunction("ds_grid_get_disk_max", F_DsGridGetDiskMax, 4, 0);
    RegisterBuiltinFunction("ds_grid_get_disk_min", F_DsGridGetDiskMin, 4, 0);
    RegisterBuiltinFunction("ds_grid_get_disk_mean", F_DsGridGetDiskMean, 4, 0);
    RegisterBuiltinFunction("ds_grid_value_exists", F_DsGridRegionSearch<&CDS_Grid::ValueExists>, 6, 0);
    RegisterBuiltinFunction("ds_grid_value_x", F_DsGridRegionSearch<&CDS_Grid::ValueX>, 6, 0);
    RegisterBuiltinFunction("ds_grid_value_y", F_DsGridRegionSearch<&CDS_Grid::ValueY>, 6, 0);
    RegisterBuiltinFunction("ds_grid_value_disk_exists", F_DsGridDiskSearch<&CDS_Grid::ValueDiskExists>, 5, 0);
    RegisterBuiltinFunction("ds_grid_value_disk_x", F_DsGridDiskSearch<&CDS_Grid::ValueDiskX>, 5, 0);
    RegisterBuiltinFunction("ds_grid_value_disk_y", F_DsGridDiskSearch<&CDS_Grid::ValueDiskY>, 5, 0);
    RegisterBuiltinFunction("ds_grid_shuffle", F_DsGridShuffle, 1, 0);
    RegisterBuiltinFunction("ds_grid_sort", F_DsGridSort, 3, 0);
    RegisterBuiltinFunction("ds_grid_write", F_DsGridWrite, 1, 0);
    // Registered with -1 and not 2, because the handler accepts an optional third argument and
    // checks the minimum itself.
    RegisterBuiltinFunction("ds_grid_read", F_DsGridRead, -1, 0);
}
