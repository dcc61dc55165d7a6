// Writes the fuzzers' seed corpora. Usage: fuzz_seeds <corpus folder>
//
// Layout: one subfolder per target, named as the target (fuzz/<T>.cpp reads
// <corpus folder>/<T>/), which `make fuzz-smoke` passes to that target:
//   data_file_fuzz/     small valid game data files of each code format, made
//                       by the data-file writer
//   pattern_json_fuzz/  RegExp patterns with subjects and JSON texts taken from
//                       the object model's tests, in the target's input layout
//   image_decode_fuzz/  small PNG, JPEG and GIF images of each kind the
//                       decoders convert, made by the image encoders
//   bitmap_stream_fuzz/ small BMP files (8, 24 and 32 bits) and 32-bit image
//                       records of versions 540 and 800
//   ds_text_fuzz/       container records of every kind and generation, and an
//                       older map text, in the target's input layout
//   shader_blob_fuzz/   shader program blobs with every list, and an empty one
// `make fuzz-smoke` makes the folder of a target that has no writer here, so
// it starts from an empty corpus. To seed a new target, add its writer to
// kWriters.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/stream.h"
#include "data_file_writer.h"
#include "image_encoders.h"
#include "shader_blob_writer.h"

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

// One small image of each kind the decoders treat apart.
bool WriteImageSeeds(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> images;
    auto add = [&](const std::string& name, bool made, std::vector<uint8_t>& bytes) {
        if (made) images.emplace_back(name, bytes);
        return made;
    };
    std::vector<uint8_t> bytes;
    struct PngSeed {
        const char* name;
        int colour, depth;
        bool interlaced;
    };
    for (const PngSeed& p : {PngSeed{"rgba.png", 6, 8, false}, PngSeed{"rgb16.png", 2, 16, false},
                             PngSeed{"grey1.png", 0, 1, false}, PngSeed{"greyalpha.png", 4, 8, true},
                             PngSeed{"palette.png", 3, 4, false}}) {
        kvtool::PngImageSpec spec;
        spec.width = 5;
        spec.height = 4;
        spec.colourType = p.colour;
        spec.bitDepth = p.depth;
        spec.interlaced = p.interlaced;
        const int channels = p.colour == 6 ? 4 : p.colour == 2 ? 3 : p.colour == 4 ? 2 : 1;
        const size_t rowBytes = (static_cast<size_t>(spec.width) * channels * p.depth + 7) / 8;
        for (size_t i = 0; i < rowBytes * spec.height; ++i) spec.rows.push_back(static_cast<uint8_t>(i * 29));
        if (p.colour == 3) {
            for (int i = 0; i < 16 * 3; ++i) spec.palette.push_back(static_cast<uint8_t>(i * 5));
            spec.alphas = {0, 64, 128};
        }
        if (!add(p.name, kvtool::EncodePng(spec, &bytes), bytes)) return false;
    }
    for (int components : {1, 3}) {
        for (bool progressive : {false, true}) {
            kvtool::JpegImageSpec spec;
            spec.width = 9;
            spec.height = 7;
            spec.components = components;
            spec.progressive = progressive;
            spec.quality = 50;
            for (int i = 0; i < spec.width * spec.height * components; ++i) spec.samples.push_back(static_cast<uint8_t>(i * 13));
            const std::string name = "image" + std::to_string(components) + (progressive ? "p" : "") + ".jpg";
            if (!add(name, kvtool::EncodeJpeg(spec, &bytes), bytes)) return false;
        }
    }
    for (bool interlaced : {false, true}) {
        kvtool::GifImageSpec spec;
        spec.canvasWidth = 8;
        spec.canvasHeight = 9;
        spec.left = 1;
        spec.top = 1;
        spec.width = 6;
        spec.height = 8;
        spec.interlaced = interlaced;
        spec.transparentIndex = 3;
        for (int i = 0; i < 8 * 3; ++i) spec.globalMap.push_back(static_cast<uint8_t>(i * 11));
        if (interlaced) spec.localMap = spec.globalMap;
        for (int i = 0; i < spec.width * spec.height; ++i) spec.indices.push_back(static_cast<uint8_t>(i % 8));
        if (!add(interlaced ? "interlaced.gif" : "offset.gif", kvtool::EncodeGif(spec, &bytes), bytes)) return false;
    }
    for (const auto& [name, image] : images) {
        if (!WriteFile(folder / name, image.data(), image.size())) return false;
    }
    return true;
}

