// The file sandbox: which real path a game's file name stands for.
//
// A game reads the files it ships with from the game folder (the folder of
// the data file) and writes its own files into its save area; nothing else
// unless the player or an extension put a path on a whitelist. Two resolvers
// turn a game's name into a real path: the bundle resolver for reading, the
// save resolver for writing. An empty result means the name was refused.
//
// Names are UTF-8 and may use '\' or '/' as separators. Both resolvers first
// make the full path: relative names are taken from the current folder,
// separators become '/', "." and ".." segments are folded lexically (never
// above the root). Folders compare byte for byte and only at separator
// boundaries: "/g/game" does not contain "/g/gamex". Each resolver takes the
// first rule that applies:
//   reading: under the game folder -> itself; under the current folder or the
//            working folder -> the game folder + the rest; whitelisted ->
//            itself; else refused.
//   writing: under the save area -> itself; under the current folder or the
//            working folder -> the save area + the rest (with a warning when
//            the path is also whitelisted); whitelisted -> itself; else
//            refused.
//
// Invariants (kept whatever the game asks): a resolved path lies under the
// game folder or the save area, or is matched by a whitelist entry; after
// every symbolic link on disk is followed it still lies under that same
// folder (a whitelist folder entry counts as a folder). The game's own
// "sandbox disabled" option is recorded but widens nothing.
//
// Save area on this system: KORVELT_SAVE_DIR when set (used as the save area
// itself), else $XDG_DATA_HOME (default ~/.local/share) followed by the
// game's save-folder name; games that ask for the roaming area get
// $XDG_CONFIG_HOME (default ~/.config) as the base. The environment is read
// when the folders are set (start-up), never while resolving, so resolvers
// may run on any thread once start-up is done.
#pragma once

#include <cstddef>
#include <string>

// Sizes of the result areas callers pass to the resolvers; a result that
// does not fit is refused.
inline constexpr size_t kFilePathAreaSmall = 1024;
inline constexpr size_t kFilePathAreaLarge = 2048;

// ---- configuration (start-up) ---------------------------------------------

// The game data file's path: its folder becomes the game folder and the
// working folder. Until this is called no game folder is known and the
// bundle resolver accepts only whitelisted paths.
void FileSandbox_SetDataFile(const char* utf8DataFilePath);
// The game's save-folder name (from the game header) and whether the header
// asks for the roaming folder. Separators and dot-only names are replaced,
// so the name always stays one folder below the base.
void FileSandbox_SetSaveName(const char* utf8Name, bool roaming);
// The game option; recorded only (see the invariants above).
void FileSandbox_SetSandboxDisabled(bool disabled);
bool FileSandbox_SandboxDisabled();
// True once a game folder is known.
bool FileSandbox_IsConfigured();
// The folders with a trailing '/'; empty while unknown. The save area is
// known once a setter (or the reset) has run with KORVELT_SAVE_DIR set, or a
// save name was given.
const std::string& FileSandbox_GameFolder();
const std::string& FileSandbox_SaveArea();
// Forgets the folders, the option and both whitelists (restart and tests).
void FileSandbox_Reset();

// ---- whitelists ------------------------------------------------------------

struct FileWhitelistEntry {
    FileWhitelistEntry* next;
    std::string path;  // a full path as the resolvers make it
    bool isDirectory;
};

// A singly linked list; new entries go to the front and stay until
// FileSandbox_Reset.
struct FileWhitelist {
    FileWhitelistEntry* head = nullptr;
};

extern FileWhitelist g_FileReadWhitelist;
extern FileWhitelist g_FileWriteWhitelist;

void File_WhitelistAdd(FileWhitelist& list, const char* utf8Path, bool isDirectory);
// Some folder entry contains the path.
bool File_WhitelistCoversDirectory(const FileWhitelist& list, const char* utf8Path);
// A folder entry contains the path, or a file entry equals it with ASCII
// letters compared without case.
bool File_WhitelistMatch(const FileWhitelist& list, const char* utf8Path);

// ---- resolvers -------------------------------------------------------------

// For reading. 0, or -1 for a null path; out is always terminated and is
// empty when the path was refused (silently).
int File_ResolveBundlePath(char* out, size_t outSize, const char* utf8Path);
// For writing. 0, or -1 for a null or empty path; out empty when refused,
// which prints "Error! not allowing file operation with filename '%s'.\n".
int File_ResolveSavePath(char* out, size_t outSize, const char* utf8Path);

// The same into a string (bounded by kFilePathAreaLarge); false when refused.
bool File_ResolveBundle(const char* utf8Path, std::string* out);
bool File_ResolveSave(const char* utf8Path, std::string* out);

// The full path the resolvers compare: absolute, '/' separators, "." and
// ".." folded. A trailing separator is kept. Empty for a null or empty path.
std::string File_FullPath(const char* utf8Path);
