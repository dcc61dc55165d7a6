// Folder listing for file_find_first and file attributes on POSIX.
//
// A pattern is a full path whose last segment may hold '*' (any run of
// bytes, also none) and '?' (one byte); only the names of that one folder are
// matched, never anything below or above it.
#pragma once

#include <cstdint>

// The names a listing found, in the order found, each once.
struct FileFindList {
    int32_t index = 0;
    int32_t count = 0;
    char** names = nullptr;  // count tracked blocks
};

// Appends a copy of the name unless it is ".", ".." or already listed.
void FileFindList_AddUnique(FileFindList* list, const char* name);
// Frees every name and the array; index and count become 0.
void FileFindList_Clear(FileFindList* list);

// Attribute bits (masked with 0x37): read-only 0x01 (the owner cannot
// write), hidden 0x02 (the name starts with '.'), folder 0x10, archive 0x20
// (any other entry). 0 when the path does not exist.
inline constexpr uint32_t kFileAttrReadOnly = 0x01;
inline constexpr uint32_t kFileAttrHidden = 0x02;
inline constexpr uint32_t kFileAttrFolder = 0x10;
inline constexpr uint32_t kFileAttrArchive = 0x20;
int32_t File_GetAttributes(const char* utf8Path);

// A folder passes only when the mask has 0x10; any other entry when the mask
// has no bit besides 0x10, or shares a bit with the attributes.
bool File_MatchAttributes(uint32_t attributes, uint32_t mask);

// '*' and '?' matched over the whole name, byte by byte.
bool File_NameMatchesPattern(const char* name, const char* pattern);

// Adds the names matching the save-area pattern, then those matching the
// bundle pattern, that pass the attribute filter (an empty or null pattern
// is skipped). -1 when the bundle pattern matched nothing, else 0.
int File_FindFirst(FileFindList* list, const char* savePattern, const char* bundlePattern, double mask);
