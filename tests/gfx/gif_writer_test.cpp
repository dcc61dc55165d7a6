// The animated GIF writer on software GL: frames read back from surfaces,
// encoded, then decoded again with giflib and checked pixel by pixel.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/buffer_table.h"
#include "game/builtins_gif.h"
#include "gfx/texture_table.h"
#include "graphic_builtins_support.h"

namespace {

using testvals::Real;

using GifHandler = void (*)(RValue&, CInstance*, CInstance*, int32_t, RValue*);

struct Decoded {
    GifFileType* gif = nullptr;
    std::string signature;
    ~Decoded()
    {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

struct MemoryReader {
    const uint8_t* bytes;
    size_t left;
};

int ReadMemory(GifFileType* gif, GifByteType* to, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(reader->left, size_t(length));
    std::memcpy(to, reader->bytes, n);
    reader->bytes += n;
    reader->left -= n;
    return int(n);
}

class GifWriterTest : public graphictest::GraphicGLTest {
protected:
    void TearDown() override
    {
        FreeAllBuffers();
        GraphicGLTest::TearDown();
    }

    static double Gif(GifHandler handler, std::vector<RValue> args)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        handler(result, nullptr, nullptr, int32_t(args.size()), args.data());
        EXPECT_EQ(result.Kind(), VALUE_REAL);
        const double value = result.real;
        ReleaseValue(&result);
        return value;
    }

    // A surface holding exactly these pixels (0xAABBGGRR).
    static int32_t SurfaceOf(int32_t w, int32_t h, const std::vector<uint32_t>& pixels)
    {
        const int32_t id = Surface_Create(w, h);
        GPUTexture* texture = Texture_GetGPUTexture(Surface_Get(id)->texture);
        Graphics::WriteTexturePixels(pixels.data(), texture, 0, 0, w, h);
        return id;
    }

    static void Decode(const uint8_t* bytes, size_t count, Decoded& out)
    {
        ASSERT_GE(count, 6u);
        out.signature.assign(reinterpret_cast<const char*>(bytes), 6);
        MemoryReader reader{bytes, count};
        int error = 0;
        out.gif = DGifOpen(&reader, ReadMemory, &error);
        ASSERT_NE(out.gif, nullptr) << error;
        ASSERT_EQ(DGifSlurp(out.gif), GIF_OK) << out.gif->Error;
    }

    static void DecodeBuffer(int32_t index, Decoded& out)
    {
        IBuffer* buffer = GetBuffer(index);
        ASSERT_NE(buffer, nullptr);
        Decode(buffer->data, size_t(buffer->usedSize), out);
    }

    // Every frame loops forever and waits `delay` hundredths.
    static void ExpectFrameBlocks(GifFileType* gif, int32_t delay)
    {
        for (int32_t i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& frame = gif->SavedImages[i];
            bool loop = false;
            for (int32_t b = 0; b + 1 < frame.ExtensionBlockCount; ++b) {
                const ExtensionBlock& app = frame.ExtensionBlocks[b];
                const ExtensionBlock& next = frame.ExtensionBlocks[b + 1];
                if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                    std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && next.Function == CONTINUE_EXT_FUNC_CODE &&
                    next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
                    loop = true;
            }
            EXPECT_TRUE(loop) << "frame " << i;
            GraphicsControlBlock control{};
            ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK) << "frame " << i;
            EXPECT_EQ(control.DelayTime, delay);
            EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
        }
    }
};

uint32_t Pixel(int32_t r, int32_t g, int32_t b) { return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

TEST_F(GifWriterTest, OpenNeedsBothDimensions)
{
    EXPECT_EQ(testsupport::RaisedMessage([] { Gif(F_GifOpen, {Real(10)}); }),
              "gif_open: must specify dimensions for gif");
    for (auto size : {std::pair{0, 10}, std::pair{10, -1}, std::pair{70000, 1}})
        EXPECT_EQ(Gif(F_GifOpen, {Real(size.first), Real(size.second)}), -1);
    int32_t capacity = 0;
    EXPECT_EQ(Buffers_CountUsed(&capacity), 0);
}

TEST_F(GifWriterTest, FixedPaletteIndices)
{
    const int32_t cases[][4] = {{0, 0, 0, 0},       {255, 255, 255, 255}, {255, 0, 0, 224}, {0, 255, 0, 28},
                                {0, 0, 255, 3},     {31, 31, 63, 0},     {32, 32, 64, 37}, {128, 64, 200, 139}};
    for (const auto& c : cases) EXPECT_EQ(GifFixedPaletteIndex(c[0], c[1], c[2]), c[3]);
}

TEST_F(GifWriterTest, FixedPaletteFramesKeepEveryPixel)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) pixels.push_back(Pixel(x * 32 + 5, y * 32 + 7, (x + y) * 16));
    const int32_t surface = SurfaceOf(8, 8, pixels);
    // A blue background; the region hangs over the surface's left and bottom.
    const int32_t gif = int32_t(Gif(F_GifOpen, {Real(10), Real(6), Real(0xFF0000)}));
    ASSERT_EQ(gif, 0);
    EXPECT_EQ(testsupport::RaisedMessage([&] { Gif(F_GifAddSurface, {Real(gif), Real(surface), Real(7)}); }),
              "Gif too small");
    EXPECT_EQ(Gif(F_GifAddSurface, {Real(gif), Real(surface), Real(7), Real(-2), Real(4), Real(0)}), 0);
    const int32_t buffer = int32_t(Gif(F_GifSaveBuffer, {Real(gif)}));
    Decoded d;
    DecodeBuffer(buffer, d);
    EXPECT_EQ(d.signature, "GIF89a");
    ASSERT_EQ(d.gif->ImageCount, 1);
    EXPECT_EQ(d.gif->SWidth, 10);
    EXPECT_EQ(d.gif->SHeight, 6);
    EXPECT_EQ(d.gif->SBackGroundColor, 3);
    ExpectFrameBlocks(d.gif, 7);
    ASSERT_NE(d.gif->SColorMap, nullptr);
    const GifColorType& entry = d.gif->SColorMap->Colors[32 * 5 + 4 * 2 + 1];
    EXPECT_EQ(entry.Red, 175);
    EXPECT_EQ(entry.Green, 79);
    EXPECT_EQ(entry.Blue, 95);
    const SavedImage& frame = d.gif->SavedImages[0];
    for (int32_t i = 0; i < 6; ++i) {
        for (int32_t j = 0; j < 10; ++j) {
            const int32_t sx = j - 2, sy = i + 4;
            int32_t expected = 3;
            if (sx >= 0 && sx < 8 && sy < 8) {
                const uint32_t p = pixels[size_t(sy * 8 + sx)];
                expected = GifFixedPaletteIndex(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
            }
            EXPECT_EQ(frame.RasterBits[i * 10 + j], expected) << j << "," << i;
        }
    }
    // The game owns the buffer; the writer's slot is free again.
    EXPECT_EQ(Gif(F_GifOpen, {Real(4), Real(4)}), 0);
    FreeBuffer(buffer);
    FreeBuffer(int32_t(Gif(F_GifSaveBuffer, {Real(0)})));  // writers live until saved
}

TEST_F(GifWriterTest, QuantisedFramesLearnTheirColours)
{
    // 32 x 32 (1,024 pixels, fewer than 3,000) from the corner of a red and
    // green 16 x 16 surface: the rest of the frame lies outside and is black.
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) pixels.push_back(x < 8 ? Pixel(255, 0, 0) : Pixel(0, 255, 0));
    const int32_t surface = SurfaceOf(16, 16, pixels);
    const int32_t gif = int32_t(Gif(F_GifOpen, {Real(32), Real(32)}));
    EXPECT_EQ(Gif(F_GifAddSurface, {Real(gif), Real(surface), Real(2), Real(-16), Real(-16), Real(1)}), 0);
    const int32_t buffer = int32_t(Gif(F_GifSaveBuffer, {Real(gif)}));
    Decoded d;
    DecodeBuffer(buffer, d);
    ASSERT_EQ(d.gif->ImageCount, 1);
    const SavedImage& frame = d.gif->SavedImages[0];
    ASSERT_NE(frame.ImageDesc.ColorMap, nullptr);
    const GifColorType* colours = frame.ImageDesc.ColorMap->Colors;
    auto near = [](const GifColorType& c, int r, int g, int b) {
        return std::abs(c.Red - r) <= 12 && std::abs(c.Green - g) <= 12 && std::abs(c.Blue - b) <= 12;
    };
    for (int32_t i = 0; i < 32; ++i) {
        for (int32_t j = 0; j < 32; ++j) {
            const GifColorType& c = colours[frame.RasterBits[i * 32 + j]];
            if (i < 16 || j < 16) {
                EXPECT_TRUE(near(c, 0, 0, 0)) << j << "," << i;
            } else if (j < 24) {
                EXPECT_TRUE(near(c, 255, 0, 0)) << j << "," << i << " " << int(c.Red) << " " << int(c.Green);
            } else {
                EXPECT_TRUE(near(c, 0, 255, 0)) << j << "," << i;
            }
        }
    }
    ExpectFrameBlocks(d.gif, 2);
}