// BMP files of each bit depth the reader keeps, then image records; byte 0 is
// the target's mode byte.
bool WriteBitmapSeeds(const std::filesystem::path& folder)
{
    auto put32 = [](std::string& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) v += char(x >> (8 * i));
    };
    int n = 0;
    const struct {
        uint16_t bits;
        int32_t width, height;
        uint32_t tableEntries;
    } files[] = {{32, 2, 2, 0}, {24, 4, 2, 0}, {8, 4, 3, 2}, {16, 2, 2, 0}, {1, 32, 1, 0}};
    for (const auto& f : files) {
        const uint32_t rowBytes = uint32_t(f.width) * f.bits / 8;
        const uint32_t offset = 54 + 4 * f.tableEntries;
        std::string b(1, char(n % 2 ? 0x06 : 0x0E));
        b += "BM";
        put32(b, offset + rowBytes * uint32_t(f.height));
        put32(b, 0);
        put32(b, offset);
        put32(b, 40);
        put32(b, uint32_t(f.width));
        put32(b, uint32_t(f.height));
        b += char(1);
        b += char(0);
        b += char(f.bits);
        b += char(0);
        b.resize(1 + 54, '\0');
        for (uint32_t i = 0; i < 4 * f.tableEntries; ++i) b += char(0x30 + i);
        for (uint32_t i = 0; i < rowBytes * uint32_t(f.height); ++i) b += char(i * 29 + 1);
        if (!WriteFile(folder / ("bmp" + std::to_string(n++)), b.data(), b.size())) return false;
    }
    for (int version : {540, 800}) {
        uint8_t bytes[3 * 2 * 4];
        for (int i = 0; i < 3 * 2 * 4; ++i) bytes[i] = uint8_t(i * 11);
        CStream pixels;
        pixels.WriteBytes(bytes, sizeof bytes);
        CStream record;
        record.WriteInteger(version);
        if (version == 540) record.WriteBoolean(true);
        record.WriteInteger(3);
        record.WriteInteger(2);
        if (version == 540) {
            record.WriteInteger(pixels.GetPosition());
            record.WriteBytes(pixels.GetBuffer(), int64_t(pixels.GetPosition()));
        } else {
            record.WriteStream(&pixels);
        }
        std::string b(1, '\x01');
        b.append(reinterpret_cast<const char*>(record.GetBuffer()), size_t(record.GetPosition()));
        if (!WriteFile(folder / ("record" + std::to_string(version)), b.data(), b.size())) return false;
    }
    return true;
}

// Little-endian record bytes behind a mode byte (fuzz/ds_text_fuzz.cpp).
class DsRecord {
public:
    explicit DsRecord(uint8_t mode) : bytes_(1, char(mode)) {}
    DsRecord& I32(int32_t v) { return Raw(&v, 4); }
    DsRecord& F64(double v) { return Raw(&v, 8); }
    DsRecord& Str(const std::string& s) { return I32(int32_t(s.size())).Raw(s.data(), s.size()); }
    DsRecord& Raw(const void* p, size_t n)
    {
        bytes_.append(static_cast<const char*>(p), n);
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

bool WriteDsTextSeeds(const std::filesystem::path& folder)
{
    constexpr int32_t kReal = 0, kString = 1, kArray = 2, kInt32 = 7, kInt64 = 10;
    std::vector<DsRecord> seeds;
    seeds.push_back(DsRecord(0).I32(103).I32(2).I32(kReal).F64(1).I32(kString).Str("ab"));
    seeds.push_back(DsRecord(1).I32(203).I32(2).I32(1).I32(2).I32(kReal).F64(1).I32(kInt32).I32(5));
    seeds.push_back(DsRecord(2).I32(303).I32(2).I32(kArray).I32(2).I32(kReal).F64(1).I32(kArray).I32(1)
                        .I32(kString).Str("x").I32(kInt64).Raw("\1\2\3\4\5\6\7\10", 8));
    seeds.push_back(DsRecord(2).I32(302).I32(1).I32(kArray).I32(2).I32(1).I32(kReal).F64(5).I32(0));
    seeds.push_back(DsRecord(2).I32(301).I32(2).I32(kArray).I32(1).I32(1).I32(kReal).F64(3)
                        .I32(int32_t(0x40000000)));
    seeds.push_back(DsRecord(3).I32(403).I32(1).I32(kString).Str("k").I32(kReal).F64(2));
    seeds.push_back(DsRecord(4).I32(503).I32(1).I32(kReal).F64(1).I32(kString).Str("v"));
    seeds.push_back(DsRecord(5).I32(603).I32(2).I32(1).I32(kReal).F64(1).I32(kReal).F64(2));
    seeds.push_back(DsRecord(8).I32(101).I32(1).I32(kReal).F64(4).Str("four"));
    seeds.push_back(DsRecord(6).Raw("1:6162:3FF0000000000000,3:6B:76", 31));
    seeds.push_back(DsRecord(7).I32(303).I32(1).I32(kString).Str("ab"));
    int n = 0;
    for (const DsRecord& r : seeds) {
        const std::string& bytes = r.Bytes();
        if (!WriteFile(folder / ("record" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    return true;
}

bool WriteShaderBlobSeeds(const std::filesystem::path& folder)
{
    kvtool::ShaderBlobSpec full;
    full.buffers = {{"Globals", 0, 320}, {"Tint", 1, 32}};
    full.variables = {{"kv_Matrices", 0, 0, 320, 5, 4, 4, 5}, {"weights", 1, 16, 52, 0, 1, 1, 4}};
    full.samplers = {{"sampler__kv_BaseTexture", 0}};
    full.inputs = {{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 1}};
    full.bytecode = {'D', 'X', 'B', 'C', 0, 0, 0, 0};
    const std::vector<uint8_t> seeds[] = {kvtool::WriteShaderBlob(full), kvtool::WriteShaderBlob({})};
    int n = 0;
    for (const std::vector<uint8_t>& bytes : seeds)
        if (!WriteFile(folder / ("blob" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    return true;
}

struct Writer {
    const char* target;
    bool (*write)(const std::filesystem::path& folder);
};
const Writer kWriters[] = {
    {"data_file_fuzz", WriteDataFileSeeds},
    {"pattern_json_fuzz", WritePatternJsonSeeds},
    {"image_decode_fuzz", WriteImageSeeds},
    {"bitmap_stream_fuzz", WriteBitmapSeeds},
    {"ds_text_fuzz", WriteDsTextSeeds},
    {"shader_blob_fuzz", WriteShaderBlobSeeds},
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
