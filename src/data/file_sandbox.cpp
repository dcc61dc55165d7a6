/*
 * Turns the names a game uses into absolute paths and refuses those that fall outside its folders
 * and whitelists. The setters fill one shared folder record; each resolver then folds the name
 * with File_FullPath, tries the known folders in order, moves the remainder onto the game or save
 * folder and checks the outcome again with links followed. A name that matches no folder is looked
 * up in the read or write whitelist instead. A mutex guards the whitelists but not the folder
 * record, so the setters and the reset must not run while another thread resolves.
 */
#include "data/file_sandbox.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/console.h"
#include "platform/files.h"
#include "platform/mutex.h"
#include "platform/path_checks.h"

FileWhitelist g_FileReadWhitelist;
FileWhitelist g_FileWriteWhitelist;

namespace {

// Folders are kept without a trailing separator (the root stays "/"); the
// exposed forms carry one.
struct SandboxFolders {
    std::string game;
    std::string working;
    std::string save;
    std::string gameExposed;
    std::string saveExposed;
    // Kept with its flag so that RefreshSaveArea can rebuild the save folder whenever a setter
    // runs, in whichever order they are called.
    std::string saveName;
    bool saveNameSet = false;
    bool roaming = false;  // the header asks for the roaming ("%appdata%") folder
    bool sandboxDisabled = false;
};

SandboxFolders s_folders;
// One mutex covers both lists. EntryMatches does not take it, so a caller must hold it for the
// whole walk.
GlobalMutex s_whitelistMutex("FileWhitelist");

std::string WithTrailingSeparator(const std::string& folder)
{
    // An empty folder stays empty, so "unknown" cannot turn into the root, and "/" does not become
    // "//".
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + '/';
}

// The size test spares the root: "/g/game/" becomes "/g/game", while "/" stays as it is.
std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// `rest` is what follows the folder and its separator (empty for the folder
// itself).
bool Under(const std::string& path, const std::string& folder, std::string* rest)
{
    // An unknown folder contains nothing. Without this test an empty prefix would match, and the
    // leading '/' would then pass as the boundary, putting every absolute path inside.
    if (folder.empty() || path.empty()) return false;
    // The root needs its own case because it already ends in the separator: for "/g" the boundary
    // test below would look at index 1, find 'g' and refuse.
    if (folder == "/") {
        if (path[0] != '/') return false;
        if (rest) *rest = path.substr(1);
        return true;
    }
    if (path.compare(0, folder.size(), folder) != 0) return false;
    if (path.size() == folder.size()) {
        if (rest) rest->clear();
        return true;
    }
    // With folder "/g/game" (7 bytes), "/g/gamex" passes the prefix test but has 'x' at index 7
    // and is refused; "/g/game/a.txt" has '/' there and leaves "a.txt".
    if (path[folder.size()] != '/') return false;
    if (rest) *rest = path.substr(folder.size() + 1);
    return true;
}

std::string Join(const std::string& folder, const std::string& rest)
{
    std::string out = WithTrailingSeparator(folder);
    return out + rest;
}

// Following the links on disk, the path is still inside the folder.
bool StaysInside(const std::string& path, const std::string& folder)
{
    // Both sides are made canonical because the folder itself may be reached through a link;
    // comparing only the file's real path would then refuse files that belong there. If either
    // lookup fails, the path counts as outside.
    std::string realPath, realFolder;
    if (!Platform_CanonicalPath(path, &realPath)) return false;
    if (!Platform_CanonicalPath(folder, &realFolder)) return false;
    return Under(realPath, realFolder, nullptr);
}

// Folds A to Z only, independent of the locale. Bytes of multi-byte UTF-8 characters must match
// exactly.
bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool EntryMatches(const FileWhitelistEntry& entry, const std::string& fullPath)
{
    if (entry.isDirectory) return Under(fullPath, entry.path, nullptr);
    // Stored paths have no trailing separator, so the asked path drops its own before the
    // comparison.
    return EqualIgnoringAsciiCase(entry.path, WithoutTrailingSeparator(fullPath));
}

// The first matching entry; whether its target stays where it was allowed.
bool WhitelistAllows(const FileWhitelist& list, const std::string& fullPath, bool* listed)
{
    MutexLock<GlobalMutex> lock(s_whitelistMutex);
    // The list starts with the newest entry, and the first match decides alone: if its folder
    // check fails, older entries are not tried and *listed is still true.
    for (const FileWhitelistEntry* e = list.head; e; e = e->next) {
        if (!EntryMatches(*e, fullPath)) continue;
        *listed = true;
        // A file entry names exactly what the player chose.
        return !e->isDirectory || StaysInside(fullPath, e->path);
    }
    *listed = false;
    return false;
}

// The local save base is the XDG data folder; the roaming one the XDG config
// folder (each with its standard default under the home folder).
std::string SaveBase(bool roaming)
{
    // A relative value is ignored, and the home folder is tried next. If that is not absolute
    // either, the empty result leaves the save area unknown.
    const char* xdg = std::getenv(roaming ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return WithoutTrailingSeparator(File_FullPath(xdg));
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return WithoutTrailingSeparator(File_FullPath(home)) + (roaming ? "/.config" : "/.local/share");
    return std::string();
}

void RefreshSaveArea()
{
    // Everything is worked out afresh on each call. The override wins over a save name, which is
    // then not appended to it.
    const char* overrideDir = std::getenv("KORVELT_SAVE_DIR");
    if (overrideDir && *overrideDir) {
        s_folders.save = WithoutTrailingSeparator(File_FullPath(overrideDir));
    } else if (s_folders.saveNameSet) {
        std::string base = SaveBase(s_folders.roaming);
        s_folders.save = base.empty() ? std::string() : base + "/" + s_folders.saveName;
    } else {
        s_folders.save.clear();
    }
    s_folders.saveExposed = WithTrailingSeparator(s_folders.save);
}

void CopyOut(char* out, size_t outSize, const std::string& text)
{
    if (!out || outSize == 0) return;
    // A path that does not fit gives an empty result, since a cut path would name another file.
    // With outSize 4, "abc" fits with its terminator and "abcd" does not.
    if (text.size() + 1 > outSize) {
        out[0] = 0;
        return;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
}

}  // namespace

std::string File_FullPath(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path) return std::string();
    std::string path(utf8Path);
    // Done before the test for an absolute path, so a leading backslash counts as the root too.
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (path[0] != '/') path = Platform_CurrentDirectory() + "/" + path;
    // Noted now because the split below drops empty parts, and the trailing separator with them.
    const bool trailing = path.back() == '/';

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        // "/g/a/../b" collects g and a, drops a, then adds b, giving "/g/b"; in "/../x" there is
        // nothing to drop, giving "/x". The disk is not consulted, which is why the resolvers
        // check links separately.
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) {
        out += '/';
        out += part;
    }
    if (out.empty()) return "/";
    if (trailing) out += '/';
    return out;
}

