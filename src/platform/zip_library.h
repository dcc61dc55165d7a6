// libzip, opened on first use instead of at process start.
//
// libzip pulls in libcrypto, whose relocation alone cost about a third of the
// dynamic loader's work at every start, and only games that unpack a zip
// archive use it. The unzipper calls libzip through this table, filled once
// from "libzip.so.4" the first time it is asked for; null when the library or
// one of its functions is missing.
#pragma once

#include <zip.h>

struct ZipLibrary {
    zip_t* (*open)(const char* path, int flags, int* error);
    void (*discard)(zip_t* archive);
    zip_int64_t (*get_num_entries)(zip_t* archive, zip_flags_t flags);
    const char* (*get_name)(zip_t* archive, zip_uint64_t index, zip_flags_t flags);
    void (*stat_init)(zip_stat_t* stat);
    int (*stat)(zip_t* archive, const char* name, zip_flags_t flags, zip_stat_t* stat);
    zip_file_t* (*fopen)(zip_t* archive, const char* name, zip_flags_t flags);
    zip_int64_t (*fread)(zip_file_t* file, void* buffer, zip_uint64_t bytes);
    int (*fclose)(zip_file_t* file);
};

// The loaded library, or null when it cannot be opened. Thread-safe.
const ZipLibrary* ZipLibrary_Get();
