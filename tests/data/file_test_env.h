// A throw-away game folder and save area for the file tests.
//
// Layout under a fresh folder in the test temp folder:
//   game/        the game folder (holds "data.win"), also the current folder
//   save/        the save area, given through KORVELT_SAVE_DIR
//   outside/     a folder games may not reach
// The fixture captures the DebugConsole, registers the file built-ins, and
// restores the current folder, the console, the environment and the sandbox
// afterwards, deleting everything it made.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/console.h"
#include "core/file_system.h"
#include "core/value.h"
#include "data/builtins_file.h"
#include "data/file_sandbox.h"
#include "data/file_slots.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "support/file_bytes.h"
#include "support/temp_game_folders.h"
#include "support/recording_console.h"
#include "support/raised_message.h"

// Own namespace: other suites of this test program have helpers of their own.
namespace file_test {

using testsupport::RecordingConsole;

// A script value built for a call; owns its string reference.
struct Arg {
    RValue value{};
    explicit Arg(double v) { value.kind = VALUE_REAL; value.real = v; }
    explicit Arg(const char* text) { value.kind = VALUE_UNDEFINED; CreateStringValue(&value, text); }
    explicit Arg(const std::string& text) : Arg(text.c_str()) {}
    Arg(const Arg& other) { value.kind = VALUE_UNDEFINED; CopyValue(&value, &other.value); }
    Arg& operator=(const Arg&) = delete;
    ~Arg() { ReleaseValue(&value); }
};

struct CallResult {
    RValue value{};
    std::string error;  // the runtime error raised, empty when none
    CallResult() { value.kind = VALUE_UNDEFINED; }
    CallResult(const CallResult& other) : error(other.error) { value.kind = VALUE_UNDEFINED; CopyValue(&value, &other.value); }
    CallResult& operator=(const CallResult&) = delete;
    ~CallResult() { ReleaseValue(&value); }
    double Real() const { return value.Kind() == VALUE_REAL ? value.real : -12345; }
    std::string Text() const
    {
        if (value.Kind() != VALUE_STRING) return "<not a string>";
        return value.str && value.str->text ? value.str->text : "";
    }
};

class FileTestEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(folders_.Enter("korvelt_files_"));
        root_ = folders_.root;
        game_ = folders_.game;
        save_ = folders_.save;
        outside_ = folders_.outside;
        oldConsole_ = DebugConsole;
        DebugConsole = &console_;
        ClearBuiltinFunctions();
        InitFileFunctions();
    }

    void TearDown() override
    {
        InitFileFunctions();  // drops open slots and the INI document
        FileSlots_Clear();
        ClearBuiltinFunctions();
        DebugConsole = oldConsole_;
        folders_.Leave();
    }

    static void WriteFile(const std::string& path, const std::string& bytes) { testsupport::WriteFileBytes(path, bytes); }

    static std::string ReadFile(const std::string& path) { return testsupport::ReadFileBytes(path, "<missing>"); }

    static CallResult Call(const char* name, std::vector<Arg> args = {})
    {
        CallResult out;
        int32_t index = -1;
        if (!FindFunctionByName(name, &index)) {
            ADD_FAILURE() << "no built-in " << name;
            return out;
        }
        std::vector<RValue> raw;
        for (const Arg& a : args) raw.push_back(a.value);
        out.error = testsupport::RaisedMessage([&] {
            BuiltinFunctionAt(index)->handler(out.value, nullptr, nullptr, static_cast<int32_t>(raw.size()),
                                              raw.empty() ? nullptr : raw.data());
        });
        return out;
    }

    std::string TakeConsole()
    {
        std::string text = console_.text;
        console_.text.clear();
        return text;
    }

    std::string root_, game_, save_, outside_;
    RecordingConsole console_;

private:
    testsupport::TempGameFolders folders_;
    tagIConsole* oldConsole_ = nullptr;
};

}  // namespace file_test