void FileSandbox_SetDataFile(const char* utf8DataFilePath)
{
    std::string full = File_FullPath(utf8DataFilePath);
    size_t slash = full.rfind('/');
    // For "/g/game/data.bin" the last slash is at index 7, giving "/g/game". A file directly in
    // the root has it at 0 and needs "/" instead of an empty string.
    s_folders.game = slash == std::string::npos || slash == 0 ? std::string("/") : full.substr(0, slash);
    // An empty path has no slash, so the line above chose the root. Clearing it keeps the folder
    // unknown; otherwise the whole disk would count as the game folder.
    if (full.empty()) s_folders.game.clear();
    s_folders.working = s_folders.game;
    s_folders.gameExposed = WithTrailingSeparator(s_folders.game);
    RefreshSaveArea();
}

void FileSandbox_SetSaveName(const char* utf8Name, bool roaming)
{
    s_folders.roaming = roaming;
    std::string name = utf8Name ? utf8Name : "";
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    // An empty name or "." would make the save folder the shared base itself, and ".." its parent.
    if (name.empty() || name == "." || name == "..") name.assign(1, '_');
    s_folders.saveName = name;
    s_folders.saveNameSet = true;
    RefreshSaveArea();
}

void FileSandbox_SetSandboxDisabled(bool disabled) { s_folders.sandboxDisabled = disabled; }
bool FileSandbox_SandboxDisabled() { return s_folders.sandboxDisabled; }
bool FileSandbox_IsConfigured() { return !s_folders.game.empty(); }
const std::string& FileSandbox_GameFolder() { return s_folders.gameExposed; }

const std::string& FileSandbox_SaveArea() { return s_folders.saveExposed; }

void FileSandbox_Reset()
{
    // The record is assigned over, so references returned by the folder getters stay valid, but
    // their text changes.
    s_folders = SandboxFolders();
    RefreshSaveArea();
    MutexLock<GlobalMutex> lock(s_whitelistMutex);
    for (FileWhitelist* list : {&g_FileReadWhitelist, &g_FileWriteWhitelist}) {
        while (FileWhitelistEntry* e = list->head) {
            // The entry is unlinked before it is deleted, so the list head does not point at freed
            // memory.
            list->head = e->next;
            delete e;
        }
    }
}

