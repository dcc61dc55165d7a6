// Seeds of pattern_json_fuzz: regExp patterns with subjects and JSON texts taken from the object model's tests,
// in the target's input layout.
#include <string>

#include "seed_writer.h"

namespace {

// Patterns, flags and subjects of the RegExp and String pattern tests.
struct PatternSeed {
    const char* pattern;
    const char* flags;
    const char* subject;
};
const PatternSeed kPatternSeeds[] = {
    {"a/b", "gim", "xA/B"},          {"a.c", "gm", "xabc"},          {"X", "g", "aXbX"},
    {"(a)b", "", "ab"},              {"(?<=(a))b", "g", "ababab"},   {"(a)a", "g", "aaaa"},
    {"(a)|(b)", "g", "xaxbxa"},      {"(a)(b)?", "", "a"},           {"X", "", "\xC3\xA9X"},
    {"x*", "g", "abc"},              {"X+", "g", "aXbXX"},           {"(?=b)", "g", "ab"},
    {"(\\d)", "g", "a1b22"},         {",", "", "a,b,,c"},            {"\\Ga", "g", "ba"},
    {"a(*COMMIT)b", "g", "acab"},    {"aa(*SKIP)x|ab", "", "aab"},   {"^b", "m", "bbb\nbab"},
    {"(a|b)*c", "", "abababababababababababababababab"},
    {"^(a|aa)+$", "", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"},
    {"(a", "", "a"},                 {"[", "i", ""},                 {"a{2,}?", "", "aaaa"},
};

// JSON texts of the JSON object's tests, good and bad.
const char* const kJsonSeeds[] = {
    "123", " 1.5 ", "true", "null", "\"abc\"", "\"@i64@ffffffffffffffff$i64$\"", "4294967296",
    "{\"a\": [1, {\"b\": true}], \"c\": \"x\"}", "{\"list\": [1, \"two\", null]}",
    "[1,2] x", "[1,}", "[1,2", "{\"a\":", "", "[[[[[[[[[[]]]]]]]]]]", "{\"\\u00e9\": \"\\ud83d\\ude00\"}",
};

bool WritePatternJsonSeeds(const std::filesystem::path& folder)
{
    int n = 0;
    for (const PatternSeed& s : kPatternSeeds) {
        // Byte 0: bit 0 clear (a pattern), flags g, i, m in bits 1 to 3.
        std::string flags = s.flags;
        uint8_t head = 0;
        if (flags.find('g') != std::string::npos) head |= 2;
        if (flags.find('i') != std::string::npos) head |= 4;
        if (flags.find('m') != std::string::npos) head |= 8;
        std::string bytes(1, char(head));
        bytes += s.pattern;
        bytes += '\0';
        bytes += s.subject;
        if (!WriteSeedFile(folder / ("pattern" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    n = 0;
    for (const char* text : kJsonSeeds) {
        const std::string bytes = std::string(1, '\1') + text;
        if (!WriteSeedFile(folder / ("json" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("pattern_json_fuzz", WritePatternJsonSeeds);

}  // namespace
