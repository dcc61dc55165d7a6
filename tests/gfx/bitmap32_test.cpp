// CBitmap32: constructors, the background passes, image operations and the
// byte order through TBitmaps.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "bitmap_test_support.h"
#include "gfx/bitmap32.h"
#include "gfx/bitmap_loader.h"
#include "gfx/image_png.h"
#include "image_test_support.h"

using namespace bitmap_test;

namespace {

// Builds 32-bit images from fills, gradients, TBitmaps, other images and stream records, and
// compares their pixel words with values worked out by hand. Pixels are read as 0xAARRGGBB, while
// the colour arguments of fills and gradients carry red in the low byte, so red and blue change
// places between input and expectation. This function copies the pixels out for comparison, and
// ExpectEmpty spells out what a refused operation must leave behind. The stream tests write their
// records by hand with CStream and then load them, so sizes and pixel data can be made to
// disagree.
std::vector<uint32_t> BitmapPixels(const CBitmap32& b)
{
    if (!b.IsValid()) return {};
    return std::vector<uint32_t>(b.GetPixels(), b.GetPixels() + int64_t(b.GetWidth()) * b.GetHeight());
}

void ExpectEmpty(const CBitmap32& b, const char* what)
{
    EXPECT_FALSE(b.IsValid()) << what;
    EXPECT_EQ(b.GetWidth(), 0) << what;
    EXPECT_EQ(b.GetHeight(), 0) << what;
    EXPECT_EQ(b.GetPixels(), nullptr) << what;
    // An empty image still has a data block, with size 0; it is dereferenced here without a null
    // check.
    EXPECT_EQ(b.GetDataBlock()->byteSize, 0) << what;
}

// An image whose pixel i is the word `base + i`.
void Numbered(CBitmap32& b, int32_t w, int32_t h, uint32_t base = 0xFF000000u)
{
    ASSERT_TRUE(b.InitFilled(w, h, 0));
    // The low bits of each word give the row-major index, so in a 4 x 3 image the pixel (1,1) is
    // 0xFF000005.
    for (int64_t i = 0; i < int64_t(w) * h; ++i) b.GetPixels()[i] = base + uint32_t(i);
}

// A 24-bit TBitmap of the given words (their low three bytes).
std::unique_ptr<TBitmap> Bitmap24(int32_t w, int32_t h, const std::vector<uint32_t>& words)
{
    auto t = TBitmap_Create();
    t->SetPixelFormat(6);
    t->SetWidth(w);
    t->SetHeight(h);
    uint8_t* p = t->Lock(0, nullptr, nullptr);
    // Pixels are written back to back, which relies on a row taking exactly width * 3 bytes. The
    // low byte goes first: 0x010203 is stored as 03, 02, 01.
    for (uint32_t word : words) {
        *p++ = uint8_t(word);
        *p++ = uint8_t(word >> 8);
        *p++ = uint8_t(word >> 16);
    }
    return t;
}

TEST(CBitmap32Test, FilledRaisesTheSizeToOneAndStoresAnOpaqueWord)
{
    const struct {
        int32_t w, h;
        uint32_t colour, word;
        int32_t outW, outH;
    } cases[] = {{0, 0, 0x0000FF, 0xFFFF0000, 1, 1}, {3, 2, 0x123456, 0xFF563412, 3, 2},
                 {-5, 2, 0xFF0000, 0xFF0000FF, 1, 2}};
    // In the third case the width -5 is raised to 1 while the height 2 stays, giving 8 bytes. In
    // the second, 0x123456 has its three bytes reversed to 0x563412 and gets alpha 0xFF.
    for (const auto& c : cases) {
        CBitmap32 b;
        ASSERT_TRUE(b.InitFilled(c.w, c.h, c.colour));
        EXPECT_EQ(b.GetWidth(), c.outW);
        EXPECT_EQ(b.GetHeight(), c.outH);
        EXPECT_EQ(b.GetDataBlock()->byteSize, c.outW * c.outH * 4);
        EXPECT_EQ(BitmapPixels(b), std::vector<uint32_t>(size_t(c.outW * c.outH), c.word));
    }
    CBitmap32 huge;
    // The byte size of such an image does not fit 32 bits; the fill must fail and leave nothing
    // allocated.
    EXPECT_FALSE(huge.InitFilled(INT_MAX, INT_MAX, 0));
    ExpectEmpty(huge, "huge fill");
}

// The ties go to 128, 0 and 2, hence 0x020080. Rounding halves up would give 0x020180, so the
// middle byte tells the two rules apart.
TEST(CBitmap32Test, BlendRoundsHalfWayToEven)
{
    // Bytes 0 → 255, 0 → 1, 0 → 3 at t = 0.5: 127.5, 0.5, 1.5.
    EXPECT_EQ(CBitmap32::BlendColour(0x000000, 0x0301FF, 0.5), 0x020080u);
    EXPECT_EQ(CBitmap32::BlendColour(0x102030, 0x405060, 0.0), 0x102030u);
    EXPECT_EQ(CBitmap32::BlendColour(0x102030, 0x405060, 1.0), 0x405060u);
}

TEST(CBitmap32Test, GradientKinds)
{
    const uint32_t k1 = 0xFF000000;  // colour1 black
    // 255 * 0.5 = 127.5, which rounds to 128, or 0x80.
    const uint32_t kHalf = 0xFF800000;  // half-way to red 0x0000FF
    // Kinds 0 and 1 divide the position by the full size, so the last of two columns is only
    // half-way: 0x020080, stored as 0xFF800002. Kinds 4 and 5 measure from the nearer side, and an
    // odd size reaches colour2 in the middle: five columns give 0, 0.5, 1, 0.5, 0. Kind 2 counts
    // rings inwards from the edge, so a 4 x 4 image has ring 0 outside and ring 1 of 2, half-way,
    // inside.
    const struct {
        const char* what;
        int32_t kind, w, h;
        uint32_t colour2;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"0: colour1 left, half-way blend right", 0, 2, 2, 0x0301FF, {k1, 0xFF800002, k1, 0xFF800002}},
        {"1: top to bottom", 1, 1, 2, 0x0000FF, {k1, kHalf}},
        {"2: rectangular", 2, 4, 4, 0x0000FF,
         {k1, k1, k1, k1, k1, kHalf, kHalf, k1, k1, kHalf, kHalf, k1, k1, k1, k1, k1}},
        {"2: one pixel high is all edge", 2, 3, 1, 0x0000FF, {k1, k1, k1}},
        {"3: elliptical", 3, 4, 4, 0x0000FF,
         {k1, k1, k1, k1, k1, k1, kHalf, k1, k1, kHalf, kHalf, k1, k1, k1, k1, k1}},
        {"4: from both sides", 4, 5, 1, 0x0000FF, {k1, kHalf, 0xFFFF0000, kHalf, k1}},
        {"4: one pixel wide", 4, 1, 2, 0x0000FF, {k1, k1}},
        {"5: from top and bottom", 5, 1, 3, 0x0000FF, {k1, 0xFFFF0000, k1}},
        {"other kinds draw nothing", 9, 2, 1, 0xFFFFFF, {k1, k1}},
    };
    for (const auto& c : cases) {
        CBitmap32 b;
        ASSERT_TRUE(b.InitGradient(c.w, c.h, 0x000000, c.colour2, c.kind)) << c.what;
        EXPECT_EQ(b.GetWidth(), c.w) << c.what;
        EXPECT_EQ(BitmapPixels(b), c.pixels) << c.what;
    }
    CBitmap32 b;
    // Sizes below one are raised as in a fill, and the single pixel takes colour1.
    ASSERT_TRUE(b.InitGradient(0, -3, 0x0000FF, 0, 0));
    EXPECT_EQ(BitmapPixels(b), std::vector<uint32_t>{0xFFFF0000});
}

