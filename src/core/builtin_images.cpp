#include "core/builtin_images.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>
#include <zlib.h>

#include "core/angles.h"
#include "core/byte_order.h"

// Every picture is a function of the pixel position, so the table needs no
// stored art: shapes are alpha masks over white, the font is a 3 x 5 bitmap
// scaled by 3, the PNGs are written here in stored (uncompressed) deflate
// blocks with zlib's checksums.
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kDataStart = 256;

void PutU32(Bytes& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void AppendU32(Bytes& out, uint32_t v)
{
    out.resize(out.size() + 4);
    PutU32(out, out.size() - 4, v);
}

void AppendU32BE(Bytes& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A white image whose alpha is alpha(u, v), u and v in -1..1 at pixel centres.
template <class F>
Bytes WhiteAlpha(int width, int height, F alpha)
{
    Bytes pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double u = (x + 0.5) / width * 2 - 1;
            double v = (y + 0.5) / height * 2 - 1;
            double a = std::clamp(static_cast<double>(alpha(u, v)), 0.0, 1.0);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return pixels;
}

Bytes RawBlock(int width, int height, const Bytes& pixels)
{
    Bytes out;
    AppendU32(out, kRawTextureMagic);
    AppendU32(out, static_cast<uint32_t>(width));
    AppendU32(out, static_cast<uint32_t>(height));
    AppendU32(out, 6);  // 32 bits per pixel
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Smooth value noise on an 8 x 8 lattice.
double Noise(double u, double v, uint32_t seed)
{
    auto lattice = [seed](int x, int y) {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    double fx = (u + 1) * 4, fy = (v + 1) * 4;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double top = lattice(x0, y0) * (1 - tx) + lattice(x0 + 1, y0) * tx;
    double bottom = lattice(x0, y0 + 1) * (1 - tx) + lattice(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

double Fractal(double u, double v, uint32_t seed)
{
    return 0.6 * Noise(u, v, seed) + 0.3 * Noise(u * 2, v * 2, seed + 1) + 0.1 * Noise(u * 4, v * 4, seed + 2);
}

Bytes ParticleShape(int shape)
{
    auto radius = [](double u, double v) { return std::sqrt(u * u + v * v); };
    switch (shape) {
    case 1:  // pixel
        return WhiteAlpha(64, 64, [](double u, double v) { return std::fabs(u) < 0.07 && std::fabs(v) < 0.07; });
    case 2:  // disk
        return WhiteAlpha(64, 64, [&](double u, double v) { return (1 - radius(u, v)) * 20; });
    case 3:  // square
        return WhiteAlpha(64, 64, [](double, double) { return 1.0; });
    case 4:  // line
        return WhiteAlpha(64, 64, [](double u, double v) { return (0.08 - std::fabs(v)) * 20 * (1 - u * u); });
    case 5:  // star
        return WhiteAlpha(64, 64, [&](double u, double v) {
            double limit = 0.4 + 0.55 * std::pow(std::fabs(std::cos(2.5 * std::atan2(v, u))), 4);
            return (limit - radius(u, v)) * 15;
        });
    case 6:  // circle
        return WhiteAlpha(64, 64, [&](double u, double v) { return (0.07 - std::fabs(radius(u, v) - 0.88)) * 20; });
    case 7:  // ring
        return WhiteAlpha(64, 64, [&](double u, double v) { return 1 - std::fabs(radius(u, v) - 0.65) / 0.3; });
    case 8:  // sphere
        return WhiteAlpha(64, 64, [&](double u, double v) { return 1 - u * u - v * v; });
    case 9:  // flare
        return WhiteAlpha(64, 64, [&](double u, double v) {
            double r = radius(u, v);
            return r < 1 ? 1 / (1 + 40 * r * r) * (1 - r) * 1.2 : 0.0;
        });
    case 10:  // spark
        return WhiteAlpha(64, 64, [&](double u, double v) {
            double arms = std::max(1 - std::fabs(u) * 10, 1 - std::fabs(v) * 10);
            return arms * (1 - radius(u, v));
        });
    case 11:  // explosion
        return WhiteAlpha(64, 64, [&](double u, double v) {
            return (Fractal(u, v, 11) + 0.5 - radius(u, v)) * 3;
        });
    case 12:  // cloud
        return WhiteAlpha(64, 64, [&](double u, double v) { return Fractal(u, v, 12) * (1 - u * u - v * v) * 1.6; });
    case 13:  // smoke
        return WhiteAlpha(64, 64, [&](double u, double v) { return Fractal(u, v, 13) * (1 - radius(u, v)) * 1.4; });
    case 14:  // snow: six arms
        return WhiteAlpha(64, 64, [&](double u, double v) {
            double r = radius(u, v);
            double angle = std::fmod(std::atan2(v, u) + 2 * kPi, kPi / 3);
            double offArm = r * std::sin(std::min(angle, kPi / 3 - angle));
            return r < 0.95 ? (0.06 - offArm) * 20 : 0.0;
        });
    default:  // image 0: a plain white square
        return WhiteAlpha(64, 64, [](double, double) { return 1.0; });
    }
}

// 3 x 5 glyphs, rows top to bottom, '#' set. Codes 32..96, then { | } ~.
const char* const kGlyphs[] = {
    "...............", ".#..#..#.....#.", "#.##.#.........", "#.#####.#####.#",  //  !"#
    ".####..#..####.", "#....#.#.#....#", ".#.#.#.#.#.#.##", ".#..#..........",  // $%&'
    "..#.#..#..#...#", "#...#..#..#.#..", "...#.#.#.#.#...", "....#.###.#....",  // ()*+
    "..........#.#..", "......###......", ".............#.", "..#..#.#.#..#..",  // ,-./
    "####.##.##.####", ".#.##..#..#.###", "##...#.#.#..###", "##...#.#...###.",  // 0123
    "#.##.####..#..#", "####..##...###.", ".###..####.####", "###..#.#..#..#.",  // 4567
    "####.#####.####", "####.####..###.", "....#.....#....", "....#.....#.#..",  // 89:;
    "..#.#.#...#...#", "...###...###...", "#...#...#.#.#..", "##...#.#.....#.",  // <=>?
    "####.##.##...##", ".#.#.#####.##.#", "##.#.###.#.###.", ".###..#..#...##",  // @ABC
    "##.#.##.##.###.", "####..##.#..###", "####..##.#..#..", ".###..#.##.#.##",  // DEFG
    "#.##.#####.##.#", "###.#..#..#.###", "..#..#..##.#.#.", "#.##.###.#.##.#",  // HIJK
    "#..#..#..#..###", "#.########.##.#", "##.#.##.##.##.#", ".#.#.##.##.#.#.",  // LMNO
    "##.#.###.#..#..", ".#.#.##.###..##", "##.#.###.#.##.#", ".###...#...###.",  // PQRS
    "###.#..#..#..#.", "#.##.##.##.####", "#.##.##.##.#.#.", "#.##.########.#",  // TUVW
    "#.##.#.#.#.##.#", "#.##.#.#..#..#.", "###..#.#.#..###", ".##.#..#..#..##",  // XYZ[
    "#..#...#...#..#", "##..#..#..#.##.", ".#.#.#.........", "............###",  // \]^_
    "#...#..........",                                                            // `
    "..#.#.##..#...#", ".#..#..#..#..#.", "#...#..##.#.#..", "....##...#.....",  // {|}~
};

const char* GlyphFor(int code)
{
    if (code >= 'a' && code <= 'z') code -= 32;
    if (code >= 32 && code <= 96) return kGlyphs[code - 32];
    if (code >= '{' && code <= '~') return kGlyphs[65 + (code - '{')];
    return nullptr;
}

Bytes OverlayFont()
{
    constexpr int kWidth = 256, kHeight = 128, kCell = 16, kScale = 3;
    Bytes pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    for (int code = 32; code <= 136; ++code) {
        const char* glyph = GlyphFor(code);
        if (!glyph) continue;
        int cellX = (code - 32) % 16 * kCell + 1, cellY = (code - 32) / 16 * kCell;
        for (int gy = 0; gy < 5; ++gy) {
            for (int gx = 0; gx < 3; ++gx) {
                if (glyph[gy * 3 + gx] != '#') continue;
                for (int dy = 0; dy < kScale; ++dy) {
                    for (int dx = 0; dx < kScale; ++dx) {
                        size_t at = (static_cast<size_t>(cellY + gy * kScale + dy) * kWidth + cellX + gx * kScale + dx) * 4;
                        pixels[at + 3] = 255;
                    }
                }
            }
        }
    }
    return RawBlock(kWidth, kHeight, pixels);
}

void AppendPngChunk(Bytes& out, const char* type, const Bytes& data)
{
    AppendU32BE(out, static_cast<uint32_t>(data.size()));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendU32BE(out, static_cast<uint32_t>(crc));
}

constexpr uint32_t kStoredBlockBytes = 65535;

// The unfiltered rows of a width x height RGBA image: a filter byte each.
uint32_t PngRowBytes(int width, int height)
{
    return static_cast<uint32_t>(height) * (static_cast<uint32_t>(width) * 4 + 1);
}

// A zlib stream of `raw` bytes in stored blocks: header, 5 bytes a block, Adler-32.
uint32_t StoredZlibBytes(uint32_t raw)
{
    const uint32_t blocks = raw == 0 ? 1 : (raw + kStoredBlockBytes - 1) / kStoredBlockBytes;
    return 2 + 5 * blocks + raw + 4;
}

// Signature, IHDR, IDAT around the stored rows, IEND: the size follows from
// the dimensions alone, so the header can stand before the pixels are drawn.
uint32_t PngBytes(int width, int height)
{
    return 8 + 25 + 12 + StoredZlibBytes(PngRowBytes(width, height)) + 12;
}

// The signature, the IHDR chunk and the IDAT chunk's length and type: all a
// reader needs to tell the image's size.
Bytes PngHead(int width, int height)
{
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    AppendU32BE(header, static_cast<uint32_t>(width));
    AppendU32BE(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    AppendPngChunk(out, "IHDR", header);
    AppendU32BE(out, StoredZlibBytes(PngRowBytes(width, height)));
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    return out;
}

// An 8-bit RGBA PNG without filtering or compression: made on every start
// and only unpacked again, so deflating it would cost more than it saves.
Bytes EncodePng(int width, int height, const Bytes& rgba)
{
    Bytes out = PngHead(width, height);
    const size_t idatAt = out.size() - 4;
    const uint32_t rawBytes = PngRowBytes(width, height);
    out.reserve(PngBytes(width, height));
    out.insert(out.end(), {0x78, 0x01});
    uLong adler = adler32(0, nullptr, 0);
    uint32_t blockLeft = 0, written = 0;
    const uint8_t zero = 0;
    auto put = [&](const uint8_t* bytes, uint32_t n) {
        while (n > 0) {
            if (blockLeft == 0) {
                blockLeft = std::min(kStoredBlockBytes, rawBytes - written);
                const bool last = written + blockLeft == rawBytes;
                out.push_back(last ? 1 : 0);
                out.insert(out.end(), {uint8_t(blockLeft), uint8_t(blockLeft >> 8), uint8_t(~blockLeft),
                                       uint8_t(~blockLeft >> 8)});
            }
            const uint32_t step = std::min(n, blockLeft);
            out.insert(out.end(), bytes, bytes + step);
            adler = adler32(adler, bytes, step);
            bytes += step;
            n -= step;
            blockLeft -= step;
            written += step;
        }
    };
    for (int y = 0; y < height; ++y) {
        put(&zero, 1);
        put(rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<uint32_t>(width) * 4);
    }
    AppendU32BE(out, static_cast<uint32_t>(adler));
    AppendU32BE(out, static_cast<uint32_t>(crc32(0, out.data() + idatAt, static_cast<uInt>(out.size() - idatAt))));
    AppendPngChunk(out, "IEND", Bytes());
    return out;
}

Bytes SoftParticlePng()
{
    return EncodePng(64, 64, WhiteAlpha(64, 64, [](double u, double v) { return std::exp(-4 * (u * u + v * v)); }));
}

// A dark blue field with a light band across the middle.
Bytes SplashPng()
{
    constexpr int kWidth = 320, kHeight = 180;
    Bytes rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double t = static_cast<double>(y) / (kHeight - 1);
            double band = std::max(0.0, 1 - std::fabs(t - 0.5) * 8);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(20 + 200 * band);
            p[1] = static_cast<uint8_t>(30 + 190 * band);
            p[2] = static_cast<uint8_t>(60 + 40 * t + 150 * band);
            p[3] = 255;
        }
    }
    return EncodePng(kWidth, kHeight, rgba);
}

// The program's table: the header and every image's place are fixed up front,
// each image is drawn into its place when it is first asked for. Most games
// use one or two of them (the window icon, perhaps the splash), and drawing
// all eighteen cost a noticeable part of every start. Every image's size and
// header are known before it is drawn ("RAW " blocks and stored PNGs alike);
// a PNG's place holds its largest deflated encoding, which the stored one
// never exceeds.
constexpr uint32_t kBuiltinRawHeaderBytes = 16;

uint32_t RawBytes(int width, int height) { return kBuiltinRawHeaderBytes + static_cast<uint32_t>(width * height * 4); }

// Signature, IHDR, IDAT around the deflated rows, IEND.
uint32_t PngBound(int width, int height)
{
    return 8 + 25 + 12 + static_cast<uint32_t>(compressBound(PngRowBytes(width, height))) + 12;
}

constexpr int kBuiltinSoftParticle = 16;
constexpr int kPngSide[2][2] = {{64, 64}, {320, 180}};  // images 16 and 17

uint32_t PlaceBytes(int index)
{
    if (index < 15) return RawBytes(64, 64);
    if (index == 15) return RawBytes(256, 128);
    return PngBound(kPngSide[index - kBuiltinSoftParticle][0], kPngSide[index - kBuiltinSoftParticle][1]);
}

Bytes DrawImage(int index)
{
    if (index < 15) return RawBlock(64, 64, ParticleShape(index));
    if (index == 15) return OverlayFont();
    if (index == kBuiltinSoftParticle) return SoftParticlePng();
    return SplashPng();
}

constexpr int kLastRawImage = 15;

// Set once the program's table exists; lets the texture upload ask about an
// address without making the table.
const uint8_t* s_defaultBase = nullptr;

struct LazyTable {
    uint8_t* base = nullptr;
    std::once_flag drawn[kEmbeddedImageCount];
};

LazyTable& DefaultTable()
{
    // Kept for the whole process: textures point into it until exit.
    static LazyTable* table = [] {
        auto* t = new LazyTable;
        uint32_t total = kDataStart;
        for (int i = 0; i < kEmbeddedImageCount; ++i) total += (PlaceBytes(i) + 3) & ~3u;
        // Zeroed fresh memory: the places of images never drawn cost no pages.
        t->base = static_cast<uint8_t*>(std::calloc(total, 1));
        if (t->base == nullptr) std::abort();
        WriteLE32(t->base, kEmbeddedImageCount);
        uint32_t at = kDataStart;
        for (int i = 0; i < kEmbeddedImageCount; ++i) {
            WriteLE32(t->base + 8 + 8 * i, at);
            // A "RAW " block's header and size are known before its pixels:
            // a texture can be made of it and the pixels drawn at upload.
            if (i <= kLastRawImage) {
                const int width = i == kLastRawImage ? 256 : 64, height = i == kLastRawImage ? 128 : 64;
                WriteLE32(t->base + 4 + 8 * i, PlaceBytes(i));
                WriteLE32(t->base + at, kRawTextureMagic);
                WriteLE32(t->base + at + 4, static_cast<uint32_t>(width));
                WriteLE32(t->base + at + 8, static_cast<uint32_t>(height));
                WriteLE32(t->base + at + 12, 6);  // 32 bits per pixel
            } else {
                // So is a stored PNG's header, up to its IDAT's type.
                const int width = kPngSide[i - kBuiltinSoftParticle][0], height = kPngSide[i - kBuiltinSoftParticle][1];
                if (PngBytes(width, height) > PlaceBytes(i)) std::abort();
                WriteLE32(t->base + 4 + 8 * i, PngBytes(width, height));
                const Bytes head = PngHead(width, height);
                std::memcpy(t->base + at, head.data(), head.size());
            }
            at += (PlaceBytes(i) + 3) & ~3u;
        }
        s_defaultBase = t->base;
        return t;
    }();
    return *table;
}

bool IsDefaultTable(const uint8_t* base)
{
    return base != nullptr && base == DefaultTable().base;
}

// The image of the program's table whose place holds `address`; -1 if none.
int ImageAt(const void* address)
{
    if (s_defaultBase == nullptr || address == nullptr) return -1;
    const auto a = reinterpret_cast<uintptr_t>(address), base = reinterpret_cast<uintptr_t>(s_defaultBase);
    if (a < base + kDataStart) return -1;
    for (int i = 0; i < kEmbeddedImageCount; ++i) {
        const uintptr_t offset = ReadLE32(s_defaultBase + 8 + 8 * i);
        if (a - base >= offset && a - base < offset + PlaceBytes(i)) return i;
    }
    return -1;
}

// Draws image `index` of the program's table into its place once.
void EnsureDrawn(int index)
{
    LazyTable& t = DefaultTable();
    std::call_once(t.drawn[index], [&] {
        const Bytes image = DrawImage(index);
        uint8_t* place = t.base + ReadLE32(t.base + 8 + 8 * index);
        std::memcpy(place, image.data(), std::min<size_t>(image.size(), PlaceBytes(index)));
        WriteLE32(t.base + 4 + 8 * index, static_cast<uint32_t>(image.size()));
    });
}

struct InstalledTable {
    const uint8_t* base = nullptr;
    uint32_t count = 0;
    uint64_t extent = 0;  // bytes from base to the end of the last image
    bool lazy = false;    // the program's table: images drawn on first use
};

InstalledTable s_imagesInstalled;

}  // namespace

const void* EmbeddedImages_DefaultTable()
{
    return DefaultTable().base;
}

void EmbeddedImages_Init(const void* table)
{
    s_imagesInstalled = InstalledTable{};
    if (!table) return;
    s_imagesInstalled.base = static_cast<const uint8_t*>(table);
    s_imagesInstalled.count = ReadLE32(s_imagesInstalled.base);
    s_imagesInstalled.lazy = IsDefaultTable(s_imagesInstalled.base);
    for (uint32_t i = 0; i < s_imagesInstalled.count; ++i) {
        // An undrawn image counts at its largest size here; Contains narrows
        // it to the drawn bytes.
        uint64_t size =
            s_imagesInstalled.lazy ? PlaceBytes(static_cast<int>(i)) : ReadLE32(s_imagesInstalled.base + 4 + 8 * i);
        uint64_t offset = ReadLE32(s_imagesInstalled.base + 8 + 8 * i);
        s_imagesInstalled.extent = std::max(s_imagesInstalled.extent, offset + size);
    }
}

bool EmbeddedImages_Contains(const void* address)
{
    if (!s_imagesInstalled.base || !address) return false;
    auto a = reinterpret_cast<uintptr_t>(address);
    auto base = reinterpret_cast<uintptr_t>(s_imagesInstalled.base);
    if (a < base || a - base >= s_imagesInstalled.extent) return false;
    if (!s_imagesInstalled.lazy) return true;
    // In the program's table only the header and drawn bytes count.
    const uint64_t at = a - base;
    if (at < kDataStart) return true;
    for (uint32_t i = 0; i < s_imagesInstalled.count; ++i) {
        const uint64_t offset = ReadLE32(s_imagesInstalled.base + 8 + 8 * i);
        if (at >= offset && at < offset + PlaceBytes(static_cast<int>(i)))
            return at < offset + ReadLE32(s_imagesInstalled.base + 4 + 8 * i);
    }
    return false;
}

const void* EmbeddedImages_GetUndrawnData(int index)
{
    if (!s_imagesInstalled.base || index < 0 || static_cast<uint32_t>(index) >= s_imagesInstalled.count) return nullptr;
    return s_imagesInstalled.base + ReadLE32(s_imagesInstalled.base + 8 + 8 * index);
}

const void* EmbeddedImages_GetData(int index)
{
    const void* data = EmbeddedImages_GetUndrawnData(index);
    if (data && s_imagesInstalled.lazy) EnsureDrawn(index);
    return data;
}

uint32_t EmbeddedImages_GetSize(int index)
{
    if (!s_imagesInstalled.base || index < 0 || static_cast<uint32_t>(index) >= s_imagesInstalled.count) return 0;
    return ReadLE32(s_imagesInstalled.base + 4 + 8 * index);
}

int EmbeddedImages_Count() { return static_cast<int>(s_imagesInstalled.count); }

namespace {
EmbeddedTextureMaker s_textureMaker = nullptr;
}

void EmbeddedImages_SetTextureMaker(EmbeddedTextureMaker maker) { s_textureMaker = maker; }

GPUTexture* EmbeddedImages_CreateTexture(int index)
{
    if (s_textureMaker == nullptr || index < 0) return nullptr;
    if (index >= EmbeddedImages_Count()) return s_textureMaker(nullptr, 0);
    // An image of the program's table is drawn when its texture is first
    // uploaded (EmbeddedImages_DrawPixelsAt), not when it is made.
    return s_textureMaker(EmbeddedImages_GetUndrawnData(index), EmbeddedImages_GetSize(index));
}

void EmbeddedImages_DrawPixelsAt(const void* address)
{
    const int index = ImageAt(address);
    if (index >= 0) EnsureDrawn(index);
}
