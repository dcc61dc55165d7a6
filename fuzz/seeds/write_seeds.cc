// Writes the fuzzers' seed corpora. Usage: fuzz_seeds <corpus folder>
//
// Layout: one subfolder per target, named as the target (fuzz/<T>.cpp reads
// <corpus folder>/<T>/), which `make fuzz-smoke` passes to that target:
//   data_file_fuzz/     small valid game data files of each code format, made
//                       by the data-file writer
//   pattern_json_fuzz/  RegExp patterns with subjects and JSON texts taken from
//                       the object model's tests, in the target's input layout
//   zip_base64_fuzz/    Base64 texts and small archives made with libzip
//                       (folders, an empty file, nested names, a stored entry)
// `make fuzz-smoke` makes the folder of a target that has no writer here, so
// it starts from an empty corpus. To seed a new target, add its writer to
// kWriters.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zip.h>

#include "data_file_writer.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    return bool(out);
}

bool WriteDataFileSeeds(const std::filesystem::path& folder)
{
    const char* listing = "push.i 5\npop.v.i self.score\npush.v self.score\npush.v global.lives\ncall.i sqrt, 1\npopz.v\n";
    for (uint8_t version : {uint8_t(8), uint8_t(14), uint8_t(17)}) {
        kvtool::DataFileWriter w;
        w.header.version = version;
        w.header.roomOrder = {0, 1};
        kvtool::CodeSpec code{"zsl_Script_main", version >= 15 ? listing : "push.i.w 5\npop.v.i self.score\n", 1, 0, {"i"}};
        std::string error;
        const int32_t index = w.AddCode(code, &error);
        if (index < 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        w.AddScript("main", index);
        w.AddGlobalInit(index);
        w.AddTexture(1, 0, {0x89, 'P', 'N', 'G'});
        kvtool::TexturePageSpec page;
        page.fields[10] = 0;
        w.AddTexturePage(page);
        std::vector<uint8_t> bytes;
        if (!w.Build(&bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        if (!WriteFile(folder / ("seed" + std::to_string(version) + ".win"), bytes.data(), bytes.size())) return false;
    }
    return true;
}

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
        if (!WriteFile(folder / ("pattern" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    n = 0;
    for (const char* text : kJsonSeeds) {
        const std::string bytes = std::string(1, '\1') + text;
        if (!WriteFile(folder / ("json" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    return true;
}

// Byte 0 clear: Base64 text; set: an archive.
const char* const kBase64Seeds[] = {"", "Zg==", "Zm8", "Zm9vYmFy", "Zm9v\nYmFy", "Zm9v=YmFy", "////", "A"};

bool WriteZipBase64Seeds(const std::filesystem::path& folder)
{
    int n = 0;
    for (const char* text : kBase64Seeds) {
        const std::string bytes = std::string(1, '\x10') + text;
        if (!WriteFile(folder / ("base64_" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    const std::filesystem::path scratch = folder / "scratch.zip";
    for (int variant = 0; variant < 3; ++variant) {
        int error = 0;
        zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (archive == nullptr) return false;
        static const char kText[] = "some text that compresses, some text that compresses";
        zip_dir_add(archive, "a/", 0);
        zip_file_add(archive, "a/b.txt", zip_source_buffer(archive, kText, sizeof kText - 1, 0), 0);
        if (variant >= 1) zip_file_add(archive, "empty", zip_source_buffer(archive, "", 0, 0), 0);
        if (variant == 2) {
            const zip_int64_t stored = zip_file_add(archive, "s/t/u.bin", zip_source_buffer(archive, kText, 9, 0), 0);
            zip_set_file_compression(archive, zip_uint64_t(stored), ZIP_CM_STORE, 0);
        }
        if (zip_close(archive) != 0) return false;
        std::ifstream in(scratch, std::ios::binary);
        const std::string bytes = "\x01" + std::string(std::istreambuf_iterator<char>(in), {});
        if (!WriteFile(folder / ("zip_" + std::to_string(variant)), bytes.data(), bytes.size())) return false;
    }
    std::filesystem::remove(scratch);
    return true;
}

struct Writer {
    const char* target;
    bool (*write)(const std::filesystem::path& folder);
};
const Writer kWriters[] = {
    {"data_file_fuzz", WriteDataFileSeeds},
    {"pattern_json_fuzz", WritePatternJsonSeeds},
    {"zip_base64_fuzz", WriteZipBase64Seeds},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const std::filesystem::path root = argv[1];
    for (const Writer& w : kWriters) {
        std::error_code error;
        std::filesystem::create_directories(root / w.target, error);
        if (error || !w.write(root / w.target)) {
            std::fprintf(stderr, "fuzz_seeds: could not write the seeds of %s\n", w.target);
            return 1;
        }
    }
    return 0;
}
