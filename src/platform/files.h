// Operating-system file calls behind the core's file-system operations.
//
// Paths here are native: UTF-8 with '/' separators. The core converts game
// paths before calling in. Nothing here decides what a game may touch; the
// sandbox above the core does.
#pragma once

#include <cstddef>
#include <string>

enum class PlatformPathKind {
    Missing,
    File,       // a regular file
    Directory,
    Other,      // device, pipe, socket
};

// Follows symbolic links, as opening the path would.
PlatformPathKind Platform_PathKind(const char* path);

// True when the folder was made or already exists as a folder.
bool Platform_MakeDirectory(const char* path);

// Removes the folder and everything below it. Symbolic links are removed as
// links, never followed; a path that is itself a link is refused. Folders
// without owner write permission are made writable first so their entries
// can go. The first failure stops the walk and gives false.
bool Platform_RemoveTree(const char* path);

// The standard library's rename: 0 on success.
int Platform_Rename(const char* from, const char* to);

// The process's current folder; empty when it cannot be read.
std::string Platform_CurrentDirectory();

// Reads a whole regular file into a tracked block (the allocator hook's) with
// one zero byte after the data. Null when it does not open or is not a
// regular file, or when the block cannot be had.
char* Platform_ReadWholeFile(const char* path, size_t* size);
// Maps a whole regular file copy-on-write instead: readable and writable,
// writes never reach the file, one zero byte after the data, and no page read
// before something touches it. Null when it does not open, is not a regular
// file, is empty or cannot be mapped (the caller reads it instead). The file
// must stay whole while mapped. Freed by Platform_UnmapWholeFile with the size.
char* Platform_MapWholeFile(const char* path, size_t* size);
void Platform_UnmapWholeFile(char* data, size_t size);
