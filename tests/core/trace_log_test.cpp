/*
 * Checks the trace log's output byte for byte against records built by hand, first with no file
 * attached and then at three buffer sizes. The file is read after Detach, so records still held in
 * a buffer are compared as well.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/trace_log.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A record is the four-byte tag, the text length in four bytes with the lowest first, then the
// text without a terminator. A length of 511 becomes FF 01 00 00.
std::string Record(const char* tag, const std::string& text)
{
    std::string r(tag, 4);
    uint32_t n = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return r + text;
}

TEST(TraceLog, UnattachedWritesNothing)
{
    TraceLog log;
    log.WriteEvent("%s", "x");
    log.WriteName("y");
    EXPECT_FALSE(log.Attached());
}

class TraceLogFile : public ::testing::TestWithParam<size_t> {};

TEST_P(TraceLogFile, RecordsNamesOnceAndCutsEventsAt511)
{
    // Process id and buffer size keep concurrent runs and parameters off each other's file.
    std::string path = ::testing::TempDir() + "trace" + std::to_string(getpid()) + "_" + std::to_string(GetParam());
    std::remove(path.c_str());
    TraceLog log;
    log.Attach(path, GetParam());
    log.WriteName("WAD file");
    log.WriteName("WAD file");
    log.WriteEvent("SwitchRoom to %s", "rm_start");
    std::string longText(600, 'e');
    log.WriteEvent("%s", longText.c_str());
    log.Detach();
    EXPECT_EQ(ReadFile(path), Record("NAME", "WAD file") + Record("EVNT", "SwitchRoom to rm_start") +
                                  Record("EVNT", std::string(511, 'e')));
    std::remove(path.c_str());
}

// Unbuffered, a small buffer that single records overflow, and a large one.
INSTANTIATE_TEST_SUITE_P(Buffering, TraceLogFile, ::testing::Values(0u, 16u, 4096u));

}  // namespace
