// The file and folder built-ins: each name is resolved through the sandbox
// (for writing when the file is in the save area, else for reading when it
// is in the game folder) before the operating system sees it.
#include "data/builtins_file_system.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/file_find.h"
#include "core/file_system.h"
#include "core/memory_manager.h"
#include "core/support.h"
#include "core/value.h"
#include "data/builtins_file_common.h"
#include "data/csv_load.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "data/zip_unzip.h"
#include "game/command_line.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Implements the file, folder, file-name, command-line, environment, zip and CSV built-ins as
// handlers that read script arguments and write a result value. Lookups go through
// ResolveExisting, where the save area wins over the game folder, while operations that change the
// disk resolve their target with ResolveSave alone. An empty path string means that nothing was
// found or resolved, and handlers test for it before touching the disk. The file search keeps its
// state here between calls: F_FileFindFirst fills the one listing, F_FileFindNext steps through it
// and F_FileFindClose drops it.
FileFindList s_findList;
// False once the listing is exhausted, empty or reset; F_FileFindNext then keeps giving an empty
// text until a new F_FileFindFirst finds something.
bool s_findActive = false;

// Bytes moved per step by CopyOpenFile, taken from the stack: a 10000-byte file goes over as 4096,
// 4096 and 1808.
constexpr size_t kCopyBlock = 4096;

using file_builtins::ArgString;
using file_builtins::SetFileText;

// A tracked text from the core helpers, copied out and freed.
std::string TakeFileText(char* text)
{
    // The copy has to be taken before the free below; a null text counts as empty.
    std::string out = text ? text : "";
    if (text) KV_FREE(text);
    return out;
}

// Lends the helper a zero-filled string of area bytes as its output buffer, then shrinks it to the
// text written. An untouched buffer therefore comes back as an empty string, which callers treat
// as a failed resolve.
std::string ResolveSave(const char* name, size_t area)
{
    std::string path(area, '\0');
    File_ResolveSavePath(path.data(), area, name);
    // c_str() is terminated after the last byte of the string, so strlen stops within the buffer
    // even when the helper filled it completely.
    path.resize(std::strlen(path.c_str()));
    return path;
}

// Works as ResolveSave does, but for the game folder; the path is used here for reading and
// listing, not as a target for writing.
std::string ResolveBundle(const char* name, size_t area)
{
    std::string path(area, '\0');
    File_ResolveBundlePath(path.data(), area, name);
    path.resize(std::strlen(path.c_str()));
    return path;
}

// The save-area path when the file is there, else the game-folder path when
// it is there, else empty.
std::string ResolveExisting(const char* name)
{
    // The order matters: a file the game has saved hides a file of the same name in the game
    // folder.
    if (File_ExistsInSaveArea(name)) return ResolveSave(name, kFilePathAreaSmall);
    if (File_ExistsInBundle(name)) return ResolveBundle(name, kFilePathAreaSmall);
    return std::string();
}

bool EndsWithSeparator(const std::string& text)
{
    // The empty test must come first, since back() on an empty string is undefined.
    return !text.empty() && (text.back() == '\\' || text.back() == '/');
}

bool CopyOpenFile(FILE* source, FILE* destination)
{
    char block[kCopyBlock];
    bool ok = true;
    for (;;) {
        const size_t read = std::fread(block, 1, sizeof block, source);
        if (read == 0) break;
        // A failed write is remembered while the loop runs on to the end of the source; a later
        // good write does not clear it.
        if (std::fwrite(block, 1, read, destination) != read) ok = false;
    }
    return ok;
}

}  // namespace

void FileFind_Reset()
{
    FileFindList_Clear(&s_findList);
    s_findActive = false;
}

void F_FileExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* name = ArgString(argc, args, 0);
    SetReal(result, name && (File_ExistsInBundle(name) || File_ExistsInSaveArea(name)) ? 1 : 0);
}

void F_FileDelete(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Failure is stored first so that the early return below already has its answer.
    SetReal(result, 0);
    const char* name = ArgString(argc, args, 0);
    // Files of the game folder are never deleted.
    if (!name || !File_ExistsInSaveArea(name)) return;
    SetReal(result, File_DeleteFromSaveArea(name) ? 1 : 0);
}

void F_FileRename(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* oldName = ArgString(argc, args, 0);
    const char* newName = ArgString(argc, args, 1);
    // The old name must be in the save area, so a file that is only in the game folder cannot be
    // renamed.
    if (!oldName || !newName || !File_ExistsInSaveArea(oldName)) return;  // result left as it is
    const std::string oldPath = ResolveSave(oldName, kFilePathAreaLarge);
    const std::string newPath = ResolveSave(newName, kFilePathAreaLarge);
    // File_Rename reports success as 0, which is turned into 1 for the script.
    const bool renamed = !oldPath.empty() && !newPath.empty() && File_Rename(oldPath.c_str(), newPath.c_str()) == 0;
    SetReal(result, renamed ? 1 : 0);
}

