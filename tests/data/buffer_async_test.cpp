// Asynchronous buffer saves and loads over the temporary game folder and save
// area: requests are drained one pass at a time as the request queue does
// (work step, then completion with its event map).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/buffer.h"
#include "data/buffer_async.h"
#include "data/buffer_table.h"
#include "data/builtins_buffer.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "file_test_env.h"
#include "game/async_queue.h"

namespace {

using file_test::Arg;
using file_test::FileTestEnv;

// One completion: the event kind its callback returned and the numbers from its map, copied out
// because Pass destroys the map before the test looks at them.
struct Event {
    int32_t kind = -1;
    std::map<std::string, double> values;
};

class BufferAsyncTest : public FileTestEnv {
protected:
    // The queue is emptied before each test because Pass walks every queued request, so a leftover
    // one would add events of its own.
    void SetUp() override
    {
        FileTestEnv::SetUp();
        AsyncRequests_FreeAll();
        InitBufferFunctions();
    }
    void TearDown() override
    {
        // Requests go before the buffers, since a pending load still counts as a user of its
        // buffer. The module's own state is reset too, because a test may end with a group still
        // open.
        AsyncRequests_FreeAll();
        BufferAsync_Reset();
        FreeAllBuffers();
        Ds_FreeAll();
        FileTestEnv::TearDown();
    }

    // One pass: every record runs its work step; finished ones complete.
    std::vector<Event> Pass()
    {
        std::vector<Event> events;
        for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r;) {
            if (r->frameHook) r->frameHook(r);
            if (r->state.load() != ASYNC_STATE_FINISHED) {
                // An unfinished request stays queued for a later pass.
                r = r->next;
                continue;
            }
            Event e;
            int32_t map = -1;
            // The callback returns the event kind and hands back the index of a map, which is this
            // loop's to destroy. Keys are then read as strings and values as reals without a look
            // at their kinds, so events must hold numbers.
            e.kind = r->resultCallback(r, r->payload, &map);
            DsMap_Get(map)->ForEachEntry([&](const DsMapEntry& entry) {
                e.values[entry.key.str->text] = entry.value.real;
            });
            DsMapDestroyByIndex(map);
            events.push_back(e);
            AsyncRequest_Discard(r);
            // The discarded record must not be used to find the next one, so the walk restarts at
            // the head. With A pending and B finished, A's work step therefore runs again after B
            // completes.
            r = AsyncRequests_Head();
        }
        return events;
    }

    // Empty text still asks for a size of 1 but writes no bytes. The growing kind is the default
    // so that such a buffer can take a load longer than its starting size.
    int32_t Buffer(const std::string& bytes, int32_t kind = BUFFER_GROW)
    {
        const int32_t index = CreateBuffer(static_cast<int32_t>(bytes.size() ? bytes.size() : 1), kind, 1);
        WriteBytesToBuffer(index, bytes.data(), static_cast<int32_t>(bytes.size()));
        return index;
    }
    // Takes usedSize as the length, so spare room in a growing buffer is left out and zero bytes
    // inside the data are kept.
    static std::string Bytes(int32_t index)
    {
        IBuffer* b = GetBuffer(index);
        return std::string(reinterpret_cast<const char*>(b->data), static_cast<size_t>(b->usedSize));
    }
};

TEST_F(BufferAsyncTest, SaveWithoutGroupWritesUnderDefaultAtTheNextPass)
{
    const int32_t buffer = Buffer("0123456789abcdef");
    const double id = Call("buffer_save_async", {Arg(buffer), Arg("slot.bin"), Arg(0.0), Arg(16.0)}).Real();
    EXPECT_GE(id, 0);
    // The bytes are those of the call: later changes are not saved.
    GetBuffer(buffer)->data[0] = 'X';
    // The call has queued the save without writing it; the file appears once Pass runs the work
    // step.
    EXPECT_EQ(ReadFile(save_ + "/default/slot.bin"), "<missing>");
    const std::vector<Event> events = Pass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, 72);
    EXPECT_EQ(events[0].values.at("id"), id);
    EXPECT_EQ(events[0].values.at("status"), 1);
    EXPECT_EQ(events[0].values.at("error"), 0);
    EXPECT_EQ(ReadFile(save_ + "/default/slot.bin"), "0123456789abcdef");
}

