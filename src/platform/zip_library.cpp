/*
 * Opens libzip at run time and fills a table with its functions. The caller gets either a complete
 * table or null, and the first answer is kept for the rest of the process, a failure included.
 */
#include "platform/zip_library.h"

#include <dlfcn.h>

#include "platform/library_binding.h"

namespace {

const ZipLibrary* Load()
{
    void* library = Library_Open("libzip.so.4", "libzip.so");
    if (!library) return nullptr;
    static ZipLibrary api;
    // Binding stops at the first missing function; the partly filled table is then withheld.
    const bool ok = Library_Bind(library, "zip_open", &api.open) && Library_Bind(library, "zip_discard", &api.discard) &&
                    Library_Bind(library, "zip_get_num_entries", &api.get_num_entries) &&
                    Library_Bind(library, "zip_get_name", &api.get_name) && Library_Bind(library, "zip_stat_init", &api.stat_init) &&
                    Library_Bind(library, "zip_stat", &api.stat) && Library_Bind(library, "zip_fopen", &api.fopen) &&
                    Library_Bind(library, "zip_fread", &api.fread) && Library_Bind(library, "zip_fclose", &api.fclose);
    // The library stays loaded for the process.
    return ok ? &api : nullptr;
}

}  // namespace

const ZipLibrary* ZipLibrary_Get()
{
    static const ZipLibrary* const library = Load();
    return library;
}
