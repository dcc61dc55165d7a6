// Whole-file access through the sandbox: existence checks, load, save and
// delete of entire files, the plain UTF-8 open wrapper and the folder maker.
//
// Loaded files are tracked blocks (MemoryManager::Free) holding the bytes
// followed by one zero byte; the size given back does not count that byte.
#pragma once

#include <cstddef>
#include <cstdio>

class IniFile;

// The name resolves for reading and the result opens for reading.
bool File_ExistsInBundle(const char* utf8Path);
// The name resolves for writing and the result opens for reading.
bool File_ExistsInSaveArea(const char* utf8Path);

// Null when refused or not there.
char* File_LoadFromBundle(const char* utf8Path, size_t* size);
char* File_LoadFromSaveArea(const char* utf8Path, size_t* size);
// Hands the sandbox's lookups to the core's file helpers
// (g_GameFileServices). Again changes nothing.
void File_InstallCoreServices();
// The path as given, no resolution. An empty file gives a one-byte block.
char* File_LoadWhole(const char* path, size_t* size);

// Resolves for writing, creates the folders, creates or truncates the file
// and writes every byte. False when refused, when it does not open or when
// the write fails.
bool File_SaveToSaveArea(const char* utf8Path, const void* bytes, size_t count);
// True when the file the name resolves to for writing was deleted.
bool File_DeleteFromSaveArea(const char* utf8Path);

// No resolution: for the runtime's own files (logs, reports, caches) and for
// paths the sandbox has already resolved. Separators '\' become '/'.
bool File_ExistsUtf8(const char* utf8Path);
FILE* File_OpenUtf8(const char* utf8Path, const char* mode);

// Creates the folder part of the path (before its last '\', or its last '/'
// when it has no '\') with every missing parent; nothing without a
// separator.
void FilePathDir(const char* utf8Path);

// Start-up hook after "options.ini" is read; nothing to apply here.
void File_ApplyIniOptions(IniFile* options);