TEST_F(BufferAsyncTest, SaveRangeIsCutToTheBuffer)
{
    const int32_t buffer = Buffer("abcdef", BUFFER_FIXED);
    // Of six bytes, offset 4 leaves two, so a size of 100 is cut to "ef". Offset 50 is past the
    // end, yet an empty file is still made: a file never written would read as "<missing>".
    Call("buffer_save_async", {Arg(buffer), Arg("cut.bin"), Arg(4.0), Arg(100.0)});
    Call("buffer_save_async", {Arg(buffer), Arg("none.bin"), Arg(50.0), Arg(10.0)});
    Pass();
    EXPECT_EQ(ReadFile(save_ + "/default/cut.bin"), "ef");
    EXPECT_EQ(ReadFile(save_ + "/default/none.bin"), "");
}

TEST_F(BufferAsyncTest, LoadsFindSaveAreaThenBundleThenBareName)
{
    Directory_Create((save_ + "/default").c_str());
    WriteFile(save_ + "/default/a.bin", "from save");
    WriteFile(game_ + "/b.bin", "from game");
    const int32_t a = Buffer("");
    const int32_t b = Buffer("");
    // A size of -1 loads the whole file. The second load takes 4 bytes of "from game" and puts
    // them at buffer offset 2, which is why the check below skips two bytes.
    Call("buffer_load_async", {Arg(a), Arg("a.bin"), Arg(0.0), Arg(-1.0)});
    Call("buffer_load_async", {Arg(b), Arg("b.bin"), Arg(2.0), Arg(4.0)});
    // The buffer is marked in use from the call until its completion, and deletion is refused
    // meanwhile, so the pending load keeps a valid target.
    EXPECT_EQ(GetBuffer(a)->inUseCount, 1);
    EXPECT_EQ(Call("buffer_delete", {Arg(a)}).error, "Cannot delete buffer, it's in use by 1 others");
    const std::vector<Event> events = Pass();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].values.at("status"), 1);
    EXPECT_EQ(events[1].values.at("status"), 1);
    EXPECT_EQ(Bytes(a), "from save");
    EXPECT_EQ(Bytes(b).substr(2), "from");
    EXPECT_EQ(GetBuffer(a)->inUseCount, 0);
    EXPECT_EQ(GetBuffer(b)->inUseCount, 0);
    EXPECT_NE(TakeConsole().find("LOAD: numFiles 1, numBundleFiles 0\n"), std::string::npos);
}

TEST_F(BufferAsyncTest, MissingLoadFailsAndReleasesTheBuffer)
{
    const int32_t buffer = Buffer("keep");
    const double id = Call("buffer_load_async", {Arg(buffer), Arg("missing.bin"), Arg(0.0), Arg(-1.0)}).Real();
    // A failed load still completes with an event carrying its id. Status 0 tells the script, and
    // the buffer keeps its old content.
    const std::vector<Event> events = Pass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].values.at("id"), id);
    EXPECT_EQ(events[0].values.at("status"), 0);
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 0);
    EXPECT_EQ(Bytes(buffer), "keep");
}

TEST_F(BufferAsyncTest, GroupGathersSavesIntoOneRequest)
{
    EXPECT_EQ(Call("buffer_async_group_begin", {Arg("has space")}).error,
              "Group name should not contain whitespace or slash characters.");
    EXPECT_EQ(Call("buffer_async_group_begin", {Arg("a/b")}).error,
              "Group name should not contain whitespace or slash characters.");
    // The two refused names opened no group, so there is nothing to end yet.
    EXPECT_EQ(Call("buffer_async_group_end").error, "no matching buffer_group_begin");
    EXPECT_EQ(Call("buffer_async_group_begin", {Arg("slot1")}).error, "");
    EXPECT_EQ(Call("buffer_async_group_begin", {Arg("slot2")}).error, "only one buffer group at a time");
    // Ending an empty group fails but leaves it open: the saves below still gather under slot1
    // without a new begin.
    EXPECT_EQ(Call("buffer_async_group_end").error, "no content in group to save");

    const int32_t buffer = Buffer("hello world");
    // Inside a group each save answers -1; the id to match against the event comes from the
    // group's end. The refused load afterwards does not disturb the two saves already gathered.
    EXPECT_EQ(Call("buffer_save_async", {Arg(buffer), Arg("one.txt"), Arg(0.0), Arg(5.0)}).Real(), -1);
    EXPECT_EQ(Call("buffer_save_async", {Arg(buffer), Arg("two.txt"), Arg(6.0), Arg(5.0)}).Real(), -1);
    EXPECT_EQ(Call("buffer_load_async", {Arg(buffer), Arg("one.txt"), Arg(0.0), Arg(5.0)}).error,
              "mixing async save and loads in the same group");
    const double id = Call("buffer_async_group_end").Real();
    EXPECT_GE(id, 0);
    EXPECT_TRUE(AsyncRequests_Head() != nullptr && AsyncRequests_Head()->next == nullptr);
    const std::vector<Event> events = Pass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].values.at("id"), id);
    EXPECT_EQ(ReadFile(save_ + "/slot1/one.txt"), "hello");
    EXPECT_EQ(ReadFile(save_ + "/slot1/two.txt"), "world");
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 0);
}