TEST(CBitmap32Test, EllipticalGradientCentreIsTheInnermostRing)
{
    // The centre is the innermost ring and the corners stay colour1.
    CBitmap32 b;
    // At this size there are 16 rings numbered from 0, so even the centre falls short of the full
    // colour2.
    ASSERT_TRUE(b.InitGradient(64, 32, 0x000000, 0x0000FF, 3));
    EXPECT_EQ(b.GetPixels()[0], 0xFF000000u);
    EXPECT_EQ(b.GetPixels()[16 * 64 + 32], 0xFFEF0000u);  // ring 15 of 16: 255 x 15 / 16, rounded
}

TEST(CBitmap32Test, RemoveBackgroundKeysMagentaAndFillsFromAnOpaqueNeighbour)
{
    // These words go through Bitmap24 and keep their order in the image: red is 0xFF0000 here,
    // unlike in the colour arguments of InitFilled.
    const uint32_t red = 0xFF0000, magenta = 0xFF00FF, blue = 0x0000FF, green = 0x00FF00;
    // Rows top to bottom; the bottom-left pixel is the key.
    auto t = Bitmap24(3, 2, {red, magenta, blue, magenta, green, magenta});
    CBitmap32 b;
    ASSERT_TRUE(b.InitFromTBitmapOpaque(t.get(), true, false));
    // Keyed pixels get alpha 0 and a neighbour's colour. Where both kinds are opaque, a horizontal
    // neighbour wins over a vertical one: the bottom-right pixel takes green from its left, not
    // blue from above.
    EXPECT_EQ(BitmapPixels(b), (std::vector<uint32_t>{0xFFFF0000, 0x00FF0000, 0xFF0000FF, 0x0000FF00, 0xFF00FF00,
                                                0x0000FF00}));
    // Without the option the key stays opaque.
    ASSERT_TRUE(b.InitFromTBitmapOpaque(t.get(), false, true));
    // Smoothing is on in this call, but with no pixel keyed out the corner keeps its full alpha.
    EXPECT_EQ(b.GetPixels()[3], 0xFFFF00FFu);
}

