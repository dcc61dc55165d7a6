// Whole files as byte strings, for tests that write inputs into temporary
// folders and read back what the program wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace testsupport {

// The file's bytes, or `whenMissing` when it does not open.
inline std::string ReadFileBytes(const std::string& path, const std::string& whenMissing = "")
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return whenMissing;
    std::string out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, got);
    std::fclose(f);
    return out;
}

// Creates or truncates the file and writes the bytes (a test failure when it
// does not open).
inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace testsupport
