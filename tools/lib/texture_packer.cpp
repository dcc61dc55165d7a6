/*
 * Decodes PNG images, trims their transparent borders and packs the trimmed pieces onto square
 * texture pages. PackFramesOnPages first plans a place for each crop, then copies pixels and adds
 * one page entry per frame, and last adds the page textures. The entries name their textures by
 * index in advance, so the pages must be added in plan order with no other texture in between.
 */
#include "texture_packer.h"

#include <algorithm>
#include <numeric>

#include "gfx/image_png.h"

namespace kvtool {

namespace {

constexpr int32_t kPageSize = 1024;
constexpr int32_t kLargestPage = 4096;
constexpr int32_t kGap = 1;  // empty pixels between pieces, so filtering never bleeds

struct Placement {
    int32_t page = 0, x = 0, y = 0;
};

// Doubles from 1024, so a side of 1025 gives 2048. The caller has already refused sides above
// 4096, which bounds the loop.
int32_t PageSizeFor(int32_t side)
{
    int32_t size = kPageSize;
    while (size < side) size *= 2;
    return size;
}

}  // namespace

bool DecodePngImage(const std::vector<uint8_t>& bytes, FrameImage* out)
{
    // The -1 values make the check below fail if the decoder leaves the sizes unset.
    int32_t w = -1, h = -1;
    const uint8_t* rgba = Png_ReadTexture(bytes.data(), bytes.size(), &w, &h, false);
    if (!rgba || w <= 0 || h <= 0) {
        Png_Free();
        return false;
    }
    out->width = w;
    out->height = h;
    out->pixels.resize(size_t(w) * size_t(h));
    // The pixels are copied before Png_Free releases the decoder's result. Red goes in the low
    // byte and alpha in the top one, as CropFrame expects.
    for (size_t i = 0; i < out->pixels.size(); ++i)
        out->pixels[i] = uint32_t(rgba[4 * i]) | uint32_t(rgba[4 * i + 1]) << 8 | uint32_t(rgba[4 * i + 2]) << 16 |
                         uint32_t(rgba[4 * i + 3]) << 24;
    Png_Free();
    return true;
}

FrameCrop CropFrame(const FrameImage& frame)
{
    // The box starts inside out, so the first visible pixel sets all four sides; right stays -1 if
    // no pixel has alpha above 0.
    int32_t left = frame.width, top = frame.height, right = -1, bottom = -1;
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            if ((frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return FrameCrop{};
    return FrameCrop{left, top, right - left + 1, bottom - top + 1};
}

bool PackFramesOnPages(DataFileWriter& writer, const std::vector<FrameImage>& frames, std::vector<int32_t>* entries)
{
    std::vector<FrameCrop> crops;
    int32_t side = 1;
    for (const FrameImage& f : frames) {
        crops.push_back(CropFrame(f));
        side = std::max({side, crops.back().width, crops.back().height});
    }
    // Fails before the writer or entries are changed.
    if (side > kLargestPage) return false;
    const int32_t pageSize = PageSizeFor(side);

    // Tallest first keeps the shelves tight.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts indices, not frames, so placed can still be looked up by frame; equal heights keep
    // their input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return crops[a].height > crops[b].height; });
    std::vector<Placement> placed(frames.size());
    std::vector<int32_t> pageHeights;
    int32_t page = -1, x = 0, shelfTop = 0, shelfHeight = 0;
    for (size_t i : order) {
        const FrameCrop& c = crops[i];
        // On a 1024 page, pieces of 600x300, 500x200 and 400x100 land at (0, 0), (0, 301) and
        // (501, 301): the second would end at 1101, so it opens a shelf below the first plus the
        // gap.
        if (page < 0 || x + c.width > pageSize) {
            shelfTop += shelfHeight + (page < 0 ? 0 : kGap);
            x = 0;
            shelfHeight = 0;
        }
        // Runs after the shelf step, because a new shelf may start too low for the piece. It also
        // opens page 0 for the first piece.
        if (page < 0 || shelfTop + c.height > pageSize) {
            ++page;
            pageHeights.push_back(0);
            shelfTop = 0;
            x = 0;
            shelfHeight = 0;
        }
        placed[i] = Placement{page, x, shelfTop};
        x += c.width + kGap;
        shelfHeight = std::max(shelfHeight, c.height);
        pageHeights[size_t(page)] = std::max(pageHeights[size_t(page)], shelfTop + c.height);
    }

    // Taken before any page is added, so page p of the plan becomes texture firstTexture + p.
    const int32_t firstTexture = int32_t(writer.TextureCount());
    std::vector<std::vector<uint32_t>> pages(pageHeights.size(), std::vector<uint32_t>(size_t(pageSize) * size_t(pageSize), 0));
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameCrop& c = crops[i];
        const Placement& p = placed[i];
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t xx = 0; xx < c.width; ++xx) {
                const size_t from = size_t(c.y + y) * size_t(frames[i].width) + size_t(c.x + xx);
                const uint32_t pixel = from < frames[i].pixels.size() ? frames[i].pixels[from] : 0;
                pages[size_t(p.page)][size_t(p.y + y) * size_t(pageSize) + size_t(p.x + xx)] = pixel;
            }
        // The count before the add is the new entry's index. Indices are appended in frame order,
        // not packing order.
        entries->push_back(int32_t(writer.TexturePageCount()));
        // The source and drawn sizes are both the crop's, so nothing is scaled; the crop position
        // and full frame size record where the trimmed piece belongs.
        writer.AddTexturePage(MakeTexturePage(int16_t(p.x), int16_t(p.y), int16_t(c.width), int16_t(c.height),
                                              int16_t(c.x), int16_t(c.y), int16_t(c.width), int16_t(c.height),
                                              int16_t(frames[i].width), int16_t(frames[i].height),
                                              int16_t(firstTexture + p.page)));
    }
    for (const auto& pixels : pages) writer.AddTexture(0, 0, MakePngTextureBlock(pageSize, pageSize, pixels));
    return true;
}

}  // namespace kvtool
