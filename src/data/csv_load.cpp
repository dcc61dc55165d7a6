#include "data/csv_load.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"
#include "core/memory_manager.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "vm/string_values.h"

namespace {

// Fields of the first line: 1 plus each comma outside quotes. A quote at a
// field start opens quotes; in quotes, a quote before a comma or the line end
// closes them; other quotes leave the state.
int CsvWidth(std::string_view line)
{
    int width = 1;
    bool inQuotes = false;
    bool fieldStart = true;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ',' && !inQuotes) {
            ++width;
            fieldStart = true;
            continue;
        }
        if (c == '"') {
            bool beforeEnd = i + 1 == line.size() || line[i + 1] == ',';
            if (fieldStart) {
                inQuotes = true;
            } else if (inQuotes && beforeEnd) {
                inQuotes = false;
            }
        }
        fieldStart = false;
    }
    return width;
}

// Splits one line into its fields and stores the first `width` of them in
// row `row`. A doubled quote gives one quote, inside quotes or not; a lone
// quote inside a field is dropped (the pending flag carries across fields).
void CsvStoreLine(int grid, int width, int row, std::string_view line)
{
    bool inQuotes = false;
    bool pendingQuote = false;
    bool fieldStart = true;
    int column = 0;
    std::string field;
    CDS_Grid* cells = DsGridPool.At(grid);
    auto store = [&] {
        if (column < width && cells != nullptr) {
            RValue text{};
            text.kind = VALUE_UNDEFINED;
            NewStringRecord(&text, field.c_str());
            cells->Set(column, row, text);
            ReleaseValue(&text);
        }
        ++column;
        field.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ',' && !inQuotes) {
            store();
            fieldStart = true;
            continue;
        }
        if (c == '"') {
            bool beforeEnd = i + 1 == line.size() || line[i + 1] == ',';
            if (inQuotes && beforeEnd) {
                inQuotes = false;
            } else if (fieldStart) {
                inQuotes = true;
            } else if (pendingQuote) {
                field.push_back('"');
                pendingQuote = false;
            } else {
                pendingQuote = true;
            }
            fieldStart = false;
            continue;
        }
        field.push_back(c);
        fieldStart = false;
    }
    store();
}

}  // namespace

int Csv_Load(const char* utf8Name)
{
    size_t size = 0;
    char* text = File_LoadSaveAreaThenBundle(utf8Name, &size);
    if (!text) return -1;

    // A run of CR and LF is one line end, so empty lines vanish.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < size) {
        while (start < size && (text[start] == '\r' || text[start] == '\n')) ++start;
        if (start >= size) break;
        size_t end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
        lines.emplace_back(text + start, end - start);
        start = end;
    }

    int grid = -1;
    if (!lines.empty()) {
        int width = CsvWidth(lines.front());
        grid = DsGridCreate(width, static_cast<int>(lines.size()));
        if (grid >= 0) {
            for (size_t row = 0; row < lines.size(); ++row) {
                CsvStoreLine(grid, width, static_cast<int>(row), lines[row]);
            }
        } else {
            grid = -1;
        }
    }
    MemoryManager::Free(text);
    return grid;
}
