// Data-structure and buffer pages, pool sizes and the symbol blob, asked the
// way the debugger asks them (whole request packets through the link's
// packet handler), replies compared byte by byte with replies built here.
#include "debug/debug_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/console.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "debug/debug_packets.h"
#include "game/debug_info.h"
#include "support/recording_console.h"
#include "debug/wire_words.h"

namespace {

using debugwire::Bytes;
using debugwire::Append;
using debugwire::Request;
using debugwire::Words;

RValue Real(double d) { return RValue{{d}, 0, VALUE_REAL}; }

// The encoding of values, as the link writes them.
Bytes Values(const std::vector<RValue>& values)
{
    // The bytes come from Debug_WriteValue itself, so these tests pin which values are sent and in
    // what order, not how a single value is encoded.
    Buffer_Standard b(0, BUFFER_GROW, 1);
    for (const RValue& v : values) Debug_WriteValue(&v, &b);
    return Bytes(b.data, b.data + b.position);
}

// A bare double without a kind word, which is how the priority of a priority-queue entry travels.
Bytes F64(double d)
{
    Bytes out(8);
    std::memcpy(out.data(), &d, 8);
    return out;
}

// The reply of a read command: magic, size, command, then the body.
Bytes PageReply(uint32_t command, const Bytes& body)
{
    // The size word counts the three header words too: a body of three words (12 bytes) gives 24.
    Bytes out = Words({kDebugMagic, static_cast<uint32_t>(12 + body.size()), command});
    Append(&out, body);
    return out;
}

class DebugPages : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, but the structure pools, the buffer table and
    // the debug info live outside it. They are emptied here so that ids and counts from one test
    // do not reach the next.
    void TearDown() override
    {
        Ds_FreeAll();
        FreeAllBuffers();
        DebugInfo_Free();
    }

    Bytes Ask(const Bytes& request)
    {
        reply_.Resize(0);
        reply_.Resize(4096);
        // Several tests ask more than once with the same reply buffer. The handler writes from the
        // current position and the result is cut at the position it leaves, so without the rewind
        // an earlier reply would stand in front of the new one.
        reply_.Seek(BUFFER_SEEK_START, 0);
        ProcessDebugPacket(nullptr, &reply_, request.data(), static_cast<int32_t>(request.size()));
        return Bytes(reply_.data, reply_.data + reply_.position);
    }

    testsupport::RecordingConsole debug_;
    // Must stay declared after debug_, which it refers to: members are built in this order and
    // destroyed in reverse, so the capture ends while its console still exists.
    testsupport::ConsoleCapture debugCapture_{DebugConsole, debug_};
    Buffer_Standard reply_{0, BUFFER_GROW, 1};
};

TEST_F(DebugPages, AListPageHoldsAtMostFiftyItemsFromItsStart)
{
    const int32_t index = DsList_Create();
    std::vector<RValue> items;
    for (int i = 0; i < 120; ++i) {
        items.push_back(Real(i));
        DsListPool.At(index)->Add(items.back());
    }
    const uint32_t id = static_cast<uint32_t>(index);
    // After the page count, a list page is kind 0, id, start, total size and number of items sent.
    // From 100 in a list of 120 that leaves 20.
    Bytes body = Words({3, 0, id, 100, 120, 20});
    Append(&body, Values(std::vector<RValue>(items.begin() + 100, items.end())));
    Append(&body, Words({0, id, 0, 120, 0}));  // from -1: too many for a whole page
    // 110 items remain from 10 on, so the cap of fifty applies and items 10 to 59 follow.
    Append(&body, Words({0, id, 10, 120, 50}));
    Append(&body, Values(std::vector<RValue>(items.begin() + 10, items.begin() + 60)));
    // A request is a page count followed by three words for each page: kind, id and start.
    // 0xFFFFFFFF is a start of -1, which asks for the whole structure and comes back as 0 in the
    // reply.
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {3, 0, id, 100, 0, id, 0xFFFFFFFFu, 0, id, 10})),
              PageReply(DEBUG_COMMAND_DS_PAGES, body));
    // Past the end: the negative count goes as it is and nothing follows.
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {1, 0, id, 130})),
              PageReply(DEBUG_COMMAND_DS_PAGES, Words({1, 0, id, 130, 120, static_cast<uint32_t>(-10)})));
}

