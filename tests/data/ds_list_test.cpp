// CDS_List: the growth sequence, positions, search, the sort that survives
// inconsistent comparisons, shuffle and clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/ds_collect.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "data/ds_test_values.h"
#include "vm/runtime_error.h"

namespace {

class DsListTest : public ::testing::Test {
protected:
    void TearDown() override { Ds_FreeAll(); }
    static std::vector<double> Reals(const CDS_List& list) {
        std::vector<double> out;
        list.ForEachStored([&](const RValue& v) { out.push_back(v.real); });
        return out;
    }
};

TEST_F(DsListTest, CapacityGrowsBySixteenThenByAnEighth) {
    CDS_List list;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 200; ++i) {
        list.Add(DsReal(i));
        if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182, 204}));
    EXPECT_EQ(list.Size(), 200);
    EXPECT_EQ(list.GetEntry(199)->real, 199);
}

// A run of stores one past the end, or of inserts, grows the capacity by at
// least 16 and by an eighth once that is more: a logarithmic number of
// resizes, where count + 16 alone made a run of them quadratic.
TEST_F(DsListTest, SetAndInsertPastTheEndGrowGeometrically) {
    for (const bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "set");
        CDS_List list;
        std::vector<int32_t> capacities;
        for (int i = 0; i < 100000; ++i) {
            if (insert)
                list.Insert(i, DsReal(i));
            else
                list.Set(i, DsReal(i));
            if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
        }
        EXPECT_EQ(list.Size(), 100000);
        EXPECT_EQ(list.GetEntry(99999)->real, 99999);
        EXPECT_EQ(capacities.front(), 17 - int(insert)) << "count + 16 at first";
        EXPECT_LE(capacities.size(), 80u);
    }
}

TEST_F(DsListTest, InsertAtCountAppendsAndPastItDoesNothing) {
    CDS_List list;
    list.Add(DsReal(1));
    list.Add(DsReal(3));
    list.Insert(1, DsReal(2));
    list.Insert(3, DsReal(4));
    list.Insert(5, DsReal(9));
    list.Insert(-1, DsReal(9));
    EXPECT_EQ(Reals(list), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(DsListTest, SetPastTheEndFillsWithWhatSlotsHeld) {
    CDS_List fresh;
    fresh.Set(5, DsReal(7));
    EXPECT_EQ(fresh.Size(), 6);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fresh.GetEntry(i)->kind, uint32_t(VALUE_REAL));
        EXPECT_EQ(fresh.GetEntry(i)->real, 0);
    }
    CDS_List cleared;
    for (int i = 0; i < 6; ++i) cleared.Add(DsReal(i + 1));
    cleared.Clear();
    cleared.Set(5, DsReal(7));
    EXPECT_EQ(cleared.Size(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cleared.GetEntry(i)->kind, uint32_t(VALUE_UNDEFINED));
    DsHeld old;
    cleared.Set(5, DsReal(8), &old);
    EXPECT_EQ(old->real, 7);
}

TEST_F(DsListTest, NegativeSetRaises) {
    CDS_List list;
    try {
        list.Set(-1, DsReal(1));
        ADD_FAILURE();
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "DS_LIST index is negative (-1)\n");
    }
    EXPECT_EQ(list.Size(), 0);
}

TEST_F(DsListTest, FindIndexUsesTheValueComparison) {
    CDS_List list;
    list.Add(DsText("x"));
    list.Add(DsText("3"));
    list.Add(DsReal(3.0000000001));
    EXPECT_EQ(list.FindIndex(DsReal(3)), 1);
    list.Delete(1);
    EXPECT_EQ(list.FindIndex(DsReal(3)), 1);
    EXPECT_EQ(list.FindIndex(DsReal(4)), -1);
}

TEST_F(DsListTest, DeleteShiftsAndReusesCapacity) {
    CDS_List list;
    list.Add(DsText("only"));
    list.Delete(0);
    list.Delete(0);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Capacity(), 16);
    list.Add(DsReal(1));
    EXPECT_EQ(list.Capacity(), 16);
    list.Replace(0, DsReal(2));
    list.Replace(1, DsReal(3));
    EXPECT_EQ(Reals(list), (std::vector<double>{2}));
}

