// Extraction of a zip archive into a folder of the save area (the back end
// of zip_unzip; the built-in resolves both paths through the sandbox first).
//
// Archives are untrusted. An entry is written only when its name stays inside
// the destination: names that are absolute, hold a ".." segment, are empty or
// reach through a symbolic link are refused, and so is an entry larger than
// kZipEntryLimit (before anything is allocated) or whose composed path is
// longer than kZipPathLimit. Each refusal prints the entry-write failure line
// and the walk goes on with the next entry.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint64_t kZipEntryLimit = uint64_t(256) << 20;
// Characters of "<destination>/<entry name>", terminator not counted.
inline constexpr size_t kZipPathLimit = 1023;

// Writes every non-empty entry to "<destination>/<name>" through
// File_SaveToSaveArea (which makes the folders). Gives the number of entries
// in the archive, written or not; 0 when it does not open.
int32_t ZipUnzip(const char* archivePath, const char* destinationFolder);

// True when an entry name is a relative path whose segments ('/' or '\'
// separated) hold no "..", so that it cannot climb out of a folder.
bool ZipEntryNameIsContained(const char* name);
