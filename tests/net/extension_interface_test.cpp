// The callbacks of the extension interface table: their range and capacity
// checks, the sandbox allow lists, and the buffer callbacks waiting for the
// frame lock when a library's own thread calls them.
#include <gtest/gtest.h>

#include <korvelt_extension.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/file_sandbox.h"
#include "extension_test_env.h"
#include "data/http_request.h"
#include "game/async_queue.h"
#include "game/main_loop.h"
#include "platform/mutex.h"
#include "net/extension_interface.h"
#include "net/extension_packages.h"
#include "net/external_functions.h"
#include "support/http_test_server.h"
#include "support/value_builders.h"
#include "vm/array_access.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

namespace {

// Buffers and extension packages live in global tables, not in the fixture, so TearDown has to
// empty both or one test would leave entries behind for the next. The folders are removed last,
// after the packages that use files in them.
class ExtensionInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { folders.Make(); }
    void TearDown() override
    {
        FreeAllBuffers();
        Extension_FreeAll();
        folders.Remove();
    }
    exttest::ExtensionFolders folders;
};

// A package over the test library whose functions have the ids 0, 1, ... in
// order: symbol and argument kinds (1 text).
void DefineLibraryFunctions(std::initializer_list<std::pair<const char*, std::vector<int32_t>>> functions)
{
    // The package is filled in completely before it is handed over. Extension_AddPackage takes
    // ownership, so p is empty after the move.
    auto p = std::make_unique<CExtensionPackage>();
    p->SetFileCount(1);
    // The tests copy the library to this name in the game folder before they call here.
    p->files[0]->fileName = "testext.so";
    p->files[0]->SetFunctionCount(functions.size());
    int32_t id = 0;
    for (const auto& [symbol, kinds] : functions) {
        CExtensionFunction& f = *p->files[0]->functions[size_t(id)];
        f.name = f.externalName = symbol;
        f.id = id++;
        f.argumentCount = int32_t(kinds.size());
        for (size_t k = 0; k < kinds.size(); ++k) f.argumentKinds[k] = kinds[k];
    }
    Extension_AddPackage(std::move(p));
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only. The
    // test that called it carries on.
    ASSERT_TRUE(Extension_DefineNative());
}

// Takes over the arguments: each one is released after the call, so a string passed in must not be
// used or released again by the test. The result is read as a number without looking at its kind,
// which suits functions that return a real.
double CallId(int32_t id, std::vector<RValue> args)
{
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    EXPECT_TRUE(Extension_CallFunction(nullptr, nullptr, id, int32_t(args.size()), args.data(), &result));
    for (RValue& a : args) ReleaseValue(&a);
    return result.real;
}

using testvals::Real;

TEST_F(ExtensionInterfaceTest, TableFillsEverySlotButThirtyOne)
{
    QvTrovikInterface table;
    // Nothing here sets the table beforehand, so the null in slot 31 also has to come from this
    // call.
    ExtIface_FillTable(&table);
    void* slots[KORVELT_INTERFACE_SLOTS];
    // Copying the struct into an array of pointers lets the loop check the slots by index, without
    // naming the members.
    std::memcpy(slots, &table, sizeof slots);
    for (int i = 0; i < KORVELT_INTERFACE_SLOTS; ++i) {
        if (i == 31) EXPECT_EQ(slots[i], nullptr);
        else EXPECT_NE(slots[i], nullptr) << "slot " << i;
    }
    // 568 is 71 slots of 8 bytes, so the check holds for 64-bit pointers only.
    EXPECT_EQ(sizeof table, 568u);
}

// An element read or write at a bad index answers the library only: it
// leaves no index report behind for the script's next failing read.
TEST_F(ExtensionInterfaceTest, ElementCallbacksAtABadIndexLeaveNoReport)
{
    QvTrovikInterface table;
    ExtIface_FillTable(&table);
    korvelt_value array{};
    const double reals[] = {1.0, 2.0};
    ExtIface_CreateArrayOfReals(&array, 2, reals);
    korvelt_value out{};
    out.kind = KORVELT_KIND_UNDEFINED;
    // The array has two elements, so 5 lies past the end. The write further down tries the other
    // side with -1.
    EXPECT_FALSE(table.array_get_element(&array, 5, &out));
    EXPECT_EQ(ArrayIndexErrorState.flag, 0);
    EXPECT_TRUE(table.array_get_element(&array, 1, &out));
    EXPECT_EQ(ExtIface_ValueToReal(&out), 2.0);
    korvelt_value v{};
    v.u.real = 3.0;
    v.kind = KORVELT_KIND_REAL;
    // The setter's outcome is not looked at here, so the untouched flag is what this step proves.
    table.array_set_element(&array, -1, &v);
    EXPECT_EQ(ArrayIndexErrorState.flag, 0);
    ExtIface_SetUndefined(&out);
    ExtIface_SetUndefined(&array);
}

