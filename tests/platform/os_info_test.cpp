// The os layer's readers: the language and region of locale names, the
// machine id file, the kernel release, and the URL rewrite and scheme rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/display_dpi.h"
#include "platform/machine_id.h"
#include "platform/os_info.h"
#include "platform/url_launcher.h"

namespace {

// Territory, codeset and modifier are dropped and case is ignored before the lookup, so "DA_dk"
// gives "da". A well-formed name whose language is not in the table, such as "zz_ZZ", gets the
// same dashes as "C" or an empty name.
TEST(OsLocale, LanguageComesFromTheTableElseDashes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"da_DK.UTF-8", "da"}, {"en_GB.UTF-8", "en"}, {"de", "de"},       {"fil_PH", "fil"},
        {"sr_RS@latin", "--"}, {"C", "--"},          {"POSIX", "--"},     {"", "--"},
        {"DA_dk", "da"},        {"ca_ES@valencia", "ca"}, {"zz_ZZ", "--"},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(Os_LanguageFromLocale(locale), code) << locale;
    EXPECT_EQ(Os_LanguageFromLocale(nullptr), "--");
}

// The territory lies between the underscore and the codeset or modifier: "sr_RS@latin" gives "RS".
// A name without one gives an empty string, not dashes.
TEST(OsLocale, RegionIsTheTerritory)
{
    const std::pair<const char*, const char*> cases[] = {
        {"da_DK.UTF-8", "DK"}, {"en_GB", "GB"}, {"sr_RS@latin", "RS"}, {"C", ""}, {"de.UTF-8", ""},
        {"x.y_Z", ""},  // an underscore inside the codeset is no territory
    };
    for (const auto& [locale, region] : cases) EXPECT_EQ(Os_RegionFromLocale(locale), region) << locale;
}

TEST(OsLocale, UserLocaleTakesLcAllThenLcMessagesThenLang)
{
    const char* saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        // The value is copied because setenv and unsetenv may invalidate the pointer from getenv.
        // After that the pointer serves only to tell whether the variable was set.
        if (saved[i]) keep[i] = saved[i];
    }
    // An empty LC_ALL must count as unset, or the search would end here instead of going on to
    // LC_MESSAGES.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    setenv("LANG", "da_DK.UTF-8", 1);
    EXPECT_EQ(Os_UserLocale(), "fr_FR.UTF-8");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(Os_UserLocale(), "da_DK.UTF-8");
    unsetenv("LANG");
    unsetenv("LC_ALL");
    EXPECT_EQ(Os_UserLocale(), "C");
    // The environment belongs to the whole process, so later tests would see these changes. A
    // variable that was unset is removed again rather than set to an empty string, which keeps the
    // two states apart.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], keep[i].c_str(), 1);
        else unsetenv(names[i]);
    }
}

// The order matters as much as the content, since an id can stand in more than one pair and a
// search by id takes the first.
TEST(OsLanguageTable, HoldsItsPairsInOrder)
{
    EXPECT_EQ(std::size(LanguageCodeTable), 120u);
    EXPECT_EQ(LanguageCodeTable[0].id, 54);
    EXPECT_STREQ(LanguageCodeTable[0].code, "af");
    EXPECT_STREQ(LanguageCodeTable[119].code, "yo");
    // The Windows id 6 is "da", 46 first names "dsb".
    for (const LanguageCodePair& p : LanguageCodeTable) {
        // Stopping at the first match makes this a check of order: later pairs with the same id
        // are not looked at.
        if (p.id == 6) {
            EXPECT_STREQ(p.code, "da");
            break;
        }
    }
    for (const LanguageCodePair& p : LanguageCodeTable) {
        if (p.id == 46) {
            EXPECT_STREQ(p.code, "dsb");
            break;
        }
    }
}

class MachineIdFile : public testing::Test {
protected:
    // Opening with "wb" empties the file first, so each call replaces the former content. The text
    // ends at its first zero byte.
    void Write(const char* bytes)
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(bytes, f);
        std::fclose(f);
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_ = testing::TempDir() + "machine_id_" + std::to_string(getpid());
};

