// Seeds of bitmap_stream_fuzz: small BMP files (8, 24 and 32 bits) and 32-bit image records of versions 540
// and 800.
#include <string>

#include "seed_writer.h"
#include "core/stream.h"

namespace {

// BMP files of each bit depth the reader keeps, then image records; byte 0 is
// the target's mode byte.
bool WriteBitmapSeeds(const std::filesystem::path& folder)
{
    // Appends a 32-bit word low byte first, as BMP headers store it, whatever the host's byte
    // order; the cast to char keeps only the low eight bits of each shift.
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
        // There is no row padding here, so the widths in the table must give rows of a multiple of
        // four bytes, as BMP requires: 4 pixels of 24 bits make 12 bytes, and 32 pixels of 1 bit
        // make 4.
        const uint32_t rowBytes = uint32_t(f.width) * f.bits / 8;
        // The pixels follow the 14-byte file header, the 40-byte info header and four bytes per
        // table entry, so the 8-bit file's offset is 54 + 8 = 62. The mode byte isn't counted.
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
        // Zeroes the info header fields after the bit count; the extra 1 is the mode byte in
        // front.
        b.resize(1 + 54, '\0');
        for (uint32_t i = 0; i < 4 * f.tableEntries; ++i) b += char(0x30 + i);
        for (uint32_t i = 0; i < rowBytes * uint32_t(f.height); ++i) b += char(i * 29 + 1);
        if (!WriteSeedFile(folder / ("bmp" + std::to_string(n++)), b.data(), b.size())) return false;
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
            // The position after writing is the byte count, 3 * 2 * 4 = 24, so version 540 stores
            // an explicit length before the raw pixels.
            record.WriteInteger(pixels.GetPosition());
            record.WriteBytes(pixels.GetBuffer(), int64_t(pixels.GetPosition()));
        } else {
            record.WriteStream(&pixels);
        }
        std::string b(1, '\x01');
        b.append(reinterpret_cast<const char*>(record.GetBuffer()), size_t(record.GetPosition()));
        if (!WriteSeedFile(folder / ("record" + std::to_string(version)), b.data(), b.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("bitmap_stream_fuzz", WriteBitmapSeeds);

}  // namespace
