// Vector sprites: blocks written by the writer read back, damaged blocks
// refused, gradient and bitmap textures, and what the draws send to the
// batch and the recording device.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "../gfx/draw_test_support.h"
#include "core/byte_order.h"
#include "core/console.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_state.h"
#include "gfx/shader_record.h"
#include "gfx/shader_selection.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "image_encoders.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/vector_data.h"
#include "support/gpu_harness.h"
#include "support/recording_console.h"
#include "vector_block_writer.h"

namespace {

using namespace kvtool;

// Packed with red in the lowest byte and alpha in the highest, like the vertex colours the tests
// read back.
constexpr uint32_t kOpaqueRed = 0xFF0000FF;
constexpr uint32_t kOpaqueBlue = 0xFFFF0000;
constexpr uint32_t kOpaqueGreen = 0xFF00FF00;

// A square of `side` twips with its top-left corner at (x, y).
std::vector<float> Square(float x, float y, float side) { return {x, y, x + side, y, x + side, y + side, x, y + side}; }

// One frame showing the given objects; the overall bounds 0..200 twips.
VectorBlockSpec OneFrame(std::vector<VectorItemSpec> items, std::vector<VectorObjectSpec> objects)
{
    VectorBlockSpec b;
    b.items = std::move(items);
    b.frames.resize(1);
    b.frames[0].objects = std::move(objects);
    // The bounds are ordered left, right, top, bottom, so this sets the right and bottom edges;
    // 200 twips are 10 pixels.
    b.bounds[1] = b.bounds[3] = 200;
    return b;
}

// Loads built blocks into one sprite and looks at the result in two places: the batch that is
// still open, through ReadOpenBatch, or the recorded draws of the device after a flush. Batch,
// textures, draw state and transforms are global, so TearDown resets them all.
class VectorSpriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        capture_ = std::make_unique<testsupport::ConsoleCapture>(DebugConsole, debug_);
    }
    void TearDown() override
    {
        // Vertices left in the open batch are dropped before the textures they may refer to are
        // freed.
        Graphics::ResetBatchForFrame();
        sprite_.Clear();
        Texture_FreeAll();
        DrawState_Reset();
        Graphics::ResetTransforms();
        capture_.reset();
    }
    // Keeps the written bytes in block_, so a test can inspect or damage them after the load.
    bool Load(const VectorBlockSpec& spec, int32_t ox = 0, int32_t oy = 0)
    {
        block_ = BuildVectorBlock(spec);
        return sprite_.LoadVectorData(block_.data(), block_.size(), ox, oy);
    }
    // Draws frame 0 at (0, 0), unscaled, white and opaque, and sends it.
    void DrawAndFlush(int32_t frame = 0)
    {
        sprite_.DrawVector(frame, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        Graphics::Flush();
    }
    std::vector<Vertex16> Vertices16(const gpu::DrawRecord& d) const
    {
        // The record holds raw bytes, so they are copied into typed vertices. This reads the data
        // correctly only for draws made of Vertex16.
        std::vector<Vertex16> out(d.vertices.size() / sizeof(Vertex16));
        // An empty vector may hand out a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (!out.empty()) std::memcpy(out.data(), d.vertices.data(), out.size() * sizeof(Vertex16));
        return out;
    }

    gpu::RecordingDevice* device_ = nullptr;
    testsupport::RecordingConsole debug_;
    std::unique_ptr<testsupport::ConsoleCapture> capture_;
    std::vector<uint8_t> block_;
    CSprite sprite_;
};

// ---- reading ----

TEST_F(VectorSpriteTest, TheHeadWordSaysWhetherADataVersionFollowsTheTables)
{
    struct Case {
        int32_t version;
        bool versionWord;
        uint32_t firstWord;
        int32_t versionRead;
    };
    // The first word holds the length of the JPEG tables, 16 here, with its top bit set when a
    // version word follows them: 0x80000010. Without that word the block reads as version 4. The
    // third case writes the word and version 4 together, so the word and the version are tested
    // apart.
    for (const Case c : {Case{6, true, 0x80000010u, 6}, Case{4, false, 16u, 4}, Case{4, true, 0x80000010u, 4}}) {
        VectorBlockSpec spec =
            OneFrame({VectorPolygonShape(1, VectorSolid(kOpaqueRed), Square(0, 0, 200))}, {VectorPlaced(0, 1)});
        spec.dataVersion = c.version;
        spec.versionWord = c.versionWord;
        spec.jpegTables.assign(16, 0xAB);
        spec.items[0].subshapes[0].meshes[0].fillFringeEdges = {0, 1};  // written only from version 5
        spec.items[0].subshapes[0].meshes[0].fillFringeOffsets = {1, 0, 0, 1, 0, 0, 0, 0};
        ASSERT_TRUE(Load(spec)) << c.version;
        EXPECT_EQ(ReadLE32(block_.data()), c.firstWord);
        const VectorSpriteData* d = sprite_.VectorData();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dataVersion, c.versionRead);
        EXPECT_EQ(d->jpegTables, std::vector<uint8_t>(16, 0xAB));
        const VectorMesh& m = d->items[0].subshapes[0].meshes[0];
        // Four corners of two floats each. The square is filled by two triangles that share the
        // diagonal from corner 0 to corner 2.
        EXPECT_EQ(m.fillVertices.size(), 8u);
        EXPECT_EQ(m.fillTriangles, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        // Four vertices with an x and a y offset each make 8 floats; a version 4 block yields
        // none, although the spec lists them.
        EXPECT_EQ(m.fillFringeOffsets.size(), c.versionRead >= 5 ? 8u : 0u);
    }
}

