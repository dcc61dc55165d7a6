// The map and list built-ins as scripts call them.
#include <string>

#include "core/array_ref.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_builtin_fixture.h"
#include "vm/array_access.h"

namespace {

// Containers are handled as scripts handle them: a create call returns an RValue with the index,
// and that same value goes back in as the first argument of later calls.
class DsMapListBuiltinsTest : public DsBuiltinFixture {};

// Raised messages are compared whole, so this text must match to the last character. It has no
// closing line break, while some other messages tested below do.
constexpr const char* kMissing = "Data structure with index does not exist.";

TEST_F(DsMapListBuiltinsTest, MapAddKeepsTheFirstAndReplaceChanges)
{
    const RValue m = Call("ds_map_create", {});
    EXPECT_EQ(Real("ds_map_add", {m, Str("a"), R(1)}), 1);
    // The second add answers 0 and leaves the value at 1. Replace on a missing key also answers 0,
    // but it does store the entry, which is why the size ends at 2.
    EXPECT_EQ(Real("ds_map_add", {m, Str("a"), R(2)}), 0);
    EXPECT_EQ(Real("ds_map_find_value", {m, Str("a")}), 1);
    EXPECT_EQ(Real("ds_map_replace", {m, Str("a"), R(3)}), 1);
    EXPECT_EQ(Real("ds_map_replace", {m, Str("b"), R(4)}), 0);
    EXPECT_EQ(Real("ds_map_find_value", {m, Str("a")}), 3);
    EXPECT_EQ(Real("ds_map_size", {m}), 2);
    EXPECT_EQ(Call("ds_map_find_value", {m, Str("zz")}).Kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(DsMapListBuiltinsTest, SetPostGivesTheOldValueOrTheNewOne)
{
    const RValue m = Call("ds_map_create", {});
    // With no old value to hand back, the first call answers the new one, 5. The second answers
    // the old 5 although 6 is now stored, and the pre form answers the value just written.
    EXPECT_EQ(Real("ds_map_set_post", {m, Str("k"), R(5)}), 5);
    EXPECT_EQ(Real("ds_map_set_post", {m, Str("k"), R(6)}), 5);
    EXPECT_EQ(Real("ds_map_set_pre", {m, Str("k"), R(7)}), 7);
    EXPECT_EQ(Real("ds_map_find_value", {m, Str("k")}), 7);
}

TEST_F(DsMapListBuiltinsTest, NestedListsNeedAPlainRealToAddButAnyNumberToReplace)
{
    const RValue m = Call("ds_map_create", {});
    const RValue l = Call("ds_list_create", {});
    // The 32-bit integer names an existing list and is still refused, because adding looks at the
    // kind of the number. The next call has the right kind but an index that does not exist.
    // Neither may leave an entry behind.
    EXPECT_EQ(Raised("ds_map_add_list", {m, Str("l"), DsInt32(int32_t(l.real))}), "Invalid list index for value");
    EXPECT_EQ(Raised("ds_map_add_list", {m, Str("l"), R(l.real + 5)}), "Invalid list index for value");
    EXPECT_EQ(Real("ds_map_size", {m}), 0);
    // Replace takes the integer that add refused. The answer 0 means only that the key was new, as
    // the two queries after it find a list there.
    EXPECT_EQ(Real("ds_map_replace_list", {m, Str("l"), DsInt32(int32_t(l.real))}), 0);
    EXPECT_EQ(Call("ds_map_is_list", {m, Str("l")}).Kind(), uint32_t(VALUE_BOOL));
    EXPECT_EQ(Real("ds_map_is_list", {m, Str("l")}), 1);
    EXPECT_EQ(Real("ds_map_is_map", {m, Str("l")}), 0);
    // This reads the raw kind field, so it shows two things at once: the integer was stored
    // without conversion to a real, and the list mark does not leak into the value handed out.
    EXPECT_EQ(Call("ds_map_find_value", {m, Str("l")}).kind, uint32_t(VALUE_INT32));
    EXPECT_EQ(Call("ds_map_is_list", {m, Str("none")}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Raised("ds_map_replace_map", {m, Str("self"), m}), "Unable to use same map for replace");
    EXPECT_EQ(Raised("ds_map_add_map", {m, Str("x"), R(9)}), "Invalid map index for value");
}

// A value read from a global variable carries the variable's attribute
// flags; it still names the container.
TEST_F(DsMapListBuiltinsTest, NestedAddsTakeARealWhateverItsAttributeFlags)
{
    const RValue m = Call("ds_map_create", {});
    RValue l = Call("ds_list_create", {});
    RValue sub = Call("ds_map_create", {});
    // Any check that compares the whole value header would reject these two reals. Only the kind
    // may decide, so both adds must succeed and both marks must be set.
    l.flags = sub.flags = 7;
    EXPECT_EQ(Real("ds_map_add_list", {m, Str("l"), l}), 1);
    EXPECT_EQ(Real("ds_map_add_map", {m, Str("m"), sub}), 1);
    EXPECT_EQ(Real("ds_map_is_list", {m, Str("l")}), 1);
    EXPECT_EQ(Real("ds_map_is_map", {m, Str("m")}), 1);
}

TEST_F(DsMapListBuiltinsTest, ClearDestroysAnAddedListButDeleteDoesNot)
{
    const RValue m = Call("ds_map_create", {});
    const RValue kept = Call("ds_list_create", {});
    const RValue owned = Call("ds_list_create", {});
    EXPECT_EQ(Real("ds_map_add_list", {m, Str("kept"), kept}), 1);
    EXPECT_EQ(Real("ds_map_add_list", {m, Str("owned"), owned}), 1);
    // Removing the key first cuts the tie between map and list, so the clear that follows destroys
    // only the list still stored in the map. With the two calls swapped, both lists would be gone.
    Call("ds_map_delete", {m, Str("kept")});
    Call("ds_map_clear", {m});
    EXPECT_TRUE(Ds_Exists(int32_t(kept.real), DS_KIND_LIST));
    EXPECT_FALSE(Ds_Exists(int32_t(owned.real), DS_KIND_LIST));
}

TEST_F(DsMapListBuiltinsTest, KeysGoAfterTheEndOfAGivenArray)
{
    const RValue m = Call("ds_map_create", {});
    for (const char* k : {"a", "b", "c"}) Call("ds_map_add", {m, Str(k), R(1)});
    RValue array = DsUndefined();
    const RValue zero = R(0);
    ArraySetElement(&array, &zero, nullptr, 0);
    ArraySetElement(&array, &zero, nullptr, 1);
    // The array is handed to the fixture's held_ collection instead of being released in the test,
    // since it is still used as an argument below.
    held_.push_back(array);
    const RValue out = Call("ds_map_keys_to_array", {m, array});
    ASSERT_EQ(out.Kind(), uint32_t(VALUE_ARRAY));
    ASSERT_EQ(out.arr->length, 5);
    std::string keys;
    // The two zeros keep places 0 and 1, so the three keys fill 2 to 4 and the length is 2 + 3 =
    // 5. They are sorted before comparing because the map promises no order.
    for (int i = 2; i < 5; ++i) keys += DsTextOf(out.arr->items[i]);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, "abc");
    EXPECT_EQ(Raised("ds_map_keys_to_array", {m, Str("no")}), "expected array got string\n");

    const RValue empty = Call("ds_map_create", {});
    // An empty map with no array given answers undefined, not an array of length 0, so a caller
    // has to test the kind before using the length.
    EXPECT_EQ(Call("ds_map_values_to_array", {empty}).Kind(), uint32_t(VALUE_UNDEFINED));
    const RValue values = Call("ds_map_values_to_array", {m});
    ASSERT_EQ(values.Kind(), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(values.arr->length, 3);
}

TEST_F(DsMapListBuiltinsTest, IterationWalksEveryKey)
{
    const RValue m = Call("ds_map_create", {});
    for (int i = 0; i < 20; ++i) Call("ds_map_add", {m, R(i), R(i * 2)});
    int seen = 0;
    // Each step passes the previous key, not a position, and the walk ends when undefined comes
    // back. A skipped key would give fewer than 20 and a repeated one more.
    for (RValue k = Call("ds_map_find_first", {m}); k.Kind() != VALUE_UNDEFINED; k = Call("ds_map_find_next", {m, k}))
        ++seen;
    EXPECT_EQ(seen, 20);
    const RValue last = Call("ds_map_find_last", {m});
    EXPECT_EQ(Call("ds_map_find_next", {m, last}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_NE(Call("ds_map_find_previous", {m, last}).Kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(DsMapListBuiltinsTest, MapWriteAndReadThroughTheBuiltins)
{
    const RValue m = Call("ds_map_create", {});
    Call("ds_map_add", {m, Str("hp"), R(12)});
    const RValue text = Call("ds_map_write", {m});
    ASSERT_EQ(text.Kind(), uint32_t(VALUE_STRING));
    const RValue other = Call("ds_map_create", {});
    // This entry is there to be lost: reading replaces the whole contents, so the size afterwards
    // is 1 and not 2.
    Call("ds_map_add", {other, Str("old"), R(1)});
    Call("ds_map_read", {other, text, R(1)});
    EXPECT_EQ(Real("ds_map_size", {other}), 1);
    EXPECT_EQ(Real("ds_map_find_value", {other, Str("hp")}), 12);
    // Text that cannot be read still empties the map. The optional third argument is left out
    // here.
    Call("ds_map_read", {other, Str("nonsense")});
    EXPECT_EQ(Real("ds_map_size", {other}), 0);
}

TEST_F(DsMapListBuiltinsTest, MissingMapsRaiseExceptAFreedSlotOnDestroy)
{
    const RValue m = Call("ds_map_create", {});
    Call("ds_map_destroy", {m});
    // Destroying a slot that was used and freed is quiet, while the other calls on the same index
    // raise the error.
    EXPECT_EQ(Raised("ds_map_destroy", {m}), "");
    for (const char* name : {"ds_map_clear", "ds_map_size", "ds_map_write"})
        EXPECT_EQ(Raised(name, {m}), kMissing) << name;
    // Past every slot the pool ever had (other suites may have made many).
    EXPECT_EQ(Raised("ds_map_destroy", {R(DsMapPool.count + 40)}), kMissing);
}

TEST_F(DsMapListBuiltinsTest, ListAddTakesEveryValueAndNoneAtAll)
{
    const RValue l = Call("ds_list_create", {});
    Call("ds_list_add", {l, R(1), Str("two"), R(3)});
    // Adding no values is allowed and changes nothing, so the size stays 3. Lookups at 3, one past
    // the end, and at -1 both answer undefined.
    Call("ds_list_add", {l});
    EXPECT_EQ(Real("ds_list_size", {l}), 3);
    EXPECT_EQ(DsTextOf(Call("ds_list_find_value", {l, R(1)})), "two");
    EXPECT_EQ(Call("ds_list_find_value", {l, R(3)}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("ds_list_find_value", {l, R(-1)}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Real("ds_list_find_index", {l, R(3)}), 2);
    EXPECT_EQ(Real("ds_list_find_index", {l, R(9)}), -1);
}

TEST_F(DsMapListBuiltinsTest, NegativePositionsWarnOrRaise)
{
    // Three lists are made only to push the tested one to index 3. The message then shows 3 as the
    // list and -1 as the position, which could not be told apart from a default 0 otherwise.
    Call("ds_list_create", {});
    Call("ds_list_create", {});
    Call("ds_list_create", {});
    const RValue l = Call("ds_list_create", {});
    ASSERT_EQ(l.real, 3);
    EXPECT_EQ(Printed("ds_list_set", {l, R(-1), R(5)}), "LIST 3 index is negative (-1)\n");
    EXPECT_EQ(Real("ds_list_size", {l}), 0);
    // The plain set prints a warning and goes on, but the post and pre forms raise an error with
    // different wording for the same position.
    EXPECT_EQ(Raised("ds_list_set_post", {l, R(-1), R(5)}), "DS_LIST index is negative (-1)\n");
    EXPECT_EQ(Raised("ds_list_set_pre", {l, R(-1), R(5)}), "DS_LIST index is negative (-1)\n");
}

TEST_F(DsMapListBuiltinsTest, SetPostPastTheEndGrowsTheList)
{
    const RValue l = Call("ds_list_create", {});
    // Writing at position 5 of an empty list creates positions 0 to 5, hence the size of 6. The
    // old value is given as a real 0, not as undefined.
    const RValue old = Call("ds_list_set_post", {l, R(5), R(8)});
    EXPECT_EQ(old.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(old.real, 0);
    EXPECT_EQ(Real("ds_list_size", {l}), 6);
    EXPECT_EQ(Real("ds_list_set_pre", {l, R(0), R(4)}), 4);
}

TEST_F(DsMapListBuiltinsTest, MarksShowInQueriesButNotInValues)
{
    const RValue l = Call("ds_list_create", {});
    Call("ds_list_add", {l, R(0)});
    // Position 4 does not exist, so marking answers -1. For a valid position the value itself
    // comes back, with a raw kind that shows no trace of the mark.
    EXPECT_EQ(Real("ds_list_mark_as_map", {l, R(4)}), -1);
    const RValue marked = Call("ds_list_mark_as_map", {l, R(0)});
    EXPECT_EQ(marked.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(Real("ds_list_is_map", {l, R(0)}), 1);
    EXPECT_EQ(Real("ds_list_is_list", {l, R(0)}), 0);
    EXPECT_EQ(Call("ds_list_find_value", {l, R(0)}).kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(Call("ds_list_is_map", {l, R(2)}).Kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(DsMapListBuiltinsTest, ListDestroyTwiceIsQuietAndWriteReadRoundTrips)
{
    const RValue l = Call("ds_list_create", {});
    Call("ds_list_add", {l, Str("ab")});
    // The text is compared in full, so a change to the stored format fails here even if writing
    // and reading still agree with each other.
    EXPECT_EQ(DsTextOf(Call("ds_list_write", {l})), "2F0100000100000001000000020000006162");
    const RValue copy = Call("ds_list_create", {});
    Call("ds_list_read", {copy, Call("ds_list_write", {l})});
    EXPECT_EQ(DsTextOf(Call("ds_list_find_value", {copy, R(0)})), "ab");
    Call("ds_list_destroy", {l});
    EXPECT_EQ(Raised("ds_list_destroy", {l}), "");
    EXPECT_EQ(Raised("ds_list_size", {l}), kMissing);
}

}  // namespace
