/*
 * Checks a rendered image against a PNG kept in the source tree and turns the outcome into a gtest
 * result. MatchesGolden either rewrites the golden or reads it and passes both images to the
 * shared comparison. The build tree is touched on a mismatch alone, because FailurePath creates
 * its folder as it builds a path.
 */
#include "support/golden_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace testsupport {

namespace {

std::string GoldenPath(const std::string& area, const std::string& name)
{
    return std::string(KORVELT_SOURCE_DIR) + "/tests/" + area + "/golden/" + name;
}

std::string FailurePath(const std::string& area, const std::string& name, const char* suffix)
{
    const std::string dir = std::string(KORVELT_BUILD_DIR) + "/golden-failures/" + area;
    std::filesystem::create_directories(dir);
    std::string stem = name;
    // The size is tested first because size() - 4 would wrap for a shorter name. "box.png" becomes
    // "box" and then "box.actual.png".
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    return dir + "/" + stem + suffix;
}

}  // namespace

testing::AssertionResult MatchesGolden(const Image& actual, const std::string& area, const std::string& name,
                                       GoldenTolerance tolerance)
{
    const std::string goldenPath = GoldenPath(area, name);
    std::string error;
    const char* update = std::getenv("KORVELT_UPDATE_GOLDENS");
    // Just the exact text "1" rewrites; "0", "true" or an empty value still compares.
    if (update && std::strcmp(update, "1") == 0) {
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
        if (!WritePng(goldenPath, actual, &error)) return testing::AssertionFailure() << error;
        std::printf("golden rewritten: %s\n", goldenPath.c_str());
        return testing::AssertionSuccess();
    }
    Image golden;
    if (!ReadPng(goldenPath, &golden, &error))
        return testing::AssertionFailure() << error << " (KORVELT_UPDATE_GOLDENS=1 writes it)";
    const kvtool::ImageComparison result = kvtool::CompareImages(golden, actual, tolerance);
    if (result.matches) return testing::AssertionSuccess();
    const std::string actualPath = FailurePath(area, name, ".actual.png");
    const std::string diffPath = FailurePath(area, name, ".diff.png");
    std::string writeError;
    // A failed write does not change the outcome: the assertion below reports the comparison's
    // reason either way.
    WritePng(actualPath, actual, &writeError);
    if (result.sameSize) WritePng(diffPath, result.difference, &writeError);
    return testing::AssertionFailure() << name << ": " << result.why << "\n  actual: " << actualPath
                                       << "\n  difference: " << diffPath << "\n  golden: " << goldenPath;
}

}  // namespace testsupport