TEST_F(VectorSpriteTest, ObjectsKeepTheirColourTransformAndMatrixAndFramesTheirBoundsInPixels)
{
    VectorObjectSpec o = VectorPlaced(0, 3, 0);
    o.multiply[0] = 128;  // red
    o.multiply[2] = 64;   // blue
    o.add[0] = 10;
    o.add[1] = 20;
    o.add[3] = -5;
    o.matrix = {2, 0.5f, 100, 0.25f, 3, -40};
    VectorBlockSpec spec = OneFrame({VectorPolygonShape(1, VectorSolid(kOpaqueRed), Square(0, 0, 20))}, {o});
    // Frame bounds are written in twips as left, right, top, bottom and read back in pixels: -40 /
    // 20 = -2, 400 / 20 = 20, 20 / 20 = 1 and 210 / 20 = 10.5.
    spec.frames[0].bounds[0] = -40;
    spec.frames[0].bounds[1] = 400;
    spec.frames[0].bounds[2] = 20;
    spec.frames[0].bounds[3] = 210;
    ASSERT_TRUE(Load(spec));
    sprite_.kind = SPRITE_KIND_VECTOR;
    const VectorFrame& f = sprite_.VectorData()->frames[0];
    EXPECT_FLOAT_EQ(f.left, -2);
    EXPECT_FLOAT_EQ(f.right, 20);
    EXPECT_FLOAT_EQ(f.top, 1);
    EXPECT_FLOAT_EQ(f.bottom, 10.5f);
    const VectorObject& r = f.objects[0];
    EXPECT_EQ(r.depth, 3);
    // A multiplier of 256 means unchanged, and it is what the two channels not set above hold.
    EXPECT_EQ(std::vector<int32_t>(r.multiply, r.multiply + 4), (std::vector<int32_t>{128, 256, 64, 256}));
    EXPECT_EQ(std::vector<int32_t>(r.add, r.add + 4), (std::vector<int32_t>{10, 20, 0, -5}));
    // The fringe's add values differ from the object's in red alone: red has a multiplier of 128,
    // and its 10 becomes 0. Green and alpha, with multipliers of 256, keep 20 and -5.
    EXPECT_EQ(std::vector<int32_t>(r.fringeAdd, r.fringeAdd + 4), (std::vector<int32_t>{0, 20, 0, -5}));
    // The six numbers fill two columns of the matrix, with the translation in row 3, so a point is
    // transformed as x' = 2x + 0.5y + 100 and y' = 0.25x + 3y - 40.
    EXPECT_FLOAT_EQ(r.matrix.At(0, 0), 2);
    EXPECT_FLOAT_EQ(r.matrix.At(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(r.matrix.At(3, 0), 100);
    EXPECT_FLOAT_EQ(r.matrix.At(0, 1), 0.25f);
    EXPECT_FLOAT_EQ(r.matrix.At(1, 1), 3);
    EXPECT_FLOAT_EQ(r.matrix.At(3, 1), -40);
    const SpriteFrameBounds b = sprite_.GetFrameBounds(0);
    // The whole-number bounds cut the fraction off: the bottom edge of 10.5 becomes 10.
    EXPECT_EQ(std::vector<int32_t>({b.left, b.top, b.right, b.bottom}), (std::vector<int32_t>{-2, 1, 20, 10}));
}

TEST_F(VectorSpriteTest, ARunTimeSpriteTakesItsSizeBoxOriginAndCullRadiusFromTheBlock)
{
    VectorBlockSpec spec = OneFrame({}, {});
    spec.frames.resize(4);
    spec.bounds[0] = 20;   // 1 pixel
    spec.bounds[1] = 610;  // 30.5
    spec.bounds[2] = 40;
    spec.bounds[3] = 800;  // 40
    // Both fields start with the opposite of what is expected after the load, so the checks show
    // that the load itself sets them.
    sprite_.bboxMode = SPRITE_BBOX_MANUAL;
    sprite_.preload = false;
    ASSERT_TRUE(Load(spec, 5, 4));
    EXPECT_EQ(sprite_.frameCount, 4);
    // The size is the right and bottom edge in whole pixels, without taking off the left and top:
    // 610 / 20 = 30.5 gives 30, not 29.
    EXPECT_EQ(sprite_.width, 30);
    EXPECT_EQ(sprite_.height, 40);
    EXPECT_EQ(sprite_.bboxMode, SPRITE_BBOX_AUTOMATIC);
    EXPECT_TRUE(sprite_.preload);
    EXPECT_EQ(std::vector<int32_t>({sprite_.bboxLeft, sprite_.bboxTop, sprite_.bboxRight, sprite_.bboxBottom}),
              (std::vector<int32_t>{1, 2, 30, 40}));
    EXPECT_EQ(sprite_.xOrigin, 5);
    EXPECT_EQ(sprite_.yOrigin, 4);
    // The radius reaches to the corner farthest from the origin and is cut to a whole number.
    EXPECT_EQ(sprite_.cullRadius, 43);  // from (5, 4) to (30, 40): sqrt(625 + 1296) = 43.8
}

TEST_F(VectorSpriteTest, MasksAreRunLengthDecodedAndRunsStopAtTheMasksSize)
{
    VectorBlockSpec spec = OneFrame({}, {});
    spec.maskWidth = 10;
    spec.maskHeight = 20;
    std::vector<uint8_t> mask(200, 0);
    // 50 zeros, 140 ones and 10 zeros. The run byte 0xFF stands for 128 ones, so the ones are too
    // many for a single run of that kind.
    for (size_t i = 50; i < 190; ++i) mask[i] = 1;
    spec.masks = {mask};
    ASSERT_TRUE(Load(spec));
    EXPECT_EQ(sprite_.width, 10);
    // The bounds alone would give 10 x 10 pixels; a height of 20 shows that the size is taken from
    // the mask when there is one.
    EXPECT_EQ(sprite_.height, 20);
    ASSERT_EQ(sprite_.maskCount, 1);
    EXPECT_TRUE(sprite_.masksPresent);
    ASSERT_EQ(sprite_.masks[0].size, 200);
    EXPECT_EQ(std::vector<uint8_t>(sprite_.masks[0].bytes.get(), sprite_.masks[0].bytes.get() + 200), mask);

    // A last run of 128 ones where only 10 bytes are left fills just those.
    block_ = BuildVectorBlock(spec);
    const std::vector<uint8_t> original = EncodeVectorMask(mask);
    // The mask is the last thing in the block and is padded to a multiple of four bytes. Rounding
    // its encoded size up the same way gives its start: 5 bytes would take up (5 + 3) & ~3 = 8.
    const size_t at = block_.size() - ((original.size() + 3) & ~size_t(3));
    // The last encoded byte was the run of 10 closing zeros. Only the bytes from 190 on may
    // change, and the run must not write past byte 199.
    block_[at + original.size() - 1] = 0xFF;
    ASSERT_TRUE(sprite_.LoadVectorData(block_.data(), block_.size(), 0, 0));
    for (size_t i = 190; i < 200; ++i) EXPECT_EQ(sprite_.masks[0].bytes[i], 1) << i;
}

// Loads a whole block, then every shorter one in steps of four bytes. A refused load must say why
// and where, and must leave the earlier data in place.
TEST_F(VectorSpriteTest, EveryCutOfAWholeBlockIsRefusedAndLeavesTheSpriteAsItWas)
{
    VectorFillSpec gradient;
    gradient.type = 2;
    gradient.stops = {{0, kOpaqueRed}, {255, kOpaqueBlue}};
    // The block carries a gradient, a solid fill, a line mesh, a fringe, a bitmap, a clip mask and
    // a collision mask, so the cuts fall in many different sections.
    VectorItemSpec shape = VectorPolygonShape(1, gradient, Square(0, 0, 100));
    shape.subshapes[0].fills.push_back(VectorSolid(kOpaqueGreen));
    shape.subshapes[0].lineColours = {kOpaqueRed};
    VectorMeshSpec& mesh = shape.subshapes[0].meshes[0];
    mesh.lineStyle = 0;
    mesh.lineVertices = {0, 0, 1, 0, 0, 1};
    mesh.lineTriangles = {0, 1, 2};
    mesh.fillFringeEdges = {0, 1};
    mesh.fillFringeOffsets = {0, -1, 0, -1, 0, 1, 0, 1};
    VectorItemSpec bitmap;
    bitmap.type = 2;
    bitmap.id = 9;
    bitmap.bitmapKind = 6;
    bitmap.width = bitmap.height = 1;
    bitmap.blobs[0] = {1, 2, 3, 4};
    VectorBlockSpec spec = OneFrame({bitmap, shape}, {VectorPlaced(1, 1, 2), VectorPlaced(1, 2)});
    spec.maskWidth = spec.maskHeight = 4;
    spec.masks = {std::vector<uint8_t>(16, 1)};
    const std::vector<uint8_t> whole = BuildVectorBlock(spec);
    ASSERT_TRUE(sprite_.LoadVectorData(whole.data(), whole.size(), 0, 0));
    // The address is compared after each failed load: the same pointer means the old data was
    // neither freed nor replaced.
    const VectorSpriteData* kept = sprite_.VectorData();
    for (size_t n = 0; n < whole.size(); n += 4) {
        // An exact copy, so reading past it is caught by the sanitizer.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
        std::string error;
        size_t at = 0;
        EXPECT_FALSE(sprite_.LoadVectorData(cut.data(), cut.size(), 0, 0, &error, &at)) << n;
        EXPECT_FALSE(error.empty());
        // The reported position may be the very end of the cut data but never beyond it.
        EXPECT_LE(at, n);
        EXPECT_EQ(sprite_.VectorData(), kept);
        // The width of 4 comes from the mask of the whole block and must survive each refusal.
        EXPECT_EQ(sprite_.width, 4);
    }
    // A null block is refused even when the size claims 100 bytes.
    EXPECT_FALSE(sprite_.LoadVectorData(nullptr, 100, 0, 0));
}

TEST_F(VectorSpriteTest, IndicesAndCountsBeyondTheirArraysAreRefused)
{
    struct Case {
        const char* label;
        // Changes one valid mesh before it is written. Lambdas without captures convert to this
        // plain function pointer.
        void (*damage)(VectorMeshSpec&);
        const char* message;
    };
    const Case cases[] = {
        {"triangle", [](VectorMeshSpec& m) { m.fillTriangles[2] = 4; }, "fill triangle index out of range"},
        {"fringe edge", [](VectorMeshSpec& m) { m.fillFringeEdges = {0, 7}; }, "fill fringe edge out of range"},
        {"line triangle", [](VectorMeshSpec& m) { m.lineTriangles = {0, 0, 0}; }, "line triangle index out of range"},
    };
    for (const Case& c : cases) {
        VectorBlockSpec spec =
            OneFrame({VectorPolygonShape(1, VectorSolid(kOpaqueRed), Square(0, 0, 10))}, {VectorPlaced(0, 1)});
        c.damage(spec.items[0].subshapes[0].meshes[0]);
        block_ = BuildVectorBlock(spec);
        std::string error;
        EXPECT_FALSE(sprite_.LoadVectorData(block_.data(), block_.size(), 0, 0, &error)) << c.label;
        EXPECT_EQ(error, c.message) << c.label;
    }
    // A count far beyond the block (the item count) allocates nothing.
    block_ = BuildVectorBlock(OneFrame({}, {}));
    const uint32_t huge = 0x7FFFFFFF;
    // The item count is at byte 8 of this block, which has no JPEG tables; tables would push it
    // further back.
    std::memcpy(block_.data() + 8, &huge, 4);
    std::string error;
    EXPECT_FALSE(sprite_.LoadVectorData(block_.data(), block_.size(), 0, 0, &error));
    // The count is compared with the bytes that are left before any item is read, so the message
    // names the items and not a later field.
    EXPECT_EQ(error, "items exceed the block");
}

// ---- textures ----

TEST(VectorGradientTest, ColoursBlendByWholeNumberWeights)
{
    const std::vector<VectorGradientRecord> redToBlue = {{0, kOpaqueRed}, {255, kOpaqueBlue}};
    // The two weights are 128 of 256 each. Red and blue become 255 x 128 >> 8 = 127, and alpha is
    // the sum of two such halves, 254, so even two opaque stops lose one step between them.
    EXPECT_EQ(VectorGradient_Colour(redToBlue, 128), 0xFE7F007Fu);  // (127, 0, 127, 254)
    EXPECT_EQ(VectorGradient_Colour(redToBlue, 0), kOpaqueRed);
    // Positions past the last ratio keep the last colour.
    EXPECT_EQ(VectorGradient_Colour(redToBlue, 300), kOpaqueBlue);
    const std::vector<VectorGradientRecord> late = {{100, kOpaqueGreen}, {200, kOpaqueBlue}};
    EXPECT_EQ(VectorGradient_Colour(late, 50), kOpaqueGreen);   // before the first ratio
    // A single stop colours the whole range, and an empty list gives 0, which is fully
    // transparent.
    EXPECT_EQ(VectorGradient_Colour({{0, kOpaqueRed}}, 255), kOpaqueRed);
    EXPECT_EQ(VectorGradient_Colour({}, 10), 0u);
    // Ratios out of order never give a colour beyond the two.
    EXPECT_EQ(VectorGradient_Colour({{200, kOpaqueRed}, {100, kOpaqueBlue}, {255, kOpaqueGreen}}, 220) & 0xFF, 0u);

    int32_t w = 0, h = 0;
    // A linear gradient needs one row of 256 texels, one for each position, so texel 128 equals
    // the colour worked out above.
    const std::vector<uint32_t> linear = VectorGradient_Texels(VECTOR_GRADIENT_LINEAR, redToBlue, &w, &h);
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(linear[128], 0xFE7F007Fu);
    const std::vector<uint32_t> radial = VectorGradient_Texels(VECTOR_GRADIENT_RADIAL, redToBlue, &w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    // Texel (31, 31) is the centre of the 64 x 64 image and takes the first stop; the first texel
    // of the same row is at the rim and takes the last.
    EXPECT_EQ(radial[31 * 64 + 31], kOpaqueRed);  // t 0
    EXPECT_EQ(radial[31 * 64 + 0], kOpaqueBlue);  // t 255
    // Any kind other than the two known ones, such as 2, gives no texels.
    EXPECT_TRUE(VectorGradient_Texels(2, redToBlue, &w, &h).empty());
}

TEST(VectorBitmapTest, PaletteAndRawPixelsAreCheckedAgainstTheirBlobs)
{
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> none;
    // 3 x 2 palette image, rows padded to 4; index 2 is past the palette.
    const std::vector<uint8_t> indices = {0, 1, 2, 9, 1, 0};  // the second row ends early
    // Two entries of red, green, blue, alpha: opaque red, and blue with alpha 128.
    const std::vector<uint8_t> palette = {255, 0, 0, 255, 0, 0, 255, 128};
    const std::vector<uint32_t> p =
        VectorBitmap_Decode(5, 3, 2, indices.data(), indices.size(), none.data(), 0, palette.data(), palette.size(),
                            none, &w, &h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    // Index 2 has no palette entry; the last pixel's index is past the data.
    EXPECT_EQ(p, (std::vector<uint32_t>{kOpaqueRed, 0x80FF0000u, 0, 0x80FF0000u, kOpaqueRed, 0}));

    const std::vector<uint8_t> raw = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint32_t> r =
        VectorBitmap_Decode(9, 2, 2, raw.data(), raw.size(), none.data(), 0, none.data(), 0, none, &w, &h);
    // Eight bytes make two pixels, with the first byte as red in the lowest place. The two pixels
    // without data stay 0.
    EXPECT_EQ(r, (std::vector<uint32_t>{0x04030201u, 0x08070605u, 0, 0}));
    // Kind 10 is not a known bitmap kind, and a width of 0 holds no pixels; both return an empty
    // result.
    EXPECT_TRUE(VectorBitmap_Decode(10, 2, 2, raw.data(), raw.size(), nullptr, 0, nullptr, 0, none, &w, &h).empty());
    EXPECT_TRUE(VectorBitmap_Decode(6, 0, 2, raw.data(), raw.size(), nullptr, 0, nullptr, 0, none, &w, &h).empty());
}

TEST(VectorBitmapTest, JpegKindsUseTheSharedTablesAndTheInflatedAlpha)
{
    JpegImageSpec spec;
    spec.width = spec.height = 4;
    spec.samples.assign(4 * 4 * 3, 200);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(spec, &jpeg));
    int32_t w = 0, h = 0;
    // Kind 0: the tables are placed before the first blob.
    const std::vector<uint8_t> tables(jpeg.begin(), jpeg.begin() + 20);
    const std::vector<uint8_t> rest(jpeg.begin() + 20, jpeg.end());
    const std::vector<uint32_t> joined =
        VectorBitmap_Decode(0, 0, 0, rest.data(), rest.size(), nullptr, 0, nullptr, 0, tables, &w, &h);
    ASSERT_EQ(joined.size(), 16u);
    EXPECT_EQ(joined[0] >> 24, 255u);
    // Kind 2: the alpha of the first 10 pixels from the zlib blob, the rest opaque.
    const std::vector<uint8_t> alpha(10, 7);
    // compressBound gives the largest size the result can have. compress2 then stores the real
    // size in packedSize, and the buffer is cut to it.
    std::vector<uint8_t> packed(compressBound(uLong(alpha.size())));
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress2(packed.data(), &packedSize, alpha.data(), uLong(alpha.size()), 6), Z_OK);
    packed.resize(packedSize);
    const std::vector<uint32_t> masked =
        VectorBitmap_Decode(2, 0, 0, jpeg.data(), jpeg.size(), packed.data(), packed.size(), nullptr, 0, {}, &w, &h);
    ASSERT_EQ(masked.size(), 16u);
    // Pixels 0 to 9 have alpha 7 from the blob; pixel 10 is the first without a byte and becomes
    // opaque.
    EXPECT_EQ(masked[0] >> 24, 7u);
    EXPECT_EQ(masked[9] >> 24, 7u);
    EXPECT_EQ(masked[10] >> 24, 255u);
    // The colour channels equal those of the image without an alpha blob, so the alpha is not
    // multiplied into them.
    EXPECT_EQ(masked[0] & 0xFFFFFF, joined[0] & 0xFFFFFF);
}

// ---- drawing ----

TEST_F(VectorSpriteTest, ASolidTriangleIsPlacedByTheSpriteMatrixAndColouredByTheTint)
{
    VectorItemSpec shape = VectorPolygonShape(1, VectorSolid(kOpaqueRed), {0, 0, 200, 0, 0, 200});
    ASSERT_TRUE(Load(OneFrame({shape}, {VectorPlaced(0, 1)})));
    // Origin (5, 0), twice as wide, at (50, 60): x' = 2 (x - 5) + 50.
    sprite_.DrawVector(0, 5, 0, 50, 60, 2, 1, 0, 0xFFFFFF, 1);
    const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    ASSERT_EQ(b.v16.size(), 3u);
    EXPECT_EQ(b.type, kPrimTriangleList);
    // 200 twips are 10 pixels. The corner at x = 0 goes to 2 x (0 - 5) + 50 = 40 and the one at x
    // = 10 to 2 x (10 - 5) + 50 = 60. The y scale is 1, so the lower corner is at 10 + 60 = 70.
    const float want[3][2] = {{40, 60}, {60, 60}, {40, 70}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.v16[size_t(i)].x, want[i][0], 1e-4) << i;
        EXPECT_NEAR(b.v16[size_t(i)].y, want[i][1], 1e-4) << i;
        // ((255 x 255) >> 8) x 256 >> 8 = 254.
        EXPECT_EQ(b.v16[size_t(i)].colour, 0xFE0000FEu);
    }
    // Without this reset the vertices of the second draw would be added to the three already in
    // the batch.
    Graphics::ResetBatchForFrame();
    // Rotated 90 degrees: the x axis turns to point up the screen.
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 90, 0x00FF00, 0.5f);
    const gfxtest::OpenBatch r = gfxtest::ReadOpenBatch();
    ASSERT_EQ(r.v16.size(), 3u);
    EXPECT_NEAR(r.v16[1].x, 0, 1e-4);
    // The corner (10, 0) turns to (0, -10): y grows downwards, so a positive angle turns
    // anticlockwise on the screen.
    EXPECT_NEAR(r.v16[1].y, -10, 1e-4);
    EXPECT_EQ(r.v16[1].colour, 0x7E000000u);  // red 0 under a green tint; alpha (255 x 127) >> 8
}

