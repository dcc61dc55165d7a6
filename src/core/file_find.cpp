/*
 * Lists the entries of one folder that match a wildcard pattern and reads their attribute bits
 * through POSIX calls. File_FindFirst runs the save-area pattern and then the bundle pattern
 * through ListPattern, which tests the name, then the attributes, and adds what passes to the
 * caller's list. The list owns its array and every name in it, so FileFindList_Clear has to run
 * before a used list is dropped.
 */
#include "core/file_find.h"

#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/memory_manager.h"

namespace {

// Adds the entries of one pattern's folder; gives how many names matched.
int ListPattern(FileFindList* list, const char* pattern, uint32_t mask)
{
    if (!pattern || !*pattern) return 0;
    std::string path(pattern);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string namePattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (namePattern.empty()) return 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int matched = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!File_NameMatchesPattern(entry->d_name, namePattern.c_str())) continue;
        // Counted before the attribute filter, so a name that matches but is filtered out still
        // makes File_FindFirst give 0.
        ++matched;
        const std::string full = (folder == "/" ? "" : folder) + "/" + entry->d_name;
        const uint32_t attributes = static_cast<uint32_t>(File_GetAttributes(full.c_str()));
        if (!File_MatchAttributes(attributes, mask)) continue;
        FileFindList_AddUnique(list, entry->d_name);
    }
    closedir(dir);
    return matched;
}

}  // namespace

void FileFindList_AddUnique(FileFindList* list, const char* name)
{
    if (!list || !name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
    for (int32_t i = 0; i < list->count; ++i) {
        if (std::strcmp(list->names[i], name) == 0) return;
    }
    // The array grows by exactly one pointer per name; the old name blocks move over by pointer
    // and only the old array is freed.
    char** grown = static_cast<char**>(KV_ALLOC(sizeof(char*) * (static_cast<size_t>(list->count) + 1), false));
    if (list->count > 0) std::memcpy(grown, list->names, sizeof(char*) * static_cast<size_t>(list->count));
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(KV_ALLOC(length + 1, false));
    std::memcpy(copy, name, length + 1);
    grown[list->count] = copy;
    if (list->names) KV_FREE(list->names);
    list->names = grown;
    ++list->count;
}

void FileFindList_Clear(FileFindList* list)
{
    if (!list) return;
    for (int32_t i = 0; i < list->count; ++i) KV_FREE(list->names[i]);
    if (list->names) KV_FREE(list->names);
    list->names = nullptr;
    list->count = 0;
    list->index = 0;
}

int32_t File_GetAttributes(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path) return 0;
    std::string path(utf8Path);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat info {};
    // stat follows a symbolic link; when its target is missing, lstat describes the link itself,
    // so the entry still gets attributes instead of 0.
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return 0;
    uint32_t attributes = S_ISDIR(info.st_mode) ? kFileAttrFolder : kFileAttrArchive;
    if ((info.st_mode & S_IWUSR) == 0) attributes |= kFileAttrReadOnly;
    const size_t slash = path.rfind('/');
    const char* name = path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    if (name[0] == '.') attributes |= kFileAttrHidden;
    return static_cast<int32_t>(attributes & 0x37);
}

bool File_MatchAttributes(uint32_t attributes, uint32_t mask)
{
    const uint32_t a = attributes & 0x37;
    if (a & kFileAttrFolder) return (mask & kFileAttrFolder) != 0;
    // With mask 0x02 a plain file (0x20) fails and a hidden one (0x22) passes; with 0 or 0x10 both
    // pass.
    return (mask & ~kFileAttrFolder) == 0 || (mask & a) != 0;
}

bool File_NameMatchesPattern(const char* name, const char* pattern)
{
    // Greedy walk with one back-track point: linear in practice, never
    // exponential whatever the pattern holds.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star) {
            // The last star takes one more byte and matching restarts after it: "*ab" on "aab"
            // fails at the second 'a', resumes there and succeeds.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

int File_FindFirst(FileFindList* list, const char* savePattern, const char* bundlePattern, double mask)
{
    // Converting a double outside the uint32_t range is undefined, so negative, NaN or too large
    // masks become 0, which lets through everything but folders.
    const uint32_t bits = mask > 0 && mask < 4294967296.0 ? static_cast<uint32_t>(mask) : 0;
    ListPattern(list, savePattern, bits);
    return ListPattern(list, bundlePattern, bits) > 0 ? 0 : -1;
}
