// Extension packages: the EXTN reader over files our writer makes (and bad
// ones), defining the functions through the external-call table, the id
// lookups, the initialisation entry and the init/final functions, with the
// test extension library copied into a throw-away game folder.
#include <gtest/gtest.h>

#include <korvelt_extension.h>

#include <cstring>

#include "extension_test_env.h"
#include "extensions_chunk_writer.h"
#include "game/data_file.h"
#include "net/extension_packages.h"
#include "support/raised_message.h"

namespace {

using kvtool::ExtensionFileSpec;
using kvtool::ExtensionFunctionSpec;
using kvtool::ExtensionPackageSpec;

// A data file holding the packages, and where its EXTN chunk lies.
struct PackedFile {
    std::vector<uint8_t> bytes;
    // Its data member is an offset into bytes and not a pointer, so it stays valid when a
    // PackedFile is copied and the copy's bytes are changed.
    ChunkRef chunk;
};

PackedFile Pack(std::vector<ExtensionPackageSpec> packages)
{
    kvtool::DataFileWriter w;
    kvtool::SetExtensionsChunk(w, std::move(packages));
    PackedFile file;
    std::string error;
    EXPECT_TRUE(w.Build(&file.bytes, &error)) << error;
    ChunkWalker walker(file.bytes.data(), file.bytes.size());
    // The walker writes every chunk it meets into file.chunk, so returning at the match leaves the
    // right one there. Without a match the test is marked as failed and the file is still
    // returned.
    while (walker.Next(&file.chunk, &error))
        if (std::memcmp(file.chunk.tag, "EXTN", 4) == 0) return file;
    ADD_FAILURE() << "no EXTN chunk";
    return file;
}

bool Load(const PackedFile& f, std::string* error)
{
    return EXTN_Load(f.bytes.data(), f.bytes.size(), f.chunk.data, f.chunk.size, error);
}

// The defaults describe a function without arguments that returns a number: kind 2 is a number,
// kind 1 a text.
ExtensionFunctionSpec Fn(const std::string& name, uint32_t id, const std::string& symbol,
                         std::vector<uint32_t> kinds = {}, uint32_t result = 2)
{
    ExtensionFunctionSpec f;
    f.name = name;
    f.id = id;
    f.externalName = symbol;
    f.argumentKinds = std::move(kinds);
    f.resultKind = result;
    return f;
}

// Builds a package with a single file, named like the library the fixture copies. The init and
// final names refer to functions by their name in the package, not by their symbol in the library.
ExtensionPackageSpec Package(const std::string& name, std::vector<ExtensionFunctionSpec> functions,
                             const std::string& init = "", const std::string& final = "")
{
    ExtensionPackageSpec p;
    p.name = name;
    ExtensionFileSpec file;
    file.fileName = "testext.so";
    file.initName = init;
    file.finalName = final;
    file.functions = std::move(functions);
    p.files.push_back(std::move(file));
    return p;
}

double CallPackageFunction(int32_t id, std::vector<double> numbers)
{
    std::vector<RValue> args(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        args[i].real = numbers[i];
        args[i].flags = 0;
        args[i].kind = VALUE_REAL;
    }
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    // This entry takes ids shifted by 500000, so function 3 is called as 500003.
    // Extension_CallFunction, used directly in some tests, takes the plain id. The arguments are
    // numbers and need no release.
    EXPECT_TRUE(Extension_CallById(nullptr, nullptr, id + 500000, int32_t(args.size()), args.data(), &result));
    return result.real;
}

class ExtensionPackagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.Make();
        // The copy has to be in place before a test defines its functions, since that is when the
        // library is needed.
        exttest::ExtensionFolders::CopyLibrary(folders.game + "/testext.so");
    }
    void TearDown() override
    {
        // The packages go before the folder that holds their library.
        Extension_FreeAll();
        folders.Remove();
    }
    exttest::ExtensionFolders folders;
};

