// Back-end textures on the recording device: creation, the border repeat,
// "RAW " and PNG blocks (and bad ones), mip policy, binding refusals, freeing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/builtin_images.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/image_png.h"
#include "gfx/render_targets.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/recording_console.h"

namespace {

// Checks how Graphics turns pixels and encoded blocks into textures, and how it binds, flushes and
// frees them. A GPUTexture holds the CPU side, and binding it or calling EnsureTexture builds the
// device texture; the tests then read the recorded size, levels and pixels through Record.
// RawBlock writes a 16-byte header of magic, width, height and format, then filler bytes of 0x5A,
// and Handed copies such a block into memory a texture may own. Sampler states, render targets and
// bindings are global, so TearDown resets the drawing state after each test.
std::vector<uint8_t> RawBlock(uint32_t width, uint32_t height, uint32_t format, size_t pixelBytes)
{
    std::vector<uint8_t> b(16 + pixelBytes, 0x5A);
    const uint32_t words[4] = {kRawTextureMagic, width, height, format};
    std::memcpy(b.data(), words, sizeof words);
    return b;
}

// A copy in a block of the memory manager, which a texture made from it takes
// over (freeing the texture frees it).
uint8_t* Handed(const std::vector<uint8_t>& bytes)
{
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(bytes.size(), __FILE__, __LINE__, false));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

class TextureTest : public testing::Test {
protected:
    void SetUp() override { device_ = &testsupport::UseRecordingDevice(); }
    void TearDown() override { testsupport::ResetDrawingState(); }
    // Throws if the texture has no device record, so bind or ensure it first. The handle is looked
    // up on each call because a flush or rebuild can replace it.
    const gpu::RecordingDevice::TextureRecord& Record(const GPUTexture* t)
    {
        return device_->textures.at(testsupport::HandleOf(t));
    }
    gpu::RecordingDevice* device_ = nullptr;
};

TEST_F(TextureTest, SizesRoundUpToPowersOfTwoCappedAtTheMaximum)
{
    EXPECT_EQ(Graphics::GetMaxTextureSize(), 16384);
    // Pairs of input and expected result. 20000 would round up to 32768, but the cap stops it at
    // 16384.
    const int32_t cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {100, 128}, {128, 128}, {129, 256}, {20000, 16384}};
    for (const auto& c : cases) EXPECT_EQ(Graphics::RoundTextureSize(c[0]), c[1]) << c[0];
}

TEST_F(TextureTest, RawPixelsRepeatTheLastColumnAndRowIntoTheBorder)
{
    std::vector<uint32_t> pixels(100 * 60);
    // Each pixel holds its own row and column, so a misplaced copy shows where it came from: row
    // 59, column 99 is 0xFF003B63, as 59 is 0x3B and 99 is 0x63.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) pixels[y * 100 + x] = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
    TextureInfo info;
    GPUTexture* t = Graphics::CreateTextureFromPixels(pixels.data(), 100, 60, &info);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(info.width, 128);
    EXPECT_EQ(info.height, 64);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.format, 6);
    // The returned block belongs to the caller, who gives it back to the memory manager below.
    uint32_t* back = Graphics::GetTexturePixels(t, 0, 0, 128, 64);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Record(t).width, 128);
    // Column 100 is the first border column. Without the repeat, filtering at the image's right
    // edge would blend in unrelated texels.
    for (int y = 0; y < 60; ++y) EXPECT_EQ(back[y * 128 + 100], back[y * 128 + 99]) << "row " << y;
    for (int x = 0; x < 100; ++x) EXPECT_EQ(back[60 * 128 + x], back[59 * 128 + x]) << "column " << x;
    // The corner lies outside the image in both directions, so it takes the last pixel of the last
    // row.
    EXPECT_EQ(back[60 * 128 + 100], pixels[59 * 100 + 99]) << "the corner";
    EXPECT_EQ(back[59 * 128 + 99], 0xFF003B63u);
    MemoryManager::Free(back);
}

