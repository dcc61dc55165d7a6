// Shared set-up of the data-file tests: writes a file with the data-file
// writer, loads it with the program's own reader and captures the consoles.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "data_file_writer.h"
#include "game/chunk_dispatch.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/header_flags.h"
#include "game/object_definitions.h"
#include "gfx/texture_table.h"
#include "objmodel/standard_setup.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/variable_names.h"

class DataFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        CollectorThreadWanted = false;
        CommandLine_Reset();
        ClearBuiltinFunctions();
        Console_EnableStartupOutput();
        Texture_FreeAll();
    }
    void TearDown() override
    {
        FreeGameData();
        Objects_Free();  // a loaded OBJT outlives the image; the next test starts without it
        ResetObjectModelGlobals();  // a file with the object-model flag made the standard prototypes
        GC_RunShutdownResets();     // and the owners' cached prototypes go with the test's objects
        Texture_FreeAll();
        ClearBuiltinFunctions();
        GlobalObject = nullptr;
        RootObjectContainer = nullptr;
        GameVersion2Flag = false;
        InfoFlag15 = false;
        CommandLine_Reset();
        Console_Reset();
        CollectorThreadWanted = true;
    }
    // Takes the bytes as the loaded image (a tracked copy, as TrovikLoadGame makes).
    void Load(const std::vector<uint8_t>& bytes)
    {
        FreeGameData();
        g_GameData.image = static_cast<uint8_t*>(KV_ALLOC(bytes.size() + 1, false));
        std::memcpy(g_GameData.image, bytes.data(), bytes.size());
        g_GameData.size = bytes.size();
    }
    std::vector<uint8_t> Build(kvtool::DataFileWriter& w)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(w.Build(&bytes, &error)) << error;
        return bytes;
    }
    // Scan and walk with both consoles captured; the walk's result.
    bool ScanAndWalk(std::string* out, std::string* err)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = ScanGameHeader(g_GameData.image, g_GameData.size) && LoadGameData();
        *out = testing::internal::GetCapturedStdout();
        *err = testing::internal::GetCapturedStderr();
        return ok;
    }
    static std::string ExceptionText(const QvZSLException& e)
    {
        return e.Message();
    }
};
