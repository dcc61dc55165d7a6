// Manifest variants: the chosen variant's sections are added to the base,
// the "variants" section never reaches the packer, and a wrong variant is
// refused with the field that is wrong.
#include <gtest/gtest.h>

#include "data_file_writer.h"
#include "pack_json.h"
#include "pack_manifest.h"
#include "pack_variant.h"

namespace {

// Both tables use this row, so the meaning of result depends on the table: kMerges compares it
// with the plain JSON text, which has no spaces and keeps member order, and kErrors with the whole
// error string.
struct VariantCase {
    const char* manifest;
    const char* variant;
    const char* result;  // the merged manifest, or the error
};

// In the second row width goes from 8 to 64 while name, which the variant leaves out, stays.
const VariantCase kMerges[] = {
    // Lists are appended, objects' members replaced, missing sections added.
    {R"({"globalInit": ["a.asm"], "variants": {"shot": {"globalInit": ["b.asm"]}}})", "shot",
     R"({"globalInit":["a.asm","b.asm"]})"},
    {R"({"header": {"name": "g", "width": 8}, "variants": {"big": {"header": {"width": 64}}}})", "big",
     R"({"header":{"name":"g","width":64}})"},
    {R"({"variants": {"shot": {"gameEnd": ["e.asm"]}}})", "shot", R"({"gameEnd":["e.asm"]})"},
    // No variant chosen: the base alone.
    {R"({"globalInit": ["a.asm"], "variants": {"shot": {"globalInit": ["b.asm"]}}})", "",
     R"({"globalInit":["a.asm"]})"},
    {R"({"globalInit": []})", "", R"({"globalInit":[]})"},
};

// The shape of "variants" is checked even when no variant is chosen: the third row passes "" and
// still fails. A chosen name fails as well when the manifest has no such section, as in the first
// row.
const VariantCase kErrors[] = {
    {R"({"globalInit": []})", "shot", R"(manifest: variants: no variant named "shot")"},
    {R"({"variants": {"a": {}}})", "b", R"(manifest: variants: no variant named "b")"},
    {R"({"variants": []})", "", "manifest: variants: not an object"},
    {R"({"variants": {"a": 3}})", "a", "manifest: variants.a: not an object"},
    {R"({"globalInit": [], "variants": {"a": {"globalInit": {"x": 1}}}})", "a",
     "manifest: variants.a.globalInit: does not match the base section's kind (list or object)"},
    {R"({"variants": {"a": {"variants": {}}}})", "a", "manifest: variants.a.variants: variants do not nest"},
};

TEST(PackVariant, ChosenVariantIsAddedToTheBase)
{
    for (const VariantCase& c : kMerges) {
        std::string error;
        kvtool::JsonPtr root = kvtool::ParseJson(c.manifest, &error);
        ASSERT_TRUE(root) << error;
        // The merge edits the tree in place, so the text below is made from the same root that was
        // parsed.
        ASSERT_TRUE(kvtool::ApplyPackVariant(root.get(), c.variant, &error)) << c.manifest << ": " << error;
        EXPECT_STREQ(json_object_to_json_string_ext(root.get(), JSON_C_TO_STRING_PLAIN), c.result) << c.manifest;
    }
}

TEST(PackVariant, WrongVariantsAreRefusedWithTheirPath)
{
    for (const VariantCase& c : kErrors) {
        std::string error;
        kvtool::JsonPtr root = kvtool::ParseJson(c.manifest, &error);
        ASSERT_TRUE(root) << error;
        EXPECT_FALSE(kvtool::ApplyPackVariant(root.get(), c.variant, &error)) << c.manifest;
        EXPECT_EQ(error, c.result) << c.manifest;
    }
}

TEST(PackVariant, PackerReadsTheMergedManifest)
{
    // The base header sets no width, so 800 is what remains when the manifest gives none. Only the
    // four-argument overload takes a variant name.
    const char* manifest = R"({"header": {"name": "g"}, "variants": {"wide": {"header": {"width": 320}}}})";
    kvtool::DataFileWriter base, wide;
    std::string error;
    ASSERT_TRUE(kvtool::LoadPackManifest(manifest, ".", &base, &error)) << error;
    ASSERT_TRUE(kvtool::LoadPackManifest(manifest, ".", "wide", &wide, &error)) << error;
    EXPECT_EQ(base.header.windowWidth, 800);
    EXPECT_EQ(wide.header.windowWidth, 320);
    // No variant is called "tall", so the load must fail as a whole and not fall back to the base.
    EXPECT_FALSE(kvtool::LoadPackManifest(manifest, ".", "tall", &wide, &error));
}

}  // namespace