TEST_F(TextureTest, RawBlocksGiveTheirSizeAndFormat)
{
    // Block format 1 is 16 bits a pixel, hence the 8 x 4 x 2 bytes. It becomes texture format 11
    // and RGB565 on the device.
    auto b16 = RawBlock(8, 4, 1, 8 * 4 * 2);
    TextureInfo info;
    GPUTexture* t16 = Graphics::CreateTextureFromMemory(Handed(b16), b16.size(), &info, true);
    ASSERT_NE(t16, nullptr);
    EXPECT_EQ(t16->format, 11);
    EXPECT_EQ(info.bitsPerPixel, 16);
    EXPECT_EQ(t16->cpuPixels, nullptr) << "points at the block";
    Graphics::SetTexture(0, t16);
    EXPECT_EQ(Record(t16).format, gpu::TextureFormat::RGB565);
    EXPECT_EQ(Record(t16).width, 8);

    // Block format 0 is 32 bits a pixel. The 3 x 5 size is kept as it is, not rounded to powers of
    // two.
    auto b32 = RawBlock(3, 5, 0, 3 * 5 * 4);
    GPUTexture* t32 = Graphics::CreateTextureFromMemory(Handed(b32), b32.size(), &info, true);
    ASSERT_NE(t32, nullptr);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 5);
    EXPECT_EQ(info.bitsPerPixel, 32);
    Graphics::SetTexture(1, t32);
    EXPECT_EQ(Record(t32).pixels[0], 0x5A5A5A5Au);
}

TEST_F(TextureTest, BadBlocksAreRefusedBeforeAnyRead)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    // A null message means that only the refusal is checked, not what is printed. In the size
    // cases 4 x 4 pixels need 64 bytes at 32 bits or 32 at 16 bits, and each block is one byte
    // short; a height of 0xFFFFFFFF counts as -1.
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        const char* message;
    } cases[] = {
        {"header cut short", RawBlock(4, 4, 0, 0), "shorter than its 16-byte header"},
        {"claims more than it holds", RawBlock(4, 4, 0, 4 * 4 * 4 - 1), "needs 64 bytes of pixels but holds 63"},
        {"16-bit claims more", RawBlock(4, 4, 1, 31), "needs 32 bytes of pixels but holds 31"},
        {"zero width", RawBlock(0, 4, 0, 64), "outside 1..16384"},
        {"negative height", RawBlock(4, 0xFFFFFFFF, 0, 64), "outside 1..16384"},
        {"above the maximum", RawBlock(20000, 1, 0, 64), "outside 1..16384"},
        {"unknown magic", std::vector<uint8_t>(32, 0x11), nullptr},
        {"a PNG signature with nothing after", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "an error occured"},
    };
    // RawBlock writes at least the 16-byte header, so the short one has to be cut afterwards.
    cases[0].block.resize(10);
    for (const Case& c : cases) {
        // Cleared for each case, so a message from the case before cannot satisfy this one.
        console.calls.clear();
        EXPECT_EQ(Graphics::CreateTextureFromMemory(c.block.data(), c.block.size(), nullptr, true), nullptr) << c.name;
        if (c.message) {
            EXPECT_NE(console.All().find(c.message), std::string::npos) << c.name << ": " << console.All();
        }
    }
    EXPECT_EQ(Graphics::CreateTextureFromMemory(nullptr, 0, nullptr, true), nullptr);
}

TEST_F(TextureTest, OversizedAndNegativeSizesMakeNoPixels)
{
    // Such sizes still give a texture object, but with width 0 and no CPU block, so binding it
    // builds nothing on the device. The object still has to be freed.
    for (auto size : {std::pair{20000, 4}, std::pair{4, -3}, std::pair{-1, -1}}) {
        GPUTexture* t = Graphics::CreateTexture(size.first, size.second, 0, 0, 6);
        EXPECT_EQ(t->cpuBlock, nullptr);
        EXPECT_EQ(t->width, 0);
        Graphics::SetTexture(0, t);
        EXPECT_EQ(t->device, nullptr);
        Graphics::FreeTexture(t);
    }
    // The pointer is valid, so the null result comes from the zero width. Unlike CreateTexture,
    // this function returns no object at all.
    std::vector<uint32_t> one(1);
    EXPECT_EQ(Graphics::CreateTextureFromPixels(one.data(), 0, 1, nullptr), nullptr);
}

