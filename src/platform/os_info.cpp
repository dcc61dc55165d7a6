/*
 * Answers questions about the host: the kernel version, the user's locale with its language and
 * region, and whether a network interface is up. Locale names are cut at their separators; the
 * language is then looked up in LanguageCodeTable, while the region is returned as written.
 * Queries read the system afresh and keep no state. Failure comes back as an ordinary value, such
 * as -1.0, "--", an empty string or false.
 */
#include "platform/os_info.h"

#include <ifaddrs.h>
#include <linux/if.h>  // IFF_UP, IFF_LOOPBACK
#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Neither column is a unique key: 46 stands beside both "dsb" and "hsb", and the "ca" pair occurs
// twice. Os_LanguageFromLocale searches by code and ignores the number.
const LanguageCodePair LanguageCodeTable[120] = {
    {54, "af"},   {28, "sq"},  {132, "gsw"}, {94, "am"},  {1, "ar"},    {43, "hy"},   {77, "as"},   {44, "az"},
    {109, "ba"},  {45, "eu"},  {35, "be"},   {69, "bn"},  {126, "br"},  {2, "bg"},    {146, "ku"},  {92, "chr"},
    {3, "ca"},    {4, "zh"},   {131, "co"},  {26, "hr"},  {5, "cs"},    {6, "da"},    {140, "prs"}, {101, "dv"},
    {19, "nl"},   {9, "en"},   {37, "et"},   {56, "fo"},  {100, "fil"}, {11, "fi"},   {12, "fr"},   {98, "fy"},
    {86, "gl"},   {55, "ka"},  {7, "de"},    {8, "el"},   {111, "kl"},  {71, "gu"},   {104, "ha"},  {117, "haw"},
    {13, "he"},   {57, "hi"},  {14, "hu"},   {15, "is"},  {112, "ig"},  {33, "id"},   {93, "iu"},   {60, "ga"},
    {52, "xh"},   {53, "zu"},  {16, "it"},   {17, "ja"},  {75, "kn"},   {63, "kk"},   {83, "kh"},   {134, "qut"},
    {135, "rw"},  {87, "kok"}, {18, "ko"},   {64, "ky"},  {84, "lo"},   {38, "lv"},   {39, "lt"},   {46, "dsb"},
    {110, "lb"},  {47, "mk"},  {62, "ms"},   {76, "ml"},  {58, "mt"},   {129, "mi"},  {122, "arn"}, {78, "mr"},
    {124, "moh"}, {80, "mn"},  {97, "ne"},   {20, "no"},  {130, "oc"},  {72, "or"},   {99, "ps"},   {21, "pl"},
    {22, "pt"},   {103, "ff"}, {70, "pa"},   {107, "quz"}, {24, "ro"},  {23, "rm"},   {25, "ru"},   {133, "sah"},
    {59, "smn"},  {79, "sa"},  {108, "nso"}, {50, "tn"},  {91, "si"},   {27, "sk"},   {36, "sl"},   {10, "es"},
    {65, "sw"},   {29, "sv"},  {90, "syr"},  {40, "tg"},  {95, "tzm"},  {73, "ta"},   {68, "tt"},   {74, "te"},
    {30, "th"},   {81, "bo"},  {115, "ti"},  {31, "tr"},  {66, "tk"},   {34, "uk"},   {46, "hsb"},  {32, "ur"},
    {128, "ug"},  {67, "uz"},  {3, "ca"},    {42, "vi"},  {82, "cy"},   {136, "wo"},  {120, "ii"},  {106, "yo"},
};

namespace {


// The part of a locale name up to the first of the given stop characters.
std::string LocalePart(const char* text, const char* stops)
{
    std::string out;
    for (const char* p = text; *p && !std::strchr(stops, *p); ++p) out += *p;
    return out;
}

// Needs at least one digit and leaves p on the first character after the number. The limit is
// checked after each digit, so value cannot overflow, and an accepted part fits the 16 bits that
// Os_VersionFromRelease gives it.
bool ReadNumber(const char*& p, long* out)
{
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p - '0');
        if (value > 0xFFFF) return false;  // no kernel has such parts
        ++p;
    }
    *out = value;
    return true;
}

}  // namespace

// Packs major above minor: "6.8.0-generic" gives 6 * 65536 + 8 = 393224, and the text after the
// minor number is ignored. The result stays below 2^32, so a double holds it exactly.
double Os_VersionFromRelease(const char* release)
{
    if (release == nullptr) return -1.0;
    const char* p = release;
    long major = 0, minor = 0;
    if (!ReadNumber(p, &major) || *p != '.') return -1.0;
    ++p;
    if (!ReadNumber(p, &minor)) return -1.0;
    return static_cast<double>((major << 16) | minor);
}

double Os_Version()
{
    utsname names{};
    if (uname(&names) != 0) return -1.0;
    return Os_VersionFromRelease(names.release);
}

std::string Os_UserLocale()
{
    // The order is the POSIX precedence, with LC_ALL overriding the others. A variable set to
    // empty text counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "C";
}

std::string Os_LanguageFromLocale(const char* locale)
{
    if (locale == nullptr) return "--";
    std::string language = LocalePart(locale, "_.@");
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The match is exact on the lowercased part: "de_DE.UTF-8" is cut to "de" and found, while "C"
    // becomes "c" and ends as "--".
    for (const LanguageCodePair& pair : LanguageCodeTable)
        if (language == pair.code) return pair.code;
    return "--";
}

std::string Os_RegionFromLocale(const char* locale)
{
    if (locale == nullptr) return "";
    const char* underscore = std::strchr(locale, '_');
    // A territory belongs to the name part, before any codeset or modifier.
    const char* stop = std::strpbrk(locale, ".@");
    // "en_US.UTF-8" yields "US". An underscore found only after the first '.' or '@' belongs to
    // the codeset or modifier, so there is no region.
    if (underscore == nullptr || (stop && stop < underscore)) return "";
    return LocalePart(underscore + 1, ".@");
}

bool Os_IsNetworkConnected()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (const ifaddrs* a = list; a && !connected; a = a->ifa_next) {
        // An interface without an address is listed with a null pointer here.
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        // One interface that is up, is not loopback and has an IPv4 or IPv6 address is enough and
        // ends the loop. Nothing is sent, so true does not prove that any host can be reached.
        connected = (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return connected;
}