TEST_F(DebugPages, GridsSendOneColumnOrTheWholeOfASmallGrid)
{
    // The two sizes lie on either side of the limit for sending a grid whole: 300 cells go out,
    // 600 do not.
    const int32_t small = DsGridCreate(30, 10);
    const int32_t large = DsGridCreate(30, 20);
    std::vector<RValue> cells;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 10; ++y) {
            // With y below 10, x * 100 + y differs for every cell, so a reply that swapped rows
            // and columns would not match.
            DsGridPool.At(small)->Set(x, y, Real(x * 100 + y));
        }
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 10; ++y) cells.push_back(Real(x * 100 + y));
    const uint32_t s = static_cast<uint32_t>(small), l = static_cast<uint32_t>(large);
    // A grid page is kind 5, id, first column, width, height and number of columns sent. Cells
    // follow column by column, y running fastest.
    Bytes body = Words({2, 5, s, 0, 30, 10, 30});
    Append(&body, Values(cells));
    Append(&body, Words({5, l, 0, 30, 20, 0}));
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {2, 5, s, 0xFFFFFFFFu, 5, l, 0xFFFFFFFFu})),
              PageReply(DEBUG_COMMAND_DS_PAGES, body));
    // One column from a start inside the grid; none from a start past it.
    body = Words({2, 5, s, 7, 30, 10, 1});
    // Columns are ten cells high, so column 7 is cells 70 to 79 of the flat list.
    Append(&body, Values(std::vector<RValue>(cells.begin() + 70, cells.begin() + 80)));
    Append(&body, Words({5, s, 30, 30, 10, 0}));
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {2, 5, s, 7, 5, s, 30})), PageReply(DEBUG_COMMAND_DS_PAGES, body));
}

TEST_F(DebugPages, StacksFromTheTopQueuesFromTheHeadPrioritiesWithTheirPayloads)
{
    const int32_t stack = DsStack_Create();
    const int32_t queue = DsQueue_Create();
    const int32_t priority = DsPriority_Create();
    for (int i = 0; i < 5; ++i) {
        DsStackPool.At(stack)->Push(Real(i));
        DsQueuePool.At(queue)->Enqueue(Real(i));
    }
    RValue out{};
    DsQueuePool.At(queue)->Dequeue(&out);  // the head moves on to 1
    DsPriorityPool.At(priority)->Add(Real(7), Real(2.5));
    // The top of the stack is 4, the last value pushed. Start 1 skips it, leaving four of the five
    // values, sent from 3 down to 0.
    Bytes body = Words({3, 2, uint32_t(stack), 1, 5, 4});
    Append(&body, Values({Real(3), Real(2), Real(1), Real(0)}));
    // The size is what is left after the dequeue, 4 and not 5. This queue is small enough for
    // start -1 to bring all of it.
    Append(&body, Words({3, uint32_t(queue), 0, 4, 4}));
    Append(&body, Values({Real(1), Real(2), Real(3), Real(4)}));
    // A priority entry is its payload, encoded as a value, followed by its priority as a plain
    // double.
    Append(&body, Words({4, uint32_t(priority), 0, 1, 1}));
    Append(&body, Values({Real(7)}));
    Append(&body, F64(2.5));
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES,
                          {3, 2, uint32_t(stack), 1, 3, uint32_t(queue), 0xFFFFFFFFu, 4, uint32_t(priority), 0})),
              PageReply(DEBUG_COMMAND_DS_PAGES, body));
}

