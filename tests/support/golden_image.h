// Golden-image comparison for rendering tests: RGBA8 images read and written
// as PNG, compared with a per-channel tolerance and a bounded number of
// differing pixels.
//
// On a mismatch the actual image and a difference image (differing pixels
// red on a dimmed copy of the golden) are written beside the build, under
// <build>/golden-failures/, and their paths are part of the failure message.
// KORVELT_UPDATE_GOLDENS=1 in the environment rewrites the golden instead
// (the assertion then passes and says so).
#pragma once

#include <gtest/gtest.h>

#include "image_compare.h"

#include <string>

namespace testsupport {

// The images and their comparison are the image compare command's.
using Image = kvtool::Image;
using kvtool::ReadPng;
using kvtool::WritePng;
using GoldenTolerance = kvtool::ImageTolerance;

// `name` is the golden's file name under tests/<area>/golden/.
testing::AssertionResult MatchesGolden(const Image& actual, const std::string& area, const std::string& name,
                                       GoldenTolerance tolerance = {});

}  // namespace testsupport
