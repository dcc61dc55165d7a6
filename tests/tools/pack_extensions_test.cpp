// korvelt-pack's "extensions" section: packages, files and functions written
// as the EXTN emitter writes them and read back by the runtime's reader;
// wrong entries refused with their manifest path.
#include <gtest/gtest.h>

#include <cstring>

#include "data_file_writer.h"
#include "extensions_chunk_writer.h"
#include "game/data_file.h"
#include "net/extension_packages.h"
#include "pack_manifest.h"

namespace {

// Drives manifests through the pack loader and writer and, when they are good, through the
// runtime's EXTN loader, which fills the package table the first test inspects. PackExtensions
// runs two steps, manifest load and image build, and stops at the first that fails, leaving its
// reason in the error string. ReadExtensions then finds the chunk in the built image and loads it.
// The package table belongs to the process and not to a test, so the test that fills it ends with
// Extension_FreeAll.
bool PackExtensions(const std::string& manifest, std::vector<uint8_t>* out, std::string* error)
{
    kvtool::DataFileWriter w;
    if (!kvtool::LoadPackManifest(manifest, ".", &w, error)) return false;
    return w.Build(out, error);
}

// False means either that EXTN_Load refused the chunk or that the walk ended without meeting one,
// so an image that lacks the section fails the read-back test too.
bool ReadExtensions(const std::vector<uint8_t>& image, std::string* error)
{
    ChunkWalker walker(image.data(), image.size());
    ChunkRef chunk;
    while (walker.Next(&chunk, error))
        if (std::memcmp(chunk.tag, "EXTN", 4) == 0)
            return EXTN_Load(image.data(), image.size(), chunk.data, chunk.size, error);
    return false;
}

TEST(PackExtensions, SectionIsReadBackByTheRuntime)
{
    std::vector<uint8_t> packed;
    std::string error;
    ASSERT_TRUE(PackExtensions(R"({"extensions": [{"name": "ext_one", "secondName": "two", "files": [
        {"file": "ext.so", "init": "ext_init", "final": "ext_final", "kind": 1, "functions": [
          {"name": "ext_init", "id": 1},
          {"name": "ext_join", "id": 2, "external": "fx_join", "callType": 12,
           "args": ["string", "real"], "result": "string"}]}]}]})",
                     &packed, &error))
        << error;
    ASSERT_TRUE(ReadExtensions(packed, &error)) << error;
    const auto& packages = Extension_Packages();
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0]->name, "ext_one");
    EXPECT_EQ(packages[0]->secondName, "two");
    EXPECT_EQ(packages[0]->thirdName, "");
    const CExtensionFile& file = *packages[0]->files.at(0);
    EXPECT_EQ(file.fileName, "ext.so");
    EXPECT_EQ(file.initName, "ext_init");
    EXPECT_EQ(file.finalName, "ext_final");
    ASSERT_EQ(file.functions.size(), 2u);
    EXPECT_EQ(file.functions[0]->externalName, "ext_init");  // the name when not given
    EXPECT_EQ(file.functions[0]->argumentCount, 0);
    const CExtensionFunction& join = *file.functions[1];
    EXPECT_EQ(join.id, 2);
    EXPECT_EQ(join.externalName, "fx_join");
    EXPECT_EQ(join.callType, 12);
    EXPECT_EQ(join.argumentCount, 2);
    // Kind names become numbers in the order the arguments are listed: "string" is 1 and "real" is
    // 2. The result uses the same numbers, hence 1 again below.
    EXPECT_EQ(join.argumentKinds[0], 1);
    EXPECT_EQ(join.argumentKinds[1], 2);
    EXPECT_EQ(join.resultKind, 1);
    Extension_FreeAll();
}

TEST(PackExtensions, WrongEntriesAreRefusedWithTheirPath)
{
    struct Case {
        const char* manifest;
        const char* path;
    };
    // Indices in the paths count from 0. The id case shows that -1 is refused, and the "colour"
    // case that a misspelt or foreign member is an error and is not skipped.
    const Case cases[] = {
        {R"({"extensions": [{"files": []}]})", "extensions[0].name"},
        {R"({"extensions": [{"name": "e", "files": [{"init": "x"}]}]})", "extensions[0].files[0].file"},
        {R"({"extensions": [{"name": "e", "files": [{"file": "a.so", "functions": [{"name": "f", "args": ["int"]}]}]}]})",
         "extensions[0].files[0].functions[0].args"},
        {R"({"extensions": [{"name": "e", "files": [{"file": "a.so", "functions": [{"name": "f", "result": 3}]}]}]})",
         "extensions[0].files[0].functions[0].result"},
        {R"({"extensions": [{"name": "e", "files": [{"file": "a.so", "functions": [{"name": "f", "id": -1}]}]}]})",
         "extensions[0].files[0].functions[0].id"},
        {R"({"extensions": [{"name": "e", "colour": 1}]})", "extensions[0].colour"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> packed;
        std::string error;
        EXPECT_FALSE(PackExtensions(c.manifest, &packed, &error)) << c.manifest;
        // Looks for the path anywhere in the message, so the wording around it may change without
        // touching this table.
        EXPECT_NE(error.find(c.path), std::string::npos) << c.manifest << ": " << error;
    }
}

}  // namespace
