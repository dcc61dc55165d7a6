// The text form of containers: the written vectors, every read generation
// built byte by byte, the older map text, and texts that lie about their
// counts, sizes and nesting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "data/ds_test_values.h"
#include "data/ds_text.h"
#include "support/recording_console.h"
#include "vm/array_access.h"

namespace {

// Little-endian record bytes, written as the hex text the readers take.
class Record {
public:
    // The number helpers copy the bytes as the host stores them, so the records come out
    // little-endian only on a little-endian host. Each helper returns the record, which lets a
    // test chain the fields in reading order.
    Record& I32(int32_t v) { return Raw(&v, 4); }
    Record& I64(int64_t v) { return Raw(&v, 8); }
    Record& F64(double v) { return Raw(&v, 8); }
    // A string is its byte count followed by the bytes, with no terminator: "ab" becomes 02000000
    // and then 6162.
    Record& Str(const std::string& s) {
        I32(int32_t(s.size()));
        return Raw(s.data(), s.size());
    }
    // The high half of each byte comes first and the digits are upper case, as in the writers'
    // output. Tests compare hex_ with written text directly, so lower case here would fail them.
    Record& Raw(const void* p, size_t n) {
        static const char kDigits[] = "0123456789ABCDEF";
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            hex_ += kDigits[b[i] >> 4];
            hex_ += kDigits[b[i] & 15];
        }
        return *this;
    }
    // The pointer belongs to hex_ and lasts until the record changes or dies. On a temporary
    // Record that is the end of the full expression, long enough for a ReadText call around it.
    const char* Text() const { return hex_.c_str(); }
    std::string hex_;
};

// Takes over a text returned by WriteText: the bytes are copied into a std::string and the
// original is freed. A null text becomes "<null>", so a comparison fails visibly instead of
// crashing.
std::string Take(char* text) {
    std::string s = text != nullptr ? text : "<null>";
    KV_FREE(text);
    return s;
}

class DsTextTest : public ::testing::Test {
protected:
    void TearDown() override { Ds_FreeAll(); }
};

TEST_F(DsTextTest, ListsWriteTheKnownVectors) {
    CDS_List empty;
    // 2F010000 is 303, the tag of the current list form, and the next four bytes are the count.
    EXPECT_EQ(Take(empty.WriteText()), "2F01000000000000");

    CDS_List one;
    one.Add(DsReal(1));
    // After tag and count comes one entry: a kind word of 0 for a real, then the eight bytes of
    // 1.0, ending in F03F.
    EXPECT_EQ(Take(one.WriteText()), "2F0100000100000000000000000000000000F03F");

    CDS_List ab;
    ab.Add(DsText("ab"));
    // The entry is kind word 1 for a string, length 2 and the bytes 61 62.
    EXPECT_EQ(Take(ab.WriteText()), "2F0100000100000001000000020000006162");
}