TEST(CBitmap32Test, RemoveBackgroundFillSkipsPixelsFilledEarlier)
{
    // The key's colour 0x010203; only the last pixel is opaque.
    auto t = Bitmap24(3, 1, {0x010203, 0x010203, 0x00AA00});
    CBitmap32 b;
    // Pixel 1 takes 0x00AA00 from the opaque pixel 2 but stays at alpha 0, so it does not count as
    // a source for pixel 0.
    ASSERT_TRUE(b.InitFromTBitmapOpaque(t.get(), true, false));
    // (0,0) has only a transparent neighbour and keeps the key's colour.
    EXPECT_EQ(BitmapPixels(b), (std::vector<uint32_t>{0x00010203, 0x0000AA00, 0xFF00AA00}));
}

TEST(CBitmap32Test, SmoothingTakes0x20OfAlphaPerTransparentNeighbour)
{
    const uint32_t white = 0xFFFFFF, key = 0xFF00FF;
    // Only the two bottom corners are keyed out.
    auto t = Bitmap24(3, 3, {white, white, white, white, white, white, key, white, key});
    CBitmap32 b;
    ASSERT_TRUE(b.InitFromTBitmapOpaque(t.get(), true, true));
    std::vector<uint32_t> alpha;
    for (uint32_t p : BitmapPixels(b)) alpha.push_back(p >> 24);
    // Diagonal neighbours count too: the centre touches both keyed corners and drops to 0xFF - 2 *
    // 0x20 = 0xBF, while the pixels right above the corners touch one each and drop to 0xDF. The
    // top row touches none.
    EXPECT_EQ(alpha, (std::vector<uint32_t>{0xFF, 0xFF, 0xFF, 0xDF, 0xBF, 0xDF, 0x00, 0xBF, 0x00}));
    // Colours are those of the fill.
    EXPECT_EQ(b.GetPixels()[6] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CBitmap32Test, SubImageCopiesAnInsideRectangleOnly)
{
    CBitmap32 src;
    Numbered(src, 4, 3);
    CBitmap32 b;
    ASSERT_TRUE(b.InitSubImage(src, 1, 1, 2, 2));
    // Row 1 starts at index 4 and row 2 at 8, so the columns 1 and 2 hold 5, 6 and 9, 10.
    EXPECT_EQ(BitmapPixels(b), (std::vector<uint32_t>{0xFF000005, 0xFF000006, 0xFF000009, 0xFF00000A}));
    ASSERT_TRUE(b.InitSubImage(src, 0, 0, 4, 3));
    EXPECT_EQ(BitmapPixels(b), BitmapPixels(src));

    // No rectangle is clipped to the image; one that reaches outside gives an empty result. In the
    // overflow case INT_MAX + 2 would wrap to a negative number in 32 bits and slip through a
    // plain comparison with the width.
    const struct {
        const char* what;
        int32_t x, y, w, h;
    } outside[] = {{"one past the width", 3, 0, 2, 1}, {"one past the height", 0, 2, 1, 2},
                   {"negative x", -1, 0, 1, 1},        {"negative y", 0, -1, 1, 1},
                   {"zero width", 0, 0, 0, 1},         {"x + width overflows", INT_MAX, 0, 2, 1},
                   {"negative height", 0, 0, 1, -1}};
    for (const auto& c : outside) {
        // Filled again for each case, so that the check afterwards shows the refused cut emptied
        // the image.
        ASSERT_TRUE(b.InitCopy(src));
        b.InitSubImage(src, c.x, c.y, c.w, c.h);
        ExpectEmpty(b, c.what);
    }
    CBitmap32 empty;
    b.InitSubImage(empty, 0, 0, 1, 1);
    ExpectEmpty(b, "from an empty image");
    // Cutting from itself reads the pixels before they are replaced.
    ASSERT_TRUE(b.InitCopy(src));
    // Source and target are the same object. Pixel (2,2) has index 2 * 4 + 2 = 10, the first word
    // expected.
    ASSERT_TRUE(b.InitSubImage(b, 2, 2, 2, 1));
    EXPECT_EQ(BitmapPixels(b), (std::vector<uint32_t>{0xFF00000A, 0xFF00000B}));
}

TEST(CBitmap32Test, CopyOfAnEmptyImageIsEmpty)
{
    CBitmap32 src;
    Numbered(src, 2, 2);
    CBitmap32 b;
    ASSERT_TRUE(b.InitCopy(src));
    EXPECT_EQ(BitmapPixels(b), BitmapPixels(src));
    // The copy has pixels of its own, so changing one image leaves the other alone.
    EXPECT_NE(b.GetPixels(), src.GetPixels());
    CBitmap32 empty;
    // A failed copy does not keep the target's earlier 2 x 2 pixels.
    EXPECT_FALSE(b.InitCopy(empty));
    ExpectEmpty(b, "copy of empty");
}

TEST(CBitmap32Test, ResizeIsNearestNeighbour)
{
    CBitmap32 b;
    Numbered(b, 4, 4);
    b.Resize(2, 2);
    EXPECT_EQ(b.GetWidth(), 2);
    EXPECT_EQ(b.GetDataBlock()->byteSize, 16);
    // Halving takes every second column and row, starting at 0: indices 0, 2, 8 and 10, with no
    // averaging.
    EXPECT_EQ(BitmapPixels(b), (std::vector<uint32_t>{0xFF000000, 0xFF000002, 0xFF000008, 0xFF00000A}));
    b.Resize(4, 1);
    // Two columns stretch to four by doubling each, and the single remaining row comes from row 0.
    EXPECT_EQ(BitmapPixels(b), (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000002, 0xFF000002}));
    // A size no image may have changes nothing.
    for (auto size : {std::pair{0, 1}, std::pair{1, -1}, std::pair{INT_MAX, INT_MAX}}) {
        // Unlike the Init methods, a refused resize keeps the image it had.
        b.Resize(size.first, size.second);
        EXPECT_EQ(b.GetWidth(), 4);
        EXPECT_EQ(b.GetHeight(), 1);
    }
    CBitmap32 empty;
    empty.Resize(2, 2);
    ExpectEmpty(empty, "resized empty image");
}