TEST_F(ExtensionInterfaceTest, Base64EncodeNeedsRoomForEveryGroupAndATerminator)
{
    const uint8_t bytes[] = {'M', 'a', 'n', 'x', 'y', 'z', 'w'};
    struct Case {
        int32_t count;
        int32_t size;
        bool fits;
        const char* text;
    };
    // The sizes follow four characters per started group of three bytes, plus four more for the
    // terminator. Three bytes need 4 + 4 = 8, six need 8 + 4 = 12, and seven start a third group
    // and need 12 + 4 = 16. So 15 is refused for seven bytes although the text and its terminator
    // take only 13.
    const Case cases[] = {
        {3, 8, true, "TWFu"}, {3, 4, false, nullptr}, {3, 3, false, nullptr}, {0, 4, true, ""},
        {6, 12, true, "TWFueHl6"}, {6, 11, false, nullptr}, {7, 16, true, "TWFueHl6dw=="}, {7, 15, false, nullptr},
    };
    for (const Case& c : cases) {
        char out[32];
        // The filler shows that a refused call leaves the first character alone, not even writing
        // an empty string.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(ExtIface_Base64Encode(bytes, c.count, out, c.size), c.fits) << c.count << " into " << c.size;
        if (c.fits) EXPECT_STREQ(out, c.text);
        else EXPECT_EQ(out[0], '#');
    }
    char out[8];
    EXPECT_FALSE(ExtIface_Base64Encode(bytes, -1, out, sizeof out));
    EXPECT_FALSE(ExtIface_Base64Encode(bytes, 3, nullptr, 8));
}

