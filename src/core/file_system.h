// File and folder operations on the operating system's side of the sandbox.
//
// Names are UTF-8. Games written for other systems pass '\' as a separator,
// so every path is converted to '/' before it reaches the system; there are
// no drives. Texts given back are new tracked blocks that the caller frees
// with MemoryManager::Free. These calls apply no sandbox rules: the sandbox
// resolves game names before calling in.
#pragma once

#include <cstddef>

// An existing regular file (not a folder, device, pipe or socket).
bool File_Exists(const char* utf8Path);
// An existing folder.
bool Directory_Exists(const char* utf8Path);
// Creates the folder and every missing parent; true when the folder exists
// afterwards. A trailing separator is ignored; a null or empty path is false.
bool Directory_Create(const char* utf8Path);
// Deletes the folder and everything in it without following symbolic links
// (a link inside is removed as a link; a path that is a link is refused).
// False for a null path or on the first failure.
bool Directory_Delete(const char* utf8Path);
// The standard library's rename result: 0 on success.
int File_Rename(const char* utf8Old, const char* utf8New);

// The drive part of a path: always empty here.
char* Filename_Drive(const char* path);
// The part after the last '\' or '/', the whole path when there is none.
char* Filename_Name(const char* utf8Path);
// From the last '.' to the end, dot included; empty when there is none. The
// dot may sit in a folder name when the file name has none.
char* Filename_Ext(const char* utf8Path);

char* Platform_GetCurrentDirectory();
// Reads TMPDIR, else uses "/tmp"; caches the result (again on every restart)
// and gives the cached text, which stays owned by the cache.
const char* Platform_InitTempDirectory();
// A new copy of the cached temporary folder (cached on first use).
char* Platform_GetTempDirectory();
// A new copy of the variable's value; null when it is not set.
char* Platform_GetEnvironmentVariable(const char* utf8Name);
// End hook of the file helpers; nothing to release.
void Support_FileShutdown();

// The sandbox's side of game files, which the data layer owns: it fills the
// table at start-up (File_InstallCoreServices). Until then no game
// folder is known.
struct GameFileServices {
    // True once a game folder is known.
    bool (*sandboxConfigured)() = nullptr;
    // Null when refused or not there.
    char* (*loadFromSaveArea)(const char* utf8Path, size_t* size) = nullptr;
    char* (*loadFromBundle)(const char* utf8Path, size_t* size) = nullptr;
};
extern GameFileServices g_GameFileServices;

// The whole of a game file, looked up in the save area and then the game
// bundle, as a tracked block with one zero byte after the data; the size
// without that byte through `size`. Null when it is found nowhere or the
// sandbox refuses the name. Until start-up has named the game folder (before
// any game code runs) the name is opened as given, separators converted.
char* File_LoadSaveAreaThenBundle(const char* utf8Name, size_t* size);
