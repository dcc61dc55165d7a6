// TBitmap and BitmapLoader: size and format bookkeeping, blocks built in
// memory, copies, and BMP files read from streams (good and hostile).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bitmap_test_support.h"
#include "gfx/bitmap_loader.h"
#include "gfx/bitmap_tbitmap.h"

using namespace bitmap_test;

namespace {

// Assembles four bytes with the lowest first, so 44 33 22 11 reads as 0x11223344 whatever the
// alignment of p. The top byte is cast before its shift because a plain uint8_t promotes to int,
// and a value of 0x80 or more shifted by 24 would run into the sign bit.
uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

TEST(TBitmapTest, NewBitmapIs32BitEmptyWithCounterMinusOne)
{
    auto b = TBitmap_Create();
    EXPECT_EQ(b->GetPixelFormat(), 7);
    EXPECT_EQ(b->GetWidth(), 0);
    EXPECT_EQ(b->GetHeight(), 0);
    EXPECT_EQ(b->GetPitch(), 0);
    // Starting at -1 means the first setter call brings the counter to 0, which the counting test
    // below relies on.
    EXPECT_EQ(b->GetChangeCounter(), -1);
    EXPECT_EQ(b->GetBlock(), nullptr);
    EXPECT_EQ(b->GetHandle(), nullptr);
}

TEST(TBitmapTest, LockMakesAZeroBlockOfPitchTimesHeightAfterTheHeader)
{
    auto b = TBitmap_Create();
    b->SetPixelFormat(6);
    b->SetWidth(5);
    b->SetHeight(2);
    uint8_t* row1 = nullptr;
    int32_t pitch = 0;
    // Lock returns the start of the pixel area whichever row is asked for; the row's own address
    // comes back through the second argument. Here row 1 lies one pitch further on, at 5 pixels x
    // 3 bytes = 15.
    uint8_t* pixels = b->Lock(1, &row1, &pitch);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pitch, 15);
    EXPECT_EQ(b->GetBlockSize(), 52 + 30);
    EXPECT_EQ(pixels, b->GetBlock() + 52);
    EXPECT_EQ(row1, pixels + 15);
    // The block is laid out like a BMP file without its two signature bytes, so the pixel offset
    // that a file keeps at byte 10 sits at byte 8, and 54 header bytes become 52.
    EXPECT_EQ(Word(b->GetBlock() + 8), 52u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(pixels[i], 0) << i;
    // A second lock gives the same block.
    EXPECT_EQ(b->Lock(0, nullptr, nullptr), pixels);
}

// Rows are packed with no rounding up to four bytes: format 6 at width 5 gives 15, not 16. For
// formats 1 and 2 the expected value rounds down, so 17 pixels give 2 bytes and 5 pixels give 2.
TEST(TBitmapTest, PitchFollowsFormatWithoutPadding)
{
    const struct {
        int32_t format, width, pitch;
    } cases[] = {{1, 17, 2}, {2, 5, 2}, {3, 5, 5}, {4, 5, 10}, {5, 3, 6}, {6, 5, 15}, {7, 5, 20}, {9, 5, 20}};
    for (const auto& c : cases) {
        auto b = TBitmap_Create();
        b->SetPixelFormat(c.format);
        b->SetWidth(c.width);
        EXPECT_EQ(b->GetPitch(), c.pitch) << "format " << c.format;
    }
}

// The values set here equal the ones a new bitmap already has, so a setter that returned early on
// an unchanged value would leave the counter behind. Clear counts as a change too.
TEST(TBitmapTest, EverySetterCountsEvenAnUnchangedValue)
{
    auto b = TBitmap_Create();
    b->SetWidth(0);
    EXPECT_EQ(b->GetChangeCounter(), 0);
    b->SetHeight(0);
    EXPECT_EQ(b->GetChangeCounter(), 1);
    b->SetPixelFormat(7);
    EXPECT_EQ(b->GetChangeCounter(), 2);
    b->Clear();
    EXPECT_EQ(b->GetChangeCounter(), 3);
}

// A refused Lock must leave neither a block nor a stale row address. The last size, 100000 x 2,
// needs just 800000 bytes at 4 bytes a pixel and overflows nothing, so an overflow check by itself
// would let it through.
TEST(TBitmapTest, LockRefusesSizesNoImageMayHaveAndRenewsAnOutgrownBlock)
{
    const struct {
        int32_t width, height;
    } refused[] = {{-1, 4}, {4, -1}, {1 << 20, 1 << 20}, {0x7FFFFFFF, 1}, {100000, 2}};
    for (const auto& c : refused) {
        auto b = TBitmap_Create();
        b->SetWidth(c.width);
        b->SetHeight(c.height);
        // A non-null dummy address, never dereferenced: finding null afterwards proves that Lock
        // wrote the output even though it failed.
        uint8_t* row = reinterpret_cast<uint8_t*>(1);
        EXPECT_EQ(b->Lock(0, &row, nullptr), nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(row, nullptr);
        EXPECT_EQ(b->GetBlock(), nullptr);
    }
    // Growing after a lock: the rows at the new pitch must fit the block.
    auto b = TBitmap_Create();
    b->SetWidth(2);
    b->SetHeight(2);
    // This block has room for 2 rows of 8 bytes. After the setters below, the image needs 3 rows
    // of 32, so handing back the same block would leave its caller writing 80 bytes past the end.
    b->Lock(0, nullptr, nullptr);
    b->SetWidth(8);
    b->SetHeight(3);
    int32_t pitch = 0;
    uint8_t* pixels = b->Lock(0, nullptr, &pitch);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(b->GetBlockSize(), 52 + 32 * 3);
    std::memset(pixels, 0xAB, size_t(pitch) * 3);  // the whole area is writable
    // A row outside the image has no address.
    uint8_t* row = pixels;
    // Rows run from 0 to 2, which makes 3 the first index outside. The variable starts out as a
    // valid address so that the null must come from this call.
    b->Lock(3, &row, nullptr);
    EXPECT_EQ(row, nullptr);
}

TEST(TBitmapTest, AssignCopiesBlockSizeFormatAndPixelsAndIgnoresItself)
{
    auto a = TBitmap_Create();
    a->SetPixelFormat(6);
    a->SetWidth(2);
    a->SetHeight(2);
    uint8_t* pixels = a->Lock(0, nullptr, nullptr);
    // Values 1 to 12 differ from each other and from the zeros of a new block, so a missed copy or
    // a shifted one shows up in the comparison.
    for (int i = 0; i < 12; ++i) pixels[i] = uint8_t(i + 1);

    auto b = TBitmap_Create();
    b->Assign(a.get());
    ASSERT_NE(b->GetBlock(), nullptr);
    // The copy needs a block of its own; with a shared one, writing to either bitmap would change
    // the other.
    EXPECT_NE(b->GetBlock(), a->GetBlock());
    EXPECT_EQ(b->GetPixelFormat(), 6);
    EXPECT_EQ(b->GetWidth(), 2);
    EXPECT_EQ(b->GetHeight(), 2);
    EXPECT_EQ(b->GetPitch(), 6);
    EXPECT_EQ(0, std::memcmp(b->GetPixels(), a->GetPixels(), 12));

    // Self-assignment would lose the pixels if the old block were released before the copy was
    // taken. The last byte, 12, shows that the content survived to its end.
    b->Assign(b.get());
    ASSERT_NE(b->GetBlock(), nullptr);
    EXPECT_EQ(b->GetPixels()[11], 12);

    // Without a block the copy has none, only the size.
    auto c = TBitmap_Create();
    c->SetWidth(3);
    c->SetHeight(4);
    // The target still holds a block from the earlier Assign. It has to go, or 2 x 2 pixels of
    // format 6 would stay behind a size of 3 x 4.
    b->Assign(c.get());
    EXPECT_EQ(b->GetBlock(), nullptr);
    EXPECT_EQ(b->GetWidth(), 3);
    EXPECT_EQ(b->GetHeight(), 4);
}

// Attach receives a finished block and must check the header against the block's real size before
// believing it. Fields sit at 8 (pixel offset), 16 (width) and 20 (height). In the last case
// 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32 bits and would then seem to fit into any
// block.
TEST(TBitmapTest, AttachRefusesAHeaderThatDoesNotFitTheBlock)
{
    const struct {
        const char* what;
        uint32_t offset, width, height;
        int32_t size;
    } cases[] = {
        {"pixels past the block", 52, 2, 2, 52 + 15},
        {"offset past the block", 200, 1, 1, 60},
        {"offset inside the header", 10, 1, 1, 60},
        {"negative height", 52, 1, 0xFFFFFFFF, 60},
        {"zero width", 52, 0, 1, 60},
        {"huge size", 52, 0x10000, 0x10000, 60},
    };
    for (const auto& c : cases) {
        // The allocation is at least 52 bytes so that the header copy below stays inside it,
        // whatever size a case states.
        auto block = std::make_unique<uint8_t[]>(size_t(std::max(c.size, 52)));
        std::vector<uint8_t> header(52, 0);
        Set32(header, 8, c.offset);
        Set32(header, 16, c.width);
        Set32(header, 20, c.height);
        std::memcpy(block.get(), header.data(), 52);
        TBitmap b;
        EXPECT_FALSE(b.Attach(std::move(block), c.size)) << c.what;
        EXPECT_EQ(b.GetBlock(), nullptr) << c.what;
    }
}

// The loader keeps its image and builds a new bitmap on each GetBitmap call, so callers may change
// what they get. Index 0 is the one valid index; the neighbours on both sides, -1 and 1, give null
// instead of a bitmap.
TEST(BitmapLoaderTest, HoldsOneImageAndHandsOutIndependentCopies)
{
    const uint32_t pixels[6] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0x01020304, 0x05060708};
    auto loader = BitmapLoader_CreateFromPixels(pixels, 3, 2);
    EXPECT_EQ(loader->GetCount(), 1);
    EXPECT_FALSE(loader->GetFlag());
    EXPECT_EQ(loader->GetBitmap(1), nullptr);
    EXPECT_EQ(loader->GetBitmap(-1), nullptr);

    auto a = loader->GetBitmap(0);
    auto b = loader->GetBitmap(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->GetBlock(), b->GetBlock());
    EXPECT_EQ(a->GetPixelFormat(), 7);
    EXPECT_EQ(a->GetWidth(), 3);
    EXPECT_EQ(a->GetHeight(), 2);
    EXPECT_EQ(a->GetPitch(), 12);
    EXPECT_EQ(a->GetBlockSize(), 52 + 24);
    const uint8_t* h = a->GetBlock();
    EXPECT_EQ(Word(h + 8), 52u);
    // From here on the fields are those of a 40-byte BMP information header: its own size, width,
    // height, one plane and 32 bits a pixel.
    EXPECT_EQ(Word(h + 12), 40u);
    EXPECT_EQ(Word(h + 16), 3u);
    EXPECT_EQ(Word(h + 20), 2u);
    EXPECT_EQ(h[24] | h[25] << 8, 1);
    EXPECT_EQ(h[26] | h[27] << 8, 32);
    EXPECT_EQ(0, std::memcmp(a->GetPixels(), pixels, 24));
    // Changing one copy leaves the other alone.
    a->Lock(0, nullptr, nullptr)[0] = 0xEE;
    // 0x44 is the low byte of the first pixel, 0x11223344, and therefore comes first in memory.
    EXPECT_EQ(b->GetPixels()[0], 0x44);
}

// Bad input still yields a loader, but one with a count of 0, so callers must be ready for a null
// bitmap. The 0x40000 x 0x40000 case has a single real pixel behind it and a product of 2^36,
// whose low 32 bits are 0; it has to be refused before any pixel is read.
TEST(BitmapLoaderTest, NoPixelsOrABadSizeHoldsNoImage)
{
    const uint32_t pixel = 1;
    const struct {
        const uint32_t* pixels;
        int32_t width, height;
    } cases[] = {{nullptr, 1, 1}, {&pixel, 0, 1}, {&pixel, 1, -1}, {&pixel, 0x40000, 0x40000}};
    for (const auto& c : cases) {
        auto loader = BitmapLoader_CreateFromPixels(c.pixels, c.width, c.height);
        EXPECT_EQ(loader->GetCount(), 0);
        EXPECT_EQ(loader->GetBitmap(0), nullptr);
    }
}

// ---- BMP files from streams ----------------------------------------------

TEST(TBitmapReadTest, A32BitFileStoredBottomUpReadsIntoTopDownRows)
{
    // Bottom row first in the file: (0,1) (1,1), then (0,0) (1,0).
    std::vector<uint8_t> rows;
    for (uint32_t w : {0x40302010u, 0x80706050u, 0x04030201u, 0x08070605u}) Put32(rows, w);
    auto file = MakeBmp(2, 2, 32, rows);
    TBitmap b;
    LoadBytes(b, file);
    ASSERT_NE(b.GetBlock(), nullptr);
    EXPECT_EQ(b.GetPixelFormat(), 7);
    EXPECT_EQ(b.GetWidth(), 2);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(b.GetPitch(), 8);
    // The file has 54 + 16 = 70 bytes. Dropping "BM" leaves 68, which is the 52-byte header plus
    // the same 16 pixel bytes.
    EXPECT_EQ(b.GetBlockSize(), int32_t(file.size()) - 2);
    const uint8_t* p = b.GetPixels();
    EXPECT_EQ(p, b.GetBlock() + 52);
    // The top row comes from the last 8 bytes of the file. Whole rows trade places, while the
    // pixels within a row keep their order.
    EXPECT_EQ(Word(p), 0x04030201u);
    EXPECT_EQ(Word(p + 4), 0x08070605u);
    EXPECT_EQ(Word(p + 8), 0x40302010u);
    EXPECT_EQ(Word(p + 12), 0x80706050u);
}

TEST(TBitmapReadTest, A24BitFileWithUnpaddedRowsKeepsItsThreeRows)
{
    // Width 4: 12 bytes a row, a multiple of 4, so no padding.
    std::vector<uint8_t> rows;
    // Each byte equals its own position, so the first byte of a row names where it came from: the
    // file's rows begin with 0, 12 and 24.
    for (int i = 0; i < 36; ++i) rows.push_back(uint8_t(i));
    auto file = MakeBmp(4, 3, 24, rows);
    TBitmap b;
    LoadBytes(b, file);
    ASSERT_NE(b.GetBlock(), nullptr);
    EXPECT_EQ(b.GetPixelFormat(), 6);
    EXPECT_EQ(b.GetPitch(), 12);
    // Top row is the file's last; the middle row stays.
    EXPECT_EQ(b.GetPixels()[0], 24);
    // With an odd number of rows the middle one has no partner to swap with and must come through
    // untouched.
    EXPECT_EQ(b.GetPixels()[12], 12);
    EXPECT_EQ(b.GetPixels()[24], 0);
}

// The index rows are turned into 32-bit pixels, which needs a new, larger block with a rewritten
// header. Entry 0 holds 10 20 30 and becomes 0xFF302010: the reserved 0x99 is ignored and alpha is
// set to FF. Index 7 has no entry and becomes opaque black rather than a read past the table.
TEST(TBitmapReadTest, An8BitFileIsWidenedThroughItsColourTable)
{
    // Two table entries (blue, green, red, reserved); index 7 is past it.
    const std::vector<uint8_t> table = {0x10, 0x20, 0x30, 0x99, 0xA0, 0xB0, 0xC0, 0x99};
    // Width 4, height 2; bottom row first.
    const std::vector<uint8_t> rows = {1, 1, 1, 1, 0, 1, 7, 0};
    auto file = MakeBmp(4, 2, 8, rows, table);
    TBitmap b;
    LoadBytes(b, file);
    ASSERT_NE(b.GetBlock(), nullptr);
    EXPECT_EQ(b.GetPixelFormat(), 7);
    EXPECT_EQ(b.GetPitch(), 16);
    EXPECT_EQ(b.GetBlockSize(), 4 * 2 * 4 + 52);
    EXPECT_EQ(b.GetPixels(), b.GetBlock() + 52);
    // In the file the pixels began at 54 + 8 = 62. The new block has no colour table, so the
    // offset must be written anew as 52.
    EXPECT_EQ(Word(b.GetBlock() + 8), 52u);
    EXPECT_EQ(b.GetBlock()[26], 32);
    const uint32_t expected[8] = {0xFF302010, 0xFFC0B0A0, 0xFF000000, 0xFF302010,
                                  0xFFC0B0A0, 0xFFC0B0A0, 0xFFC0B0A0, 0xFFC0B0A0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Word(b.GetPixels() + 4 * i), expected[i]) << i;
}

TEST(TBitmapReadTest, OtherSignaturesAndEmptyStreamsLeaveTheBitmapEmpty)
{
    std::vector<uint8_t> rows(16, 0);
    auto good = MakeBmp(2, 2, 32, rows);
    std::vector<uint8_t> notBm = good;
    notBm[0] = 'M';
    notBm[1] = 'B';
    std::vector<uint8_t> empty;
    for (std::vector<uint8_t>* bytes : {&notBm, &empty}) {
        auto s = StreamOver(*bytes);
        TBitmap b;
        // A width set beforehand shows that a stream without the signature is turned away before
        // the bitmap is touched. Once the signature matches, a bad header leaves 0 x 0, as the
        // next test expects.
        b.SetWidth(9);
        b.LoadFromStream(s.get());
        EXPECT_EQ(b.GetBlock(), nullptr);
        EXPECT_EQ(b.GetWidth(), 9);
    }
    // A stream already at its end reads nothing.
    auto s = StreamOver(good);
    s->SetPosition(good.size());
    TBitmap b;
    b.LoadFromStream(s.get());
    EXPECT_EQ(b.GetBlock(), nullptr);
    b.LoadFromStream(nullptr);
    EXPECT_EQ(b.GetBlock(), nullptr);
}

// Starts from a valid 70-byte file and spoils it in one way per case. The edits use file
// positions: 10 pixel offset, 14 header size, 18 width, 22 height, 26 planes, 28 bit depth, 30
// compression. An offset of 58, for example, leaves 12 bytes where 16 are needed.
TEST(TBitmapReadTest, HeadersThatDoNotMatchTheDataLeaveAnEmptyBitmap)
{
    std::vector<uint8_t> rows(2 * 2 * 4, 0x5A);
    const auto good = MakeBmp(2, 2, 32, rows);
    using Edit = void (*)(std::vector<uint8_t>&);
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"truncated pixels", [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }},
        {"truncated header", [](std::vector<uint8_t>& f) { f.resize(40); }},
        {"signature only", [](std::vector<uint8_t>& f) { f.resize(2); }},
        {"offset past the file", [](std::vector<uint8_t>& f) { Set32(f, 10, 0xFFFFFFF0); }},
        {"offset inside the header", [](std::vector<uint8_t>& f) { Set32(f, 10, 20); }},
        {"offset leaves too few pixels", [](std::vector<uint8_t>& f) { Set32(f, 10, 58); }},
        {"header size too small", [](std::vector<uint8_t>& f) { Set32(f, 14, 12); }},
        {"header size past the file", [](std::vector<uint8_t>& f) { Set32(f, 14, 0x7FFFFFFF); }},
        {"negative height (top-down)", [](std::vector<uint8_t>& f) { Set32(f, 22, uint32_t(-2)); }},
        {"negative width", [](std::vector<uint8_t>& f) { Set32(f, 18, uint32_t(-2)); }},
        {"zero width", [](std::vector<uint8_t>& f) { Set32(f, 18, 0); }},
        {"height past the data", [](std::vector<uint8_t>& f) { Set32(f, 22, 3); }},
        {"size whose product overflows", [](std::vector<uint8_t>& f) {
             // 2^30 x 2^30 pixels of 4 bytes is 2^62, which is 0 in 32-bit arithmetic, so a narrow
             // product would pass the size check.
             Set32(f, 18, 0x40000000);
             Set32(f, 22, 0x40000000);
         }},
        {"unknown bit depth", [](std::vector<uint8_t>& f) { f[28] = 12; }},
        {"compressed", [](std::vector<uint8_t>& f) { f[30] = 1; }},
        {"two planes", [](std::vector<uint8_t>& f) { f[26] = 2; }},
        {"padded 24-bit rows", [](std::vector<uint8_t>& f) {
             // Two rows need 12 bytes unpadded and 16 padded, and 16 are there. The refusal
             // therefore cannot come from missing data; it comes from rows whose padding the
             // packed pitch cannot express.
             f[28] = 24;  // width 2 x 3 bytes: files pad each row to 8
         }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = good;
        c.edit(file);
        TBitmap b;
        LoadBytes(b, file);
        EXPECT_EQ(b.GetBlock(), nullptr) << c.what;
        EXPECT_EQ(b.GetWidth(), 0) << c.what;
        EXPECT_EQ(b.GetHeight(), 0) << c.what;
    }
}

TEST(TBitmapReadTest, AStreamReadBitmapCopiesWithItsPixelsInPlace)
{
    std::vector<uint8_t> rows;
    for (uint32_t w : {0x44332211u, 0x88776655u}) Put32(rows, w);
    auto file = MakeBmp(1, 2, 32, rows);
    TBitmap a;
    LoadBytes(a, file);
    TBitmap b;
    b.Assign(&a);
    ASSERT_NE(b.GetBlock(), nullptr);
    // The blocks lie at different addresses, so the distance from block to pixels is compared
    // instead. The words below also show that copying does not flip the rows a second time.
    EXPECT_EQ(b.GetPixels() - b.GetBlock(), a.GetPixels() - a.GetBlock());
    EXPECT_EQ(Word(b.GetPixels()), 0x88776655u);
    EXPECT_EQ(Word(b.GetPixels() + 4), 0x44332211u);
}

}  // namespace
