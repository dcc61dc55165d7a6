// Collision masks of a sprite: unpacking the stored 1-bit masks into byte
// masks on first use, building a mask from a frame image, and choosing the
// mask of an image index.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "gfx/bitmap32.h"
#include "sprite/sprite.h"

namespace {

// width x height when both are positive and the product fits a mask's size.
int32_t MaskSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return 0;
    const int64_t size = int64_t(width) * height;
    return size <= std::numeric_limits<int32_t>::max() ? int32_t(size) : 0;
}

void Allocate(SpriteMask* mask, int32_t size)
{
    mask->size = size;
    mask->bytes.reset(new uint8_t[size_t(size)]());
}

// The box clipped to the mask's width x height: false when nothing is left.
bool ClipBox(const int32_t box[4], int32_t width, int32_t height, int32_t out[4])
{
    out[0] = std::max(box[0], 0);
    out[1] = std::max(box[1], 0);
    out[2] = std::min(box[2], width - 1);
    out[3] = std::min(box[3], height - 1);
    return out[0] <= out[2] && out[1] <= out[3];
}

}  // namespace

void CSprite::UnpackMasks(int32_t)
{
    if (masksPresent || storedMaskCount == 0 || storedMasks == nullptr) return;
    const int32_t size = MaskSize(width, height);
    if (size == 0 || storedMaskCount < 0) return;  // no pixels: the box decides
    oneMaskPerFrame = storedMaskCount == frameCount;
    masks.clear();
    masks.resize(size_t(storedMaskCount));
    maskCount = storedMaskCount;
    const size_t rowBytes = (size_t(width) + 7) / 8;
    const uint8_t* stored = storedMasks;
    for (SpriteMask& mask : masks) {
        Allocate(&mask, size);
        uint8_t* out = mask.bytes.get();
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = stored + size_t(y) * rowBytes;
            for (int32_t x = 0; x < width; ++x) *out++ = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 1 : 0;
        }
        stored += size_t(height) * rowBytes;
    }
    masksPresent = true;
}

const SpriteMask* CSprite::MaskForImage(int32_t imageIndex) const
{
    const int32_t count = std::min<int64_t>(maskCount, int64_t(masks.size()));
    if (!masksPresent || count < 1) return nullptr;
    int32_t index = imageIndex % count;
    if (index < 0) index += count;
    const SpriteMask* mask = &masks[size_t(index)];
    // A mask of another size than the sprite's cannot be sampled safely.
    return mask->bytes && mask->size == MaskSize(width, height) && mask->size > 0 ? mask : nullptr;
}

void CSprite::BuildMask(const SpriteMask* extra, SpriteMask* destination, const CBitmap32* frame, int32_t kind,
                        uint32_t tolerance) const
{
    const int32_t size = MaskSize(width, height);
    Allocate(destination, size);
    if (size == 0) return;
    uint8_t* out = destination->bytes.get();
    const int32_t box[4] = {bboxLeft, bboxTop, bboxRight, bboxBottom};
    int32_t clip[4];
    switch (kind) {
        case SPRITE_MASK_PRECISE: {
            if (frame == nullptr || frame->GetPixels() == nullptr) break;
            // Only the part of the frame image that lies on the sprite is read.
            const int32_t w = std::min(width, frame->GetWidth());
            const int32_t h = std::min(height, frame->GetHeight());
            for (int32_t y = 0; y < h; ++y) {
                const uint32_t* row = frame->GetPixels() + size_t(y) * size_t(frame->GetWidth());
                for (int32_t x = 0; x < w; ++x)
                    out[size_t(y) * size_t(width) + size_t(x)] = (row[x] & 0xFF000000u) > tolerance ? 1 : 0;
            }
            break;
        }
        case SPRITE_MASK_RECTANGLE:
            if (!ClipBox(box, width, height, clip)) break;
            for (int32_t y = clip[1]; y <= clip[3]; ++y)
                std::memset(out + size_t(y) * size_t(width) + size_t(clip[0]), 1, size_t(clip[2] - clip[0] + 1));
            break;
        case SPRITE_MASK_ELLIPSE:
        case SPRITE_MASK_DIAMOND: {
            const float cx = float((int64_t(box[0]) + box[2]) / 2);
            const float cy = float((int64_t(box[1]) + box[3]) / 2);
            const float rx = cx - float(box[0]) + 0.5f;
            const float ry = cy - float(box[1]) + 0.5f;
            if (!(rx > 0.0f && ry > 0.0f) || !ClipBox(box, width, height, clip)) break;
            for (int32_t y = clip[1]; y <= clip[3]; ++y) {
                for (int32_t x = clip[0]; x <= clip[2]; ++x) {
                    const float dx = (float(x) - cx) / rx;
                    const float dy = (float(y) - cy) / ry;
                    const bool inside = kind == SPRITE_MASK_ELLIPSE ? dx * dx + dy * dy < 1.0f
                                                                    : std::fabs(dx) + std::fabs(dy) < 1.0f;
                    out[size_t(y) * size_t(width) + size_t(x)] = inside ? 1 : 0;
                }
            }
            break;
        }
        default:
            break;
    }
    if (extra != nullptr && extra->bytes) {
        const int32_t n = std::min(size, extra->size);
        for (int32_t k = 0; k < n; ++k)
            if (extra->bytes[size_t(k)] != 0) out[k] = 1;
    }
}