TEST_F(BufferAsyncTest, MixedBundleGroupIsRefusedAndReleased)
{
    // One file exists just in the game folder and the other just in the save area, so the group
    // needs both sources.
    WriteFile(game_ + "/shipped.bin", "g");
    Directory_Create((save_ + "/g").c_str());
    WriteFile(save_ + "/g/saved.bin", "s");
    const int32_t a = Buffer("");
    const int32_t b = Buffer("");
    Call("buffer_async_group_begin", {Arg("g")});
    Call("buffer_load_async", {Arg(a), Arg("saved.bin"), Arg(0.0), Arg(-1.0)});
    Call("buffer_load_async", {Arg(b), Arg("shipped.bin"), Arg(0.0), Arg(-1.0)});
    EXPECT_EQ(Call("buffer_save_async", {Arg(a), Arg("x"), Arg(0.0), Arg(1.0)}).error,
              "mixing async save and loads in the same group");
    TakeConsole();
    EXPECT_EQ(Call("buffer_async_group_end").error, "Do not mix buffer loads from bundle and savedata in one group.");
    EXPECT_EQ(TakeConsole(), "LOAD: checking file shipped.bin\nLOAD: numFiles 2, numBundleFiles 1\n");
    // No request was queued and no pass runs here, so the failing end itself has to give back both
    // buffers' use counts.
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
    EXPECT_EQ(GetBuffer(a)->inUseCount, 0);
    EXPECT_EQ(GetBuffer(b)->inUseCount, 0);
    // The group is closed and nothing stays gathered.
    EXPECT_EQ(Call("buffer_async_group_begin", {Arg("next")}).error, "");
    EXPECT_EQ(Call("buffer_async_group_end").error, "no content in group to save");
}

TEST_F(BufferAsyncTest, AbsoluteNamesStayInsideTheSandbox)
{
    const int32_t buffer = Buffer("secret");
    Call("buffer_async_group_begin", {Arg("grp")});
    Call("buffer_save_async", {Arg(buffer), Arg(outside_ + "/escape.bin"), Arg(0.0), Arg(6.0)});
    // An absolute path within the save area is used as it stands, not placed under grp. The other
    // save is refused, which turns the status of the shared request to 0, yet this file is still
    // written.
    Call("buffer_save_async", {Arg(buffer), Arg(save_ + "/abs.bin"), Arg(0.0), Arg(6.0)});
    Call("buffer_async_group_end");
    const std::vector<Event> events = Pass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].values.at("status"), 0);
    EXPECT_EQ(ReadFile(outside_ + "/escape.bin"), "<missing>");
    EXPECT_EQ(ReadFile(save_ + "/abs.bin"), "secret");
}

TEST_F(BufferAsyncTest, GroupOptions)
{
    EXPECT_EQ(Call("buffer_async_group_option", {Arg("subtitle"), Arg("t")}).Real(), 1);
    EXPECT_EQ(Call("buffer_async_group_option", {Arg("showdialog"), Arg(1.0)}).Real(), 1);
    EXPECT_EQ(Call("buffer_async_group_option", {Arg("saveslotsize"), Arg(3.0)}).Real(), 0);
    EXPECT_EQ(Call("buffer_async_group_option", {Arg("temprloc"), Arg(outside_)}).Real(), 0);
    // Recorded only: the folder stays outside the sandbox.
    EXPECT_EQ(g_FileWriteWhitelist.head, nullptr);
    TakeConsole();
    // An unknown option answers 0, as saveslotsize and temprloc do above, so the console line is
    // what tells them apart.
    EXPECT_EQ(Call("buffer_async_group_option", {Arg("bogus"), Arg(1.0)}).Real(), 0);
    EXPECT_EQ(TakeConsole(), "unknown option bogus passed to F_BUFFER_Async_Group_Option\n");
}

}  // namespace