// Copies from the resolved file or, when that cannot be opened, from a block loaded out of the
// bundle. The destination is in the save area whichever source is used.
void F_FileCopy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    const std::string source = argc > 0 ? GetArgString(args, 0) : "";
    const std::string destination = argc > 1 ? GetArgString(args, 1) : "";
    const std::string sourcePath = ResolveExisting(source.c_str());
    const std::string destinationPath = ResolveSave(destination.c_str(), kFilePathAreaSmall);
    if (!destinationPath.empty()) FilePathDir(destinationPath.c_str());

    // The source is secured before the destination is opened, because "wb" truncates: a missing
    // source must leave an existing destination as it was.
    FILE* in = sourcePath.empty() ? nullptr : File_OpenUtf8(sourcePath.c_str(), "rb");
    char* loaded = nullptr;
    size_t loadedSize = 0;
    if (!in) {
        // The loader takes the name as the script gave it, not the resolved path. Past this block
        // exactly one of in and loaded is set, and each exit below has to release that one.
        loaded = File_LoadFromBundle(source.c_str(), &loadedSize);
        if (!loaded) {
            DebugConsole->Output("Unable to open source file %s\n", source.c_str());
            return;
        }
    }
    FILE* out = destinationPath.empty() ? nullptr : File_OpenUtf8(destinationPath.c_str(), "wb");
    if (!out) {
        DebugConsole->Output("Unable to open destination file %s\n", destination.c_str());
        if (in) std::fclose(in);
        if (loaded) KV_FREE(loaded);
        return;
    }
    bool ok = true;
    if (in) {
        ok = CopyOpenFile(in, out);
        std::fclose(in);
    } else {
        ok = std::fwrite(loaded, 1, loadedSize, out) == loadedSize;
        KV_FREE(loaded);
    }
    // fclose flushes what stdio still buffers, so a full disk may show up only here, after each
    // fwrite has reported success.
    if (std::fclose(out) != 0) ok = false;
    // A short write (full disk) is a failure, not a copy.
    SetReal(result, ok ? 0 : -1);
}

void F_DirectoryExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    const char* name = ArgString(argc, args, 0);
    if (!name) return;
    const std::string savePath = ResolveSave(name, kFilePathAreaSmall);
    // The save area answers first; the game folder is looked at only when no such folder is there.
    if (!savePath.empty() && Directory_Exists(savePath.c_str())) {
        SetReal(result, 1);
        return;
    }
    const std::string bundlePath = ResolveBundle(name, kFilePathAreaSmall);
    SetReal(result, !bundlePath.empty() && Directory_Exists(bundlePath.c_str()) ? 1 : 0);
}

void F_DirectoryCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* name = ArgString(argc, args, 0);
    // A missing name gives an empty path, which skips the creation and reports 0.
    const std::string path = name ? ResolveSave(name, kFilePathAreaSmall) : std::string();
    SetReal(result, !path.empty() && Directory_Create(path.c_str()) ? 1 : 0);
}

void F_DirectoryDestroy(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* name = ArgString(argc, args, 0);
    const std::string path = name ? ResolveSave(name, kFilePathAreaSmall) : std::string();
    // The script gets no report of the outcome, as the result value is not touched in this
    // handler.
    if (!path.empty()) Directory_Delete(path.c_str());
}

void F_FileFindFirst(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The former listing goes first, so a call without a mask also ends it and leaves an empty
    // one.
    FileFind_Reset();
    const char* mask = ArgString(argc, args, 0);
    const double attributes = argc > 1 ? GetArgReal(args, 1) : 0;
    if (mask) {
        const std::string savePattern = ResolveSave(mask, kFilePathAreaSmall);
        const std::string bundlePattern = ResolveBundle(mask, kFilePathAreaSmall);
        // Both patterns go into one call, so a single listing serves the save area and the game
        // folder.
        File_FindFirst(&s_findList, savePattern.c_str(), bundlePattern.c_str(), attributes);
    }
    // names[0] is read only when this is true, which keeps an empty listing from being indexed.
    s_findActive = s_findList.count > 0;
    SetFileText(result, s_findActive ? s_findList.names[0] : "");
}

void F_FileFindNext(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // index stands on the name given last. With count 3 and index 1 the test 2 < 3 passes and
    // names[2] is given; the next call finds 3 < 3 false and ends the listing.
    if (s_findActive && s_findList.index + 1 < s_findList.count) {
        ++s_findList.index;
        SetFileText(result, s_findList.names[s_findList.index]);
        return;
    }
    // Only the flag is cleared here; the names stay allocated until FileFind_Reset runs.
    s_findActive = false;
    SetFileText(result, "");
}

void F_FileFindClose(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    FileFind_Reset();
}

void F_FileAttributes(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* name = ArgString(argc, args, 0);
    const std::string path = name ? ResolveExisting(name) : std::string();
    // The mask keeps bits 0, 1, 2, 4 and 5, so 0xA1 becomes 0x21. A file found in neither place
    // gives 0.
    SetReal(result, path.empty() ? 0 : (File_GetAttributes(path.c_str()) & 0x37));
}