TEST_F(TextureTest, MipEnableTwoFollowsTheTexturesFlag)
{
    GPUTexture* flagged = Graphics::CreateTexture(64, 32, 0, kCreateMipmap, 6);
    GPUTexture* plain = Graphics::CreateTexture(64, 32, 0, 0, 6);
    // With value 2 the choice is left to each texture: the one made with kCreateMipmap gets a
    // chain, the other a single level. The states are applied before the binds because a bind is
    // what builds the device texture.
    GPUState_SetSamplerState(0, kSS_MipEnable, 2);
    GPUState_SetSamplerState(1, kSS_MipEnable, 2);
    GPUState_ApplyDirty();
    Graphics::SetTexture(0, flagged);
    Graphics::SetTexture(1, plain);
    // The longer side decides: 64, 32, 16, 8, 4, 2, 1 makes 7 levels.
    EXPECT_EQ(Record(flagged).levels, 7) << "64 x 32 down to 1 x 1";
    EXPECT_EQ(Record(plain).levels, 1);
    EXPECT_TRUE(flagged->device->flags & kDevMipChain);

    GPUState_SetSamplerState(0, kSS_MipEnable, 0);
    GPUState_ApplyDirty();
    // Binding null in between makes the next call a real change of texture, at which the mip
    // setting is looked at again.
    Graphics::SetTexture(0, nullptr);
    Graphics::SetTexture(0, flagged);
    EXPECT_EQ(Record(flagged).levels, 1) << "rebuilt without mips";
    EXPECT_FALSE(flagged->device->flags & kDevMipChain);
}

TEST_F(TextureTest, LevelParameterCapsTheChain)
{
    // The third argument counts levels below the base, so 2 gives 3 in all where a full chain of
    // 256 would have 9. No mipmap flag is needed, as EnsureTexture is passed 1 for mips.
    GPUTexture* t = Graphics::CreateTexture(256, 256, 2, 0, 6);
    Graphics::EnsureTexture(t, false, 1);
    EXPECT_EQ(Record(t).levels, 3);
    EXPECT_EQ(t->device->mipLevels, 3);
    GPUTexture* target = Graphics::CreateTexture(256, 256, 2, kCreateRenderTarget, 6);
    Graphics::EnsureTexture(target, false, 1);
    EXPECT_EQ(Record(target).levels, 1) << "render targets take no mips";
}

TEST_F(TextureTest, ATextureIsNotRebuiltOnEveryBind)
{
    GPUState_SetSamplerState(0, kSS_MipEnable, 1);
    GPUState_ApplyDirty();
    const uint32_t px = 0xFF00FF00;
    // A 1 x 1 texture has one level even with mips on, so judging by the level count alone would
    // rebuild it at every bind. The 8 x 8 one covers a texture with a real chain.
    for (int32_t size : {1, 8}) {
        GPUTexture* t = Graphics::CreateTextureFromPixels(&px, 1, 1, nullptr);
        if (size == 8) t = Graphics::CreateTexture(8, 8, 0, 0, 6);
        Graphics::SetTexture(0, t);
        const gpu::Handle first = testsupport::HandleOf(t);
        Graphics::SetTexture(0, nullptr);
        Graphics::SetTexture(0, t);
        // An unchanged handle proves that the device texture was reused.
        EXPECT_EQ(testsupport::HandleOf(t), first) << size;
    }
}