TEST(CBitmap32Test, OpaqueBounds)
{
    CBitmap32 b;
    ASSERT_TRUE(b.InitFilled(4, 3, 0));
    // White with alpha 0: the bounds must go by alpha and not by colour.
    for (int i = 0; i < 12; ++i) b.GetPixels()[i] = 0x00FFFFFF;
    auto r = b.GetOpaqueBounds();
    // With no visible pixel the result is width - 1, height - 1, 0, 0, so left lies beyond right
    // and top beyond bottom.
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{3, 2, 0, 0}));
    // Alpha 1 is enough to count. With the other pixel at (2,2) the bounds become 1, 1, 2, 2:
    // right and bottom are the last visible column and row, not one past them.
    b.GetPixels()[1 * 4 + 1] = 0x01000000;
    b.GetPixels()[2 * 4 + 2] = 0x80000000;
    r = b.GetOpaqueBounds();
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{1, 1, 2, 2}));
    CBitmap32 empty;
    r = empty.GetOpaqueBounds();
    // An empty image gives zeros, not the width - 1 form, which would be -1.
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(CBitmap32Test, SetAlphaFromBitmapTakesTheGreyLevelOverTheSharedArea)
{
    CBitmap32 b;
    ASSERT_TRUE(b.InitFilled(2, 2, 0x336699));
    b.GetPixels()[2] = 0x10336699;
    CBitmap32 mask;
    // The mask is one column wide, so only pixels 0 and 2 of the target are touched.
    ASSERT_TRUE(mask.InitFilled(1, 2, 0));
    mask.GetPixels()[0] = 0xFF1E3C5B;  // (30 + 60 + 91) / 3 = 60
    mask.GetPixels()[1] = 0x00FFFFFF;  // grey 255: the pixel's own 0x10 is smaller
    b.SetAlphaFromBitmap(&mask);
    // Alpha becomes the smaller of the pixel's own and the mask's grey level: 60 is 0x3C in the
    // first pixel. The mask's own alpha plays no part, as its second pixel has alpha 0 and still
    // counts as grey 255.
    EXPECT_EQ(BitmapPixels(b), (std::vector<uint32_t>{0x3C996633, 0xFF996633, 0x10336699, 0xFF996633}));
    // A null or empty mask changes nothing.
    b.SetAlphaFromBitmap(nullptr);
    CBitmap32 empty;
    b.SetAlphaFromBitmap(&empty);
    EXPECT_EQ(b.GetPixels()[0], 0x3C996633u);
}