TEST_F(VectorSpriteTest, TheSpriteDrawsHandVectorSpritesToTheVectorDraw)
{
    VectorItemSpec shape = VectorPolygonShape(1, VectorSolid(kOpaqueRed), {0, 0, 200, 0, 0, 200});
    ASSERT_TRUE(Load(OneFrame({shape}, {VectorPlaced(0, 1)}), 5, 0));
    // The general draw functions choose the vector path by the kind. The tests that call
    // DrawVector directly do not set it.
    sprite_.kind = SPRITE_KIND_VECTOR;
    // The visible area is given by hand and marked as up to date, so it contains the triangle near
    // (50, 60) and is not worked out again from a view.
    g_WorldBounds = WorldBounds{0, 0, 320, 240};
    g_ViewState.boundsDirty = false;
    struct Case {
        const char* label;
        void (*draw)(CSprite&);
        float x0, x1, y2;  // vertex 0 x, vertex 1 x, vertex 2 y
    };
    const Case cases[] = {
        {"ext", [](CSprite& s) { Sprite_DrawExt(s, 0, 50, 60, 2, 1, 0, 0xFFFFFF, 1); }, 40, 60, 70},
        {"plain", [](CSprite& s) { Sprite_Draw(s, 3, 50, 60); }, 45, 55, 70},
        // Stretched to 20 x 5 from the corner: the origin is not used.
        {"stretched", [](CSprite& s) { Sprite_DrawStretched(s, 0, 50, 60, 20, 5, 0xFFFFFF, 1); }, 50, 70, 65},
    };
    for (const Case& c : cases) {
        c.draw(sprite_);
        const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
        ASSERT_EQ(b.v16.size(), 3u) << c.label;
        EXPECT_NEAR(b.v16[0].x, c.x0, 1e-4) << c.label;
        EXPECT_NEAR(b.v16[1].x, c.x1, 1e-4) << c.label;
        EXPECT_NEAR(b.v16[2].y, c.y2, 1e-4) << c.label;
        Graphics::ResetBatchForFrame();
    }
    g_WorldBounds = WorldBounds{};
}

