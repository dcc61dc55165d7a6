// Collision masks: stored masks written by the SPRT emitter, unpacked on
// first use, chosen per image, built from frame images, and the five precise
// tests with their sampling rules.
#include <cmath>
#include <random>

#include "gfx/bitmap32.h"
#include "sprite/sprite_support.h"
#include "vm/builtins_math.h"

namespace {

using kvtool::SpriteSpec;

// A precise sprite of w x h with the given masks (1 = solid), origin (0, 0).
SpriteSpec MaskedSprite(int32_t w, int32_t h, std::vector<std::vector<uint8_t>> masks, int32_t frames = 1)
{
    SpriteSpec s = NamedSprite("spr_masked", w, h);
    s.collisionKind = 1;
    // Box sides are inclusive, so a box over the whole sprite ends at w - 1 and h - 1.
    s.bboxRight = w - 1;
    s.bboxBottom = h - 1;
    // The frame count is independent of the number of masks, which lets a test give four frames a
    // single shared mask.
    for (int32_t f = 0; f < frames; ++f) s.frames.push_back(f);
    s.masks = std::move(masks);
    return s;
}

std::vector<uint8_t> OnlyPixel(int32_t w, int32_t h, int32_t x, int32_t y)
{
    // Masks here are row by row with one byte for each pixel, so (x, y) lies at y * w + x; the
    // emitter packs them down to bits.
    std::vector<uint8_t> m(size_t(w) * size_t(h), 0);
    m[size_t(y) * size_t(w) + size_t(x)] = 1;
    return m;
}

class SpriteMaskTest : public SpriteFileTest {
protected:
    CSprite* LoadOne(SpriteSpec s)
    {
        // Index 0 names the sprite of the latest load, so callers finish with one pointer before
        // they load the next sprite.
        std::string error;
        EXPECT_TRUE(LoadSprites({std::move(s)}, true, &error)) << error;
        return Sprite_Lookup(0);
    }
};

TEST_F(SpriteMaskTest, TenPixelRowsTakeTwoBytesAndUnpackOnce)
{
    // Rows are padded to whole bytes and the leftmost pixel is the highest bit. Pixel 9 is
    // therefore in byte 9 / 8 = 1 at bit 0x80 >> 1 = 0x40, and a 10-pixel row takes two bytes.
    EXPECT_EQ(kvtool::PackSpriteMask(10, 1, OnlyPixel(10, 1, 9, 0)), (std::vector<uint8_t>{0x00, 0x40}));
    CSprite* s = LoadOne(MaskedSprite(10, 2, {OnlyPixel(10, 2, 9, 0)}));
    ASSERT_NE(s, nullptr);
    // Before the first use the sprite has only the packed bits; masksPresent turns true when
    // UnpackMasks has expanded them.
    EXPECT_EQ(s->storedMasks[1], 0x40);
    EXPECT_FALSE(s->masksPresent);
    s->UnpackMasks(0);
    ASSERT_TRUE(s->masksPresent);
    ASSERT_EQ(s->maskCount, 1);
    // Unpacked masks have one byte for each pixel and no row padding: 10 * 2 = 20, against 4
    // packed bytes.
    ASSERT_EQ(s->masks[0].size, 20);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(s->masks[0].bytes[size_t(k)], k == 9 ? 1 : 0) << k;
    // A second call must leave the array where it is, because pointers into the masks may still be
    // held; the address is compared, not just the content.
    const uint8_t* first = s->masks[0].bytes.get();
    s->UnpackMasks(0);
    EXPECT_EQ(s->masks[0].bytes.get(), first);
}

TEST_F(SpriteMaskTest, ImageIndicesWrapIntoTheMasks)
{
    const struct {
        // With one mask for four frames, each image uses mask 0. With a mask for each frame the
        // image wraps like a frame number: -1 picks mask 2 of 3, and 4 picks mask 1.
        int32_t frames, masks, image, chosen;
    } cases[] = {{4, 1, 3, 0}, {4, 1, -1, 0}, {3, 3, -1, 2}, {3, 3, 4, 1}};
    for (const auto& c : cases) {
        CSprite* s = LoadOne(MaskedSprite(2, 2, std::vector<std::vector<uint8_t>>(size_t(c.masks), {1, 1, 1, 1}),
                                          c.frames));
        s->UnpackMasks(0);
        EXPECT_EQ(s->oneMaskPerFrame, c.frames == c.masks);
        EXPECT_EQ(s->MaskForImage(c.image), &s->masks[size_t(c.chosen)]) << c.image;
    }
    // A sprite stored without masks gets none from unpacking, and the lookup then returns null,
    // which callers have to expect.
    CSprite* none = LoadOne(NamedSprite("spr_plain", 2, 2));
    none->UnpackMasks(0);
    EXPECT_FALSE(none->masksPresent);
    EXPECT_EQ(none->MaskForImage(3), nullptr);
}

TEST_F(SpriteMaskTest, PointSamplesThePixelUnderIt)
{
    // This box does not contain the tested points, yet solid answers are expected: when a mask
    // exists, PointInMask answers from it alone and leaves the box to its caller.
    const int32_t box[4] = {0, 0, 0, 0};
    // A point is sampled at its pixel's centre, half a pixel in. At scale 2.5 the point on the
    // origin gives 0.5 / 2.5 = 0.2, inside column 0; at -2.5 it gives -0.2, outside. Turned by 180
    // degrees, (9, 19) is -0.5 from the origin on both axes and comes out at 0.5, pixel (0, 0).
    const struct {
        const char* label;
        int32_t px, py;
        float xscale, angle;
        bool solid;
    } cases[] = {
        {"on the origin samples (0, 0)", 10, 20, 1, 0, true},
        {"one to the right is empty", 11, 20, 1, 0, false},
        {"u = 0.2 is inside", 10, 20, 2.5f, 0, true},
        {"u = -0.2 is outside", 10, 20, -2.5f, 0, false},
        {"half a turn maps (9, 19) onto (0, 0)", 9, 19, 1, 180, true},
    };
    CSprite* s = LoadOne(MaskedSprite(4, 4, {OnlyPixel(4, 4, 0, 0)}));
    for (const auto& c : cases)
        EXPECT_EQ(s->PointInMask(0, box, 10, 20, c.xscale, 1, c.angle, c.px, c.py), c.solid) << c.label;
}

TEST_F(SpriteMaskTest, UnitRectangleColumnBeforeTheOriginSamplesColumnZero)
{
    // The room column at offset -1 maps to -0.5, which truncates to column 0.
    const int32_t box[4] = {5, 0, 20, 20};
    // One column wide at x = 9, just left of the sprite at x = 10, and inside the box, which
    // reaches from 5 to 20. Rows 0 to 3 take in the solid pixel at row 2.
    const int32_t column[4] = {9, 0, 9, 3};
    CSprite* zero = LoadOne(MaskedSprite(4, 4, {OnlyPixel(4, 4, 0, 2)}));
    EXPECT_TRUE(zero->RectInMask(0, box, 10, 0, 1, 1, 0, column));
    // Scaled, the same column floors to -1: outside.
    EXPECT_FALSE(zero->RectInMask(0, box, 10, 0, 1.0001f, 1, 0, column));
    // With column 1 solid instead, the same call misses, which pins the sampled column to 0.
    CSprite* one = LoadOne(MaskedSprite(4, 4, {OnlyPixel(4, 4, 1, 2)}));
    EXPECT_FALSE(one->RectInMask(0, box, 10, 0, 1, 1, 0, column));
}

// True here means "not ruled out": with no mask to consult, each test passes and the caller's box
// check decides. That is why even (100, 100), far outside the box, is accepted.
TEST_F(SpriteMaskTest, TestsWithoutMasksDeferToTheBox)
{
    const int32_t box[4] = {0, 0, 3, 3};
    const int32_t rect[4] = {0, 0, 3, 3};
    CSprite* s = LoadOne(NamedSprite("spr_plain", 4, 4));
    // With no frames either, there is nothing from which a mask could be made.
    s->frameCount = 0;
    EXPECT_TRUE(s->PointInMask(0, box, 0, 0, 1, 1, 0, 100, 100));
    EXPECT_TRUE(s->RectInMask(0, box, 0, 0, 1, 1, 0, rect));
    EXPECT_TRUE(s->EllipseInMask(0, box, 0, 0, 1, 1, 0, rect));
    EXPECT_TRUE(s->LineInMask(0, box, 0, 0, 1, 1, 0, 0, 0, 3, 2));
}

TEST_F(SpriteMaskTest, EllipseAndLineFindOnlySolidPixels)
{
    // 8 x 8, solid only at (7, 7), placed at (0, 0).
    CSprite* s = LoadOne(MaskedSprite(8, 8, {OnlyPixel(8, 8, 7, 7)}));
    const int32_t box[4] = {0, 0, 7, 7};
    // The ellipse in (0, 0) to (8, 8) has centre 4 and radius 4. Even the nearest corner of the
    // solid pixel, (7, 7), gives (3/4)^2 + (3/4)^2 = 1.125, which is over 1 and so outside. The
    // zero-width case finds nothing although its column holds the solid pixel.
    const struct {
        const char* label;
        int32_t rect[4];
        bool hit;
    } ellipses[] = {
        {"around the corner pixel", {6, 6, 8, 8}, true},
        {"the inscribed ellipse leaves the corner out", {0, 0, 8, 8}, false},
        {"zero width finds nothing", {7, 0, 7, 8}, false},
    };
    for (const auto& c : ellipses) EXPECT_EQ(s->EllipseInMask(0, box, 0, 0, 1, 1, 0, c.rect), c.hit) << c.label;
    // The cases cover runs that are longer in x, longer in y and equal, as well as swapped end
    // points. The shallow line reaches column 7 at row 5, two rows above the solid pixel.
    const struct {
        const char* label;
        int32_t x1, y1, x2, y2;
        bool hit;
    } lines[] = {
        {"the diagonal", 0, 0, 7, 7, true},
        {"steep, through the pixel", 7, 0, 7, 7, true},
        {"shallow, passing above", 0, 0, 7, 5, false},
        {"reversed end points", 7, 7, 0, 0, true},
        {"steeper than 45 degrees", 6, 0, 7, 7, true},
    };
    for (const auto& c : lines)
        EXPECT_EQ(s->LineInMask(0, box, 0, 0, 1, 1, 0, c.x1, c.y1, c.x2, c.y2), c.hit) << c.label;
}

TEST_F(SpriteMaskTest, BuildMaskByKind)
{
    CSprite s;
    s.width = 3;
    s.height = 3;
    s.bboxLeft = s.bboxTop = 0;
    s.bboxRight = s.bboxBottom = 2;
    CBitmap32 frame;
    ASSERT_TRUE(frame.InitFilled(3, 3, 0));
    uint32_t* px = frame.GetPixels();
    // The threshold below is 100 in the alpha byte: pixel 3 has alpha 90 and stays empty, pixel 4
    // has 120 and is solid. The colour bits are 0, so alpha alone decides.
    for (int k = 0; k < 9; ++k) px[k] = uint32_t(k * 30) << 24;  // alpha 0, 30, ... 240
    SpriteMask m;
    s.BuildMask(nullptr, &m, &frame, SPRITE_MASK_PRECISE, 100u << 24);
    const std::vector<uint8_t> precise{0, 0, 0, 0, 1, 1, 1, 1, 1};  // alpha 120 and up
    EXPECT_EQ(std::vector<uint8_t>(m.bytes.get(), m.bytes.get() + 9), precise);

    // The shapes come from the box alone, so no frame is passed. A corner lies 1 from the centre
    // on both axes. For the ellipse 1/2.25 + 1/2.25 = 0.89 is inside, while for the diamond 1/1.5
    // + 1/1.5 = 1.33 is outside.
    const struct {
        int32_t kind;
        std::vector<uint8_t> bytes;
    } shapes[] = {
        {SPRITE_MASK_RECTANGLE, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {SPRITE_MASK_ELLIPSE, {1, 1, 1, 1, 1, 1, 1, 1, 1}},  // radii 1.5: the corners are in
        {SPRITE_MASK_DIAMOND, {0, 1, 0, 1, 1, 1, 0, 1, 0}},
    };
    for (const auto& c : shapes) {
        s.BuildMask(nullptr, &m, nullptr, c.kind, 0);
        EXPECT_EQ(std::vector<uint8_t>(m.bytes.get(), m.bytes.get() + 9), c.bytes) << c.kind;
    }
    // The union with an extra mask, and the 1 x 1 ellipse (radii 0.5).
    SpriteMask extra;
    // The extra mask has to be built while the box still covers all nine pixels; the next line
    // shrinks the box to one.
    s.BuildMask(nullptr, &extra, nullptr, SPRITE_MASK_RECTANGLE, 0);
    s.bboxRight = s.bboxBottom = 0;
    s.BuildMask(nullptr, &m, nullptr, SPRITE_MASK_ELLIPSE, 0);
    // The target still held the diamond from the loop, so the eight zeros also show that a build
    // does not keep old content.
    EXPECT_EQ(std::vector<uint8_t>(m.bytes.get(), m.bytes.get() + 9), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The diamond adds at most the one pixel of the box; the other solid pixels come from the
    // extra mask.
    s.BuildMask(&extra, &m, nullptr, SPRITE_MASK_DIAMOND, 0);
    EXPECT_EQ(std::vector<uint8_t>(m.bytes.get(), m.bytes.get() + 9), std::vector<uint8_t>(9, 1));
    // A box outside the sprite writes nothing outside the mask.
    s.bboxLeft = -5;
    s.bboxRight = 50;
    s.BuildMask(nullptr, &m, nullptr, SPRITE_MASK_RECTANGLE, 0);
    EXPECT_EQ(m.size, 9);
}

// ---- two sprites -----------------------------------------------------------------

SpritePlacement Place(float x, float y, int32_t left, int32_t top, int32_t right, int32_t bottom, float xscale = 1,
                      float yscale = 1, float angle = 0)
{
    SpritePlacement p;
    p.x = x;
    p.y = y;
    // The box is in room coordinates with inclusive sides, and is given by hand: it does not
    // follow from the position, scale or angle.
    p.box[0] = left;
    p.box[1] = top;
    p.box[2] = right;
    p.box[3] = bottom;
    p.xscale = xscale;
    p.yscale = yscale;
    p.angle = angle;
    return p;
}

TEST_F(SpriteMaskTest, MirroredAxisShiftsThePositionAndTakesTheScaledPath)
{
    // A: 4 x 1, only pixel 0 solid, mirrored at x = 10: it covers room
    // column 9 (the shift), not 10. B: 1 x 1 solid (masks absent: solid frame).
    std::string error;
    ASSERT_TRUE(LoadSprites({MaskedSprite(4, 1, {OnlyPixel(4, 1, 0, 0)}), NamedSprite("spr_dot", 1, 1)}, true, &error));
    CSprite* a = Sprite_Lookup(0);
    CSprite* b = Sprite_Lookup(1);
    // A sprite without masks is solid only if it has a frame, so the count is set here to make the
    // dot collide.
    b->frameCount = 1;
    // The box spans 5 to 12 and so holds both columns 9 and 10; the two answers below differ by
    // the mask alone. The mirror moves the position to 9, where column 9 gives u = 0, the solid
    // pixel, and column 10 gives u = -1, outside.
    const SpritePlacement pa = Place(10, 0, 5, 0, 12, 0, -1);
    EXPECT_TRUE(a->MasksOverlap(pa, b, Place(9, 0, 9, 0, 9, 0)));
    EXPECT_FALSE(a->MasksOverlap(pa, b, Place(10, 0, 10, 0, 10, 0)));
    // A scale of 0 on either side, or no other sprite: false.
    EXPECT_FALSE(a->MasksOverlap(Place(10, 0, 5, 0, 12, 0, 0), b, Place(9, 0, 9, 0, 9, 0)));
    // A zero on the y axis alone is enough to give false, although the two boxes still meet.
    EXPECT_FALSE(a->MasksOverlap(pa, b, Place(9, 0, 9, 0, 9, 0, 1, 0)));
    EXPECT_FALSE(a->MasksOverlap(pa, nullptr, Place(9, 0, 9, 0, 9, 0)));
}

// The sampling rules written out once more, pixel by pixel, as the reference.
bool ReferenceSolid(const CSprite& s, const std::vector<uint8_t>& mask, const SpritePlacement& p, int64_t X,
                    int64_t Y, bool unscaled, bool rotated)
{
    float u, v;
    bool floatRange = false;
    if (unscaled && !rotated) {
        // Whole-pixel path: the position is rounded first, halves going to the even number in the
        // default rounding mode, so 0.5 becomes 0 and 1.5 becomes 2. A room pixel then maps
        // straight to a mask pixel.
        u = float(s.xOrigin - std::nearbyint(p.x) + X);
        v = float(s.yOrigin - std::nearbyint(p.y) + Y);
    } else {
        // A mirrored axis moves the position back by one, because pixel 0 then covers the column
        // before it: at x = 10 and scale -1, column 9 gives (9 - 9) * -1 = 0.
        const float ix = 1.0f / p.xscale, iy = 1.0f / p.yscale;
        const float x = ix < 0 ? p.x - 1 : p.x, y = iy < 0 ? p.y - 1 : p.y;
        const float dx = float(X) - x, dy = float(Y) - y;
        if (!rotated) {
            u = dx * ix + float(s.xOrigin);
            v = dy * iy + float(s.yOrigin);
        } else {
            // The angle is negated to turn the room offset back into the sprite's own axes. At 90
            // degrees and scale 1, sn is -1 and cs about 0, so u = -dy and v = dx: the sprite's x
            // axis points up the screen. The order of the float operations matters, since a
            // last-bit difference can move a sample into another pixel.
            const float theta = -p.angle * 3.1415927f / 180.0f;
            const float sn = float(std::sin(double(theta))), cs = float(std::cos(double(theta)));
            u = (dy * sn + dx * cs) * ix + float(s.xOrigin);
            v = (dy * cs - dx * sn) * iy + float(s.yOrigin);
            floatRange = true;
        }
    }
    // Only rotated samples are checked before truncation. There u = -0.5 is outside, while on the
    // unrotated scaled path it truncates to column 0 and counts.
    if (floatRange && !(u >= 0 && u < float(s.width) && v >= 0 && v < float(s.height))) return false;
    const float tu = std::trunc(u), tv = std::trunc(v);
    if (!(tu >= 0 && tu < float(s.width) && tv >= 0 && tv < float(s.height))) return false;
    return mask[size_t(tv) * size_t(s.width) + size_t(tu)] != 0;
}

TEST_F(SpriteMaskTest, MasksOverlapMatchesThePixelByPixelReference)
{
    // The fixed seed repeats the same cases in each run of a build, so a round number reported by
    // a failure can be run again.
    std::mt19937 random(62);
    const float scales[] = {1, -1};
    const float angles[] = {0, 30, 90, 225};
    int hits = 0, misses = 0;
    for (int round = 0; round < 200; ++round) {
        const int32_t wa = 1 + int32_t(random() % 6), ha = 1 + int32_t(random() % 6);
        const int32_t wb = 1 + int32_t(random() % 6), hb = 1 + int32_t(random() % 6);
        std::vector<uint8_t> ma(size_t(wa * ha)), mb(size_t(wb * hb));
        for (auto& b : ma) b = random() % 2 == 0;
        for (auto& b : mb) b = random() % 2 == 0;
        // The sprites below only point at these packed bytes, so the vectors are declared before
        // them and outlive them.
        std::vector<uint8_t> packedA = kvtool::PackSpriteMask(wa, ha, ma), packedB = kvtool::PackSpriteMask(wb, hb, mb);
        CSprite a, b;
        a.width = wa, a.height = ha, b.width = wb, b.height = hb;
        a.frameCount = b.frameCount = 1;
        a.xOrigin = int32_t(random() % 3), b.yOrigin = int32_t(random() % 3);
        a.storedMasks = packedA.data(), b.storedMasks = packedB.data();
        a.storedMaskCount = b.storedMaskCount = 1;
        // Only this x can be a half, which brings in the rounding of the whole-pixel path and the
        // -0.5 samples of the scaled one.
        SpritePlacement pa = Place(float(random() % 5) + 0.5f * float(random() % 2), float(random() % 5), 0, 0, 0, 0,
                                   scales[random() % 2], scales[random() % 2], angles[random() % 4]);
        SpritePlacement pb = Place(float(random() % 5), float(random() % 5), 0, 0, 0, 0, scales[random() % 2], 1,
                                   random() % 2 ? 0.0f : angles[random() % 4]);
        for (SpritePlacement* p : {&pa, &pb}) {
            p->box[0] = int32_t(p->x) - 8;
            p->box[1] = int32_t(p->y) - 8;
            p->box[2] = int32_t(p->x) + 8;
            p->box[3] = int32_t(p->y) + 8;
        }
        // Both flags belong to the pair: one mirrored or rotated sprite takes the other off the
        // whole-pixel path too. Sampling each sprite by its own placement would give different
        // answers.
        const bool unscaled = pa.xscale == 1 && pa.yscale == 1 && pb.xscale == 1 && pb.yscale == 1;
        const bool rotated = pa.angle != 0 || pb.angle != 0;
        bool expected = false;
        // Candidates are the room pixels in both boxes, sides included; the sprites overlap when
        // at least one of them is solid in both.
        for (int64_t X = std::max(pa.box[0], pb.box[0]); X <= std::min(pa.box[2], pb.box[2]); ++X)
            for (int64_t Y = std::max(pa.box[1], pb.box[1]); Y <= std::min(pa.box[3], pb.box[3]); ++Y)
                expected = expected || (ReferenceSolid(a, ma, pa, X, Y, unscaled, rotated) &&
                                        ReferenceSolid(b, mb, pb, X, Y, unscaled, rotated));
        EXPECT_EQ(a.MasksOverlap(pa, &b, pb), expected) << "round " << round;
        (expected ? hits : misses)++;
    }
    // The random cases exercise both answers.
    EXPECT_GT(hits, 20);
    EXPECT_GT(misses, 20);
}

TEST_F(SpriteMaskTest, SpritesWithoutMasksAreSolidInsideTheirFrames)
{
    CSprite a, b;
    a.width = a.height = b.width = b.height = 2;
    a.frameCount = b.frameCount = 1;
    // The 2 x 2 squares at (0, 0) and (1, 1) share just the pixel (1, 1).
    EXPECT_TRUE(a.MasksOverlap(Place(0, 0, 0, 0, 1, 1), &b, Place(1, 1, 1, 1, 2, 2)));
    // Both boxes cover 0 to 5, but the frames cover columns 0 to 1 and 2 to 3, so overlapping
    // boxes are not enough.
    EXPECT_FALSE(a.MasksOverlap(Place(0, 0, 0, 0, 5, 5), &b, Place(2, 0, 0, 0, 5, 5)));
    b.frameCount = 0;
    // The placements are those of the first check; without a frame the second sprite has nothing
    // solid to hit.
    EXPECT_FALSE(a.MasksOverlap(Place(0, 0, 0, 0, 1, 1), &b, Place(1, 1, 1, 1, 2, 2)));
}

}  // namespace