TEST(CBitmap32Test, FromTBitmapReadsOnly24And32BitSources)
{
    CBitmap32 b;
    EXPECT_FALSE(b.InitFromAnyTBitmap(nullptr, false, false));
    EXPECT_FALSE(b.InitFromTBitmapAlpha(nullptr, false, false));
    auto eight = TBitmap_Create();
    eight->SetPixelFormat(3);
    eight->SetWidth(4);
    eight->SetHeight(1);
    eight->Lock(0, nullptr, nullptr);
    EXPECT_FALSE(b.InitFromTBitmap(eight.get(), false, false, false));
    ExpectEmpty(b, "8-bit source");
    auto t24 = Bitmap24(1, 1, {0x010203});
    // The last argument asks to keep the source's alpha. A 24-bit source has none, so the call
    // fails, while the same source without that argument loads as opaque.
    EXPECT_FALSE(b.InitFromTBitmap(t24.get(), false, false, true));
    ExpectEmpty(b, "24-bit source with alpha kept");
    ASSERT_TRUE(b.InitFromTBitmap(t24.get(), false, false, false));
    EXPECT_EQ(BitmapPixels(b), std::vector<uint32_t>{0xFF010203});
    // A source with a size no image may have.
    auto wide = TBitmap_Create();
    wide->SetWidth(INT_MAX);
    wide->SetHeight(2);
    EXPECT_FALSE(b.InitFromTBitmapOpaque(wide.get(), false, false));
    EXPECT_FALSE(b.InitFromTBitmapAlpha(wide.get(), false, false));
}

TEST(CBitmap32Test, RoundTripThroughLoaderKeepsEveryByteInPlace)
{
    // BitmapPixels as a decoder hands them over: bytes blue, green, red, alpha.
    std::vector<uint8_t> bytes;
    // 37 is odd, so the 24 values all differ modulo 256 and two swapped bytes cannot go unnoticed.
    for (int i = 0; i < 3 * 2 * 4; ++i) bytes.push_back(uint8_t(i * 37 + 5));
    std::vector<uint32_t> words(6);
    // Copying bytes rather than shifting them into words keeps their order in memory.
    std::memcpy(words.data(), bytes.data(), bytes.size());
    auto loader = BitmapLoader_CreateFromPixels(words.data(), 3, 2);
    auto bitmap = loader->GetBitmap(0);
    ASSERT_NE(bitmap, nullptr);

    CBitmap32 kept;
    ASSERT_TRUE(kept.InitFromTBitmap(bitmap.get(), false, false, true));
    auto back = kept.ToTBitmap32();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPixelFormat(), 7);
    EXPECT_EQ(std::vector<uint8_t>(back->GetPixels(), back->GetPixels() + 24), bytes);

    CBitmap32 opaque;
    ASSERT_TRUE(opaque.InitFromTBitmap(bitmap.get(), false, false, false));
    back = opaque.ToTBitmap32();
    ASSERT_NE(back, nullptr);
    // Every fourth byte is alpha and is forced to 0xFF; the colour bytes must come through
    // unchanged.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(back->GetPixels()[i], i % 4 == 3 ? 0xFF : bytes[size_t(i)]) << i;

    auto rgb = kept.ToTBitmap24();
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetPixelFormat(), 6);
    // Three pixels of three bytes, with no padding to a multiple of four. The comparison below
    // steps by 3 * i across the row end and relies on that.
    EXPECT_EQ(rgb->GetPitch(), 9);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(0, std::memcmp(rgb->GetPixels() + 3 * i, &bytes[size_t(4 * i)], 3)) << i;

    CBitmap32 empty;
    // Converting an empty image gives null, not a bitmap of size zero.
    EXPECT_EQ(empty.ToTBitmap24(), nullptr);
    EXPECT_EQ(empty.ToTBitmap32(), nullptr);
}