TEST_F(ExtensionInterfaceTest, BufferGetContentCopiesTheUsedBytes)
{
    // Both outputs start with values the call would not produce, so the null and the 0 checked
    // below must have been written by it.
    void* data = reinterpret_cast<void*>(1);
    int32_t size = -1;
    const int32_t empty = CreateBuffer(16, BUFFER_GROW, 1);
    EXPECT_TRUE(ExtIface_BufferGetContent(empty, &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    EXPECT_FALSE(ExtIface_BufferGetContent(99, &data, &size));
    EXPECT_FALSE(ExtIface_BufferGetContent(-1, &data, &size));

    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    // The result is the end of the written range, 2 + 5 = 7, not the number of bytes copied. The
    // content then runs from the start of the buffer, so the two skipped bytes come back as zeros
    // and the unused rest of the 16 does not appear.
    EXPECT_EQ(ExtIface_BufferWriteContent(empty, 2, bytes, 5, false, false), 7);
    ASSERT_TRUE(ExtIface_BufferGetContent(empty, &data, &size));
    ASSERT_EQ(size, 7);
    const uint8_t expected[] = {0, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(std::memcmp(data, expected, 7), 0);
    // The content is a separate block that belongs to the caller and goes back through FreeBlock.
    FreeBlock(data);
}

TEST_F(ExtensionInterfaceTest, BufferWriteContentChecksTheRange)
{
    const int32_t fixed = CreateBuffer(4, BUFFER_FIXED, 1);
    const int32_t grow = CreateBuffer(4, BUFFER_GROW, 1);
    const uint8_t bytes[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    struct Case {
        int32_t buffer, offset, size;
        bool grow;
        int32_t expected;
    };
    // The rows share two buffers, so their order matters. The grow flag does not help a fixed
    // buffer, but the growable one is extended from 4 to at least 2 + 8 = 10 bytes. The next row
    // then writes at 12 without the flag and is refused. Buffer 77 does not exist.
    const Case cases[] = {
        {fixed, 0, 4, false, 4}, {fixed, 1, 4, false, -1}, {fixed, -1, 2, false, -1}, {fixed, 0, -2, false, -1},
        {fixed, 2, 8, true, -1},  {grow, 2, 8, true, 10},   {grow, 12, 1, false, -1}, {77, 0, 1, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtIface_BufferWriteContent(c.buffer, c.offset, bytes, c.size, c.grow, false), c.expected)
            << c.buffer << " " << c.offset << " " << c.size;
    EXPECT_EQ(ExtIface_BufferWriteContent(fixed, 0, nullptr, 1, false, false), -1);
    EXPECT_GE(GetBuffer(grow)->size, 10);
}

TEST_F(ExtensionInterfaceTest, PathCallbacksNeverWritePastTheGivenSize)
{
    char full[2048];
    ASSERT_TRUE(ExtIface_GetSavePath("notes.txt", full, sizeof full));
    const size_t length = std::strlen(full);
    // The subtraction below is unsigned and would wrap around for a path shorter than the nine
    // characters of the file name.
    ASSERT_GT(length, 9u);
    EXPECT_EQ(std::string(full).substr(length - 9), "notes.txt");

    char small[64];
    // A size equal to the length is already one too small, because the terminator needs a place as
    // well.
    for (int32_t size : {int32_t(length), int32_t(length / 2), 1}) {
        // Eight extra bytes behind the stated size act as a guard area. They must still hold the
        // filler after the call.
        std::vector<char> out(size_t(size) + 8, '#');
        EXPECT_FALSE(ExtIface_GetSavePath("notes.txt", out.data(), size)) << size;
        // Unlike the Base64 callback, a refused path call leaves an empty string, even when there
        // is room for one character only.
        EXPECT_EQ(out[0], '\0');
        for (size_t i = size_t(size); i < out.size(); ++i) ASSERT_EQ(out[i], '#') << size;
    }
    std::vector<char> exact(length + 1 + 4, '#');
    EXPECT_TRUE(ExtIface_GetSavePath("notes.txt", exact.data(), int32_t(length + 1)));
    EXPECT_STREQ(exact.data(), full);
    EXPECT_EQ(exact[length + 1], '#');

    EXPECT_TRUE(ExtIface_GetBundlePath("data.win", full, sizeof full));
    EXPECT_FALSE(ExtIface_GetBundlePath("data.win", small, 4));
    EXPECT_EQ(small[0], '\0');
    EXPECT_FALSE(ExtIface_GetBundlePath(nullptr, small, sizeof small));
    EXPECT_FALSE(ExtIface_GetSavePath("notes.txt", nullptr, 100));
    EXPECT_FALSE(ExtIface_GetSavePath("notes.txt", small, 0));
}

size_t Entries(const FileWhitelist& list)
{
    size_t n = 0;
    for (const FileWhitelistEntry* e = list.head; e; e = e->next) ++n;
    return n;
}

TEST_F(ExtensionInterfaceTest, AllowingAFileInsideAnAllowedFolderAddsNothing)
{
    const std::string folder = folders.outside + "/shared";
    // The lists may already hold entries, so the test compares against the count taken here and
    // not against fixed numbers.
    const size_t before = Entries(g_FileReadWhitelist);
    EXPECT_TRUE(ExtIface_AllowReadFolder(folder.c_str()));
    EXPECT_EQ(Entries(g_FileReadWhitelist), before + 1);
    EXPECT_TRUE(ExtIface_AllowReadFile((folder + "/a.txt").c_str()));
    EXPECT_TRUE(ExtIface_AllowReadFolder((folder + "/deeper").c_str()));
    EXPECT_EQ(Entries(g_FileReadWhitelist), before + 1);

    const size_t writeBefore = Entries(g_FileWriteWhitelist);
    EXPECT_TRUE(ExtIface_AllowWriteFile((folders.outside + "/one.txt").c_str()));
    EXPECT_TRUE(ExtIface_AllowWriteFile((folders.outside + "/one.txt").c_str()));
    EXPECT_EQ(Entries(g_FileWriteWhitelist), writeBefore + 1);
    EXPECT_FALSE(ExtIface_AllowWriteFolder(nullptr));
}

TEST_F(ExtensionInterfaceTest, ValueCallbacksKindsAndUndefined)
{
    korvelt_value v{};
    v.u.real = 2.5;
    v.kind = KORVELT_KIND_REAL;
    EXPECT_EQ(ExtIface_ValueToReal(&v), 2.5);
    v.u.i32 = 7;
    // The top bit is not part of the kind: the kind callback strips it, and the conversion to a
    // real still sees an integer.
    v.kind = KORVELT_KIND_INT32 | 0x80000000u;
    EXPECT_EQ(ExtIface_GetValueKind(&v), uint32_t(KORVELT_KIND_INT32));
    EXPECT_EQ(ExtIface_ValueToReal(&v), 7.0);
    const double reals[] = {1.0, 2.0, 3.0};
    ExtIface_CreateArrayOfReals(&v, 3, reals);
    EXPECT_EQ(ExtIface_GetValueKind(&v), uint32_t(KORVELT_KIND_ARRAY));
    // The payload is cleared together with the kind, so no pointer to the array stays behind in
    // the value.
    ExtIface_SetUndefined(&v);
    EXPECT_EQ(v.kind, uint32_t(KORVELT_KIND_UNDEFINED));
    EXPECT_EQ(v.flags, 0u);
    EXPECT_EQ(v.u.i64, 0);

    void* mutex = ExtIface_MutexCreate("ext");
    ASSERT_NE(mutex, nullptr);
    ExtIface_MutexLock(mutex);
    ExtIface_MutexUnlock(mutex);
    ExtIface_MutexDestroy(mutex);
    ExtIface_MutexDestroy(nullptr);
}

// A library thread reading a buffer waits while the main thread holds the
// frame lock, and reads once it is released.
TEST_F(ExtensionInterfaceTest, LibraryThreadWaitsForTheFrameLock)
{
    exttest::ExtensionFolders::CopyLibrary(folders.game + "/testext.so");
    DefineLibraryFunctions({{"fx_start_reader", {2}}, {"fx_reader_done", {}}, {"fx_join_reader", {}}});

    const int32_t buffer = CreateBuffer(8, BUFFER_GROW, 1);
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_EQ(ExtIface_BufferWriteContent(buffer, 0, bytes, 3, false, false), 3);
    // The lock has to be held before the reader starts, or the thread could finish at once and the
    // zero below would not be certain.
    FrameMutex.Lock();
    ASSERT_EQ(CallId(0, {Real(buffer)}), 1.0);
    // Not a timing assertion: however long the thread gets, it must not pass
    // the lock this thread holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(CallId(1, {}), 0.0);
    // The release must come before the join. Joining first would wait for a thread that is itself
    // waiting for this lock.
    FrameMutex.Unlock();
    // Three is the number of bytes written above, not the buffer's size of 8.
    EXPECT_EQ(CallId(2, {}), 3.0);
    EXPECT_EQ(CallId(1, {}), 1.0);
}

// A library's HTTP GET through slot 33 reaches the server, and its result
// callback runs when the frame collects the answer.
TEST_F(ExtensionInterfaceTest, HttpGetThroughTheTableReachesTheServer)
{
    // Keeps requests to the loopback server away from any proxy set in the environment. Both
    // spellings are set because HTTP clients differ in which one they read.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    Http_ResetForTesting();
    httptest::Server server;
    server.Route("/ext", httptest::Response(200, {}, "from the server"));
    exttest::ExtensionFolders::CopyLibrary(folders.game + "/testext.so");
    DefineLibraryFunctions({{"fx_http_get", {1}}, {"fx_http_results", {}}});
    RValue url{};
    CreateStringValue(&url, server.Url("/ext").c_str());
    // CallId releases the string, so url needs no release of its own.
    EXPECT_GE(CallId(0, {url}), 0.0);
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(server.Requests().at(0).target, "/ext");
    // Bounded, not timed: frames until the result arrived (about 20 s at most).
    for (int i = 0; i < 10000 && CallId(1, {}) < 1.0; ++i) {
        // The answer is handed to the library from here, so without this call the count would stay
        // at zero however long the loop waits.
        HandleHttpResults();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Exactly one, so the callback did not run a second time for the same answer.
    EXPECT_EQ(CallId(1, {}), 1.0);
    AsyncRequests_FreeAll();
    Http_ResetForTesting();
}

}  // namespace
