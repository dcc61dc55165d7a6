// Extraction of archives the tests make with libzip, into the save area of a
// throw-away game (file_test_env.h). Names that would leave the destination
// are refused, whatever way they try.
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/zip_unzip.h"
#include "file_test_env.h"
#include "platform/library_binding.h"
#include "support/recording_console.h"

namespace {

using file_test::FileTestEnv;

// Builds small zip files on disk, runs ZipUnzip on them, and checks the returned count, the files
// left behind and the console text. In the fixture, Archive writes the entries through MakeArchive
// to one fixed path, and ClaimSize may then alter that file before extraction. The returned count
// covers entries handled, not files written: refused, empty and folder entries count too, so a
// refusal shows only in the console text and in the absent file. The last two tests need no
// fixture: one runs ZipUnzip in a child process, the other calls the name check directly.
struct Entry {
    std::string name;
    std::string bytes;
    // When true, MakeArchive uses only the name and ignores bytes.
    bool folder = false;
};

// Writes an archive of the entries (folders as folder entries).
void MakeArchive(const std::string& path, const std::vector<Entry>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE discards an archive already at this path; without it, a test that calls Archive
    // in a loop would add to the previous round's entries.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT leaves only this function, which must return void for it; Archive still
    // hands back the path afterwards.
    ASSERT_NE(archive, nullptr) << error;
    for (const Entry& e : entries) {
        if (e.folder) {
            ASSERT_GE(zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0) << e.name;
            continue;
        }
        // libzip copies nothing here: the bytes live until zip_close.
        zip_source_t* source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        ASSERT_NE(source, nullptr);
        // On success the archive owns the source, so it is not freed here. Without an overwrite
        // flag libzip rejects a name already present, so the entries of one list need distinct
        // names.
        ASSERT_GE(zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << e.name;
    }
    // The file is written only here, while the caller's entries are still alive.
    ASSERT_EQ(zip_close(archive), 0);
}

class ZipUnzipTest : public FileTestEnv {
protected:
    std::string Archive(const std::vector<Entry>& entries)
    {
        const std::string path = game_ + "/archive.zip";
        MakeArchive(path, entries);
        return path;
    }
    std::string Dest() const { return save_ + "/out"; }

    // Sets the uncompressed size the central directory records for every entry,
    // as a damaged or hostile archive may claim.
    void ClaimSize(const std::string& path, uint32_t size)
    {
        std::string bytes = ReadFile(path);
        size_t at = 0;
        int patched = 0;
        while ((at = bytes.find("PK\x01\x02", at)) != std::string::npos) {
            // The uncompressed size lies 24 bytes into a central directory header as four
            // little-endian bytes, so 100 becomes 64 00 00 00 in hex. The copy uses host byte
            // order and so relies on a little-endian machine.
            std::memcpy(&bytes[at + 24], &size, 4);
            // Steps past this signature, or find would return the same header for ever.
            at += 4;
            ++patched;
        }
        ASSERT_GT(patched, 0);
        WriteFile(path, bytes);
    }
};

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

TEST_F(ZipUnzipTest, WritesFilesIntoTheirFoldersAndCountsEveryEntry)
{
    const std::string archive = Archive({{"a/", "", true}, {"a/b.txt", "inside"}, {"top.txt", "top"}});
    EXPECT_EQ(ZipUnzip(archive.c_str(), Dest().c_str()), 3);
    EXPECT_EQ(ReadFile(Dest() + "/a/b.txt"), "inside");
    EXPECT_EQ(ReadFile(Dest() + "/top.txt"), "top");
    EXPECT_EQ(TakeConsole(), "");
}

TEST_F(ZipUnzipTest, EmptyFileIsCountedAndNotWritten)
{
    const std::string archive = Archive({{"empty.txt", ""}, {"full.txt", "x"}});
    EXPECT_EQ(ZipUnzip(archive.c_str(), Dest().c_str()), 2);
    EXPECT_FALSE(Exists(Dest() + "/empty.txt"));
    EXPECT_EQ(ReadFile(Dest() + "/full.txt"), "x");
}

TEST_F(ZipUnzipTest, EntryNamesFoundIgnoringCaseKeepTheirStoredSpelling)
{
    // No folder entry is listed for Mixed, so extraction has to create the parent folder itself.
    const std::string archive = Archive({{"Mixed/Case.TXT", "m"}});
    EXPECT_EQ(ZipUnzip(archive.c_str(), Dest().c_str()), 1);
    EXPECT_EQ(ReadFile(Dest() + "/Mixed/Case.TXT"), "m");
}

// Zip-slip: each name below would land outside the destination folder.
TEST_F(ZipUnzipTest, NamesThatLeaveTheDestinationAreRefused)
{
    const std::string outsideFile = outside_ + "/x";
    const std::vector<std::string> names = {
        "../x",
        "../../outside/x",
        "a/../../x",
        "..\\x",
        "a\\..\\..\\x",
        outsideFile,  // absolute
        "\\abs",
        "..",
    };
    for (const std::string& name : names) {
        // The good entry comes second, to show that a refusal does not stop the rest of the
        // archive.
        const std::string archive = Archive({{name, "evil"}, {"fine.txt", "ok"}});
        EXPECT_EQ(ZipUnzip(archive.c_str(), Dest().c_str()), 2) << name;
        EXPECT_EQ(TakeConsole(), "UNZIP: Failed to write compressed file entry :o\n") << name;
        EXPECT_EQ(ReadFile(Dest() + "/fine.txt"), "ok") << name;
    }
    EXPECT_FALSE(Exists(outsideFile));
    // From save_/out, "../x" and "a/../../x" both resolve to this path, as do their backslash
    // forms once backslashes separate folders.
    EXPECT_FALSE(Exists(save_ + "/x"));
    EXPECT_FALSE(Exists(root_ + "/x"));
}

// A link already in the save area (left by an earlier archive or the game)
// cannot carry an entry elsewhere, by a folder link or a file link.
TEST_F(ZipUnzipTest, SymbolicLinksCannotCarryEntriesOut)
{
    ASSERT_TRUE(Directory_Create(Dest().c_str()));
    ASSERT_EQ(symlink(outside_.c_str(), (Dest() + "/dirlink").c_str()), 0);
    // The target does not exist, so a plain create through this link would make it outside; its
    // absence is checked below.
    ASSERT_EQ(symlink((outside_ + "/target.txt").c_str(), (Dest() + "/filelink.txt").c_str()), 0);
    ASSERT_TRUE(Directory_Create((save_ + "/other").c_str()));
    // This link stays inside the save area, so its refusal shows that the boundary is the
    // destination folder, not the save area.
    ASSERT_EQ(symlink((save_ + "/other").c_str(), (Dest() + "/sideways").c_str()), 0);
    const std::string archive =
        Archive({{"dirlink/evil.txt", "evil"}, {"filelink.txt", "evil"}, {"sideways/evil.txt", "evil"}});
    EXPECT_EQ(ZipUnzip(archive.c_str(), Dest().c_str()), 3);
    EXPECT_FALSE(Exists(outside_ + "/evil.txt"));
    EXPECT_FALSE(Exists(outside_ + "/target.txt"));
    EXPECT_FALSE(Exists(save_ + "/other/evil.txt"));
    const std::string failed = "UNZIP: Failed to write compressed file entry :o\n";
    EXPECT_EQ(TakeConsole(), failed + failed + failed);
}

TEST_F(ZipUnzipTest, TooLongComposedPathIsRefusedNotCut)
{
    // Folders of 40 characters: every segment is a legal name, only the
    // whole is too long. One character less than the limit is written.
    std::string folders;
    while (Dest().size() + 1 + folders.size() + 41 < kZipPathLimit) folders += std::string(40, 'd') + "/";
    // The composed path, slash included, is exactly kZipPathLimit characters, and the next name
    // makes it one longer. If the limit were 100 and Dest 20 characters, the loop would add one
    // folder of 41 and stop, as 20 + 1 + 41 + 41 is over 100; 38 letters f then give 20 + 1 + 41 +
    // 38 = 100.
    const std::string fits = folders + std::string(kZipPathLimit - Dest().size() - 1 - folders.size(), 'f');
    const std::string tooLong = folders + std::string(kZipPathLimit - Dest().size() - folders.size(), 'g');
    const std::string archive = Archive({{fits, "fits"}, {tooLong, "long"}});
    EXPECT_EQ(ZipUnzip(archive.c_str(), Dest().c_str()), 2);
    EXPECT_EQ(ReadFile(Dest() + "/" + fits), "fits");
    EXPECT_FALSE(Exists(Dest() + "/" + tooLong));
    EXPECT_EQ(TakeConsole(), "UNZIP: Failed to write compressed file entry :o\n");
}

TEST_F(ZipUnzipTest, EntryClaimingMoreThanTheLimitIsRefusedBeforeReading)
{
    const std::string archive = Archive({{"big.bin", std::string(1000, 'b')}});
    ClaimSize(archive, uint32_t(kZipEntryLimit + 1));
    EXPECT_EQ(ZipUnzip(archive.c_str(), Dest().c_str()), 1);
    EXPECT_FALSE(Exists(Dest() + "/big.bin"));
    EXPECT_EQ(TakeConsole(), "UNZIP: Failed to write compressed file entry :o\n");
}

TEST_F(ZipUnzipTest, ShortReadWritesWhatWasReadAndSaysSo)
{
    const std::string archive = Archive({{"short.txt", "12345"}});
    // Five bytes are stored but 100 claimed, so the read ends early.
    ClaimSize(archive, 100);
    // The underflow notice goes to standard output, not to the console that TakeConsole reads.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZipUnzip(archive.c_str(), Dest().c_str()), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("read underflow detected"), std::string::npos) << out;
    EXPECT_EQ(ReadFile(Dest() + "/short.txt"), "12345");
}

TEST_F(ZipUnzipTest, MissingOrDamagedArchiveGivesZero)
{
    const std::string missing = game_ + "/missing.zip";
    EXPECT_EQ(ZipUnzip(missing.c_str(), Dest().c_str()), 0);
    EXPECT_EQ(TakeConsole(), "Unable to open " + missing + " for decompression\n");

    const std::string junk = game_ + "/junk.zip";
    // Starts like a zip entry but has no central directory, so opening fails with the same message
    // as a missing file.
    WriteFile(junk, "PK\x03\x04 not an archive at all");
    EXPECT_EQ(ZipUnzip(junk.c_str(), Dest().c_str()), 0);
    EXPECT_EQ(TakeConsole(), "Unable to open " + junk + " for decompression\n");
}

// libzip is opened on the first unzip, once per process: the missing case
// runs in a fresh copy of this program.
TEST(ZipUnzipWithoutLibraryTest, SaysTheLibraryIsMissingAndGivesZero)
{
    // The default style may fork, and the child would then inherit a libzip already loaded by
    // earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, since the parent sees none of its variables. The
    // name is refused before the first unzip, and files starts at -1 so that a 0 must come from
    // ZipUnzip.
    EXPECT_EXIT(
        {
            Library_RefusedName = "libzip.so.4";
            testsupport::RecordingConsole console;
            int32_t files = -1;
            {
                testsupport::ConsoleCapture swap(DebugConsole, console);
                files = ZipUnzip("archive.zip", "out");
            }
            const bool said = console.text.find("The zip library (libzip.so.4) could not be loaded\n") == 0;
            std::exit(files == 0 && said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ZipEntryNameTest, ContainedNames)
{
    // A whole ".." segment is refused even where the path would resolve inside, as in "a/../b";
    // dots that are only part of a name, as in "..a/b", are accepted.
    const struct {
        const char* name;
        bool contained;
    } cases[] = {
        {"a.txt", true},     {"a/b/c.txt", true}, {"a\\b.txt", true},  {"..a/b", true},   {"a../b", true},
        {"./a", true},       {"", false},         {"/a", false},       {"\\a", false},    {"..", false},
        {"a/..", false},     {"a/../b", false},   {"a\\..\\b", false}, {"../a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZipEntryNameIsContained(c.name), c.contained) << c.name;
    EXPECT_FALSE(ZipEntryNameIsContained(nullptr));
}

}  // namespace