void File_WhitelistAdd(FileWhitelist& list, const char* utf8Path, bool isDirectory)
{
    std::string full = File_FullPath(utf8Path);
    if (full.empty()) return;
    MutexLock<GlobalMutex> lock(s_whitelistMutex);
    // The list owns the entry. Folding and trimming here give the form that Under and EntryMatches
    // compare; duplicates are not filtered out.
    list.head = new FileWhitelistEntry{list.head, WithoutTrailingSeparator(full), isDirectory};
}

bool File_WhitelistCoversDirectory(const FileWhitelist& list, const char* utf8Path)
{
    std::string full = File_FullPath(utf8Path);
    MutexLock<GlobalMutex> lock(s_whitelistMutex);
    for (const FileWhitelistEntry* e = list.head; e; e = e->next) {
        if (e->isDirectory && Under(full, e->path, nullptr)) return true;
    }
    return false;
}

// Compares names only and follows no links, so a resolver may still refuse a path that matches
// here.
bool File_WhitelistMatch(const FileWhitelist& list, const char* utf8Path)
{
    std::string full = File_FullPath(utf8Path);
    MutexLock<GlobalMutex> lock(s_whitelistMutex);
    for (const FileWhitelistEntry* e = list.head; e; e = e->next) {
        if (EntryMatches(*e, full)) return true;
    }
    return false;
}

bool File_ResolveBundle(const char* utf8Path, std::string* out)
{
    out->clear();
    if (!utf8Path || !*utf8Path) return false;
    const std::string full = File_FullPath(utf8Path);
    const std::string& game = s_folders.game;
    std::string rest, result;
    if (Under(full, game, nullptr)) {
        result = full;
    } else if (!game.empty() && Under(full, Platform_CurrentDirectory(), &rest)) {
        // With current folder "/run" and game folder "/g/game", "data/a.txt" becomes
        // "/run/data/a.txt", leaves "data/a.txt" and ends as "/g/game/data/a.txt".
        result = Join(game, rest);
    } else if (!game.empty() && Under(full, s_folders.working, &rest)) {
        result = Join(game, rest);
    }
    bool allowed = false;
    if (!result.empty()) {
        // Once a folder rule has matched, this check is final: the whitelist is not asked as a
        // second chance.
        allowed = StaysInside(result, game);
    } else {
        bool listed = false;
        allowed = WhitelistAllows(g_FileReadWhitelist, full, &listed);
        result = full;
    }
    // The extra byte is the terminator, so the longest accepted path has 2047 bytes.
    if (!allowed || result.size() + 1 > kFilePathAreaLarge) return false;
    *out = result;
    return true;
}

bool File_ResolveSave(const char* utf8Path, std::string* out)
{
    out->clear();
    if (!utf8Path || !*utf8Path) return false;
    const std::string full = File_FullPath(utf8Path);
    const std::string& save = s_folders.save;
    std::string rest, result;
    // A save-area path is itself even when the save area lies below the
    // current folder.
    if (Under(full, save, nullptr)) {
        result = full;
    } else if (!save.empty() && Under(full, Platform_CurrentDirectory(), &rest)) {
        result = Join(save, rest);
    } else if (!save.empty() && Under(full, s_folders.working, &rest)) {
        result = Join(save, rest);
    }
    bool listed = false;
    bool allowed = false;
    if (!result.empty()) {
        allowed = StaysInside(result, save);
        // Asked only to fill `listed` for the warning; the returned permission is ignored because
        // the write goes to the save area, not to the whitelisted path.
        WhitelistAllows(g_FileWriteWhitelist, full, &listed);
        if (allowed && listed) DebugConsole->Output("Warning! Save location - redirected to: '%s'\n", result.c_str());
    } else {
        allowed = WhitelistAllows(g_FileWriteWhitelist, full, &listed);
        result = full;
    }
    if (!allowed) {
        DebugConsole->Output("Error! not allowing file operation with filename '%s'.\n", full.c_str());
        return false;
    }
    if (result.size() + 1 > kFilePathAreaLarge) return false;
    *out = result;
    return true;
}

int File_ResolveBundlePath(char* out, size_t outSize, const char* utf8Path)
{
    if (out && outSize) out[0] = 0;
    if (!utf8Path) return -1;
    std::string result;
    // A refusal still returns 0, as does a result too long for `out`, so callers must test out[0]
    // and not just the return value.
    if (File_ResolveBundle(utf8Path, &result)) CopyOut(out, outSize, result);
    return 0;
}

int File_ResolveSavePath(char* out, size_t outSize, const char* utf8Path)
{
    if (out && outSize) out[0] = 0;
    // An empty name is an error here, whereas File_ResolveBundlePath returns 0 for it.
    if (!utf8Path || !*utf8Path) return -1;
    std::string result;
    if (File_ResolveSave(utf8Path, &result)) CopyOut(out, outSize, result);
    return 0;
}
