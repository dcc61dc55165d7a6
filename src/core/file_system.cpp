/*
 * Wraps the platform layer's file and folder calls for UTF-8 names that may use either separator.
 * Paths are converted on a copy just before the platform call, and null or empty names are mostly
 * turned away first. The state kept here is the cached temporary folder and the service table,
 * which decides how File_LoadSaveAreaThenBundle looks up a name.
 */
#include "core/file_system.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/memory_manager.h"
#include "core/support.h"
#include "platform/files.h"

GameFileServices g_GameFileServices;

namespace {

// Null becomes an empty text, so the result is still a block that the caller must free.
char* OwnText(const char* text) { return Text_Copy(text ? text : "", text ? std::strlen(text) : 0); }

inline bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string FileNativePath(const char* path)
{
    std::string native(path);
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

// Drops trailing separators but keeps a lone root "/".
void TrimTrailingSeparators(std::string& path, size_t keep)
{
    while (path.size() > keep && IsSeparator(path.back())) path.pop_back();
}

char* s_tempDirectory = nullptr;

}  // namespace

bool File_Exists(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path) return false;
    return Platform_PathKind(FileNativePath(utf8Path).c_str()) == PlatformPathKind::File;
}

bool Directory_Exists(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path) return false;
    return Platform_PathKind(FileNativePath(utf8Path).c_str()) == PlatformPathKind::Directory;
}

bool Directory_Create(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path) return false;
    std::string path(utf8Path);
    if (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
    // Also ends the recursion below: for "a/b/c" with "a" present, the calls go up to "a", then
    // "a/b" and "a/b/c" are made in that order.
    if (Directory_Exists(path.c_str())) return true;

    char* parent = Filename_Path(path.c_str(), false);
    bool parentReady = true;
    // An empty parent is the root or the current folder, which exist.
    if (parent && *parent && path != parent) parentReady = Directory_Create(parent);
    MemoryManager::Free(parent);
    return parentReady && Platform_MakeDirectory(FileNativePath(path.c_str()).c_str());
}

bool Directory_Delete(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path) return false;
    std::string path = FileNativePath(utf8Path);
    // On POSIX a path ending in '/' names the folder behind a link rather than the link, so the
    // separators go before the call.
    TrimTrailingSeparators(path, 1);
    return Platform_RemoveTree(path.c_str());
}

int File_Rename(const char* utf8Old, const char* utf8New)
{
    if (!utf8Old || !utf8New) return -1;
    return Platform_Rename(FileNativePath(utf8Old).c_str(), FileNativePath(utf8New).c_str());
}

char* Filename_Drive(const char*) { return OwnText(""); }

char* Filename_Name(const char* utf8Path)
{
    // A path that ends in a separator, such as "a/b/", gives an empty name.
    if (!utf8Path) return OwnText("");
    const char* name = utf8Path;
    for (const char* p = utf8Path; *p; ++p) {
        if (IsSeparator(*p)) name = p + 1;
    }
    return OwnText(name);
}

char* Filename_Ext(const char* utf8Path)
{
    if (!utf8Path) return OwnText("");
    // Only the last dot counts: "save.tar.gz" gives ".gz", and ".profile" gives the whole name.
    const char* dot = std::strrchr(utf8Path, '.');
    return OwnText(dot ? dot : "");
}

char* Platform_GetCurrentDirectory()
{
    std::string cwd = Platform_CurrentDirectory();
    return Text_Copy(cwd.c_str(), cwd.size());
}

const char* Platform_InitTempDirectory()
{
    const char* value = std::getenv("TMPDIR");
    if (!value || !*value) value = "/tmp";
    char* copy = OwnText(value);
    // A pointer returned by an earlier call is dead from here on; code that keeps the text longer
    // should take a copy from Platform_GetTempDirectory.
    MemoryManager::Free(s_tempDirectory);
    s_tempDirectory = copy;
    return s_tempDirectory;
}

char* Platform_GetTempDirectory()
{
    if (!s_tempDirectory) Platform_InitTempDirectory();
    return OwnText(s_tempDirectory);
}

char* Platform_GetEnvironmentVariable(const char* utf8Name)
{
    if (!utf8Name || !*utf8Name) return nullptr;
    const char* value = std::getenv(utf8Name);
    // A variable that is set but empty gives an empty block, which sets it apart from the null of
    // an unset one.
    return value ? OwnText(value) : nullptr;
}

void Support_FileShutdown() {}

char* File_LoadSaveAreaThenBundle(const char* utf8Name, size_t* size)
{
    if (size) *size = 0;
    if (!utf8Name || !*utf8Name) return nullptr;
    // Before start-up names the game no game code has run: the name is the
    // runtime's own (command line, tools) and is opened as given.
    const GameFileServices& s = g_GameFileServices;
    // The null test covers calls made before the table is filled; the two loaders below are
    // reached only once a game folder is known.
    if (s.sandboxConfigured == nullptr || !s.sandboxConfigured())
        return Platform_ReadWholeFile(FileNativePath(utf8Name).c_str(), size);
    // The save area comes first, so a file the game has written there hides the bundle's file of
    // the same name.
    char* data = s.loadFromSaveArea(utf8Name, size);
    return data ? data : s.loadFromBundle(utf8Name, size);
}
