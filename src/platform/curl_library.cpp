/*
 * Opens libcurl at run time and fills a table with the functions the program calls through it. The
 * first request does the loading; its result, table or null, is kept for later callers, so a
 * failed load is not tried again.
 */
#include "platform/curl_library.h"

#include <dlfcn.h>

#include "platform/library_binding.h"

namespace {

const CurlLibrary* Load()
{
    void* library = Library_Open("libcurl.so.4", "libcurl.so");
    if (!library) return nullptr;
    static CurlLibrary api;
    // Binding stops at the first missing function and leaves the later entries null, which is why
    // a partly filled table is not handed out.
    const bool ok = Library_Bind(library, "curl_global_init", &api.global_init) &&
                    Library_Bind(library, "curl_easy_init", &api.easy_init) &&
                    Library_Bind(library, "curl_easy_cleanup", &api.easy_cleanup) &&
                    Library_Bind(library, "curl_easy_reset", &api.easy_reset) &&
                    Library_Bind(library, "curl_easy_setopt", &api.easy_setopt) &&
                    Library_Bind(library, "curl_easy_getinfo", &api.easy_getinfo) &&
                    Library_Bind(library, "curl_easy_perform", &api.easy_perform) &&
                    Library_Bind(library, "curl_easy_strerror", &api.easy_strerror) &&
                    Library_Bind(library, "curl_slist_append", &api.slist_append) &&
                    Library_Bind(library, "curl_slist_free_all", &api.slist_free_all) &&
                    Library_Bind(library, "curl_free", &api.free) &&
                    Library_Bind(library, "curl_url", &api.url) &&
                    Library_Bind(library, "curl_url_cleanup", &api.url_cleanup) &&
                    Library_Bind(library, "curl_url_get", &api.url_get) &&
                    Library_Bind(library, "curl_url_set", &api.url_set) &&
                    Library_Bind(library, "curl_url_strerror", &api.url_strerror);
    // The library stays loaded for the process: transfers may be alive.
    return ok ? &api : nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary_Get()
{
    // The language initialises a local static once, even when several threads arrive together: the
    // others wait until Load has finished.
    static const CurlLibrary* const library = Load();
    return library;
}