TEST_F(ExtensionPackagesTest, ChunkReadsPackagesFilesAndFunctionsKeepingSixteenKinds)
{
    ExtensionPackageSpec first = Package("ext_one", {Fn("one_add", 4, "fx_sum2", {2, 2}), Fn("one_join", 7, "fx_join", {1, 1}, 1)},
                                         "one_init", "one_final");
    first.secondName = "second";
    ExtensionPackageSpec absent;
    absent.present = false;
    std::vector<uint32_t> twenty(20, 2);
    // Indexes 15 and 16 lie on either side of the limit: the first is the last kind that is kept,
    // the second the first one dropped.
    twenty[15] = 1;
    twenty[16] = 1;
    ExtensionPackageSpec wide = Package("ext_wide", {Fn("wide", 9, "fx_sum16", twenty)});
    // The absent file goes in front, so the test also shows that the real file keeps its position
    // at index 1.
    wide.files.insert(wide.files.begin(), ExtensionFileSpec{});
    wide.files.front().present = false;
    std::string error;
    ASSERT_TRUE(Load(Pack({first, absent, wide}), &error)) << error;

    const auto& packages = Extension_Packages();
    ASSERT_EQ(packages.size(), 3u);
    ASSERT_TRUE(packages[0]);
    // An absent package keeps its place as a null entry, so code walking the list must check each
    // pointer. An absent file record, further down, gives an empty object instead.
    EXPECT_FALSE(packages[1]);
    EXPECT_EQ(packages[0]->name, "ext_one");
    EXPECT_EQ(packages[0]->secondName, "second");
    const CExtensionFile& file = *packages[0]->files.at(0);
    EXPECT_EQ(file.fileName, "testext.so");
    EXPECT_EQ(file.initName, "one_init");
    EXPECT_EQ(file.finalName, "one_final");
    EXPECT_TRUE(file.constants.empty());
    ASSERT_EQ(file.functions.size(), 2u);
    EXPECT_EQ(file.functions[1]->name, "one_join");
    EXPECT_EQ(file.functions[1]->externalName, "fx_join");
    EXPECT_EQ(file.functions[1]->id, 7);
    EXPECT_EQ(file.functions[1]->resultKind, 1);
    EXPECT_EQ(file.functions[1]->argumentKinds[0], 1);

    // An absent file record leaves a fresh file; 20 kinds keep the first 16.
    ASSERT_EQ(packages[2]->files.size(), 2u);
    EXPECT_TRUE(packages[2]->files[0]->fileName.empty());
    const CExtensionFunction& w = *packages[2]->files[1]->functions.at(0);
    // The count stays at 20 although only 16 kinds are stored, so it must not be used alone as the
    // bound when reading argumentKinds.
    EXPECT_EQ(w.argumentCount, 20);
    EXPECT_EQ(w.argumentKinds[14], 2);
    EXPECT_EQ(w.argumentKinds[15], 1);
}