TEST_F(TextureTest, MipLevelsAreBoxAveragesThenPairs)
{
    // 4 x 2: level 1 is 2 x 1 of 2 x 2 averages, level 2 the pair average of those.
    const uint32_t px[8] = {0xFF0000FF, 0xFF00FF00, 0x00000000, 0x04040404,
                            0xFFFF0000, 0xFFFFFFFF, 0x08080808, 0x0C0C0C0D};
    // Both sides are already powers of two, so no border is added and the averages use these eight
    // pixels alone.
    GPUTexture* t = Graphics::CreateTextureFromPixels(px, 4, 2, nullptr);
    Graphics::EnsureTexture(t, false, 1);
    const auto& rec = Record(t);
    ASSERT_EQ(rec.levels, 3);
    // mipPixels leaves out the base level: index 0 is level 1.
    ASSERT_EQ(rec.mipPixels.size(), 2u);
    ASSERT_EQ(rec.mipPixels[0].size(), 2u);
    EXPECT_EQ(rec.mipPixels[0][0], 0xFF7F7F7Fu) << "(255 + 0 + 0 + 255) / 4 in each channel";
    EXPECT_EQ(rec.mipPixels[0][1], 0x06060606u) << "(0 + 4 + 8 + 13) / 4 = 6, truncated";
    ASSERT_EQ(rec.mipPixels[1].size(), 1u);
    // Alpha is (255 + 6) / 2 = 130 = 0x82 and the other channels are (127 + 6) / 2 = 66 = 0x42,
    // both truncated. A 2 x 2 box would need a second row that level 1 does not have.
    EXPECT_EQ(rec.mipPixels[1][0], 0x82424242u) << "pairs once the height is 1";
}

TEST_F(TextureTest, NullBindsTheWhiteTexture)
{
    // The white texture has to exist before null can fall back to it.
    Graphics::CreateScreenTextures();
    ASSERT_NE(g_WhiteTexture, nullptr);
    GPUTexture* t = testsupport::MakeTexture(4, 4);
    // Something else is bound first, so that the change to white can be seen.
    Graphics::SetTexture(3, t);
    EXPECT_EQ(device_->BoundTexture(3), testsupport::HandleOf(t));
    Graphics::SetTexture(3, nullptr);
    EXPECT_EQ(device_->BoundTexture(3), testsupport::HandleOf(g_WhiteTexture));
    EXPECT_EQ(Record(g_WhiteTexture).pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(Record(g_WhiteTexture).width, 16);
    Graphics::UnbindTextures();
    for (int s = 0; s < gpu::kTextureStages; ++s) EXPECT_EQ(device_->BoundTexture(s), testsupport::HandleOf(g_WhiteTexture));
    // The device does hold the white texture at this stage, but the fallback does not count as
    // bound.
    EXPECT_FALSE(Graphics::IsTextureBound(0));
}

TEST_F(TextureTest, ACurrentTargetIsNotBoundAsATexture)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    GPUTexture* surface = Graphics::CreateTexture(32, 32, 0, kCreateRenderTarget | kCreateDepth, 6);
    GPUTexture* other = Graphics::CreateTexture(32, 32, 0, kCreateRenderTarget, 6);
    // The refusals are expected only above level 0 of the target stack, so a level is pushed
    // first.
    ASSERT_TRUE(Graphics::PushRenderTarget());
    Graphics::SetRenderTarget(0, surface);
    Graphics::SetRenderTarget(1, other);
    Graphics::SetTexture(0, other);
    EXPECT_EQ(console.All(), "Trying to set texture that is also bound as surface - bailing...\n");
    // A refused bind leaves the stage without a texture.
    EXPECT_EQ(Graphics::BoundTexture(0), nullptr);
    console.calls.clear();
    // This surface is colour target 0 and also brings the depth buffer, yet only the depth message
    // is expected.
    Graphics::SetTexture(0, surface);
    EXPECT_EQ(console.All(), "Trying to set texture that is also bound as depth buffer - bailing...\n");
    Graphics::PopRenderTarget();
    // After the pop the same surface is a target at level 0, where binding it is allowed.
    Graphics::SetRenderTarget(0, surface);
    console.calls.clear();
    Graphics::SetTexture(0, surface);
    EXPECT_EQ(console.All(), "") << "at level 0 the bind goes ahead";
    EXPECT_EQ(Graphics::BoundTexture(0), surface);
    Graphics::ResetRenderTargets();
}