TEST_F(DebugPages, MapPagesSkipTheirStartInIterationOrder)
{
    const int32_t index = DsMap_Create();
    CDS_Map* map = DsMapPool.At(index);
    for (int i = 0; i < 3; ++i) map->Add(Real(i), Real(10 + i));
    std::vector<RValue> pairs;
    // The expected order is read from the map itself, so the test does not depend on how the map
    // arranges its keys.
    map->ForEachEntry([&](const DsMapEntry& e) {
        pairs.push_back(e.key);
        pairs.push_back(e.value);
    });
    Bytes body = Words({1, 1, uint32_t(index), 1, 3, 2});
    // Start and count are in entries, while this vector holds a key and a value for each, so
    // skipping one entry skips two elements.
    Append(&body, Values(std::vector<RValue>(pairs.begin() + 2, pairs.end())));
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {1, 1, uint32_t(index), 1})),
              PageReply(DEBUG_COMMAND_DS_PAGES, body));
    EXPECT_EQ(debug_.text.find("GetDSMap ERROR"), std::string::npos);
}

TEST_F(DebugPages, BadPageRequestsAreAnsweredWithinTheirBounds)
{
    const int32_t list = DsList_Create();
    // No such structure; a freed one; an unknown kind; a negative index.
    DsList_Destroy(list);
    // A structure that is not there has -1 in place of its size and no count after it. The unknown
    // kind 9 gets only its own three words back, without the -1. All four pages still count in the
    // leading 4.
    const Bytes body = Words({4, 0, uint32_t(list), 0, 0xFFFFFFFFu, 5, 99, 0, 0xFFFFFFFFu, 9, 0, 0, 2,
                              0xFFFFFFFFu, 0, 0xFFFFFFFFu});
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {4, 0, uint32_t(list), 0, 5, 99, 0, 9, 0, 0, 2, 0xFFFFFFFFu, 0})),
              PageReply(DEBUG_COMMAND_DS_PAGES, body));
    // A million pages claimed, one held; a count with nothing behind it.
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {1000000, 9, 0, 0})),
              PageReply(DEBUG_COMMAND_DS_PAGES, Words({1, 9, 0, 0})));
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {5})), PageReply(DEBUG_COMMAND_DS_PAGES, Words({0})));
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_DS_PAGES, {})), PageReply(DEBUG_COMMAND_DS_PAGES, Words({0})));
    // A buffer page request takes two words, id and page number. Only one follows the count here,
    // so no whole request is left and the answer is zero pages.
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_BUFFER_PAGES, {0x7FFFFFFF, 5})),
              PageReply(DEBUG_COMMAND_BUFFER_PAGES, Words({0})));
}

TEST_F(DebugPages, BufferPagesAreKiBytesAndAPagePastTheEndGivesTheLast)
{
    // 1500 bytes make one full page of 1024 and a last one of 476.
    const int32_t id = CreateBuffer(1500, BUFFER_FIXED, 1);
    IBuffer* buffer = GetBuffer(id);
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < 1500; ++i) buffer->data[i] = static_cast<uint8_t>(i * 7);
    buffer->Seek(BUFFER_SEEK_START, 9);
    // Each page repeats the buffer's id, size, type, alignment and current position. The seek to 9
    // shows in the last word but does not shift the data, which is taken from the page's own
    // start.
    const Bytes head = Words({uint32_t(id), 1500, uint32_t(BUFFER_FIXED), 1, 9});
    auto page = [&](uint32_t start, uint32_t count) {
        Bytes out = head;
        Append(&out, Words({start, count}));
        out.insert(out.end(), buffer->data + start, buffer->data + start + count);
        return out;
    };
    Bytes body = Words({4});
    Append(&body, page(1024, 476));
    Append(&body, page(0, 1024));
    Append(&body, page(1024, 476));
    // An id with no buffer gets just the id and -1, without the other header words.
    Append(&body, Words({77, 0xFFFFFFFFu}));
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_BUFFER_PAGES,
                          {4, uint32_t(id), 3, uint32_t(id), 0, uint32_t(id), 0xFFFFFFFFu, 77, 0})),
              PageReply(DEBUG_COMMAND_BUFFER_PAGES, body));
    // The buffer that wraps the request itself takes the next free slot.
    const uint32_t own = uint32_t(id + 1);
    // The request's own buffer is answered like a missing one, although it exists while the
    // request is being handled.
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_BUFFER_PAGES, {1, own, 0})),
              PageReply(DEBUG_COMMAND_BUFFER_PAGES, Words({1, own, 0xFFFFFFFFu})));
    FreeBuffer(id);
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_BUFFER_PAGES, {1, uint32_t(id), 0})),
              PageReply(DEBUG_COMMAND_BUFFER_PAGES, Words({1, uint32_t(id), 0xFFFFFFFFu})));
}