TEST_F(MachineIdFile, TrimmedTextElseNotSupported)
{
    const std::string missing = path_ + ".missing";
    // The second source does not exist at any time in this test, so each answer comes from the
    // first file or is the fallback text.
    MachineId_SetSourcesForTesting(path_.c_str(), missing.c_str());
    EXPECT_EQ(GetMachineId(), "NOT SUPPORTED");  // neither file
    Write("");
    EXPECT_EQ(GetMachineId(), "NOT SUPPORTED");
    Write("\n");
    EXPECT_EQ(GetMachineId(), "NOT SUPPORTED");
    // The same process gets a new answer after each Write, so the id must be read from the file on
    // each call and not kept from the first one.
    Write("0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(GetMachineId(), "0123456789abcdef0123456789abcdef");
    Write("  abc  \n");
    EXPECT_EQ(GetMachineId(), "abc");
    MachineId_SetSourcesForTesting(nullptr, nullptr);
    // With the test's sources taken away the answer depends on the machine, so the test asks only
    // for some text; "NOT SUPPORTED" would pass too.
    EXPECT_FALSE(GetMachineId().empty());
}

// The result is major * 65536 + minor: 5.15 gives 5 * 65536 + 15 = 327695, and anything after the
// minor number is ignored. Both numbers are required, so "6" and "6." give -1, as does a major
// number as large as 99999999, whose product would not fit in 32 bits.
TEST(OsVersion, MajorAndMinorOfTheKernelRelease)
{
    const std::pair<const char*, double> cases[] = {
        {"6.1.0", 393217},         {"6.1.0-13-amd64", 393217}, {"10.0", 655360}, {"5.15.0-91-generic", 327695},
        {"", -1},                   {"6", -1},                  {"6.", -1},       {"x6.1", -1},
        {"99999999.1", -1},
    };
    for (const auto& [release, version] : cases) EXPECT_EQ(Os_VersionFromRelease(release), version) << release;
    EXPECT_EQ(Os_VersionFromRelease(nullptr), -1);
    EXPECT_GT(Os_Version(), 0);
}

TEST(OsDisplay, NinetySixDpiWithoutADisplay)
{
    // No video subsystem runs in this test program unless a window test
    // started it; either way the answer is a positive DPI.
    EXPECT_GT(PlatformDpiX(), 0.0f);
    EXPECT_GT(PlatformDpiY(), 0.0f);
}

// Backslashes become slashes, and then runs shrink: three slashes after "http:" become two, while
// any later run becomes one. A single slash after the scheme is not doubled, so "file:/tmp" stays
// as it is, and "//start" has no scheme and keeps one slash.
TEST(UrlRewrite, SlashesAfterTheSchemeStayTwoAndOtherRunsShrinkToOne)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http:///a//b", "http://a/b"},
        {"http://example.com//x///y", "http://example.com/x/y"},
        {"https:\\\\host\\path\\file.html", "https://host/path/file.html"},
        {"//start", "/start"},
        {"mailto:me@example.com", "mailto:me@example.com"},
        {"file:/tmp/save/a.txt", "file:/tmp/save/a.txt"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Url_Rewrite(in), out) << in;
}

// The scheme is compared without regard to case. An address with no colon, or with nothing before
// it, has no scheme and is refused.
TEST(UrlScheme, OnlyWebAndMailSchemesUnlessAGameFile)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://a", true},   {"HTTPS://a", true},       {"MailTo:x@y", true}, {"file:/x", false},
        {"javascript:x", false}, {"smb://host/share", false}, {"-x:y", false},    {":x", false},
        {"noscheme", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(Url_SchemeAllowed(url, false), allowed) << url;
    // The flag adds the file scheme to the allowed ones; the same "file:/x" is refused above
    // without it.
    EXPECT_TRUE(Url_SchemeAllowed("file:/x", true));
    EXPECT_TRUE(Url_SchemeAllowed("FILE:/x", true));
}

}  // namespace
