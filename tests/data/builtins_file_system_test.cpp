// The file, folder and file-name built-ins over a temporary game folder and
// save area.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/file_find.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "file_test_env.h"
#include "game/command_line.h"

namespace {

using file_test::Arg;
using file_test::CallResult;
using file_test::FileTestEnv;

// Adds a search loop to the environment fixture. The tests write straight into game_, save_ and
// outside_, then check through the built-ins which of the three folders was read or changed.
class FileSystemBuiltinsTest : public FileTestEnv {
protected:
    // Collects the names of one whole search. An empty name marks the end, so the walk leaves the
    // search used up but not closed.
    std::vector<std::string> FindAll(const char* mask, double attributes)
    {
        std::vector<std::string> names;
        for (std::string name = Call("file_find_first", {Arg(mask), Arg(attributes)}).Text(); !name.empty();
             name = Call("file_find_next").Text()) {
            names.push_back(name);
            // Ends the loop if the search never returns an empty name. The check follows the push,
            // so at most 101 names are collected.
            if (names.size() > 100) break;
        }
        return names;
    }
};

TEST_F(FileSystemBuiltinsTest, RegistersTheFamilyInIndexOrder)
{
    // The place in this list is the expected registry index, so an entry added in the middle
    // shifts all that follow.
    const std::vector<std::pair<const char*, int32_t>> expected = {
        {"file_bin_open", 2}, {"file_bin_rewrite", 1}, {"file_bin_close", 1}, {"file_bin_position", 1},
        {"file_bin_size", 1}, {"file_bin_seek", 2}, {"file_bin_read_byte", 1}, {"file_bin_write_byte", 2},
        {"file_text_open_from_string", 1}, {"file_text_open_read", 1}, {"file_text_open_write", 1},
        {"file_text_open_append", 1}, {"file_text_close", 1}, {"file_text_read_string", 1},
        {"file_text_read_real", 1}, {"file_text_readln", 1}, {"file_text_eof", 1}, {"file_text_eoln", 1},
        {"file_text_write_string", 2}, {"file_text_write_real", 2}, {"file_text_writeln", 1},
        {"file_exists", 1}, {"file_delete", 1}, {"file_rename", 2}, {"file_copy", 2},
        {"directory_exists", 1}, {"directory_create", 1}, {"directory_destroy", 1},
        {"file_find_first", 2}, {"file_find_next", 0}, {"file_find_close", 0}, {"file_attributes", 2},
        {"filename_name", 1}, {"filename_path", 1}, {"filename_dir", 1}, {"filename_drive", 1},
        {"filename_ext", 1}, {"filename_change_ext", 2}, {"parameter_count", 0}, {"parameter_string", 1},
        {"environment_get_variable", 1}, {"ini_open_from_string", 1}, {"ini_open", 1}, {"ini_close", 0},
        {"ini_read_string", 3}, {"ini_read_real", 3}, {"ini_write_string", 3}, {"ini_write_real", 3},
        {"ini_key_exists", 2}, {"ini_section_exists", 1}, {"ini_key_delete", 2}, {"ini_section_delete", 1},
        {"http_post_string", 2}, {"http_get", 1}, {"http_get_file", 2}, {"http_request", 4},
        {"http_get_request_crossorigin", 0}, {"http_set_request_crossorigin", 1}, {"json_encode", 1},
        {"json_decode", 1}, {"json_stringify", 1}, {"json_parse", 1}, {"zip_unzip", 2}, {"load_csv", 1},
    };
    ASSERT_EQ(expected.size(), 64u);
    // The registry is emptied first so that the file family starts at index 0, whatever was
    // registered before.
    ClearBuiltinFunctions();
    InitFileFunctions();
    for (size_t i = 0; i < expected.size(); ++i) {
        // Starting from null lets the assertion below stop the test at an index that yields no
        // entry, before the name is compared.
        const char* name = nullptr;
        BuiltinFunctionHandler handler = nullptr;
        int32_t count = -1;
        GetBuiltinFunction(static_cast<int32_t>(i), &name, &handler, &count);
        ASSERT_NE(name, nullptr) << i;
        EXPECT_STREQ(name, expected[i].first) << i;
        EXPECT_EQ(count, expected[i].second) << name;
    }
}

TEST_F(FileSystemBuiltinsTest, ExistsDeleteAndRenameStayInTheSaveArea)
{
    // One file goes in each folder, because file_exists looks in both while delete and rename act
    // on the save area alone.
    WriteFile(game_ + "/shipped.txt", "game");
    WriteFile(save_ + "/mine.txt", "save");
    EXPECT_EQ(Call("file_exists", {Arg("shipped.txt")}).Real(), 1);
    EXPECT_EQ(Call("file_exists", {Arg("mine.txt")}).Real(), 1);
    EXPECT_EQ(Call("file_exists", {Arg("none.txt")}).Real(), 0);
    EXPECT_EQ(Call("file_exists", {Arg(outside_ + "/x")}).Real(), 0);

    // A game-folder file is never deleted.
    EXPECT_EQ(Call("file_delete", {Arg("shipped.txt")}).Real(), 0);
    EXPECT_EQ(ReadFile(game_ + "/shipped.txt"), "game");

    // Rename of a file outside the save area leaves the result as it was.
    CallResult untouched = Call("file_rename", {Arg("shipped.txt"), Arg("other.txt")});
    EXPECT_EQ(untouched.value.Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(ReadFile(game_ + "/shipped.txt"), "game");

    EXPECT_EQ(Call("file_rename", {Arg("mine.txt"), Arg("renamed.txt")}).Real(), 1);
    EXPECT_EQ(ReadFile(save_ + "/renamed.txt"), "save");
    // The source is in the save area but the target is not, and that gives 0. A source in the game
    // folder, as above, leaves the result undefined instead.
    EXPECT_EQ(Call("file_rename", {Arg("renamed.txt"), Arg(outside_ + "/stolen.txt")}).Real(), 0);
    // ReadFile gives this marker when there is no file to read.
    EXPECT_EQ(ReadFile(outside_ + "/stolen.txt"), "<missing>");
    // Deleting succeeds only because the refused rename left its source in place.
    EXPECT_EQ(Call("file_delete", {Arg("renamed.txt")}).Real(), 1);
    EXPECT_EQ(ReadFile(save_ + "/renamed.txt"), "<missing>");
}

TEST_F(FileSystemBuiltinsTest, CopyFromEitherPlaceIntoNewFolders)
{
    std::string big(10000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats, zero
    // included. A copy that stopped at a zero byte, or changed bytes as text, would not match.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    WriteFile(game_ + "/big.bin", big);
    // Success is 0 here and failure is -1, unlike rename and delete, where 1 means success. The
    // missing folders deep and deep/er are made on the way.
    EXPECT_EQ(Call("file_copy", {Arg("big.bin"), Arg("deep/er/copy.bin")}).Real(), 0);
    EXPECT_EQ(ReadFile(save_ + "/deep/er/copy.bin"), big);

    // The same name exists in both places with different text, which shows that the save area is
    // searched first.
    WriteFile(save_ + "/s.txt", "from save");
    WriteFile(game_ + "/s.txt", "from game");
    EXPECT_EQ(Call("file_copy", {Arg("s.txt"), Arg("t.txt")}).Real(), 0);
    EXPECT_EQ(ReadFile(save_ + "/t.txt"), "from save");

    // Drops what earlier calls printed, so that the exact comparison below sees the failing copy
    // alone.
    TakeConsole();
    EXPECT_EQ(Call("file_copy", {Arg("missing.txt"), Arg("u.txt")}).Real(), -1);
    EXPECT_EQ(TakeConsole(), "Unable to open source file missing.txt\n");
    EXPECT_EQ(Call("file_copy", {Arg("s.txt"), Arg(outside_ + "/v.txt")}).Real(), -1);
    // Searched for instead of compared whole, so other console text around the message is allowed.
    EXPECT_NE(TakeConsole().find("Unable to open destination file " + outside_ + "/v.txt\n"), std::string::npos);
    EXPECT_EQ(ReadFile(outside_ + "/v.txt"), "<missing>");
}

TEST_F(FileSystemBuiltinsTest, FoldersAreMadeCheckedAndDestroyedInTheSaveArea)
{
    EXPECT_EQ(Call("directory_exists", {Arg("sub")}).Real(), 0);
    // Neither level exists yet, so one call has to make both sub and sub/inner.
    EXPECT_EQ(Call("directory_create", {Arg("sub/inner")}).Real(), 1);
    EXPECT_EQ(Call("directory_exists", {Arg("sub/inner")}).Real(), 1);
    // With a file two levels down, destroying sub works only if its contents are removed as well.
    WriteFile(save_ + "/sub/inner/f.txt", "x");
    // Made directly in the game folder, since directory_create writes to the save area. It shows
    // that directory_exists looks in both places.
    ASSERT_EQ(::mkdir((game_ + "/shipdir").c_str(), 0755), 0);
    EXPECT_EQ(Call("directory_exists", {Arg("shipdir")}).Real(), 1);
    EXPECT_EQ(Call("directory_create", {Arg(outside_ + "/no")}).Real(), 0);
    Call("directory_destroy", {Arg("sub")});
    EXPECT_EQ(Call("directory_exists", {Arg("sub")}).Real(), 0);
    Call("directory_destroy", {Arg(outside_)});
    EXPECT_EQ(Call("directory_exists", {Arg(outside_)}).Real(), 0);  // refused, not gone
    // directory_exists answers 0 for a path outside whether or not it is there, so the folder is
    // checked through the system call.
    struct stat st {};
    EXPECT_EQ(::stat(outside_.c_str(), &st), 0);
}

TEST_F(FileSystemBuiltinsTest, FindListsEachNameOnceThenEmpty)
{
    // both.dat is in both folders and must come back once. The other names show that each folder
    // is searched.
    WriteFile(save_ + "/both.dat", "1");
    WriteFile(game_ + "/both.dat", "2");
    WriteFile(save_ + "/only_save.dat", "3");
    WriteFile(game_ + "/only_game.dat", "4");
    WriteFile(game_ + "/other.txt", "5");
    // The folder's name fits the mask too, so its absence from the first search is due to the
    // attribute argument of 0.
    ASSERT_EQ(::mkdir((game_ + "/folder.dat").c_str(), 0755), 0);
    std::vector<std::string> names = FindAll("*.dat", 0);
    // Sorted because the test relies on no particular order between or within the folders.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"both.dat", "only_game.dat", "only_save.dat"}));
    // Asking again after the end keeps giving an empty name.
    EXPECT_EQ(Call("file_find_next").Text(), "");

    names = FindAll("*.dat", kFileAttrFolder);
    EXPECT_NE(std::find(names.begin(), names.end(), "folder.dat"), names.end());
    // The question mark stands for exactly one character, here the t of other.txt.
    EXPECT_EQ(FindAll("o?her.*", 0), (std::vector<std::string>{"other.txt"}));
    EXPECT_TRUE(FindAll("nothing*", 0).empty());
    EXPECT_TRUE(FindAll((outside_ + "/*").c_str(), 0).empty());

    // Three files match and only the first has been taken. Without the close, the next call would
    // return a second name.
    Call("file_find_first", {Arg("*.dat"), Arg(0.0)});
    Call("file_find_close");
    EXPECT_EQ(Call("file_find_next").Text(), "");
}

TEST_F(FileSystemBuiltinsTest, AttributesOfFilesAndFolders)
{
    WriteFile(save_ + "/plain.txt", "x");
    WriteFile(save_ + "/.hidden", "x");
    WriteFile(game_ + "/locked.txt", "x");
    ASSERT_EQ(::chmod((game_ + "/locked.txt").c_str(), 0444), 0);
    // The three values share 0x20. A name with a leading dot adds 0x02, giving 0x22, and a file
    // with no write permission adds 0x01, giving 0x21.
    EXPECT_EQ(Call("file_attributes", {Arg("plain.txt"), Arg(0.0)}).Real(), 0x20);
    EXPECT_EQ(Call("file_attributes", {Arg(".hidden"), Arg(0.0)}).Real(), 0x22);
    EXPECT_EQ(Call("file_attributes", {Arg("locked.txt"), Arg(0.0)}).Real(), 0x21);
    // A missing file gives 0, which no existing file in this test does, so the two cases can be
    // told apart.
    EXPECT_EQ(Call("file_attributes", {Arg("missing"), Arg(0.0)}).Real(), 0);
    // The function is called directly here with a full path. Only the folder bit is compared, so
    // other bits may be set as well.
    EXPECT_EQ(File_GetAttributes(game_.c_str()) & kFileAttrFolder, kFileAttrFolder);
    EXPECT_EQ(File_GetAttributes((game_ + "/none").c_str()), 0);
    ::chmod((game_ + "/locked.txt").c_str(), 0644);
}

TEST(FileFindPattern, StarAndQuestionMark)
{
    // A star may match nothing, as in "a*b*c*" against "abc", and may have to stretch: in "a*t"
    // against "a.txt" it must pass the first t to reach the last. The long run of a's ends in b
    // while the pattern wants c, so a matcher that tries every way of splitting the run among the
    // stars would take very long to say no.
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.txt", "*", true},         {"a.txt", "*.txt", true},   {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},   {"a.txt", "a*t", true},     {"a.txt", "*.png", false},
        {"", "*", true},              {"abc", "a*b*c*", true},    {"aXbYc", "a*b*d", false},
        {"aaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases) EXPECT_EQ(File_NameMatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FileFindAttributes, FilterTable)
{
    // The filter bits work in two ways. 0x10 widens the search: entries with that bit are let in
    // and plain 0x20 entries still pass. 0x02 narrows it: only entries that carry the bit pass, so
    // 0x22 does and 0x20 does not.
    EXPECT_TRUE(File_MatchAttributes(0x20, 0));
    EXPECT_TRUE(File_MatchAttributes(0x20, 0x10));
    EXPECT_FALSE(File_MatchAttributes(0x10, 0));
    EXPECT_TRUE(File_MatchAttributes(0x10, 0x10));
    EXPECT_FALSE(File_MatchAttributes(0x20, 0x02));
    EXPECT_TRUE(File_MatchAttributes(0x22, 0x02));
    // Five names are offered and two are kept: the dot entries are dropped, and so is the second
    // "a".
    FileFindList list;
    FileFindList_AddUnique(&list, ".");
    FileFindList_AddUnique(&list, "..");
    FileFindList_AddUnique(&list, "a");
    FileFindList_AddUnique(&list, "a");
    FileFindList_AddUnique(&list, "b");
    EXPECT_EQ(list.count, 2);
    FileFindList_Clear(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.names, nullptr);
}

TEST_F(FileSystemBuiltinsTest, FileNameHelpers)
{
    // An existing extension is replaced, dot included, by the given text as it stands, so "a.txt"
    // with "png" becomes "apng". A dot is put in only when the name had no extension, as in "a" to
    // "a.png". Only the last extension counts: "d/x.y.z" becomes "d/x.y.w".
    struct Case {
        const char* path;
        const char* extension;
        const char* changed;
    } cases[] = {{"a.txt", ".png", "a.png"}, {"a.txt", "png", "apng"}, {"a", "png", "a.png"},
                 {"a", ".png", "a.png"},     {"a", "", "a"},           {"d/x.y.z", ".w", "d/x.y.w"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Call("filename_change_ext", {Arg(c.path), Arg(c.extension)}).Text(), c.changed) << c.path;
    }
    // Called without arguments, this one and filename_name give empty text, while filename_path
    // and filename_dir raise an error.
    EXPECT_EQ(Call("filename_change_ext").Text(), "");
    EXPECT_EQ(Call("filename_name", {Arg("dir\\sub/file.txt")}).Text(), "file.txt");
    EXPECT_EQ(Call("filename_ext", {Arg("dir/file.txt")}).Text(), ".txt");
    EXPECT_EQ(Call("filename_drive", {Arg("dir/file.txt")}).Text(), "");
    EXPECT_EQ(Call("filename_name").Text(), "");
    // The path keeps its final separator and the folder drops it. The backslash earlier in the
    // name is left as it was.
    EXPECT_EQ(Call("filename_path", {Arg("dir\\sub/file.txt")}).Text(), "dir\\sub/");
    EXPECT_EQ(Call("filename_dir", {Arg("dir\\sub/file.txt")}).Text(), "dir\\sub");

    WriteFile(save_ + "/bare.txt", "x");
    WriteFile(game_ + "/shipped.txt", "x");
    // Trailing slashes are cut so that the expected texts below hold exactly one, or none, however
    // the fixture spells its folders.
    std::string saveFolder = save_;
    while (!saveFolder.empty() && saveFolder.back() == '/') saveFolder.pop_back();
    std::string gameFolder = game_;
    while (!gameFolder.empty() && gameFolder.back() == '/') gameFolder.pop_back();
    // A bare name has no folder part, so the answer is the folder where the file is found, save
    // area or game folder. A name found in neither gives empty text.
    EXPECT_EQ(Call("filename_path", {Arg("bare.txt")}).Text(), saveFolder + "/");
    EXPECT_EQ(Call("filename_dir", {Arg("bare.txt")}).Text(), saveFolder);
    EXPECT_EQ(Call("filename_path", {Arg("shipped.txt")}).Text(), gameFolder + "/");
    EXPECT_EQ(Call("filename_path", {Arg("nowhere.txt")}).Text(), "");
    EXPECT_EQ(Call("filename_dir", {Arg("nowhere.txt")}).Text(), "");
    EXPECT_EQ(Call("filename_path").error, "null string passed to filename_path");
    EXPECT_EQ(Call("filename_dir").error, "null string passed to filename_dir");
}

TEST_F(FileSystemBuiltinsTest, ParametersAndEnvironment)
{
    // The parsed command line is global state, so it is cleared before the test and again after
    // it.
    CommandLine_Reset();
    ParseCommandLine("game.exe -first \"two words\"");
    // The program name counts as parameter 0, so the three are game.exe, -first and the quoted
    // pair, which stays one parameter without its quotes. Index 3 is therefore just past the end.
    EXPECT_EQ(Call("parameter_count").Real(), 3);
    EXPECT_EQ(Call("parameter_string", {Arg(2.0)}).Text(), "two words");
    EXPECT_EQ(Call("parameter_string", {Arg(-1.0)}).Text(), "");
    EXPECT_EQ(Call("parameter_string", {Arg(3.0)}).Text(), "");
    CommandLine_Reset();

    ::setenv("KORVELT_FILES_TEST_VAR", "value here", 1);
    EXPECT_EQ(Call("environment_get_variable", {Arg("KORVELT_FILES_TEST_VAR")}).Text(), "value here");
    ::unsetenv("KORVELT_FILES_TEST_VAR");
    // A variable that is not set reads as empty text, the same as a call with no name.
    EXPECT_EQ(Call("environment_get_variable", {Arg("KORVELT_FILES_TEST_VAR")}).Text(), "");
    EXPECT_EQ(Call("environment_get_variable").Text(), "");
}

TEST_F(FileSystemBuiltinsTest, LoadCsvAndUnzip)
{
    // Empties the grid pool first, and again once the grid has been checked, so that no grid
    // outlives this part.
    Ds_FreeAll();
    WriteFile(game_ + "/table.csv", "a,b\n1,2\n");
    CallResult grid = Call("load_csv", {Arg("table.csv")});
    ASSERT_GE(grid.Real(), 0);
    EXPECT_EQ(DsGridPool.At(static_cast<int>(grid.Real()))->Height(), 2);
    EXPECT_EQ(Call("load_csv", {Arg("missing.csv")}).Real(), -1);
    // A number is not turned into a file name. It raises an error, whereas a missing file quietly
    // gives -1.
    EXPECT_EQ(Call("load_csv", {Arg(3.0)}).error, "load_csv - parameter should be a filename");
    Ds_FreeAll();

    int error = 0;
    zip_t* archive = zip_open((game_ + "/pack.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    static const char kBytes[] = "zipped";
    // The length of 6 leaves out the closing zero byte. The last argument of 0 tells libzip not to
    // free the buffer, which must stay valid until zip_close writes the archive, hence the static
    // array.
    zip_source_t* source = zip_source_buffer(archive, kBytes, 6, 0);
    ASSERT_GE(zip_file_add(archive, "in/z.txt", source, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(archive), 0);
    // The archive is read from the game folder but unpacked below the save area, and the folders
    // unpacked and in are made as needed.
    EXPECT_EQ(Call("zip_unzip", {Arg("pack.zip"), Arg("unpacked")}).Real(), 1);
    EXPECT_EQ(ReadFile(save_ + "/unpacked/in/z.txt"), "zipped");
    // A target outside the save area is refused before z.txt is written there.
    EXPECT_EQ(Call("zip_unzip", {Arg("pack.zip"), Arg(outside_)}).Real(), 0);
    EXPECT_EQ(ReadFile(outside_ + "/in/z.txt"), "<missing>");
}

}  // namespace