TEST(CBitmap32Test, DecodedPngThroughLoaderAndBackKeepsEveryByte)
{
    // The decoder's bytes go through the loader and the 32-bit image
    // untouched, whatever order the channels are named in.
    const auto png = imagetest::RgbaPng(5, 3, [](int x, int y) {
        // All four channels stay within a byte over the 5 x 3 area; alpha, for instance, falls to
        // 255 - 4 * 2 * 10 = 175.
        return imagetest::Rgba{x * 50, y * 80, (x + y) * 20, 255 - x * y * 10};
    });
    int32_t width = 0, height = 0;
    const uint8_t* decoded = Png_ReadTexture(png.data(), png.size(), &width, &height, false);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 3);
    // Copied out because the decoder's buffer is not to be used after Png_Free.
    const std::vector<uint8_t> bytes(decoded, decoded + 5 * 3 * 4);
    std::vector<uint32_t> words(15);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    Png_Free();

    auto bitmap = BitmapLoader_CreateFromPixels(words.data(), 5, 3)->GetBitmap(0);
    ASSERT_NE(bitmap, nullptr);
    CBitmap32 kept;
    ASSERT_TRUE(kept.InitFromTBitmap(bitmap.get(), false, false, true));
    auto back = kept.ToTBitmap32();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back->GetPixels(), back->GetPixels() + bytes.size()), bytes);

    CBitmap32 opaque;
    ASSERT_TRUE(opaque.InitFromTBitmap(bitmap.get(), false, false, false));
    back = opaque.ToTBitmap32();
    ASSERT_NE(back, nullptr);
    for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(back->GetPixels()[i], i % 4 == 3 ? 0xFF : bytes[i]) << i;
}

// ---- stream records ----------------------------------------------------

std::vector<uint8_t> Record(CStream& s)
{
    // Takes the bytes up to the write position, which is the length of the record, and not
    // whatever the buffer may hold beyond it.
    return std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + s.GetPosition());
}

std::vector<uint8_t> Record540(bool valid, int32_t w, int32_t h, const std::vector<uint8_t>& pixels)
{
    CStream s;
    s.WriteInteger(540);
    s.WriteBoolean(valid);
    s.WriteInteger(w);
    s.WriteInteger(h);
    // The length comes from the pixel data and not from w and h, so a test can make the two
    // disagree.
    s.WriteInteger(int64_t(pixels.size()));
    s.WriteBytes(pixels.data(), int64_t(pixels.size()));
    return Record(s);
}

std::vector<uint8_t> Record800(int32_t w, int32_t h, const std::vector<uint8_t>& pixels)
{
    CStream px;
    px.WriteBytes(pixels.data(), int64_t(pixels.size()));
    CStream s;
    s.WriteInteger(800);
    s.WriteInteger(w);
    s.WriteInteger(h);
    // Unlike version 540 there is no valid flag, and the pixels are stored deflated, so their
    // length in the record differs from pixels.size().
    s.WriteStream(&px);
    return Record(s);
}

std::vector<uint8_t> PixelBytes(int count)
{
    std::vector<uint8_t> v;
    // Starts at 1, so the first four bytes 01 02 03 04 read back as the word 0x04030201.
    for (int i = 0; i < count; ++i) v.push_back(uint8_t(i + 1));
    return v;
}

