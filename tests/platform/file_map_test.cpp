// Mapping a whole file copy-on-write: its bytes, a zero byte after them at
// every length (a whole number of pages too), writes that never reach the
// file, and null for what cannot be mapped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

// The path carries the process id, so test programs running at the same time do not overwrite each
// other's file. The file exists only once a test has called Write.
class FileMapTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = ::testing::TempDir() + "kv_map_" + std::to_string(getpid()); }
    void TearDown() override { std::remove(path_.c_str()); }
    // A failed ASSERT leaves only this helper: the test is marked failed, but its body goes on.
    void Write(const std::vector<char>& bytes)
    {
        FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // An empty vector may hand out a null pointer, so nothing is written; opening with "wb"
        // has already left a file of length zero.
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }
    std::vector<char> Read()
    {
        std::vector<char> bytes;
        FILE* f = std::fopen(path_.c_str(), "rb");
        if (f == nullptr) return bytes;
        // The int keeps a byte of 0xff apart from EOF, which a char could not.
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
        std::fclose(f);
        return bytes;
    }
    std::string path_;
};

TEST_F(FileMapTest, TheBytesAndAZeroAfterThemWhateverTheLengthAndWritesStayInMemory)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // With pages of 4096 bytes, length 4095 leaves one spare byte in its last page for the zero,
    // while 4096 and 12288 leave none, so the zero has to come from memory past the file's pages.
    for (const size_t length : {size_t(1), size_t(3), page - 1, page, page + 1, 3 * page}) {
        std::vector<char> bytes(length);
        for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        Write(bytes);
        size_t size = 0;
        char* data = Platform_MapWholeFile(path_.c_str(), &size);
        ASSERT_NE(data, nullptr) << length;
        EXPECT_EQ(size, length);
        EXPECT_EQ(std::string(data, size), std::string(bytes.begin(), bytes.end())) << length;
        EXPECT_EQ(data[size], 0) << length;
        data[0] = '#';
        data[size - 1] = '#';
        EXPECT_EQ(data[0], '#');
        Platform_UnmapWholeFile(data, size);
        // The file is read after the unmapping, so a change carried back as late as that would
        // show as well.
        EXPECT_EQ(Read(), bytes) << "the file is as it was, " << length;
    }
}

TEST_F(FileMapTest, WhatCannotBeMappedGivesNull)
{
    // Starting from 99 proves that the failing call itself sets the size to 0.
    size_t size = 99;
    EXPECT_EQ(Platform_MapWholeFile((path_ + "_missing").c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);
    Write({});
    size = 99;
    EXPECT_EQ(Platform_MapWholeFile(path_.c_str(), &size), nullptr) << "empty: read instead";
    EXPECT_EQ(size, 0u);
    const std::string folder = path_ + "_folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(Platform_MapWholeFile(folder.c_str(), &size), nullptr);
    rmdir(folder.c_str());
    Platform_UnmapWholeFile(nullptr, 0);  // nothing to unmap
}

}  // namespace