TEST_F(DsListTest, SortOrdersNumbersBothWays) {
    CDS_List list;
    for (double d : {5.0, -1.0, 3.0, 3.0, 10.0, 0.0}) list.Add(DsReal(d));
    list.Sort(true);
    EXPECT_EQ(Reals(list), (std::vector<double>{-1, 0, 3, 3, 5, 10}));
    list.Sort(false);
    EXPECT_EQ(Reals(list), (std::vector<double>{10, 5, 3, 3, 0, -1}));
}

// Fault guarded: a text against a number is "greater" in both orders; a sort
// that needs a strict weak order may run off the ends of the list.
TEST_F(DsListTest, SortWithInconsistentComparisonsKeepsEveryEntry) {
    CDS_List list;
    for (int i = 0; i < 300; ++i) {
        if (i % 7 == 0) list.Add(DsText("word"));
        else list.Add(DsReal((i * 37) % 101));
    }
    list.Sort(true);
    EXPECT_EQ(list.Size(), 300);
    int texts = 0;
    std::vector<double> numbers;
    list.ForEachStored([&](const RValue& v) {
        if (v.Kind() == VALUE_STRING) ++texts;
        else numbers.push_back(v.real);
    });
    EXPECT_EQ(texts, 43);
    EXPECT_EQ(numbers.size(), 257u);
}

TEST_F(DsListTest, SortThatRaisesLeavesTheListAsItWas) {
    CDS_List list;
    RValue unset{};
    unset.kind = VALUE_UNSET;
    list.Add(DsReal(2));
    list.Add(unset);
    list.Add(DsReal(1));
    EXPECT_THROW(list.Sort(true), QvZSLException);
    EXPECT_EQ(list.GetEntry(0)->real, 2);
    EXPECT_EQ(list.GetEntry(1)->kind, uint32_t(VALUE_UNSET));
    EXPECT_EQ(list.GetEntry(2)->real, 1);
}

TEST_F(DsListTest, ShuffleKeepsTheEntries) {
    CDS_List list;
    for (int i = 0; i < 20; ++i) list.Add(DsReal(i));
    list.Shuffle();
    std::vector<double> after = Reals(list);
    std::sort(after.begin(), after.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(after[size_t(i)], i);
    CDS_List empty;
    empty.Shuffle();
    EXPECT_TRUE(empty.Empty());
}

TEST_F(DsListTest, CopyTakesEntriesWithMarks) {
    CDS_List source;
    source.Add(DsText("a"));
    RValue marked = DsReal(3);
    marked.kind |= kDsNestedMapMark;
    source.Add(marked);
    CDS_List dest;
    dest.Add(DsReal(9));
    dest.Copy(&source);
    EXPECT_EQ(dest.Size(), 2);
    EXPECT_EQ(DsTextOf(*dest.GetEntry(0)), "a");
    EXPECT_EQ(dest.GetEntry(1)->kind, kDsNestedMapMark | VALUE_REAL);
    dest.GetEntry(1)->kind = VALUE_REAL;  // map 3 does not exist; keep the clear harmless
    source.GetEntry(1)->kind = VALUE_REAL;
    dest.Copy(nullptr);
    EXPECT_TRUE(dest.Empty());
}

}  // namespace

namespace {

TEST_F(DsListTest, ClearingMarkedValuesThatAreNoNumberDestroysNothing) {
    // A container text can mark any kind of value as a nested list or map;
    // only a number names one. Converting the others raised, and clearing
    // runs in destructors (the process ended at shutdown).
    for (uint32_t mark : {kDsNestedListMark, kDsNestedMapMark}) {
        CDS_List list;
        for (uint32_t kind : {uint32_t(VALUE_UNDEFINED), uint32_t(VALUE_PTR), uint32_t(VALUE_NULL)}) {
            RValue marked{};
            marked.kind = kind | mark;
            list.Add(marked);
        }
        EXPECT_NO_THROW(list.Clear());
        EXPECT_EQ(list.Size(), 0);
    }
}

}  // namespace