TEST_F(VectorSpriteTest, TheObjectsColourTransformMultipliesThenAdds)
{
    VectorObjectSpec o = VectorPlaced(0, 1);
    // 256 stands for 1, so 128 halves the red. The values in add are in steps of a colour byte.
    o.multiply[0] = 128;
    o.add[1] = 300;
    o.add[2] = -20;
    VectorItemSpec shape = VectorPolygonShape(1, VectorSolid(0xFF6400C8), {0, 0, 20, 0, 0, 20});  // (200, 0, 100, 255)
    ASSERT_TRUE(Load(OneFrame({shape}, {o})));
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    ASSERT_EQ(b.v16.size(), 3u);
    // red (200 x 255 >> 8) x 128 >> 8 = 99; green 0 + 300 held to 255; blue 99 - 20; alpha 254.
    EXPECT_EQ(b.v16[0].colour, 0xFE4FFF63u);
}

TEST_F(VectorSpriteTest, AMeshOfMoreThan65536FillVerticesIsSkippedWithItsMessage)
{
    // 65536 is the last count whose vertices all fit a 16-bit index, 0 to 65535; one more and the
    // whole mesh is left out.
    for (const int32_t count : {65536, 65537}) {
        VectorItemSpec shape = VectorPolygonShape(1, VectorSolid(kOpaqueRed), {0, 0, 20, 0, 0, 20});
        // Two floats for each vertex. The mesh still has its one triangle over the first three
        // vertices, so a mesh that is drawn sends 3 vertices however many it holds.
        shape.subshapes[0].meshes[0].fillVertices.resize(size_t(count) * 2, 1.0f);
        ASSERT_TRUE(Load(OneFrame({shape}, {VectorPlaced(0, 1)})));
        debug_.text.clear();
        sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        EXPECT_EQ(gfxtest::ReadOpenBatch().v16.size(), count == 65536 ? 3u : 0u) << count;
        EXPECT_EQ(debug_.text, count == 65536 ? "" : "SWF subshape has too many verts!!") << count;
        Graphics::ResetBatchForFrame();
    }
}

