// The directory search and attribute query behind file_find_first and
// file_attributes. Attributes use the bits games test for: 0x01 read-only
// (no write permission bit set), 0x02 hidden (a name starting with '.'),
// 0x10 directory, 0x20 a regular file ("archive").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t kFileAttrReadOnly = 0x01;
inline constexpr uint32_t kFileAttrHidden = 0x02;
inline constexpr uint32_t kFileAttrSystem = 0x04;
inline constexpr uint32_t kFileAttrDirectory = 0x10;
inline constexpr uint32_t kFileAttrArchive = 0x20;
inline constexpr uint32_t kFileAttrMask = 0x37;

// The path's attribute bits (masked with 0x37); 0 when nothing is there.
uint32_t File_GetAttributes(const char* path);

// A directory passes exactly when the mask has 0x10; anything else passes
// when the mask has no bit besides 0x10, or shares a bit with it.
bool File_MatchAttributes(uint32_t attributes, uint32_t mask);

// Appends to the list the names in the pattern's folder that match its last
// part (shell wildcards; "*.*" matches every name) and pass the mask, first
// for the save-area pattern, then for the bundle pattern; "." and ".." and
// names already in the list are skipped. -1 when the bundle pattern matches
// nothing, else 0. An empty pattern is skipped.
int File_FindFirst(std::vector<std::string>* list, const char* savePattern, const char* bundlePattern,
                   double attributeMask);
