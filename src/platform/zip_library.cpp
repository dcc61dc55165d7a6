#include "platform/zip_library.h"

#include <dlfcn.h>

namespace {

template <typename Fn>
bool Bind(void* library, const char* name, Fn* slot)
{
    void* symbol = dlsym(library, name);
    *slot = reinterpret_cast<Fn>(symbol);
    return symbol != nullptr;
}

const ZipLibrary* Load()
{
    void* library = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static ZipLibrary api;
    const bool ok = Bind(library, "zip_open", &api.open) && Bind(library, "zip_discard", &api.discard) &&
                    Bind(library, "zip_get_num_entries", &api.get_num_entries) &&
                    Bind(library, "zip_get_name", &api.get_name) && Bind(library, "zip_stat_init", &api.stat_init) &&
                    Bind(library, "zip_stat", &api.stat) && Bind(library, "zip_fopen", &api.fopen) &&
                    Bind(library, "zip_fread", &api.fread) && Bind(library, "zip_fclose", &api.fclose);
    // The library stays loaded for the process.
    return ok ? &api : nullptr;
}

}  // namespace

const ZipLibrary* ZipLibrary_Get()
{
    static const ZipLibrary* const library = Load();
    return library;
}