TEST_F(VectorSpriteTest, TheFringeIsDrawnOnlyWithTheSwitchOnAndItsCountsCheckedOnlyThen)
{
    VectorItemSpec shape = VectorPolygonShape(1, VectorSolid(kOpaqueRed), {0, 0, 200, 0, 0, 200});
    VectorMeshSpec& mesh = shape.subshapes[0].meshes[0];
    mesh.fillFringeEdges = {0, 1};
    // One x, y pair for each of the three fill vertices. The edge from vertex 0 to vertex 1 is the
    // top side, so both of its offsets point up, out of the shape.
    mesh.fillFringeOffsets = {0, -1, 0, -1, 0, 0};
    ASSERT_TRUE(Load(OneFrame({shape}, {VectorPlaced(0, 1)})));
    // The port size enters the width of the fringe: clip space spans 2 units, and a port of 2
    // pixels makes one unit equal to one pixel.
    g_ViewState.portWidth = g_ViewState.portHeight = 2;  // identity projection: 1 unit is 1 pixel
    Matrix_Identity(g_Matrices[kMatrixWorldViewProjection]);

    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(gfxtest::ReadOpenBatch().v16.size(), 3u);
    Graphics::ResetBatchForFrame();

    g_SwfAntialias = true;
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    ASSERT_EQ(b.v16.size(), 9u);  // the edge's two triangles, then the fill
    // One twip is 0.05 pixels on screen, so g = 1 / (0.5 x 0.05) = 40 twips:
    // the fringe vertex of (0, 0) is (0, -40 x 0.05) = (0, -2).
    EXPECT_NEAR(b.v16[2].x, 0, 1e-4);
    EXPECT_NEAR(b.v16[2].y, -2, 1e-4);
    EXPECT_EQ(b.v16[2].colour, 0x000000FEu);  // the fringe tint has alpha 0
    // The vertex on the edge has the full tint and the one pushed outwards has the same red with
    // alpha 0, so the side fades out over the fringe.
    EXPECT_EQ(b.v16[0].colour, 0xFE0000FEu);
    Graphics::ResetBatchForFrame();

    // Too many fringe offsets: skipped only while the fringe is on.
    shape.subshapes[0].meshes[0].fillFringeOffsets.assign(2 * 65537, 0.0f);
    ASSERT_TRUE(Load(OneFrame({shape}, {VectorPlaced(0, 1)})));
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    // The fill is left out together with the fringe, although its own three vertices are within
    // the limit.
    EXPECT_EQ(gfxtest::ReadOpenBatch().v16.size(), 0u);
    EXPECT_EQ(debug_.text, "SWF subshape has too many aa verts!!");
    g_SwfAntialias = false;
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(gfxtest::ReadOpenBatch().v16.size(), 3u);
}