TEST(CBitmap32StreamTest, Versions540And800ReadTheirPixels)
{
    const std::vector<uint32_t> expected = {0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D, 0x14131211, 0x18171615};
    // The third record carries 30 bytes where 3 * 2 * 4 = 24 are needed. The surplus is ignored,
    // but the stream must still end up behind it.
    for (auto record : {Record540(true, 3, 2, PixelBytes(24)), Record800(3, 2, PixelBytes(24)),
                        Record540(true, 3, 2, PixelBytes(30))}) {
        auto s = StreamOver(record);
        CBitmap32 b;
        ASSERT_TRUE(b.InitFromStream(s.get()));
        EXPECT_EQ(b.GetWidth(), 3);
        EXPECT_EQ(b.GetHeight(), 2);
        EXPECT_EQ(BitmapPixels(b), expected);
        EXPECT_EQ(s->GetPosition(), record.size());
    }
}

TEST(CBitmap32StreamTest, BadRecordsGiveAnEmptyImage)
{
    auto truncated800 = Record800(2, 2, PixelBytes(16));
    truncated800.resize(truncated800.size() - 3);
    auto truncated540 = Record540(true, 2, 2, PixelBytes(16));
    truncated540.resize(truncated540.size() - 1);
    auto garbage800 = Record800(2, 2, PixelBytes(16));
    // The first 16 bytes stay intact, among them version, width and height at four bytes each, so
    // loading fails on the pixel data and not on the header.
    for (size_t i = 16; i < garbage800.size(); ++i) garbage800[i] ^= 0x5A;
    // Both overflow cases multiply to 2^32 pixels, which wraps to 0 in 32 bits. With -2 x -2 the
    // product is 4, matching the 16 bytes supplied, so each side has to be checked by itself and
    // not just the product.
    const struct {
        const char* what;
        std::vector<uint8_t> record;
    } cases[] = {
        {"version 540 with valid false", Record540(false, 2, 2, PixelBytes(16))},
        {"version 700", Record540(true, 2, 2, PixelBytes(16))},
        {"version alone", {0x1C, 0x02, 0, 0}},
        {"empty stream", {}},
        {"540 nested stream too short", Record540(true, 2, 2, PixelBytes(15))},
        {"800 inflated too short", Record800(2, 2, PixelBytes(12))},
        {"540 truncated", truncated540},
        {"800 truncated", truncated800},
        {"800 not deflate data", garbage800},
        {"540 product overflows", Record540(true, 0x10000, 0x10000, PixelBytes(16))},
        {"800 product overflows", Record800(0x40000000, 4, PixelBytes(16))},
        {"negative size", Record540(true, -2, -2, PixelBytes(16))},
        {"zero size", Record800(0, 5, PixelBytes(16))},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> record = c.record;
        // 540 is 0x21C, so changing the low byte alone turns it into 700. Lying between the two
        // known versions does not make it readable.
        if (std::string(c.what) == "version 700") record[0] = 0xBC;  // 700 = 0x2BC
        auto s = StreamOver(record);
        CBitmap32 b;
        // Starts with pixels, so a failed load has to clear them to pass.
        ASSERT_TRUE(b.InitFilled(2, 2, 0));
        EXPECT_FALSE(b.InitFromStream(s.get())) << c.what;
        ExpectEmpty(b, c.what);
    }
    CBitmap32 b;
    EXPECT_FALSE(b.InitFromStream(nullptr));
}

TEST(CBitmap32StreamTest, ARefusedSizeStillMovesPastItsPixels)
{
    // 0x40000000 * 4 pixels is refused although the record itself is well formed and holds its 16
    // bytes.
    auto record = Record800(0x40000000, 4, PixelBytes(16));
    const size_t first = record.size();
    auto next = Record800(1, 1, PixelBytes(4));
    record.insert(record.end(), next.begin(), next.end());
    auto s = StreamOver(record);
    CBitmap32 b;
    EXPECT_FALSE(b.InitFromStream(s.get()));
    // Records can follow each other in a stream, so stopping early would make the next load start
    // inside these pixels.
    EXPECT_EQ(s->GetPosition(), first);
    // The same object loads the second record, so a failure leaves it usable.
    ASSERT_TRUE(b.InitFromStream(s.get()));
    EXPECT_EQ(BitmapPixels(b), std::vector<uint32_t>{0x04030201});
}

}  // namespace
