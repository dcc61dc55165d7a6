/*
 * Loads, saves, deletes and probes whole files. Functions that take a game's name pass it through
 * the sandbox resolvers first; those that take a plain path only change its separators, so their
 * callers must already have decided that the path is allowed. File_InstallCoreServices hands the
 * loaders to the core through g_GameFileServices.
 */
#include "data/file_whole.h"

#include <cstring>
#include <string>

#include "core/file_system.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "platform/files.h"
#include "platform/path_checks.h"

namespace {

std::string NativePath(const char* path)
{
    // A null path becomes an empty string, since building a std::string from null is undefined.
    std::string native(path ? path : "");
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

}  // namespace

bool File_ExistsInBundle(const char* utf8Path)
{
    std::string resolved;
    return File_ResolveBundle(utf8Path, &resolved) && Platform_CanReadFile(resolved.c_str());
}

bool File_ExistsInSaveArea(const char* utf8Path)
{
    std::string resolved;
    // A refused name also prints the resolver's error, so a mere probe can write to the console.
    return File_ResolveSave(utf8Path, &resolved) && Platform_CanReadFile(resolved.c_str());
}

char* File_LoadFromBundle(const char* utf8Path, size_t* size)
{
    // Zeroed before resolving, so a refused name does not leave an old size with the caller.
    if (size) *size = 0;
    std::string resolved;
    if (!File_ResolveBundle(utf8Path, &resolved)) return nullptr;
    return File_LoadWhole(resolved.c_str(), size);
}

char* File_LoadFromSaveArea(const char* utf8Path, size_t* size)
{
    if (size) *size = 0;
    std::string resolved;
    if (!File_ResolveSave(utf8Path, &resolved)) return nullptr;
    return File_LoadWhole(resolved.c_str(), size);
}

char* File_LoadWhole(const char* path, size_t* size)
{
    if (size) *size = 0;
    if (!path || !*path) return nullptr;
    return Platform_ReadWholeFile(NativePath(path).c_str(), size);
}

bool File_SaveToSaveArea(const char* utf8Path, const void* bytes, size_t count)
{
    std::string resolved;
    if (!File_ResolveSave(utf8Path, &resolved)) return false;
    // Makes the parent folder first, as a game may save into a subfolder that does not exist yet.
    FilePathDir(resolved.c_str());
    return Platform_WriteWholeFile(resolved.c_str(), bytes, count);
}

bool File_DeleteFromSaveArea(const char* utf8Path)
{
    std::string resolved;
    if (!File_ResolveSave(utf8Path, &resolved)) return false;
    return Platform_DeleteFile(resolved.c_str());
}

bool File_ExistsUtf8(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path) return false;
    return Platform_CanReadFile(NativePath(utf8Path).c_str());
}

FILE* File_OpenUtf8(const char* utf8Path, const char* mode)
{
    if (!utf8Path || !*utf8Path || !mode) return nullptr;
    return Platform_OpenFile(NativePath(utf8Path).c_str(), mode);
}

void FilePathDir(const char* utf8Path)
{
    if (!utf8Path) return;
    const size_t length = std::strlen(utf8Path);
    // The work area of the callers; a longer path is no folder we made.
    if (length >= kFilePathAreaLarge) return;
    const char* cut = std::strrchr(utf8Path, '\\');
    if (!cut) cut = std::strrchr(utf8Path, '/');
    // "/s/a/b.txt" is cut to "/s/a". A bare "b.txt" or "/b.txt" has no folder to create.
    if (!cut || cut == utf8Path) return;
    std::string folder(utf8Path, static_cast<size_t>(cut - utf8Path));
    Directory_Create(folder.c_str());
}

void File_ApplyIniOptions(IniFile*) {}

void File_InstallCoreServices()
{
    GameFileServices& s = g_GameFileServices;
    // Only function pointers are stored, so this may run before the data file is set: whether the
    // sandbox is configured is worked out at each call.
    s.sandboxConfigured = FileSandbox_IsConfigured;
    s.loadFromSaveArea = File_LoadFromSaveArea;
    s.loadFromBundle = File_LoadFromBundle;
}