TEST_F(DebugPages, AnEmptyBufferSendsAnEmptyFirstPage)
{
    const int32_t id = CreateBuffer(0, BUFFER_GROW, 4);
    ASSERT_NE(GetBuffer(id), nullptr);
    const Bytes reply = Ask(Request(DEBUG_COMMAND_BUFFER_PAGES, {1, uint32_t(id), 5}));
    // Page 5 falls back to the first page, so the start is 0. The size is read from the buffer,
    // and the count equals it, with no data bytes after.
    EXPECT_EQ(reply, PageReply(DEBUG_COMMAND_BUFFER_PAGES,
                               Words({1, uint32_t(id), uint32_t(GetBuffer(id)->size), uint32_t(BUFFER_GROW), 4, 0, 0,
                                      uint32_t(GetBuffer(id)->size)})))
        << "size " << GetBuffer(id)->size;
}

TEST_F(DebugPages, PoolSizesCountEverySlotInTheirOrder)
{
    DsList_Create();
    DsList_Create();
    DsMap_Create();
    DsGridCreate(2, 2);
    Buffer_Standard b(0, BUFFER_GROW, 1);
    Debug_WriteDSCounts(&b);
    int32_t lists = 0, maps = 0, grids = 0, stacks = 0, queues = 0, priorities = 0;
    DsLists_CountUsed(&lists);
    DsMaps_CountUsed(&maps);
    DsGrids_CountUsed(&grids);
    DsStacks_CountUsed(&stacks);
    DsQueues_CountUsed(&queues);
    DsPriorities_CountUsed(&priorities);
    EXPECT_GE(lists, 2);
    // The order is lists, stacks, maps, queues, priorities, grids. It differs from the kind
    // numbers in page requests, where 1 is a map and 2 a stack, so neither can be derived from the
    // other.
    EXPECT_EQ(Bytes(b.data, b.data + b.position),
              Words({uint32_t(lists), uint32_t(stacks), uint32_t(maps), uint32_t(queues), uint32_t(priorities),
                     uint32_t(grids)}));
}

TEST_F(DebugPages, TheSymbolBlobIsTheDebugFileWholeOrAZeroWord)
{
    DebugInfo_Free();
    // Unlike the page replies, this one carries no command word: the third word is the zero that
    // stands for having no debug file.
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_SYMBOLS, {})), Words({kDebugMagic, 12, 0}));
    EXPECT_NE(debug_.text.find("Debug_SendQvDebug: packet size 12\n"), std::string::npos);
    // FORM { INST {0} }.
    const Bytes file = Words({0x4D524F46, 12, 0x54534E49, 4, 0});
    auto* image = static_cast<uint8_t*>(KV_ALLOC(file.size(), false));
    std::memcpy(image, file.data(), file.size());
    std::string error;
    ASSERT_TRUE(DebugInfo_LoadImage(image, file.size(), &error)) << error;
    // The file follows straight after magic and size, so the header adds 8 bytes and not 12: five
    // words of file (20 bytes) give a size of 28.
    Bytes want = Words({kDebugMagic, uint32_t(8 + file.size())});
    Append(&want, file);
    EXPECT_EQ(Ask(Request(DEBUG_COMMAND_SYMBOLS, {})), want);
}

}  // namespace