TEST_F(GifWriterTest, ThreeFramesSavedToAFile)
{
    std::vector<uint32_t> pixels(64 * 64, Pixel(10, 200, 90));
    const int32_t surface = SurfaceOf(64, 64, pixels);
    const int32_t gif = int32_t(Gif(F_GifOpen, {Real(64), Real(64)}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Gif(F_GifAddSurface, {Real(gif), Real(surface), Real(4)}), 0);
    RValue name{};
    name.kind = VALUE_UNDEFINED;
    CreateStringValue(&name, "clip.gif");
    EXPECT_EQ(Gif(F_GifSave, {Real(gif), name}), 0);
    ReleaseValue(&name);
    int32_t capacity = 0;
    EXPECT_EQ(Buffers_CountUsed(&capacity), 0);  // the writer's buffer is gone
    const std::string file = files_.ReadFile(files_.Folder() + "/clip.gif");
    Decoded d;
    Decode(reinterpret_cast<const uint8_t*>(file.data()), file.size(), d);
    EXPECT_EQ(d.signature, "GIF89a");
    EXPECT_EQ(d.gif->SWidth, 64);
    EXPECT_EQ(d.gif->SHeight, 64);
    EXPECT_EQ(d.gif->ImageCount, 3);
    ExpectFrameBlocks(d.gif, 4);
    // The slot is free and a saved writer is gone.
    EXPECT_EQ(Gif(F_GifSaveBuffer, {Real(gif)}), -1);
}

TEST_F(GifWriterTest, BadWritersSurfacesAndPaths)
{
    const int32_t surface = SurfaceOf(4, 4, std::vector<uint32_t>(16, Pixel(1, 2, 3)));
    EXPECT_EQ(Gif(F_GifAddSurface, {Real(0), Real(surface), Real(1)}), -1);
    const int32_t gif = int32_t(Gif(F_GifOpen, {Real(4), Real(4)}));
    for (double bad : {-1.0, 1.0, 1e9}) {
        EXPECT_EQ(Gif(F_GifAddSurface, {Real(bad), Real(surface), Real(1), Real(0), Real(0), Real(0)}), -1);
        EXPECT_EQ(Gif(F_GifSaveBuffer, {Real(bad)}), -1);
    }
    EXPECT_EQ(Gif(F_GifAddSurface, {Real(gif), Real(surface + 50), Real(1), Real(0), Real(0), Real(0)}), -1);
    EXPECT_EQ(Gif(F_GifAddSurface, {Real(gif), Real(surface), Real(1), Real(0), Real(0), Real(0)}), 0);
    // Only the save area is written: another path answers failure.
    RValue name{};
    name.kind = VALUE_UNDEFINED;
    CreateStringValue(&name, (files_.Root() + "/outside/escape.gif").c_str());
    EXPECT_EQ(Gif(F_GifSave, {Real(gif), name}), -1);
    ReleaseValue(&name);
    EXPECT_EQ(files_.ReadFile(files_.Root() + "/outside/escape.gif"), "<missing>");
    int32_t capacity = 0;
    EXPECT_EQ(Buffers_CountUsed(&capacity), 0);
}

// Writers a game left open go at the shutdown, with their buffers; the
// indices then name nothing.
TEST_F(GifWriterTest, WritersLeftOpenAreClosedWithTheirBuffers)
{
    const int32_t surface = SurfaceOf(4, 4, std::vector<uint32_t>(16, Pixel(1, 2, 3)));
    const int32_t framed = int32_t(Gif(F_GifOpen, {Real(4), Real(4)}));
    const int32_t empty = int32_t(Gif(F_GifOpen, {Real(8), Real(8)}));
    EXPECT_EQ(Gif(F_GifAddSurface, {Real(framed), Real(surface), Real(1), Real(0), Real(0), Real(0)}), 0);
    int32_t capacity = 0;
    EXPECT_EQ(Buffers_CountUsed(&capacity), 2);
    Gif_CloseAll();
    EXPECT_EQ(Buffers_CountUsed(&capacity), 0);
    for (int32_t gif : {framed, empty}) EXPECT_EQ(Gif(F_GifSaveBuffer, {Real(gif)}), -1);
}

}  // namespace
