// libcurl, opened on first use instead of at process start.
//
// libcurl pulls some thirty libraries (TLS, Kerberos, LDAP...) whose loading
// and relocation cost more than the rest of start-up together, and most
// games never make an HTTP request. The HTTP client calls curl through this
// table, which is filled once from "libcurl.so.4" the first time it is asked
// for; null when the library or one of its functions is missing.
#pragma once

#include <curl/curl.h>

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* curl);
    void (*easy_reset)(CURL* curl);
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
    CURLcode (*easy_perform)(CURL* curl);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    void (*free)(void* p);
    CURLU* (*url)();
    void (*url_cleanup)(CURLU* url);
    CURLUcode (*url_get)(const CURLU* url, CURLUPart part, char** text, unsigned int flags);
    CURLUcode (*url_set)(CURLU* url, CURLUPart part, const char* text, unsigned int flags);
    const char* (*url_strerror)(CURLUcode code);
};

// The loaded library, or null when it cannot be opened. Thread-safe.
const CurlLibrary* CurlLibrary_Get();