void F_FilenameName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* path = ArgString(argc, args, 0);
    // The temporary string lives until the end of this full statement, so its c_str() stays valid
    // during the call. The other handlers written this way rely on the same rule.
    SetFileText(result, path ? TakeFileText(Filename_Name(path)).c_str() : "");
}

// The folder of a bare name: of its save-area path when it is there, else of
// its game-folder path; empty when it is in neither.
static std::string ResolvedFolder(const char* name)
{
    const std::string resolved = ResolveExisting(name);
    return resolved.empty() ? std::string() : TakeFileText(Filename_Path(resolved.c_str(), false));
}

void F_FilenamePath(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* path = ArgString(argc, args, 0);
    if (!path) {
        RaiseRuntimeError("null string passed to filename_path");
        return;
    }
    std::string folder = TakeFileText(Filename_Path(path, true));
    // A name without a folder part is looked up on disk instead; when it is in neither place the
    // folder stays empty and no separator is added.
    if (folder.empty()) folder = ResolvedFolder(path);
    // Ends a non-empty folder with a separator exactly when it lacks one: "sub" becomes "sub/",
    // while "sub\" stays as it is.
    if (!folder.empty() && !EndsWithSeparator(folder)) folder += '/';
    SetFileText(result, folder.c_str());
}

void F_FilenameDir(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* path = ArgString(argc, args, 0);
    if (!path) {
        RaiseRuntimeError("null string passed to filename_dir");
        return;
    }
    std::string folder = TakeFileText(Filename_Path(path, false));
    if (folder.empty()) folder = ResolvedFolder(path);
    // The size test keeps a lone "/" intact, while "sub/" becomes "sub".
    if (folder.size() > 1 && EndsWithSeparator(folder)) folder.pop_back();
    SetFileText(result, folder.c_str());
}

void F_FilenameDrive(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* path = ArgString(argc, args, 0);
    SetFileText(result, path ? TakeFileText(Filename_Drive(path)).c_str() : "");
}

void F_FilenameExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* path = ArgString(argc, args, 0);
    SetFileText(result, path ? TakeFileText(Filename_Ext(path)).c_str() : "");
}

void F_FilenameChangeExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* pathArg = ArgString(argc, args, 0);
    if (!pathArg) {
        SetFileText(result, "");
        return;
    }
    const std::string path(pathArg);
    const std::string extension = argc > 1 ? GetArgString(args, 1) : "";
    // The last dot counts: "a.b.txt" with ".png" becomes "a.b.png". Without a dot, "save" gives
    // "save.dat" for both "dat" and ".dat", and an empty extension leaves it unchanged.
    const size_t dot = path.rfind('.');
    std::string changed;
    if (dot != std::string::npos) {
        changed = path.substr(0, dot) + extension;  // the extension carries its own dot
    } else if (!extension.empty() && extension[0] != '.') {
        changed = path + "." + extension;
    } else {
        changed = path + extension;
    }
    SetFileText(result, changed.c_str());
}

void F_ParameterCount(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, CommandLine_TokenCount());
}

void F_ParameterString(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const double n = argc > 0 ? GetArgReal(args, 0) : -1;
    // Compared as doubles before the cast, so NaN, negative and huge values fail here. With 3
    // tokens, 2.5 passes and is cut to token 2, and a missing argument, read as -1, gives an empty
    // text.
    const bool inRange = n >= 0 && n < CommandLine_TokenCount();
    SetFileText(result, inRange ? CommandLine_Token(static_cast<int32_t>(n)) : "");
}

void F_EnvironmentGetVariable(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* name = ArgString(argc, args, 0);
    SetFileText(result, name ? TakeFileText(Platform_GetEnvironmentVariable(name)).c_str() : "");
}

void F_ZipUnzip(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const std::string archive = argc > 0 ? GetArgString(args, 0) : "";
    const std::string destination = argc > 1 ? GetArgString(args, 1) : "";
    std::string archivePath = ResolveExisting(archive.c_str());
    // An archive found in neither place still gets its save-area path, so it is ZipUnzip that
    // deals with the absent file; 0 is given here only when a path cannot be resolved.
    if (archivePath.empty()) archivePath = ResolveSave(archive.c_str(), kFilePathAreaSmall);
    const std::string destinationPath = ResolveSave(destination.c_str(), kFilePathAreaSmall);
    if (archivePath.empty() || destinationPath.empty()) {
        SetReal(result, 0);
        return;
    }
    SetReal(result, ZipUnzip(archivePath.c_str(), destinationPath.c_str()));
}

void F_LoadCsv(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The kind is checked before the text is read, so a number is refused with an error, not
    // converted to a name.
    if (argc < 1 || args[0].Kind() != VALUE_STRING) {
        RaiseRuntimeError("load_csv - parameter should be a filename");
        return;
    }
    // The name is handed on as given; no path is resolved in this handler.
    SetReal(result, Csv_Load(GetArgString(args, 0)));
}
