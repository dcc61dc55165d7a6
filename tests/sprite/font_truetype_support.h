// A throw-away game folder holding Debian's DejaVu Sans, the sandbox pointed
// at it, and a recording device with DebugConsole captured: for the tests of
// fonts added at run time.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/console.h"
#include "core/file_system.h"
#include "data/file_sandbox.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "sprite/font.h"
#include "sprite/font_table.h"
#include "support/gpu_harness.h"
#include "support/recording_console.h"

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class FontGameFolder {
public:
    void SetUp()
    {
        static int counter = 0;
        root_ = ::testing::TempDir() + "korvelt_fonts_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        game_ = root_ + "/game";
        save_ = root_ + "/save";
        ASSERT_TRUE(Directory_Create(game_.c_str()));
        ASSERT_TRUE(Directory_Create(save_.c_str()));
        setenv("KORVELT_SAVE_DIR", save_.c_str(), 1);
        FileSandbox_Reset();
        FileSandbox_SetDataFile((game_ + "/data.win").c_str());
        const std::vector<uint8_t> dejavu = ReadBytes(kDejaVuSans);
        ASSERT_FALSE(dejavu.empty()) << kDejaVuSans << " is missing: install Debian's fonts-dejavu-core";
        WriteBytes(game_ + "/DejaVuSans.ttf", dejavu);
        oldConsole_ = DebugConsole;
        DebugConsole = &console;
    }
    void TearDown()
    {
        DebugConsole = oldConsole_;
        FileSandbox_Reset();
        unsetenv("KORVELT_SAVE_DIR");
        Directory_Delete(root_.c_str());
    }
    const std::string& Game() const { return game_; }
    const std::string& Root() const { return root_; }

    testsupport::RecordingConsole console;

private:
    std::string root_, game_, save_;
    tagIConsole* oldConsole_ = nullptr;
};

class TrueTypeFontTest : public testing::Test {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        folder_.SetUp();
        Font_Init();
        FontTexturePageSize = 1024;
    }
    void TearDown() override
    {
        Font_Free();
        Font_DeleteDefault();
        Texture_FreeAll();
        folder_.TearDown();
    }
    // Draws a few quads and forgets them, so the device state is clean and
    // the batch has grown: later quads of one texture share a batch until
    // something flushes it.
    void CleanState(const CFontKV& font)
    {
        void* v = Graphics::AllocVerts(kPrimTriangleList, Texture_GetGPUTexture(font.CacheTexture()), kFormatTextured, 60);
        std::memset(v, 0, 60 * 24);
        Graphics::Flush();
        Graphics::Flush();  // sends what the draw left dirty
        device_->draws.clear();
    }
    FontGameFolder folder_;
    gpu::RecordingDevice* device_ = nullptr;
};
