/*
 * Lists directory entries by wildcard and attribute mask, and reports a single path's attributes
 * in the same bits. File_FindFirst runs one search over two patterns into a shared list, save area
 * first, so a bundle file of the same name adds no second entry.
 */
#include "platform/file_find.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cmath>

namespace {

// Folder and name parts of a pattern ("." when it has no folder).
void SplitPattern(const std::string& pattern, std::string* folder, std::string* name)
{
    const size_t slash = pattern.find_last_of('/');
    if (slash == std::string::npos) {
        *folder = ".";
        *name = pattern;
    } else {
        *folder = slash == 0 ? "/" : pattern.substr(0, slash);
        *name = pattern.substr(slash + 1);
    }
    // To fnmatch, "*.*" demands a dot and would miss a name such as "readme".
    if (*name == "*.*") *name = "*";
}

uint32_t AttributesOf(const struct stat& st, const char* name)
{
    uint32_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= kFileAttrDirectory;
    else if (S_ISREG(st.st_mode)) a |= kFileAttrArchive;
    else a |= kFileAttrSystem;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) a |= kFileAttrReadOnly;
    if (name[0] == '.') a |= kFileAttrHidden;
    return a & kFileAttrMask;
}

const char* BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash && slash[1] ? slash + 1 : path;
}

// Whether anything matched; passing names are appended.
bool FindInto(std::vector<std::string>* list, const char* pattern, uint32_t mask)
{
    if (pattern == nullptr || pattern[0] == '\0') return false;
    std::string folder, name;
    SplitPattern(pattern, &folder, &name);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool matched = false;
    while (const dirent* entry = readdir(dir)) {
        if (fnmatch(name.c_str(), entry->d_name, 0) != 0) continue;
        // Set on the name alone, so a pattern whose entries are all filtered out below still
        // counts as matched.
        matched = true;
        const std::string path = folder + "/" + entry->d_name;
        struct stat st {};
        // stat follows links: a link is judged by its target, and a dangling one is left out of
        // the list.
        if (stat(path.c_str(), &st) != 0) continue;
        if (!File_MatchAttributes(AttributesOf(st, entry->d_name), mask)) continue;
        const std::string found = entry->d_name;
        if (found == "." || found == "..") continue;
        if (std::find(list->begin(), list->end(), found) != list->end()) continue;
        list->push_back(found);
    }
    closedir(dir);
    return matched;
}

}  // namespace

uint32_t File_GetAttributes(const char* path)
{
    struct stat st {};
    if (path == nullptr || stat(path, &st) != 0) return 0;
    return AttributesOf(st, BaseName(path));
}

bool File_MatchAttributes(uint32_t attributes, uint32_t mask)
{
    const uint32_t a = attributes & kFileAttrMask;
    if (a & kFileAttrDirectory) return (mask & kFileAttrDirectory) != 0;
    // For a writable plain file (0x20), mask 0x21 passes on the shared bit, masks 0 and 0x10 pass
    // because they ask for nothing else, and mask 0x02 fails.
    return (mask & ~kFileAttrDirectory) == 0 || (mask & a) != 0;
}

int File_FindFirst(std::vector<std::string>* list, const char* savePattern, const char* bundlePattern,
                   double attributeMask)
{
    // The mask arrives as a script number: out-of-range values count as 0.
    const uint32_t mask = std::isfinite(attributeMask) && attributeMask >= 0 && attributeMask <= 4294967295.0
                              ? static_cast<uint32_t>(attributeMask)
                              : 0;
    // This result is ignored, so the function can return -1 and still have added save-area names
    // to the list.
    FindInto(list, savePattern, mask);
    return FindInto(list, bundlePattern, mask) ? 0 : -1;
}
