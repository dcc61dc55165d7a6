// Seeds of ds_text_fuzz: container records of every kind and generation, and an older map text, in the
// target's input layout.
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

// Little-endian record bytes behind a mode byte (fuzz/ds_text_fuzz.cpp).
class DsRecord {
public:
    explicit DsRecord(uint8_t mode) : bytes_(1, char(mode)) {}
    // Numbers are copied from memory in the host's byte order, so the records are little-endian
    // only on a little-endian host.
    DsRecord& I32(int32_t v) { return Raw(&v, 4); }
    DsRecord& F64(double v) { return Raw(&v, 8); }
    // The length counts just the text: "ab" becomes the word 2 and two bytes, with no terminator.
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
    // Kind words written before a value. After kArray come the array's own counts and values, so
    // arrays nest.
    constexpr int32_t kReal = 0, kString = 1, kArray = 2, kInt32 = 7, kInt64 = 10;
    std::vector<DsRecord> seeds;
    seeds.push_back(DsRecord(0).I32(103).I32(2).I32(kReal).F64(1).I32(kString).Str("ab"));
    seeds.push_back(DsRecord(1).I32(203).I32(2).I32(1).I32(2).I32(kReal).F64(1).I32(kInt32).I32(5));
    // An array of two whose second element is itself an array of one string, then a 64-bit integer
    // given as raw bytes 1 to 8; the last escape, \10, is octal for 8.
    seeds.push_back(DsRecord(2).I32(303).I32(2).I32(kArray).I32(2).I32(kReal).F64(1).I32(kArray).I32(1)
                        .I32(kString).Str("x").I32(kInt64).Raw("\1\2\3\4\5\6\7\10", 8));
    // Here an array is a row count followed by each row's length and values: two rows, the first
    // holding 5.0 and the second empty.
    seeds.push_back(DsRecord(2).I32(302).I32(1).I32(kArray).I32(2).I32(1).I32(kReal).F64(5).I32(0));
    seeds.push_back(DsRecord(2).I32(301).I32(2).I32(kArray).I32(1).I32(1).I32(kReal).F64(3)
                        .I32(int32_t(0x40000000)));
    seeds.push_back(DsRecord(3).I32(403).I32(1).I32(kString).Str("k").I32(kReal).F64(2));
    seeds.push_back(DsRecord(4).I32(503).I32(1).I32(kReal).F64(1).I32(kString).Str("v"));
    seeds.push_back(DsRecord(5).I32(603).I32(2).I32(1).I32(kReal).F64(1).I32(kReal).F64(2));
    seeds.push_back(DsRecord(8).I32(101).I32(1).I32(kReal).F64(4).Str("four"));
    // 31 is the exact length of the text, so no terminator is stored; it must follow any edit of
    // the literal.
    seeds.push_back(DsRecord(6).Raw("1:6162:3FF0000000000000,3:6B:76", 31));
    seeds.push_back(DsRecord(7).I32(303).I32(1).I32(kString).Str("ab"));
    int n = 0;
    for (const DsRecord& r : seeds) {
        const std::string& bytes = r.Bytes();
        if (!WriteSeedFile(folder / ("record" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("ds_text_fuzz", WriteDsTextSeeds);

}  // namespace