// Every bad offset or count fails the load naming EXTN and leaves no packages.
TEST_F(ExtensionPackagesTest, BadRecordsFailNamingTheChunkOffsetAndField)
{
    const PackedFile good = Pack({Package("ext", {Fn("f", 1, "fx_sum0")}, "init")});
    // Follows the offsets down to the first function. The chunk starts with the package count,
    // then the package offsets. A package has its file count at 12 and its first file offset at
    // 16, and a file has its function count at 16 and its first function offset at 20. All these
    // offsets count from the start of the data file, not of the chunk or record.
    const uint32_t data = uint32_t(good.chunk.data);
    auto word = [&](const std::vector<uint8_t>& b, size_t at) { return ReadLE32(b.data() + at); };
    const uint32_t package = word(good.bytes, data + 4);
    const uint32_t file = word(good.bytes, package + 16);
    const uint32_t function = word(good.bytes, file + 20);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* field;
    };
    // Still positive as a signed 32-bit number, so a test for negative values would not catch it.
    // The reader has to compare it with the file's size.
    const uint32_t huge = 0x7FFFFFF0u;
    // Each row replaces one 32-bit word and names the field the error must mention. An absent
    // function is an error, although absent packages and files are accepted. The limit
    // kExtensionMaxId is itself refused, so valid ids lie below it.
    const Case cases[] = {
        {"package count past the chunk", data, 1000, "package count"},
        {"package record outside the file", data + 4, huge, "package name"},
        {"name offset outside the file", package, huge, "package name"},
        {"file count past the file", package + 12, huge, "file count"},
        {"file record outside the file", package + 16, huge, "file name"},
        {"function count past the file", file + 16, huge, "function count"},
        {"absent function record", file + 20, 0, "function record"},
        {"function id past the limit", function + 4, kExtensionMaxId, "function id"},
        {"argument count past the file", function + 20, huge, "function argument count"},
        {"external name past the end", function + 16, uint32_t(good.bytes.size()), "function external name"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so exactly one word is wrong and the error can be
        // tied to it.
        PackedFile bad = good;
        std::memcpy(bad.bytes.data() + c.at, &c.value, 4);
        std::string error;
        EXPECT_FALSE(Load(bad, &error)) << c.what;
        EXPECT_NE(error.find("EXTN"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        // A failed load leaves the list empty, with no half-read package for later lookups to
        // find.
        EXPECT_TRUE(Extension_Packages().empty()) << c.what;
    }
    std::string error;
    // Two bytes cannot hold the 32-bit package count at the start of the chunk.
    EXPECT_FALSE(EXTN_Load(good.bytes.data(), good.bytes.size(), good.chunk.data, 2, &error));
}

TEST_F(ExtensionPackagesTest, PackageWithoutDataIsNamedTempAndANumberBelow999)
{
    // The number can differ from one package to the next, so a single try would say little about
    // its range.
    for (int i = 0; i < 20; ++i) {
        CExtensionPackage p;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        ASSERT_EQ(p.name.rfind("temp", 0), 0u);
        const int n = std::stoi(p.name.substr(4));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 999);
    }
    CExtensionFunction f;
    // The count starts at -1, a value no real argument list has, while the kinds and the result
    // start as numbers.
    EXPECT_EQ(f.argumentCount, -1);
    EXPECT_EQ(f.argumentKinds[15], 2);
    EXPECT_EQ(f.resultKind, 2);
}

// Of two packages sharing an id the tables keep the last defined, while the
// name and count lookups answer from the first.
TEST_F(ExtensionPackagesTest, SharedIdCallsTheLastDefinedAndLooksUpTheFirst)
{
    std::string error;
    ASSERT_TRUE(Load(Pack({Package("ext_a", {Fn("shared_a", 3, "fx_sum2", {2, 2})}),
                           Package("ext_b", {Fn("shared_b", 3, "fx_sum1", {2}), Fn("plain", 5, "fx_sum0")})}),
                     &error))
        << error;
    ASSERT_TRUE(Extension_DefineNative());
    // Both names lead to id 3, so the name lookup alone does not tell which of the two functions a
    // call will run.
    EXPECT_EQ(Extension_FindFunction("shared_a"), 3);
    EXPECT_EQ(Extension_FindFunction("shared_b"), 3);
    EXPECT_EQ(Extension_FindFunction("plain"), 5);
    EXPECT_EQ(Extension_FindFunction("Plain"), -1);
    // The count comes from shared_a, which takes two arguments, while the call below runs shared_b
    // with one. For a shared id the two answers do not belong together.
    EXPECT_EQ(Extension_GetArgCount(3), 2);
    EXPECT_EQ(Extension_GetArgCount(5), 0);
    // -100 stands for an id no package has, which keeps it apart from the negative counts a
    // function may carry.
    EXPECT_EQ(Extension_GetArgCount(4), -100);
    EXPECT_EQ(CallPackageFunction(3, {7.0}), 7.0);  // fx_sum1
    EXPECT_EQ(CallPackageFunction(5, {}), 42.0);
    // Ids without a function are not called.
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    // Id 4 is a gap between the defined 3 and 5, 6 lies above the highest one, and -1 is what a
    // failed name lookup returns. All three must be refused and not reach a neighbour.
    EXPECT_FALSE(Extension_CallFunction(nullptr, nullptr, 4, 0, nullptr, &result));
    EXPECT_FALSE(Extension_CallFunction(nullptr, nullptr, 6, 0, nullptr, &result));
    EXPECT_FALSE(Extension_CallFunction(nullptr, nullptr, -1, 0, nullptr, &result));
}

TEST_F(ExtensionPackagesTest, ArgCountTakesTheFirstNonNegativeElseTheLastFound)
{
    auto add = [](int32_t id, int32_t count) {
        auto p = std::make_unique<CExtensionPackage>();
        p->SetFileCount(1);
        p->files[0]->SetFunctionCount(1);
        p->files[0]->functions[0]->id = id;
        p->files[0]->functions[0]->argumentCount = count;
        Extension_AddPackage(std::move(p));
    };
    // For id 8 the lookup passes over -1 and stops at 4, so the later 6 is not seen. Id 9 has only
    // negative counts, so the search runs to the end and the last one, -3, is the answer.
    add(8, -1);
    add(8, 4);
    add(8, 6);
    add(9, -1);
    add(9, -3);
    // A null package is allowed in the list, and the lookups below must step over it.
    Extension_AddPackage(nullptr);
    EXPECT_EQ(Extension_GetArgCount(8), 4);
    EXPECT_EQ(Extension_GetArgCount(9), -3);
    EXPECT_EQ(Extension_GetArgCount(10), -100);
}

TEST_F(ExtensionPackagesTest, InitialiseEntryGetsTheWholeTableWithSlot31Null)
{
    std::string error;
    ASSERT_TRUE(Load(Pack({Package("ext", {Fn("table_size", 1, "fx_table_size"), Fn("slot31", 2, "fx_slot31_null"),
                                           Fn("initialised", 3, "fx_initialised"),
                                           Fn("roundtrip", 4, "fx_array_roundtrip", {2, 2})})}),
                     &error))
        << error;
    ASSERT_TRUE(Extension_DefineNative());
    // The library reports the size it was given, so this compares its view of the table with the
    // host's own struct.
    EXPECT_EQ(CallPackageFunction(1, {}), double(sizeof(QvTrovikInterface)));
    EXPECT_EQ(sizeof(QvTrovikInterface), 71 * sizeof(void*));
    EXPECT_EQ(CallPackageFunction(2, {}), 1.0);
    // The file has four functions, but its initialise entry runs once and not once per function.
    EXPECT_EQ(CallPackageFunction(3, {}), 1.0);  // once for the file
    EXPECT_EQ(CallPackageFunction(4, {3.0, 8.5}), 9.5);
    EXPECT_NE(folders.output.text.find("extension table of 568 bytes, slot 31 null\n"), std::string::npos)
        << folders.output.text;
}

TEST_F(ExtensionPackagesTest, PellixGamesPackageContributesNothing)
{
    std::string error;
    ASSERT_TRUE(Load(Pack({Package("PellixGames", {Fn("pg_fn", 2, "fx_sum0")}, "pg_init")}), &error)) << error;
    ASSERT_TRUE(Extension_DefineNative());
    // The load succeeds, yet the package's place holds null once the functions are defined, so its
    // names, ids and counts are unknown to every lookup below.
    EXPECT_FALSE(Extension_Packages().at(0));
    EXPECT_EQ(Extension_FindFunction("pg_fn"), -1);
    EXPECT_EQ(Extension_GetArgCount(2), -100);
    EXPECT_EQ(Extension_ExternalIndex(2), -1);
    // The library prints this line when its initialise entry runs, so its absence shows that the
    // entry was not called for this package.
    EXPECT_EQ(folders.output.text.find("extension table"), std::string::npos);
    // No function is named pg_init, so a package that was kept would raise an error here. Success
    // means there was nothing to initialise.
    EXPECT_TRUE(Extension_RunInitFunctions());
}

TEST_F(ExtensionPackagesTest, InitAndFinalFunctionsRunThePackageFunction)
{
    std::string error;
    ASSERT_TRUE(Load(Pack({Package("ext", {Fn("ext_init", 1, "fx_ext_init"), Fn("ext_final", 2, "fx_ext_final")},
                                   "ext_init", "ext_final")}),
                     &error))
        << error;
    ASSERT_TRUE(Extension_DefineNative());
    EXPECT_TRUE(Extension_RunInitFunctions());
    EXPECT_NE(folders.output.text.find("fx_ext_init ran\n"), std::string::npos);
    // The captured output only grows, so the final function's line has to be missing now for its
    // presence after the final run to prove anything.
    EXPECT_EQ(folders.output.text.find("fx_ext_final ran\n"), std::string::npos);
    EXPECT_TRUE(Extension_RunFinalFunctions());
    EXPECT_NE(folders.output.text.find("fx_ext_final ran\n"), std::string::npos);
}

TEST_F(ExtensionPackagesTest, MissingInitOrFinalFunctionRaises)
{
    std::string error;
    ASSERT_TRUE(Load(Pack({Package("ext", {Fn("other", 1, "fx_sum0")}, "no_such_init", "no_such_final")}), &error))
        << error;
    // A wrong init or final name does not stop the definition. It shows up only when the functions
    // are run, and then as a raised error and not as a false result.
    ASSERT_TRUE(Extension_DefineNative());
    EXPECT_EQ(testsupport::RaisedMessage([] { Extension_RunInitFunctions(); }),
              "Could not locate initialization function no_such_init");
    EXPECT_EQ(testsupport::RaisedMessage([] { Extension_RunFinalFunctions(); }),
              "Could not locate finalization function no_such_final");
}

}  // namespace