// A mask covers the objects above it in depth up to and including its clip depth. The objects are
// at depths 1, 3, 5 and 6 and the mask at depth 1 clips up to 5, so the object at 5 is still
// masked and the one at 6 is the first that is free.
TEST_F(VectorSpriteTest, AMaskWithClipDepth5StopsMaskingAtTheFirstObjectOfDepth6)
{
    const std::vector<float> triangle = {0, 0, 20, 0, 0, 20};
    std::vector<VectorItemSpec> items;
    // Each item gets its own red so that a draw can be recognised. The tint lowers it by one step:
    // 64 x 255 >> 8 = 63, and likewise 127, 191 and 254.
    for (uint32_t red : {64u, 128u, 192u, 255u})
        items.push_back(VectorPolygonShape(int32_t(items.size()), VectorSolid(0xFF000000u | red), triangle));
    ASSERT_TRUE(
        Load(OneFrame(items, {VectorPlaced(0, 1, 5), VectorPlaced(1, 3), VectorPlaced(2, 5), VectorPlaced(3, 6)})));
    const uint32_t colourWrites = GPUState_GetRenderState(kRS_ColourWriteEnable);
    DrawAndFlush();
    // A state change starts a new draw; the tinted red byte names the item.
    struct Seen {
        uint32_t red;
        size_t vertices;
        bool stencil;
        uint32_t func, pass, ref;
        bool colourWrites;
    };
    std::vector<Seen> seen;
    for (const gpu::DrawRecord& d : device_->draws) {
        const auto v = Vertices16(d);
        if (v.empty()) continue;
        seen.push_back({v[0].colour & 0xFF, v.size(), d.depthStencil.stencilEnable, uint32_t(d.depthStencil.front.func),
                        uint32_t(d.depthStencil.front.pass), d.stencilRef, d.blend.writeMask != 0});
    }
    // The mask into the stencil (always, increment, no colour); the objects
    // of depth 3 and 5 it clips (equal to 1, keep); the mask taken off again
    // (always, decrement); the object of depth 6 with the stencil off.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].red, 63u);
    EXPECT_TRUE(seen[0].stencil);
    // The number 8 has two meanings in these checks: as a compare function it is "always", as a
    // pass operation it is "decrement". As operations, 7 is "increment" and 1 is "keep"; as a
    // function, 3 is "equal".
    EXPECT_EQ(seen[0].func, 8u);
    EXPECT_EQ(seen[0].pass, 7u);
    EXPECT_FALSE(seen[0].colourWrites);
    EXPECT_EQ(seen[1].red, 127u);
    // Both clipped objects use the same state and are sent as one draw of 3 + 3 vertices; the red
    // above is that of the first.
    EXPECT_EQ(seen[1].vertices, 6u);
    EXPECT_TRUE(seen[1].stencil);
    EXPECT_EQ(seen[1].func, 3u);
    EXPECT_EQ(seen[1].pass, 1u);
    EXPECT_EQ(seen[1].ref, 1u);
    EXPECT_TRUE(seen[1].colourWrites);
    // The mask shape is drawn a second time to lower the stencil where it had raised it, which
    // brings the buffer back to 0 without a clear.
    EXPECT_EQ(seen[2].red, 63u);
    EXPECT_EQ(seen[2].func, 8u);
    EXPECT_EQ(seen[2].pass, 8u);
    EXPECT_FALSE(seen[2].colourWrites);
    EXPECT_EQ(seen[3].red, 254u);
    EXPECT_FALSE(seen[3].stencil);
    EXPECT_TRUE(seen[3].colourWrites);
    // Every state touched is back as it was.
    EXPECT_EQ(GPUState_GetRenderState(kRS_ColourWriteEnable), colourWrites);
    EXPECT_EQ(GPUState_GetRenderState(kRS_StencilEnable), 0u);
    EXPECT_EQ(GPUState_GetRenderState(30), 0u);
}