TEST_F(DsTextTest, EveryEncodedKindComesBackWhole) {
    CDS_List list;
    list.Add(DsReal(-2.5));
    list.Add(DsText("text"));
    list.Add(DsText(""));
    list.Add(DsInt32(-7));
    // This value needs more than 32 bits, so a reader or writer that cut it to an int32 would
    // bring back 0.
    list.Add(testvals::Int64(int64_t(1) << 40));
    list.Add(DsBool(true));
    list.Add(DsUndefined());
    RValue ptr{};
    ptr.i64 = int64_t(0x00007FFF12345678);  // a whole 64-bit address, never followed
    ptr.kind = VALUE_PTR;
    list.Add(ptr);

    CDS_List back;
    // The string returned by Take is a temporary that lives until ReadText has returned, so its
    // c_str() can be passed on directly.
    ASSERT_TRUE(back.ReadText(Take(list.WriteText()).c_str(), false));
    ASSERT_EQ(back.Size(), 8);
    EXPECT_EQ(back.GetEntry(0)->real, -2.5);
    EXPECT_EQ(DsTextOf(*back.GetEntry(1)), "text");
    EXPECT_EQ(DsTextOf(*back.GetEntry(2)), "");
    EXPECT_EQ(back.GetEntry(3)->Kind(), uint32_t(VALUE_INT32));
    EXPECT_EQ(back.GetEntry(3)->i32, -7);
    EXPECT_EQ(back.GetEntry(4)->Kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(back.GetEntry(4)->i64, int64_t(1) << 40);
    EXPECT_EQ(back.GetEntry(5)->Kind(), uint32_t(VALUE_BOOL));
    EXPECT_EQ(back.GetEntry(6)->Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(back.GetEntry(7)->Kind(), uint32_t(VALUE_PTR));
    EXPECT_EQ(back.GetEntry(7)->i64, int64_t(0x00007FFF12345678));
}

TEST_F(DsTextTest, NestedArraysRoundTrip) {
    // [1, ["x", 2]] as the current generation writes it.
    Record r;
    // An array is written as its kind word, its length and then its elements, each with a kind
    // word of its own. The inner array simply stands where the second element is expected.
    r.I32(303).I32(1).I32(VALUE_ARRAY).I32(2).I32(VALUE_REAL).F64(1).I32(VALUE_ARRAY).I32(2);
    r.I32(VALUE_STRING).Str("x").I32(VALUE_REAL).F64(2);
    CDS_List list;
    ASSERT_TRUE(list.ReadText(r.Text(), false));
    const RValue* a = list.GetEntry(0);
    ASSERT_EQ(a->Kind(), uint32_t(VALUE_ARRAY));
    ASSERT_EQ(a->arr->length, 2);
    EXPECT_EQ(a->arr->items[0].real, 1);
    ASSERT_EQ(a->arr->items[1].Kind(), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(DsTextOf(a->arr->items[1].arr->items[0]), "x");
    // Reading an array into a list also gives the list a proxy. Writing the list again must still
    // reproduce the input byte for byte.
    EXPECT_NE(list.proxy, nullptr);
    EXPECT_EQ(Take(list.WriteText()), r.hex_);
}

TEST_F(DsTextTest, AQueueKeepsItsTakenSlotAndItsHeadAndTail) {
    CDS_Queue queue;
    queue.Enqueue(DsReal(1));
    queue.Enqueue(DsReal(2));
    DsHeld taken;
    ASSERT_TRUE(queue.Dequeue(&taken));
    const std::string text = Take(queue.WriteText());
    // tag 203, tail 2, head 1, 16 slots; the taken slot still holds 1.
    EXPECT_EQ(text.substr(0, 32), "CB000000020000000100000010000000");
    // The header is four 4-byte fields, 32 hex digits, so the first slot starts at digit 32. It
    // takes 24 digits: kind word 0 and the eight bytes of 1.0, the value already taken.
    EXPECT_EQ(text.substr(32, 24), "00000000000000000000F03F");

    CDS_Queue back;
    ASSERT_TRUE(back.ReadText(text.c_str(), false));
    EXPECT_EQ(back.HeadIndex(), 1);
    EXPECT_EQ(back.TailIndex(), 2);
    EXPECT_EQ(back.Head()->real, 2);
    // Writing the copy again proves that the taken slot and the spare slots came back too, not
    // just the live entry.
    EXPECT_EQ(Take(back.WriteText()), text);
}

TEST_F(DsTextTest, PrioritiesWriteFirstAndComeBackPaired) {
    CDS_Priority queue;
    queue.Add(DsText("low"), DsReal(1));
    queue.Add(DsText("high"), DsReal(9));
    Record expected;
    // All priorities come first and all values after them, in the same order. Entry i of one half
    // belongs to entry i of the other: 1 goes with "low" and 9 with "high".
    expected.I32(503).I32(2).I32(VALUE_REAL).F64(1).I32(VALUE_REAL).F64(9);
    expected.I32(VALUE_STRING).Str("low").I32(VALUE_STRING).Str("high");
    EXPECT_EQ(Take(queue.WriteText()), expected.hex_);

    CDS_Priority back;
    ASSERT_TRUE(back.ReadText(expected.Text(), false));
    EXPECT_EQ(DsTextOf(*back.FindMax()), "high");
    EXPECT_EQ(DsTextOf(*back.FindMin()), "low");
}

TEST_F(DsTextTest, GridsWriteColumnByColumn) {
    CDS_Grid grid(2, 2);
    grid.Set(0, 0, DsReal(1));
    grid.Set(0, 1, DsReal(2));
    grid.Set(1, 0, DsReal(3));
    grid.Set(1, 1, DsReal(4));
    Record expected;
    expected.I32(603).I32(2).I32(2);
    // The second index of Set runs fastest, so (0, 1) comes before (1, 0) and the cells appear as
    // 1, 2, 3, 4.
    for (double d : {1, 2, 3, 4}) expected.I32(VALUE_REAL).F64(d);
    EXPECT_EQ(Take(grid.WriteText()), expected.hex_);

    // The grid starts at 5 by 5 to show that reading replaces the size as well as the cells.
    CDS_Grid back(5, 5);
    ASSERT_TRUE(back.ReadText(expected.Text(), false));
    EXPECT_EQ(back.Width(), 2);
    EXPECT_EQ(back.Get(1, 0)->real, 3);
    EXPECT_EQ(back.Get(0, 1)->real, 2);
}

TEST_F(DsTextTest, StacksKeepBottomFirst) {
    CDS_Stack stack;
    stack.Push(DsReal(1));
    stack.Push(DsReal(2));
    CDS_Stack back;
    ASSERT_TRUE(back.ReadText(Take(stack.WriteText()).c_str(), false));
    EXPECT_EQ(back.Size(), 2);
    // Entries are read in push order, so the last one in the text ends up on top.
    EXPECT_EQ(back.Top()->real, 2);
}

TEST_F(DsTextTest, TheSecondGenerationReadsFlatOrRowArrays) {
    // Tag 302: an outer count of 1 is a flat array.
    Record flat;
    flat.I32(302).I32(1).I32(VALUE_ARRAY).I32(1).I32(2).I32(VALUE_REAL).F64(5).I32(VALUE_REAL).F64(6);
    CDS_List list;
    ASSERT_TRUE(list.ReadText(flat.Text(), false));
    const RValue* a = list.GetEntry(0);
    ASSERT_EQ(a->arr->length, 2);
    EXPECT_EQ(a->arr->items[1].real, 6);

    // Any other outer count: that many rows.
    Record rows;
    rows.I32(302).I32(1).I32(VALUE_ARRAY).I32(2).I32(1).I32(VALUE_REAL).F64(5).I32(0);
    ASSERT_TRUE(list.ReadText(rows.Text(), false));
    // The entry is fetched again because the second read replaced the list's contents, and the old
    // pointer must not be used.
    a = list.GetEntry(0);
    ASSERT_EQ(a->arr->length, 2);
    ASSERT_EQ(a->arr->items[0].Kind(), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(a->arr->items[0].arr->items[0].real, 5);
    EXPECT_EQ(a->arr->items[1].arr->length, 0);
}

TEST_F(DsTextTest, TheFirstGenerationKeepsOtherKindWordsBare) {
    Record r;
    // In tag 301 an outer count of 1 still means one row, not a flat array as in tag 302. The real
    // 3 therefore sits two levels down, at items[0].arr->items[0].
    r.I32(301).I32(4);
    r.I32(VALUE_ARRAY).I32(1).I32(1).I32(VALUE_REAL).F64(3);  // rows
    r.I32(VALUE_STRING).I32(0);                              // a string with no text
    r.I32(int32_t(VALUE_REAL | kDsNestedListMark));          // a marked real, payload 0
    r.I32(VALUE_OBJECT);                                     // no object: undefined
    CDS_List list;
    ASSERT_TRUE(list.ReadText(r.Text(), false));
    ASSERT_EQ(list.Size(), 4);
    EXPECT_EQ(list.GetEntry(0)->arr->items[0].arr->items[0].real, 3);
    EXPECT_EQ(list.GetEntry(1)->Kind(), uint32_t(VALUE_STRING));
    EXPECT_EQ(list.GetEntry(1)->str->text, nullptr);
    // The raw kind field is compared here, not Kind(), so that the mark is part of the check.
    EXPECT_EQ(list.GetEntry(2)->kind, VALUE_REAL | kDsNestedListMark);
    EXPECT_EQ(list.GetEntry(2)->real, 0);
    EXPECT_EQ(list.GetEntry(3)->Kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(DsTextTest, TheLegacyFlagReadsKindDoubleAndString) {
    Record r;
    // With the legacy flag each entry carries all three fields, a kind, a double and a string,
    // whatever its kind. Leaving one out would shift every field after it.
    r.I32(101).I32(2).I32(VALUE_REAL).F64(4).Str("four").I32(VALUE_STRING).F64(0).Str("s");
    CDS_Stack stack;
    ASSERT_TRUE(stack.ReadText(r.Text(), true));
    EXPECT_EQ(stack.Size(), 2);
    EXPECT_EQ(DsTextOf(*stack.Top()), "s");
    DsHeld bottom;
    // The pop hands back "s", the upper entry, so the next Top() shows the entry that was read
    // first.
    stack.Pop(&bottom);
    EXPECT_EQ(DsTextOf(*stack.Top()), "four");
}

TEST_F(DsTextTest, AWrongTagLeavesTheContainerButEmptiesAMap) {
    CDS_Stack stack;
    stack.Push(DsReal(8));
    // The text is an empty list, tag 303, which a stack refuses before it touches its contents. A
    // map is emptied first and checks the text afterwards, so even "x" costs it its entries.
    EXPECT_FALSE(stack.ReadText("2F01000000000000", false));
    EXPECT_EQ(stack.Size(), 1);

    CDS_Map map;
    map.Add(DsText("k"), DsReal(1));
    EXPECT_FALSE(map.ReadText("2F01000000000000"));
    EXPECT_EQ(map.Size(), 0);
    map.Add(DsText("k"), DsReal(1));
    EXPECT_FALSE(map.ReadText("x"));
    EXPECT_EQ(map.Size(), 0);
}

TEST_F(DsTextTest, MapsRoundTripAndKeepTheFirstOfTwoEqualKeys) {
    CDS_Map map;
    map.Add(DsText("a"), DsReal(1));
    map.Add(DsReal(2), DsText("two"));
    CDS_Map back;
    ASSERT_TRUE(back.ReadText(Take(map.WriteText()).c_str()));
    EXPECT_EQ(back.Size(), 2);
    EXPECT_EQ(DsTextOf(back.Find(DsReal(2))->value), "two");

    Record twice;
    twice.I32(403).I32(2).I32(VALUE_STRING).Str("a").I32(VALUE_REAL).F64(1);
    twice.I32(VALUE_STRING).Str("a").I32(VALUE_REAL).F64(2);
    ASSERT_TRUE(back.ReadText(twice.Text()));
    // The two pairs from the earlier read are gone as well, so reading replaces the contents of a
    // map.
    EXPECT_EQ(back.Size(), 1);
    EXPECT_EQ(back.Find(DsText("a"))->value.real, 1);
}

TEST_F(DsTextTest, TheOlderMapTextAppendsPairs) {
    // The leading digit gives the types of key and value. Reals are written with the highest byte
    // first, 3FF0000000000000 for 1.0, the reverse of the record form, where the same number ends
    // in F03F.
    CDS_Map map;
    // "ab" -> 1.0 (string key, real value), "k" -> "v" (both strings), 2.0 -> "x".
    ASSERT_TRUE(map.ReadText("1:6162:3FF0000000000000,3:6B:76,2:4000000000000000:78"));
    EXPECT_EQ(map.Size(), 3);
    EXPECT_EQ(map.Find(DsText("ab"))->value.real, 1);
    EXPECT_EQ(DsTextOf(map.Find(DsText("k"))->value), "v");
    EXPECT_EQ(DsTextOf(map.Find(DsReal(2))->value), "x");
}

TEST_F(DsTextTest, MalformedOlderMapTextsStopWithoutReadingPastTheEnd) {
    // The texts cover a missing value, a lone hex digit, reals with fewer than 16 digits and the
    // unknown type digit 9. The last one has 14 digits where a real needs 16.
    for (const char* text : {"1:6", "1:61", "0:3FF0:1", "9:61:62", "3:6:7", "1:6162:3FF00000000000"}) {
        CDS_Map map;
        EXPECT_FALSE(map.ReadText(text)) << text;
    }
}

TEST_F(DsTextTest, UnsupportedKindsAreReportedAndKeepTheRecordAligned) {
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    CDS_List list;
    list.Add(testvals::OfKind(VALUE_NULL));
    list.Add(DsReal(7));
    // Writer and reader must agree on how many bytes an unsupported kind takes. If they did not,
    // the 7 after it would be read from the wrong place.
    const std::string text = Take(list.WriteText());
    EXPECT_NE(console.text.find("Attempting to WriteValue for unsupported type 12\n"), std::string::npos);
    CDS_List back;
    ASSERT_TRUE(back.ReadText(text.c_str(), false));
    EXPECT_NE(console.text.find("Attempting to ReadValue for unsupported type 12\n"), std::string::npos);
    EXPECT_EQ(back.GetEntry(0)->Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(back.GetEntry(1)->real, 7);
}

// Texts whose counts the bytes cannot hold are refused before anything is
// made; the container stays as it was.
TEST_F(DsTextTest, CountsBeyondTheTextAreRefused) {
    struct Case {
        const char* what;
        Record record;
    };
    // An entry takes at least the four bytes of its kind word, so three entries need twelve bytes
    // and the eight in the last case are refused.
    Case cases[] = {
        {"list count", Record().I32(303).I32(0x7FFFFFFF)},
        {"negative list count", Record().I32(303).I32(-1)},
        {"list of three in eight bytes", Record().I32(303).I32(3).I32(VALUE_UNDEFINED).I32(VALUE_UNDEFINED)},
    };
    for (Case& c : cases) {
        CDS_List list;
        list.Add(DsReal(4));
        EXPECT_FALSE(list.ReadText(c.record.Text(), false)) << c.what;
        EXPECT_EQ(list.Size(), 1) << c.what;
    }
    CDS_Grid grid(1, 1);
    // 65536 times 65536 is 2 to the power 32, which is 0 in 32-bit arithmetic and would look like
    // an empty grid.
    EXPECT_FALSE(grid.ReadText(Record().I32(603).I32(65536).I32(65536).Text(), false));
    // Nine cells are announced and a single kind word follows.
    EXPECT_FALSE(grid.ReadText(Record().I32(603).I32(3).I32(3).I32(0).Text(), false));
    EXPECT_EQ(grid.Width(), 1);
    CDS_Queue queue;
    queue.Enqueue(DsReal(1));
    // The fields after the tag are tail, head and slot count. The cases are a head beyond the
    // tail, a tail beyond the slots, a negative head, and 1000 slots with no bytes behind them.
    for (Record r : {Record().I32(203).I32(1).I32(2).I32(4), Record().I32(203).I32(5).I32(0).I32(4),
                     Record().I32(203).I32(0).I32(-1).I32(0), Record().I32(203).I32(1).I32(0).I32(1000)}) {
        EXPECT_FALSE(queue.ReadText(r.Text(), false)) << r.hex_;
        EXPECT_EQ(queue.Size(), 1);
    }
    CDS_Priority priority;
    // One entry needs a priority and a value, but only one of the two is there.
    EXPECT_FALSE(priority.ReadText(Record().I32(503).I32(1).I32(VALUE_UNDEFINED).Text(), false));
    CDS_Map map;
    EXPECT_FALSE(map.ReadText(Record().I32(403).I32(1000000).Text()));
}

TEST_F(DsTextTest, AnArrayCountBeyondTheTextEndsTheRead) {
    Record r;
    // The list count of 2 is plausible, so reading starts. The failure comes only at the second
    // entry, an array that claims 0x40000000 elements with no bytes left.
    r.I32(303).I32(2).I32(VALUE_REAL).F64(1).I32(VALUE_ARRAY).I32(0x40000000);
    CDS_List list;
    EXPECT_FALSE(list.ReadText(r.Text(), false));
    EXPECT_EQ(list.Size(), 1);  // what came before the bad value stays
}

TEST_F(DsTextTest, NestingBeyondTheLimitEndsTheRead) {
    Record deep;
    deep.I32(303).I32(1);
    // Each round opens an array of one element whose element is the next array. The undefined
    // value after the loop closes the chain, as it needs no payload.
    for (int i = 0; i < kDsTextMaxDepth + 2; ++i) deep.I32(VALUE_ARRAY).I32(1);
    deep.I32(VALUE_UNDEFINED);
    CDS_List list;
    EXPECT_FALSE(list.ReadText(deep.Text(), false));
    EXPECT_EQ(list.Size(), 0);

    Record fits;
    fits.I32(303).I32(1);
    for (int i = 0; i < kDsTextMaxDepth; ++i) fits.I32(VALUE_ARRAY).I32(1);
    fits.I32(VALUE_UNDEFINED);
    // Exactly kDsTextMaxDepth levels are still accepted, and the list that has just failed a read
    // can be used again.
    EXPECT_TRUE(list.ReadText(fits.Text(), false));
}

TEST_F(DsTextTest, ArraysDeeperThanTheReadersTakeAreWrittenAsUndefined) {
    DsHeld nested;
    for (int i = 0; i < kDsTextMaxDepth + 6; ++i) {
        RValue outer = DsUndefined();
        ArraySetElement(&outer, &*nested, nullptr, 0);
        // Each round wraps the current value as element 0 of a new array. The old reference is
        // released only after that, and nested then takes over outer, which has no holder to
        // release it.
        ReleaseValue(&nested);
        *&nested = outer;
    }
    CDS_List list;
    list.Add(*nested);
    CDS_List back;
    ASSERT_TRUE(back.ReadText(Take(list.WriteText()).c_str(), false));
    int depth = 0;
    // Follows element 0 down until something other than an array appears. Six more levels than the
    // limit were built, and the excess comes back as undefined.
    for (const RValue* v = back.GetEntry(0); v->Kind() == VALUE_ARRAY; v = &v->arr->items[0]) ++depth;
    EXPECT_EQ(depth, kDsTextMaxDepth);
}

TEST_F(DsTextTest, TruncationInsideTheLastValueReadsZeros) {
    CDS_List list;
    // A real cut after two of its bytes, and a string longer than the text.
    ASSERT_TRUE(list.ReadText(Record().I32(303).I32(1).I32(VALUE_REAL).I32(0).Raw("\x01\x02", 2).Text(), false));
    EXPECT_EQ(list.GetEntry(0)->Kind(), uint32_t(VALUE_REAL));
    // The string claims 1000 bytes but two remain, so it is cut to what is there. The list count
    // is still fine, because one entry needs only its kind word.
    ASSERT_TRUE(list.ReadText(Record().I32(303).I32(1).I32(VALUE_STRING).I32(1000).Raw("ab", 2).Text(), false));
    EXPECT_EQ(DsTextOf(*list.GetEntry(0)), "ab");
    // The hex stops at the first pair that is not hexadecimal.
    ASSERT_TRUE(list.ReadText("2F0100000100000000000000zz", false));
    // Before zz stand twelve bytes: tag 303, count 1 and the kind word of a real. The payload is
    // missing entirely and reads as 0.
    EXPECT_EQ(list.GetEntry(0)->real, 0);
}

}  // namespace
