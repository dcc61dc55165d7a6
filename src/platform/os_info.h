// What the operating system says about itself and the user: the kernel
// version, the user's language and region, and whether a network is
// connected. (The machine identifier and the display's DPI: machine_id.h,
// display_dpi.h.)
//
// The readers that take a path or a locale name are the whole logic; the
// plain forms read the system's own file, uname() or the environment. None
// fails: each has a fixed answer when there is nothing to read.
#pragma once

#include <cstdint>
#include <string>

// major << 16 | minor of a kernel release text such as "6.1.0-13-amd64";
// -1 when it does not start with "<major>.<minor>".
double Os_VersionFromRelease(const char* release);
double Os_Version();  // uname()'s release

// The user's locale name: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty; "C" when none is.
std::string Os_UserLocale();
// The language of a locale name ("da_DK.UTF-8" -> "da") when the language
// table holds it, else "--".
std::string Os_LanguageFromLocale(const char* locale);
// The territory of a locale name ("da_DK.UTF-8" -> "DK"); empty when it
// names none.
std::string Os_RegionFromLocale(const char* locale);

// Some interface other than loopback is up and has an address.
bool Os_IsNetworkConnected();


// The language table: (Windows primary language id, code) pairs in table
// order. Some ids occur twice; lookups take the first match.
struct LanguageCodePair {
    int32_t id;
    const char* code;
};
extern const LanguageCodePair LanguageCodeTable[120];