TEST_F(VectorSpriteTest, TilingOnOneAxisDrawsOneRowAtTheGivenPosition)
{
    VectorItemSpec shape = VectorPolygonShape(1, VectorSolid(kOpaqueRed), {0, 0, 200, 0, 0, 200});
    ASSERT_TRUE(Load(OneFrame({shape}, {VectorPlaced(0, 1)})));  // 10 x 10 pixels
    sprite_.DrawVectorTiled(0, 3, 17, 1, 1, true, false, 0, 0, 100, 100, 0xFFFFFF, 1);
    Graphics::Flush();
    std::vector<Vertex16> all;
    for (const gpu::DrawRecord& d : device_->draws)
        for (const Vertex16& v : Vertices16(d)) all.push_back(v);
    ASSERT_EQ(all.size(), 3u * 11);  // ceil(100 / 10) + 1 copies
    // The copies are 10 apart. The first starts at 3 - 10 = -7, so the area is covered from its
    // left edge, and the eleventh starts at -7 + 10 x 10 = 93 and covers the right edge.
    EXPECT_NEAR(all[0].x, -7, 1e-4);  // 3 less one copy
    EXPECT_NEAR(all[30].x, 93, 1e-4);
    // The y axis is not tiled, so the one row stays at y = 17, and the corners are at 17 or 17 +
    // 10 = 27.
    for (const Vertex16& v : all) EXPECT_TRUE(v.y == 17 || v.y == 27) << v.y;
    // Draws recorded so far are dropped, so the check below sees only what the second call sends.
    device_->draws.clear();
    sprite_.DrawVectorTiled(0, 3, 17, 0, 1, true, true, 0, 0, 100, 100, 0xFFFFFF, 1);
    Graphics::Flush();
    EXPECT_TRUE(device_->draws.empty());  // xscale 0 draws nothing
}

TEST_F(VectorSpriteTest, GradientFillsAreTexturedThroughTheFillAndTextureMatrices)
{
    VectorFillSpec gradient;
    gradient.type = 2;
    gradient.stops = {{0, kOpaqueRed}, {255, kOpaqueBlue}};
    // Shape x 0..200 maps to gradient space -16384..16384.
    gradient.matrix = {163.84f, 0, -16384, 0, 163.84f, -16384};
    ASSERT_TRUE(Load(OneFrame({VectorPolygonShape(1, gradient, {0, 0, 200, 0, 0, 200})}, {VectorPlaced(0, 1)})));
    const VectorFillStyle& fill = sprite_.VectorData()->items[0].subshapes[0].fills[0];
    ASSERT_TRUE(Texture_Exists(fill.texture));
    // Both axes are first set to something other than clamp. The clamp found in the recorded draw
    // must then come from the gradient fill itself.
    GPUState_SetSamplerState(0, kSS_AddressU, 1);
    GPUState_SetSamplerState(0, kSS_AddressV, 1);
    const uint32_t savedU = GPUState_GetSamplerState(0, kSS_AddressU);
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 3u);
    EXPECT_EQ(b.texture, Texture_GetGPUTexture(fill.texture));
    EXPECT_NEAR(b.v24[0].u, 0, 1e-5);
    // Gradient space -16384..16384 becomes 0..1 on the texture, so the corners at 0 and 200 twips
    // read its two ends.
    EXPECT_NEAR(b.v24[1].u, 1, 1e-5);
    EXPECT_NEAR(b.v24[2].v, 1, 1e-5);
    EXPECT_EQ(b.v24[0].colour, 0xFFFFFFFFu);  // tint x 256 / 256
    // Gradients clamp while they draw; the sampler is back as it was after.
    Graphics::Flush();
    ASSERT_FALSE(device_->draws.empty());
    EXPECT_EQ(device_->draws.back().samplers[0].addressU, gpu::AddressMode::Clamp);
    EXPECT_EQ(device_->draws.back().samplers[0].addressV, gpu::AddressMode::Clamp);
    EXPECT_EQ(GPUState_GetSamplerState(0, kSS_AddressU), savedU);
    // The number is copied because fill is a reference into the vector data, which the next call
    // destroys.
    const int32_t texture = fill.texture;
    sprite_.FreeVectorData();
    EXPECT_FALSE(Texture_Exists(texture));
}

// A 64 x 64 page with one entry at (16, 8), 17 x 1 texels, for baked
// gradients and for solid fills under a game shader.
class VectorEntryTest : public VectorSpriteTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, as it selects the device on which the page texture is made.
        VectorSpriteTest::SetUp();
        std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(64, 64, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
        // The eleven fields are set in the order of TPageField: position and size on the page come
        // first and the page number last.
        const int16_t fields[11] = {16, 8, 17, 1, 0, 0, 17, 1, 17, 1, int16_t(page_)};
        for (int k = 0; k < 11; ++k) TPageEntry_Set(&entry_, TPageField(k), fields[k]);
    }
    void TearDown() override
    {
        // The list is emptied before the base TearDown clears the sprite, so the sprite never
        // handles an entry it does not own.
        sprite_.frames.clear();  // the entry is the test's
        // Taking a shader off needs both calls, the same pair that puts one on: the first only
        // marks the change and the second carries it out.
        Shader_SetPending(nullptr);
        Shader_Apply();
        VectorSpriteTest::TearDown();
    }
    int32_t page_ = -1;
    TPageEntry entry_{};
};

