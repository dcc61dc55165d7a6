// korvelt-image-compare: compares a PNG image with its golden, as the
// rendering tests do, for the end-to-end game runner.
//
//   korvelt-image-compare <golden.png> <actual.png> <difference.png> [channel [pixels]]
//
// channel: the largest difference of one channel that still matches [2];
// pixels: how many pixels may differ by more [0]. Exit status 0 when the
// images match, 1 when they differ (the difference image is written: the
// differing pixels red on a dimmed copy of the golden), 2 when an image
// cannot be read or the arguments are wrong.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "image_compare.h"

namespace {

bool ReadCount(const char* text, int* out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 1 << 24) return false;
    *out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    kvtool::ImageTolerance tolerance;
    if (argc < 4 || argc > 6 || (argc > 4 && !ReadCount(argv[4], &tolerance.channel)) ||
        (argc > 5 && !ReadCount(argv[5], &tolerance.differingPixels))) {
        std::fprintf(stderr, "usage: korvelt-image-compare <golden.png> <actual.png> <difference.png> "
                             "[channel [pixels]]\n");
        return 2;
    }
    kvtool::Image golden, actual;
    std::string error;
    if (!kvtool::ReadPng(argv[1], &golden, &error) || !kvtool::ReadPng(argv[2], &actual, &error)) {
        std::fprintf(stderr, "korvelt-image-compare: %s\n", error.c_str());
        return 2;
    }
    const kvtool::ImageComparison result = kvtool::CompareImages(golden, actual, tolerance);
    if (result.matches) return 0;
    std::printf("%s differs from %s: %s\n", argv[2], argv[1], result.why.c_str());
    if (result.sameSize) {
        if (kvtool::WritePng(argv[3], result.difference, &error)) std::printf("difference: %s\n", argv[3]);
        else std::fprintf(stderr, "korvelt-image-compare: %s\n", error.c_str());
    }
    return 1;
}
