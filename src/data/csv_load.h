// The load_csv back end: a comma-separated file into a ds_grid of strings.
#pragma once

// Reads a comma-separated file (save area first, then the bundle) into a new
// ds_grid of strings and gives the grid's index; -1 when the file is missing,
// empty, holds only line ends, or the grid cannot be made.
int Csv_Load(const char* utf8Name);
