// The lazily opened libraries, and what their users do when one is missing.
// A library is opened once per process, so the missing case runs in a child
// process of its own (a fresh copy of this program, not a fork).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/http_client.h"
#include "platform/library_binding.h"

namespace {

TEST(LibraryBindingTest, MissingLibrariesAndFunctionsAreNotTakenForLoadedOnes)
{
    EXPECT_EQ(Library_Open("libkorvelt-no-such-library.so.9", "libkorvelt-no-such-library.so"), nullptr);
    void* c = Library_Open("libc.so.6", "libc.so");
    ASSERT_NE(c, nullptr);
    int (*fn)(const char*) = nullptr;
    EXPECT_TRUE(Library_Bind(c, "puts", &fn));
    EXPECT_NE(fn, nullptr);
    EXPECT_FALSE(Library_Bind(c, "korvelt_no_such_function", &fn));
    EXPECT_EQ(fn, nullptr) << "a missing function leaves no stale address";
    Library_RefusedName = "libc.so.6";
    EXPECT_EQ(Library_Open("libc.so.6", "libc.so"), nullptr);
    Library_RefusedName = nullptr;
    dlclose(c);
}

TEST(LibraryBindingTest, HttpWithoutLibcurlFailsWithItsReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Library_RefusedName = "libcurl.so.4";
            std::string error;
            const bool opened = HttpClient_Open(&error);
            const bool refused = !opened && error == "The HTTP library (libcurl.so.4) could not be loaded" &&
                                 HttpTransfer_Create() == nullptr;
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
