// KV_ASAN is defined when this build runs under AddressSanitizer (GCC says so
// with __SANITIZE_ADDRESS__, Clang through __has_feature): the sanitizer then
// owns the C heap's figures and the SIGSEGV handler.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ASAN 1
#endif
#endif
