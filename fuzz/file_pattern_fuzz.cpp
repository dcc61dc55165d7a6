// libFuzzer target over the folder-listing name pattern a game passes to
// file_find_first: any name and pattern ('*' and '?') must give the answer
// of a plain table-driven matcher, without a read outside either text and
// in time linear in practice; the find list must stay free of duplicates,
// "." and "..".
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_find.h"

namespace {

// The reference: a table over (name position, pattern position).
bool ReferenceMatch(const std::string& name, const std::string& pattern)
{
    const size_t n = name.size();
    const size_t p = pattern.size();
    std::vector<std::vector<char>> table(n + 1, std::vector<char>(p + 1, 0));
    table[n][p] = 1;
    for (size_t j = p; j-- > 0;) table[n][j] = pattern[j] == '*' && table[n][j + 1];
    for (size_t i = n; i-- > 0;) {
        for (size_t j = p; j-- > 0;) {
            if (pattern[j] == '*') {
                table[i][j] = table[i][j + 1] || table[i + 1][j];
            } else {
                table[i][j] = (pattern[j] == '?' || pattern[j] == name[i]) && table[i + 1][j + 1];
            }
        }
    }
    return table[0][0] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 512) return 0;
    // name NUL pattern; further NUL-separated pieces go into a find list.
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(static_cast<char>(data[i]));
        }
    }
    const std::string name = pieces[0];
    const std::string pattern = pieces.size() > 1 ? pieces[1] : std::string("*");
    if (File_NameMatchesPattern(name.c_str(), pattern.c_str()) != ReferenceMatch(name, pattern)) std::abort();

    FileFindList list;
    for (const std::string& piece : pieces) FileFindList_AddUnique(&list, piece.c_str());
    for (int32_t i = 0; i < list.count; ++i) {
        if (std::strcmp(list.names[i], ".") == 0 || std::strcmp(list.names[i], "..") == 0) std::abort();
        for (int32_t j = 0; j < i; ++j) {
            if (std::strcmp(list.names[i], list.names[j]) == 0) std::abort();
        }
    }
    FileFindList_Clear(&list);
    if (list.count != 0 || list.names != nullptr) std::abort();
    return 0;
}
