#include "data/zip_unzip.h"

#include <string>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "game/char_buffer.h"
#include "platform/path_checks.h"
#include "platform/zip_library.h"

namespace {

constexpr char kWriteFailed[] = "UNZIP: Failed to write compressed file entry :o\n";

// The entry's target stays under the destination once every symbolic link on
// disk is followed: a link left in the save area (by an earlier archive or
// the game) cannot carry the write elsewhere.
bool TargetStaysInside(const char* destination, const std::string& target)
{
    std::string realDestination, realTarget;
    if (!Platform_CanonicalPath(File_FullPath(destination), &realDestination)) return false;
    if (!Platform_CanonicalPath(File_FullPath(target.c_str()), &realTarget)) return false;
    while (realDestination.size() > 1 && realDestination.back() == '/') realDestination.pop_back();
    return realTarget.size() > realDestination.size() + 1 &&
           realTarget.compare(0, realDestination.size(), realDestination) == 0 &&
           realTarget[realDestination.size()] == '/';
}

// Reads the whole entry into a tracked block; null when the size is refused.
// A short read keeps what was read: *got says how much.
uint8_t* ReadEntry(const ZipLibrary& zip, zip_t* archive, const char* name, uint64_t size, uint64_t* got)
{
    *got = 0;
    zip_file_t* file = zip.fopen(archive, name, ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
    if (file == nullptr) return nullptr;
    auto* bytes = static_cast<uint8_t*>(KV_ALLOC(size_t(size), false));
    while (*got < size) {
        const uint64_t asked = size - *got;
        const zip_int64_t read = zip.fread(file, bytes + *got, asked);
        if (read > 0) *got += uint64_t(read);
        if (read < 0 || uint64_t(read) < asked) Log_Printf("read underflow detected\n");
        if (read <= 0) break;
    }
    zip.fclose(file);
    return bytes;
}

}  // namespace

bool ZipEntryNameIsContained(const char* name)
{
    if (name == nullptr || *name == '\0' || *name == '/' || *name == '\\') return false;
    const char* segment = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - segment == 2 && segment[0] == '.' && segment[1] == '.') return false;
            if (*p == '\0') return true;
            segment = p + 1;
        }
    }
}

int32_t ZipUnzip(const char* archivePath, const char* destinationFolder)
{
    const ZipLibrary* zip = ZipLibrary_Get();
    if (zip == nullptr) {
        DebugConsole->Output("The zip library (libzip.so.4) could not be loaded\n");
        DebugConsole->Output("Unable to open %s for decompression\n", archivePath);
        return 0;
    }
    int error = 0;
    zip_t* archive = zip->open(archivePath, 0, &error);
    if (archive == nullptr) {
        DebugConsole->Output("Unable to open %s for decompression\n", archivePath);
        return 0;
    }
    zip_int64_t count = zip->get_num_entries(archive, 0);
    if (count > INT32_MAX) count = INT32_MAX;
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip->get_name(archive, zip_uint64_t(index), ZIP_FL_ENC_RAW);
        if (name == nullptr) continue;
        zip_stat_t stat;
        zip->stat_init(&stat);
        if (zip->stat(archive, name, ZIP_FL_NOCASE | ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            DebugConsole->Output(kWriteFailed);
            continue;
        }
        // Empty files and folder entries produce nothing.
        if (stat.size == 0) continue;

        std::string target = std::string(destinationFolder) + "/" + name;
        if (!ZipEntryNameIsContained(name) || stat.size > kZipEntryLimit || target.size() > kZipPathLimit ||
            !TargetStaysInside(destinationFolder, target)) {
            DebugConsole->Output(kWriteFailed);
            continue;
        }
        uint64_t got = 0;
        uint8_t* bytes = ReadEntry(*zip, archive, name, stat.size, &got);
        if (bytes == nullptr) {
            DebugConsole->Output(kWriteFailed);
            continue;
        }
        if (!File_SaveToSaveArea(target.c_str(), bytes, size_t(got))) DebugConsole->Output(kWriteFailed);
        KV_FREE(bytes);
    }
    zip->discard(archive);  // read only: nothing to write back
    return int32_t(count);
}
