#include "platform/curl_library.h"

#include <dlfcn.h>

namespace {

template <typename Fn>
bool Bind(void* library, const char* name, Fn* slot)
{
    void* symbol = dlsym(library, name);
    *slot = reinterpret_cast<Fn>(symbol);
    return symbol != nullptr;
}

const CurlLibrary* Load()
{
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CurlLibrary api;
    bool ok = Bind(library, "curl_global_init", &api.global_init) && Bind(library, "curl_easy_init", &api.easy_init) &&
              Bind(library, "curl_easy_cleanup", &api.easy_cleanup) &&
              Bind(library, "curl_easy_reset", &api.easy_reset) &&
              Bind(library, "curl_easy_setopt", &api.easy_setopt) &&
              Bind(library, "curl_easy_getinfo", &api.easy_getinfo) &&
              Bind(library, "curl_easy_perform", &api.easy_perform) &&
              Bind(library, "curl_easy_strerror", &api.easy_strerror) &&
              Bind(library, "curl_slist_append", &api.slist_append) &&
              Bind(library, "curl_slist_free_all", &api.slist_free_all) && Bind(library, "curl_free", &api.free) &&
              Bind(library, "curl_url", &api.url) && Bind(library, "curl_url_cleanup", &api.url_cleanup) &&
              Bind(library, "curl_url_get", &api.url_get) && Bind(library, "curl_url_set", &api.url_set) &&
              Bind(library, "curl_url_strerror", &api.url_strerror);
    // The library stays loaded for the process: transfers may be alive.
    return ok ? &api : nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary_Get()
{
    static const CurlLibrary* const library = Load();
    return library;
}