TEST_F(TextureTest, FreeingACurrentTargetRaisesButNotTheApplicationSurface)
{
    Graphics::CreateScreenTextures();
    Graphics::SetRenderTarget(0, g_ApplicationSurface);
    // RaisedMessage returns its second argument when nothing is raised. Freeing the application
    // surface also clears the global pointer and its place in the targets, so neither is left
    // pointing at a freed texture.
    EXPECT_EQ(testsupport::RaisedMessage([] { Graphics::FreeTexture(g_ApplicationSurface); }, "none"), "none");
    EXPECT_EQ(g_ApplicationSurface, nullptr);
    EXPECT_EQ(g_RenderTargets.levels[0].colour[0], nullptr);

    GPUTexture* surface = Graphics::CreateTexture(16, 16, 0, kCreateRenderTarget, 6);
    Graphics::SetRenderTarget(0, surface);
    ASSERT_TRUE(Graphics::PushRenderTarget());
    // Level 1 now has no target, but the surface is still one at level 0. The check must look at
    // the saved levels too, or the later pop would bring back a freed surface.
    Graphics::SetRenderTarget(0, nullptr);
    EXPECT_EQ(testsupport::RaisedMessage([&] { Graphics::FreeTexture(surface); }),
              "Cannot free this surface - call surface_reset_target before calling surface_free\n");
    Graphics::ResetRenderTargets();
    // The call that raised did not free the surface, so the same call goes through once the
    // targets are reset.
    EXPECT_EQ(testsupport::RaisedMessage([&] { Graphics::FreeTexture(surface); }, "none"), "none");
}

TEST_F(TextureTest, FlushedTexturesComeBackOnTheNextBind)
{
    GPUTexture* t = testsupport::MakeTexture(8, 8);
    const gpu::Handle first = testsupport::HandleOf(t);
    // Only the device texture is released. The CPU pixels stay, and the next bind builds a new
    // device texture.
    Graphics::FlushTexture(t);
    EXPECT_EQ(t->device, nullptr);
    EXPECT_EQ(device_->textures.count(first), 0u) << "released";
    Graphics::SetTexture(0, t);
    EXPECT_NE(testsupport::HandleOf(t), 0u);
    EXPECT_NE(t->cpuPixels, nullptr);
}

TEST_F(TextureTest, UploadTextureRectClipsToTheTexture)
{
    GPUTexture* t = testsupport::MakeTexture(4, 4);
    // Changes the CPU copy of the bottom right pixel, index 3 x 4 + 3 = 15. The device sees it
    // only after the upload.
    t->cpuPixels[3 * 4 + 3] = 0xFF123456;
    // The rectangle runs past the 4 x 4 edge; clipping leaves the corner that holds pixel 15.
    EXPECT_TRUE(Graphics::UploadTextureRect(t, 2, 2, 10, 10));
    EXPECT_EQ(Record(t).pixels[15], 0xFF123456u);
    GPUTexture* target = Graphics::CreateTexture(4, 4, 0, kCreateRenderTarget, 6);
    EXPECT_FALSE(Graphics::UploadTextureRect(target, 0, 0, 1, 1)) << "no CPU copy";
}

TEST_F(TextureTest, EmbeddedImagesMakeTexturesThroughTheRenderer)
{
    EmbeddedImages_Init(EmbeddedImages_DefaultTable());
    int32_t w = 0, h = 0;
    // The expected size is read from the PNG itself, so the checks hold if the picture is replaced
    // by one of another size.
    ASSERT_TRUE(Png_GetSize(static_cast<const uint8_t*>(EmbeddedImages_GetData(17)), EmbeddedImages_GetSize(17), &w, &h));
    GPUTexture* splash = EmbeddedImages_CreateTexture(17);
    ASSERT_NE(splash, nullptr);
    // The decoded size is kept on both the texture and its device side, without rounding.
    EXPECT_EQ(splash->width, w);
    EXPECT_EQ(splash->height, h);
    Graphics::SetTexture(0, splash);
    ASSERT_NE(splash->device, nullptr);
    EXPECT_EQ(splash->device->width, w);
    GPUTexture* particle = EmbeddedImages_CreateTexture(1);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->width, 64);
    // Valid indices run from 0 to kEmbeddedImageCount - 1; the values just outside at either end
    // give null.
    EXPECT_EQ(EmbeddedImages_CreateTexture(kEmbeddedImageCount), nullptr);
    EXPECT_EQ(EmbeddedImages_CreateTexture(-1), nullptr);
    // The table's blocks are not freed with the textures.
    Graphics::FreeTexture(splash);
    Graphics::FreeTexture(particle);
    EXPECT_TRUE(EmbeddedImages_Contains(EmbeddedImages_GetData(17)));
}

}  // namespace