TEST_F(VectorEntryTest, ABakedGradientIsReadFromItsEntryOnThePage)
{
    VectorFillSpec gradient;
    gradient.type = 2;
    // The number is an index into the sprite's frames, which is why the test puts its entry there
    // after the load.
    gradient.bakedEntry = 0;
    gradient.stops = {{0, kOpaqueRed}, {255, kOpaqueBlue}};
    gradient.matrix = {163.84f, 0, -16384, 0, 163.84f, -16384};
    VectorBlockSpec spec = OneFrame({VectorPolygonShape(1, gradient, {0, 0, 200, 0, 0, 200})}, {VectorPlaced(0, 1)});
    spec.dataVersion = 8;
    ASSERT_TRUE(Load(spec));
    sprite_.frames = {&entry_};
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 3u);
    EXPECT_EQ(b.texture, Texture_GetGPUTexture(page_));
    // 0..1 across the gradient, times (17 - 1) / 64, from 16 / 64.
    EXPECT_NEAR(b.v24[0].u, 0.25f, 1e-5);
    EXPECT_NEAR(b.v24[1].u, 0.5f, 1e-5);
    EXPECT_NEAR(b.v24[0].v, 0.125f, 1e-5);
    // The entry is one texel high, so v has a span of (1 - 1) / 64 = 0 and stays at 8 / 64 = 0.125
    // even for the lower corner.
    EXPECT_NEAR(b.v24[2].v, 0.125f, 1e-5);
    Graphics::ResetBatchForFrame();
    sprite_.frames = {nullptr};  // no entry: the fill draws nothing
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(gfxtest::ReadOpenBatch().v24.size(), 0u);
}

TEST_F(VectorEntryTest, ABakedBitmapIsScaledFromItsFullSizeToItsEntry)
{
    // The entry holds a 34 x 2 bitmap at half size (17 x 1).
    TPageEntry_Set(&entry_, kTPageBoundingWidth, 34);
    TPageEntry_Set(&entry_, kTPageBoundingHeight, 2);
    VectorItemSpec bitmap;
    bitmap.type = 2;
    bitmap.id = 5;
    bitmap.width = 34;
    bitmap.height = 2;
    bitmap.bakedEntry = 0;
    VectorFillSpec fill;
    fill.type = 3;
    fill.bitmapId = 5;
    // The matrix is in pixels of the full-size bitmap: 200 x 0.1 = 20 across and 200 x 0.01 = 2
    // down. The draw has to scale these to the entry.
    fill.matrix = {0.1f, 0, 0, 0, 0.01f, 0};  // 200 twips onto 20 x 2 bitmap pixels
    VectorBlockSpec spec =
        OneFrame({bitmap, VectorPolygonShape(1, fill, {0, 0, 200, 0, 0, 200})}, {VectorPlaced(1, 1)});
    spec.dataVersion = 8;
    ASSERT_TRUE(Load(spec));
    sprite_.frames = {&entry_};
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 3u);
    EXPECT_NEAR(b.v24[0].u, 16.0f / 64, 1e-5);
    EXPECT_NEAR(b.v24[1].u, (16.0f + 20 * 0.5f) / 64, 1e-5);  // 20 full-size pixels are 10 on the page
    // Both axes are halved, 17 / 34 and 1 / 2, so the 2 bitmap rows are one texel on the page and
    // v ends at 9 / 64.
    EXPECT_NEAR(b.v24[2].v, (8.0f + 2 * 0.5f) / 64, 1e-5);
}

TEST_F(VectorSpriteTest, LinesTakeTheirColourAndStylesBeyondTheSubshapeDrawNothing)
{
    VectorItemSpec shape = VectorPolygonShape(1, VectorSolid(kOpaqueRed), {0, 0, 200, 0, 0, 200});
    VectorSubshapeSpec& sub = shape.subshapes[0];
    sub.lineColours = {kOpaqueGreen};
    VectorMeshSpec& mesh = sub.meshes[0];
    // A fill style of -1 means no fill. The fill triangles are still in the mesh, but only its
    // line triangle is drawn.
    mesh.fillStyle = -1;
    mesh.lineStyle = 0;
    mesh.lineVertices = {0, 0, 20, 0, 0, 20};
    mesh.lineTriangles = {0, 1, 2};
    VectorMeshSpec unknown = mesh;
    unknown.fillStyle = 4;  // no such fill
    unknown.lineStyle = 3;  // no such line colour
    // mesh refers to an element of this vector, and adding one may move the elements, so mesh must
    // not be used after this line.
    sub.meshes.push_back(unknown);
    ASSERT_TRUE(Load(OneFrame({shape}, {VectorPlaced(0, 1)})));
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    // These three vertices are the line triangle of the first mesh; the second mesh, with neither
    // a valid fill nor a valid line colour, adds none.
    ASSERT_EQ(b.v16.size(), 3u);
    EXPECT_EQ(b.v16[0].colour, 0xFE00FE00u);
    EXPECT_NEAR(b.v16[1].x, 1, 1e-5);
}

TEST_F(VectorEntryTest, SolidFillsAreTexturedFromTheFirstEntryOnlyUnderAGameShader)
{
    VectorItemSpec shape = VectorPolygonShape(1, VectorSolid(kOpaqueRed), {0, 0, 200, 0, 0, 200});
    ASSERT_TRUE(Load(OneFrame({shape}, {VectorPlaced(0, 1)})));
    sprite_.frames = {&entry_};
    // Without a shader the entry in frames is not used, and the fill goes out as untextured
    // Vertex16.
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(gfxtest::ReadOpenBatch().v16.size(), 3u);
    Graphics::ResetBatchForFrame();

    // An empty record is enough: that a shader is applied is what switches the solid fill to
    // textured vertices.
    ShaderRecord shader;
    Shader_SetPending(&shader);
    Shader_Apply();
    sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 3u);
    EXPECT_EQ(b.texture, Texture_GetGPUTexture(page_));
    for (const Vertex24& v : b.v24) {
        // Every vertex reads the same point, the entry's top-left corner at 16 / 64 and 8 / 64.
        // The tint is the same as for an untextured solid fill.
        EXPECT_FLOAT_EQ(v.u, 0.25f);
        EXPECT_FLOAT_EQ(v.v, 0.125f);
        EXPECT_EQ(v.colour, 0xFE0000FEu);
    }
}

}  // namespace
