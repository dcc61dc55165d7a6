// Operating-system checks and whole-file calls for the file sandbox.
//
// Paths here are native and absolute: UTF-8 with '/' separators, already
// cleaned of "." and ".." segments by the sandbox. The canonical form follows
// every symbolic link that exists on disk, so the sandbox can tell whether a
// path that looks inside an allowed folder really stays there.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The path with every existing symbolic link resolved: the real path of its
// deepest existing ancestor followed by the components that do not exist yet
// (these hold no links, since they are not there). False when a component is
// a link that leads nowhere (writing through it would create its target
// wherever it points) or cannot be examined.
bool Platform_CanonicalPath(const std::string& absolutePath, std::string* canonical);

// True when the path opens for reading as a regular file.
bool Platform_CanReadFile(const char* path);

// Creates or truncates the file and writes all bytes. False when it does not
// open or a write fails (the partial file is left as written).
bool Platform_WriteWholeFile(const char* path, const void* bytes, size_t count);

// Removes a file (a link is removed as a link). True when it was removed.
bool Platform_DeleteFile(const char* path);

// The standard library's buffered open; the mode letters as fopen takes them.
FILE* Platform_OpenFile(const char* path, const char* mode);
